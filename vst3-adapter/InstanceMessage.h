#pragma once

#include <public.sdk/source/vst/vstcomponentbase.h>

#include <cstdint>
#include <optional>

namespace vst3_adapter
{
    // The message the component sends its controller through the host's connection, naming the
    // instance the controller is to adopt by its token (see ProcessorInstance). [main thread]
    namespace InstanceMessage
    {
        // The host's message if it makes them, else one of our own.
        void send (const Steinberg::Vst::ComponentBase& sender, Steinberg::Vst::IConnectionPoint* peer, int64_t token);
        // The token, when the message is this one.
        std::optional<int64_t> read (Steinberg::Vst::IMessage* message);
    } // namespace InstanceMessage
} // namespace vst3_adapter
