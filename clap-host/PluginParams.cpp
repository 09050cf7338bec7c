/*
 * Wraps the plug-in's params extension, fetched once at construction. Each call's bool result and
 * out-parameter become an optional or a plain value. When the extension is missing, every query
 * comes back empty and flush does nothing.
 */
#include "PluginParams.h"

#include <array>
#include <cstring>

namespace claphost
{
    PluginParams::PluginParams (const HostedPlugin& hosted)
        : plugin (hosted.clapPlugin()), params (hosted.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS))
    {
    }

    uint32_t PluginParams::count() const { return params != nullptr ? params->count (plugin) : 0; }

    std::optional<ParamInfo> PluginParams::info (uint32_t index) const
    {
        // Zero-initialised, so a plug-in that leaves the name unset yields an empty string instead
        // of garbage.
        clap_param_info_t clapInfo{};
        if (params == nullptr || !params->get_info (plugin, index, &clapInfo))
            return std::nullopt;

        ParamInfo result;
        result.id = clapInfo.id;
        result.flags = clapInfo.flags;
        // The fixed-size fields need not be terminated by a plug-in that fills them completely.
        result.name.assign (clapInfo.name, strnlen (clapInfo.name, sizeof (clapInfo.name)));
        result.module.assign (clapInfo.module, strnlen (clapInfo.module, sizeof (clapInfo.module)));
        result.minValue = clapInfo.min_value;
        result.maxValue = clapInfo.max_value;
        result.defaultValue = clapInfo.default_value;
        return result;
    }

    std::vector<ParamInfo> PluginParams::infos() const
    {
        std::vector<ParamInfo> result;
        // Indices the plug-in refuses are skipped, so infos can hold fewer entries than count.
        const auto total = count();
        for (uint32_t index = 0; index < total; ++index)
            if (auto paramInfo = info (index))
                result.push_back (*paramInfo);
        return result;
    }

    std::optional<double> PluginParams::value (clap_id paramId) const
    {
        double result = 0.0;
        if (params == nullptr || !params->get_value (plugin, paramId, &result))
            return std::nullopt;
        return result;
    }

    std::optional<std::string> PluginParams::valueToText (clap_id paramId, double value) const
    {
        // The buffer is zero-filled, so an untouched buffer gives an empty string. strnlen stops
        // at 256 even if the plug-in fills the buffer with no terminator.
        std::array<char, 256> display{};
        if (params == nullptr ||
            !params->value_to_text (plugin, paramId, value, display.data(), static_cast<uint32_t> (display.size())))
            return std::nullopt;
        return std::string (display.data(), strnlen (display.data(), display.size()));
    }

    std::optional<double> PluginParams::textToValue (clap_id paramId, const std::string& text) const
    {
        double result = 0.0;
        // The plug-in sees text only up to its first NUL, since it receives the c_str form.
        if (params == nullptr || !params->text_to_value (plugin, paramId, text.c_str(), &result))
            return std::nullopt;
        return result;
    }

    void PluginParams::flush (const InputEventList& in, OutputEventList& out) const
    {
        // The plug-in reads from in and pushes into out; out's fixed capacity limits how many
        // pushed events are kept.
        if (params != nullptr)
            params->flush (plugin, in.clapEvents(), out.clapEvents());
    }
} // namespace claphost
