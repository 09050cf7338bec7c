/*
 * Implements the two handler calls that do work: each performEdit appends its parameter id and
 * ignores the value, and queries succeed only for FUnknown and IComponentHandler.
 */
#include "EditRecorder.h"

Steinberg::tresult PLUGIN_API EditRecorder::performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue)
{
    performed.push_back (id);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API EditRecorder::queryInterface (const Steinberg::TUID wanted, void** object)
{
    if (object == nullptr)
        return Steinberg::kInvalidArgument;
    using Steinberg::FUnknownPrivate::iidEqual;
    if (iidEqual (wanted, Steinberg::FUnknown::iid) || iidEqual (wanted, Steinberg::Vst::IComponentHandler::iid))
    {
        *object = static_cast<Steinberg::Vst::IComponentHandler*> (this);
        return Steinberg::kResultOk;
    }
    *object = nullptr;
    return Steinberg::kNoInterface;
}
