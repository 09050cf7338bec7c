/*
 * Builds the list of exposed parameters in the processor's order, and a number-to-position index
 * sorted for lookup by host number. build succeeds only when every number is distinct and none
 * equals the rule's reserved value. Otherwise both lists are left empty, and at and find then
 * return null for everything.
 */
#include "ParameterTable.h"

#include "ParameterModulation.h"

#include <algorithm>

namespace format_core
{
    bool ParameterTable::build (juce::AudioProcessor& processor, ParameterNumberRule numberRule)
    {
        rule = numberRule;
        parameters.clear();
        indexByNumber.clear();

        // When the processor has no ParameterModulation, no parameter is offered for modulation.
        const auto* modulation = dynamic_cast<const ParameterModulation*> (&processor);
        for (auto* parameter : processor.getParameters())
        {
            const auto modulated =
                modulation != nullptr && modulation->acceptsModulation (parameter->getParameterIndex());
            parameters.emplace_back (*parameter, modulated);
            // Each position is recorded before the sort, so the index still points into parameters
            // afterwards.
            indexByNumber.emplace_back (numberOf (parameters.back()), static_cast<uint32_t> (parameters.size() - 1));
        }

        // Sorting puts equal numbers side by side, so adjacent_find finds any duplicate.
        std::sort (indexByNumber.begin(), indexByNumber.end());
        const auto sameNumber = [] (const auto& a, const auto& b) { return a.first == b.first; };
        const auto unique =
            std::adjacent_find (indexByNumber.begin(), indexByNumber.end(), sameNumber) == indexByNumber.end();
        const auto reservedFree = std::none_of (indexByNumber.begin(), indexByNumber.end(),
                                                [this] (const auto& entry) { return entry.first == rule.reserved; });
        if (unique && reservedFree)
            return true;

        parameters.clear();
        indexByNumber.clear();
        return false;
    }

    const ExposedParameter* ParameterTable::at (uint32_t index) const noexcept
    {
        return index < parameters.size() ? &parameters[index] : nullptr;
    }

    const ExposedParameter* ParameterTable::find (uint32_t number) const noexcept
    {
        // A binary search over the sorted pairs that compares numbers only; a number that is not
        // there yields null.
        const auto byNumber = [] (const auto& entry, uint32_t value) { return entry.first < value; };
        const auto found = std::lower_bound (indexByNumber.begin(), indexByNumber.end(), number, byNumber);
        return found != indexByNumber.end() && found->first == number ? &parameters[found->second] : nullptr;
    }
} // namespace format_core
