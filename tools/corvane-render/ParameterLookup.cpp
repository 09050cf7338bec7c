/*
 * Resolves a typed parameter id against the plug-in's list of ParamInfo. Text that reads as a
 * whole number is taken as a CLAP id and never as a name; anything else is matched by name, with
 * case and every character other than letters and digits ignored. Error messages list each
 * parameter in the form idFor gives.
 */
#include "ParameterLookup.h"

#include "RenderError.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
    bool isAlphanumeric (char c) { return std::isalnum (static_cast<unsigned char> (c)) != 0; }
    char lower (char c) { return static_cast<char> (std::tolower (static_cast<unsigned char> (c))); }
    char upper (char c) { return static_cast<char> (std::toupper (static_cast<unsigned char> (c))); }

    // "Delay-Time" and "delay time" both give "delaytime".
    std::string comparable (const std::string& text)
    {
        std::string key;
        for (const auto c : text)
            if (isAlphanumeric (c))
                key += lower (c);
        return key;
    }

    std::optional<clap_id> numericId (const std::string& text)
    {
        // "0x" alone has only two characters, so it is not taken as hex; its digits are then "0x",
        // which fail the decimal check.
        const auto isHex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const auto digits = isHex ? text.substr (2) : text;
        // At most 8 hex or 10 decimal digits keep strtoull far from overflow; 4294967295 passes
        // this count but is refused below.
        if (digits.empty() || digits.size() > (isHex ? 8u : 10u))
            return std::nullopt;
        for (const auto c : digits)
            if (!(isHex ? std::isxdigit (static_cast<unsigned char> (c))
                        : std::isdigit (static_cast<unsigned char> (c))))
                return std::nullopt;

        const auto value = std::strtoull (digits.c_str(), nullptr, isHex ? 16 : 10);
        // CLAP_INVALID_ID is the largest 32-bit value, so every number accepted here fits in a
        // clap_id.
        if (value >= CLAP_INVALID_ID)
            return std::nullopt;
        return static_cast<clap_id> (value);
    }

    std::string hexId (clap_id id)
    {
        char text[16];
        // Eight hex digits with leading zeros: 42 gives "0x0000002a".
        std::snprintf (text, sizeof (text), "0x%08x", id);
        return text;
    }
} // namespace

ParameterLookup::ParameterLookup (std::vector<claphost::ParamInfo> parameterInfos) : infos (std::move (parameterInfos))
{
}

const claphost::ParamInfo& ParameterLookup::find (const std::string& typedId) const
{
    // Numeric text never falls back to name matching, so a parameter named "10" is found only
    // through its id.
    if (const auto id = numericId (typedId))
    {
        for (const auto& info : infos)
            if (info.id == *id)
                return info;
        throw UsageError ("unknown parameter " + typedId + "; the plug-in's parameters are " + knownIds());
    }

    const auto key = comparable (typedId);
    std::vector<const claphost::ParamInfo*> matches;
    for (const auto& info : infos)
        if (!key.empty() && comparable (info.name) == key)
            matches.push_back (&info);

    if (matches.empty())
        throw UsageError ("unknown parameter \"" + typedId + "\"; the plug-in's parameters are " + knownIds());
    if (matches.size() > 1)
    {
        std::string numbers;
        for (const auto* match : matches)
            numbers += (numbers.empty() ? "" : ", ") + hexId (match->id);
        throw UsageError ("\"" + typedId + "\" names " + std::to_string (matches.size()) +
                          " parameters; give the one you mean by number: " + numbers);
    }
    return *matches.front();
}

std::string ParameterLookup::idFor (const claphost::ParamInfo& info)
{
    // The first word all in lower case ("LFO Rate" gives "lfoRate"), later words capitalised.
    std::string id;
    auto inFirstWord = true;
    auto startsWord = false;
    for (const auto c : info.name)
    {
        if (!isAlphanumeric (c))
        {
            // A separator ends the first word only once something has been written, so leading
            // separators are skipped. "LFO Rate": "lfo", then the space sets startsWord and 'R' is
            // upper-cased, giving "lfoRate". Only a word's first character is changed, so "LFO
            // RATE" gives "lfoRATE".
            inFirstWord = inFirstWord && id.empty();
            startsWord = !id.empty();
            continue;
        }
        id += inFirstWord ? lower (c) : startsWord ? upper (c) : c;
        startsWord = false;
    }
    // A name with no letters or digits shows as its hexadecimal id, a form that find also reads.
    return id.empty() ? hexId (info.id) : id;
}

std::string ParameterLookup::knownIds() const
{
    if (infos.empty())
        return "none";
    std::string list;
    for (const auto& info : infos)
        list += (list.empty() ? "" : ", ") + idFor (info);
    return list;
}
