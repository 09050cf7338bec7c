#include "PluginGui.h"

#include "JuceX11.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clap_adapter
{
    PluginGui::PluginGui (juce::AudioProcessor& processorToShow, const HostExtensions& hostToAsk)
        : processor (processorToShow), host (hostToAsk)
    {
    }

    PluginGui::~PluginGui() { destroy(); }

    bool PluginGui::isApiSupported (const char* api, bool isFloating)
    {
        return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && !isFloating;
    }

    bool PluginGui::create (const char* api, bool isFloating)
    {
        if (editor != nullptr || !isApiSupported (api, isFloating) || !processor.hasEditor())
            return false;

        juce_x11::installErrorHandler();
        try
        {
            editor.reset (processor.createEditorIfNeeded());
        }
        catch (...)
        {
            editor.reset();
        }
        if (editor == nullptr)
            return false;

        editor->addComponentListener (this);
        return true;
    }

    void PluginGui::destroy()
    {
        if (editor == nullptr)
            return;
        editor->removeComponentListener (this);
        editor.reset();
    }

    bool PluginGui::setScale (double newScale)
    {
        if (!std::isfinite (newScale) || newScale <= 0.0)
            return false;
        scale = newScale;
        if (editor != nullptr)
            editor->setScaleFactor (static_cast<float> (scale));
        return true;
    }

    int PluginGui::physical (int logicalSize) const { return juce::roundToInt (logicalSize * scale); }

    int PluginGui::logical (uint32_t physicalSize) const { return juce::roundToInt (physicalSize / scale); }

    bool PluginGui::getSize (uint32_t& width, uint32_t& height) const
    {
        if (editor == nullptr)
            return false;
        width = static_cast<uint32_t> (physical (editor->getWidth()));
        height = static_cast<uint32_t> (physical (editor->getHeight()));
        return true;
    }

    bool PluginGui::canResize() const { return editor != nullptr && editor->isResizable(); }

    bool PluginGui::getResizeHints (clap_gui_resize_hints_t& hints) const
    {
        if (!canResize())
            return false;

        hints = {};
        hints.can_resize_horizontally = true;
        hints.can_resize_vertically = true;
        const auto* constrainer = editor->getConstrainer();
        const auto ratio = constrainer != nullptr ? constrainer->getFixedAspectRatio() : 0.0;
        hints.preserve_aspect_ratio = ratio > 0.0;
        if (hints.preserve_aspect_ratio)
        {
            // The editor's own size when it has the ratio (820 : 480 rather than an
            // approximation of 1.7083...), else the ratio in thousandths.
            const auto width = editor->getWidth(), height = editor->getHeight();
            const auto exact = height > 0 && std::abs (static_cast<double> (width) / height - ratio) < 1.0e-9;
            hints.aspect_ratio_width = static_cast<uint32_t> (exact ? width : juce::roundToInt (ratio * 1000.0));
            hints.aspect_ratio_height = static_cast<uint32_t> (exact ? height : 1000);
        }
        return true;
    }

    // Width leads: the widest size within the limits that fits the host's box, with its
    // height from the ratio. Fed its own answer back, it returns that answer again.
    bool PluginGui::adjustSize (uint32_t& width, uint32_t& height) const
    {
        if (!canResize())
            return false;

        const auto* constrainer = editor->getConstrainer();
        const auto minWidth = constrainer != nullptr ? physical (constrainer->getMinimumWidth()) : 1;
        const auto maxWidth = constrainer != nullptr ? physical (constrainer->getMaximumWidth()) : 1 << 15;
        const auto minHeight = constrainer != nullptr ? physical (constrainer->getMinimumHeight()) : 1;
        const auto maxHeight = constrainer != nullptr ? physical (constrainer->getMaximumHeight()) : 1 << 15;
        const auto ratio = constrainer != nullptr ? constrainer->getFixedAspectRatio() : 0.0;

        const auto wanted = [] (uint32_t size) { return static_cast<int> (std::min<uint32_t> (size, 1u << 20)); };
        auto newWidth = juce::jlimit (minWidth, maxWidth, wanted (width));
        auto newHeight = juce::jlimit (minHeight, maxHeight, wanted (height));
        if (ratio > 0.0)
        {
            const auto heightFor = [ratio] (int w) { return juce::roundToInt (w / ratio); };
            while (newWidth > minWidth && heightFor (newWidth) > wanted (height))
                --newWidth;
            newHeight = heightFor (newWidth);
        }

        width = static_cast<uint32_t> (newWidth);
        height = static_cast<uint32_t> (newHeight);
        return true;
    }

    bool PluginGui::setSize (uint32_t width, uint32_t height)
    {
        auto adjustedWidth = width, adjustedHeight = height;
        if (!adjustSize (adjustedWidth, adjustedHeight) || adjustedWidth != width || adjustedHeight != height)
            return false;

        const juce::ScopedValueSetter<bool> fromHost (followingHost, true);
        editor->setSize (logical (width), logical (height));
        return true;
    }

    bool PluginGui::setParent (const clap_window_t& window)
    {
        if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0 ||
            !juce_x11::windowExists (window.x11))
            return false;

        // JUCE makes a child window of the host's window and keeps it at 0, 0.
        editor->addToDesktop (0, reinterpret_cast<void*> (window.x11));
        return editor->isOnDesktop();
    }

    bool PluginGui::show()
    {
        if (editor == nullptr)
            return false;
        editor->setVisible (true);
        return true;
    }

    bool PluginGui::hide()
    {
        if (editor == nullptr)
            return false;
        editor->setVisible (false);
        return true;
    }

    void PluginGui::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
    {
        if (!wasResized || followingHost)
            return;
        host.requestResize (static_cast<uint32_t> (physical (component.getWidth())),
                            static_cast<uint32_t> (physical (component.getHeight())));
    }
} // namespace clap_adapter
