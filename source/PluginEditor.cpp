#include "PluginEditor.h"

#include "Theme.h"

#include <cmath>

CorvaneEditor::CorvaneEditor (CorvaneProcessor& corvane)
    : juce::AudioProcessorEditor (corvane), panel (corvane), tooltipWindow (this, 700)
{
    setLookAndFeel (&laf);
    addAndMakeVisible (panel);
    panel.setBounds (0, 0, logicalWidth, logicalHeight);
    setResizable (true, true);
    setResizeLimits (615, 360, 1640, 960);
    getConstrainer()->setFixedAspectRatio ((double)logicalWidth / (double)logicalHeight);
    setSize (logicalWidth, logicalHeight);
    startTimer (33);
}

CorvaneEditor::~CorvaneEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void CorvaneEditor::paint (juce::Graphics& g) { g.fillAll (Theme::bg); }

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
    panel.meter.push (left, right);

    panel.display.refreshIfChanged();

    // A host's tempo may drift by tiny amounts; only a real move repaints the header.
    const auto bpm = corvane.hostBpm.load();
    if (std::abs (bpm - panel.shownBpm) > 0.05f)
    {
        panel.shownBpm = bpm;
        panel.repaint (panel.headerArea);
    }
}
