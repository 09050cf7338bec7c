/*
 * Writes a text report of a CLAP plug-in to the stream given at construction: its descriptor
 * fields, then its audio ports and parameters as read through AudioPortList and PluginParams. Each
 * print method writes a heading line and indented rows. It resets the base, fill and adjustment it
 * changes to decimal, spaces and right.
 */
#include "PluginReport.h"

#include "AudioPortList.h"
#include "PluginParams.h"

#include <iomanip>

namespace
{
    // Joins with single spaces and adds none at either end: {"audio-effect", "stereo"} gives
    // "audio-effect stereo". An empty list gives an empty string.
    std::string joined (const std::vector<std::string>& words)
    {
        std::string text;
        for (const auto& word : words)
            text += (text.empty() ? "" : " ") + word;
        return text;
    }

    // An absent text prints as (no text), so it can be told apart from an empty text, which prints
    // as two quotes.
    std::string quoted (const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "(no text)"; }
} // namespace

PluginReport::PluginReport (std::ostream& stream) : out (stream) {}

void PluginReport::printDescriptor (const claphost::PluginDescriptor& descriptor) const
{
    const auto& version = descriptor.clapVersion;
    out << "Descriptor\n"
        << "  id            " << descriptor.id << '\n'
        << "  name          " << descriptor.name << '\n'
        << "  vendor        " << descriptor.vendor << '\n'
        << "  version       " << descriptor.version << '\n'
        << "  description   " << descriptor.description << '\n'
        << "  clap version  " << version.major << '.' << version.minor << '.' << version.revision << '\n'
        << "  url           " << descriptor.url << '\n'
        << "  manual        " << descriptor.manualUrl << '\n'
        << "  support       " << descriptor.supportUrl << '\n'
        << "  features      " << joined (descriptor.features) << '\n';
}

void PluginReport::printAudioPorts (const claphost::HostedPlugin& plugin) const
{
    const claphost::AudioPortList ports (plugin);
    out << "Audio ports\n";
    if (!ports.isAvailable())
    {
        out << "  (none)\n";
        return;
    }

    // Inputs come first, then outputs. The three-character direction keeps the columns aligned.
    // setw(10) pads the name together with its quotes.
    for (const auto& [direction, list] : {std::pair{"in ", ports.inputs()}, std::pair{"out", ports.outputs()}})
        for (const auto& port : list)
            out << "  " << direction << "  " << std::left << std::setw (10) << ('"' + port.name + '"') << std::right
                << port.channelCount << " ch  " << (port.portType.empty() ? "-" : port.portType)
                << ((port.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0 ? "  main" : "") << '\n';
}

void PluginReport::printParameters (const claphost::HostedPlugin& plugin) const
{
    const claphost::PluginParams params (plugin);
    const auto infos = params.infos();
    out << "Parameters (" << infos.size() << ")\n";

    // setw holds only for the next item, so it is given before each padded field. The id prints as
    // eight hex digits, e.g. 0x0000002a for id 42. The default also goes through valueToText, so
    // the plug-in's own text for it is shown.
    for (const auto& info : infos)
        out << "  0x" << std::hex << std::setw (8) << std::setfill ('0') << info.id << std::dec << std::setfill (' ')
            << "  " << std::left << std::setw (12) << info.name << std::right << " range " << info.minValue << " .. "
            << info.maxValue << ((info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? " stepped" : "") << ", default "
            << info.defaultValue << ' ' << quoted (params.valueToText (info.id, info.defaultValue)) << '\n';
}
