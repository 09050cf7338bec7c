#pragma once

#include "ExposedParameter.h"

#include <cstdint>

namespace clap_adapter
{
    // A host's parameter event that the adapter acts on, read and checked: one of the processor's
    // parameters, a finite amount in the host's units (see ExposedParameter), and the frame of the
    // process call from which it takes effect.
    struct HostParameterEvent
    {
        enum class Kind : uint8_t
        {
            // The parameter's own value (CLAP_EVENT_PARAM_VALUE).
            value,
            // An offset to what the processor's engine reads of it (CLAP_EVENT_PARAM_MOD).
            modulation,
        };

        Kind kind = Kind::value;
        uint32_t time = 0;
        const format_core::ExposedParameter* parameter = nullptr;
        double amount = 0.0;
    };
} // namespace clap_adapter
