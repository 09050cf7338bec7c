#pragma once

#include <clap/ext/params.h>
#include <ExposedParameter.h>

namespace clap_adapter
{
    // What clap.params says of a parameter: its info and its texts, in CLAP's terms (stepped
    // values as step indices, texts in buffers the host sizes).
    void describeParameter (const format_core::ExposedParameter& parameter, uint32_t hostNumber,
                            clap_param_info_t& info);
    bool writeParameterText (const format_core::ExposedParameter& parameter, double value, char* display,
                             uint32_t size);
    bool readParameterText (const format_core::ExposedParameter& parameter, const char* display, double& value);
} // namespace clap_adapter
