#pragma once

#include <clap/events.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace clap_adapter
{
    // The host's transport, as JUCE's play head. A field the host doesn't mark as
    // present, or sends as a value the engine can't use, stays unset.
    // Updated and read on the audio thread only.
    class ClapTransportPlayHead : public juce::AudioPlayHead
    {
    public:
        void update (const clap_event_transport_t* transport);

        juce::Optional<PositionInfo> getPosition() const override { return position; }

    private:
        juce::Optional<PositionInfo> position;
    };
} // namespace clap_adapter
