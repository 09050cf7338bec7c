// Corvane.vst3 through a raw host of our own: what JUCE's VST3 host hides.

#include "RawVst3Host.h"
#include "TimedEventRender.h"
#include "Vst3TimedPointRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
    using namespace Steinberg;

    // These are the parameter ids as the plug-in reports them; the third test checks delayTimeId,
    // bypassId and programId against getParameterInfo.
    constexpr Vst::ParamID filterId = 872991608, delayTimeId = 1678378736, bypassId = 1652125811,
                           programId = 1886548852;

    std::vector<uint8_t> fixture()
    {
        // A missing file yields no bytes, and the size assertion in the first test catches that
        // before setState sees them.
        std::ifstream file (CORVANE_VST3_FIXTURES "/juce-wrapper-component-state.bin", std::ios::binary);
        return {std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>()};
    }

    std::string text (const Vst::String128 field)
    {
        std::string out;
        // Each UTF-16 unit is cut to a char, which keeps ASCII names such as the divisions below
        // intact; reading stops at the first zero or after 128 units.
        for (int i = 0; i < 128 && field[i] != 0; ++i)
            out += static_cast<char> (field[i]);
        return out;
    }

    std::vector<float> noise (size_t frames, unsigned seed)
    {
        std::vector<float> samples (frames);
        // Each sample advances a wrapping linear congruential state. For a 32-bit unsigned,
        // shifting out 8 bits leaves 24, and dividing by 16777216 gives a value in [0, 1), so the
        // samples lie in [-0.5, 0.5). The same seed gives the same noise on every run.
        for (auto& sample : samples)
            sample = static_cast<float> ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
        return samples;
    }
} // namespace

TEST (Vst3OwnAdapter, LoadsTheStateJucesWrapperSaved)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);
    const auto bytes = fixture();
    // Checking the fixture's exact size makes a changed file fail here rather than show up as
    // wrong values.
    ASSERT_EQ (bytes.size(), 353u);
    ASSERT_EQ (host->setState (bytes), kResultOk);

    // The values that build showed (its parameter values, and Bypass On in its trailer).
    const struct
    {
        Vst::ParamID id;
        double normalised;
    } expected[] = {{872991608, 0.25},  {157452366, 0.5},  {95467907, 0.5}, {1678378736, 1.0},
                    {1213131218, 0.25}, {1141971201, 1.0}, {bypassId, 1.0}, {programId, 0.0}};
    // The values are read back from the controller, which setState feeds with the same bytes once
    // the component has accepted them.
    for (const auto& row : expected)
        EXPECT_NEAR (host->controller().getParamNormalized (row.id), row.normalised, 1e-6) << row.id;
}

TEST (Vst3OwnAdapter, RefusesBrokenStatesAndChangesNothing)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);
    ASSERT_EQ (host->setState (fixture()), kResultOk);
    const auto before = host->state();

    std::vector<uint8_t> lyingLength (8, 0);
    const uint8_t sixteenMebi[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    // Eight zero bytes, an 8-byte length that the row name calls 16 MiB, and the 15-byte mark make
    // 31 bytes, far fewer than the length claims.
    lyingLength.insert (lyingLength.end(), std::begin (sixteenMebi), std::end (sixteenMebi));
    const std::string mark = "JUCEPrivateData";
    lyingLength.insert (lyingLength.end(), mark.begin(), mark.end());

    auto truncatedTree = fixture();
    // This removes one byte, 30 from the end.
    truncatedTree.erase (truncatedTree.end() - 30);
    // This keeps only the first 40 bytes of the saved state.
    auto documentOnlyBroken = std::vector<uint8_t> (before.begin(), before.begin() + 40);

    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"the 31-byte state whose trailer claims 16 MiB", lyingLength},
                 {"a trailer whose tree lost a byte", truncatedTree},
                 {"a document cut short", documentOnlyBroken},
                 {"one byte", {0x3c}},
                 {"nothing but the trailer's name", std::vector<uint8_t> (mark.begin(), mark.end())}};
    for (const auto& row : cases)
    {
        EXPECT_EQ (host->setState (row.bytes), kResultFalse) << row.name;
        // Refusal alone is not enough: the component's state must stay byte for byte as it was.
        EXPECT_EQ (host->state(), before) << row.name;
    }
}

TEST (Vst3OwnAdapter, DescribesDelayTimeAsAListAndBypassAndProgram)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);
    auto& controller = host->controller();
    // The plug-in exposes eight parameters; the rows below check indices 3, 6 and 7.
    ASSERT_EQ (controller.getParameterCount(), 8);

    // A list's stepCount is its entry count less one: 3 steps give Delay Time's four divisions,
    // and 15 give the program list's 16 programs.
    const struct
    {
        int32 index;
        Vst::ParamID id;
        int32 stepCount;
        int32 flags;
    } rows[] = {
        {3, delayTimeId, 3, Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsList},
        {6, bypassId, 1, Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass},
        {7, programId, 15,
         Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsProgramChange | Vst::ParameterInfo::kIsList}};
    for (const auto& row : rows)
    {
        Vst::ParameterInfo info{};
        ASSERT_EQ (controller.getParameterInfo (row.index, info), kResultOk);
        EXPECT_EQ (info.id, row.id);
        EXPECT_EQ (info.stepCount, row.stepCount) << row.id;
        EXPECT_EQ (info.flags, row.flags) << row.id;
    }

    const char* divisions[] = {"1/4", "1/8 D", "1/8", "1/16"};
    for (int step = 0; step < 4; ++step)
    {
        Vst::String128 name{};
        // step / 3.0 walks the normalised values 0, 1/3, 2/3 and 1, one for each division.
        ASSERT_EQ (controller.getParamStringByValue (delayTimeId, step / 3.0, name), kResultOk);
        EXPECT_EQ (text (name), divisions[step]);
    }

    auto* units = host->units();
    ASSERT_NE (units, nullptr);
    Vst::ProgramListInfo list{};
    ASSERT_EQ (units->getProgramListCount(), 1);
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.id, static_cast<Vst::ProgramListID> (programId));
    EXPECT_EQ (list.programCount, 16);
}

// Each point takes effect at its own offset: a call with points inside it renders what calls
// split at those points render, bit for bit. Each row also renders what a plug-in that applies
// only each parameter's last point of a call, at the call's start, would give, and that must
// differ: otherwise the points change nothing audible and the equality would prove nothing.
TEST (Vst3OwnAdapter, PointsInsideABlockSoundAsCallsSplitThere)
{
    using Vst3TimedPointRender::Delivery;
    constexpr Vst::ParamID outputId = 1141971201, resonanceId = 157452366;
    constexpr uint32_t callSize = 1024;

    std::vector<Vst3TimedPointRender::Point> everySixtyFourFrames;
    // This gives frames 64 through 960, 15 points in all, with values 0.34, 0.38 and so on up to
    // 0.9.
    for (size_t frame = 64; frame < callSize; frame += 64)
        everySixtyFourFrames.push_back ({frame, outputId, 0.3 + 0.04 * static_cast<double> (frame / 64)});

    // With 2048 input frames there are two calls: 1023 is the first call's last frame, and the
    // points at 1500 and 1800 fall in the second call.
    const struct
    {
        const char* what;
        std::vector<Vst3TimedPointRender::Point> points;
    } rows[] = {
        {"the filter moved twice and Bypass engaged in one call",
         {{100, filterId, 0.2}, {700, filterId, 0.9}, {900, bypassId, 1.0}}},
        {"the output level stepped every 64 frames", everySixtyFourFrames},
        {"two parameters at one offset, a point on the call's last frame, a second call's points",
         {{300, filterId, 0.1},
          {300, resonanceId, 0.8},
          {1023, filterId, 0.95},
          {1500, resonanceId, 0.0},
          {1800, filterId, 0.4}}},
        {"Bypass on and off again within a call", {{200, bypassId, 1.0}, {600, bypassId, 0.0}}},
    };

    // The two channels use different seeds, and each holds 2 * callSize frames, so every row spans
    // two calls.
    const auto input = Vst3TimedPointRender::Channels{noise (2 * callSize, 7), noise (2 * callSize, 11)};
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto within = Vst3TimedPointRender::render (input, callSize, row.points, Delivery::withinCalls);
        const auto split = Vst3TimedPointRender::render (input, callSize, row.points, Delivery::callsSplitAtPoints);
        const auto lastOnly =
            Vst3TimedPointRender::render (input, callSize, row.points, Delivery::lastPointAtCallStart);
        ASSERT_TRUE (within.has_value() && split.has_value() && lastOnly.has_value());
        const auto length = input.front().size();
        // A result below the length means the renders differ somewhere; a result equal to the
        // length means they agree throughout.
        ASSERT_LT (TimedEventRender::firstDifference (*split, *lastOnly), length)
            << "the points at their offsets sound as the last points at the call's start, so equal renders would "
               "prove nothing";
        EXPECT_EQ (TimedEventRender::firstDifference (*within, *split), length)
            << "points inside a call sound other than calls split at them from that frame on";
    }
}

TEST (Vst3OwnAdapter, BypassFadesWithoutAClickAndLetsTheTailsRingOut)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);
    host->activate();
    // Echoes and the room well up, then bypass engages and the input stops.
    constexpr Vst::ParamID delayId = 95467907, reverbId = 1213131218;
    // One second at 48 kHz, of which the tone fills only the first 4800 frames (0.1 s), with zeros
    // after.
    std::vector<float> left (48000, 0.0f), right (48000, 0.0f);
    // A 220 Hz tone: its own steps are small, so a jump in the fade stands out.
    for (size_t i = 0; i < 4800; ++i)
        left[i] = right[i] =
            0.5f * static_cast<float> (std::sin (2.0 * 3.14159265358979 * 220.0 * static_cast<double> (i) / 48000.0));
    // Delay and reverb are set at the first frame of the first call, so echoes build up before
    // bypass engages.
    host->process (left, right, 0, 4096, {{delayId, 0, 0.8}, {reverbId, 0, 0.8}});
    // Bypass engages at offset 10 of the call that starts at 4096, which is frame 4106.
    host->process (left, right, 4096, 4096, {{bypassId, 10, 1.0}});
    // Calls start at 8192 and step up to 40960, so the last 2944 frames, from 45056 on, are never
    // processed.
    for (size_t first = 8192; first + 4096 <= left.size(); first += 4096)
        host->process (left, right, first, 4096, {});

    // Bounded by the signal's own largest step before the fade (the tone stops at 4800).
    const auto largestStep = [&left] (size_t from, size_t to)
    {
        float step = 0.0f;
        for (size_t i = from; i < to; ++i)
            step = std::max (step, std::abs (left[i] - left[i - 1]));
        return step;
    };
    // The fade window ends at 4790, before the tone's own cut at 4800, whose jump would otherwise
    // count; the reference window, 2000 to 4096, holds the signal before bypass.
    EXPECT_LE (largestStep (4097, 4790), 1.5f * largestStep (2000, 4096)) << "the fade into bypass clicks";

    float tail = 0.0f;
    // Frames 16000 to 24000 come well after the input stopped at 4800, so anything above the
    // threshold there is what the delay and reverb left behind.
    for (size_t i = 16000; i < 24000; ++i)
        tail = std::max (tail, std::abs (left[i]));
    EXPECT_GT (tail, 1e-3f) << "the echoes and the room stopped when bypass engaged";
}
