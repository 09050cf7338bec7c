#pragma once

#include "PluginParams.h"

#include <string>
#include <vector>

// Finds a plug-in's parameter by what a user types for it. CLAP knows parameters by number
// only; a user knows them by name, so the name counts with its spaces and punctuation left out
// and in any letter case ("delayTime", "delaytime" and "Delay Time" all find "Delay Time").
// The CLAP id itself, in decimal or as 0x hexadecimal, finds a parameter whatever its name.
class ParameterLookup
{
public:
    explicit ParameterLookup (std::vector<claphost::ParamInfo> infos);

    // Throws UsageError for an id that names no parameter or more than one.
    const claphost::ParamInfo& find (const std::string& typedId) const;

    // The id to show for a parameter: its name in lower camel case ("Delay Time" gives "delayTime").
    static std::string idFor (const claphost::ParamInfo& info);

private:
    std::string knownIds() const;

    std::vector<claphost::ParamInfo> infos;
};
