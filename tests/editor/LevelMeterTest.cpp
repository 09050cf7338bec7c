// Ballistics per push (one push per editor tick) and the drawing at the main panel's
// size of 58 x 160: bar area y 28 ... 136, columns 19 px wide at x 8 and 31, 24
// segments of 3 px every 4.5 px, the lowest with its top at y 133.

#include "EditorTestSupport.h"

namespace
{
    constexpr float fullScale = 1.0f;

    juce::Image renderMeter (LevelMeter& meter) { return meter.createComponentSnapshot (meter.getLocalBounds()); }

    // Rows of an unbroken run of pure segment colour down one column, counted from the top.
    int countSegments (const juce::Image& image, int x, juce::Colour colour)
    {
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const bool match = pixelIs (image, x, y, colour);
            runs += match && !inRun ? 1 : 0;
            inRun = match;
        }
        return runs;
    }

    // The segment tops, bottom up: 133, 128.5, ... 29.5. Row ceil(top) is fully inside.
    int segmentRow (int index) { return (int)std::ceil (133.0f - 4.5f * (float)index); }
} // namespace

TEST (LevelMeterBallistics, RisesAtOnceFallsAndHoldsItsPeak)
{
    LevelMeter meter;
    EXPECT_EQ (meter.getLevelDb (0), -60.0f);
    EXPECT_EQ (meter.getPeakDb (0), -60.0f);

    meter.push (fullScale, fullScale);
    EXPECT_EQ (meter.getLevelDb (0), 0.0f);
    EXPECT_EQ (meter.getPeakDb (1), 0.0f);

    // Silence from here: 1.2 dB per tick for the level; the mark holds 45 ticks
    // including the one that set it, then falls 0.8 dB per tick.
    const struct
    {
        int silentTicks;
        float level, peak;
    } rows[] = {
        {1, -1.2f, 0.0f},    {44, -52.8f, 0.0f},  {45, -54.0f, -0.8f},   {46, -55.2f, -1.6f},
        {49, -58.8f, -4.0f}, {50, -60.0f, -4.8f}, {118, -60.0f, -59.2f}, {119, -60.0f, -60.0f},
    };
    int ticks = 0;
    for (const auto& row : rows)
    {
        for (; ticks < row.silentTicks; ++ticks)
            meter.push (0.0f, 0.0f);
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_NEAR (meter.getLevelDb (c), row.level, 1e-3f) << "after " << row.silentTicks << " silent ticks";
            EXPECT_NEAR (meter.getPeakDb (c), row.peak, 1e-3f) << "after " << row.silentTicks << " silent ticks";
        }
    }
}

TEST (LevelMeterBallistics, ConvertsLinearPeaksToDecibelsPerChannel)
{
    LevelMeter meter;
    meter.push (0.5f, 0.25f);
    EXPECT_NEAR (meter.getLevelDb (0), -6.0206f, 1e-3f);
    EXPECT_NEAR (meter.getLevelDb (1), -12.0412f, 1e-3f);

    // A new, higher peak during the hold replaces the mark at once; a lower one does not.
    meter.push (0.1f, 0.5f);
    EXPECT_NEAR (meter.getPeakDb (0), -6.0206f, 1e-3f);
    EXPECT_NEAR (meter.getPeakDb (1), -6.0206f, 1e-3f);
    EXPECT_NEAR (meter.getLevelDb (0), -7.2206f, 1e-3f);

    // Anything at or below -60 dB is the floor.
    LevelMeter quiet;
    quiet.push (1e-4f, 0.0f);
    EXPECT_EQ (quiet.getLevelDb (0), -60.0f);
    EXPECT_EQ (quiet.getLevelDb (1), -60.0f);
}

TEST (LevelMeterDrawing, ANewMeterShowsTwoColumnsOf24UnlitSegments)
{
    LevelMeter meter;
    meter.setSize (58, 160);
    const auto image = renderMeter (meter);

    const struct
    {
        int x;
        int segments;
    } columns[] = {{8, 24}, {17, 24}, {26, 24}, {27, 0}, {30, 0}, {31, 24}, {49, 24}, {50, 0}};
    for (const auto& column : columns)
        EXPECT_EQ (countSegments (image, column.x, Theme::grid), column.segments) << "column x " << column.x;

    EXPECT_TRUE (pixelIs (image, 17, 30, Theme::grid)) << "top segment from y 29.5";
    EXPECT_FALSE (pixelIs (image, 17, 28, Theme::grid)) << "nothing above the top segment";
    EXPECT_TRUE (pixelIs (image, 17, 135, Theme::grid)) << "lowest segment down to y 136";
    EXPECT_FALSE (pixelIs (image, 17, 136, Theme::grid)) << "nothing below the lowest segment";
}

TEST (LevelMeterDrawing, FullScaleLightsTheSegmentsUpToTheZeroDecibelLine)
{
    LevelMeter meter;
    meter.setSize (58, 160);
    meter.push (fullScale, fullScale);
    const auto image = renderMeter (meter);

    for (const int x : {17, 40})
    {
        // 22 lit below the 0 dB line (y 37.8); the 2 above it stay dark.
        EXPECT_EQ (countSegments (image, x, Theme::grid), 2) << "column x " << x;
        // The ramp: -30 dB and below in meterLow, 0 dB in meterHigh.
        EXPECT_TRUE (pixelIs (image, x, segmentRow (0), Theme::meterLow));
        EXPECT_TRUE (pixelIs (image, x, segmentRow (10), Theme::meterLow));
        // The mark at 0 dB, 1.5 px from y 37.8, covers row 38.
        EXPECT_TRUE (pixelIs (image, x, 38, Theme::meterHigh));
    }
    // Segment 15's top is at y 65.5, p = (65.5 - y(0)) / (y(-30) - y(0)) = 0.564: between violet and cyan.
    const auto y0 = 136.0f - 108.0f * 60.0f / 66.0f;
    const auto y30 = 136.0f - 108.0f * 30.0f / 66.0f;
    const auto p = (65.5f - y0) / (y30 - y0);
    EXPECT_TRUE (
        pixelIs (image, 17, segmentRow (15), Theme::meterMid.interpolatedWith (Theme::meterLow, (p - 0.3f) / 0.7f), 1));
}

TEST (LevelMeterDrawing, MarkTurnsHotOnlyWithin0Point1DecibelOfFullScale)
{
    // -0.05 dB: the mark spans y 37.90 ... 39.40 and covers row 38 whole, in meterHigh.
    LevelMeter hot;
    hot.setSize (58, 160);
    hot.push (juce::Decibels::decibelsToGain (-0.05f), 0.0f);
    EXPECT_TRUE (pixelIs (renderMeter (hot), 17, 38, Theme::meterHigh));

    // -0.2 dB: y 38.145 ... 39.645, so row 39 is 0.645 covered by Theme::text at 0xCC, over
    // the lit segment that fills rows 39 and 40.
    LevelMeter warm;
    warm.setSize (58, 160);
    warm.push (juce::Decibels::decibelsToGain (-0.2f), 0.0f);
    const auto image = renderMeter (warm);
    const auto segment = image.getPixelAt (17, 40);
    const auto expected = segment.overlaidWith (Theme::text.withAlpha (0.8f * 0.645f));
    EXPECT_TRUE (pixelIs (image, 17, 39, expected, 3));
}

TEST (LevelMeterDrawing, ZeroDecibelTickSitsLeftOfTheColumnsAtRow37)
{
    LevelMeter meter;
    meter.setSize (58, 160);
    const auto image = renderMeter (meter);
    const auto tick = image.getPixelAt (6, 37);
    EXPECT_GT (tick.getBrightness(), image.getPixelAt (6, 36).getBrightness() + 0.1f);
    EXPECT_GT (tick.getBrightness(), image.getPixelAt (6, 38).getBrightness() + 0.1f);
}

// Each push repaints the meter only when what it shows moved: a meter at rest, or one whose
// level is down while its mark holds, costs the editor no repaint.
TEST (LevelMeterRepaints, OnlyWhenTheLevelsOrTheMarksMove)
{
    LevelMeter meter;
    meter.setBounds (0, 0, 58, 160);
    // A hidden component repaints nothing at all.
    meter.setVisible (true);
    auto& spy = RepaintSpy::attachTo (meter);

    // A quiet peak (-56.5 dB): its level is down at the floor in three ticks, well within the
    // 45 ticks its mark stands.
    constexpr float quietPeak = 0.0015f;
    struct Row
    {
        const char* what;
        float peak;
        int pushes;
        bool repaints;
    };
    const Row rows[] = {
        {"silence into a meter at rest", 0.0f, 5, false},
        {"a new peak", quietPeak, 1, true},
        {"the level falls", 0.0f, 3, true},
        {"the level at the floor, the mark holding", 0.0f, 40, false},
        {"the mark's hold ends and it falls", 0.0f, 2, true},
        {"the mark falls to the floor", 0.0f, 10, true},
        {"both at rest again", 0.0f, 1, false},
    };
    for (const auto& row : rows)
    {
        spy.clear();
        for (int push = 0; push < row.pushes; ++push)
            meter.push (row.peak, row.peak);
        EXPECT_EQ (spy.wholeComponent || !spy.areas.empty(), row.repaints) << row.what;
    }
}
