#include "UiParameterForwarder.h"

#include <cmath>

namespace lv2_adapter
{
    UiParameterForwarder::UiParameterForwarder (juce::AudioProcessor& processorToWatch, const PortLayout& portLayout,
                                                LV2UI_Write_Function writeFunction, LV2UI_Controller hostController,
                                                const LV2UI_Touch* touch)
        : processor (processorToWatch), layout (portLayout), write (writeFunction), controller (hostController),
          touchFeature (touch != nullptr && touch->touch != nullptr ? touch : nullptr),
          uiThread (std::this_thread::get_id())
    {
        processor.addListener (this);
    }

    UiParameterForwarder::~UiParameterForwarder()
    {
        processor.removeListener (this);
        // Otherwise the host takes the parameter as held, and ignores its automation, for ever.
        for (const auto port : heldPorts)
            touchFeature->touch (touchFeature->handle, port, false);
    }

    void UiParameterForwarder::applyHostValue (uint32_t portIndex, float plainValue)
    {
        const auto* port = layout.parameterAt (portIndex);
        if (port == nullptr || !std::isfinite (plainValue))
            return;

        const auto normalised = port->toNormalised (plainValue);
        auto& parameter = port->parameter();
        if (parameter.getValue() == normalised)
            return;
        const juce::ScopedValueSetter<bool> fromHost (applyingHostValue, true);
        // Notifying: the value tree's raw values and the editor's controls follow notified changes.
        parameter.setValueNotifyingHost (normalised);
    }

    bool UiParameterForwarder::isTheUsersChange (int index) const
    {
        return !applyingHostValue && std::this_thread::get_id() == uiThread && index >= 0 &&
               static_cast<uint32_t> (index) < layout.parameterCount();
    }

    void UiParameterForwarder::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
    {
        if (!isTheUsersChange (index) || write == nullptr)
            return;
        const auto parameter = static_cast<uint32_t> (index);
        const auto plain = layout.parameters()[parameter].toPlain (newValue);
        // Format 0: a control port's float.
        write (controller, layout.firstParameterIndex() + parameter, sizeof (float), 0, &plain);
    }

    void UiParameterForwarder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
    {
        touch (index, true);
    }

    void UiParameterForwarder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
    {
        touch (index, false);
    }

    void UiParameterForwarder::touch (int index, bool grabbed)
    {
        if (touchFeature == nullptr || !isTheUsersChange (index))
            return;
        const auto port = layout.firstParameterIndex() + static_cast<uint32_t> (index);
        touchFeature->touch (touchFeature->handle, port, grabbed);
        if (grabbed)
            heldPorts.insert (port);
        else
            heldPorts.erase (port);
    }
} // namespace lv2_adapter
