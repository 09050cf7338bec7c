// The standalone started from a terminal where there may be no X display: a table of command
// lines with the exit status the first line of its output and its error line. Nothing here may crash, and
// --help needs no display.

#include "ChildProcess.h"

#include <gtest/gtest.h>

namespace
{
    struct CommandLineCase
    {
        const char* name;
        std::vector<std::string> arguments;
        // The display the program is given; empty: DISPLAY unset.
        std::string display;
        int exitStatus;
        std::string firstLineOut;
        std::string errorLine; // all of stderr, one line; empty for none
    };

    std::ostream& operator<< (std::ostream& out, const CommandLineCase& commandLine) { return out << commandLine.name; }

    const std::string noDisplay = "corvane: cannot open the X display (DISPLAY is not set); the standalone program "
                                  "needs one";

    const CommandLineCase commandLineCases[] = {
        {"HelpWithoutADisplay", {"--help"}, "", 0, "usage: corvane [--help]", ""},
        {"ShortHelpWithoutADisplay", {"-h"}, "", 0, "usage: corvane [--help]", ""},
        {"NoDisplaySet", {}, "", 1, "", noDisplay},
        // A display nothing serves (Xvfb's own is :99 and above).
        {"DisplayThatIsNotThere",
         {},
         ":9",
         1,
         "",
         "corvane: cannot open the X display \":9\"; the standalone program needs one"},
        {"UnknownArgument", {"--louder"}, "", 2, "", "corvane: unknown argument --louder (see corvane --help)"},
    };

    std::string firstLine (const std::string& text) { return text.substr (0, text.find ('\n')); }

    class StandaloneCommandLine : public ::testing::TestWithParam<CommandLineCase>
    {
    };
} // namespace

TEST_P (StandaloneCommandLine, EndsAsPromised)
{
    const auto& commandLine = GetParam();
    std::vector<std::string> arguments{CORVANE_STANDALONE_FILE};
    arguments.insert (arguments.end(), commandLine.arguments.begin(), commandLine.arguments.end());

    const auto result = ChildProcess::run (arguments, {{"DISPLAY", commandLine.display}});

    ASSERT_EQ (result.signal, 0) << "ended by signal " << result.signal;
    EXPECT_EQ (result.exitStatus, commandLine.exitStatus) << "stderr: " << result.err;
    EXPECT_EQ (firstLine (result.out), commandLine.firstLineOut);
    EXPECT_EQ (result.err, commandLine.errorLine.empty() ? "" : commandLine.errorLine + "\n");
}

INSTANTIATE_TEST_SUITE_P (Table, StandaloneCommandLine, ::testing::ValuesIn (commandLineCases),
                          [] (const auto& test) { return std::string (test.param.name); });
