#pragma once

#include "EditorPortWrites.h"
#include "PortLayout.h"

#include <ChangeOriginMarks.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/ui/ui.h>

#include <memory>
#include <thread>

namespace lv2_adapter
{
    // Tells the host of the changes the user makes in the editor: a parameter's new value is
    // written to its control port through the UI's write function, and a gesture's begin and
    // end go to the host's touch feature where it offers one. A change is the user's unless it
    // is marked with another origin: the values the instance applies from its ports, and loads
    // the host knows of (its own restore), are marked where they are made (ChangeOriginMarks).
    // The host's port events move the parameters only of a UI without instance-access (with it,
    // the instance's ports move them and the editor follows the instance), and never a control
    // the user holds. LV2 lets only the UI's thread call the write function: a change made on
    // another thread is never written. A touch still held when the UI goes (the host closed it
    // mid-drag) is released then. Lives and works on the UI's thread.
    class UiParameterForwarder : private juce::AudioProcessorListener
    {
    public:
        // editorWrites: the instance's, with instance-access; null for a UI with a processor of
        // its own.
        UiParameterForwarder (juce::AudioProcessor& processorToWatch, const PortLayout& portLayout,
                              const format_core::ChangeOriginMarks& marks, EditorPortWrites* editorWrites,
                              LV2UI_Write_Function writeFunction, LV2UI_Controller controller,
                              const LV2UI_Touch* touch);
        ~UiParameterForwarder() override;

        UiParameterForwarder (const UiParameterForwarder&) = delete;
        UiParameterForwarder& operator= (const UiParameterForwarder&) = delete;

        // A value the host sent for a port: applied, without being sent back, to a UI's own
        // processor when the user does not hold its control.
        void applyHostValue (uint32_t portIndex, float plainValue);
        // After a load of the plug-in's own: every parameter's value to its port, so the
        // ports hold what was loaded.
        void writeEveryParameter();

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        bool isTheUsersChange (int index) const;
        void writePort (uint32_t parameter, float normalisedValue);
        void touch (int index, bool grabbed);

        juce::AudioProcessor& processor;
        const PortLayout& layout;
        const format_core::ChangeOriginMarks& origins;
        EditorPortWrites* editorWrites;
        LV2UI_Write_Function write;
        LV2UI_Controller controller;
        const LV2UI_Touch* touchFeature;
        const std::thread::id uiThread;
        // Per parameter, whether the user holds its control in the editor.
        std::unique_ptr<bool[]> held;
        bool applyingHostValue = false;
    };
} // namespace lv2_adapter
