#pragma once

#include "PresetIdentity.h"

namespace format_core
{
    // Each adapter's way of telling its host that a load changed the instance's settings: a CLAP
    // host rescans the values (and, for a preset the user picked inside the plug-in, hears which
    // one it was), a VST3 host is asked to restart its view of the values. [main thread]
    class HostLoadAnnouncer
    {
    public:
        virtual ~HostLoadAnnouncer() = default;
        virtual void announceLoad (LoadOrigin origin, const PresetIdentity& preset) = 0;
    };
} // namespace format_core
