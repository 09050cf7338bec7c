#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <ostream>

// What a host must never receive from a plug-in: NaN, infinity, or a denormal, whose arithmetic
// runs many times slower in every plug-in after this one.
namespace SampleCheck
{
    inline bool isBad (float sample)
    {
        return !std::isfinite (sample) || (sample != 0.0f && std::fabs (sample) < FLT_MIN);
    }

    // Counts the bad samples of a run and remembers the first.
    struct Tally
    {
        long bad = 0;
        long firstAt = -1;
        float firstValue = 0.0f;

        void check (const float* samples, std::size_t count, long position)
        {
            for (std::size_t i = 0; i < count; ++i)
                if (isBad (samples[i]))
                {
                    if (bad++ == 0)
                    {
                        firstAt = position + static_cast<long> (i);
                        firstValue = samples[i];
                    }
                }
        }
    };

    inline std::ostream& operator<< (std::ostream& out, const Tally& tally)
    {
        if (tally.bad == 0)
            return out << "no bad samples";
        return out << tally.bad << " bad samples, the first " << tally.firstValue << " at " << tally.firstAt;
    }
} // namespace SampleCheck
