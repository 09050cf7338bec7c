#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ibstream.h>

#include <optional>

namespace vst3_adapter
{
    // A host's state stream as bytes, and bytes into one. Hosts' streams are read until they
    // give no more (their sizes are not to be trusted), up to a limit no Corvane state comes near.
    namespace StateStreamBytes
    {
        constexpr size_t maximumStateBytes = 64u << 20;

        // Empty when the stream fails, is null, or holds more than the limit.
        std::optional<juce::MemoryBlock> readAll (Steinberg::IBStream* stream);
        bool writeAll (Steinberg::IBStream* stream, const juce::MemoryBlock& bytes);
    } // namespace StateStreamBytes
} // namespace vst3_adapter
