// Every way a render can be refused, run as a user runs the program: the exit status, the one
// line on stderr, nothing on stdout, and the folder exactly as it was, with no output and no
// temporary file left behind.

#include "AudioFiles.h"
#include "ChildProcess.h"
#include "RenderPaths.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
    // The two exit statuses the table expects: 2 for command lines the program rejects as given,
    // and 1 for requests it understood but could not carry out, such as missing files, refused
    // state or a rate the plug-in refuses.
    constexpr int badCommandLine = 2;
    constexpr int refused = 1;

    // One row of the table; each row becomes its own test case.
    struct ErrorCase
    {
        // Becomes the end of the test's name through the generator given to
        // INSTANTIATE_TEST_SUITE_P, so it must be unique and use only letters, digits and
        // underscores, as gtest requires.
        const char* name;
        // "{dir}" stands for the test's folder, "{plugin}" for the built Corvane.clap, which
        // is also given as --plugin unless the case gives its own.
        std::vector<std::string> arguments;
        // The exit status the renderer must end with: badCommandLine or refused.
        int exitStatus;
        // The line after "corvane-render: "; a trailing '*' matches whatever follows (the
        // system's own wording).
        std::string message;
    };

    // Lets gtest print a failing parameter by its name instead of its raw bytes.
    std::ostream& operator<< (std::ostream& out, const ErrorCase& errorCase) { return out << errorCase.name; }

    // The rows use the files that fillFolder creates. Names such as missing.wav, none.state,
    // none.clap and the folder none are never created, so they stay absent. Expected messages may
    // contain {dir} and {plugin}, which are expanded the same way as the arguments.
    const ErrorCase errorCases[] = {
        // The input
        {"MissingInput",
         {"{dir}/missing.wav", "{dir}/out.wav"},
         refused,
         "{dir}/missing.wav: No such file or directory"},
        {"InputThatIsNoAudio",
         {"{dir}/notes.wav", "{dir}/out.wav"},
         refused,
         "{dir}/notes.wav: not a WAV, AIFF or FLAC file, or in an encoding this program cannot read"},
        {"InputThatIsAFolder", {"{dir}", "{dir}/out.wav"}, refused, "{dir}: is a folder, not an audio file"},
        {"ThreeChannels",
         {"{dir}/three.wav", "{dir}/out.wav"},
         refused,
         "Corvane does not take 3 channels in and out (it has 2 channels in, 2 channels out)"},
        {"SampleRateThePluginRefuses",
         {"{dir}/slow.wav", "{dir}/out.wav"},
         refused,
         "Corvane refused to run at 500 Hz"},

        // Parameters: mistakes on the command line too. A range is given in the terms of what
        // was typed: numbers in the parameter's own units for a number, its texts for a text.
        {"UnknownParameter",
         {"--set", "feedback=0.5", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "unknown parameter \"feedback\"; the plug-in's parameters are filter, resonance, delay, delayTime, reverb, "
         "output"},
        {"UnknownParameterNumber",
         {"--set", "0x12345678=1", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "unknown parameter 0x12345678; the plug-in's parameters are filter, resonance, delay, delayTime, reverb, "
         "output"},
        {"LevelAboveRange",
         {"--set", "output=+10 dB", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "output: \"+10 dB\" is outside its range, -24.0 dB to +6.0 dB"},
        {"LevelNumberAboveRange",
         {"--set", "output=10", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "output: \"10\" is outside its range, -24 to 6"},
        {"PercentBelowRange",
         {"--set", "resonance=-20%", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "resonance: \"-20%\" is outside its range, 0% to 100%"},
        {"PositionBeyondRange",
         {"--set", "filter=2", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "filter: \"2\" is outside its range, -1 to 1"},
        {"FrequencyBeyondRange",
         {"--set", "filter=HP 20 kHz", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "filter: \"HP 20 kHz\" is outside its range, LP 100 Hz to HP 10.0 kHz"},
        {"StepBeyondRange",
         {"--set", "delayTime=4", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "delayTime: \"4\" is outside its range, 0 to 3"},
        {"DivisionMistyped",
         {"--set", "delayTime=1/8 d", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "delayTime: \"1/8 d\" is not a value it takes (the plug-in reads it as \"1/4\")"},
        {"FilterWithoutANumber",
         {"--set", "filter=banana", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "filter: \"banana\" is not a value; give a number from -1 to 1 or a text as it shows one, \"LP 100 Hz\" to "
         "\"HP 10.0 kHz\""},
        {"PercentWithoutANumber",
         {"--set", "resonance=lots", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "resonance: \"lots\" is not a value; give a number from 0 to 1 or a text as it shows one, \"0%\" to "
         "\"100%\""},
        {"FractionAboveRange",
         {"--set", "resonance=1.5", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "resonance: \"1.5\" is outside its range, 0 to 1"},
        {"EmptyValue",
         {"--set", "output=", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "output: no value given"},

        // State
        {"StateThePluginRefuses",
         {"--state", "{dir}/garbage.state", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "{dir}/garbage.state: Corvane refused this state"},
        {"StateWithADocumentType",
         {"--state", "{dir}/entity.state", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "{dir}/entity.state: Corvane refused this state"},
        {"MissingState",
         {"--state", "{dir}/none.state", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "{dir}/none.state: No such file or directory"},

        // Presets
        {"PresetUnknown",
         {"--preset", "Nothing Like It", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--preset: Corvane has no preset called \"Nothing Like It\" and there is no such file (--list-presets lists "
         "them)"},
        {"PresetFileThePluginRefuses",
         {"--preset", "{dir}/garbage.state", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "Corvane could not load the preset \"{dir}/garbage.state\": {dir}/garbage.state: not a Corvane preset, or "
         "one this version can't read"},
        {"PresetFileWithADocumentType",
         {"--preset", "{dir}/entity.corvanepreset", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "Corvane could not load the preset \"{dir}/entity.corvanepreset\": {dir}/entity.corvanepreset: not a "
         "Corvane preset, or one this version can't read"},
        {"PresetsListedWithFiles",
         {"--list-presets", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--list-presets takes no files (see --help)"},

        // The output
        {"OutputExists",
         {"{dir}/input.wav", "{dir}/existing.wav"},
         refused,
         "{dir}/existing.wav: exists (--force replaces it)"},
        {"OutputIsTheInput",
         {"--force", "{dir}/input.wav", "{dir}/input.wav"},
         refused,
         "{dir}/input.wav: is the input file; it is never written over"},
        {"OutputLinksToTheInput",
         {"--force", "{dir}/input.wav", "{dir}/link.wav"},
         refused,
         "{dir}/link.wav: is the input file; it is never written over"},
        {"OutputIsAHardLinkToTheInput",
         {"--force", "{dir}/input.wav", "{dir}/hard.wav"},
         refused,
         "{dir}/hard.wav: is the input file; it is never written over"},
        {"OutputIsTheInputByAnotherPath",
         {"--force", "{dir}/input.wav", "{dir}/./input.wav"},
         refused,
         "{dir}/./input.wav: is the input file; it is never written over"},
        {"InputThroughALinkToTheOutput",
         {"--force", "{dir}/link.wav", "{dir}/input.wav"},
         refused,
         "{dir}/input.wav: is the input file; it is never written over"},
        {"OutputFolderMissing",
         {"{dir}/input.wav", "{dir}/none/out.wav"},
         refused,
         "{dir}/none/out.wav: cannot write in {dir}/none: No such file or directory"},
        {"OutputFolderIsAFile",
         {"{dir}/input.wav", "{dir}/existing.wav/out.wav"},
         refused,
         "{dir}/existing.wav/out.wav: {dir}/existing.wav is not a folder"},
        {"OutputNamedOtherThanWav",
         {"{dir}/input.wav", "{dir}/out.aiff"},
         badCommandLine,
         "{dir}/out.aiff: the output is a WAV file; give it a .wav name"},

        // The plug-in
        {"PluginMissing",
         {"--plugin", "{dir}/none.clap", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "{dir}/none.clap: No such file or directory"},
        {"PluginThatIsNoPlugin",
         {"--plugin", "{dir}/notes.wav", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "not a CLAP plug-in: cannot load {dir}/notes.wav: *"},
        {"PluginIdUnknown",
         {"--plugin-id", "com.example.none", "{dir}/input.wav", "{dir}/out.wav"},
         refused,
         "{plugin}: offers no plug-in com.example.none (it offers com.halvorn.corvane)"},

        // The command line
        {"UnknownOption",
         {"--louder", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "unknown option --louder (see --help)"},
        {"OneFileOnly",
         {"{dir}/input.wav"},
         badCommandLine,
         "expected an input file and an output file, got 1 (see --help)"},
        {"ThreeFiles",
         {"{dir}/input.wav", "{dir}/out.wav", "{dir}/more.wav"},
         badCommandLine,
         "expected an input file and an output file, got 3 (see --help)"},
        {"TempoNotANumber",
         {"--tempo", "fast", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--tempo: \"fast\" is not a number"},
        {"TempoNegative",
         {"--tempo=-120", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--tempo: -120 BPM is not a tempo (above 0, at most 1000)"},
        {"BitsUnsupported",
         {"--bits", "16", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--bits: \"16\" is neither 24 nor 32"},
        {"TailNegative",
         {"--tail", "-1", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--tail: -1 s is not a tail length (0 to 3600 seconds)"},
        {"SettingWithoutValue",
         {"--set", "filter", "{dir}/input.wav", "{dir}/out.wav"},
         badCommandLine,
         "--set: \"filter\" is not ID=VALUE"},
        {"OptionWithoutValue",
         {"{dir}/input.wav", "{dir}/out.wav", "--state"},
         badCommandLine,
         "--state needs a value"},
    };

    // Replaces every occurrence of {dir} and of {plugin}, in that order. With folder /tmp/f,
    // "{dir}/x.wav: {dir}" becomes "/tmp/f/x.wav: /tmp/f".
    std::string expanded (std::string text, const std::string& folder)
    {
        for (const auto& [placeholder, value] :
             {std::pair{std::string ("{dir}"), folder}, std::pair{std::string ("{plugin}"), RenderPaths::plugin}})
            for (auto at = text.find (placeholder); at != std::string::npos; at = text.find (placeholder, at))
            {
                text.replace (at, placeholder.size(), value);
                // The search resumes after the inserted value, so a value that itself contains the
                // placeholder is not expanded again and the loop ends.
                at += value.size();
            }
        return text;
    }

    // The files the cases refer to.
    void fillFolder (const ScratchFolder& folder)
    {
        namespace fs = std::filesystem;
        // The ordinary input: 0.1 s of stereo at 48000 Hz as 32-bit float.
        writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {48000.0, testSignal (2, 4800, 48000.0)});
        // The same signal with three channels, one more than the plug-in's two, for ThreeChannels.
        writeAudioFile (folder / "three.wav", FileFormat::wav, 32, {48000.0, testSignal (3, 4800, 48000.0)});
        // One second of mono at 500 Hz in 16 bits, a rate the SampleRateThePluginRefuses case
        // expects the plug-in to refuse.
        writeAudioFile (folder / "slow.wav", FileFormat::wav, 16, {500.0, testSignal (1, 500, 500.0)});
        // Plain text under a .wav name. It is neither audio nor a plug-in, so it serves both
        // InputThatIsNoAudio and PluginThatIsNoPlugin.
        writeTextFile (folder / "notes.wav", "not audio\n");
        // The target of OutputExists, and a plain file where OutputFolderIsAFile expects a folder.
        // The before and after snapshot shows it was left as it was.
        writeTextFile (folder / "existing.wav", "an earlier render, to be kept\n");
        // Used both as a --state and as a --preset file.
        writeTextFile (folder / "garbage.state", "no state of Corvane's\n");
        // A saved state whose entity JUCE's reader expands by recursing until the stack runs out.
        const std::string selfReferring =
            R"(<?xml version="1.0" encoding="UTF-8"?> <!DOCTYPE CorvaneState [<!ENTITY a "&xa;">]>)"
            R"(<CorvaneState stateVersion="1"><PARAM id="filter" value="&a;"/></CorvaneState>)";
        // The envelope is four fixed bytes followed by the XML's length as a 32-bit number, lowest
        // byte first; a length of 300 gives the bytes 44, 1, 0, 0. The trailing '\0' written after
        // the XML is not counted in that length.
        const auto length = static_cast<uint32_t> (selfReferring.size());
        std::string envelope = "VC2!";
        for (int shift = 0; shift < 32; shift += 8)
            envelope += static_cast<char> ((length >> shift) & 0xFF);
        writeTextFile (folder / "entity.state", envelope + selfReferring + '\0');
        // The preset variant is plain XML with no envelope, and its entity refers directly to
        // itself.
        writeTextFile (folder / "entity.corvanepreset",
                       R"(<!DOCTYPE CorvanePreset [<!ENTITY a "&a;">]><CorvanePreset><CorvaneState>)"
                       R"(<PARAM id="filter" value="&a;"/></CorvaneState></CorvanePreset>)");
        // A relative symlink resolves inside the folder, so link.wav points at input.wav. It is
        // used in both directions, as the output (OutputLinksToTheInput) and as the input
        // (InputThroughALinkToTheOutput).
        fs::create_symlink ("input.wav", folder / "link.wav");
        // hard.wav is the same file as input.wav under another name, with no link to follow.
        fs::create_hard_link (folder / "input.wav", folder / "hard.wav");
    }

    // An empty fixture that exists only to give TEST_P and INSTANTIATE_TEST_SUITE_P a
    // parameterised suite to name.
    class RenderErrors : public ::testing::TestWithParam<ErrorCase>
    {
    };
} // namespace

TEST_P (RenderErrors, RefusedWithOneLineAndNothingWritten)
{
    const auto& errorCase = GetParam();
    const ScratchFolder folder;
    fillFolder (folder);
    // A snapshot taken before the run. Any output, leftover temporary file or change to an
    // existing file makes the final comparison fail.
    const auto before = folder.contents();

    std::vector<std::string> arguments{RenderPaths::renderer};
    // The built plug-in goes in front of the case's arguments unless the case names its own.
    // PluginIdUnknown relies on this, since its message names {plugin}.
    const auto givesPlugin =
        std::find (errorCase.arguments.begin(), errorCase.arguments.end(), "--plugin") != errorCase.arguments.end();
    if (!givesPlugin)
        arguments.insert (arguments.end(), {"--plugin", RenderPaths::plugin});
    for (const auto& argument : errorCase.arguments)
        arguments.push_back (expanded (argument, folder.path()));

    // stderr goes to a pipe, not a terminal, so the captured text is exactly what the program
    // wrote.
    const auto result = ChildProcess::run (arguments);

    EXPECT_EQ (result.exitStatus, errorCase.exitStatus) << "stderr: " << result.err;
    EXPECT_EQ (result.out, "") << "stdout should stay empty";
    // Every message starts with the program's name and a colon.
    auto expected = "corvane-render: " + expanded (errorCase.message, folder.path());
    // For a trailing '*', such as PluginThatIsNoPlugin, only the text before it is compared. The
    // whole stderr must still hold exactly one newline, so the system's wording can add text but
    // not extra lines.
    if (expected.back() == '*')
    {
        expected.pop_back();
        EXPECT_EQ (result.err.substr (0, expected.size()), expected) << "full stderr: " << result.err;
        EXPECT_EQ (std::count (result.err.begin(), result.err.end(), '\n'), 1) << "one line: " << result.err;
    }
    else
        EXPECT_EQ (result.err, expected + "\n");
    // Applies to every row, including those refused before any file was opened.
    EXPECT_EQ (folder.contents(), before) << "the folder changed";
}

// A failure is reported under the row's name, for example
// Table/RenderErrors.RefusedWithOneLineAndNothingWritten/MissingInput.
INSTANTIATE_TEST_SUITE_P (Table, RenderErrors, ::testing::ValuesIn (errorCases),
                          [] (const auto& test) { return std::string (test.param.name); });

// Root reads every file whatever its mode, so this case needs an ordinary user.
TEST (RenderErrorsAsUser, UnreadableInput)
{
    // An effective user id of 0 is root, for which the permission change below would not stop the
    // read.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";

    const ScratchFolder folder;
    fillFolder (folder);
    // Removes every permission from the input only; the folder itself stays writable.
    std::filesystem::permissions (folder / "input.wav", std::filesystem::perms::none);
    const auto result = ChildProcess::run (
        {RenderPaths::renderer, "--plugin", RenderPaths::plugin, folder / "input.wav", folder / "out.wav"});

    EXPECT_EQ (result.exitStatus, refused);
    // The expected text follows the file name with the system's wording for EACCES.
    EXPECT_EQ (result.err, "corvane-render: " + (folder / "input.wav") + ": Permission denied\n");
    // This case checks only that no output appears; it takes no snapshot of the folder.
    EXPECT_FALSE (std::filesystem::exists (folder / "out.wav"));
}
