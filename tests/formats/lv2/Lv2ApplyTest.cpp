// Debian's lv2apply, a host that knows nothing but audio and control ports and offers no
// feature at all, renders a file through the built Corvane.lv2, and gives what corvane-render
// gives through the built Corvane.clap.

#include "AudioFiles.h"
#include "ChildProcess.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;

    // Every stage in use, as each program is told: lv2apply by port symbol and value in the
    // parameter's own terms, corvane-render by id.
    const std::vector<std::pair<std::string, std::string>> settings{
        {"filter", "-0.5"}, {"delay", "0.4"},   {"resonance", "0.6"},
        {"reverb", "0.3"},  {"delayTime", "2"}, {"output", "-3"},
    };
} // namespace

TEST (Lv2Apply, RendersThroughTheLv2AsCorvaneRenderDoesThroughTheClap)
{
    ScratchFolder folder;
    writeAudioFile (folder / "in.wav", FileFormat::wav, 32,
                    {sampleRate, testSignal (2, static_cast<size_t> (sampleRate * 2), sampleRate)});

    std::vector<std::string> lv2apply{LV2APPLY, "-i", folder / "in.wav", "-o", folder / "lv2.wav"};
    // lv2apply sends no tempo: the processor keeps its own first one, 124 BPM, which the
    // renderer then hands the CLAP.
    std::vector<std::string> render{
        CORVANE_RENDER_FILE, "--plugin", CORVANE_CLAP_FILE, "--tempo", "124", "--tail", "0"};
    for (const auto& [id, value] : settings)
    {
        lv2apply.insert (lv2apply.end(), {"-c", id, value});
        render.insert (render.end(), {"--set", id + "=" + value});
    }
    lv2apply.push_back ("https://halvorn.com/plugins/corvane");
    render.insert (render.end(), {folder / "in.wav", folder / "clap.wav"});

    const auto applied =
        ChildProcess (lv2apply, ChildProcess::ErrorStream::pipe, {{"LV2_PATH", CORVANE_LV2_FOLDER}}).wait();
    ASSERT_EQ (applied.exitStatus, 0) << applied.err;
    const auto rendered = ChildProcess (render).wait();
    ASSERT_EQ (rendered.exitStatus, 0) << rendered.err;

    const auto lv2 = readAudioFile (folder / "lv2.wav");
    const auto clap = readAudioFile (folder / "clap.wav");
    const auto input = readAudioFile (folder / "in.wav");
    ASSERT_EQ (lv2.channels.size(), 2u);
    ASSERT_EQ (clap.channels.size(), 2u);
    ASSERT_EQ (lv2.frames(), clap.frames());

    float largest = 0.0f, largestChange = 0.0f;
    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < lv2.frames(); ++i)
        {
            largest = std::max (largest, std::abs (lv2.channels[channel][i] - clap.channels[channel][i]));
            largestChange = std::max (largestChange, std::abs (lv2.channels[channel][i] - input.channels[channel][i]));
        }
    EXPECT_GT (largestChange, 0.1f) << "the settings changed nothing, so equal outputs would prove nothing";
    EXPECT_LE (largest, 1.0e-4f) << "the LV2's output differs from the CLAP's by up to " << largest;
}
