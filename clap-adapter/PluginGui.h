#pragma once

#include "EditorFrame.h"
#include "HostExtensions.h"

#include <clap/ext/gui.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace clap_adapter
{
    // The processor's editor, embedded in a window of the host's (X11, never floating), as
    // the gui extension shows it. Sizes the host sees are the editor's, in physical pixels
    // (see EditorFrame). The window is resized by the host alone; when the editor changes its
    // own size, the host is asked to follow, and a refusal puts the editor back at the
    // host's size. Main thread only.
    class PluginGui
    {
    public:
        PluginGui (juce::AudioProcessor& processorToShow, const HostExtensions& hostToAsk);
        ~PluginGui();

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
        bool isShowing() const noexcept { return frame.exists() && shown; }

    private:
        // The editor takes a size the host gave its window.
        void takeHostSize (juce::Point<int> size);
        // The editor chose a size itself (its resize corner).
        void followEditor (juce::Point<int> chosen);

        const HostExtensions& host;
        juce_embedding::EditorFrame frame;
        bool shown = false;
        // The logical size the host's window was last given: where the editor goes back to
        // when the host refuses a size the editor chose.
        juce::Point<int> hostLogicalSize;
        // Counts the sizes the host's window was given, to tell whether the host answered a
        // request with a size of its own.
        unsigned sizesFromHost = 0;
    };
} // namespace clap_adapter
