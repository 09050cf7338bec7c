#pragma once

#include "ExposedParameter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace format_core
{
    // A format's rule for the numbers its hosts see: the parameter's id() with some bits cleared
    // (hosts that read numbers as signed ignore negative ones), and a number no parameter may
    // have (a format's reserved "no parameter").
    struct ParameterNumberRule
    {
        uint32_t mask = 0xffffffffu;
        uint32_t reserved = 0xffffffffu;
    };

    // The processor's parameters in processor order, found by their host number. Built once when
    // an instance is made; host events are looked up here by number and never through anything
    // a host may drop or garble. Lookups don't allocate (audio thread).
    class ParameterTable
    {
    public:
        // False when two parameters would share a number or one would get the reserved one: the
        // host could not address them apart.
        bool build (juce::AudioProcessor& processor, ParameterNumberRule rule);

        uint32_t size() const noexcept { return static_cast<uint32_t> (parameters.size()); }
        const ExposedParameter* at (uint32_t index) const noexcept;
        // The host's number of a parameter of this table.
        uint32_t numberOf (const ExposedParameter& parameter) const noexcept { return parameter.id() & rule.mask; }
        const ExposedParameter* find (uint32_t number) const noexcept;

    private:
        ParameterNumberRule rule;
        std::vector<ExposedParameter> parameters;
        // Sorted by number, for binary search.
        std::vector<std::pair<uint32_t, uint32_t>> indexByNumber;
    };
} // namespace format_core
