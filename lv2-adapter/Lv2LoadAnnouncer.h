#pragma once

#include <HostLoadAnnouncer.h>

namespace lv2_adapter
{
    // An LV2 host has no call that tells it of a load: the values it restores it knows already,
    // and those a load inside the plug-in makes reach it as the UI's writes to the control ports
    // (UiParameterForwarder), the one way LV2 gives a plug-in to change what a host shows.
    class Lv2LoadAnnouncer : public format_core::HostLoadAnnouncer
    {
    public:
        void announceLoad (format_core::LoadOrigin, const format_core::PresetIdentity&) override {}
    };
} // namespace lv2_adapter
