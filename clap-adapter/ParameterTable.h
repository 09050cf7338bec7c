#pragma once

#include "ExposedParameter.h"

#include <utility>
#include <vector>

namespace clap_adapter
{
    // The processor's parameters in processor order, found by CLAP id. Built once at
    // plug-in init; host events are looked up here by id and never through cookies,
    // which a host may drop or garble. Lookups don't allocate (audio thread).
    class ParameterTable
    {
    public:
        // False when two parameters would share a CLAP id or one would get the reserved
        // invalid id: the host could not address them apart.
        bool build (juce::AudioProcessor& processor);

        uint32_t size() const noexcept { return static_cast<uint32_t> (parameters.size()); }
        const ExposedParameter* at (uint32_t index) const noexcept;
        const ExposedParameter* find (clap_id id) const noexcept;

    private:
        std::vector<ExposedParameter> parameters;
        // Sorted by id, for binary search.
        std::vector<std::pair<clap_id, uint32_t>> indexById;
    };
} // namespace clap_adapter
