/*
 * Turns the time:Position objects on the host's transport port into JUCE's play-head position,
 * then moves that position on between messages. read walks a sequence and hands each Position
 * object to readPosition, which updates only the fields it can use. advance moves the sample time
 * and the ppq position on from the last speed and tempo. getPosition reports nothing until a
 * Position has been heard. These calls share their state without locks, so all of them must stay
 * on the one thread.
 */
#include "TransportPlayHead.h"

#include "BoundedAtomWalk.h"

#include <lv2/time/time.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace lv2_adapter
{
    namespace
    {
        // Positions arrive as doubles; beyond 2^53 they hold no whole numbers to count with, and
        // beyond int64's range converting them is undefined.
        bool isCount (double value) noexcept { return std::abs (value) < 9007199254740992.0; }

        // A meter's numerator or denominator as JUCE takes it: a whole number a processor may
        // divide by.
        bool isMeterPart (double value) noexcept { return value >= 1.0 && value <= 1024.0; }
    } // namespace

    // Each URID is looked up once here, so the audio thread only compares integers.
    TransportPlayHead::TransportPlayHead (const HostFeatures& features)
    {
        urids = {features.urid (LV2_ATOM__Sequence),
                 features.urid (LV2_ATOM__Blank),
                 features.urid (LV2_ATOM__Object),
                 features.urid (LV2_ATOM__Float),
                 features.urid (LV2_ATOM__Double),
                 features.urid (LV2_ATOM__Int),
                 features.urid (LV2_ATOM__Long),
                 features.urid (LV2_TIME__Position),
                 features.urid (LV2_TIME__bar),
                 features.urid (LV2_TIME__barBeat),
                 features.urid (LV2_TIME__beatsPerBar),
                 features.urid (LV2_TIME__beatUnit),
                 features.urid (LV2_TIME__beatsPerMinute),
                 features.urid (LV2_TIME__frame),
                 features.urid (LV2_TIME__speed)};
        // When the host offers no URID map, read ignores every sequence.
        canRead = features.map() != nullptr;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
    {
        // Before any Position arrives, the play head reports no position at all rather than JUCE's
        // defaults.
        if (!heard)
            return juce::nullopt;
        return position;
    }

    bool TransportPlayHead::number (const LV2_Atom* atom, double& value) const noexcept
    {
        if (atom == nullptr)
            return false;
        // The size checks keep a short atom from being read past its body; a Long converted to
        // double loses exactness above 2^53.
        if (atom->type == urids.atomFloat && atom->size >= sizeof (float))
            value = reinterpret_cast<const LV2_Atom_Float*> (atom)->body;
        else if (atom->type == urids.atomDouble && atom->size >= sizeof (double))
            value = reinterpret_cast<const LV2_Atom_Double*> (atom)->body;
        else if (atom->type == urids.atomInt && atom->size >= sizeof (int32_t))
            value = reinterpret_cast<const LV2_Atom_Int*> (atom)->body;
        else if (atom->type == urids.atomLong && atom->size >= sizeof (int64_t))
            value = static_cast<double> (reinterpret_cast<const LV2_Atom_Long*> (atom)->body);
        else
            return false;
        // NaN and infinities count as absent, so they never reach the position.
        return std::isfinite (value);
    }

    void TransportPlayHead::read (const LV2_Atom_Sequence* events) noexcept
    {
        // Anything other than an atom sequence on the port is ignored.
        if (!canRead || events == nullptr || events->atom.type != urids.atomSequence)
            return;
        BoundedAtomWalk::forEachEvent (
            *events,
            [this] (const LV2_Atom& body)
            {
                // Malformed objects and non-object events are skipped, and so are objects of any
                // type other than Position.
                if (!BoundedAtomWalk::isWellFormedObject (body, urids.atomObject, urids.atomBlank))
                    return;
                const auto& object = reinterpret_cast<const LV2_Atom_Object&> (body);
                if (object.body.otype == urids.position)
                    readPosition (object);
            });
    }

    void TransportPlayHead::readPosition (const LV2_Atom_Object& object) noexcept
    {
        const LV2_Atom *bar = nullptr, *barBeat = nullptr, *beatsPerBar = nullptr, *beatUnit = nullptr,
                       *beatsPerMinute = nullptr, *frame = nullptr, *newSpeed = nullptr;
        const std::pair<LV2_URID, const LV2_Atom**> wanted[] = {
            {urids.bar, &bar},
            {urids.barBeat, &barBeat},
            {urids.beatsPerBar, &beatsPerBar},
            {urids.beatUnit, &beatUnit},
            {urids.beatsPerMinute, &beatsPerMinute},
            {urids.frame, &frame},
            {urids.speed, &newSpeed},
        };
        // The first of each key counts, as with LV2's own lookup.
        BoundedAtomWalk::forEachProperty (object,
                                          [&] (LV2_URID key, const LV2_Atom& value)
                                          {
                                              // A repeated key leaves the first pointer found in
                                              // place.
                                              for (const auto& [wantedKey, found] : wanted)
                                                  if (key == wantedKey && *found == nullptr)
                                                      *found = &value;
                                          });
        // This is set even when the object carries no usable field, so from then on getPosition
        // reports whatever the position already held.
        heard = true;

        double value = 0.0;
        // A zero or negative tempo is dropped, and the previous tempo holds.
        if (number (beatsPerMinute, value) && value > 0.0)
            position.setBpm (value);
        // A speed of 0 stops the transport; any other value, negative included, counts as playing
        // and scales advance.
        if (number (newSpeed, value))
        {
            speed = value;
            position.setIsPlaying (value != 0.0);
        }
        // The cast truncates the frame toward zero.
        if (number (frame, value) && isCount (value))
            position.setTimeInSamples (static_cast<int64_t> (value));

        double perBar = 0.0, unit = 0.0;
        const auto hasMeter =
            number (beatsPerBar, perBar) && number (beatUnit, unit) && isMeterPart (perBar) && isMeterPart (unit);
        // Both parts must pass the check, and each is rounded, so 6.0 over 8.0 becomes 6/8.
        if (hasMeter)
            position.setTimeSignature (TimeSignature{juce::roundToInt (perBar), juce::roundToInt (unit)});

        double barNumber = 0.0, beatInBar = 0.0;
        // Bar and beat can only be turned into quarter notes through a valid meter, so without one
        // the musical position stays as it was.
        if (hasMeter && number (bar, barNumber) && number (barBeat, beatInBar) && isCount (barNumber))
        {
            // JUCE counts in quarter notes, LV2 in beats of the meter's unit.
            const auto quartersPerBeat = 4.0 / unit;
            // Example: bar 2, beat 1.5 in 6/8 gives (2 × 6 + 1.5) × 0.5 = 6.75 quarters, with the
            // bar starting at 6.
            const auto ppq = (barNumber * perBar + beatInBar) * quartersPerBeat;
            if (std::isfinite (ppq))
            {
                // The bar count is the bar number truncated toward zero.
                position.setBarCount (static_cast<int64_t> (barNumber));
                position.setPpqPositionOfLastBarStart (barNumber * perBar * quartersPerBeat);
                position.setPpqPosition (ppq);
            }
        }
    }

    void TransportPlayHead::advance (uint32_t frames, double sampleRate) noexcept
    {
        // Nothing moves while the transport is stopped or before the first Position arrives.
        if (!heard || speed == 0.0)
            return;
        // The distance is in samples scaled by speed: half speed over 512 frames moves 256.
        const auto moved = static_cast<double> (frames) * speed;
        // The sample time moves only when it is set and the result stays a countable value.
        if (const auto samples = position.getTimeInSamples();
            samples && isCount (static_cast<double> (*samples) + moved))
            position.setTimeInSamples (*samples + static_cast<int64_t> (moved));
        const auto ppq = position.getPpqPosition();
        const auto bpm = position.getBpm();
        // Example: 512 samples moved at 48000 Hz and 120 BPM add 512 / 48000 × 2 ≈ 0.0213
        // quarters.
        if (ppq && bpm && sampleRate > 0.0)
            if (const auto next = *ppq + moved / sampleRate * *bpm / 60.0; std::isfinite (next))
                position.setPpqPosition (next);
    }
} // namespace lv2_adapter
