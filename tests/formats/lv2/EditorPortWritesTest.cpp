// The instance's ports and the editor's writes on their two threads, as with instance-access: the
// user drags a control on the UI's thread while the audio thread runs and the host carries each
// write to the port a run later. The port never pulls the parameter back during the drag, and at
// the end port and parameter agree. Run under ThreadSanitizer too (tools/run-sanitizer-tests.sh).

#include <ChangeOriginMarks.h>
#include <ControlPortInputs.h>
#include <EditorPortWrites.h>
#include <PortLayout.h>
#include <UiParameterForwarder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    class OneKnobProcessor : public juce::AudioProcessor
    {
    public:
        OneKnobProcessor()
        {
            addParameter (knob =
                              new juce::AudioParameterFloat (juce::ParameterID ("knob", 1), "Knob", 0.0f, 1.0f, 0.0f));
        }

        juce::AudioParameterFloat* knob;

        const juce::String getName() const override { return "OneKnob"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    // The host's side: the UI's writes, carried to the port on the audio thread.
    struct CarryingHost
    {
        std::atomic<float> lastWrite{0.0f};
        static void write (LV2UI_Controller controller, uint32_t, uint32_t size, uint32_t format, const void* buffer)
        {
            if (format == 0 && size == sizeof (float))
                static_cast<CarryingHost*> (controller)->lastWrite.store (*static_cast<const float*> (buffer));
        }
    };
} // namespace

TEST (Lv2EditorPortWrites, ADragOnTheUiThreadIsNeverPulledBackByTheAudioThreadsPort)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    OneKnobProcessor processor;
    const lv2_adapter::PortLayout layout (processor);
    format_core::ChangeOriginMarks marks;
    lv2_adapter::EditorPortWrites editorWrites (layout.parameterCount(), 48000.0);
    lv2_adapter::ControlPortInputs controls (layout, editorWrites, marks);
    CarryingHost host;
    float port = 0.0f;
    controls.connect (0, &port);
    controls.apply (0);

    constexpr int steps = 200;
    std::atomic<bool> dragging{true};
    std::atomic<int> pulledBack{0};
    std::thread audio (
        [&]
        {
            auto highest = 0.0f;
            while (dragging.load())
            {
                // A run late: the write the UI made before this run reaches the port now.
                port = host.lastWrite.load();
                controls.apply (64);
                const auto value = processor.knob->get();
                if (value < highest)
                    pulledBack.fetch_add (1);
                highest = std::max (highest, value);
                std::this_thread::yield();
            }
        });

    {
        lv2_adapter::UiParameterForwarder forwarder (processor, layout, marks, &editorWrites, CarryingHost::write,
                                                     &host, nullptr);
        processor.knob->beginChangeGesture();
        for (int step = 1; step <= steps; ++step)
        {
            *processor.knob = static_cast<float> (step) / steps;
            std::this_thread::yield();
        }
        processor.knob->endChangeGesture();
        dragging.store (false);
        audio.join();
    }

    port = host.lastWrite.load();
    controls.apply (64);
    EXPECT_EQ (pulledBack.load(), 0) << "the port pulled the dragged parameter back";
    EXPECT_FLOAT_EQ (port, 1.0f);
    EXPECT_FLOAT_EQ (processor.knob->get(), port) << "port and parameter disagree after the drag";
}
