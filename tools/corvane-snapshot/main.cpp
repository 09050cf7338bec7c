// corvane-snapshot: renders the editor of a fresh processor to a PNG, without a host
// or a window. Parameters are set the way a host sets them, then the editor's timer is
// ticked by hand so that the meter, the filter display and the tempo badge are live.
//
//   corvane-snapshot --out FILE.png [--scale S] [--set id=value]... [--peaks L,R]
//                    [--ticks N] [--bpm B]
//
// The README's docs/editor.png:
//   corvane-snapshot --out docs/editor.png --set filter=-0.32 --set resonance=0.55 --set delay=0.38
//                    --set delayTime=2 --set reverb=0.3 --set output=-2 --peaks 0.56,0.47 --ticks 3 --bpm 128

#include "PluginEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
    // Printed for --help and again after every usage error, below the error's message.
    constexpr const char* usage =
        "usage: corvane-snapshot --out FILE.png [--scale S] [--set id=value]... [--peaks L,R] [--ticks N] [--bpm B]\n"
        "  --out FILE.png  where to write the picture (RGB PNG)\n"
        "  --scale S       editor scale, 0.75 ... 2 (default 1): the picture is round(820 S) x round(480 S)\n"
        "  --set id=value  a parameter in its own units (dB for output, the index for delayTime); repeatable\n"
        "  --peaks L,R     linear output peaks published before each tick (default 0,0)\n"
        "  --ticks N       editor timer ticks before rendering (default 1)\n"
        "  --bpm B         published host tempo, 20 ... 300 (default 124)\n";

    // One --set: an id already checked against the processor's tree, and a value in the
    // parameter's own units, turned into 0 … 1 only in render().
    struct Setting
    {
        juce::String id;
        float value = 0.0f;
    };

    // Each default holds when its option is absent; out has none, and parse() refuses to return
    // without it.
    struct Options
    {
        juce::String out;
        float scale = 1.0f;
        std::vector<Setting> settings;
        float peakLeft = 0.0f, peakRight = 0.0f;
        int ticks = 1;
        float bpm = 124.0f;
    };

    // Thrown by parse() and its helpers; main() prints it with the usage and exits with status 2.
    struct UsageError
    {
        juce::String message;
    };

    // The whole text must be one finite number: "0.5x" or "" is an error, not 0.5 or 0.
    std::optional<float> parseNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty())
            return std::nullopt;
        char* end = nullptr;
        // strtof stops at the first character it cannot read, leaving end there: anything after
        // it, such as the x of "0.5x", makes the whole text no number, and the finiteness check
        // refuses the infinities and NaN that strtof also accepts.
        const auto value = std::strtof (trimmed.toRawUTF8(), &end);
        if (end == nullptr || *end != '\0' || !std::isfinite (value))
            return std::nullopt;
        return value;
    }

    float requireNumber (const juce::String& option, const juce::String& text)
    {
        if (const auto value = parseNumber (text))
            return *value;
        throw UsageError{option + ": '" + text + "' is not a number"};
    }

    // Every option but --help takes exactly one value, so the loop consumes arguments in pairs;
    // --help prints and exits at once, even after other options. The tree serves only to check
    // --set ids.
    Options parse (const juce::StringArray& args, const juce::AudioProcessorValueTreeState& tree)
    {
        Options options;
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& option = args[i];
            if (option == "--help" || option == "-h")
            {
                std::cout << usage;
                std::exit (0);
            }
            // A last argument with no value after it: a word starting with -- is reported as an
            // option missing its value, anything else as a stray argument.
            if (i + 1 >= args.size())
                throw UsageError{option.startsWith ("--") ? option + " needs a value" : "unexpected '" + option + "'"};
            const auto& value = args[++i];

            // A repeated option keeps its last value, except --set, which adds one setting each
            // time it appears.
            if (option == "--out")
                options.out = value;
            else if (option == "--scale")
            {
                options.scale = requireNumber (option, value);
                if (options.scale < 0.75f || options.scale > 2.0f)
                    throw UsageError{"--scale: " + value + " is outside 0.75 ... 2"};
            }
            else if (option == "--set")
            {
                // The id is taken before the '=' check but used only after it; "a=b=c" gives id a
                // and value "b=c", which then fails as a number.
                const auto id = value.upToFirstOccurrenceOf ("=", false, false);
                if (!value.containsChar ('='))
                    throw UsageError{"--set: '" + value + "' is not id=value"};
                if (tree.getParameter (id) == nullptr)
                    throw UsageError{"--set: unknown parameter id '" + id +
                                     "' (known: filter, resonance, delay, delayTime, reverb, output)"};
                options.settings.push_back (
                    {id, requireNumber ("--set " + id, value.fromFirstOccurrenceOf ("=", false, false))});
            }
            else if (option == "--peaks")
            {
                if (!value.containsChar (','))
                    throw UsageError{"--peaks: '" + value + "' is not L,R"};
                options.peakLeft = requireNumber (option, value.upToFirstOccurrenceOf (",", false, false));
                options.peakRight = requireNumber (option, value.fromFirstOccurrenceOf (",", false, false));
                if (options.peakLeft < 0.0f || options.peakRight < 0.0f)
                    throw UsageError{"--peaks: peaks are absolute sample values, not below 0"};
            }
            else if (option == "--ticks")
            {
                const auto ticks = requireNumber (option, value);
                // The upper bound keeps the int cast below in range; 3.5 and -1 are refused, while
                // 0 is allowed and renders without any timer callback.
                if (ticks < 0.0f || ticks > 100000.0f || ticks != std::floor (ticks))
                    throw UsageError{"--ticks: " + value + " is not a count of ticks"};
                options.ticks = (int)ticks;
            }
            else if (option == "--bpm")
            {
                options.bpm = requireNumber (option, value);
                if (options.bpm < 20.0f || options.bpm > 300.0f)
                    throw UsageError{"--bpm: " + value + " is outside 20 ... 300"};
            }
            else
                throw UsageError{"unknown option '" + option + "'"};
        }
        if (options.out.isEmpty())
            throw UsageError{"--out FILE.png is required"};
        return options;
    }

    // Parameters are set and the tempo published before the editor is built, so its controls start
    // from those values; the ticks then run its timer work with the given peaks.
    juce::Image render (CorvaneProcessor& processor, const Options& options)
    {
        // The host's road: normalised values with notification, before any editor exists.
        for (const auto& setting : options.settings)
        {
            auto* parameter = processor.parameters.getParameter (setting.id);
            // convertTo0to1 maps the value from the parameter's own range to the normalised 0 … 1
            // a host would send; parse() already checked the id, so the lookup finds a parameter.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
        }
        processor.hostBpm = options.bpm;

        CorvaneEditor editor (processor);
        // Nothing runs the message loop here; the ticks below are the editor's only ones.
        editor.stopTimer();
        // With the usage text's 820 × 480, scale 1.5 gives round(1230) × round(720) = 1230 × 720
        // pixels.
        editor.setSize (juce::roundToInt (CorvaneEditor::logicalWidth * options.scale),
                        juce::roundToInt (CorvaneEditor::logicalHeight * options.scale));

        for (int tick = 0; tick < options.ticks; ++tick)
        {
            // Written again before every tick, so each tick sees the same peaks whatever an
            // earlier tick did with them.
            processor.peakLeft = options.peakLeft;
            processor.peakRight = options.peakRight;
            editor.timerCallback();
        }

        // Snapshot of the whole component at scale 1, since setSize already applied the editor
        // scale; converting to RGB drops any alpha channel from the PNG.
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f)
            .convertedToFormat (juce::Image::RGB);
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // Deleted first, since a FileOutputStream opened on an existing file appends to it rather
        // than replacing it.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        if (!stream.openedOk())
            return false;
        juce::PNGImageFormat png;
        // The flush pushes the stream's buffer to the file so that a failed write shows in the
        // status checked after it; the comma operator runs both only when encoding succeeded.
        return png.writeImageToStream (image, stream) && (stream.flush(), stream.getStatus().wasOk());
    }
} // namespace

int main (int argc, char** argv)
{
    // Declared first, so the GUI runtime exists before the processor and editor are made and
    // outlives both.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    // Made before parsing, as parse() checks each --set id against its parameter tree.
    CorvaneProcessor processor;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    try
    {
        options = parse (args, processor.parameters);
    }
    catch (const UsageError& error)
    {
        std::cerr << "corvane-snapshot: " << error.message << "\n" << usage;
        return 2;
    }

    // A relative --out is resolved against the current directory; an absolute path stands as
    // given.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.out);
    // Exit statuses: 0 on success, 1 when the picture cannot be written, 2 for a usage error.
    if (!writePng (render (processor, options), file))
    {
        std::cerr << "corvane-snapshot: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
