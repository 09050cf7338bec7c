// The display at the main panel's size, 712 x 160: plot (14, 30, 684, 104).

#include "EditorTestSupport.h"

namespace
{
    juce::Image renderDisplay (MainPanel& panel)
    {
        return panel.display.createComponentSnapshot (panel.display.getLocalBounds());
    }

    // Unbroken runs of pure `colour` along one row, as [first, last] columns, right to left.
    std::vector<juce::Range<int>> runsFromTheRight (const juce::Image& image, int y, juce::Colour colour)
    {
        std::vector<juce::Range<int>> runs;
        int end = -1;
        for (int x = image.getWidth() - 1; x >= -1; --x)
        {
            const bool match = x >= 0 && pixelIs (image, x, y, colour);
            if (match && end < 0)
                end = x;
            if (!match && end >= 0)
            {
                runs.push_back ({x + 1, end + 1});
                end = -1;
            }
        }
        return runs;
    }

    float chipWidth (const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (Theme::mono (11.0f, true), text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth() + 22.0f;
    }
} // namespace

TEST_F (EditorTest, DisplayGridLinesSitWhereTheAxesPutThem)
{
    // At +1 the curve hugs the bottom edge over most of the band and leaves the grid clear.
    setParameter ("filter", 1.0f);
    tick();
    const auto image = renderDisplay (panel());
    const auto major = Theme::grid.brighter (0.35f);

    const struct
    {
        const char* what;
        int x, y;
        juce::Colour colour;
    } rows[] = {
        {"50 Hz", 104, 40, Theme::grid},  {"100 Hz", 173, 40, major},       {"200 Hz", 242, 40, Theme::grid},
        {"1 kHz", 401, 40, major},        {"10 kHz", 629, 40, major},       {"100 Hz, plot top", 173, 30, major},
        {"+12 dB", 300, 47, Theme::grid}, {"-12 dB", 300, 82, Theme::grid}, {"-36 dB", 300, 116, Theme::grid},
    };
    for (const auto& row : rows)
        EXPECT_TRUE (pixelIs (image, row.x, row.y, row.colour)) << row.what;

    EXPECT_FALSE (pixelIs (image, 173, 29, major)) << "nothing above the plot";
    EXPECT_FALSE (pixelIs (image, 174, 40, major)) << "one pixel wide";
    EXPECT_FALSE (pixelIs (image, 300, 48, Theme::grid)) << "one pixel high";
}

TEST_F (EditorTest, DisplayChipsAreLaidFromTheRightEndOfTheHeaderRow)
{
    // All inactive: their top outlines are pure Theme::stroke along row 9.
    const auto image = renderDisplay (panel());
    auto runs = runsFromTheRight (image, 9, Theme::stroke);
    runs.erase (std::remove_if (runs.begin(), runs.end(), [] (auto r) { return r.getStart() < 200; }), runs.end());
    ASSERT_EQ (runs.size(), 3u);

    // The outline's straight part lies within its 2 px rounded corners.
    float right = 698.0f;
    const char* texts[] = {"VERB  0%", "DLY  1/8 D  0%", "RES  25%"};
    for (size_t i = 0; i < 3; ++i)
    {
        const auto left = right - chipWidth (texts[i]);
        EXPECT_NEAR (runs[i].getEnd(), right - 2.0f, 1.5f) << texts[i];
        EXPECT_NEAR (runs[i].getStart(), left + 2.0f, 1.5f) << texts[i];
        right = left - 8.0f;
    }
}

TEST_F (EditorTest, DisplayChipLightsWhenItsAmountPassesAHalfPercent)
{
    const struct
    {
        float reverb;
        bool lit;
    } rows[] = {{0.004f, false}, {0.006f, true}};
    for (const auto& row : rows)
    {
        setParameter ("reverb", row.reverb);
        tick();
        // The VERB chip's right outline, column 697, in its middle row.
        const auto image = renderDisplay (panel());
        EXPECT_EQ ((bool)pixelIs (image, 697, 17, Theme::stroke), !row.lit) << "reverb " << row.reverb;
    }
}

TEST_F (EditorTest, DisplayRepaintsOnlyWhenOneOfItsFiveParametersChanges)
{
    auto& display = panel().display;
    auto& spy = RepaintSpy::attachTo (display);

    const struct
    {
        const char* change;
        std::function<void()> apply;
        bool repaints;
    } rows[] = {
        {"nothing", [] {}, false},
        {"output", [this] { setParameter ("output", -12.0f); }, false},
        {"delay", [this] { setParameter ("delay", 0.5f); }, true},
        {"filter moved and back",
         [this]
         {
             setParameter ("filter", 0.3f);
             setParameter ("filter", 0.0f);
         },
         false},
        {"filter", [this] { setParameter ("filter", -0.5f); }, true},
        {"resonance", [this] { setParameter ("resonance", 0.9f); }, true},
        {"delayTime", [this] { setParameter ("delayTime", 3.0f); }, true},
        {"reverb", [this] { setParameter ("reverb", 0.2f); }, true},
    };
    for (const auto& row : rows)
    {
        spy.clear();
        row.apply();
        tick();
        EXPECT_EQ (spy.wholeComponent, row.repaints) << row.change;
    }
    display.setCachedComponentImage (nullptr);
}

TEST_F (EditorTest, DisplayCurveTakesTheColourOfTheFiltersSide)
{
    // Without resonance the pass band sits at 0 dB, y 64.67: the 1.8 px curve covers row 64 whole.
    setParameter ("resonance", 0.0f);
    const struct
    {
        float filter;
        juce::Colour colour;
    } rows[] = {{0.0f, Theme::textMuted}, {0.5f, Theme::accent}, {-0.5f, Theme::cool}};
    for (const auto& row : rows)
    {
        setParameter ("filter", row.filter);
        tick();
        // Far from the cutoff on the pass side the curve runs flat: 20 Hz side for low-pass, 20 kHz for high-pass.
        const int x = row.filter > 0.0f ? 690 : 30;
        const auto image = renderDisplay (panel());
        int y = 30;
        while (y < 134 && !pixelIs (image, x, y, row.colour, 2))
            ++y;
        EXPECT_LT (y, 134) << "no curve pixel of " << hex (row.colour) << " at x " << x << " for filter " << row.filter;
    }
}
