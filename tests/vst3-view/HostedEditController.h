#pragma once

#include "Vst3Module.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <memory>

// One instance of the module's audio effect as a host makes it for its editor: the component
// and its edit controller, each made by the factory and initialised, terminated and released
// when this goes.
class HostedEditController
{
public:
    // Null when the factory offers no audio effect or one of the two refuses to start.
    static std::unique_ptr<HostedEditController> create (const Vst3Module& module);
    ~HostedEditController();

    HostedEditController (const HostedEditController&) = delete;
    HostedEditController& operator= (const HostedEditController&) = delete;

    // The controller's editor view ("editor"), with the caller's reference; null when none.
    Steinberg::IPlugView* createEditorView() const;
    // The handler the controller reports edits to; it must outlive this.
    void setComponentHandler (Steinberg::Vst::IComponentHandler& handler) const;

private:
    HostedEditController (Steinberg::Vst::IComponent* componentMade, Steinberg::Vst::IEditController* controllerMade);
    void setConnected (bool connected) const;

    Steinberg::Vst::IComponent* component;
    Steinberg::Vst::IEditController* controller;
};
