// The editor window: size and scaling, the tick's tempo badge, tooltips and colours
// sampled from a rendering at scale 1.

#include "EditorTestSupport.h"

TEST_F (EditorTest, OpensAtTheLogicalSizeWithAResizeCorner)
{
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 820, 480));
    // At the logical size the panel is drawn untransformed, at scale 1.
    EXPECT_TRUE (panel().getTransform().isIdentity());
    EXPECT_TRUE (editor->isResizable());

    bool hasCorner = false;
    // Looks for the resize corner among the editor's direct children.
    for (auto* child : editor->getChildren())
        hasCorner = hasCorner || dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr;
    EXPECT_TRUE (hasCorner);
}

TEST_F (EditorTest, HostResizesScaleThePanelWithinLimitsAtAFixedAspectRatio)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    const struct
    {
        int requestedWidth, requestedHeight, width, height;
        float scale;
    } rows[] = {
        {1230, 720, 1230, 720, 1.5f},  {1230, 100, 1230, 720, 1.5f}, {400, 300, 615, 360, 0.75f},
        {3000, 2000, 1640, 960, 2.0f}, {820, 480, 820, 480, 1.0f},
    };
    for (const auto& row : rows)
    {
        // The final true stretches the right edge only, so the width leads and the height is
        // derived from it.
        constrainer->setBoundsForComponent (editor.get(), {0, 0, row.requestedWidth, row.requestedHeight}, false, false,
                                            false, true);
        EXPECT_EQ (editor->getWidth(), row.width) << row.requestedWidth << " x " << row.requestedHeight;
        EXPECT_EQ (editor->getHeight(), row.height) << row.requestedWidth << " x " << row.requestedHeight;
        EXPECT_TRUE (panel().getTransform() == juce::AffineTransform::scale (row.scale))
            << row.requestedWidth << " x " << row.requestedHeight;
        // Resizing changes only the panel's transform. Its bounds stay at the logical 820 × 480,
        // so no layout runs again.
        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 0, 820, 480)) << "never laid out again";
    }
}

TEST_F (EditorTest, HeaderRepaintsOnlyWhenTheTempoMovesMoreThanFiveHundredthsOfABeat)
{
    auto& p = panel();
    auto& spy = RepaintSpy::attachTo (p);
    // Zero means no tempo has been taken yet, so the first tick always differs from it.
    EXPECT_EQ (p.shownBpm, 0.0f) << "before the first tick";

    const struct
    {
        float hostBpm;
        bool repaints;
        float shown;
    } rows[] = {
        {124.0f, true, 124.0f},   // the first tick always takes the tempo
        {124.04f, false, 124.0f}, // drift below the threshold is never shown
        {124.06f, true, 124.06f}, // strictly more than 0.05 away
        {124.1f, false, 124.06f}, {124.02f, false, 124.06f}, {90.0f, true, 90.0f}, {90.0f, false, 90.0f},
    };
    for (const auto& row : rows)
    {
        spy.clear();
        processor.hostBpm = row.hostBpm;
        tick();
        EXPECT_EQ (spy.sawArea (p.headerArea), row.repaints) << row.hostBpm << " BPM";
        EXPECT_FLOAT_EQ (p.shownBpm, row.shown) << row.hostBpm << " BPM";
        EXPECT_FALSE (spy.sawArea (p.meter.getBounds())) << "a meter at rest repaints nothing";
    }
    // Clears the panel's cached component image that the spy used, before the fixture tears down.
    p.setCachedComponentImage (nullptr);
}

TEST_F (EditorTest, TickHandsThePublishedPeaksToTheMeterAndCollectsThem)
{
    processor.peakLeft = 0.5f;
    processor.peakRight = 1.0f;
    tick();
    // The peaks are linear amplitudes: 20·log10(0.5) ≈ -6.0206 dB and 20·log10(1.0) = 0 dB.
    EXPECT_NEAR (panel().meter.getLevelDb (0), -6.0206f, 1e-3f);
    EXPECT_NEAR (panel().meter.getLevelDb (1), 0.0f, 1e-6f);
    // The peaks are reset to 0 as they are read, so each published peak is handed to the meter
    // once.
    EXPECT_EQ (processor.peakLeft.load(), 0.0f) << "collected with an exchange";
    EXPECT_EQ (processor.peakRight.load(), 0.0f);

    tick();
    // With no new peak, one tick drops the left channel by 1.2 dB, from -6.0206 to -7.2206.
    EXPECT_NEAR (panel().meter.getLevelDb (0), -7.2206f, 1e-3f) << "no audio: the meter falls";
}

TEST_F (EditorTest, ControlsCarryTheirTooltips)
{
    auto& p = panel();
    const struct
    {
        juce::SettableTooltipClient& control;
        const char* tooltip;
    } rows[] = {
        {p.filterKnob.slider,
         "Filter: turn left for low-pass, right for high-pass. Centre is off. Double-click to reset."},
        {p.resonanceKnob.slider, "Resonance: boost at the filter cutoff. Higher settings scream."},
        {p.delayKnob.slider, "Delay: tempo-synced ping-pong. Turn it down and the repeats ring out."},
        {p.reverbKnob.slider, "Reverb: wash send. Higher settings also make the room bigger."},
        {p.outputKnob.slider, "Output level, -24 to +6 dB."},
        {p.delayTimeBox, "Delay time, synced to your project tempo."},
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.control.getTooltip(), row.tooltip);
}

TEST_F (EditorTest, LookAndFeelColourTableStylesTheStockComponents)
{
    auto& laf = editor->getLookAndFeel();
    const struct
    {
        int id;
        juce::Colour colour;
    } rows[] = {
        {juce::ComboBox::backgroundColourId, Theme::panelLight},
        {juce::ComboBox::outlineColourId, Theme::stroke},
        {juce::ComboBox::textColourId, Theme::text},
        {juce::ComboBox::arrowColourId, Theme::textMuted},
        {juce::PopupMenu::backgroundColourId, Theme::panelLight},
        {juce::PopupMenu::textColourId, Theme::text},
        {juce::PopupMenu::highlightedBackgroundColourId, Theme::accent.withAlpha ((juce::uint8)0x40)},
        {juce::PopupMenu::highlightedTextColourId, Theme::text},
        {juce::Label::textColourId, Theme::text},
        {juce::TextEditor::backgroundColourId, Theme::panelLight},
        {juce::TextEditor::textColourId, Theme::text},
        {juce::TextEditor::highlightColourId, Theme::accent.withAlpha ((juce::uint8)0x59)},
        {juce::TextEditor::outlineColourId, Theme::stroke},
        {juce::TextEditor::focusedOutlineColourId, Theme::accent},
        {juce::CaretComponent::caretColourId, Theme::accent},
        {juce::TooltipWindow::backgroundColourId, Theme::panelLight},
        {juce::TooltipWindow::textColourId, Theme::text},
        {juce::TooltipWindow::outlineColourId, Theme::accent.withAlpha ((juce::uint8)0x66)},
    };
    // Compared as hex strings, so a failure shows both colours readably. The id is printed in hex
    // to find the failing row.
    for (const auto& row : rows)
        EXPECT_EQ (hex (laf.findColour (row.id)), hex (row.colour))
            << "colour id 0x" << juce::String::toHexString (row.id);
}

TEST_F (EditorTest, RenderedColoursLandWhereTheDrawingPutsThem)
{
    // Full-scale peaks light the whole meter before the scale-1 rendering below.
    processor.peakLeft = 1.0f;
    processor.peakRight = 1.0f;
    tick();
    const auto image = render();

    // Editor coordinates: the meter is at (742, 58), the display at (20, 58), the filter
    // knob's slider at (68, 266) with its centre at (130, 328).
    const struct
    {
        const char* what;
        int x, y;
        juce::Colour colour;
    } rows[] = {
        {"tempo badge fill", 710, 29, Theme::bg},
        {"delay-time box body", 402, 431, Theme::bg},
        {"filter pointer, straight up at the centre", 129, 307, Theme::accent},
        {"filter pointer, second column", 130, 307, Theme::accent},
        {"meter: lowest lit segment", 742 + 17, 58 + 133, Theme::meterLow},
        {"meter: unlit top segment", 742 + 17, 58 + 30, Theme::grid},
        {"meter: 0 dB mark", 742 + 40, 58 + 38, Theme::meterHigh},
        {"display: 1 kHz line", 20 + 401, 58 + 40, Theme::grid.brighter (0.35f)},
    };
    for (const auto& row : rows)
        EXPECT_TRUE (pixelIs (image, row.x, row.y, row.colour)) << row.what;
}

TEST_F (EditorTest, BipolarKnobLeftOfCentreTurnsViolet)
{
    setParameter ("filter", -0.5f);
    tick();
    const auto image = render();
    // The pointer now points up and to the left (sliderPos 0.25, 292.5 degrees); its middle is at (111, 320).
    EXPECT_FALSE (pixelIs (image, 129, 307, Theme::accent));
    // The last argument allows a tolerance of 2, because this pixel lies on an angled, antialiased
    // edge.
    EXPECT_TRUE (pixelIs (image, 111, 320, Theme::cool, 2));
}

TEST_F (EditorTest, ScaledEditorDrawsTheSamePanelTwiceAsLarge)
{
    // Exactly 2× the logical size, so every sample point from the scale-1 test doubles.
    editor->setSize (1640, 960);
    tick();
    const auto image = render();
    EXPECT_EQ (image.getWidth(), 1640);
    EXPECT_TRUE (pixelIs (image, 2 * 710, 2 * 29, Theme::bg)) << "tempo badge fill";
    EXPECT_TRUE (pixelIs (image, 2 * 129, 2 * 307, Theme::accent)) << "filter pointer";
}

// Its timer drives what it shows, so a hidden editor's rests until it is shown again.
TEST (EditorTimer, RunsWhileTheEditorIsVisible)
{
    CorvaneProcessor processor;
    CorvaneEditor editor (processor);
    EXPECT_TRUE (editor.isTimerRunning()) << "from construction";
    editor.setVisible (true);
    EXPECT_TRUE (editor.isTimerRunning()) << "shown";
    // 33 ms is about 30 ticks a second.
    EXPECT_EQ (editor.getTimerInterval(), 33);
    editor.setVisible (false);
    EXPECT_FALSE (editor.isTimerRunning()) << "hidden";
    editor.setVisible (true);
    EXPECT_TRUE (editor.isTimerRunning()) << "shown again";
}

// Each tick wakes the host: once nothing the editor shows has moved for a second it ticks ten
// times a second, and at 30 again from the first tick that sees something move.
TEST_F (EditorTest, TicksSlowerOnceNothingMovesAndFastAgainWhenSomethingDoes)
{
    const auto restFor = [this] (int ticks)
    {
        for (int index = 0; index < ticks; ++index)
            tick();
    };
    // Reads the current interval, which the pacer changes between resting and active.
    const auto period = [this] { return editor->getTimerInterval(); };
    // Running, as in a host; nothing here runs JUCE's message loop, so only the ticks below come.
    editor->startTimer (TickPacer::activePeriodMilliseconds);
    // Settles the first tick's tempo and the output level it has not seen.
    restFor (2);

    struct Row
    {
        const char* what;
        std::function<void()> move;
    };
    const Row rows[] = {
        {"audio coming through", [this] { processor.peakLeft = 0.001f; }},
        {"a parameter the display shows", [this] { setParameter ("filter", 0.4f); }},
        {"the output level", [this] { setParameter ("output", -3.0f); }},
        {"the tempo", [this] { processor.hostBpm = 140.0f; }},
    };
    for (const auto& row : rows)
    {
        // 60 extra quiet ticks make sure the pacer rests whatever the previous row left behind.
        restFor (TickPacer::quietTicksBeforeResting + 60);
        EXPECT_EQ (period(), TickPacer::restingPeriodMilliseconds) << "at rest, before " << row.what;
        row.move();
        tick();
        EXPECT_EQ (period(), TickPacer::activePeriodMilliseconds) << "after " << row.what;
        // One tick short of the quiet count must still be active; the next quiet tick would let it
        // rest.
        restFor (TickPacer::quietTicksBeforeResting - 1);
        EXPECT_EQ (period(), TickPacer::activePeriodMilliseconds) << "a second less a tick after " << row.what;
    }
}
