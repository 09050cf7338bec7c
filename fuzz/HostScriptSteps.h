#pragma once

#include <cstdint>

// The steps of a host script, as the host-script fuzzer reads them: one byte chooses the
// step, the step's own bytes follow. The seed generator writes scripts in the same terms.
namespace HostScriptStep
{
    enum : uint8_t
    {
        activate,
        deactivate,
        startProcessing,
        stopProcessing,
        reset,
        configurePorts,
        addEvent,
        setTransport,
        process,
        flush,
        saveAndLoad,
        mainThreadCallback,
        count
    };
} // namespace HostScriptStep
