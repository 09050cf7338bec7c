#pragma once

#include <cstdint>

namespace clap_adapter
{
    // A change the processor reports for the host: a new value, or the start or end of
    // a user's gesture on a parameter.
    struct ParameterChange
    {
        enum class Kind : uint8_t
        {
            value,
            gestureBegin,
            gestureEnd,
        };

        Kind kind = Kind::value;
        uint32_t parameterIndex = 0;
        // In the host's units (see ExposedParameter); only for Kind::value.
        double value = 0.0;
    };
} // namespace clap_adapter
