// The LV2 adapter's transport reader on positions a host could send: what the engine can count
// with is taken, anything else leaves its field unset, and a sequence that claims more than its
// buffer holds is read no further than the buffer.

#include "UridMap.h"

#include <HostFeatures.h>
#include <TransportPlayHead.h>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <array>

namespace
{
    // The fields are in aggregate order, so a case written as {6.0, 8.0} sets only the meter and
    // keeps bar 2, beat 1, frame 48000 and speed 1.
    struct Position
    {
        double beatsPerBar = 4.0, beatUnit = 4.0, bar = 2.0, barBeat = 1.0, frame = 48000.0, speed = 1.0;
    };

    class TransportHost
    {
    public:
        // Members are built in declaration order, so urids, feature and featureList exist before
        // host reads featureList's data.
        TransportHost() : feature{LV2_URID__map, urids.mapFeatureData()}, featureList{&feature, nullptr}, host (featureList.data()) {}

        // One time:Position event in a sequence, as a host's transport port holds it.
        const LV2_Atom_Sequence* sequenceWith (const Position& at)
        {
            // The forge writes into the member buffer, so each call overwrites the sequence that
            // the previous call returned.
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, urids.mapFeatureData());
            lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer.data()), sizeof buffer);
            LV2_Atom_Forge_Frame sequence, object;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_TIME__Position));
            const auto key = [&] (const char* uri, double value)
            {
                lv2_atom_forge_key (&forge, urids.map (uri));
                lv2_atom_forge_double (&forge, value);
            };
            // The tempo is 90 in every case, so a valid position always has something to carry.
            key (LV2_TIME__beatsPerMinute, 90.0);
            key (LV2_TIME__beatsPerBar, at.beatsPerBar);
            key (LV2_TIME__beatUnit, at.beatUnit);
            key (LV2_TIME__bar, at.bar);
            key (LV2_TIME__barBeat, at.barBeat);
            key (LV2_TIME__frame, at.frame);
            key (LV2_TIME__speed, at.speed);
            lv2_atom_forge_pop (&forge, &object);
            lv2_atom_forge_pop (&forge, &sequence);
            return reinterpret_cast<const LV2_Atom_Sequence*> (buffer.data());
        }

        lv2_adapter::HostFeatures& features() { return host; }

    private:
        UridMap urids;
        LV2_Feature feature;
        std::array<const LV2_Feature*, 2> featureList;
        lv2_adapter::HostFeatures host;
        // 1024 bytes leave ample room for the sequence header, one event and the seven double
        // properties.
        alignas (8) std::array<uint64_t, 128> buffer{};
    };
} // namespace

TEST (Lv2TransportPlayHead, TakesOnlyWhatTheEngineCanCountWith)
{
    struct Case
    {
        const char* what;
        Position at;
        juce::Optional<juce::AudioPlayHead::TimeSignature> meter;
        bool hasSamples;
        bool hasBars;
    };
    // 1e300 is far beyond any integer count, so it tests the reader's range checks rather than its
    // rounding.
    constexpr auto huge = 1.0e300;
    // When the meter is dropped the bar count is dropped with it, as the 0.3 and 0.4 cases show,
    // while the sample time is kept. A frame that is too large drops only the sample time.
    const Case cases[] = {
        {"a 6/8 bar", {6.0, 8.0}, juce::AudioPlayHead::TimeSignature{6, 8}, true, true},
        {"a meter that rounds to 0", {0.3, 4.0}, juce::nullopt, true, false},
        {"a beat unit that rounds to 0", {4.0, 0.4}, juce::nullopt, true, false},
        {"a meter beyond any score", {huge, 4.0}, juce::nullopt, true, false},
        {"a frame beyond what a count holds", {4.0, 4.0, 2.0, 1.0, huge}, juce::AudioPlayHead::TimeSignature{4, 4}, false, true},
        {"a bar beyond what a count holds", {4.0, 4.0, -huge}, juce::AudioPlayHead::TimeSignature{4, 4}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TransportHost host;
        lv2_adapter::TransportPlayHead playHead (host.features());
        playHead.read (host.sequenceWith (c.at));
        // Advancing by one 512-sample call at 48 kHz runs each case through the step that moves
        // the position forward.
        playHead.advance (512, 48000.0);
        const auto position = playHead.getPosition();
        // Every case still gives a position, since the tempo and speed stay readable even when
        // other fields are dropped.
        ASSERT_TRUE (position.hasValue());
        EXPECT_EQ (position->getTimeSignature(), c.meter);
        EXPECT_EQ (position->getTimeInSamples().hasValue(), c.hasSamples);
        EXPECT_EQ (position->getBarCount().hasValue(), c.hasBars);
    }

    // Playing faster than a count can follow leaves the position where it was.
    TransportHost host;
    lv2_adapter::TransportPlayHead playHead (host.features());
    // At a speed of 1e300, one 512-sample call would move the frame by roughly 5e302 samples,
    // which no count holds.
    playHead.read (host.sequenceWith ({4.0, 4.0, 2.0, 1.0, 48000.0, huge}));
    playHead.advance (512, 48000.0);
    // The frame stays 48000 rather than becoming 48512, as it would at speed 1.
    EXPECT_EQ (*playHead.getPosition()->getTimeInSamples(), 48000);
}

TEST (Lv2TransportPlayHead, ReadsNoEventBeyondTheSequencesOwnSize)
{
    TransportHost host;
    // The const_cast is possible because the buffer is a mutable member of the host.
    auto* sequence = const_cast<LV2_Atom_Sequence*> (host.sequenceWith ({}));
    // The sequence claims its events end inside the position object: the object is not read.
    sequence->atom.size = static_cast<uint32_t> (sizeof (LV2_Atom_Sequence_Body) + sizeof (LV2_Atom_Event) + 8);
    lv2_adapter::TransportPlayHead playHead (host.features());
    // The claimed size is 8 bytes of sequence body, 16 of event header and 8 more, which reaches
    // the object's id and otype but none of its properties.
    playHead.read (sequence);
    EXPECT_FALSE (playHead.getPosition().hasValue()) << "a position was read from beyond the sequence";
}
