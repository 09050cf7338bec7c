// Editor cost on the message thread (Google Benchmark): `editor_bench`.
// A full repaint with the software renderer at scale 1 and 2, and one timer tick with
// only the meter moving, with and without painting the region it invalidates.

#include "PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
    // A lively setting: filter off centre with resonance, some delay and reverb.
    struct LiveEditor
    {
        LiveEditor()
        {
            for (const auto& [id, value] : {std::pair{"filter", -0.32f}, std::pair{"resonance", 0.55f},
                                            std::pair{"delay", 0.38f}, std::pair{"reverb", 0.3f}})
            {
                auto* parameter = processor.parameters.getParameter (id);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            }
            editor.stopTimer();
            processor.peakLeft = 0.56f;
            processor.peakRight = 0.47f;
            editor.timerCallback();
        }

        CorvaneProcessor processor;
        CorvaneEditor editor{processor};
    };

    void fullRepaint (benchmark::State& state)
    {
        const auto scale = (float)state.range (0) / 100.0f;
        LiveEditor live;
        live.editor.setSize (juce::roundToInt (820.0f * scale), juce::roundToInt (480.0f * scale));
        juce::Image image (juce::Image::RGB, live.editor.getWidth(), live.editor.getHeight(), false,
                           juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            live.editor.paintEntireComponent (g, true);
        }
    }
    BENCHMARK (fullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

    // The meter moves, nothing else changes: the tick's own work.
    void timerTick (benchmark::State& state)
    {
        LiveEditor live;
        float peak = 0.5f;
        for (auto _ : state)
        {
            peak = peak > 0.9f ? 0.1f : peak + 0.01f;
            live.processor.peakLeft = peak;
            live.processor.peakRight = peak * 0.8f;
            live.editor.timerCallback();
        }
    }
    BENCHMARK (timerTick)->Unit (benchmark::kMicrosecond);

    // The tick and the repaint a window would then make: the meter's 58 x 160 region,
    // painted through the whole component tree as a peer repaints a dirty region.
    void timerTickWithMeterRepaint (benchmark::State& state)
    {
        LiveEditor live;
        juce::Image image (juce::Image::RGB, 820, 480, false, juce::SoftwareImageType());
        const auto meterArea = live.editor.getPanel().meter.getBounds();
        float peak = 0.5f;
        for (auto _ : state)
        {
            peak = peak > 0.9f ? 0.1f : peak + 0.01f;
            live.processor.peakLeft = peak;
            live.processor.peakRight = peak * 0.8f;
            live.editor.timerCallback();

            juce::Graphics g (image);
            g.reduceClipRegion (meterArea);
            live.editor.paintEntireComponent (g, true);
        }
    }
    BENCHMARK (timerTickWithMeterRepaint)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
