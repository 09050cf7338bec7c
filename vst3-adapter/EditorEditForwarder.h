#pragma once

#include "ProcessorInstance.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <memory>

namespace vst3_adapter
{
    // The user's own changes, made in the editor on the main thread, reach the host as VST3
    // edits: beginEdit, performEdit, endEdit, through the controller. Changes the host already
    // knows of (its own values being applied, a load it hears of by a restart) are marked by
    // their origin and not sent back; nor is anything made on another thread, where VST3 lets
    // no edit be reported.
    class EditorEditForwarder : private juce::AudioProcessorListener
    {
    public:
        explicit EditorEditForwarder (Steinberg::Vst::EditController& controllerToReport);
        ~EditorEditForwarder() override;

        EditorEditForwarder (const EditorEditForwarder&) = delete;
        EditorEditForwarder& operator= (const EditorEditForwarder&) = delete;

        // Listens to this instance's processor instead of the last one's; null listens to none.
        // [main thread]
        void follow (std::shared_ptr<ProcessorInstance> instance);

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // The host's number for a parameter the user changed, or nothing to report.
        std::optional<Steinberg::Vst::ParamID> reportable (int index) const;

        Steinberg::Vst::EditController& controller;
        std::shared_ptr<ProcessorInstance> followed;
    };
} // namespace vst3_adapter
