/*
 * Copies the host's control port values into the processor's parameters, skipping ports that are
 * unconnected or hold a non-finite value. Two arrays per parameter work together: the port value
 * last applied, and the normalised value the parameter held afterwards. With them, apply() passes
 * over a parameter only when neither side has moved, and the editor's pending writes get the last
 * word before anything is set.
 */
#include "ControlPortInputs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lv2_adapter
{
    ControlPortInputs::ControlPortInputs (const PortLayout& portLayout, EditorPortWrites& editorWrites,
                                          format_core::ChangeOriginMarks& marks)
        : layout (portLayout), editor (editorWrites), origins (marks),
          ports (std::make_unique<const float*[]> (portLayout.parameterCount())),
          lastSeen (std::make_unique<float[]> (portLayout.parameterCount())),
          heldAfter (std::make_unique<float[]> (portLayout.parameterCount()))
    {
        // NaN compares unequal to everything, so the first apply() sets every connected port.
        std::fill_n (lastSeen.get(), portLayout.parameterCount(), std::numeric_limits<float>::quiet_NaN());
        std::fill_n (heldAfter.get(), portLayout.parameterCount(), std::numeric_limits<float>::quiet_NaN());
    }

    void ControlPortInputs::connect (uint32_t parameter, const float* port) noexcept
    {
        if (parameter < layout.parameterCount())
            ports[parameter] = port;
    }

    void ControlPortInputs::apply (uint32_t frames) noexcept
    {
        // This is held for the whole loop, so every change below is marked as coming from the
        // host's values.
        const format_core::ChangeOriginMarks::Scoped fromHost (origins,
                                                               format_core::ChangeOriginMarks::Origin::hostValues);
        for (uint32_t index = 0; index < layout.parameterCount(); ++index)
        {
            const auto* port = ports[index];
            if (port == nullptr)
                continue;
            const auto value = *port;
            if (!std::isfinite (value))
                continue;
            const auto& described = layout.parameters()[index];
            auto& parameter = described.parameter();
            // Both must match to skip. A parameter moved by a load since the last run is pulled
            // back to its port even though the port itself is still.
            if (value == lastSeen[index] && parameter.getValue() == heldAfter[index])
                continue;
            // lastSeen is left untouched here, so a held port is compared afresh on the next run.
            if (editor.holds (index, value, frames))
                continue;
            lastSeen[index] = value;

            // setValueNotifyingHost rather than setValue: the processor's parameter listeners
            // (a value tree's raw values, an open editor) only hear of notified changes.
            const auto normalised = described.toNormalised (value);
            if (parameter.getValue() != normalised)
                parameter.setValueNotifyingHost (normalised);
            // The parameter is read back rather than taken from normalised, so the next comparison
            // uses whatever the parameter kept.
            heldAfter[index] = parameter.getValue();
        }
    }

    void ControlPortInputs::adoptParameterValues() noexcept
    {
        for (uint32_t index = 0; index < layout.parameterCount(); ++index)
            if (const auto* port = ports[index]; port != nullptr)
            {
                lastSeen[index] = *port;
                heldAfter[index] = layout.parameters()[index].parameter().getValue();
            }
    }
} // namespace lv2_adapter
