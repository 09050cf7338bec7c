// The built Corvane.lv2 in our lilv host against the built Corvane.clap in ours: the same settings,
// signal, tempo and first block give the same samples.

#include "HostedLv2Instance.h"

#include "FormatComparison.h"

#include <gtest/gtest.h>

namespace
{
    using FormatComparison::Channels;
    using FormatComparison::Setting;

    constexpr auto boundedBlock = static_cast<uint32_t> (FormatComparison::blockSize);

    // As the CLAP is run: activated with the defaults, then the settings (here the ports) and the
    // tempo arrive with the first run.
    Channels renderThroughLv2 (const std::vector<Setting>& settings, const Channels& input, uint32_t runFrames)
    {
        Lv2HostWorld world;
        HostedLv2Instance lv2 (world, FormatComparison::sampleRate, boundedBlock);
        if (!lv2.isValid())
        {
            ADD_FAILURE() << "lilv made no instance of Corvane.lv2";
            return {};
        }
        lv2.activate();
        for (const auto& setting : settings)
            lv2.setControl (setting.id, setting.value);
        lv2.sendTempo (FormatComparison::tempoBpm);
        return lv2.render (input, runFrames);
    }
} // namespace

TEST (Lv2, OutputEqualsTheClapsSampleForSample)
{
    struct Row
    {
        const char* what;
        uint32_t runFrames;
    };
    const Row rows[] = {
        {"runs of the host's bound", boundedBlock},
        {"runs four times the bound, which the plug-in takes in pieces", 4 * boundedBlock},
    };

    const auto input = FormatComparison::testSignal (2);
    const auto& settings = FormatComparison::everyStageInUse();
    const auto clapOutput = FormatComparison::renderThroughClap (settings, input);
    ASSERT_TRUE (clapOutput != input) << "the settings changed nothing, so equal outputs would prove nothing";

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto difference =
            FormatComparison::compare (clapOutput, renderThroughLv2 (settings, input, row.runFrames));
        EXPECT_EQ (difference.differingSamples, 0) << difference;
    }
}

// The delay follows the host's tempo, which LV2 hosts send as time:Position on the transport port.
TEST (Lv2, TheDelayFollowsTheTempoOnTheTransportPort)
{
    const auto input = FormatComparison::testSignal (2);
    const std::vector<Setting> settings{{"delay", 0.5f}, {"delayTime", 0.0f}};
    const auto at120 = renderThroughLv2 (settings, input, boundedBlock);
    const auto clapAt120 = FormatComparison::renderThroughClap (settings, input);
    EXPECT_EQ (FormatComparison::compare (clapAt120, at120).differingSamples, 0);

    Lv2HostWorld world;
    HostedLv2Instance lv2 (world, FormatComparison::sampleRate, boundedBlock);
    ASSERT_TRUE (lv2.isValid());
    lv2.activate();
    for (const auto& setting : settings)
        lv2.setControl (setting.id, setting.value);
    lv2.sendTempo (90.0);
    EXPECT_GT (FormatComparison::compare (at120, lv2.render (input, boundedBlock)).differingSamples, 0)
        << "the output at 90 BPM is the output at 120 BPM";
}
