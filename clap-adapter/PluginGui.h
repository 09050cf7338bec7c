#pragma once

#include "HostExtensions.h"

#include <EditorFrame.h>
#include <HostWindowSize.h>

#include <clap/ext/gui.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace clap_adapter
{
    // The processor's editor, embedded in a window of the host's (X11, never floating), as
    // the gui extension shows it. Sizes the host sees are the editor's, in physical pixels
    // (see EditorFrame); the window's size is the host's (see HostWindowSize). Main thread only.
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
        const HostExtensions& host;
        juce_embedding::EditorFrame frame;
        juce_embedding::HostWindowSize windowSize{frame};
        bool shown = false;
    };
} // namespace clap_adapter
