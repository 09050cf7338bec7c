// The transport port's atoms as a modular host may route them from another plug-in: sizes that
// claim more than their container holds. A malformed object gives nothing at all, a malformed
// event ends the walk, and every walk ends.

#include "UridMap.h"

#include <HostFeatures.h>
#include <TransportPlayHead.h>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <array>
#include <cstring>
#include <functional>

namespace
{
    // Byte offsets in the buffer forged below: the sequence's header and body, then one
    // event's time and its body's header, then the object's body (id, otype), then its
    // properties of 24 bytes each (key, context, a double's header and value).
    constexpr size_t sequenceHeader = 0;
    constexpr size_t firstEvent = 16;
    constexpr size_t eventBodyHeader = firstEvent + 8;
    constexpr size_t firstProperty = eventBodyHeader + 8 + 8;
    constexpr size_t propertyBytes = 24;
    // The tempo is the last property, so that a property read past the object's end is the tempo.
    constexpr size_t tempoProperty = firstProperty + 2 * propertyBytes;

    class MalformedTransport
    {
    public:
        MalformedTransport() : feature{LV2_URID__map, urids.mapFeatureData()}, featureList{&feature, nullptr}
        {
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, urids.mapFeatureData());
            lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer.data()), sizeof buffer);
            LV2_Atom_Forge_Frame sequence, object;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_TIME__Position));
            for (const auto& [key, value] : {std::pair{LV2_TIME__speed, 1.0}, std::pair{LV2_TIME__frame, 0.0},
                                             std::pair{LV2_TIME__beatsPerMinute, 90.0}})
            {
                lv2_atom_forge_key (&forge, urids.map (key));
                lv2_atom_forge_double (&forge, value);
            }
            lv2_atom_forge_pop (&forge, &object);
            lv2_atom_forge_pop (&forge, &sequence);
        }

        void writeU32 (size_t offset, uint32_t value) { std::memcpy (bytes() + offset, &value, sizeof value); }

        juce::Optional<double> tempoRead()
        {
            const lv2_adapter::HostFeatures host (featureList.data());
            lv2_adapter::TransportPlayHead playHead (host);
            playHead.read (reinterpret_cast<const LV2_Atom_Sequence*> (buffer.data()));
            const auto position = playHead.getPosition();
            return position ? position->getBpm() : juce::nullopt;
        }

    private:
        uint8_t* bytes() { return reinterpret_cast<uint8_t*> (buffer.data()); }
        const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*> (buffer.data()); }

        UridMap urids;
        LV2_Feature feature;
        std::array<const LV2_Feature*, 2> featureList;
        alignas (8) std::array<uint64_t, 64> buffer{};
    };
} // namespace

TEST (Lv2TransportAtomBounds, ReadsEveryAtomWithinWhatItsContainerHolds)
{
    struct Case
    {
        const char* what;
        std::function<void (MalformedTransport&)> damage;
        juce::Optional<double> tempo;
    };
    const auto valueSizeAt = [] (size_t property) { return property + 8; };
    const Case cases[] = {
        {"a well-formed position", [] (MalformedTransport&) {}, 90.0},
        {"a property whose value claims 0xFFFFFFF0 bytes",
         [&] (MalformedTransport& t) { t.writeU32 (valueSizeAt (firstProperty), 0xFFFFFFF0u); }, juce::nullopt},
        {"a property whose value claims 0xFFFFFFF1 bytes, a step of 8 in 32 bits",
         [&] (MalformedTransport& t) { t.writeU32 (valueSizeAt (firstProperty), 0xFFFFFFF1u); }, juce::nullopt},
        {"a property whose value runs past its object's end",
         [&] (MalformedTransport& t) { t.writeU32 (valueSizeAt (tempoProperty), propertyBytes); }, juce::nullopt},
        {"an object and a sequence that end inside the tempo's header, its value beyond both",
         [&] (MalformedTransport& t)
         {
             const auto end = tempoProperty + 8;
             t.writeU32 (eventBodyHeader, static_cast<uint32_t> (end - (eventBodyHeader + 8)));
             t.writeU32 (sequenceHeader, static_cast<uint32_t> (end - 8));
         },
         juce::nullopt},
        {"an object too short for its own body", [&] (MalformedTransport& t) { t.writeU32 (eventBodyHeader, 4); },
         juce::nullopt},
        {"an event whose body claims more than the sequence holds",
         [&] (MalformedTransport& t) { t.writeU32 (eventBodyHeader, 0xFFFFFFF0u); }, juce::nullopt},
        {"a sequence that claims less than its own body",
         [&] (MalformedTransport& t) { t.writeU32 (sequenceHeader, 4); }, juce::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MalformedTransport transport;
        c.damage (transport);
        EXPECT_EQ (transport.tempoRead(), c.tempo);
    }
}
