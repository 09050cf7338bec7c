#include "ControlPortInputs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lv2_adapter
{
    ControlPortInputs::ControlPortInputs (const PortLayout& portLayout)
        : layout (portLayout), ports (std::make_unique<const float*[]> (portLayout.parameterCount())),
          lastSeen (std::make_unique<float[]> (portLayout.parameterCount()))
    {
        std::fill_n (lastSeen.get(), portLayout.parameterCount(), std::numeric_limits<float>::quiet_NaN());
    }

    void ControlPortInputs::connect (uint32_t parameter, const float* port) noexcept
    {
        if (parameter < layout.parameterCount())
            ports[parameter] = port;
    }

    void ControlPortInputs::apply() noexcept
    {
        for (uint32_t index = 0; index < layout.parameterCount(); ++index)
        {
            const auto* port = ports[index];
            if (port == nullptr)
                continue;
            const auto value = *port;
            if (!std::isfinite (value) || value == lastSeen[index])
                continue;
            lastSeen[index] = value;

            // setValueNotifyingHost rather than setValue: the processor's parameter listeners
            // (a value tree's raw values, an open editor) only hear of notified changes.
            const auto& described = layout.parameters()[index];
            auto& parameter = described.parameter();
            const auto normalised = described.toNormalised (value);
            if (parameter.getValue() != normalised)
                parameter.setValueNotifyingHost (normalised);
        }
    }
} // namespace lv2_adapter
