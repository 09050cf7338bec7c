// A host may set a control port to anything a float holds. A value beyond the range is limited to
// it, a non-finite one ignored, and the output stays finite whatever the ports hold.

#include "HostedLv2Instance.h"

#include "FormatComparison.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Range
    {
        std::string symbol;
        float minimum, maximum;
        bool integer;
    };

    const Range ranges[] = {
        {"filter", -1.0f, 1.0f, false},  {"resonance", 0.0f, 1.0f, false}, {"delay", 0.0f, 1.0f, false},
        {"delayTime", 0.0f, 3.0f, true}, {"reverb", 0.0f, 1.0f, false},    {"output", -24.0f, 6.0f, false},
    };

    const float edges[] = {-infinity, infinity, notANumber, -1.0e30f, 1.0e30f, -1000.0f, 1000.0f, 1.0e-40f, 2.4f};

    // The value the processor keeps: the edge limited to the range (an integer port's to a
    // whole step), or the value before it where the edge is no number.
    float expectedValue (const Range& range, float edge, float before)
    {
        if (!std::isfinite (edge))
            return before;
        const auto limited = juce::jlimit (range.minimum, range.maximum, edge);
        return range.integer ? std::round (limited) : limited;
    }

    // The parameter's value in the document the instance saves.
    float savedValue (HostedLv2Instance& lv2, const std::string& symbol)
    {
        const auto saved = lv2.saveState();
        if (!saved)
            return notANumber;
        const auto xml =
            juce::AudioProcessor::getXmlFromBinary (saved->value.data(), static_cast<int> (saved->value.size()));
        if (xml == nullptr)
            return notANumber;
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == juce::String (symbol))
                return static_cast<float> (param->getDoubleAttribute ("value"));
        return notANumber;
    }

    bool allFinite (const FormatComparison::Channels& channels)
    {
        for (const auto& channel : channels)
            for (const auto sample : channel)
                if (!std::isfinite (sample))
                    return false;
        return true;
    }
} // namespace

TEST (Lv2EdgeValues, ALimitedOrIgnoredValueLeavesTheOutputFinite)
{
    const auto input = FormatComparison::testSignal (2);
    const FormatComparison::Channels firstBlocks{{input[0].begin(), input[0].begin() + 4096},
                                                 {input[1].begin(), input[1].begin() + 4096}};
    const FormatComparison::Channels laterBlocks{{input[0].begin() + 4096, input[0].begin() + 24000},
                                                 {input[1].begin() + 4096, input[1].begin() + 24000}};
    Lv2HostWorld world;

    for (const auto& range : ranges)
        for (const auto edge : edges)
        {
            SCOPED_TRACE (range.symbol + " at " + std::to_string (edge));
            HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
            ASSERT_TRUE (lv2.isValid());
            lv2.activate();
            for (const auto& setting : FormatComparison::everyStageInUse())
                lv2.setControl (setting.id, setting.value);
            lv2.sendTempo (FormatComparison::tempoBpm);
            ASSERT_TRUE (allFinite (lv2.render (firstBlocks, FormatComparison::blockSize)));
            const auto before = savedValue (lv2, range.symbol);

            lv2.setControl (range.symbol, edge);
            EXPECT_TRUE (allFinite (lv2.render (laterBlocks, FormatComparison::blockSize)));
            // The document holds the value as the parameter gives it back, which a skewed range
            // may leave a rounding away from the one it was given.
            EXPECT_NEAR (savedValue (lv2, range.symbol), expectedValue (range, edge, before), 1.0e-5f);
        }
}
