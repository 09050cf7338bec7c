/*
 * Builds one host-style instance from a module's factory. create scans the classes for an audio
 * effect, makes and initialises its component and the controller class that component names, and
 * hands both to the constructor, which connects them. The destructor unwinds in order: disconnect,
 * drop the handler, then terminate and release the controller before the component.
 */
#include "HostedEditController.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstring>

namespace
{
    // Asks the factory for classId through Interface's iid and gives null when the factory
    // refuses, so callers need only a null check.
    template <typename Interface>
    Interface* makeInstance (Steinberg::IPluginFactory& factory, const Steinberg::TUID classId)
    {
        void* made = nullptr;
        if (factory.createInstance (classId, Interface::iid, &made) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Interface*> (made);
    }
} // namespace

std::unique_ptr<HostedEditController> HostedEditController::create (const Vst3Module& module)
{
    auto* factory = module.factory();
    if (factory == nullptr)
        return nullptr;

    for (Steinberg::int32 index = 0; index < factory->countClasses(); ++index)
    {
        Steinberg::PClassInfo info;
        if (factory->getClassInfo (index, &info) != Steinberg::kResultOk ||
            std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        // Only the first audio effect class is tried; its failure ends the search instead of
        // moving on to the next class.
        auto* component = makeInstance<Steinberg::Vst::IComponent> (*factory, info.cid);
        if (component == nullptr)
            return nullptr;
        // Initialised with no host context; a component that refuses is released but not
        // terminated.
        if (component->initialize (nullptr) != Steinberg::kResultOk)
        {
            component->release();
            return nullptr;
        }
        Steinberg::TUID controllerId{};
        Steinberg::Vst::IEditController* controller = nullptr;
        if (component->getControllerClassId (controllerId) == Steinberg::kResultOk)
            controller = makeInstance<Steinberg::Vst::IEditController> (*factory, controllerId);
        // A controller that fails to initialise is dropped and falls into the same cleanup as one
        // the component never named.
        if (controller != nullptr && controller->initialize (nullptr) != Steinberg::kResultOk)
        {
            controller->release();
            controller = nullptr;
        }
        if (controller == nullptr)
        {
            // The component did initialise, so it is terminated before its release.
            component->terminate();
            component->release();
            return nullptr;
        }
        return std::unique_ptr<HostedEditController> (new HostedEditController (component, controller));
    }
    return nullptr;
}

HostedEditController::HostedEditController (Steinberg::Vst::IComponent* componentMade,
                                            Steinberg::Vst::IEditController* controllerMade)
    : component (componentMade), controller (controllerMade)
{
    // As hosts do, so the controller shows the component's own processor.
    setConnected (true);
}

HostedEditController::~HostedEditController()
{
    // Disconnecting and clearing the handler come before terminate, so the controller shuts down
    // with no peer or handler left.
    setConnected (false);
    controller->setComponentHandler (nullptr);
    controller->terminate();
    controller->release();
    component->terminate();
    component->release();
}

void HostedEditController::setConnected (bool connected) const
{
    // FUnknownPtr queries each object for IConnectionPoint; when either lacks it, the pair is left
    // unconnected.
    const Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> componentPoint (component);
    const Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> controllerPoint (controller);
    if (componentPoint == nullptr || controllerPoint == nullptr)
        return;
    if (connected)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }
    else
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }
}

void HostedEditController::setComponentHandler (Steinberg::Vst::IComponentHandler& handler) const
{
    controller->setComponentHandler (&handler);
}

Steinberg::IPlugView* HostedEditController::createEditorView() const
{
    return controller->createView (Steinberg::Vst::ViewType::kEditor);
}
