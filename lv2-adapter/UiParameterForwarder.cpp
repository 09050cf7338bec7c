/*
 * Forwards the editor's parameter changes and gestures to an LV2 host, and applies the host's port
 * values back to the processor. The constructor registers the object as a listener on the
 * processor. Each listener callback passes through isTheUsersChange, which turns away
 * host-applied, marked, off-thread and out-of-range changes, before writePort sends a plain value
 * through the host's write function or touch reports a grab. The held array is indexed by
 * parameter number, which is the port index minus the first parameter port. It is shared between
 * touch and applyHostValue, so a control the user holds ignores host values. The applyingHostValue
 * flag stops a value applied from the host from being written back to it.
 */
#include "UiParameterForwarder.h"

#include <cmath>

namespace lv2_adapter
{
    // The touch feature is kept only when both the struct and its callback are present, so later
    // code checks only touchFeature against null. The constructing thread becomes the UI thread
    // that every later write and touch is compared with. make_unique<bool[]> value-initialises
    // held, so every parameter starts as not held.
    UiParameterForwarder::UiParameterForwarder (juce::AudioProcessor& processorToWatch, const PortLayout& portLayout,
                                                const format_core::ChangeOriginMarks& marks,
                                                EditorPortWrites* instancesEditorWrites,
                                                LV2UI_Write_Function writeFunction, LV2UI_Controller hostController,
                                                const LV2UI_Touch* touch)
        : processor (processorToWatch), layout (portLayout), origins (marks), editorWrites (instancesEditorWrites),
          write (writeFunction), controller (hostController),
          touchFeature (touch != nullptr && touch->touch != nullptr ? touch : nullptr),
          uiThread (std::this_thread::get_id()), held (std::make_unique<bool[]> (portLayout.parameterCount()))
    {
        processor.addListener (this);
    }

    UiParameterForwarder::~UiParameterForwarder()
    {
        // Stops the processor's callbacks before the object goes away, so none reaches a forwarder
        // that is being destroyed.
        processor.removeListener (this);
        for (uint32_t parameter = 0; parameter < layout.parameterCount(); ++parameter)
        {
            // editorWrites gets a release for every parameter, held or not, while the host below
            // gets one only for a parameter marked held.
            if (editorWrites != nullptr)
                editorWrites->touch (parameter, false);
            // Otherwise the host takes the parameter as held, and ignores its automation, for ever.
            if (held[parameter] && touchFeature != nullptr)
                touchFeature->touch (touchFeature->handle, layout.firstParameterIndex() + parameter, false);
        }
    }

    // portIndex is an LV2 port index, not a parameter number. The || conditions short-circuit: a
    // null port, meaning the port is not a parameter, returns before held is indexed, so the
    // subtraction only runs for a parameter port. NaN and infinite values are dropped before any
    // conversion.
    void UiParameterForwarder::applyHostValue (uint32_t portIndex, float plainValue)
    {
        const auto* port = layout.parameterAt (portIndex);
        // With instance-access the instance's own port applies the value; an event arriving
        // here may be late or an echo of the editor's own write, and would undo newer values.
        if (editorWrites != nullptr || port == nullptr || !std::isfinite (plainValue) ||
            held[portIndex - layout.firstParameterIndex()])
            return;

        const auto normalised = port->toNormalised (plainValue);
        auto& parameter = port->parameter();
        // An equal value returns without any notification, so a host echoing the current value
        // causes no listener calls.
        if (parameter.getValue() == normalised)
            return;
        // setValueNotifyingHost calls the processor's listeners synchronously, including
        // audioProcessorParameterChanged here. The flag makes isTheUsersChange refuse that call,
        // and the setter restores the flag on return.
        const juce::ScopedValueSetter<bool> fromHost (applyingHostValue, true);
        // Notifying: the value tree's raw values and the editor's controls follow notified changes.
        parameter.setValueNotifyingHost (normalised);
    }

    // The write function may only be used on the UI thread, so a call from any other thread does
    // nothing. It writes every parameter regardless of held state or origin marks, without going
    // through isTheUsersChange.
    void UiParameterForwarder::writeEveryParameter()
    {
        if (std::this_thread::get_id() != uiThread)
            return;
        for (uint32_t parameter = 0; parameter < layout.parameterCount(); ++parameter)
            writePort (parameter, layout.parameters()[parameter].parameter().getValue());
    }

    // index is the processor's parameter index, used directly as the layout's parameter number. A
    // negative or too-large index fails, as does a change on another thread, under an origin mark,
    // or made by applyHostValue.
    bool UiParameterForwarder::isTheUsersChange (int index) const
    {
        return !applyingHostValue && !origins.callingThreadIsMarked() && std::this_thread::get_id() == uiThread &&
               index >= 0 && static_cast<uint32_t> (index) < layout.parameterCount();
    }

    // Without a write function nothing is sent, and editorWrites is not told either. The port is
    // the first parameter port plus the parameter number: with parameters starting at port 4,
    // parameter 2 goes to port 6. editorWrites hears the plain value before the host does.
    void UiParameterForwarder::writePort (uint32_t parameter, float normalisedValue)
    {
        if (write == nullptr)
            return;
        const auto plain = layout.parameters()[parameter].toPlain (normalisedValue);
        if (editorWrites != nullptr)
            editorWrites->wrote (parameter, plain);
        // Format 0: a control port's float.
        write (controller, layout.firstParameterIndex() + parameter, sizeof (float), 0, &plain);
    }

    // newValue is the normalised value the listener reports; writePort converts it to the port's
    // plain range.
    void UiParameterForwarder::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
    {
        if (isTheUsersChange (index))
            writePort (static_cast<uint32_t> (index), newValue);
    }

    void UiParameterForwarder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
    {
        touch (index, true);
    }

    void UiParameterForwarder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
    {
        touch (index, false);
    }

    // Gestures pass the same filter as value changes, so a gesture on another thread or during a
    // host-applied change is neither recorded nor sent. held is updated even when there is neither
    // editorWrites nor a touch feature, because applyHostValue consults it.
    void UiParameterForwarder::touch (int index, bool grabbed)
    {
        if (!isTheUsersChange (index))
            return;
        const auto parameter = static_cast<uint32_t> (index);
        held[parameter] = grabbed;
        if (editorWrites != nullptr)
            editorWrites->touch (parameter, grabbed);
        if (touchFeature != nullptr)
            touchFeature->touch (touchFeature->handle, layout.firstParameterIndex() + parameter, grabbed);
    }
} // namespace lv2_adapter
