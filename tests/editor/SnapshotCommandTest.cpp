// corvane-snapshot as a user runs it: its errors, and a picture of the asked size.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    struct Run
    {
        juce::uint32 exitCode = 0;
        juce::String output;
    };

    // Result of one run of the command: its exit code and what it printed to stdout and stderr
    // together.
    Run runSnapshot (const juce::StringArray& arguments)
    {
        // The command line is the built tool's path from CORVANE_SNAPSHOT, followed by the given
        // arguments.
        juce::StringArray command{CORVANE_SNAPSHOT};
        command.addArray (arguments);
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        Run run;
        // All output is read before the wait, which allows up to 30000 ms; the exit code is read
        // even if that wait fails.
        run.output = process.readAllProcessOutput();
        EXPECT_TRUE (process.waitForProcessToFinish (30000));
        run.exitCode = process.getExitCode();
        return run;
    }

    juce::File scratchFile (const juce::String& name)
    {
        // The same name always gives the same path in the temp directory, so each run overwrites
        // the last file.
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    }
} // namespace

TEST (SnapshotCommand, RejectsBadArgumentsWithAMessageAndAFailureCode)
{
    const auto out = scratchFile ("corvane-snapshot-errors.png").getFullPathName();
    const struct
    {
        juce::StringArray arguments;
        // Only a substring of the printed text is required, so wording around it may change.
        const char* message;
    } rows[] = {
        {{"--out", out, "--set", "cutoff=0.5"}, "unknown parameter id 'cutoff'"},
        {{"--out", out, "--set", "filter=half"}, "'half' is not a number"},
        {{"--out", out, "--set", "output=-6dB"}, "'-6dB' is not a number"},
        {{"--out", out, "--scale", "3"}, "outside 0.75 ... 2"},
        {{"--out", out, "--scale", "0.5"}, "outside 0.75 ... 2"},
        {{"--out", out, "--peaks", "0.5"}, "is not L,R"},
        {{"--out", out, "--ticks", "1.5"}, "not a count of ticks"},
        {{"--scale", "1"}, "--out FILE.png is required"},
        {{"--out", "/nonexistent-folder/editor.png"}, "cannot write"},
    };
    // Each row must give a non-zero exit code and print its message; the failure text shows the
    // command that was run.
    for (const auto& row : rows)
    {
        const auto run = runSnapshot (row.arguments);
        const auto command = row.arguments.joinIntoString (" ");
        EXPECT_NE (run.exitCode, 0u) << command;
        EXPECT_TRUE (run.output.contains (row.message)) << command << " printed: " << run.output;
    }
}

TEST (SnapshotCommand, WritesAnRgbPictureOfTheScaledEditor)
{
    const struct
    {
        const char* scale;
        // Sizes are the scale 1 size multiplied by the scale: 820 × 0.75 = 615 and 480 × 0.75 =
        // 360.
        int width, height;
    } rows[] = {{"1", 820, 480}, {"0.75", 615, 360}, {"1.5", 1230, 720}};
    for (const auto& row : rows)
    {
        const auto file = scratchFile ("corvane-snapshot-test.png");
        const auto run = runSnapshot (
            {"--out", file.getFullPathName(), "--scale", row.scale, "--set", "filter=-0.4", "--peaks", "0.5,0.4"});
        // A failed run stops the test here, so no picture from an earlier row is loaded in its
        // place.
        ASSERT_EQ (run.exitCode, 0u) << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (image.getWidth(), row.width) << "scale " << row.scale;
        EXPECT_EQ (image.getHeight(), row.height) << "scale " << row.scale;
        EXPECT_FALSE (image.hasAlphaChannel());
        // Deleted after each row so that the next row's check cannot read an older file.
        file.deleteFile();
    }
}
