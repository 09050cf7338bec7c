#pragma once

#include "PortLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/ui/ui.h>

#include <set>
#include <thread>

namespace lv2_adapter
{
    // Tells the host of the changes the user makes in the editor: a parameter's new value is
    // written to its control port through the UI's write function, and a gesture's begin and
    // end go to the host's touch feature where it offers one. Only changes made on the UI's
    // thread are the user's: with instance-access the processor also hears the values the
    // instance applies from the ports (on the audio thread), which the host knows already, and
    // the port events the UI applies itself are marked. A touch still held when the UI goes (the
    // host closed it mid-drag) is released then. Lives and works on the UI's thread.
    class UiParameterForwarder : private juce::AudioProcessorListener
    {
    public:
        UiParameterForwarder (juce::AudioProcessor& processorToWatch, const PortLayout& portLayout,
                              LV2UI_Write_Function writeFunction, LV2UI_Controller controller,
                              const LV2UI_Touch* touch);
        ~UiParameterForwarder() override;

        UiParameterForwarder (const UiParameterForwarder&) = delete;
        UiParameterForwarder& operator= (const UiParameterForwarder&) = delete;

        // Applies a value the host sent for a port without sending it back.
        void applyHostValue (uint32_t portIndex, float plainValue);

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        bool isTheUsersChange (int index) const;
        void touch (int index, bool grabbed);

        juce::AudioProcessor& processor;
        const PortLayout& layout;
        LV2UI_Write_Function write;
        LV2UI_Controller controller;
        const LV2UI_Touch* touchFeature;
        const std::thread::id uiThread;
        bool applyingHostValue = false;
        // The ports the host was told are grabbed and not yet released.
        std::set<uint32_t> heldPorts;
    };
} // namespace lv2_adapter
