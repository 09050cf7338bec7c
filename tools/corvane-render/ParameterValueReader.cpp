#include "ParameterValueReader.h"

#include "ParameterLookup.h"
#include "RenderError.h"
#include "TypedNumberRange.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
    bool isStepped (const claphost::ParamInfo& info) { return (info.flags & CLAP_PARAM_IS_STEPPED) != 0; }

    bool sameIgnoringCase (const std::string& a, const std::string& b)
    {
        return a.size() == b.size() &&
               std::equal (a.begin(), a.end(), b.begin(),
                           [] (unsigned char x, unsigned char y) { return std::tolower (x) == std::tolower (y); });
    }

    // Numbers nobody would take for a range's end, to tell a plug-in that clamps numbers from
    // one that reads none at all.
    constexpr double probes[] = {0.0, 1.0, -1.0, 10.0, -10.0, 100.0, -100.0, 1000.0, -1000.0};
} // namespace

ParameterValueReader::ParameterValueReader (const claphost::PluginParams& pluginParams) : params (pluginParams) {}

double ParameterValueReader::read (const claphost::ParamInfo& info, const std::string& typed) const
{
    const auto name = ParameterLookup::idFor (info);
    const auto typedText = NumberText::trimmed (typed);
    if (typedText.empty())
        throw UsageError (name + ": no value given");

    const auto plain = NumberText::parseWhole (typedText);
    const auto text = plain && showsPercent (info) ? textForNumber (info, *plain) : typedText;

    const auto value = reading (info, text);
    if (!value)
    {
        if (plain)
            return withinRange (info, *plain, typedText);
        throw UsageError (name + ": the plug-in cannot read \"" + typedText + "\"");
    }
    if (*value < info.minValue || *value > info.maxValue)
        refuseAsOutsideRange (info, typedText);
    if (shows (info, *value, text))
        return *value;

    // A text with a number after a word ("HP 500 Hz") is understood when the plug-in shows a
    // text of the same form for what it read ("HP 501 Hz"); a number in front ("-6", "-6 dB")
    // is a value in the parameter's own units, whatever form the plug-in shows it in.
    const auto number = NumberText::firstNumber (text);
    if (!number)
        refuseAsNoValue (info, typedText);
    if (!number->isLeading() && NumberText::form (shown (info, *value)) != NumberText::form (text))
        refuseAsReadOtherwise (info, typedText, *value);

    const auto atAnEnd = *value == info.minValue || *value == info.maxValue;
    if (!atAnEnd || isAtEdge (info, *number, *value))
        return *value;
    if (readsNumbers (info, *number, *value))
        refuseAsOutsideRange (info, typedText);
    if (isStepped (info) && plain && std::trunc (*plain) == *plain)
        return withinRange (info, *plain, typedText);
    refuseAsReadOtherwise (info, typedText, *value);
}

// The text the plug-in is asked to read for a bare number. A parameter shown in percent holds a
// fraction, and a bare number is that: 0.4 is 40 %, and the plug-in reads "40%".
std::string ParameterValueReader::textForNumber (const claphost::ParamInfo& info, double number) const
{
    return showsPercent (info) ? NumberText::exact (number * 100.0) + "%" : NumberText::exact (number);
}

std::optional<double> ParameterValueReader::reading (const claphost::ParamInfo& info, const std::string& text) const
{
    const auto value = params.textToValue (info.id, text);
    if (!value || !std::isfinite (*value))
        return std::nullopt;
    return value;
}

std::string ParameterValueReader::shown (const claphost::ParamInfo& info, double value) const
{
    return params.valueToText (info.id, value).value_or (NumberText::brief (value));
}

bool ParameterValueReader::shows (const claphost::ParamInfo& info, double value, const std::string& text) const
{
    const auto display = params.valueToText (info.id, value);
    return display && sameIgnoringCase (NumberText::trimmed (*display), text);
}

bool ParameterValueReader::showsPercent (const claphost::ParamInfo& info) const
{
    for (const auto end : {info.minValue, info.maxValue})
    {
        const auto display = NumberText::trimmed (shown (info, end));
        if (display.empty() || display.back() != '%')
            return false;
    }
    return true;
}

// A number the plug-in read as an end of the range is that end, and not beyond it, when a
// number just beside it reads as something else. A step's width is "just beside" for a
// stepped parameter, whose readings round.
bool ParameterValueReader::isAtEdge (const claphost::ParamInfo& info, const NumberText::NumberInText& number,
                                     double value) const
{
    const auto nudge = isStepped (info) ? 0.75 : 1e-5 * std::max (1.0, std::abs (number.value));
    for (const auto neighbour : {number.value - nudge, number.value + nudge})
    {
        const auto neighbourValue = reading (info, number.with (neighbour));
        if (neighbourValue && *neighbourValue != value)
            return true;
    }
    return false;
}

bool ParameterValueReader::readsNumbers (const claphost::ParamInfo& info, const NumberText::NumberInText& number,
                                         double value) const
{
    return std::any_of (std::begin (probes), std::end (probes),
                        [&] (double probe)
                        {
                            const auto probeValue = reading (info, number.with (probe));
                            return probeValue && *probeValue != value;
                        });
}

double ParameterValueReader::withinRange (const claphost::ParamInfo& info, double value, const std::string& text) const
{
    if (value < info.minValue || value > info.maxValue)
        refuseAsOutsideRange (info, text);
    return value;
}

// The numbers a user may type, in the parameter's own units: those the plug-in reads inside the
// range, or else the CLAP values themselves, which a bare number is taken for when the plug-in
// reads no numbers (a stepped parameter's step).
TypedNumberRange::Ends ParameterValueReader::numberRange (const claphost::ParamInfo& info) const
{
    const auto readingOfNumber = [&] (double number) { return reading (info, textForNumber (info, number)); };
    return TypedNumberRange::find (readingOfNumber, info.minValue, info.maxValue)
        .value_or (TypedNumberRange::Ends{info.minValue, info.maxValue});
}

// A range said in the terms of what was typed: numbers in the parameter's own units for a bare
// number (the filter -1 to 1, a percentage as a fraction 0 to 1, a step 0 to 3); the texts the
// plug-in shows for its ends for anything else ("-24.0 dB to +6.0 dB" for "+10 dB").
std::string ParameterValueReader::rangeFor (const claphost::ParamInfo& info, const std::string& text) const
{
    if (NumberText::parseWhole (text))
    {
        const auto ends = numberRange (info);
        return NumberText::brief (ends.lowest) + " to " + NumberText::brief (ends.highest);
    }
    return shown (info, info.minValue) + " to " + shown (info, info.maxValue);
}

void ParameterValueReader::refuseAsOutsideRange (const claphost::ParamInfo& info, const std::string& text) const
{
    throw UsageError (ParameterLookup::idFor (info) + ": \"" + text + "\" is outside its range, " +
                      rangeFor (info, text));
}

void ParameterValueReader::refuseAsNoValue (const claphost::ParamInfo& info, const std::string& text) const
{
    const auto ends = numberRange (info);
    throw UsageError (ParameterLookup::idFor (info) + ": \"" + text + "\" is not a value; give a number from " +
                      NumberText::brief (ends.lowest) + " to " + NumberText::brief (ends.highest) +
                      " or a text as it shows one, \"" + shown (info, info.minValue) + "\" to \"" +
                      shown (info, info.maxValue) + "\"");
}

void ParameterValueReader::refuseAsReadOtherwise (const claphost::ParamInfo& info, const std::string& text,
                                                  double value) const
{
    throw UsageError (ParameterLookup::idFor (info) + ": \"" + text +
                      "\" is not a value it takes (the plug-in reads it as \"" + shown (info, value) + "\")");
}
