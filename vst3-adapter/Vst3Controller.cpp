/*
 * Implements the VST3 edit controller for a ProcessorInstance. initialize creates an instance of
 * the controller's own, registers one host parameter per entry in that instance's parameter table,
 * then Bypass, then Program when there are at least two programs, and builds the root unit with a
 * factory program list. A message from the component carrying an instance token makes notify
 * switch to that instance and mark it adopted. disconnect goes back to a fresh instance of the
 * controller's own. hold is the only place the instance changes, and every host entry point goes
 * through guardHostCall with a default result of kResultFalse, 0.0 or nullptr.
 */
#include "Vst3Controller.h"

#include "ComponentState.h"
#include "HostText.h"
#include "InstanceMessage.h"
#include "PlugView.h"
#include "Vst3ControllerParameters.h"
#include "Vst3ParameterIds.h"

#include <HostCallBoundary.h>

#include <cmath>
#include <cstring>

namespace vst3_adapter
{
    using namespace Steinberg;

    namespace
    {
        // Builds the host-facing description of one parameter, always placed in the root unit; the
        // three texts are converted into the fixed-size String128 fields.
        Vst::ParameterInfo infoFor (Vst::ParamID id, const juce::String& title, const juce::String& shortTitle,
                                    const juce::String& units, int32 stepCount, double defaultValue, int32 flags)
        {
            Vst::ParameterInfo info{};
            info.id = id;
            HostText::write (title, info.title);
            HostText::write (shortTitle, info.shortTitle);
            HostText::write (units, info.units);
            info.stepCount = stepCount;
            info.defaultNormalizedValue = defaultValue;
            info.unitId = Vst::kRootUnitId;
            info.flags = flags;
            return info;
        }
    } // namespace

    Vst3Controller::Vst3Controller() = default;

    FUnknown* Vst3Controller::create() { return static_cast<Vst::IEditController*> (new Vst3Controller()); }

    tresult PLUGIN_API Vst3Controller::initialize (FUnknown* context)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // A second initialize without a terminate in between
                                               // fails rather than replacing the held instance.
                                               if (instance != nullptr)
                                                   return kResultFalse;
                                               const auto result = EditControllerEx1::initialize (context);
                                               if (result != kResultOk)
                                                   return result;
                                               // If no instance can be created, initialize reports
                                               // failure and registers no parameters.
                                               auto own = ProcessorInstance::create();
                                               if (own == nullptr)
                                                   return kResultFalse;
                                               // The instance must be held before addParameters and
                                               // addProgramList, because both read it through the
                                               // instance member.
                                               hold (std::move (own));
                                               addParameters();
                                               addProgramList();
                                               return kResultOk;
                                           });
    }

    tresult PLUGIN_API Vst3Controller::terminate()
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Releasing the instance here lets a later
                                               // initialize pass the instance != nullptr check; it
                                               // also stops the instance announcing loads to a
                                               // controller that is shutting down.
                                               hold (nullptr);
                                               parameters.removeAll();
                                               return EditControllerEx1::terminate();
                                           });
    }

    // The load announcer is moved from the old instance to the new one, and editForwarder is
    // pointed at the new one. Passing nullptr only detaches the old instance.
    void Vst3Controller::hold (std::shared_ptr<ProcessorInstance> next)
    {
        if (instance != nullptr)
            instance->setLoadAnnouncer (nullptr);
        editForwarder.follow (next);
        instance = std::move (next);
        if (instance != nullptr)
            instance->setLoadAnnouncer (this);
    }

    void Vst3Controller::addParameters()
    {
        const auto& table = instance->parameters();
        for (uint32_t index = 0; index < table.size(); ++index)
        {
            const auto& exposed = *table.at (index);
            auto& parameter = exposed.parameter();
            // Automatable parameters get kCanAutomate; all others start with no flags.
            auto flags = parameter.isAutomatable() ? Vst::ParameterInfo::kCanAutomate : 0;
            // A choice names each of its values: hosts offer them as a list.
            if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr)
                flags |= Vst::ParameterInfo::kIsList;
            // The ID comes from the table's own numbering, not the loop index. Titles are cut to
            // 128 and 8 characters. VST3 counts steps as intervals, so a stepped parameter with 3
            // states gets stepCount 2, and a continuous one gets 0.
            const auto info =
                infoFor (table.numberOf (exposed), parameter.getName (128), parameter.getName (8), parameter.getLabel(),
                         exposed.isStepped() ? exposed.stepCount() - 1 : 0, parameter.getDefaultValue(), flags);
            parameters.addParameter (new ProcessorParameter (info, instance, index));
        }

        // Bypass is a two-state switch: stepCount 1, default 0.0 (off), flagged kIsBypass so hosts
        // treat it as the bypass control.
        parameters.addParameter (
            new BypassParameter (infoFor (bypassParameterId, "Bypass", "Bypass", {}, 1, 0.0,
                                          Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass),
                                 instance));

        // Program is registered only when there are at least two programs. Its stepCount is
        // programs - 1, so with 5 programs, normalised k/4 selects program k.
        const auto programs = instance->processor().getNumPrograms();
        if (programs > 1)
            parameters.addParameter (
                new ProgramParameter (infoFor (programParameterId, "Program", "Program", {}, programs - 1, 0.0,
                                               Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsProgramChange |
                                                   Vst::ParameterInfo::kIsList),
                                      instance));
    }

    // Always adds the root unit. It is linked to a program list, whose ID reuses
    // programParameterId, only when there are at least two programs; otherwise it gets
    // kNoProgramListId and nothing else is added.
    void Vst3Controller::addProgramList()
    {
        auto& processor = instance->processor();
        const auto programs = processor.getNumPrograms();
        const auto listId = programs > 1 ? static_cast<Vst::ProgramListID> (programParameterId) : Vst::kNoProgramListId;
        Vst::String128 name{};
        HostText::write ("Root Unit", name);
        addUnit (new Vst::Unit (name, Vst::kRootUnitId, Vst::kNoParentUnitId, listId));
        if (programs <= 1)
            return;
        HostText::write ("Factory Presets", name);
        auto* list = new Vst::ProgramList (name, listId, Vst::kRootUnitId);
        // Programs are added in index order, so a position in this list matches the Program
        // parameter's step.
        for (int program = 0; program < programs; ++program)
        {
            HostText::write (processor.getProgramName (program), name);
            list->addProgram (name);
        }
        EditControllerEx1::addProgramList (list);
    }

    tresult PLUGIN_API Vst3Controller::notify (Vst::IMessage* message)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Messages without an instance token, and any
                                               // message while no instance is held, go to the base
                                               // class unchanged.
                                               const auto token = InstanceMessage::read (message);
                                               if (!token.has_value() || instance == nullptr)
                                                   return EditControllerEx1::notify (message);
                                               auto component = ProcessorInstance::find (*token);
                                               // A token that names no live instance fails, and the
                                               // controller keeps its current instance.
                                               if (component == nullptr)
                                                   return kResultFalse;
                                               hold (std::move (component));
                                               // Marking the instance as adopted makes
                                               // setComponentState skip loading, because the
                                               // component loads its state into this same instance.
                                               adopted = true;
                                               return kResultOk;
                                           });
    }

    tresult PLUGIN_API Vst3Controller::disconnect (Vst::IConnectionPoint* other)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Back to an instance of its own: the component's
                                               // may be going.
                                               if (adopted)
                                                   if (auto own = ProcessorInstance::create())
                                                   {
                                                       hold (std::move (own));
                                                       adopted = false;
                                                   }
                                               return EditControllerEx1::disconnect (other);
                                           });
    }

    tresult PLUGIN_API Vst3Controller::setComponentState (IBStream* state)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Fails when there is no instance (before initialize
                                               // or after terminate) or no stream.
                                               if (instance == nullptr || state == nullptr)
                                                   return kResultFalse;
                                               // The component has loaded it into the very instance.
                                               if (adopted)
                                                   return kResultOk;
                                               // Not adopted: the controller's own instance must
                                               // read the component's saved state for itself.
                                               return ComponentState::load (*instance, state) ? kResultOk
                                                                                              : kResultFalse;
                                           });
    }

    Vst::ParamValue PLUGIN_API Vst3Controller::getParamNormalized (Vst::ParamID tag)
    {
        return format_core::guardHostCall (0.0,
                                           [&]
                                           {
                                               // The static_cast relies on every parameter
                                               // registered by addParameters being a
                                               // ControllerParameter. An unknown tag reads as 0.0.
                                               auto* parameter =
                                                   static_cast<ControllerParameter*> (getParameterObject (tag));
                                               return parameter != nullptr ? parameter->current() : 0.0;
                                           });
    }

    tresult PLUGIN_API Vst3Controller::setParamNormalized (Vst::ParamID tag, Vst::ParamValue value)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               auto* parameter =
                                                   static_cast<ControllerParameter*> (getParameterObject (tag));
                                               // NaN and infinite values are rejected. Finite
                                               // values are clamped to the normalised range, so 1.2
                                               // becomes 1.0 and -0.1 becomes 0.0.
                                               if (parameter == nullptr || !std::isfinite (value))
                                                   return kResultFalse;
                                               parameter->takeHostValue (std::clamp (value, 0.0, 1.0));
                                               return kResultOk;
                                           });
    }

    tresult PLUGIN_API Vst3Controller::getParamStringByValue (Vst::ParamID tag, Vst::ParamValue valueNormalized,
                                                              Vst::String128 string)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // A null buffer or a non-finite value fails here.
                                               // Otherwise the base class finds the parameter by
                                               // tag and calls its toString.
                                               if (string == nullptr || !std::isfinite (valueNormalized))
                                                   return kResultFalse;
                                               return EditControllerEx1::getParamStringByValue (tag, valueNormalized,
                                                                                                string);
                                           });
    }

    tresult PLUGIN_API Vst3Controller::getParamValueByString (Vst::ParamID tag, Vst::TChar* string,
                                                              Vst::ParamValue& valueNormalized)
    {
        // The base class finds the parameter by tag and converts through its fromString. An
        // unknown tag or unparsed text fails.
        return format_core::guardHostCall (
            tresult{kResultFalse},
            [&]() -> tresult { return EditControllerEx1::getParamValueByString (tag, string, valueNormalized); });
    }

    IPlugView* PLUGIN_API Vst3Controller::createView (FIDString name)
    {
        return format_core::guardHostCall (static_cast<IPlugView*> (nullptr),
                                           [&]() -> IPlugView*
                                           {
                                               // Only the editor view type is offered. With no
                                               // instance, or any other view name, the host gets
                                               // nullptr.
                                               if (instance == nullptr || name == nullptr ||
                                                   std::strcmp (name, Vst::ViewType::kEditor) != 0)
                                                   return nullptr;
                                               return createPlugView (instance->processor());
                                           });
    }

    void Vst3Controller::announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity&)
    {
        // A host restoring its saved state reads the values back itself (setComponentState
        // follows); any other load changed values behind the host's back, the Program's among
        // them, which the host reads again from getParamNormalized.
        if (origin == format_core::LoadOrigin::hostState || componentHandler == nullptr)
            return;
        componentHandler->restartComponent (Vst::kParamValuesChanged);
    }
} // namespace vst3_adapter
