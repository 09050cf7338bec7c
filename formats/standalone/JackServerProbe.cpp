#include "JackServerProbe.h"

#include <dlfcn.h>
#include <memory>

juce::String JackServerProbe::deviceOfRunningServer()
{
    silenceLibjack();
    const std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return {};
    jack->scanForDevices();
    const auto outputs = jack->getDeviceNames (false);
    return outputs.isEmpty() ? juce::String() : outputs[jack->getDefaultDeviceIndex (false)];
}

// libjack prints several lines on stderr at each attempt to reach a server that is not there,
// which every start without JACK would show, twice (this probe and JUCE's own device list).
// JUCE hands libjack an error function of its own only once connected; this one, set before,
// keeps libjack's messages out of the terminal from the start. JUCE opens the same library,
// which stays loaded for the program's life.
void JackServerProbe::silenceLibjack()
{
    using MessageFunction = void (*) (const char*);
    using SetMessageFunction = void (*) (MessageFunction);

    auto* libjack = dlopen ("libjack.so.0", RTLD_LAZY);
    if (libjack == nullptr)
        return;
    for (const auto* setter : {"jack_set_error_function", "jack_set_info_function"})
        if (auto* set = reinterpret_cast<SetMessageFunction> (dlsym (libjack, setter)))
            set ([] (const char*) {});
}
