/*
 * Loads a VST3 module with dlopen, runs its ModuleEntry, creates the factory's first class as an
 * IComponent, and keeps its IAudioProcessor so that process() can be timed in isolation. load()
 * fills the fields one by one and returns null at the first step that fails. The destructor undoes
 * each step that was reached, in reverse order, so a partly built host is torn down when load
 * drops its unique_ptr. activate() must run before process(). Points added with addPoint are
 * handed to every later process() call until clearPoints() empties the list.
 */
#include "Vst3ComponentHost.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <algorithm>
#include <cstdio>

#include <dlfcn.h>

using namespace Steinberg;

namespace
{
    Vst::HostApplication& hostContext()
    {
        // Every loaded component is initialised with this one host context, which is built on
        // first use and lives until the program exits.
        static Vst::HostApplication host;
        return host;
    }
} // namespace

std::unique_ptr<Vst3ComponentHost> Vst3ComponentHost::load (const std::string& moduleFile)
{
    std::unique_ptr<Vst3ComponentHost> host (new Vst3ComponentHost());
    // RTLD_NOW resolves every symbol now, so an unresolved one fails here and not partway through
    // a process call. RTLD_LOCAL keeps the module's symbols out of later lookups.
    host->module = dlopen (moduleFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (host->module == nullptr)
    {
        std::fprintf (stderr, "%s\n", dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (host->module, "ModuleEntry"));
    const auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (host->module, "GetPluginFactory"));
    // The checks short-circuit, so ModuleEntry runs before GetPluginFactory. The factory is
    // assigned inside the condition, so the destructor releases whatever factory was obtained.
    // Once dlopen has succeeded, the destructor still calls ModuleExit and closes the module.
    if (entry == nullptr || getFactory == nullptr || !entry (host->module) || (host->factory = getFactory()) == nullptr)
    {
        std::fprintf (stderr, "no VST3 entry points in %s\n", moduleFile.c_str());
        return nullptr;
    }

    PClassInfo componentInfo;
    // Only class index 0 is tried. Each step runs only if the previous one returned kResultOk, so
    // a failing queryInterface still leaves the component for the destructor to terminate and
    // release.
    if (host->factory->getClassInfo (0, &componentInfo) != kResultOk ||
        host->factory->createInstance (componentInfo.cid, Vst::IComponent::iid,
                                       reinterpret_cast<void**> (&host->component)) != kResultOk ||
        host->component->initialize (&hostContext()) != kResultOk ||
        host->component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&host->audio)) !=
            kResultOk)
    {
        std::fprintf (stderr, "no audio component in %s\n", moduleFile.c_str());
        return nullptr;
    }
    return host;
}

Vst3ComponentHost::~Vst3ComponentHost()
{
    // Processing stops before deactivation, which is the reverse of the order in activate().
    if (active)
    {
        audio->setProcessing (false);
        component->setActive (false);
    }
    if (audio != nullptr)
        audio->release();
    if (component != nullptr)
    {
        // terminate() balances the initialize() call made in load(), and it comes before the final
        // release.
        component->terminate();
        component->release();
    }
    if (factory != nullptr)
        factory->release();
    if (module != nullptr)
    {
        // ModuleExit is called only when the module exports it, and always before dlclose unmaps
        // the module's code.
        if (const auto exitModule = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
            exitModule();
        dlclose (module);
    }
}

bool Vst3ComponentHost::activate (double sampleRate, int maxFrames)
{
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    // The result is not checked here; setupProcessing below decides whether activation goes ahead.
    audio->setBusArrangements (&stereo, 1, &stereo, 1);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxFrames, sampleRate};
    if (audio->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;
    // active becomes true only after both setup and activation succeed, so the destructor undoes
    // only a full activation.
    audio->setProcessing (true);
    active = true;
    return true;
}

void Vst3ComponentHost::clearPoints() { changes.clear(); }

void Vst3ComponentHost::addPoint (Vst::ParamID id, int offset, double normalisedValue)
{
    changes.add (id, offset, normalisedValue);
}

tresult Vst3ComponentHost::process (float* const* inputs, float* const* outputs, int frames)
{
    Vst::AudioBusBuffers input{}, output{};
    // Two channels on each side match the stereo arrangement set in activate(), so each of the
    // caller's arrays must hold two channel pointers.
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = const_cast<float**> (inputs);
    output.channelBuffers32 = const_cast<float**> (outputs);
    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    // The same changes object goes to every call until clearPoints(), so the points are applied
    // again on every call.
    data.inputParameterChanges = &changes;
    return audio->process (data);
}
