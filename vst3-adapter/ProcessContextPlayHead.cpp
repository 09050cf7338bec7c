/*
 * Turns each process call's host ProcessContext into a JUCE PositionInfo, which getPosition()
 * hands back until the next update() replaces it.
 */
#include "ProcessContextPlayHead.h"

#include <cmath>

namespace vst3_adapter
{
    void ProcessContextPlayHead::update (const Steinberg::Vst::ProcessContext* context) noexcept
    {
        using Steinberg::Vst::ProcessContext;
        // No context means no position at all, so the processor reads an empty Optional rather
        // than the last call's values.
        if (context == nullptr)
        {
            position = {};
            return;
        }

        // The info is built fresh and assigned at the end, so a field not set this call is unset,
        // not carried over from the previous call.
        PositionInfo info;
        const auto has = [context] (Steinberg::uint32 flag) { return (context->state & flag) != 0; };
        info.setIsPlaying (has (ProcessContext::kPlaying));
        info.setIsRecording (has (ProcessContext::kRecording));
        info.setIsLooping (has (ProcessContext::kCycleActive));
        info.setTimeInSamples (context->projectTimeSamples);
        // A tempo of zero, a negative one, NaN or infinity leaves bpm unset even when flagged
        // valid.
        if (has (ProcessContext::kTempoValid) && std::isfinite (context->tempo) && context->tempo > 0.0)
            info.setBpm (context->tempo);
        // A meter the engine can divide by: a whole number of beats of a power-of-two note.
        if (has (ProcessContext::kTimeSigValid) && context->timeSigNumerator > 0 && context->timeSigNumerator <= 1024 &&
            context->timeSigDenominator > 0 && context->timeSigDenominator <= 1024)
            info.setTimeSignature (
                juce::AudioPlayHead::TimeSignature{context->timeSigNumerator, context->timeSigDenominator});
        // A NaN or infinite position flagged valid leaves ppq unset.
        if (has (ProcessContext::kProjectTimeMusicValid) && std::isfinite (context->projectTimeMusic))
            info.setPpqPosition (context->projectTimeMusic);
        if (has (ProcessContext::kBarPositionValid) && std::isfinite (context->barPositionMusic))
            info.setPpqPositionOfLastBarStart (context->barPositionMusic);
        position = info;
    }
} // namespace vst3_adapter
