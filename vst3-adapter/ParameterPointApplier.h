#pragma once

#include "ProcessorInstance.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <vector>

namespace vst3_adapter
{
    // Applies one of the host's parameter points to the instance, on the audio thread: a value
    // of the processor's parameters (marked as the host's, so it is not reported back as an
    // edit), or the Bypass. A program change is the controller's to load, on the main thread: a
    // load allocates, and the host sends the same change to the controller. Points for numbers
    // the instance doesn't have, and values that aren't numbers, are ignored.
    class ParameterPointApplier
    {
    public:
        explicit ParameterPointApplier (ProcessorInstance& instanceToChange);

        // At activation. Allocates.
        void prepare();

        // Audio thread.
        void apply (Steinberg::Vst::ParamID id, double normalisedValue) noexcept;

    private:
        ProcessorInstance& instance;
        // The value the host sent last for each parameter, and what the parameter held after it:
        // hosts resend unchanged values, and notifying for them would take listeners' locks for
        // nothing.
        struct LastHostValue
        {
            float sent = -1.0f;
            float held = -1.0f;
        };
        std::vector<LastHostValue> lastHostValues;
    };
} // namespace vst3_adapter
