#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <optional>

namespace vst3_adapter
{
    // Texts between JUCE and a VST3 host, which speaks UTF-16 in fixed 128-unit fields.
    namespace HostText
    {
        // Writes the text into a host's field, cut to what fits with its terminator and never
        // between the two halves of a surrogate pair. A null field is left alone.
        void write (const juce::String& text, Steinberg::Vst::String128 field) noexcept;

        // A host's text: at most 128 units are read, up to the first terminator. Empty when the
        // field is null, holds no terminator within 128 units, or is not well-formed UTF-16
        // (a surrogate without its partner).
        std::optional<juce::String> read (const Steinberg::Vst::TChar* field);
    } // namespace HostText
} // namespace vst3_adapter
