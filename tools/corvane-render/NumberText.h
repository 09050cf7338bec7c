#pragma once

#include <optional>
#include <string>

// Numbers as a person types them: on the command line, or into a parameter's field.
namespace NumberText
{
    std::string trimmed (const std::string& text);

    // The whole text, trimmed, as one finite decimal number ("-0.5", "+6", "1e3"). Nothing for
    // "", "0.5x", "inf", "nan" or "0x10": a typo must not pass as a value.
    std::optional<double> parseWhole (const std::string& text);

    // A text split around the first decimal number in it: "HP 447 Hz" gives "HP ", 447, " Hz";
    // "-6 dB" gives "", -6, " dB".
    struct NumberInText
    {
        std::string before;
        double value = 0.0;
        std::string after;

        bool isLeading() const { return before.empty(); }
        // The same text with another number in its place.
        std::string with (double other) const;
    };

    // Nothing when the trimmed text holds no decimal number.
    std::optional<NumberInText> firstNumber (const std::string& text);

    // The text with every number replaced by '#' and letters in lower case: what stays of a
    // text's form when its values are taken out ("HP 447 Hz" and "hp 2.5 hz" both give "hp # hz").
    std::string form (const std::string& text);

    // Text that reads back as exactly this value.
    std::string exact (double value);

    // Six significant digits, for messages ("40", "0.004").
    std::string brief (double value);
} // namespace NumberText
