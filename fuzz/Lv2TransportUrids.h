#pragma once

#include <HostFeatures.h>
#include <lv2/atom/atom.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstring>

// A host's URID map for the transport fuzzer and its seeds: the URIs the play head asks for,
// numbered 1 … 15 in the order it asks, so a fuzzer's small numbers name real types and keys.
class Lv2TransportUrids
{
public:
    static constexpr std::array<const char*, 15> uris{
        LV2_ATOM__Sequence,    LV2_ATOM__Blank,    LV2_ATOM__Object,         LV2_ATOM__Float, LV2_ATOM__Double,
        LV2_ATOM__Int,         LV2_ATOM__Long,     LV2_TIME__Position,       LV2_TIME__bar,   LV2_TIME__barBeat,
        LV2_TIME__beatsPerBar, LV2_TIME__beatUnit, LV2_TIME__beatsPerMinute, LV2_TIME__frame, LV2_TIME__speed};

    Lv2TransportUrids() : featureList{&feature, nullptr}, host (featureList.data()) {}

    static LV2_URID map (LV2_URID_Map_Handle, const char* uri)
    {
        for (size_t index = 0; index < uris.size(); ++index)
            if (std::strcmp (uri, uris[index]) == 0)
                return static_cast<LV2_URID> (index + 1);
        return 100;
    }

    LV2_URID sequence() const { return 1; }
    LV2_URID_Map* mapFeatureData() { return &mapData; }
    const lv2_adapter::HostFeatures& features() const { return host; }

private:
    LV2_URID_Map mapData{nullptr, map};
    LV2_Feature feature{LV2_URID__map, &mapData};
    std::array<const LV2_Feature*, 2> featureList;
    lv2_adapter::HostFeatures host;
};
