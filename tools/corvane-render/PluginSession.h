#pragma once

#include "CommandLine.h"

#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "PresetIndex.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What --list-presets shows: the presets, then the files of the user's folders that hold none,
// with why.
struct PresetListing
{
    std::vector<claphost::IndexedPreset> presets;
    std::vector<claphost::RefusedPresetFile> refusedFiles;
};

// One instance of the effect, set up the way a host sets one up for an offline render: on the
// file's channels, with a saved state and parameter values, then activated at the file's rate.
// The host is a headless one: it offers the plug-in no timers and no file descriptors.
// Every step throws RenderError when the plug-in refuses it.
class PluginSession
{
public:
    // pluginId empty: the first plug-in the file offers.
    PluginSession (const std::string& pluginPath, const std::string& pluginId);

    void useChannels (uint32_t channelCount);
    void loadState (const std::string& statePath);
    // A preset file, or the preset of this name (any letter case) among presets(). Throws
    // UsageError for a name the plug-in has no preset of.
    void loadPreset (const std::string& fileOrName);
    // The presets of the plug-in's file, found as a host's preset browser finds them.
    std::vector<claphost::IndexedPreset> presets() const;
    // The same, with the files the crawl or the plug-in refused.
    PresetListing presetListing() const;
    void apply (const std::vector<ParameterSetting>& settings);
    void activate (double sampleRate, uint32_t maxFrames);

    // What the active plug-in declares as its tail, in frames; nothing when it declares none.
    // CLAP reads INT32_MAX and above as an endless tail.
    std::optional<uint32_t> declaredTail() const;

    claphost::HostedPlugin& plugin() { return *hosted; }

private:
    std::string path;
    std::string name;
    std::string chosenId;
    std::unique_ptr<claphost::PluginLibrary> library;
    std::unique_ptr<claphost::HostedPlugin> hosted;
};
