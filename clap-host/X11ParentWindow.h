#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Xlib's display type, declared here so that users of this header need no X headers.
struct _XDisplay;

namespace claphost
{
    // A host's top-level X11 window for a plug-in's editor to embed in, on a connection of its
    // own to $DISPLAY. It is created, mapped and synchronised with the server before the
    // constructor returns, so a plug-in may use it at once, unless the host defers its flush:
    // then the server sees it at flush(), as with a host whose loop flushes its requests only
    // after it handed the window over. Pixel values are 0xRRGGBB, as on a
    // 24-bit TrueColor screen (Xvfb's usual one).
    class X11ParentWindow
    {
    public:
        enum class Requests
        {
            flushed,
            deferred,
        };

        X11ParentWindow (uint32_t width, uint32_t height, uint32_t backgroundRgb,
                         Requests requests = Requests::flushed);
        ~X11ParentWindow();

        X11ParentWindow (const X11ParentWindow&) = delete;
        X11ParentWindow& operator= (const X11ParentWindow&) = delete;

        // False when no X server could be reached; nothing else works then.
        bool isOpen() const { return display != nullptr; }

        unsigned long id() const { return window; }

        // Has the server carry out the requests made so far. From any one thread at a time.
        void flush();

        // Destroys the window on the server but keeps its id: a window the host has already
        // closed, as a plug-in may still be handed one.
        void destroyWindow();

        // How many windows the plug-in has made inside this one (direct children). -1 when the
        // window is gone.
        int childCount() const;

        // How many of the window's pixels, its children's included, have exactly this colour.
        // -1 when the window is gone or can't be read.
        long countPixels (uint32_t rgb) const;

        struct Size
        {
            uint32_t width = 0;
            uint32_t height = 0;
        };

        // The size the plug-in's window (the first window inside this one) has on the server,
        // if there is one.
        std::optional<Size> childWindowSize() const;

        // Gives this window the keyboard focus, as a host's window has it while the user
        // works in the host.
        void takeInputFocus();
        // Whether the keyboard focus is still exactly this window's.
        bool hasInputFocus() const;

        // Mouse input at a point of this window as the user makes it, through the XTEST
        // extension: the server delivers it to whichever window is under the pointer. A
        // drag presses button 1, moves by (dx, dy) in steps, and releases; a held drag stops
        // before the release, which releaseButton makes. False when the server has no XTEST.
        bool click (int x, int y);
        bool drag (int x, int y, int dx, int dy);
        bool holdDrag (int x, int y, int dx, int dy);
        void releaseButton();
        bool movePointer (int x, int y);

        // Keys as the user types them, through XTEST, to whichever window has the keyboard:
        // letters, digits and spaces of text (Shift held for capitals), or one key by its
        // X name ("Return", "Escape"). False when the server has no XTEST.
        bool typeText (const std::string& text);
        bool pressKey (const char* keyName);

        struct Area
        {
            int x = 0;
            int y = 0;
            uint32_t width = 0;
            uint32_t height = 0;
        };

        // Where the topmost window a plug-in opened on its own over the screen (a menu) lies,
        // in this window's coordinates, if one shows.
        std::optional<Area> popupArea() const;

    private:
        bool fakeKey (unsigned long keysym, bool withShift);

        _XDisplay* display = nullptr;
        unsigned long window = 0;
        bool windowExists = false;
        uint32_t width;
        uint32_t height;
    };
} // namespace claphost
