/*
 * Loads the plug-in module with dlopen, takes the component and controller that its factory makes,
 * and keeps the two connected for a test to drive. load builds the host step by step and returns
 * null on any failure, and the unique_ptr's destructor then undoes whatever was made. The
 * destructor tears down in reverse: deactivate, disconnect, release, terminate, ModuleExit,
 * dlclose. setState and state move bytes through a MemoryStream, activate prepares processing, and
 * run or process feed it a HostProcessCall.
 */
#include "RawVst3Host.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
    using namespace Steinberg;

    Vst::HostApplication& hostContext()
    {
        // One host context is shared by every RawVst3Host and made on first use; each component
        // and controller is initialized with it.
        static Vst::HostApplication host;
        return host;
    }
} // namespace

std::unique_ptr<RawVst3Host> RawVst3Host::load()
{
    std::unique_ptr<RawVst3Host> host (new RawVst3Host());
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than partway
    // through a test.
    host->module = dlopen (CORVANE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (host->module == nullptr)
    {
        ADD_FAILURE() << dlerror();
        return nullptr;
    }
    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*)();
    auto entry = reinterpret_cast<Entry> (dlsym (host->module, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (host->module, "GetPluginFactory"));
    // ModuleEntry must run, with the handle, before the factory is asked for; the assignment
    // inside the condition keeps the factory so that the destructor releases it.
    if (entry == nullptr || getFactory == nullptr || !entry (host->module) || (host->factory = getFactory()) == nullptr)
    {
        ADD_FAILURE() << "no VST3 entry points";
        return nullptr;
    }

    PClassInfo componentInfo, controllerInfo;
    // Class 0 is taken as the component and class 1 as its controller.
    if (host->factory->getClassInfo (0, &componentInfo) != kResultOk ||
        host->factory->getClassInfo (1, &controllerInfo) != kResultOk ||
        host->factory->createInstance (componentInfo.cid, Vst::IComponent::iid,
                                       reinterpret_cast<void**> (&host->componentPart)) != kResultOk ||
        host->factory->createInstance (controllerInfo.cid, Vst::IEditController::iid,
                                       reinterpret_cast<void**> (&host->controllerPart)) != kResultOk)
    {
        ADD_FAILURE() << "the factory made no component and controller";
        return nullptr;
    }
    host->componentPart->initialize (&hostContext());
    host->controllerPart->initialize (&hostContext());
    host->componentPart->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&host->audioPart));
    host->componentPart->queryInterface (Vst::IConnectionPoint::iid,
                                         reinterpret_cast<void**> (&host->componentConnection));
    host->controllerPart->queryInterface (Vst::IConnectionPoint::iid,
                                          reinterpret_cast<void**> (&host->controllerConnection));
    if (host->audioPart == nullptr || host->componentConnection == nullptr || host->controllerConnection == nullptr)
    {
        ADD_FAILURE() << "the component or controller lacks an interface";
        return nullptr;
    }
    // Each side connects to the other so that messages can pass in both directions.
    host->componentConnection->connect (host->controllerConnection);
    host->controllerConnection->connect (host->componentConnection);
    return host;
}

RawVst3Host::~RawVst3Host()
{
    // Only an activate that ran to its end sets active; otherwise there is no processing to stop.
    if (active)
    {
        audioPart->setProcessing (false);
        componentPart->setActive (false);
    }
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    // These three came from queryInterface, which adds a reference, so each is released apart from
    // the part it was queried from.
    for (FUnknown* part : std::initializer_list<FUnknown*>{componentConnection, controllerConnection, audioPart})
        if (part != nullptr)
            part->release();
    if (controllerPart != nullptr)
        controllerPart->terminate(), controllerPart->release();
    if (componentPart != nullptr)
        componentPart->terminate(), componentPart->release();
    if (factory != nullptr)
        factory->release();
    if (module != nullptr)
    {
        // ModuleExit pairs with ModuleEntry and runs before the code is unloaded.
        if (auto exitModule = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
            exitModule();
        dlclose (module);
    }
}

Vst::IUnitInfo* RawVst3Host::units()
{
    Vst::IUnitInfo* unitInfo = nullptr;
    // The reference that queryInterface added is dropped at once, so the caller only borrows the
    // pointer and must not release it.
    controllerPart->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unitInfo));
    if (unitInfo != nullptr)
        unitInfo->release();
    return unitInfo;
}

tresult RawVst3Host::setState (const std::vector<uint8_t>& bytes)
{
    MemoryStream stream;
    int32 written = 0;
    stream.write (const_cast<uint8_t*> (bytes.data()), static_cast<int32> (bytes.size()), &written);
    // The stream is rewound after writing so that the component reads from the start.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    const auto result = componentPart->setState (&stream);
    if (result == kResultOk)
    {
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        controllerPart->setComponentState (&stream);
    }
    return result;
}

std::vector<uint8_t> RawVst3Host::state()
{
    MemoryStream stream;
    // A failed save gives an empty vector, which RealtimeTest checks against.
    if (componentPart->getState (&stream) != kResultOk)
        return {};
    const auto* data = reinterpret_cast<const uint8_t*> (stream.getData());
    return {data, data + stream.getSize()};
}

void RawVst3Host::activate (Vst::SpeakerArrangement arrangement)
{
    audioPart->setBusArrangements (&arrangement, 1, &arrangement, 1);
    // Hosts activate the buses they use: a bus's default-active flag is only a hint, and a
    // plug-in may leave the buffers of buses it was never told are active alone.
    componentPart->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    componentPart->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    // The maximum block is 4096 frames at 48000 Hz, the same rate that HostProcessCall puts in its
    // process context.
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 4096, 48000.0};
    // An ASSERT in a void function returns on failure, which leaves active false for the
    // destructor.
    ASSERT_EQ (audioPart->setupProcessing (setup), kResultOk);
    ASSERT_EQ (componentPart->setActive (true), kResultOk);
    audioPart->setProcessing (true);
    active = true;
}

tresult RawVst3Host::run (HostProcessCall& call) { return audioPart->process (call.data()); }

void RawVst3Host::process (std::vector<float>& left, std::vector<float>& right, size_t first, size_t frames,
                           const std::vector<Point>& points)
{
    // The call has two channels and no tempo, so the plug-in gets no process context.
    HostProcessCall call ({&left, &right}, first, frames, points);
    EXPECT_EQ (run (call), kResultOk);
}
