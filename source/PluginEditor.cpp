#include "PluginEditor.h"

#include "Theme.h"

#include <cmath>

CorvaneEditor::CorvaneEditor (CorvaneProcessor& corvane)
    : juce::AudioProcessorEditor (corvane), panel (corvane), presetMenu (corvane, prompt),
      tooltip (*this, tooltipDelayMilliseconds)
{
    setLookAndFeel (&laf);
    addAndMakeVisible (panel);
    panel.setBounds (0, 0, logicalWidth, logicalHeight);
    // Over the panel's controls and scaled with them.
    panel.addChildComponent (prompt);
    prompt.setBounds (panel.getLocalBounds());
    panel.onPresetMenuWanted = [this] (juce::Rectangle<int> screenArea) { presetMenu.showFor (panel, screenArea); };
    setResizable (true, true);
    setResizeLimits (615, 360, 1640, 960);
    getConstrainer()->setFixedAspectRatio ((double)logicalWidth / (double)logicalHeight);
    setSize (logicalWidth, logicalHeight);
    startTimer (TickPacer::activePeriodMilliseconds);
}

CorvaneEditor::~CorvaneEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void CorvaneEditor::paint (juce::Graphics& g)
{
    // The editor's background, and the panel's backdrop as JUCE would paint it through the
    // panel's transform and inside its bounds; the panel then adds only what changes.
    backdrop.draw (g, getLocalBounds(), panel.getTransform(),
                   [this] (juce::Graphics& picture)
                   {
                       picture.fillAll (Theme::bg);
                       picture.addTransform (panel.getTransform());
                       if (picture.reduceClipRegion (panel.getBounds()))
                           panel.paintBackdrop (picture);
                   });
}

void CorvaneEditor::visibilityChanged()
{
    if (isVisible())
        startTimer (TickPacer::activePeriodMilliseconds);
    else
        stopTimer();
}

// The panel keeps its logical bounds: a resize changes one transform and lays out nothing.
void CorvaneEditor::resized()
{
    panel.setTransform (juce::AffineTransform::scale ((float)getWidth() / (float)logicalWidth));
}

void CorvaneEditor::timerCallback()
{
    panel.followParameters();

    // Exchanging with 0 starts a new peak period on the audio side.
    auto& corvane = panel.processor;
    const auto left = corvane.peakLeft.exchange (0.0f);
    const auto right = corvane.peakRight.exchange (0.0f);
    const auto meterMoved = panel.meter.push (left, right);

    const auto displayMoved = panel.display.refreshIfChanged();

    // A host's tempo may drift by tiny amounts; only a real move repaints the header.
    const auto bpm = corvane.hostBpm.load();
    const auto tempoMoved = std::abs (bpm - panel.shownBpm) > 0.05f;
    if (tempoMoved)
    {
        panel.shownBpm = bpm;
        panel.repaint (panel.headerArea);
    }

    const auto audioThrough = left > 0.0f || right > 0.0f;
    const auto period =
        tickPacer.periodAfterTick (meterMoved || displayMoved || tempoMoved || audioThrough || outputLevelMoved());
    if (isTimerRunning() && getTimerInterval() != period)
        startTimer (period);
}

// The one parameter the display does not watch.
bool CorvaneEditor::outputLevelMoved()
{
    const auto level = panel.processor.parameters.getRawParameterValue ("output")->load();
    const auto moved = level != shownOutputLevel;
    shownOutputLevel = level;
    return moved;
}
