// Cost of loading a saved state into the processor, on the host's main thread: our own
// document, and documents made to be as slow to read as their size allows. Whatever a
// project holds, opening it must not stall the host.
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <string>

namespace
{
    // JUCE's binary envelope: "VC2!", the text's length (little-endian), the text, a 0 byte.
    juce::MemoryBlock envelope (const std::string& xmlText)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (xmlText.size()));
        out.write (xmlText.data(), xmlText.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    std::string root (const std::string& attributes, const std::string& children = "")
    {
        return R"(<?xml version="1.0" encoding="UTF-8"?> <CorvaneState stateVersion="1")" + attributes + ">" +
               children + "</CorvaneState>";
    }

    std::string manyAttributes (int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"1\"";
        return text;
    }

    std::string repeated (const std::string& piece, size_t bytes)
    {
        std::string text;
        while (text.size() + piece.size() <= bytes)
            text += piece;
        return text;
    }

    void loadState (benchmark::State& state, const juce::MemoryBlock& document)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CorvaneProcessor processor;
        for (auto _ : state)
            processor.setStateInformation (document.getData(), static_cast<int> (document.getSize()));
        state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (document.getSize()));
    }

    // Just under the most text a state may hold, so the reader goes through all of it.
    constexpr size_t megabyte = 1000 * 1000;

    void ownDocument (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        CorvaneProcessor donor;
        juce::MemoryBlock document;
        donor.getStateInformation (document);
        loadState (state, document);
    }

    void attributesOnOneElement (benchmark::State& state)
    {
        loadState (state, envelope (root (manyAttributes (static_cast<int> (state.range (0))))));
    }

    // Every attribute name new: JUCE keeps each in a table shared by the library.
    void uniqueAttributeNames (benchmark::State& state)
    {
        std::string elements;
        for (int element = 0; element < 255; ++element)
        {
            elements += "<e" + std::to_string (element);
            for (int attribute = 0; attribute < 255; ++attribute)
                elements += " n" + std::to_string (element) + "_" + std::to_string (attribute) + "=\"\"";
            elements += "/>";
        }
        loadState (state, envelope (root ("", elements)));
    }

    void megabyteOfSiblings (benchmark::State& state)
    {
        loadState (state, envelope (root ("", repeated ("<a/>", megabyte))));
    }

    void megabyteOfNesting (benchmark::State& state)
    {
        loadState (state, envelope (root ("", repeated ("<a>", megabyte))));
    }

    void megabyteValue (benchmark::State& state)
    {
        loadState (state, envelope (root (" a=\"" + std::string (megabyte, 'x') + "\"")));
    }

    void megabyteComment (benchmark::State& state)
    {
        loadState (state, envelope (root ("", "<!--" + std::string (megabyte, ' ') + "-->")));
    }
} // namespace

BENCHMARK (ownDocument)->Unit (benchmark::kMicrosecond);
BENCHMARK (attributesOnOneElement)->Arg (2000)->Arg (20000)->Arg (40000)->Unit (benchmark::kMillisecond);
BENCHMARK (uniqueAttributeNames)->Unit (benchmark::kMillisecond);
BENCHMARK (megabyteOfSiblings)->Unit (benchmark::kMillisecond);
BENCHMARK (megabyteOfNesting)->Unit (benchmark::kMillisecond);
BENCHMARK (megabyteValue)->Unit (benchmark::kMillisecond);
BENCHMARK (megabyteComment)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
