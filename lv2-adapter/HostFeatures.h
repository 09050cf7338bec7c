#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace lv2_adapter
{
    // The features a host passed to an instance or a UI, found by URI. Hosts may pass none at
    // all (lv2apply doesn't): each is null where it is missing.
    class HostFeatures
    {
    public:
        explicit HostFeatures (const LV2_Feature* const* features);

        // The data of the feature with this URI, or null; a feature whose data is null (a flag)
        // is told apart by has().
        void* find (const char* uri) const;
        bool has (const char* uri) const;

        const LV2_URID_Map* map() const noexcept { return uridMap; }
        // The URID for a URI, or 0 without a map.
        LV2_URID urid (const char* uri) const;

        // An option's value from the host's options, if it passed one of this key of an
        // integer or float type.
        bool intOption (const char* key, int64_t& value) const;
        bool floatOption (const char* key, double& value) const;

    private:
        const LV2_Options_Option* findOption (const char* key) const;

        const LV2_Feature* const* list;
        const LV2_URID_Map* uridMap = nullptr;
        const LV2_Options_Option* options = nullptr;
    };
} // namespace lv2_adapter
