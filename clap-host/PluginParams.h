/*
 * Declares plain-data access to a hosted plug-in's parameters. ParamInfo is an owned copy of one
 * clap_param_info_t, and PluginParams keeps the plug-in and its params extension for every call.
 */
#pragma once

#include "HostedPlugin.h"
#include "InputEventList.h"
#include "OutputEventList.h"

#include <clap/ext/params.h>

#include <optional>
#include <string>
#include <vector>

namespace claphost
{
    // One parameter's description, with name and module held as owned strings so they outlive the
    // plug-in's buffer.
    struct ParamInfo
    {
        clap_id id = CLAP_INVALID_ID;
        uint32_t flags = 0;
        std::string name;
        std::string module;
        double minValue = 0.0;
        double maxValue = 0.0;
        double defaultValue = 0.0;
    };

    // The plug-in's "clap.params" extension as plain data. Every answer is empty when the plug-in
    // lacks the extension or refuses the request.
    class PluginParams
    {
    public:
        explicit PluginParams (const HostedPlugin& hosted);

        bool isAvailable() const { return params != nullptr; }

        uint32_t count() const;
        std::optional<ParamInfo> info (uint32_t index) const;
        std::vector<ParamInfo> infos() const;

        std::optional<double> value (clap_id paramId) const;
        std::optional<std::string> valueToText (clap_id paramId, double value) const;
        std::optional<double> textToValue (clap_id paramId, const std::string& text) const;

        void flush (const InputEventList& in, OutputEventList& out) const;

    private:
        // Held as a raw pointer, so the HostedPlugin must outlive this object.
        const clap_plugin_t* plugin;
        // Null when the plug-in lacks the extension; isAvailable tests exactly this.
        const clap_plugin_params_t* params;
    };
} // namespace claphost
