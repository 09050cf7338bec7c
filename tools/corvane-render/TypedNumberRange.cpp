#include "TypedNumberRange.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    using Reading = std::function<std::optional<double> (double)>;

    // Numbers a range in any units is likely to hold: fractions for a range of 0 … 1 first.
    constexpr double starts[] = {0.5, -0.5, 0.0, 1.0, -1.0, 10.0, -10.0, 100.0, -100.0, 1000.0, -1000.0};
    // Far beyond any unit's range; a reading that has reached no end by then has none.
    constexpr double farthest = 1e12;
    constexpr int bisections = 100;

    // The number where the reading leaves the range, going from inside in the given direction
    // (+1 or -1): nothing when it never does, or is not read on the way.
    std::optional<double> edge (const Reading& reading, double minValue, double maxValue, double inside,
                                double direction)
    {
        const auto isInside = [&] (std::optional<double> value)
        { return value && *value > minValue && *value < maxValue; };

        // Doubling steps until the reading is at an end, then halving the interval.
        auto step = 1.0;
        auto outside = inside + direction * step;
        for (auto value = reading (outside); isInside (value); value = reading (outside))
        {
            inside = outside;
            step *= 2.0;
            if (step > farthest)
                return std::nullopt;
            outside = inside + direction * step;
        }
        if (!reading (outside))
            return std::nullopt;

        for (int halving = 0; halving < bisections; ++halving)
        {
            const auto middle = (inside + outside) / 2.0;
            if (middle == inside || middle == outside)
                break;
            const auto value = reading (middle);
            if (!value)
                return std::nullopt;
            (isInside (value) ? inside : outside) = middle;
        }
        return outside;
    }
} // namespace

std::optional<TypedNumberRange::Ends> TypedNumberRange::find (const Reading& reading, double minValue, double maxValue)
{
    const auto start = std::find_if (std::begin (starts), std::end (starts),
                                     [&] (double number)
                                     {
                                         const auto value = reading (number);
                                         return value && *value > minValue && *value < maxValue;
                                     });
    if (start == std::end (starts))
        return std::nullopt;

    const auto up = edge (reading, minValue, maxValue, *start, 1.0);
    const auto down = edge (reading, minValue, maxValue, *start, -1.0);
    if (!up || !down)
        return std::nullopt;
    return Ends{std::min (*up, *down), std::max (*up, *down)};
}
