#pragma once

#include "HostExtensions.h"
#include "HostParameterEvent.h"
#include "ParameterChangeQueue.h"
#include "ParameterTable.h"

#include <ChangeOriginMarks.h>
#include <clap/events.h>
#include <HostValueWriter.h>
#include <ParameterModulation.h>

#include <atomic>
#include <memory>
#include <optional>

namespace clap_adapter
{
    // Carries parameter changes between the host and the processor.
    //
    // Host to processor: CLAP_EVENT_PARAM_VALUE events are set on the processor's
    // parameters (through HostValueWriter); CLAP_EVENT_PARAM_MOD events set a modulation offset through the
    // processor's ParameterModulation and leave the parameter's own value as it is.
    // process() applies them frame by frame (TimedInputEvents), flush() all at once.
    //
    // Processor to host: changes made elsewhere (the editor) reach the processor's listener
    // callbacks on whatever thread made them; they are queued without locking and given to the
    // host as output events at its next process() or flush(). When the host is not processing,
    // it is asked for a flush. Loads are not reported value by value: the host rescans them.
    //
    // A modulation stays until the host sends another amount for it: a reset, a deactivation
    // or a load leaves it, since the host goes on drawing and applying it.
    class ParameterEventBridge : private juce::AudioProcessorListener
    {
    public:
        // Changes made while `origins` marks their thread are the host's own or a load's, which
        // the host hears of otherwise: they are not reported.
        ParameterEventBridge (juce::AudioProcessor& processor, const format_core::ParameterTable& parameters,
                              const HostExtensions& host, const std::atomic<bool>& hostIsProcessing,
                              format_core::ChangeOriginMarks& origins);
        ~ParameterEventBridge() override;

        ParameterEventBridge (const ParameterEventBridge&) = delete;
        ParameterEventBridge& operator= (const ParameterEventBridge&) = delete;

        // What an event asks of a parameter, or nothing when there is nothing to act on: another
        // event space or type, a short event, an unknown id, a non-finite amount, or a modulation
        // of a parameter that takes none or of one note, port, channel or key (the processor has
        // no notes). Reads the event only; any thread.
        std::optional<HostParameterEvent> read (const clap_event_header_t* header) const noexcept;

        // These run on the audio thread while processing and never allocate. A value reaches the
        // processor's engine at once and its parameter at publishHostValues (HostValueWriter),
        // where the only lock on the way is taken: JUCE's own, uncontended parameter-listener
        // lock, once per parameter whose value really changed. A modulation takes none.
        void apply (const HostParameterEvent& event);
        // At the end of a process call: the parameters take the values the call gave them.
        void publishHostValues() { hostValues.publishStaged(); }
        // Every event of the list, in order, as if all were timed at one frame (flush).
        void applyInputEvents (const clap_input_events_t* events);
        void emitOutputEvents (const clap_output_events_t* events);

        // Whether changes wait for the host's next process() or flush(). Any thread.
        bool hasPendingChanges() const noexcept { return pending.load(); }

    private:
        // Per parameter, what could not be handed to the host and must be sent again.
        enum Undelivered : uint8_t
        {
            undeliveredValue = 1,
            undeliveredGestureEnd = 2,
        };

        void report (const ParameterChange& change);
        void markUndelivered (const ParameterChange& change) noexcept;
        void resendUndelivered (const clap_output_events_t& events);
        bool deliver (const clap_output_events_t& events, const ParameterChange& change);

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
        // Latency, program and parameter-info changes would need a host restart or
        // rescan, which the adapter does not ask for yet.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::AudioProcessor& processor;
        // Null when the processor takes no modulation; then no parameter is modulatable.
        format_core::ParameterModulation* const modulation;
        const format_core::ParameterTable& parameters;
        const HostExtensions& host;
        const std::atomic<bool>& hostIsProcessing;
        format_core::ChangeOriginMarks& origins;

        ParameterChangeQueue queue;
        std::unique_ptr<std::atomic<uint8_t>[]> undelivered;
        // Per parameter, whether the host got a gesture's begin and not yet its end: an
        // end whose begin never reached the host is not sent. Touched only by the one
        // thread that talks to the host at a time (process or flush).
        std::unique_ptr<bool[]> gestureOpenWithHost;

        format_core::HostValueWriter hostValues;
        std::atomic<bool> anyUndelivered{false};
        std::atomic<bool> flushRequested{false};
        std::atomic<bool> pending{false};
    };
} // namespace clap_adapter
