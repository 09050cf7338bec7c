/*
 * Drives a top-level X11 window on a display connection of its own: it creates and maps the
 * window, inspects what a plug-in has put inside it or over the screen, and injects mouse and
 * keyboard input through XTEST. The constructor sets windowExists and destroyWindow clears it.
 * Once the window is gone, every query returns -1, nothing or false instead of sending requests
 * for a destroyed id. Input methods sync after sending events, so the server has handled them
 * before the call returns. click and drag are built on holdDrag, which is built on movePointer.
 */
#include "X11ParentWindow.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>

namespace claphost
{
    X11ParentWindow::X11ParentWindow (uint32_t widthInPixels, uint32_t heightInPixels, uint32_t backgroundRgb,
                                      Requests requests)
        : display (XOpenDisplay (nullptr)), width (widthInPixels), height (heightInPixels)
    {
        // With no server, the window is never made and windowExists stays false, so every later
        // query bails out and the destructor closes nothing.
        if (display == nullptr)
            return;

        // The window is placed at the root's origin with a zero-width border, and its background
        // pixel is the given 0xRRGGBB value.
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, backgroundRgb);
        XMapWindow (display, window);
        // The plug-in talks to the server on a connection of its own: ours must have reached
        // the server first, or the window would not exist for it yet.
        if (requests == Requests::flushed)
            XSync (display, False);
        windowExists = true;
    }

    void X11ParentWindow::flush()
    {
        if (display != nullptr)
            XSync (display, False);
    }

    X11ParentWindow::~X11ParentWindow()
    {
        if (display == nullptr)
            return;
        // destroyWindow does nothing if the window was already destroyed, so destroying early and
        // then destructing is fine.
        destroyWindow();
        XCloseDisplay (display);
    }

    void X11ParentWindow::destroyWindow()
    {
        if (!windowExists)
            return;
        XDestroyWindow (display, window);
        // The sync means a plug-in on its own connection finds the window gone once this returns.
        XSync (display, False);
        windowExists = false;
    }

    int X11ParentWindow::childCount() const
    {
        // Returning -1 separates a destroyed window from one that simply has no children (0).
        if (!windowExists)
            return -1;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return -1;
        // Only the count is kept; the list XQueryTree allocated is freed with XFree.
        if (children != nullptr)
            XFree (children);
        return static_cast<int> (count);
    }

    long X11ParentWindow::countPixels (uint32_t rgb) const
    {
        if (!windowExists)
            return -1;

        // The window is mapped at the origin and lies within the screen, which XGetImage
        // requires of a window it reads.
        auto* image = XGetImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;

        long count = 0;
        // Only the low 24 bits of each pixel are compared, so bits above the colour are ignored;
        // for example, pixel 0xFF112233 matches rgb 0x112233.
        for (int y = 0; y < static_cast<int> (height); ++y)
            for (int x = 0; x < static_cast<int> (width); ++x)
                if ((XGetPixel (image, x, y) & 0xFFFFFFul) == rgb)
                    ++count;
        // The image is freed on every path that obtained one.
        XDestroyImage (image);
        return count;
    }
    std::optional<X11ParentWindow::Size> X11ParentWindow::childWindowSize() const
    {
        if (!windowExists)
            return std::nullopt;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return std::nullopt;
        // This stays empty when the window has no children or when the first child's attributes
        // can't be read.
        std::optional<Size> size;
        XWindowAttributes attributes{};
        if (count > 0 && XGetWindowAttributes (display, children[0], &attributes) != 0)
            size = Size{static_cast<uint32_t> (attributes.width), static_cast<uint32_t> (attributes.height)};
        if (children != nullptr)
            XFree (children);
        return size;
    }

    void X11ParentWindow::takeInputFocus()
    {
        if (!windowExists)
            return;
        // With RevertToParent, focus passes to the parent if this window becomes unviewable. The
        // sync makes the change take effect before returning.
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XSync (display, False);
    }

    bool X11ParentWindow::hasInputFocus() const
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);
        // This is true only while the window exists and the server names it, not one of its
        // children, as the focus window.
        return windowExists && focused == window;
    }

    // A click is a drag with no movement: press and release at one point.
    bool X11ParentWindow::click (int x, int y) { return drag (x, y, 0, 0); }

    bool X11ParentWindow::movePointer (int x, int y)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // XTEST is checked on each call, so a server without it yields false before any XTEST
        // request is sent.
        if (!windowExists || !XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
            return false;

        ::Window child = 0;
        int rootX = 0, rootY = 0;
        // XTEST motion takes root coordinates, so the window-relative point is translated first.
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        // Screen -1 asks XTEST for the current screen.
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XSync (display, False);
        return true;
    }

    bool X11ParentWindow::drag (int x, int y, int dx, int dy)
    {
        if (!holdDrag (x, y, dx, dy))
            return false;
        releaseButton();
        return true;
    }

    bool X11ParentWindow::holdDrag (int x, int y, int dx, int dy)
    {
        if (!movePointer (x, y))
            return false;
        // Each offset is measured from the start point, not from the previous step.
        const auto moveBy = [this, x, y] (int byX, int byY) { movePointer (x + byX, y + byY); };

        // The press is synced before any motion, so the receiver sees the press first and the
        // moves after it.
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        // There are ten steps when moving and none for a click. Integer division lands the last
        // step exactly on the target; for example, dx 25 gives offsets 2, 5, 7, 10, 12, 15, 17,
        // 20, 22, 25.
        const auto steps = dx != 0 || dy != 0 ? 10 : 0;
        for (int step = 1; step <= steps; ++step)
            moveBy (dx * step / steps, dy * step / steps);
        // The button is still down here; drag, or the caller through releaseButton, lets it go.
        return true;
    }

    void X11ParentWindow::releaseButton()
    {
        // This checks neither windowExists nor XTEST; holdDrag has checked both when it returned
        // true.
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

    bool X11ParentWindow::fakeKey (unsigned long keysym, bool withShift)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!windowExists || !XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
            return false;
        // A keysym with no key in the current keyboard mapping gives keycode 0 and is refused
        // before any event is sent.
        const auto key = XKeysymToKeycode (display, keysym);
        const auto shift = XKeysymToKeycode (display, XK_Shift_L);
        if (key == 0)
            return false;
        // Shift goes down before the key and up after it, bracketing a single press and release.
        if (withShift)
            XTestFakeKeyEvent (display, shift, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        if (withShift)
            XTestFakeKeyEvent (display, shift, False, CurrentTime);
        // One sync covers all the key events sent above.
        XSync (display, False);
        return true;
    }

    bool X11ParentWindow::typeText (const std::string& text)
    {
        for (const auto character : text)
        {
            // The character is cast to unsigned char because tolower and isupper are undefined for
            // negative char values.
            const auto letter = static_cast<unsigned char> (character);
            // Latin-1 keysyms are the characters' codes; a capital is its small letter shifted.
            const auto typed =
                fakeKey (character == ' ' ? XK_space : static_cast<unsigned long> (std::tolower (letter)),
                         std::isupper (letter) != 0);
            // Typing stops at the first character with no key, after the characters before it have
            // already been typed.
            if (!typed)
                return false;
        }
        return true;
    }

    bool X11ParentWindow::pressKey (const char* keyName)
    {
        // XStringToKeysym gives NoSymbol for an unknown name, which is refused without sending
        // anything.
        const auto keysym = XStringToKeysym (keyName);
        return keysym != NoSymbol && fakeKey (keysym, false);
    }

    std::optional<X11ParentWindow::Area> X11ParentWindow::popupArea() const
    {
        if (!windowExists)
            return std::nullopt;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        // The root's children are searched, not this window's, because a menu is a top-level
        // window beside this one.
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return std::nullopt;
        // The search runs from the top of the stacking order downwards and stops at the first
        // match, so the topmost popup wins. With count 0 the loop body never runs.
        std::optional<Area> area;
        // The root's children come bottom first; a menu is mapped over everything and, with no
        // window manager to place it, bypasses one (override-redirect).
        for (auto index = count; index-- > 0 && !area;)
        {
            XWindowAttributes attributes{};
            // This window itself, windows that can't be read, unmapped windows and windows without
            // override-redirect are all skipped.
            if (children[index] == window || XGetWindowAttributes (display, children[index], &attributes) == 0 ||
                attributes.map_state != IsViewable || attributes.override_redirect == False)
                continue;
            int x = 0, y = 0;
            ::Window child = 0;
            // The popup's origin is translated into this window's coordinates, so it may be
            // negative when the menu lies left of or above this window.
            XTranslateCoordinates (display, children[index], window, 0, 0, &x, &y, &child);
            area = Area{x, y, static_cast<uint32_t> (attributes.width), static_cast<uint32_t> (attributes.height)};
        }
        if (children != nullptr)
            XFree (children);
        return area;
    }
} // namespace claphost
