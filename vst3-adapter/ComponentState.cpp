/*
 * Moves the component's state between the instance and a host stream. Saving appends the JUCE
 * trailer with the current Bypass to the processor's document and writes every byte. Loading reads
 * every byte, hands only the document part to the load service, then sets the Bypass.
 */
#include "ComponentState.h"

#include "JucePrivateDataTrailer.h"
#include "StateStreamBytes.h"

namespace vst3_adapter::ComponentState
{
    bool save (ProcessorInstance& instance, Steinberg::IBStream* stream)
    {
        juce::MemoryBlock bytes;
        instance.processor().getStateInformation (bytes);
        JucePrivateDataTrailer::append (bytes, instance.isBypassed());
        return StateStreamBytes::writeAll (stream, bytes);
    }

    bool load (ProcessorInstance& instance, Steinberg::IBStream* stream)
    {
        const auto bytes = StateStreamBytes::readAll (stream);
        if (!bytes.has_value())
            return false;
        const auto* data = static_cast<const uint8_t*> (bytes->getData());
        const auto contents = JucePrivateDataTrailer::read (data, bytes->getSize());
        if (!contents.has_value() ||
            !instance.loads().loadDocument (format_core::LoadOrigin::hostState, {}, data, contents->documentSize))
            return false;
        // Reached only once the document has loaded. A state whose trailer names no Bypass leaves
        // the current one as it is.
        if (contents->bypassed.has_value())
            instance.setBypassed (*contents->bypassed);
        return true;
    }
} // namespace vst3_adapter::ComponentState
