#include "ParameterText.h"

#include "dsp/FilterLaws.h"

#include <cmath>
#include <optional>
#include <utility>

namespace ParameterText
{
    namespace
    {
        constexpr float offThreshold = 0.01f;

        // A cutoff text as the filter shows it: the side, the frequency it names, and
        // the form it takes. At 1000 Hz and at 10 kHz two forms name the same frequency
        // ("1000 Hz" below "1.00 kHz", "10.00 kHz" below "10.0 kHz"); the form breaks
        // that tie, so that texts order along the knob's travel like their positions.
        struct CutoffText
        {
            bool highPass;
            double hz;
            int form;

            bool operator<(const CutoffText& other) const
            {
                return hz < other.hz || (hz == other.hz && form < other.form);
            }
        };

        std::optional<CutoffText> readCutoffText (const juce::String& text)
        {
            auto rest = text.trim();
            const auto side = rest.substring (0, 2).toUpperCase();
            if (side != "HP" && side != "LP")
                return std::nullopt;
            rest = rest.substring (2).trimStart();

            const auto number = rest.initialSectionContainingOnly ("0123456789.");
            const auto unit = rest.substring (number.length()).trim();
            const auto isKilohertz = unit.equalsIgnoreCase ("kHz");
            if (number.isEmpty() || number.indexOfChar ('.') != number.lastIndexOfChar ('.') ||
                !(isKilohertz || unit.equalsIgnoreCase ("Hz")))
                return std::nullopt;

            const auto value = number.getDoubleValue();
            const auto decimals =
                number.containsChar ('.') ? number.fromFirstOccurrenceOf (".", false, false).length() : 0;
            const auto form = isKilohertz ? (decimals >= 2 ? 1 : 2) : 0;
            return CutoffText{side == "HP", isKilohertz ? value * 1000.0 : value, form};
        }

        // The cutoff law turned round; the centre band, which shows "OFF", is left
        // for the nearest position on the text's side.
        float positionForCutoff (const CutoffText& cutoff)
        {
            const auto position = cutoff.highPass ? std::log (cutoff.hz / 20.0) / std::log (500.0)
                                                  : -(std::log (cutoff.hz / 20000.0) / std::log (0.005));
            const auto limited = static_cast<float> (juce::jlimit (-1.0, 1.0, position));
            if (std::abs (limited) < offThreshold)
                return cutoff.highPass ? offThreshold : -offThreshold;
            return limited;
        }

        // The span of positions on one side that show `wanted`, found by bisection:
        // along a side the shown cutoff only grows with the position. Empty (first >
        // second) when no position shows it.
        std::pair<float, float> positionsShowing (const CutoffText& wanted)
        {
            const auto low = wanted.highPass ? offThreshold : -1.0f;
            const auto high = wanted.highPass ? 1.0f : -offThreshold;
            const auto shownAt = [] (float position) { return *readCutoffText (ParameterText::filter (position)); };

            const auto firstNotBelow = [&] (auto isBelow)
            {
                auto below = low, notBelow = high;
                if (!isBelow (shownAt (low)))
                    return low;
                if (isBelow (shownAt (high)))
                    return std::nextafter (high, 2.0f);
                for (int i = 0; i < 48; ++i)
                {
                    const auto middle = below + 0.5f * (notBelow - below);
                    (isBelow (shownAt (middle)) ? below : notBelow) = middle;
                }
                return notBelow;
            };

            const auto first = firstNotBelow ([&] (const CutoffText& shown) { return shown < wanted; });
            const auto pastLast = firstNotBelow ([&] (const CutoffText& shown) { return !(wanted < shown); });
            return {first, std::nextafter (pastLast, -2.0f)};
        }
    } // namespace

    float fromFilter (const juce::String& text)
    {
        const auto typed = readCutoffText (text);
        if (!typed.has_value())
            return leadingNumber (text);

        const auto inverse = positionForCutoff (*typed);
        auto span = positionsShowing (*typed);
        // A text the filter never shows ("HP 20 Hz") reads as what its inverse shows.
        if (span.first > span.second)
            span = positionsShowing (*readCutoffText (filter (inverse)));

        // A host hands positions back normalised to 0 ... 1 in single precision, which
        // can move them by a step or two of the float grid: a position on the very edge
        // of its text's span (the inverse of "1000 Hz", or the centre band's 0.01) would
        // come back as the neighbouring text, so the middle of the span is taken there.
        // The ends of the range, -1 and +1, come back exactly.
        constexpr float hostRounding = 1.0e-6f;
        const auto clearOfFirst = inverse >= span.first + hostRounding || (inverse == -1.0f && inverse >= span.first);
        const auto clearOfLast = inverse <= span.second - hostRounding || (inverse == 1.0f && inverse <= span.second);
        if (clearOfFirst && clearOfLast)
            return inverse;
        return span.first + 0.5f * (span.second - span.first);
    }

    juce::String filter (float position)
    {
        if (std::abs (position) < offThreshold)
            return "OFF";

        const juce::String prefix = FilterLaws::isHighPass (position) ? "HP " : "LP ";
        const auto hz = FilterLaws::cutoffHz (position);
        if (hz < 1000.0f)
            return prefix + juce::String (juce::roundToInt (hz)) + " Hz";

        const auto decimals = hz < 10000.0f ? 2 : 1;
        return prefix + juce::String (static_cast<double> (hz / 1000.0f), decimals) + " kHz";
    }

    juce::String percent (float value) { return juce::String (juce::roundToInt (value * 100.0f)) + "%"; }

    float fromPercent (const juce::String& text) { return leadingNumber (text) / 100.0f; }

    juce::String decibels (float value)
    {
        if (std::abs (value) < 0.05f)
            return "0.0 dB";
        return (value > 0.0f ? "+" : "") + juce::String (static_cast<double> (value), 1) + " dB";
    }

    float leadingNumber (const juce::String& text) { return text.getFloatValue(); }
} // namespace ParameterText
