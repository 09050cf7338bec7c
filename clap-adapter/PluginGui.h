#pragma once

#include "HostExtensions.h"

#include <clap/ext/gui.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace clap_adapter
{
    // The processor's editor, embedded in a window of the host's (X11, never floating).
    // Sizes the host sees are the editor's, in physical pixels: its logical size times
    // the host's scale. The window is resized by the host alone; when the editor
    // changes its own size, the host is asked to follow. Main thread only.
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

    private:
        int physical (int logical) const;
        int logical (uint32_t physicalSize) const;

        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

        juce::AudioProcessor& processor;
        const HostExtensions& host;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        double scale = 1.0;
        // Set while the editor takes a size the host gave it: no need to ask the host.
        bool followingHost = false;
    };
} // namespace clap_adapter
