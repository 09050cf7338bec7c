/*
 * Holds the factory presets as a fixed table and turns any of them into the state bytes the
 * processor itself would save. presets and find expose the table: find walks it in order and
 * compares keys exactly. stateOf builds a fresh processor, sets each of the six parameters from
 * the preset's values in their own units, and asks that processor for its state. The result
 * therefore follows the processor's parameter layout rather than a document written by hand.
 */
#include "presets/FactoryBank.h"

#include "PluginProcessor.h"

namespace FactoryBank
{
    namespace
    {
        // Tuned on a test phrase with corvane-render so that each sits near the level of the
        // dry signal and never clips it.
        const std::vector<FactoryPreset> bank{
            {"init", "Init", "Every control at its default: nothing added, nothing taken away.", "init", 0.0f, 0.25f,
             0.0f, 1, 0.0f, 0.0f},
            {"clean-echo", "Clean Echo", "Quarter-note repeats, bouncing from side to side, with the filter open.",
             "delay", 0.0f, 0.25f, 0.35f, 0, 0.0f, -0.5f},
            {"dotted-ping-pong", "Dotted Ping-Pong",
             "Dotted eighths that fill the gaps between the beats, with a touch of room.", "delay,rhythmic", 0.0f,
             0.25f, 0.45f, 1, 0.1f, -1.0f},
            {"sixteenth-flutter", "Sixteenth Flutter", "Fast sixteenth repeats above a thinned low end.",
             "delay,rhythmic", 0.125f, 0.3f, 0.4f, 3, 0.15f, 0.0f},
            {"dark-tape-repeats", "Dark Tape Repeats",
             "Long eighth-note repeats through a low-pass: each one duller than the last.", "delay,dark", -0.375f,
             0.15f, 0.6f, 2, 0.2f, -1.5f},
            {"dub-throw", "Dub Throw", "Quarter-note echoes that ring out into a resonant low-pass and a big room.",
             "delay,dub", -0.25f, 0.6f, 0.7f, 0, 0.35f, 1.0f},
            {"slapback", "Slapback", "One quick sixteenth bounce and a hint of space, for vocals and guitars.",
             "delay,subtle", 0.0f, 0.25f, 0.22f, 3, 0.05f, -0.5f},
            {"resonant-sweep-start", "Resonant Sweep Start",
             "A low-pass at 833 Hz with a strong peak: turn the filter right to open it.", "filter,resonant", -0.6f,
             0.8f, 0.0f, 1, 0.1f, 2.0f},
            {"wah-pocket", "Wah Pocket", "A narrow resonant low-pass in the middle of the range, with short repeats.",
             "filter,resonant", -0.4375f, 0.95f, 0.15f, 3, 0.0f, 4.0f},
            {"telephone", "Telephone", "A thin, boxy high-pass: the sound of a small speaker far away.", "filter,lo-fi",
             0.5625f, 0.45f, 0.0f, 1, 0.0f, 5.0f},
            {"muffled-neighbour", "Muffled Neighbour", "The party next door: a deep low-pass and a dull room.",
             "filter,dark", -0.75f, 0.3f, 0.0f, 1, 0.3f, 1.0f},
            {"airy-top", "Airy Top", "A gentle high-pass with a lifted edge, dotted echoes and an open room.",
             "ambient,bright", 0.25f, 0.5f, 0.25f, 1, 0.4f, 1.5f},
            {"tight-room", "Tight Room", "A small room around the sound and nothing else.", "reverb", 0.0f, 0.25f, 0.0f,
             1, 0.25f, -0.5f},
            {"big-wash", "Big Wash", "A large, long room with slow quarter-note repeats drowning in it.",
             "reverb,ambient", 0.0f, 0.25f, 0.2f, 0, 0.85f, -6.0f},
            {"shimmer-cloud", "Shimmer Cloud", "Fast bright repeats melting into a wide room.", "ambient,bright",
             0.375f, 0.35f, 0.5f, 3, 0.7f, -3.0f},
            {"subtle-glue", "Subtle Glue",
             "Barely there: the lowest rumble taken out, faint repeats and a little air to sit a track in a mix.",
             "subtle,mix", 0.046875f, 0.1f, 0.08f, 2, 0.12f, -0.5f},
        };
    } // namespace

    // The vector lives as long as the program, so the pointers find returns stay valid.
    const std::vector<FactoryPreset>& presets() { return bank; }

    const FactoryPreset* find (const juce::String& key)
    {
        // The search is linear over the sixteen entries, and the first match wins, so a repeated
        // key would hide the later preset.
        for (const auto& preset : bank)
            if (key == preset.key)
                return &preset;
        return nullptr;
    }

    juce::MemoryBlock stateOf (const FactoryPreset& preset)
    {
        // The processor's own parameters turn the values into what it holds and saves, so the
        // document is the very one a save after loading it gives back.
        CorvaneProcessor processor;
        // These ids have to match the processor's parameter ids, because each is looked up by name
        // below.
        const std::pair<const char*, float> values[] = {
            {"filter", preset.filter}, {"resonance", preset.resonance},
            {"delay", preset.delay},   {"delayTime", static_cast<float> (preset.delayTime)},
            {"reverb", preset.reverb}, {"output", preset.output},
        };
        for (const auto& [id, value] : values)
        {
            auto* parameter = processor.parameters.getParameter (id);
            // Each value is normalised by the parameter's own conversion, so ranges and skew are
            // the processor's and are not restated here.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
        juce::MemoryBlock state;
        // The parameters are all written before this save, so the state holds the preset's values.
        processor.getStateInformation (state);
        return state;
    }
} // namespace FactoryBank
