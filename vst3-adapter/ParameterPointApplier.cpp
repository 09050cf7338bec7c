#include "ParameterPointApplier.h"

#include "Vst3ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace vst3_adapter
{
    ParameterPointApplier::ParameterPointApplier (ProcessorInstance& instanceToChange) : instance (instanceToChange) {}

    void ParameterPointApplier::prepare() { lastHostValues.assign (instance.parameters().size(), LastHostValue{}); }

    void ParameterPointApplier::apply (Steinberg::Vst::ParamID id, double normalisedValue) noexcept
    {
        if (!std::isfinite (normalisedValue))
            return;
        const auto value = static_cast<float> (std::clamp (normalisedValue, 0.0, 1.0));

        if (id == bypassParameterId)
        {
            instance.setBypassed (value >= 0.5f);
            return;
        }

        const auto* exposed = instance.parameters().find (id);
        if (exposed == nullptr)
            return;
        auto& parameter = exposed->parameter();
        const auto index = static_cast<size_t> (parameter.getParameterIndex());
        if (index >= lastHostValues.size())
            return;
        auto& last = lastHostValues[index];
        if (value == last.sent && parameter.getValue() == last.held)
            return;

        // setValueNotifyingHost rather than setValue: the processor's own listeners (a value
        // tree's raw values, the editor) only hear of notified changes.
        const format_core::ChangeOriginMarks::Scoped hostValue (instance.originMarks(),
                                                                format_core::ChangeOriginMarks::Origin::hostValues);
        parameter.setValueNotifyingHost (value);
        last = {value, parameter.getValue()};
    }
} // namespace vst3_adapter
