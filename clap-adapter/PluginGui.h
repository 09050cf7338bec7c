#pragma once

#include "HostExtensions.h"

#include <clap/ext/gui.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace clap_adapter
{
    // The processor's editor, embedded in a window of the host's (X11, never floating).
    // Sizes the host sees are the editor's, in physical pixels: its logical size times
    // the host's scale, which applies at once and across re-creation. The editor sits
    // scaled inside a frame that JUCE makes its window for, as JUCE maps the mouse through
    // a child's transform but not through the window's own component's. The window is
    // resized by the host alone; when the editor changes its own size, the host is asked
    // to follow, and a refusal puts the editor back at the host's size. Main thread only.
    class PluginGui : private juce::ComponentListener
    {
    public:
        PluginGui (juce::AudioProcessor& processorToShow, const HostExtensions& hostToAsk);
        ~PluginGui() override;

        PluginGui (const PluginGui&) = delete;
        PluginGui& operator= (const PluginGui&) = delete;

        static bool isApiSupported (const char* api, bool isFloating);

        bool create (const char* api, bool isFloating);
        void destroy();
        bool setScale (double scale);
        bool getSize (uint32_t& width, uint32_t& height) const;
        bool canResize() const;
        bool getResizeHints (clap_gui_resize_hints_t& hints) const;
        bool adjustSize (uint32_t& width, uint32_t& height) const;
        bool setSize (uint32_t width, uint32_t height);
        bool setParent (const clap_window_t& window);
        bool show();
        bool hide();

        // Whether an editor exists and is shown. [main thread]
        bool isShowing() const noexcept { return editor != nullptr && shown; }

    private:
        // The editor's limits and ratio in logical pixels.
        struct SizeRules
        {
            int minWidth = 1, maxWidth = 1 << 15, minHeight = 1, maxHeight = 1 << 15;
            double ratio = 0.0;

            // The height that belongs to a width, at the ratio.
            int heightFor (int width) const;
            // Whether a size lies within the limits and, with a ratio, its height within
            // one pixel of the width's: hosts that work the height out themselves round
            // differently.
            bool allows (int width, int height) const;
        };

        SizeRules sizeRules() const;
        int physical (int logical) const;
        int logical (uint32_t physicalSize) const;
        // Gives the editor the host's scale, and the frame the size the scaled editor has.
        void applyScale();
        void fitFrameToEditor();
        bool embed();
        void takeLogicalSize (juce::Point<int> size);

        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

        juce::AudioProcessor& processor;
        const HostExtensions& host;
        // The frame's window is the one in the host's window; the editor is its only child.
        juce::Component frame;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        double scale = 1.0;
        unsigned long parentWindow = 0;
        bool shown = false;
        // The logical size the host's window was last given: where the editor goes back to
        // when the host refuses a size the editor chose.
        juce::Point<int> hostLogicalSize;
        // Counts the sizes the host's window was given, to tell whether the host answered a
        // request with a size of its own.
        unsigned sizesFromHost = 0;
        // Set while the editor takes a size the host gave it: no need to ask the host.
        bool followingHost = false;
    };
} // namespace clap_adapter
