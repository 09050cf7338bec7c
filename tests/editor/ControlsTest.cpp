// The controls and their parameters: user changes reach the processor's listeners
// inside gestures; parameter changes from anywhere reach the controls on the next tick.

#include "EditorTestSupport.h"

#include <thread>

namespace
{
    // What the host would hear about, in order: "begin 1", "value 1", "end 1".
    class GestureLog : public juce::AudioProcessorListener
    {
    public:
        // Logs only the parameter index: the float is ignored, so the several value notifications
        // a single drag can produce arrive as the same "value N" text and add folds them into one
        // entry.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            add ("value " + juce::String (index));
        }
        // Required by the listener interface; changes that are not parameter changes are left out
        // of the log.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            add ("begin " + juce::String (index));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            add ("end " + juce::String (index));
        }

        // Repeated values collapsed into one entry.
        juce::StringArray events;

    private:
        // Drops an event only when it equals the last one logged. So "value 1, value 1" becomes
        // one entry, but "value 1, value 3, value 1" keeps all three.
        void add (const juce::String& event)
        {
            if (events.isEmpty() || events[events.size() - 1] != event)
                events.add (event);
        }
    };

    // Vertical drag: up raises the value; 220 px cover the whole range.
    void dragVertically (juce::Slider& slider, float pixelsUp)
    {
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // Press, one drag step and release all happen at the same x. Screen y grows downward, so
        // translating by -pixelsUp moves the pointer up.
        slider.mouseDown (mouseAt (slider, centre, centre, button, 1, false));
        slider.mouseDrag (mouseAt (slider, centre.translated (0.0f, -pixelsUp), centre, button, 1, true));
        slider.mouseUp (mouseAt (slider, centre.translated (0.0f, -pixelsUp), centre, {}, 1, true));
    }

    void doubleClick (juce::Slider& slider)
    {
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        slider.mouseDoubleClick (
            mouseAt (slider, centre, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2, false));
    }
} // namespace

// Listens from construction to destruction. The listener is removed in the destructor body, before
// the log member is destroyed, so the processor never calls a dead listener.
class ControlsTest : public EditorTest
{
protected:
    ControlsTest() { processor.addListener (&log); }
    ~ControlsTest() override { processor.removeListener (&log); }

    GestureLog log;
};

TEST_F (ControlsTest, DraggingAKnobSetsItsParameterInsideOneGesture)
{
    // 110 px is half of the 220 px range, so resonance goes from 0.25 to 0.75.
    dragVertically (panel().resonanceKnob.slider, 110.0f);

    EXPECT_NEAR (rawValue ("resonance"), 0.75f, 1e-4f) << "half of the 220 px travel from 0.25";
    // Exactly one value entry, because add collapses the repeats a drag may produce.
    EXPECT_EQ (log.events.joinIntoString (", "), "begin 1, value 1, end 1");
}

// The host closes the editor while the user still holds a knob: the gesture begun ends with
// it, or the host would take the parameter as held (and ignore its automation) for ever.
TEST_F (ControlsTest, ClosingTheEditorMidDragEndsTheGesture)
{
    auto& slider = panel().resonanceKnob.slider;
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // No mouseUp follows, so the only thing that can end this gesture is the editor being
    // destroyed.
    slider.mouseDown (mouseAt (slider, centre, centre, button, 1, false));
    slider.mouseDrag (mouseAt (slider, centre.translated (0.0f, -40.0f), centre, button, 1, true));

    // Destroying the editor mid-drag must still produce the closing "end 1".
    editor.reset();
    EXPECT_EQ (log.events.joinIntoString (", "), "begin 1, value 1, end 1");
}

TEST_F (ControlsTest, DoubleClickReturnsAKnobToItsParametersDefault)
{
    const struct
    {
        const char* id;
        // Held by reference, so each row drives the real knob on the panel. The index is the
        // parameter index the log reports. Output uses raw dB values (-12, default 0).
        Knob& knob;
        int index;
        float moved, defaultValue;
    } rows[] = {
        {"filter", panel().filterKnob, 0, 0.7f, 0.0f},
        {"resonance", panel().resonanceKnob, 1, 0.9f, 0.25f},
        {"output", panel().outputKnob, 5, -12.0f, 0.0f},
    };
    for (const auto& row : rows)
    {
        setParameter (row.id, row.moved);
        // The tick moves the knob to the new value, so the double-click has something to reset.
        // Clearing the log afterwards leaves only the double-click's gesture to check.
        tick();
        log.events.clear();

        doubleClick (row.knob.slider);

        EXPECT_NEAR (rawValue (row.id), row.defaultValue, 1e-5f) << row.id;
        const auto i = juce::String (row.index);
        EXPECT_EQ (log.events.joinIntoString (", "), "begin " + i + ", value " + i + ", end " + i) << row.id;
    }
}

TEST_F (ControlsTest, ChoosingADelayTimeSetsTheChoiceInsideOneGesture)
{
    // Selected synchronously, so the gesture and the value are logged before the next line runs.
    panel().delayTimeBox.setSelectedId (4, juce::sendNotificationSync);

    EXPECT_EQ (rawValue ("delayTime"), 3.0f) << "\"1/16\", the fourth choice";
    EXPECT_EQ (log.events.joinIntoString (", "), "begin 3, value 3, end 3");
}

TEST_F (ControlsTest, HostChangesReachTheControlsOnTheNextTickOnly)
{
    // setParameter does not reach the controls directly. The box and knob keep their old text and
    // value until a tick.
    setParameter ("delayTime", 0.0f);
    setParameter ("output", -6.0f);
    EXPECT_EQ (panel().delayTimeBox.getText(), "1/8 D") << "nothing moves between ticks";
    EXPECT_EQ (panel().outputKnob.slider.getValue(), 0.0);

    tick();
    EXPECT_EQ (panel().delayTimeBox.getText(), "1/4");
    EXPECT_NEAR (panel().outputKnob.slider.getValue(), -6.0, 1e-4);
    // A control following a host change must not look like a user edit to the host.
    EXPECT_FALSE (log.events.joinIntoString (", ").contains ("begin")) << "following starts no gesture";
}

TEST_F (ControlsTest, AKnobFollowsAParameterSetOnAnotherThreadWithinOneTick)
{
    auto* filter = processor.parameters.getParameter ("filter");
    // Joined at once, so the value is already stored before the checks. The knob still shows 0
    // until a tick: the update reaches it through the tick, not through a callback on that thread.
    std::thread audioThread ([filter] { filter->setValueNotifyingHost (0.8f); });
    audioThread.join();

    EXPECT_EQ (panel().filterKnob.slider.getValue(), 0.0);
    tick();
    // -1 + 2 × 0.8 = 0.6, as a linear -1 to +1 range gives.
    EXPECT_NEAR (panel().filterKnob.slider.getValue(), 0.6, 1e-6);
    EXPECT_EQ (panel().filterKnob.slider.getTextFromValue (panel().filterKnob.slider.getValue()), "HP 833 Hz")
        << "0.8 normalised is +0.6";
}
