/*
 * Builds the table of exposed parameters in processor order plus an index of (CLAP id, position)
 * pairs sorted by id, and answers lookups either by position or by id with a binary search over
 * that index. build must run before at or find; when build fails, both vectors are left empty, so
 * every later lookup returns null.
 */
#include "ParameterTable.h"

#include <ParameterModulation.h>

#include <algorithm>

namespace clap_adapter
{
    bool ParameterTable::build (juce::AudioProcessor& processor)
    {
        parameters.clear();
        indexById.clear();

        // Null when the processor does not implement ParameterModulation; then every parameter is
        // entered as not modulated.
        const auto* modulation = dynamic_cast<const ParameterModulation*> (&processor);
        for (auto* parameter : processor.getParameters())
        {
            const auto modulated =
                modulation != nullptr && modulation->acceptsModulation (parameter->getParameterIndex());
            parameters.emplace_back (*parameter, modulated);
            indexById.emplace_back (parameters.back().id(), static_cast<uint32_t> (parameters.size() - 1));
        }

        // After sorting, equal ids sit side by side, so one adjacent_find finds any duplicate, and
        // the largest id sits last; the reserved invalid id is the largest clap_id value, so
        // checking back() alone covers every entry.
        std::sort (indexById.begin(), indexById.end());
        const auto sameId = [] (const auto& a, const auto& b) { return a.first == b.first; };
        const auto unique = std::adjacent_find (indexById.begin(), indexById.end(), sameId) == indexById.end();
        const auto valid = indexById.empty() || indexById.back().first != CLAP_INVALID_ID;
        if (unique && valid)
            return true;

        // A failed build leaves an empty table rather than a partial one.
        parameters.clear();
        indexById.clear();
        return false;
    }

    const ExposedParameter* ParameterTable::at (uint32_t index) const noexcept
    {
        return index < parameters.size() ? &parameters[index] : nullptr;
    }

    const ExposedParameter* ParameterTable::find (clap_id id) const noexcept
    {
        const auto byId = [] (const auto& entry, clap_id value) { return entry.first < value; };
        const auto found = std::lower_bound (indexById.begin(), indexById.end(), id, byId);
        // Example: for ids {7, 42} and a query of 10, lower_bound stops at 42; 42 is not 10, so
        // the result is null.
        return found != indexById.end() && found->first == id ? &parameters[found->second] : nullptr;
    }
} // namespace clap_adapter
