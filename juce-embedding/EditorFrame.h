#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace juce_embedding
{
    // The processor's editor, embedded in a window of the host's (X11). The editor sits scaled
    // inside a plain frame component that JUCE makes its window for, as JUCE maps the mouse
    // through a child's transform but not through the window's own component's; the frame takes
    // the size the scaled editor has on the screen. Physical sizes are logical ones times the
    // host's scale, rounded as JUCE rounds a transformed size, which applies at once and across
    // re-creation. A hidden editor gives its window up. Main thread only.
    class EditorFrame : private juce::ComponentListener
    {
    public:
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

        explicit EditorFrame (juce::AudioProcessor& processorToShow);
        ~EditorFrame() override;

        EditorFrame (const EditorFrame&) = delete;
        EditorFrame& operator= (const EditorFrame&) = delete;

        // Makes the editor; false when the processor makes none. JUCE's X connection gets our
        // error handler, and its windows leave the keyboard focus with the host, from here on.
        bool create();
        void destroy();
        bool exists() const noexcept { return editor != nullptr; }
        bool isResizable() const { return editor != nullptr && editor->isResizable(); }

        // False, with the scale kept, for any scale but a finite one above 0 (a host's value).
        bool setScale (double newScale);

        int physical (int logicalSize) const;
        int logical (uint32_t physicalSize) const;
        // The editor's size; only while it exists.
        juce::Point<int> logicalSize() const { return {editor->getWidth(), editor->getHeight()}; }
        juce::Point<int> physicalSize() const;
        SizeRules sizeRules() const;

        // Width leads: the widest size within the limits that fits the box, with its height
        // from the ratio, or the smallest when none fits. Fed its own answer back, it returns
        // that answer again. Physical pixels in and out.
        void fitWithin (uint32_t& width, uint32_t& height) const;

        // The editor takes a size the host chose, without telling onEditorResized.
        void takeLogicalSize (juce::Point<int> size);
        // The frame takes the editor's size again, once the host accepted a size the editor chose.
        void fitFrameToEditor();

        // JUCE makes a child window of the host's window and keeps it at 0, 0. A window not yet
        // on JUCE's X server is waited for a moment (a host may flush its requests late);
        // false when it does not come.
        bool embedInto (unsigned long parentWindow);
        // Hidden, the editor gave its window up: showing brings it back into the same parent.
        void show();
        void hide();
        // The frame's own X window inside the host's, 0 while it has none.
        unsigned long windowId() const;

        // Called when the editor chose a size itself (its resize corner), in logical pixels.
        std::function<void (juce::Point<int>)> onEditorResized;
        // Called when the host resized the frame's window itself (an X client may), in
        // physical pixels.
        std::function<void (juce::Point<int>)> onWindowResizedByHost;

    private:
        // Gives the editor the scale, and the frame the size the scaled editor has.
        void applyScale();
        bool embed();

        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

        juce::AudioProcessor& processor;
        // The frame's window is the one in the host's window; the editor is its only child.
        juce::Component frame;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        double scale = 1.0;
        unsigned long parentWindow = 0;
        // Set while the editor takes a size we gave it: no one need be told.
        bool followingHost = false;
        // Set while the frame takes the editor's size.
        bool fittingFrame = false;
    };
} // namespace juce_embedding
