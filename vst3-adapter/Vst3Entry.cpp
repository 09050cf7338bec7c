// The three exported entry points of a VST3 module on Linux.

#include "Vst3Factory.h"

extern "C"
{
    __attribute__ ((visibility ("default"))) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
        return vst3_adapter::Vst3Factory::acquire();
    }

    // JUCE is brought up by the first instance and down by the last (juce_embedding's
    // JuceRuntimeUse), not here: a host may load the module only to read the factory.
    __attribute__ ((visibility ("default"))) bool ModuleEntry (void*) { return true; }
    __attribute__ ((visibility ("default"))) bool ModuleExit() { return true; }
}
