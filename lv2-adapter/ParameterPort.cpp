/*
 * Describes one processor parameter as an LV2 control port and converts between the port's plain
 * values and the parameter's normalised ones. The constructor fixes the range and the integer and
 * toggle flags once. The symbol, name, unit and scale points are read from the parameter again at
 * each call. Both conversions round on integer ports, so a step written to the parameter comes
 * back as the same whole number.
 */
#include "ParameterPort.h"

#include <cctype>
#include <cmath>

namespace lv2_adapter
{
    namespace
    {
        // Infinity and NaN fail the isfinite test, so a range end of that kind makes the port
        // non-integer.
        bool isWholeNumber (float value) { return std::isfinite (value) && std::round (value) == value; }
    } // namespace

    ParameterPort::ParameterPort (juce::AudioProcessorParameter& parameter)
        : source (&parameter), ranged (dynamic_cast<const juce::RangedAudioParameter*> (&parameter))
    {
        // A parameter that is not a RangedAudioParameter keeps the range 0 … 1 and is never
        // integer, so its plain and normalised values are the same number.
        if (ranged != nullptr)
        {
            const auto& range = ranged->getNormalisableRange();
            lowest = range.start;
            highest = range.end;
            // Example: a choice of four with range 0 … 3 and interval 1 is integer; a discrete
            // range 0 … 10 with interval 0.5 is not.
            integer = parameter.isDiscrete() && range.interval == 1.0f && isWholeNumber (range.start) &&
                      isWholeNumber (range.end);
        }
        // A toggle takes precedence over integer, so a boolean 0 … 1 parameter gets no scale
        // points and no rounding.
        toggled = parameter.isBoolean() && lowest == 0.0f && highest == 1.0f;
        if (toggled)
            integer = false;
    }

    std::string ParameterPort::symbol() const
    {
        // Only a hosted parameter has an id; any other falls back to its index, giving for example
        // "parameter_3".
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (source);
        auto text = hosted != nullptr ? hosted->getParameterID().toStdString()
                                      : "parameter_" + std::to_string (source->getParameterIndex());
        // LV2 symbols are C identifiers: letters, digits and '_', not starting with a digit.
        for (auto& character : text)
            if (!std::isalnum (static_cast<unsigned char> (character)) || static_cast<unsigned char> (character) > 127)
                character = '_';
        // An id that became empty, or one that starts with a digit such as "2band", gets a leading
        // underscore: "_" or "_2band".
        if (text.empty() || std::isdigit (static_cast<unsigned char> (text.front())))
            text.insert (0, "_");
        return text;
    }

    std::string ParameterPort::name() const { return source->getName (1024).toStdString(); }

    std::string ParameterPort::unit() const
    {
        static const std::pair<const char*, const char*> units[] = {
            {"dB", "db"}, {"Hz", "hz"}, {"kHz", "khz"}, {"ms", "ms"}, {"s", "s"}, {"%", "pc"}, {"BPM", "bpm"},
        };
        // Surrounding spaces are trimmed and case is ignored, so " HZ " maps to hz; a label
        // outside this table gives no unit.
        const auto label = source->getLabel().trim();
        for (const auto& [text, unitName] : units)
            if (label.equalsIgnoreCase (text))
                return unitName;
        return {};
    }

    float ParameterPort::defaultValue() const { return toPlain (source->getDefaultValue()); }
    float ParameterPort::currentValue() const { return toPlain (source->getValue()); }

    std::vector<ParameterPort::ScalePoint> ParameterPort::scalePoints() const
    {
        std::vector<ScalePoint> points;
        if (!integer)
            return points;
        // The step names must match the step count exactly: a 0 … 3 range needs four value
        // strings, or there are no scale points at all.
        const auto names = source->getAllValueStrings();
        const auto steps = static_cast<int> (highest - lowest) + 1;
        if (names.size() != steps)
            return points;
        for (int step = 0; step < steps; ++step)
            points.push_back ({lowest + static_cast<float> (step), names[step].toStdString()});
        return points;
    }

    float ParameterPort::toNormalised (float plainValue) const noexcept
    {
        // Out-of-range input is clamped first, then rounded on integer ports, so 2.6 on a 0 … 3
        // integer port becomes 3 before it is converted.
        auto value = juce::jlimit (lowest, highest, plainValue);
        if (integer)
            value = std::round (value);
        if (ranged == nullptr)
            return value;
        return ranged->convertTo0to1 (value);
    }

    float ParameterPort::toPlain (float normalisedValue) const noexcept
    {
        // A normalised value outside 0 … 1 is clamped before it reaches the range's conversion.
        const auto normalised = juce::jlimit (0.0f, 1.0f, normalisedValue);
        if (ranged == nullptr)
            return normalised;
        const auto value = ranged->convertFrom0to1 (normalised);
        // Rounded: a step's normalised value does not survive float precision exactly.
        return integer ? std::round (value) : value;
    }
} // namespace lv2_adapter
