#pragma once

#include "HostFeatures.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/atom/atom.h>

namespace lv2_adapter
{
    // The host's transport, as JUCE's play head: hosts send a time:Position object on the
    // transport port when the tempo, the meter or the playing state change (not every run),
    // so the last one holds until the next, its position moved on by each run while playing.
    // A field the host leaves out, or sends as a value the engine can't use, stays unset.
    // Updated and read on the audio thread only; without a URID map nothing can be read.
    class TransportPlayHead : public juce::AudioPlayHead
    {
    public:
        explicit TransportPlayHead (const HostFeatures& features);

        void read (const LV2_Atom_Sequence* events) noexcept;
        void advance (uint32_t frames, double sampleRate) noexcept;

        juce::Optional<PositionInfo> getPosition() const override;

    private:
        void readPosition (const LV2_Atom_Object& object) noexcept;
        bool number (const LV2_Atom* atom, double& value) const noexcept;

        struct Urids
        {
            LV2_URID atomSequence, atomBlank, atomObject, atomFloat, atomDouble, atomInt, atomLong;
            LV2_URID position, bar, barBeat, beatsPerBar, beatUnit, beatsPerMinute, frame, speed;
        };
        Urids urids{};
        bool canRead = false;

        bool heard = false;
        PositionInfo position;
        double speed = 0.0;
    };
} // namespace lv2_adapter
