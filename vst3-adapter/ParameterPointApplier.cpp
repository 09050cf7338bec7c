/*
 * Routes one host point. A non-finite value is dropped and the rest are clamped to 0..1. The
 * Bypass ID switches the instance's Bypass on at 0.5 or above. Any other ID the parameter table
 * knows goes through the host value writer; unknown IDs are ignored.
 */
#include "ParameterPointApplier.h"

#include "Vst3ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace vst3_adapter
{
    ParameterPointApplier::ParameterPointApplier (ProcessorInstance& instanceToChange)
        : instance (instanceToChange), hostValues (instanceToChange.processor(), instanceToChange.originMarks())
    {
    }

    void ParameterPointApplier::apply (Steinberg::Vst::ParamID id, double normalisedValue)
    {
        if (!std::isfinite (normalisedValue))
            return;
        const auto value = static_cast<float> (std::clamp (normalisedValue, 0.0, 1.0));

        if (id == bypassParameterId)
        {
            instance.setBypassed (value >= 0.5f);
            return;
        }

        if (const auto* exposed = instance.parameters().find (id))
            hostValues.write (exposed->parameter(), value);
    }
} // namespace vst3_adapter
