/*
 * Reads decimal numbers out of typed text and writes them back. decimalNumberLength is the one
 * scanner: firstNumber, parseWhole (through firstNumber) and form all find numbers with it, so
 * they agree on what a number is. Input is trimmed before it is read, and numbers are written back
 * with exact when they must read back unchanged, or with brief for messages.
 */
#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NumberText
{
    namespace
    {
        bool isDigit (char c) { return std::isdigit (static_cast<unsigned char> (c)) != 0; }

        size_t skipDigits (const std::string& text, size_t position)
        {
            while (position < text.size() && isDigit (text[position]))
                ++position;
            return position;
        }

        // The length of the decimal number at the start of text, 0 when there is none. Written
        // out rather than left to strtod, which also takes "inf", "nan" and hexadecimal.
        size_t decimalNumberLength (const std::string& text)
        {
            size_t position = 0;
            // A sign belongs to the number, so "-6 dB" yields -6 and not 6.
            if (position < text.size() && (text[position] == '+' || text[position] == '-'))
                ++position;

            const auto integerEnd = skipDigits (text, position);
            auto end = integerEnd;
            auto hasDigits = integerEnd > position;
            if (end < text.size() && text[end] == '.')
            {
                const auto fractionEnd = skipDigits (text, end + 1);
                // "." or "+." alone has no digits and gives 0, while ".5" and "5." are both
                // numbers.
                hasDigits = hasDigits || fractionEnd > end + 1;
                end = fractionEnd;
            }
            if (!hasDigits)
                return 0;

            // An exponent counts only with at least one digit: in "3e" or "2e+" the number ends
            // before the 'e', length 1.
            if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
            {
                auto exponent = end + 1;
                if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
                    ++exponent;
                const auto exponentEnd = skipDigits (text, exponent);
                if (exponentEnd > exponent)
                    end = exponentEnd;
            }
            return end;
        }

        std::string formatted (const char* format, double value)
        {
            // 32 bytes hold any %.17g or %g form of a double.
            char text[32];
            std::snprintf (text, sizeof (text), format, value);
            return text;
        }
    } // namespace

    std::string trimmed (const std::string& text)
    {
        const auto isSpace = [] (char c) { return std::isspace (static_cast<unsigned char> (c)) != 0; };
        size_t begin = 0;
        auto end = text.size();
        while (begin < end && isSpace (text[begin]))
            ++begin;
        while (end > begin && isSpace (text[end - 1]))
            --end;
        return text.substr (begin, end - begin);
    }

    std::optional<NumberInText> firstNumber (const std::string& text)
    {
        const auto clean = trimmed (text);
        // Each start is tried in turn, so "HP 447 Hz" finds 447 at position 3, and "- 5" finds 5
        // because the lone '-' has no digits after it.
        for (size_t start = 0; start < clean.size(); ++start)
        {
            const auto length = decimalNumberLength (clean.substr (start));
            if (length == 0)
                continue;
            // The scanner has already bounded the characters, so strtod reads exactly length of
            // them; only overflow such as "1e999" gives infinity, which refuses the whole text
            // rather than searching further.
            const auto value = std::strtod (clean.substr (start, length).c_str(), nullptr);
            if (!std::isfinite (value))
                return std::nullopt;
            // before and after come from the trimmed text, so spaces at the ends of the input are
            // dropped.
            return NumberInText{clean.substr (0, start), value, clean.substr (start + length)};
        }
        return std::nullopt;
    }

    std::string NumberInText::with (double other) const { return before + exact (other) + after; }

    std::optional<double> parseWhole (const std::string& text)
    {
        const auto number = firstNumber (text);
        // Both sides must be empty: " 12 " passes, "12 dB" does not.
        if (!number || !number->before.empty() || !number->after.empty())
            return std::nullopt;
        return number->value;
    }

    std::string form (const std::string& text)
    {
        std::string result;
        for (size_t position = 0; position < text.size();)
        {
            // A number is replaced whole, sign included: "HP-447" gives "hp#", and "-6" and "+6"
            // both give "#".
            const auto length = decimalNumberLength (text.substr (position));
            if (length > 0)
            {
                result += '#';
                position += length;
            }
            else
                result += static_cast<char> (std::tolower (static_cast<unsigned char> (text[position++])));
        }
        // Trimmed again so that spaces at the ends of the text do not change its form.
        return trimmed (result);
    }

    // 17 significant digits are enough for any double to read back unchanged.
    std::string exact (double value) { return formatted ("%.17g", value); }

    // %g keeps six significant digits and drops trailing zeros.
    std::string brief (double value) { return formatted ("%g", value); }
} // namespace NumberText
