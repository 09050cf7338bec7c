/*
 * Fills clap.params structures from an ExposedParameter: the info record, and conversions between
 * values and display text. The host number passed in becomes the id, values run from 0 to
 * parameter.maximum(), and the text functions return false when the buffer is unusable or the
 * parameter gives no result.
 */
#include "ClapParameterInfo.h"

#include <algorithm>
#include <limits>

namespace clap_adapter
{
    void describeParameter (const format_core::ExposedParameter& parameter, uint32_t hostNumber,
                            clap_param_info_t& info)
    {
        // Zeroing first starts the flags empty and clears every field not set below.
        info = {};
        info.id = hostNumber;
        auto& source = parameter.parameter();
        if (source.isAutomatable())
            info.flags |= CLAP_PARAM_IS_AUTOMATABLE;
        if (parameter.isStepped())
            info.flags |= CLAP_PARAM_IS_STEPPED;
        if (parameter.isModulatable())
            info.flags |= CLAP_PARAM_IS_MODULATABLE;
        info.cookie = nullptr;
        // The name is limited to CLAP_NAME_SIZE - 1 characters, leaving room for the terminator.
        source.getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, sizeof (info.name));
        info.min_value = 0.0;
        info.max_value = parameter.maximum();
        info.default_value = parameter.defaultValue();
    }

    bool writeParameterText (const format_core::ExposedParameter& parameter, double value, char* display, uint32_t size)
    {
        if (display == nullptr || size == 0)
            return false;

        // size - 1 keeps a byte for the terminator, and the clamp keeps a very large size from
        // overflowing int. A size of 16, for example, allows 15 characters.
        const auto maximumLength = static_cast<int> (std::min<uint32_t> (size - 1, std::numeric_limits<int>::max()));
        const auto text = parameter.textFor (value, maximumLength);
        if (!text.has_value())
            return false;
        text->copyToUTF8 (display, size);
        return true;
    }

    bool readParameterText (const format_core::ExposedParameter& parameter, const char* display, double& value)
    {
        const auto read = parameter.valueForText (display);
        if (!read.has_value())
            return false;
        value = *read;
        return true;
    }
} // namespace clap_adapter
