// The progress bar: drawn on a terminal once a render has run for two seconds, never into a
// pipe or a file. A render that lasts long enough on any machine is made by stopping the
// program (SIGSTOP) as soon as it writes, for longer than the bar's quiet start, then letting
// it go on: the clock has moved on meanwhile and the bar is due at its next update.

#include "RenderInProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace
{
    constexpr double inputSeconds = 40.0;
    constexpr auto pause = std::chrono::milliseconds (2500);

    ChildProcess::Result renderPausedOnce (const ScratchFolder& folder, ChildProcess::ErrorStream errorStream)
    {
        RenderInProgress render (folder, inputSeconds, errorStream);
        EXPECT_TRUE (render.waitUntilWriting()) << "the render ended before it could be paused";
        render.process().sendSignal (SIGSTOP);
        std::this_thread::sleep_for (pause);
        render.process().sendSignal (SIGCONT);
        return render.process().wait();
    }
} // namespace

TEST (ProgressBar, NotDrawnWhenStderrIsAPipe)
{
    const ScratchFolder folder;
    const auto result = renderPausedOnce (folder, ChildProcess::ErrorStream::pipe);

    EXPECT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_EQ (result.err, "");
    EXPECT_EQ (result.out.rfind (folder / "output.wav" + ": ", 0), 0u) << "stdout: " << result.out;
}

TEST (ProgressBar, DrawnOnATerminalAndClearedAtTheEnd)
{
    const ScratchFolder folder;
    const auto result = renderPausedOnce (folder, ChildProcess::ErrorStream::terminal);

    EXPECT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_EQ (result.err.rfind ("\r[", 0), 0u) << "stderr: " << result.err;
    EXPECT_NE (result.err.find ("% "), std::string::npos) << "stderr: " << result.err;
    EXPECT_NE (result.err.find (" left "), std::string::npos) << "stderr: " << result.err;
    const std::string cleared = "\r\033[K";
    ASSERT_GE (result.err.size(), cleared.size());
    EXPECT_EQ (result.err.substr (result.err.size() - cleared.size()), cleared) << "the bar stays on the line";
    // Results still go to stdout alone.
    EXPECT_EQ (result.out.rfind (folder / "output.wav" + ": ", 0), 0u) << "stdout: " << result.out;
}

// A render ended from outside (here SIGTERM, as a shell's kill or a system shutdown sends it)
// leaves neither its output nor its temporary file.
TEST (Interruption, TerminatedRenderLeavesNothingBehind)
{
    const ScratchFolder folder;
    RenderInProgress render (folder, inputSeconds, ChildProcess::ErrorStream::pipe);
    ASSERT_TRUE (render.waitUntilWriting()) << "the render ended before it could be stopped";
    render.process().sendSignal (SIGTERM);
    const auto result = render.process().wait();

    EXPECT_EQ (result.signal, SIGTERM) << "exit status " << result.exitStatus << ", stderr: " << result.err;
    EXPECT_EQ (folder.contents().size(), 1u) << "left behind next to input.wav: "
                                             << [&]
    {
        std::string names;
        for (const auto& [name, content] : folder.contents())
            names += name + " ";
        return names;
    }();
}
