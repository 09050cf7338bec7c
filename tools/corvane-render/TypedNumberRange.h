#pragma once

#include <functional>
#include <optional>

// The numbers a user may type for a parameter, found by asking the plug-in how it reads them:
// a plug-in knows its parameters' units (a filter's -1 … +1, a level's dB), while CLAP gives a
// host only the range of the values it sends, which may be anything (Corvane's run 0 … 1). The
// ends are where the plug-in's reading reaches the range's ends, found by bisection from a
// number it reads inside the range; readings are taken to grow or fall steadily with the
// number, as any plug-in's reading of a number does.
class TypedNumberRange
{
public:
    struct Ends
    {
        double lowest;
        double highest;
    };

    // reading: the CLAP value the plug-in reads for a typed number, if any. Nothing when no
    // number near zero reads inside the range, or the readings do not reach its ends.
    static std::optional<Ends> find (const std::function<std::optional<double> (double)>& reading, double minValue,
                                     double maxValue);
};
