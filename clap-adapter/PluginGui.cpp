#include "PluginGui.h"

#include "HostEventLoop.h"
#include "JuceX11.h"
#include "RepaintPacing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clap_adapter
{
    int PluginGui::SizeRules::heightFor (int width) const { return juce::roundToInt (width / ratio); }

    bool PluginGui::SizeRules::allows (int width, int height) const
    {
        if (width < minWidth || width > maxWidth || height < minHeight || height > maxHeight)
            return false;
        return ratio <= 0.0 || std::abs (height - width / ratio) <= 1.0;
    }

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
        juce_x11::keepKeyboardFocusWithHost();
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

        frame.addAndMakeVisible (*editor);
        editor->addComponentListener (this);
        // A scale the host set for an earlier editor still holds: get_size counts it.
        applyScale();
        hostLogicalSize = {editor->getWidth(), editor->getHeight()};
        return true;
    }

    void PluginGui::destroy()
    {
        if (editor == nullptr)
            return;
        if (shown)
            HostEventLoop::editorHidden();
        shown = false;
        parentWindow = 0;
        frame.removeFromDesktop();
        frame.setVisible (false);
        editor->removeComponentListener (this);
        frame.removeChildComponent (editor.get());
        editor.reset();
    }

    bool PluginGui::setScale (double newScale)
    {
        if (!std::isfinite (newScale) || newScale <= 0.0)
            return false;
        scale = newScale;
        if (editor != nullptr)
            applyScale();
        return true;
    }

    void PluginGui::applyScale()
    {
        const juce::ScopedValueSetter<bool> fromHost (followingHost, true);
        editor->setScaleFactor (static_cast<float> (scale));
        fitFrameToEditor();
    }

    // The frame, and so the window, has the size the editor takes on the screen: the same
    // rounding as physical(), which tells the host.
    void PluginGui::fitFrameToEditor()
    {
        frame.setSize (physical (editor->getWidth()), physical (editor->getHeight()));
    }

    // As JUCE rounds a transformed size, so the host is told the size the window has.
    int PluginGui::physical (int logicalSize) const
    {
        return juce::Rectangle<int> (logicalSize, 0)
            .transformedBy (juce::AffineTransform::scale ((float)scale))
            .getWidth();
    }

    int PluginGui::logical (uint32_t physicalSize) const { return juce::roundToInt (physicalSize / scale); }

    PluginGui::SizeRules PluginGui::sizeRules() const
    {
        SizeRules rules;
        if (const auto* constrainer = editor->getConstrainer())
        {
            rules.minWidth = constrainer->getMinimumWidth();
            rules.maxWidth = constrainer->getMaximumWidth();
            rules.minHeight = constrainer->getMinimumHeight();
            rules.maxHeight = constrainer->getMaximumHeight();
            rules.ratio = constrainer->getFixedAspectRatio();
        }
        return rules;
    }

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
        const auto ratio = sizeRules().ratio;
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

        const auto rules = sizeRules();
        // The largest logical size between the limits whose window fits the box, or the
        // smallest when none does.
        const auto largestWithin = [this] (uint32_t box, int smallest, int largest)
        {
            const auto wanted = static_cast<int> (std::min<uint32_t> (box, 1u << 20));
            auto size = juce::jlimit (smallest, largest, logical (static_cast<uint32_t> (wanted)));
            while (size > smallest && physical (size) > wanted)
                --size;
            while (size < largest && physical (size + 1) <= wanted)
                ++size;
            return size;
        };

        auto newWidth = largestWithin (width, rules.minWidth, rules.maxWidth);
        auto newHeight = largestWithin (height, rules.minHeight, rules.maxHeight);
        if (rules.ratio > 0.0)
        {
            while (newWidth > rules.minWidth && physical (rules.heightFor (newWidth)) > physical (newHeight))
                --newWidth;
            newHeight = rules.heightFor (newWidth);
        }

        width = static_cast<uint32_t> (physical (newWidth));
        height = static_cast<uint32_t> (physical (newHeight));
        return true;
    }

    bool PluginGui::setSize (uint32_t width, uint32_t height)
    {
        if (!canResize())
            return false;

        // Any size the window can have exactly at this scale, within the limits and the ratio.
        const auto newWidth = logical (width), newHeight = logical (height);
        if (static_cast<uint32_t> (physical (newWidth)) != width ||
            static_cast<uint32_t> (physical (newHeight)) != height || !sizeRules().allows (newWidth, newHeight))
            return false;

        takeLogicalSize ({newWidth, newHeight});
        return true;
    }

    void PluginGui::takeLogicalSize (juce::Point<int> size)
    {
        const juce::ScopedValueSetter<bool> fromHost (followingHost, true);
        editor->setSize (size.x, size.y);
        fitFrameToEditor();
        hostLogicalSize = size;
        ++sizesFromHost;
    }

    bool PluginGui::setParent (const clap_window_t& window)
    {
        if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0 ||
            !juce_x11::windowExists (window.x11))
            return false;

        parentWindow = window.x11;
        return embed();
    }

    // JUCE makes a child window of the host's window and keeps it at 0, 0.
    bool PluginGui::embed()
    {
        repaint_pacing::slowJucesWindowTimers();
        frame.addToDesktop (0, reinterpret_cast<void*> (parentWindow));
        return frame.isOnDesktop();
    }

    bool PluginGui::show()
    {
        if (editor == nullptr)
            return false;
        // Hidden, the editor gave its window up (below); it comes back into the same parent.
        if (!frame.isOnDesktop() && parentWindow != 0 && juce_x11::windowExists (parentWindow))
            embed();
        frame.setVisible (true);
        editor->setVisible (true);
        if (!shown)
            HostEventLoop::editorShown();
        shown = true;
        return true;
    }

    bool PluginGui::hide()
    {
        if (editor == nullptr)
            return false;
        editor->setVisible (false);
        frame.setVisible (false);
        // JUCE's window keeps a timer at the display's refresh rate for as long as it exists,
        // shown or not: a hidden editor gives its window up, so it costs the host nothing.
        frame.removeFromDesktop();
        if (shown)
            HostEventLoop::editorHidden();
        shown = false;
        return true;
    }

    void PluginGui::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
    {
        if (!wasResized || followingHost)
            return;

        // The editor chose its size (its resize corner): the host's window must follow, or
        // the editor goes back to the host's size rather than hang over the window's edge.
        // A host may answer with set_size from inside the request, with a size of its own.
        const juce::Point<int> chosen{component.getWidth(), component.getHeight()};
        const auto sizesFromHostBefore = sizesFromHost;
        const auto accepted = host.requestResize (static_cast<uint32_t> (physical (chosen.x)),
                                                  static_cast<uint32_t> (physical (chosen.y)));
        if (editor == nullptr || sizesFromHost != sizesFromHostBefore)
            return;
        if (accepted)
        {
            hostLogicalSize = chosen;
            fitFrameToEditor();
        }
        else if (hostLogicalSize != chosen)
            takeLogicalSize (hostLogicalSize);
    }
} // namespace clap_adapter
