/*
 * Turns the host's per-block transport event into the JUCE PositionInfo the processor reads
 * through getPosition. update builds a fresh PositionInfo on each call, so a field the host stops
 * sending does not linger from an earlier block, and a null transport clears the position
 * entirely.
 */
#include "ClapTransportPlayHead.h"

#include <cmath>

namespace clap_adapter
{
    namespace
    {
        double beatsOf (clap_beattime time)
        {
            // CLAP beat times are fixed-point: a value of 3 × CLAP_BEATTIME_FACTOR gives 3.0
            // beats.
            return static_cast<double> (time) / static_cast<double> (CLAP_BEATTIME_FACTOR);
        }
        double secondsOf (clap_sectime time)
        {
            return static_cast<double> (time) / static_cast<double> (CLAP_SECTIME_FACTOR);
        }
        bool has (uint32_t flags, uint32_t flag) { return (flags & flag) != 0; }
    } // namespace

    void ClapTransportPlayHead::update (const clap_event_transport_t* transport)
    {
        if (transport == nullptr)
        {
            position = juce::nullopt;
            return;
        }

        const auto flags = transport->flags;
        PositionInfo info;

        // A tempo that is NaN, infinite, zero or negative leaves bpm unset even when the flag is
        // present.
        if (has (flags, CLAP_TRANSPORT_HAS_TEMPO) && std::isfinite (transport->tempo) && transport->tempo > 0.0)
            info.setBpm (transport->tempo);

        // A zero numerator or denominator would make the signature meaningless, so it stays unset.
        if (has (flags, CLAP_TRANSPORT_HAS_TIME_SIGNATURE) && transport->tsig_num > 0 && transport->tsig_denom > 0)
            info.setTimeSignature (TimeSignature{transport->tsig_num, transport->tsig_denom});

        if (has (flags, CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
        {
            info.setPpqPosition (beatsOf (transport->song_pos_beats));
            info.setPpqPositionOfLastBarStart (beatsOf (transport->bar_start));
            info.setBarCount (transport->bar_number);
            info.setLoopPoints (LoopPoints{beatsOf (transport->loop_start_beats), beatsOf (transport->loop_end_beats)});
        }

        if (has (flags, CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
            info.setTimeInSeconds (secondsOf (transport->song_pos_seconds));

        // These three are always set, false when the flag is absent, unlike the optional fields
        // above.
        info.setIsPlaying (has (flags, CLAP_TRANSPORT_IS_PLAYING));
        info.setIsRecording (has (flags, CLAP_TRANSPORT_IS_RECORDING));
        info.setIsLooping (has (flags, CLAP_TRANSPORT_IS_LOOP_ACTIVE));

        position = info;
    }
} // namespace clap_adapter
