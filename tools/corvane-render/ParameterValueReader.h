#pragma once

#include "NumberText.h"
#include "PluginParams.h"
#include "TypedNumberRange.h"

#include <string>

// Turns a value as a user types it into the CLAP value to send, by asking the plug-in itself
// (clap.params text_to_value): only the plug-in knows its units and texts, and this way the
// renderer works for any CLAP effect. Plug-ins read texts forgivingly, which is right in a
// host's text field, where the user sees the result at once, and wrong offline, where a typo
// would be rendered unnoticed. So every reading is checked against what the plug-in shows
// for the value it read, and against its range:
//   - a text the plug-in shows for the value it read ("1/8", "OFF", "25%") is taken;
//   - so is a number, with or without a unit ("-0.5", "-6 dB"), inside the range, and a text
//     of the form the plug-in shows ("HP 500 Hz" where it shows "HP 501 Hz");
//   - a number the plug-in has clamped to an end of its range is refused as outside it;
//   - any other text the plug-in reads as something else is refused ("HP 447 Hz" for a
//     filter that reads no frequencies and takes it for its centre, "OFF"), a text without a
//     number as no value at all ("banana", which the plug-in may read as anything);
//   - a bare number for a parameter shown in percent is a fraction, the parameter's own
//     value: 0.4 is read as "40%";
//   - a whole number is a stepped parameter's step when the plug-in reads no numbers for it;
//   - a plain number is the CLAP value itself when the plug-in reads no texts at all.
class ParameterValueReader
{
public:
    explicit ParameterValueReader (const claphost::PluginParams& params);

    // Throws UsageError, naming the parameter, for a value it refuses: a mistake on the command
    // line, as much as a mistyped option.
    double read (const claphost::ParamInfo& info, const std::string& typed) const;

private:
    std::string textForNumber (const claphost::ParamInfo& info, double number) const;
    std::optional<double> reading (const claphost::ParamInfo& info, const std::string& text) const;
    std::string shown (const claphost::ParamInfo& info, double value) const;
    bool shows (const claphost::ParamInfo& info, double value, const std::string& text) const;
    bool showsPercent (const claphost::ParamInfo& info) const;
    bool isAtEdge (const claphost::ParamInfo& info, const NumberText::NumberInText& number, double value) const;
    bool readsNumbers (const claphost::ParamInfo& info, const NumberText::NumberInText& number, double value) const;
    double withinRange (const claphost::ParamInfo& info, double value, const std::string& text) const;
    TypedNumberRange::Ends numberRange (const claphost::ParamInfo& info) const;
    std::string rangeFor (const claphost::ParamInfo& info, const std::string& text) const;

    [[noreturn]] void refuseAsOutsideRange (const claphost::ParamInfo& info, const std::string& text) const;
    [[noreturn]] void refuseAsNoValue (const claphost::ParamInfo& info, const std::string& text) const;
    [[noreturn]] void refuseAsReadOtherwise (const claphost::ParamInfo& info, const std::string& text,
                                             double value) const;

    const claphost::PluginParams& params;
};
