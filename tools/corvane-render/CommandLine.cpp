/*
 * Turns the program's argument list into RenderOptions and throws UsageError for anything it
 * refuses. Each argument is a flag from flagOptions, a value option from valueOptions, or a file.
 * A value option takes its value after '=' or from the next argument, and "--" ends option
 * parsing. A later value overwrites an earlier one, except --set, which accumulates in order.
 * After the loop, --help needs nothing more, --list-presets forbids files, and any other run needs
 * exactly an input and an output with a WAV name.
 */
#include "CommandLine.h"

#include "NumberText.h"
#include "RenderError.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace
{
    // Far beyond any song, near enough to catch a mistyped --tempo or --tail.
    constexpr double fastestTempo = 1000.0;
    // Both limits are checked inclusively. The error messages spell out 1000 and 3600, so changing
    // a limit means changing its message too.
    constexpr double longestTailSeconds = 3600.0;

    // A failure is reported with the option's name, e.g. --tempo: "fast" is not a number. The
    // caller still checks the option's range.
    double number (const std::string& option, const std::string& text)
    {
        if (const auto value = NumberText::parseWhole (text))
            return *value;
        throw UsageError (option + ": \"" + text + "\" is not a number");
    }

    // Splits at the first '=', so "a=b=c" gives the id "a" and the value "b=c". The id is trimmed
    // and must not be empty, so "=5" and " =5" are refused. The value is passed on untrimmed, and
    // may be empty, as in "gain=".
    ParameterSetting setting (const std::string& text)
    {
        const auto equals = text.find ('=');
        if (equals == std::string::npos || NumberText::trimmed (text.substr (0, equals)).empty())
            throw UsageError ("--set: \"" + text + "\" is not ID=VALUE");
        return {NumberText::trimmed (text.substr (0, equals)), text.substr (equals + 1)};
    }

    bool hasWavName (const std::string& path)
    {
        // Looks at whichever of '.' and '/' comes last. If it is '/', the final path part has no
        // extension, so "out.d/take" is refused. "Mix.WAV" and "a/b.wave" pass after lowercasing.
        const auto dot = path.find_last_of ("./");
        if (dot == std::string::npos || path[dot] != '.')
            return false;
        auto extension = path.substr (dot + 1);
        std::transform (extension.begin(), extension.end(), extension.begin(),
                        [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
        return extension == "wav" || extension == "wave";
    }

    using ValueOption = std::function<void (RenderOptions&, const std::string& option, const std::string& value)>;

    // Built once, on first use. Each handler writes its own field and does its own checks. name is
    // the option as typed, before any '='.
    const std::map<std::string, ValueOption>& valueOptions()
    {
        static const std::map<std::string, ValueOption> options{
            {"--set", [] (auto& o, auto&, auto& v) { o.settings.push_back (setting (v)); }},
            {"--state", [] (auto& o, auto&, auto& v) { o.statePath = v; }},
            {"--preset", [] (auto& o, auto&, auto& v) { o.preset = v; }},
            {"--plugin", [] (auto& o, auto&, auto& v) { o.pluginPath = v; }},
            {"--plugin-id", [] (auto& o, auto&, auto& v) { o.pluginId = v; }},
            {"--tempo",
             [] (auto& o, auto& name, auto& v)
             {
                 o.tempo = number (name, v);
                 // Written as a negated range test so that NaN, which fails every comparison, is
                 // refused along with 0, negatives and values above 1000. The field is written
                 // before the check, but the throw ends parsing.
                 if (!(o.tempo > 0.0 && o.tempo <= fastestTempo))
                     throw UsageError (name + ": " + v + " BPM is not a tempo (above 0, at most 1000)");
             }},
            {"--tail",
             [] (auto& o, auto& name, auto& v)
             {
                 o.tailSeconds = number (name, v);
                 // Same form as the tempo check. 0 is accepted and renders only the input's
                 // length; NaN is refused.
                 if (!(*o.tailSeconds >= 0.0 && *o.tailSeconds <= longestTailSeconds))
                     throw UsageError (name + ": " + v + " s is not a tail length (0 to 3600 seconds)");
             }},
            {"--bits",
             [] (auto& o, auto& name, auto& v)
             {
                 // The match is on the exact text, so "24.0" or " 24" is refused.
                 if (v == "32")
                     o.format = SampleFormat::float32;
                 else if (v == "24")
                     o.format = SampleFormat::int24;
                 else
                     throw UsageError (name + ": \"" + v + "\" is neither 24 nor 32");
             }},
        };
        return options;
    }

    // Maps each flag to the bool member it sets to true, so repeating a flag changes nothing. "-h"
    // and "--help" share one field.
    const std::map<std::string, bool RenderOptions::*>& flagOptions()
    {
        static const std::map<std::string, bool RenderOptions::*> flags{
            {"--force", &RenderOptions::force},
            {"--timings", &RenderOptions::printTimings},
            {"--list-presets", &RenderOptions::listPresets},
            {"--help", &RenderOptions::showHelp},
            {"-h", &RenderOptions::showHelp},
        };
        return flags;
    }
} // namespace

RenderOptions parseCommandLine (const std::vector<std::string>& arguments)
{
    RenderOptions options;
    std::vector<std::string> files;
    auto optionsEnded = false;

    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const auto& argument = arguments[index];
        // A file is any argument that does not start with '-', a lone "-", or anything after "--".
        // So "-- --force" makes "--force" a file name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
        {
            files.push_back (argument);
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        // Flags match only exactly, so "--force=yes" falls through to the value table, where
        // "--force" is unknown.
        if (const auto flag = flagOptions().find (argument); flag != flagOptions().end())
        {
            options.*(flag->second) = true;
            continue;
        }

        const auto equals = argument.find ('=');
        const auto name = argument.substr (0, equals);
        // The name is the text before any '=': "--tempo=90" looks up "--tempo" and hands on "90".
        const auto option = valueOptions().find (name);
        if (option == valueOptions().end())
            throw UsageError ("unknown option " + name + " (see --help)");

        // With '=' the value is the rest of the argument, possibly empty. Otherwise the next
        // argument is consumed whatever it looks like, so "--tempo --force" tries to read
        // "--force" as a number.
        if (equals != std::string::npos)
            option->second (options, name, argument.substr (equals + 1));
        else if (index + 1 < arguments.size())
            option->second (options, name, arguments[++index]);
        else
            throw UsageError (name + " needs a value");
    }

    // Help returns before any file checks, so it succeeds with any number of files. Value options
    // given before it were still checked in the loop.
    if (options.showHelp)
        return options;
    if (options.listPresets)
    {
        if (!files.empty())
            throw UsageError ("--list-presets takes no files (see --help)");
        return options;
    }

    // For example, a single file gives "expected an input file and an output file, got 1 (see
    // --help)".
    if (files.size() != 2)
        throw UsageError ("expected an input file and an output file, got " + std::to_string (files.size()) +
                          " (see --help)");
    options.inputPath = files[0];
    options.outputPath = files[1];
    // Only the output's name is checked here. The input's format is left to whatever reads it.
    if (!hasWavName (options.outputPath))
        throw UsageError (options.outputPath + ": the output is a WAV file; give it a .wav name");
    return options;
}

const char* usageText()
{
    // A raw string literal has static storage, so the returned pointer stays valid for the whole
    // run.
    return R"(usage: corvane-render [options] INPUT OUTPUT.wav
       corvane-render [--plugin PATH] [--plugin-id ID] --list-presets

Renders an audio file offline through Corvane, or through any CLAP audio effect, and
writes the result as a WAV file with the input's sample rate and channels. INPUT may be
WAV, AIFF or FLAC, mono or stereo (or whatever channel count the effect takes). After
the input ends the effect's tail is rendered too: up to the tail the plug-in declares,
ending early once the output has stayed below -96 dBFS for a second.

Options:
  --set ID=VALUE   set a parameter before rendering; repeatable, applied in order after
                   --state and --preset. ID is the parameter's name without spaces in any
                   letter case (delayTime for "Delay Time") or its CLAP id as a number
                   (0xe40a06f0).
                   VALUE is a number in the parameter's own units or one of the texts it
                   shows, both read by the plug-in itself (for Corvane: filter -1 to +1,
                   output in dB, resonance, delay and reverb 0 to 1, delayTime 0 to 3):
                     --set filter=-0.5 --set output=-6 --set output="-6 dB"
                     --set resonance=0.4 --set resonance=40% --set delayTime="1/8"
                   A parameter shown in percent takes a fraction (0.4 is 40%), a stepped
                   one its step number (delayTime=2 is "1/8"). A value the plug-in cannot
                   read, or one outside the parameter's range, is refused as a bad command
                   line.
  --state FILE     load a state the plug-in saved (clap.state) before the --set values
  --preset PRESET  load a preset before the --set values (after --state): a preset file,
                   or the name of one of the plug-in's presets in any letter case
                   (--preset "Dub Throw"), as --list-presets lists them
  --list-presets   list the plug-in's presets (its own and the user's) and render nothing:
                     corvane-render --list-presets
  --tempo BPM      the host tempo the effect follows (default 120)
  --tail SECONDS   the longest tail to render, in place of the plug-in's own (an endless
                   tail is otherwise cut at 60 s); 0 renders the input's length only
  --bits 32|24     output samples: 32-bit float (default) or 24-bit integer
  --plugin PATH    the .clap file to render through (default: see below)
  --plugin-id ID   which plug-in of the file, when it holds several (default: the first)
  --force          replace OUTPUT if it exists (the input is never replaced)
  --timings        print a second line with the time spent in the plug-in and outside it
  -h, --help       print this help

Without --plugin the first Corvane.clap found is used, looking in
  PREFIX/lib/clap   beside the program's own installation (PREFIX/bin/corvane-render)
  each folder of $CLAP_PATH (separated by ':')
  ~/.clap
  /usr/lib/clap

On success one line goes to stdout:
  OUTPUT: FRAMES frames, SECONDS s, peak LEVEL dBFS
A progress bar is drawn on stderr when it is a terminal and the render runs for longer
than two seconds. The output is written beside OUTPUT under a temporary name and renamed
only when complete. On any error one line starting with "corvane-render: " goes to stderr,
nothing is written, and the exit status is 2 for a bad command line (an unknown option or
parameter, a value refused), 1 otherwise (a file or the plug-in let the render down).
)";
}
