#pragma once

#include "UridMap.h"

#include <lilv/lilv.h>

#include <string>

// Debian's lilv with a built bundle loaded (Corvane.lv2 unless told another), as an LV2 host
// finds it: the world, the plug-in under its URI, its ports by symbol, and the host's URID map.
class Lv2HostWorld
{
public:
    Lv2HostWorld();
    Lv2HostWorld (const std::string& bundle, const std::string& uri);
    ~Lv2HostWorld();

    Lv2HostWorld (const Lv2HostWorld&) = delete;
    Lv2HostWorld& operator= (const Lv2HostWorld&) = delete;

    // Null when lilv did not find the plug-in in the bundle.
    const LilvPlugin* plugin() const { return found; }
    LilvWorld* world() { return lilvWorld; }
    UridMap& urids() { return uridMap; }

    // The index of the port with this symbol; the number of ports when there is none.
    uint32_t portIndex (const std::string& symbol) const;

    // Permanent: hosts store it in their sessions.
    static constexpr const char* pluginUri = "https://halvorn.com/plugins/corvane";
    static std::string bundleFolder();

private:
    LilvWorld* lilvWorld;
    const LilvPlugin* found = nullptr;
    UridMap uridMap;
};
