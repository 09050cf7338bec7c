#pragma once

#include <cstdint>
#include <string_view>

// A host knows each parameter by the 32-bit Java-style hash of its text id (h = 31 h + c, wrapping),
// which is what the framework's String::hashCode gives. Host projects store these numbers, so they
// are computed here independently of the plug-in rather than read back from it.
constexpr uint32_t hostParamId (std::string_view textId)
{
    uint32_t hash = 0;
    for (const char c : textId)
        hash = 31u * hash + static_cast<uint8_t> (c);
    return hash;
}

namespace ParamId
{
    inline constexpr uint32_t filter = hostParamId ("filter");
    inline constexpr uint32_t resonance = hostParamId ("resonance");
    inline constexpr uint32_t delay = hostParamId ("delay");
    inline constexpr uint32_t delayTime = hostParamId ("delayTime");
    inline constexpr uint32_t reverb = hostParamId ("reverb");
    inline constexpr uint32_t output = hostParamId ("output");

    inline constexpr uint32_t all[] = {filter, resonance, delay, delayTime, reverb, output};
} // namespace ParamId

static_assert (ParamId::filter == 0xB408CB78u, "the Java-style hash of \"filter\"");
