#include "RenderScenarios.h"

#include "HostValues.h"
#include "ParameterIds.h"

#include <algorithm>

namespace RenderScenarios
{
    namespace
    {
        using Event = TimedEventRender::Event;
        using Delivery = TimedEventRender::Delivery;
        using Signal = RenderScenario::Signal;

        // A host's automation lane: a value every step frames from one end of a ramp to the other.
        std::vector<Event> ramp (Event::Kind kind, clap_id id, double from, double to, size_t firstFrame,
                                 size_t lastFrame, size_t step)
        {
            std::vector<Event> events;
            for (size_t frame = firstFrame; frame <= lastFrame; frame += step)
            {
                const auto where =
                    static_cast<double> (frame - firstFrame) / static_cast<double> (lastFrame - firstFrame);
                events.push_back ({frame, kind, id, from + (to - from) * where});
            }
            return events;
        }

        // Several lanes played together, in the frame order a host sends them.
        std::vector<Event> together (std::vector<std::vector<Event>> lanes)
        {
            std::vector<Event> events;
            for (auto& lane : lanes)
                events.insert (events.end(), lane.begin(), lane.end());
            std::stable_sort (events.begin(), events.end(),
                              [] (const Event& a, const Event& b) { return a.frame < b.frame; });
            return events;
        }

        // Where the filter's cutoff moves, glibc's tanf (the filter's prewarping in
        // BipolarFilter::updateCoefficients) differs between the two processors: measured over 2^20
        // arguments from 0 to 0.45 pi, 1.2 % come out one float apart on ARM64 and x86-64, and
        // neither is the correctly rounded tangent, so no replacement keeps x86-64's output. The
        // filter carries that last bit on, to at most 1.6e-7 (-136 dBFS) in these renders; this
        // bound leaves room for little more. Where the cutoff stands still, every bit is the same.
        constexpr float tanfRounding = 4.0e-7f;

        constexpr auto value = Event::Kind::value;
        constexpr auto modulation = Event::Kind::modulation;

        const std::vector<RenderScenario::Setting> everyStage = {
            {ParamId::filter, HostValue::filter (-0.3)},
            {ParamId::resonance, 0.6},
            {ParamId::delay, 0.5},
            {ParamId::delayTime, HostValue::dottedEighth},
            {ParamId::reverb, 0.4},
            {ParamId::output, HostValue::output (-3.0)},
        };

        std::vector<RenderScenario> makeAll()
        {
            return {
                {"demo-defaults",
                 "the demo phrase with the defaults, calls of 512",
                 Signal::demoPhrase,
                 48000.0,
                 512,
                 {},
                 {},
                 Delivery::withinCalls,
                 0.0f},
                {"demo-every-stage",
                 "the demo phrase through every stage, calls of 256",
                 Signal::demoPhrase,
                 48000.0,
                 256,
                 everyStage,
                 {},
                 Delivery::withinCalls,
                 0.0f},
                {"demo-filter-sweep",
                 "the demo phrase, the filter automated from low-pass to high-pass within calls of 480",
                 Signal::demoPhrase, 48000.0, 480, everyStage,
                 ramp (value, ParamId::filter, HostValue::filter (-0.9), HostValue::filter (0.9), 0, 150000, 1500),
                 Delivery::withinCalls, tanfRounding},
                {"demo-resonance-reverb-split",
                 "the demo phrase, resonance and reverb automated, calls split at every event", Signal::demoPhrase,
                 48000.0, 1024, everyStage,
                 together ({ramp (value, ParamId::resonance, 0.0, 1.0, 100, 120100, 2400),
                            ramp (value, ParamId::reverb, 1.0, 0.1, 700, 150700, 3000)}),
                 Delivery::callsSplitAtEvents, 0.0f},
                {"demo-filter-modulated",
                 "the demo phrase, the filter and the output level modulated by a host's modulator", Signal::demoPhrase,
                 48000.0, 128, everyStage,
                 together ({ramp (modulation, ParamId::filter, -0.8, 0.8, 0, 96000, 300),
                            ramp (modulation, ParamId::output, 0.0, -12.0, 48000, 144000, 4000)}),
                 Delivery::withinCalls, tanfRounding},
                {"noise-44k1-delay-automated",
                 "noise and impulses at 44.1 kHz, the delay and its time automated, calls of 64",
                 Signal::noiseWithImpulses, 44100.0, 64, everyStage,
                 together ({ramp (value, ParamId::delay, 0.0, 1.0, 0, 88200, 441),
                            ramp (value, ParamId::delayTime, 1.0, 3.0, 22050, 66150, 22050)}),
                 Delivery::withinCalls, 0.0f},
                {"noise-96k-modulated-split",
                 "noise and impulses at 96 kHz, resonance and reverb modulated, calls split at events",
                 Signal::noiseWithImpulses, 96000.0, 1000, everyStage,
                 together ({ramp (modulation, ParamId::resonance, 0.0, 0.4, 0, 150000, 1250),
                            ramp (modulation, ParamId::reverb, 0.5, -0.3, 333, 120333, 4000)}),
                 Delivery::callsSplitAtEvents, 0.0f},
                {"noise-8k-calls-of-7",
                 "noise and impulses at 8 kHz, every stage, calls of 7",
                 Signal::noiseWithImpulses,
                 8000.0,
                 7,
                 everyStage,
                 {},
                 Delivery::withinCalls,
                 0.0f},
            };
        }
    } // namespace

    const std::vector<RenderScenario>& all()
    {
        static const auto scenarios = makeAll();
        return scenarios;
    }
} // namespace RenderScenarios
