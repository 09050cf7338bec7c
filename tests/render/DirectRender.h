#pragma once

#include "AudioFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Corvane's output for a signal, produced directly through clap_host the way a host produces
// it: the same steps as the renderer's, written out separately from it, so that a render can
// be compared with what the plug-in itself gives for the same input and settings.
struct DirectRender
{
    struct Setting
    {
        std::string parameterName; // as the plug-in names it: "Delay Time"
        std::string text;          // read by the plug-in's text_to_value
    };

    double sampleRate = 48000.0;
    double tempo = 120.0;
    uint32_t blockSize = 512;
    std::vector<Setting> settings;
    std::optional<std::vector<uint8_t>> state;
    // The key of a preset inside the plug-in, loaded through preset-load after the state.
    std::optional<std::string> factoryPreset;

    // Fails the calling test and returns nothing when the plug-in refuses a step.
    Channels render (const Channels& input) const;
};

// Corvane's state after the given settings, as clap.state saves it.
std::vector<uint8_t> savedState (const std::vector<DirectRender::Setting>& settings);
