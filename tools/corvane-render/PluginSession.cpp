/*
 * Loads the CLAP file, picks one plug-in from it and creates the instance in the constructor, then
 * sets that instance up step by step: channels, state, preset, parameter values, activation.
 * RenderJob calls these steps in that order, with activate last, and every refusal by the plug-in
 * becomes a RenderError naming it. The plug-in library and the hosted instance are both held here;
 * hosted is declared after library, so C++ destroys the instance before the library that holds its
 * code. presets and presetListing crawl the library's preset factory each time they are called.
 */
#include "PluginSession.h"

#include "ParameterLookup.h"
#include "ParameterValueReader.h"
#include "RenderError.h"

#include "AudioPortList.h"
#include "PluginParams.h"
#include "PluginTiming.h"
#include "PortConfigurator.h"
#include "StateStreams.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace
{
    // Only one and two channels have a CLAP port type; any other count gets an empty type string
    // in the requested layout.
    const char* portTypeFor (uint32_t channelCount)
    {
        return channelCount == 1 ? CLAP_PORT_MONO : channelCount == 2 ? CLAP_PORT_STEREO : "";
    }

    // For messages: 1 gives "1 channel", 6 gives "6 channels".
    std::string channels (uint32_t count) { return std::to_string (count) + (count == 1 ? " channel" : " channels"); }

    // stat comes first so that a folder or device given as --state is refused as "not a state
    // file" rather than read.
    std::vector<uint8_t> fileBytes (const std::string& path)
    {
        struct stat status = {};
        if (stat (path.c_str(), &status) != 0)
            throw RenderError (path + ": " + std::strerror (errno));
        if (!S_ISREG (status.st_mode))
            throw RenderError (path + ": not a state file");

        std::ifstream file (path, std::ios::binary);
        if (!file)
            throw RenderError (path + ": " + std::strerror (errno));
        // Only bad() is checked afterwards, because reaching the end of the file is how this copy
        // stops; the extra parentheses keep C++ from reading the line as a function declaration.
        std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        if (file.bad())
            throw RenderError (path + ": read error");
        return bytes;
    }
} // namespace

// The stat before loading lets a missing path report the system's own reason instead of whatever
// the library loader says.
PluginSession::PluginSession (const std::string& pluginPath, const std::string& pluginId) : path (pluginPath)
{
    struct stat status = {};
    if (stat (path.c_str(), &status) != 0)
        throw RenderError (path + ": " + std::strerror (errno));

    try
    {
        library = std::make_unique<claphost::PluginLibrary> (path);
    }
    catch (const std::exception& error)
    {
        throw RenderError (std::string ("not a CLAP plug-in: ") + error.what());
    }
    // init must succeed before descriptors are asked for.
    if (!library->init())
        throw RenderError (path + ": the plug-in refused to start (clap_entry init)");

    const auto descriptors = library->descriptors();
    if (descriptors.empty())
        throw RenderError (path + ": offers no plug-in");
    // An empty pluginId takes the first descriptor; otherwise the first whose id matches exactly.
    const auto chosen = std::find_if (descriptors.begin(), descriptors.end(),
                                      [&] (const auto& d) { return pluginId.empty() || d.id == pluginId; });
    if (chosen == descriptors.end())
    {
        // Joins the offered ids as "a, b, c" for the message.
        std::string ids;
        for (const auto& descriptor : descriptors)
            ids += (ids.empty() ? "" : ", ") + descriptor.id;
        throw RenderError (path + ": offers no plug-in " + pluginId + " (it offers " + ids + ")");
    }

    name = chosen->name;
    chosenId = chosen->id;
    hosted = claphost::HostedPlugin::create (*library, chosen->id, claphost::MainThreadSupport{false, false});
    if (hosted == nullptr)
        throw RenderError (path + ": " + chosen->id + " could not be created");
}

// Requires exactly one audio input and one output; matches re-reads the ports on each call, since
// a configuration changes them.
void PluginSession::useChannels (uint32_t channelCount)
{
    const auto matches = [&]
    {
        const claphost::AudioPortList ports (*hosted);
        const auto inputs = ports.inputs();
        const auto outputs = ports.outputs();
        if (inputs.size() != 1 || outputs.size() != 1)
            throw RenderError (name + " has " + std::to_string (inputs.size()) + " audio inputs and " +
                               std::to_string (outputs.size()) + " outputs; only effects with one of each can render");
        return inputs.front().channelCount == channelCount && outputs.front().channelCount == channelCount;
    };
    // Nothing is reconfigured when the current ports already carry channelCount on both sides.
    if (matches())
        return;

    const std::vector<claphost::PortRequest> layout{{true, 0, channelCount, portTypeFor (channelCount)},
                                                    {false, 0, channelCount, portTypeFor (channelCount)}};
    // The standard extension is tried first, then its compat id; a successful apply only counts
    // when the ports re-read afterwards really have the count.
    for (const auto* extension : {CLAP_EXT_CONFIGURABLE_AUDIO_PORTS, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT})
    {
        const claphost::PortConfigurator configurator (*hosted, extension);
        if (configurator.isAvailable() && configurator.apply (layout) && matches())
            return;
    }

    // front() is reached only after matches has confirmed one input and one output, e.g. "... does
    // not take 2 channels in and out (it has 1 channel in, 1 channel out)".
    const claphost::AudioPortList ports (*hosted);
    throw RenderError (name + " does not take " + channels (channelCount) + " in and out (it has " +
                       channels (ports.inputs().front().channelCount) + " in, " +
                       channels (ports.outputs().front().channelCount) + " out)");
}

void PluginSession::loadState (const std::string& statePath)
{
    const claphost::StateStreams state (*hosted);
    if (!state.isAvailable())
        throw RenderError (name + " saves no state (no clap.state), so --state cannot load one");
    if (!state.load (fileBytes (statePath)))
        throw RenderError (statePath + ": " + name + " refused this state");
}

std::vector<claphost::IndexedPreset> PluginSession::presets() const { return presetListing().presets; }

// The first factory id whose crawl returns providers is used alone (break), so presets are not
// listed twice when a plug-in offers both ids.
PresetListing PluginSession::presetListing() const
{
    PresetListing listing;
    for (const auto* factoryId : {CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT})
        if (const auto providers = claphost::PresetIndex::crawl (*library, factoryId))
        {
            for (const auto& provider : *providers)
            {
                // A preset is kept only if one of its plug-in ids is ("clap", this instance's id);
                // refused files are kept from every provider regardless.
                for (const auto& preset : provider.presets)
                    if (std::any_of (preset.pluginIds.begin(), preset.pluginIds.end(),
                                     [this] (const auto& id) { return id.first == "clap" && id.second == chosenId; }))
                        listing.presets.push_back (preset);
                listing.refusedFiles.insert (listing.refusedFiles.end(), provider.refusedFiles.begin(),
                                             provider.refusedFiles.end());
            }
            break;
        }
    return listing;
}

void PluginSession::loadPreset (const std::string& fileOrName)
{
    const auto* presetLoad = hosted->extension<clap_plugin_preset_load_t> (CLAP_EXT_PRESET_LOAD);
    if (presetLoad == nullptr)
        presetLoad = hosted->extension<clap_plugin_preset_load_t> (CLAP_EXT_PRESET_LOAD_COMPAT);
    if (presetLoad == nullptr)
        throw RenderError (name + " loads no presets (no clap.preset-load)");

    // A file is loaded as what it is; a name is looked up among the presets the plug-in declares.
    auto kind = static_cast<uint32_t> (CLAP_PRESET_DISCOVERY_LOCATION_FILE);
    std::string location, loadKey;
    struct stat status = {};
    // An existing regular file wins over a preset name of the same spelling, and is handed to the
    // plug-in as an absolute path.
    if (stat (fileOrName.c_str(), &status) == 0 && S_ISREG (status.st_mode))
        location = std::filesystem::absolute (fileOrName).string();
    else
    {
        const auto all = presets();
        // Letter case is folded byte by byte with tolower, cast through unsigned char so that
        // bytes above 127 are valid arguments; with duplicate names the first match is loaded.
        const auto lowerCase = [] (std::string text)
        {
            std::transform (text.begin(), text.end(), text.begin(),
                            [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
            return text;
        };
        const auto match = std::find_if (all.begin(), all.end(),
                                         [&] (const claphost::IndexedPreset& preset)
                                         { return lowerCase (preset.name) == lowerCase (fileOrName); });
        if (match == all.end())
            throw UsageError ("--preset: " + name + " has no preset called \"" + fileOrName +
                              "\" and there is no such file (--list-presets lists them)");
        kind = match->locationKind;
        location = match->location;
        loadKey = match->loadKey;
    }

    // Counting the host's preset-load reports before the call lets only a report made during this
    // call supply the reason; with none, the reason is "refused".
    const auto& reports = hosted->host().calls().presetLoads;
    const auto reportsBefore = reports.size();
    // Empty location or load key is passed as nullptr, not as an empty string.
    const auto loaded =
        presetLoad->from_location (hosted->clapPlugin(), kind, location.empty() ? nullptr : location.c_str(),
                                   loadKey.empty() ? nullptr : loadKey.c_str());
    if (!loaded)
    {
        const auto why = reports.size() > reportsBefore ? reports.back().message : std::string ("refused");
        throw RenderError (name + " could not load the preset \"" + fileOrName + "\": " + why);
    }
}

// Every value is read and checked before any is sent, so a refused value throws before flush and
// no partial set reaches the plug-in; all changes go at time 0 in one flush, and the plug-in's
// output events are dropped.
void PluginSession::apply (const std::vector<ParameterSetting>& settings)
{
    if (settings.empty())
        return;

    const claphost::PluginParams params (*hosted);
    const ParameterLookup lookup (params.infos());
    const ParameterValueReader reader (params);
    claphost::InputEventList changes;
    for (const auto& setting : settings)
    {
        const auto& info = lookup.find (setting.id);
        changes.addParamValue (0, info.id, reader.read (info, setting.value));
    }

    claphost::OutputEventList ignored;
    params.flush (changes, ignored);
}

void PluginSession::activate (double sampleRate, uint32_t maxFrames)
{
    // 1 and maxFrames are the minimum and maximum block sizes; the rate is shown truncated to
    // whole Hz, 44100.7 as "44100".
    if (!hosted->activate (sampleRate, 1, maxFrames))
        throw RenderError (name + " refused to run at " + std::to_string (static_cast<long long> (sampleRate)) + " Hz");
    if (!hosted->startProcessing())
        throw RenderError (name + " refused to start processing");
}

std::optional<uint32_t> PluginSession::declaredTail() const { return claphost::PluginTiming (*hosted).tail(); }
