#include "ParameterEventBridge.h"

#include <algorithm>
#include <cmath>

namespace clap_adapter
{
    namespace
    {
        // Room for a whole state load's worth of changes and then some; a change that
        // still finds the queue full is sent again later with the current value.
        size_t queueCapacityFor (uint32_t parameterCount)
        {
            return std::max<size_t> (1024, 4 * static_cast<size_t> (parameterCount));
        }

        clap_event_header_t headerFor (uint32_t size, uint16_t type)
        {
            clap_event_header_t header{};
            header.size = size;
            header.time = 0;
            header.space_id = CLAP_CORE_EVENT_SPACE_ID;
            header.type = type;
            header.flags = 0;
            return header;
        }
    } // namespace

    ParameterEventBridge::ParameterEventBridge (juce::AudioProcessor& processorToWatch,
                                                const format_core::ParameterTable& parameterTable,
                                                const HostExtensions& hostToTell,
                                                const std::atomic<bool>& processingFlag,
                                                format_core::ChangeOriginMarks& originMarks)
        : processor (processorToWatch),
          modulation (dynamic_cast<format_core::ParameterModulation*> (&processorToWatch)), parameters (parameterTable),
          host (hostToTell), hostIsProcessing (processingFlag), origins (originMarks),
          queue (queueCapacityFor (parameterTable.size())),
          undelivered (std::make_unique<std::atomic<uint8_t>[]> (parameterTable.size())),
          gestureOpenWithHost (std::make_unique<bool[]> (parameterTable.size())),
          hostValues (processorToWatch, originMarks)
    {
        for (uint32_t i = 0; i < parameters.size(); ++i)
            undelivered[i].store (0);
        processor.addListener (this);
    }

    ParameterEventBridge::~ParameterEventBridge() { processor.removeListener (this); }

    //==============================================================================
    std::optional<HostParameterEvent> ParameterEventBridge::read (const clap_event_header_t* header) const noexcept
    {
        if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            return std::nullopt;

        if (header->type == CLAP_EVENT_PARAM_VALUE && header->size >= sizeof (clap_event_param_value_t))
        {
            const auto& event = *reinterpret_cast<const clap_event_param_value_t*> (header);
            const auto* parameter = parameters.find (event.param_id);
            if (parameter == nullptr || !std::isfinite (event.value))
                return std::nullopt;
            return HostParameterEvent{HostParameterEvent::Kind::value, header->time, parameter, event.value};
        }

        if (header->type == CLAP_EVENT_PARAM_MOD && header->size >= sizeof (clap_event_param_mod_t))
        {
            const auto& event = *reinterpret_cast<const clap_event_param_mod_t*> (header);
            // -1 everywhere is the wildcard: the modulation holds for the whole instance.
            const auto global = event.note_id == -1 && event.port_index == -1 && event.channel == -1 && event.key == -1;
            const auto* parameter = parameters.find (event.param_id);
            if (!global || modulation == nullptr || parameter == nullptr || !parameter->isModulatable() ||
                !std::isfinite (event.amount))
                return std::nullopt;
            return HostParameterEvent{HostParameterEvent::Kind::modulation, header->time, parameter, event.amount};
        }

        return std::nullopt;
    }

    void ParameterEventBridge::apply (const HostParameterEvent& event)
    {
        const auto& parameter = *event.parameter;
        switch (event.kind)
        {
            case HostParameterEvent::Kind::value:
                hostValues.write (parameter.parameter(), parameter.toNormalised (event.amount));
                break;
            case HostParameterEvent::Kind::modulation:
                modulation->setModulationOffset (parameter.parameter().getParameterIndex(),
                                                 parameter.toNormalisedOffset (event.amount));
                break;
        }
    }

    void ParameterEventBridge::applyInputEvents (const clap_input_events_t* events)
    {
        if (events == nullptr || events->size == nullptr || events->get == nullptr)
            return;

        const auto count = events->size (events);
        for (uint32_t i = 0; i < count; ++i)
            if (const auto event = read (events->get (events, i)))
                apply (*event);
        publishHostValues();
    }

    //==============================================================================
    void ParameterEventBridge::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
    {
        if (origins.callingThreadIsMarked())
            return;

        if (const auto* parameter = parameters.at (static_cast<uint32_t> (index)))
            report ({ParameterChange::Kind::value, static_cast<uint32_t> (index), parameter->toExposed (newValue)});
    }

    void ParameterEventBridge::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
    {
        if (parameters.at (static_cast<uint32_t> (index)) != nullptr)
            report ({ParameterChange::Kind::gestureBegin, static_cast<uint32_t> (index), 0.0});
    }

    void ParameterEventBridge::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
    {
        if (parameters.at (static_cast<uint32_t> (index)) != nullptr)
            report ({ParameterChange::Kind::gestureEnd, static_cast<uint32_t> (index), 0.0});
    }

    void ParameterEventBridge::report (const ParameterChange& change)
    {
        if (!queue.push (change))
            markUndelivered (change);
        // Set before looking at hostIsProcessing, which stopProcessing clears before
        // looking at this: one of the two sides always sees the other and asks for a flush.
        pending.store (true);

        // While processing, the next block picks the change up anyway. One request
        // stands until the host has answered it.
        if (!hostIsProcessing.load() && !flushRequested.exchange (true))
            host.requestParameterFlush();
    }

    void ParameterEventBridge::markUndelivered (const ParameterChange& change) noexcept
    {
        uint8_t lost = 0;
        switch (change.kind)
        {
            case ParameterChange::Kind::value:
                lost = undeliveredValue;
                break;
            case ParameterChange::Kind::gestureEnd:
                lost = undeliveredGestureEnd;
                break;
            case ParameterChange::Kind::gestureBegin:
                // Not sent again: the values that follow would reach the host first.
                // Hosts take values without a gesture around them, and the gesture's
                // end is then dropped as well (deliver).
                return;
        }

        undelivered[change.parameterIndex].fetch_or (lost);
        anyUndelivered.store (true);
        pending.store (true);
    }

    //==============================================================================
    void ParameterEventBridge::emitOutputEvents (const clap_output_events_t* events)
    {
        // Without a list to write to, the changes wait for the next call that has one.
        if (events == nullptr || events->try_push == nullptr)
            return;

        // Each flag is read before it is written: a read is free, while a write of a
        // sequentially consistent flag costs a locked instruction, and this runs on every
        // block, where they are nearly always clear already.
        if (flushRequested.load())
            flushRequested.store (false);
        if (pending.load())
            pending.store (false);

        ParameterChange change;
        while (queue.pop (change))
            if (!deliver (*events, change))
                markUndelivered (change);

        if (anyUndelivered.load() && anyUndelivered.exchange (false))
            resendUndelivered (*events);
    }

    void ParameterEventBridge::resendUndelivered (const clap_output_events_t& events)
    {
        for (uint32_t index = 0; index < parameters.size(); ++index)
        {
            const auto lost = undelivered[index].exchange (0);
            if ((lost & undeliveredValue) != 0)
            {
                const ParameterChange latest{ParameterChange::Kind::value, index,
                                             parameters.at (index)->currentValue()};
                if (!deliver (events, latest))
                    markUndelivered (latest);
            }
            if ((lost & undeliveredGestureEnd) != 0)
            {
                const ParameterChange end{ParameterChange::Kind::gestureEnd, index, 0.0};
                if (!deliver (events, end))
                    markUndelivered (end);
            }
        }
    }

    bool ParameterEventBridge::deliver (const clap_output_events_t& events, const ParameterChange& change)
    {
        const auto id = parameters.at (change.parameterIndex)->id();

        if (change.kind == ParameterChange::Kind::value)
        {
            clap_event_param_value_t event{};
            event.header = headerFor (sizeof (event), CLAP_EVENT_PARAM_VALUE);
            event.param_id = id;
            event.cookie = nullptr;
            // -1: the value holds for every note, port, channel and key.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.value;
            return events.try_push (&events, &event.header);
        }

        const auto begins = change.kind == ParameterChange::Kind::gestureBegin;
        auto& open = gestureOpenWithHost[change.parameterIndex];
        // A host can't end what it never saw begin, nor begin one gesture twice.
        if (begins == open)
            return true;

        clap_event_param_gesture_t event{};
        event.header =
            headerFor (sizeof (event), begins ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END);
        event.param_id = id;
        if (!events.try_push (&events, &event.header))
            return false;
        open = begins;
        return true;
    }
} // namespace clap_adapter
