// The VST3 component's setState on any bytes, as a project, a .vstpreset or a host's undo may
// bring them: the processor's document, JUCE's private-data trailer after it, or neither. A
// refused state changes nothing; an accepted one saves bytes that load again and save the same.

#include "FuzzCheck.h"
#include "InProcessVst3Component.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto component = InProcessVst3Component::create();
    fuzzRequire (component != nullptr, "the component is created");

    const auto before = component->state();
    fuzzRequire (before.has_value(), "a fresh component saves its state");
    const auto result = component->setState (data, size);
    fuzzRequire (result == Steinberg::kResultOk || result == Steinberg::kResultFalse,
                 "setState answers kResultOk or kResultFalse");
    const auto after = component->state();
    fuzzRequire (after.has_value(), "the component saves its state after a load");

    if (result != Steinberg::kResultOk)
    {
        fuzzRequire (*after == *before, "a refused state leaves every setting as it was");
        return 0;
    }

    fuzzRequire (component->setState (after->data(), after->size()) == Steinberg::kResultOk,
                 "what getState gave loads again");
    fuzzRequire (component->state() == after, "what getState gave, loaded again, saves the same bytes");
    return 0;
}
