#pragma once

#include "ProcessorInstance.h"

#include <HostValueWriter.h>
#include <pluginterfaces/vst/vsttypes.h>

namespace vst3_adapter
{
    // Applies one of the host's parameter points to the instance, on the audio thread: a value
    // of the processor's parameters (marked as the host's, so it is not reported back as an
    // edit; an unchanged value is skipped), or the Bypass. A program change is the controller's to load, on the main
    // thread: a load allocates, and the host sends the same change to the controller. Points for numbers the instance
    // doesn't have, and values that aren't numbers, are ignored.
    class ParameterPointApplier
    {
    public:
        explicit ParameterPointApplier (ProcessorInstance& instanceToChange);

        // Audio thread. A value reaches the processor's engine at once and its parameter at
        // publish (HostValueWriter).
        void apply (Steinberg::Vst::ParamID id, double normalisedValue);
        // At the end of a process call: the parameters take the values the call gave them.
        void publish() { hostValues.publishStaged(); }

    private:
        ProcessorInstance& instance;
        format_core::HostValueWriter hostValues;
    };
} // namespace vst3_adapter
