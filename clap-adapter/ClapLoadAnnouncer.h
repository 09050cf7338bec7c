#pragma once

#include "HostExtensions.h"

#include <HostLoadAnnouncer.h>

namespace clap_adapter
{
    // How a CLAP host hears of a load: one rescan of the values (never a stream of value events,
    // which a host recording automation would record), and, for a preset, which one it was, so
    // its browser shows it (clap.preset-load's `loaded`). [main thread]
    class ClapLoadAnnouncer : public format_core::HostLoadAnnouncer
    {
    public:
        explicit ClapLoadAnnouncer (const HostExtensions& hostToTell) : host (hostToTell) {}

        void announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity& preset) override;

    private:
        const HostExtensions& host;
    };
} // namespace clap_adapter
