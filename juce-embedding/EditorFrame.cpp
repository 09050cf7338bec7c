#include "EditorFrame.h"

#include "JuceX11.h"
#include "RepaintPacing.h"

#include <algorithm>
#include <cmath>

namespace juce_embedding
{
    int EditorFrame::SizeRules::heightFor (int width) const { return juce::roundToInt (width / ratio); }

    bool EditorFrame::SizeRules::allows (int width, int height) const
    {
        if (width < minWidth || width > maxWidth || height < minHeight || height > maxHeight)
            return false;
        return ratio <= 0.0 || std::abs (height - width / ratio) <= 1.0;
    }

    EditorFrame::EditorFrame (juce::AudioProcessor& processorToShow) : processor (processorToShow)
    {
        frame.addComponentListener (this);
    }

    EditorFrame::~EditorFrame()
    {
        destroy();
        frame.removeComponentListener (this);
    }

    bool EditorFrame::create()
    {
        // The processor's one editor may belong to another frame (a host opening a second window
        // on one instance): this frame would own it too.
        if (editor != nullptr || !processor.hasEditor() || processor.getActiveEditor() != nullptr)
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
        // A scale set for an earlier editor still holds.
        applyScale();
        return true;
    }

    void EditorFrame::destroy()
    {
        if (editor == nullptr)
            return;
        parentWindow = 0;
        frame.removeFromDesktop();
        frame.setVisible (false);
        editor->removeComponentListener (this);
        frame.removeChildComponent (editor.get());
        editor.reset();
    }

    bool EditorFrame::setScale (double newScale)
    {
        if (!std::isfinite (newScale) || newScale <= 0.0)
            return false;
        scale = newScale;
        if (editor != nullptr)
            applyScale();
        return true;
    }

    void EditorFrame::applyScale()
    {
        const juce::ScopedValueSetter<bool> fromHost (followingHost, true);
        editor->setScaleFactor (static_cast<float> (scale));
        fitFrameToEditor();
    }

    // The frame, and so the window, has the size the editor takes on the screen: the same
    // rounding as physical(), which tells the host.
    void EditorFrame::fitFrameToEditor()
    {
        const juce::ScopedValueSetter<bool> ours (fittingFrame, true);
        frame.setSize (physical (editor->getWidth()), physical (editor->getHeight()));
    }

    // As JUCE rounds a transformed size, so the host is told the size the window has.
    int EditorFrame::physical (int logicalSize) const
    {
        return juce::Rectangle<int> (logicalSize, 0)
            .transformedBy (juce::AffineTransform::scale ((float)scale))
            .getWidth();
    }

    int EditorFrame::logical (uint32_t physicalSize) const { return juce::roundToInt (physicalSize / scale); }

    juce::Point<int> EditorFrame::physicalSize() const
    {
        return {physical (editor->getWidth()), physical (editor->getHeight())};
    }

    EditorFrame::SizeRules EditorFrame::sizeRules() const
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

    void EditorFrame::fitWithin (uint32_t& width, uint32_t& height) const
    {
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
    }

    void EditorFrame::takeLogicalSize (juce::Point<int> size)
    {
        const juce::ScopedValueSetter<bool> fromHost (followingHost, true);
        editor->setSize (size.x, size.y);
        fitFrameToEditor();
    }

    bool EditorFrame::embedInto (unsigned long window)
    {
        // Half a second: long enough for a host's other thread to flush its requests, short
        // enough that a window the host destroyed first holds its GUI thread only briefly.
        if (editor == nullptr || !juce_x11::waitForWindow (window, std::chrono::milliseconds (500)))
            return false;
        parentWindow = window;
        return embed();
    }

    bool EditorFrame::embed()
    {
        repaint_pacing::slowJucesWindowTimers();
        frame.addToDesktop (0, reinterpret_cast<void*> (parentWindow));
        return frame.isOnDesktop();
    }

    void EditorFrame::show()
    {
        if (editor == nullptr)
            return;
        if (!frame.isOnDesktop() && parentWindow != 0 && juce_x11::windowExists (parentWindow))
            embed();
        frame.setVisible (true);
        editor->setVisible (true);
    }

    void EditorFrame::hide()
    {
        if (editor == nullptr)
            return;
        editor->setVisible (false);
        frame.setVisible (false);
        // JUCE's window keeps a timer at the display's refresh rate for as long as it exists,
        // shown or not: a hidden editor gives its window up, so it costs the host nothing.
        frame.removeFromDesktop();
    }

    unsigned long EditorFrame::windowId() const
    {
        return frame.isOnDesktop() ? reinterpret_cast<unsigned long> (frame.getWindowHandle()) : 0;
    }

    void EditorFrame::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
    {
        if (!wasResized)
            return;
        const juce::Point<int> size{component.getWidth(), component.getHeight()};
        if (&component == &frame)
        {
            if (!fittingFrame && editor != nullptr && onWindowResizedByHost)
                onWindowResizedByHost (size);
        }
        else if (!followingHost && onEditorResized)
            onEditorResized (size);
    }
} // namespace juce_embedding
