// The factory bank, preset files and the user's folder, used directly.

#include "DemoPhrase.h"
#include "PluginProcessor.h"
#include "presets/FactoryBank.h"
#include "presets/PresetDocument.h"
#include "presets/UserPresets.h"
#include "state/HardenedXmlReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Serialises the processor's whole state, so tests can compare states byte for byte with ==.
    juce::MemoryBlock saved (CorvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // A folder of the test's own as XDG_DATA_HOME, for as long as the object lives.
    class ScratchDataHome
    {
    public:
        // The folder member is initialised before this body runs, so createDirectory makes that
        // fresh temporary name a directory. Only then is XDG_DATA_HOME pointed at it, replacing
        // any earlier value.
        ScratchDataHome()
        {
            folder.createDirectory();
            setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        // Leaves XDG_DATA_HOME unset and deletes the folder with every preset the test saved.
        ~ScratchDataHome()
        {
            unsetenv ("XDG_DATA_HOME");
            folder.deleteRecursively();
        }

        const juce::File folder = juce::File::createTempFile ("corvane-presets");
    };

    // Sets delay through its normalised range, so the plain value given is the one that lands in
    // the saved state. A test reads it back there: a Zebra saved at 0.3 must show 0.3.
    PresetDocument documentOf (const juce::String& name, float delay)
    {
        CorvaneProcessor processor;
        auto* parameter = processor.parameters.getParameter ("delay");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (delay));
        PresetDocument document;
        document.name = name;
        document.description = "For the tests.";
        document.tags = {"delay", "test"};
        document.creator = "Someone";
        document.state = processor.stateToSave();
        return document;
    }

    // The demo's phrase at its own tempo, as the presets were levelled.
    class DemoTempo final : public juce::AudioPlayHead
    {
    public:
        // Only the tempo is set; every other position field stays empty.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo position;
            position.setBpm (DemoPhrase::beatsPerMinute);
            return position;
        }
    };

    // Both channels, one after the other.
    std::vector<float> render (const FactoryPreset& preset)
    {
        // Loads the preset's state before prepareToPlay, then processes the demo phrase block by
        // block in place and appends each block to its channel.
        constexpr int blockSize = 256;
        CorvaneProcessor processor;
        DemoTempo tempo;
        processor.setPlayHead (&tempo);
        const auto state = FactoryBank::stateOf (preset);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        processor.prepareToPlay (DemoPhrase::sampleRate, blockSize);

        const auto phrase = DemoPhrase::render();
        // Drops the trailing partial block, so 1000 samples give 768, because every call is
        // exactly blockSize long.
        const auto length = phrase[0].size() - phrase[0].size() % blockSize;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> output[2];
        for (size_t start = 0; start < length; start += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, phrase[static_cast<size_t> (channel)].data() + start, blockSize);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                output[channel].insert (output[channel].end(), buffer.getReadPointer (channel),
                                        buffer.getReadPointer (channel) + blockSize);
        }
        // Right is appended after left, matching how the dry phrase is joined in the level test.
        output[0].insert (output[0].end(), output[1].begin(), output[1].end());
        return output[0];
    }
} // namespace

// Each key and each name must be unique, and find must return the bank's own entry, checked by
// address rather than by value.
TEST (FactoryBank, TwelveToTwentyPresetsEachNamedDescribedAndTagged)
{
    const auto& bank = FactoryBank::presets();
    EXPECT_GE (bank.size(), 12u);
    EXPECT_LE (bank.size(), 20u);

    std::set<juce::String> keys, names;
    for (const auto& preset : bank)
    {
        SCOPED_TRACE (preset.key);
        EXPECT_TRUE (keys.insert (preset.key).second) << "a key twice";
        EXPECT_TRUE (names.insert (preset.name).second) << "a name twice";
        EXPECT_TRUE (juce::String (preset.key).containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-"))
            << "keys are lower case words joined by hyphens";
        EXPECT_FALSE (juce::String (preset.description).isEmpty());
        EXPECT_FALSE (juce::String (preset.tags).isEmpty());
        EXPECT_EQ (FactoryBank::find (preset.key), &preset);
    }
    EXPECT_EQ (FactoryBank::find ("no-such-preset"), nullptr);
}

TEST (FactoryBank, InitIsTheDefaultsAndEveryPresetSavesBackToItsOwnDocument)
{
    CorvaneProcessor fresh;
    ASSERT_NE (FactoryBank::find ("init"), nullptr);
    // Checked as byte equality with a default processor's saved state.
    EXPECT_EQ (FactoryBank::stateOf (*FactoryBank::find ("init")), saved (fresh)) << "Init is a fresh processor";

    for (const auto& preset : FactoryBank::presets())
    {
        SCOPED_TRACE (preset.key);
        const auto document = FactoryBank::stateOf (preset);
        CorvaneProcessor processor;
        // The checked load must accept the document, and saving again must give identical bytes,
        // so a preset document is exactly what the processor writes. Reverb and output must also
        // match the bank's own fields.
        ASSERT_TRUE (processor.setStateInformationChecked (document.getData(), static_cast<int> (document.getSize())));
        EXPECT_EQ (saved (processor), document);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("reverb")->load(), preset.reverb);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("output")->load(), preset.output);
    }
}

// Each preset does something of its own, at a level near the dry signal's and never clipped.
TEST (FactoryBank, EveryPresetRendersFiniteDistinctOutputAtASensibleLevel)
{
    // Gives the level in dB from the mean of the squared samples, 10·log10. A full-scale square
    // wave reads 0 dB, and half that amplitude reads about -6 dB.
    const auto rms = [] (const std::vector<float>& samples)
    {
        double sum = 0.0;
        for (const auto sample : samples)
            sum += static_cast<double> (sample) * sample;
        return 10.0 * std::log10 (sum / static_cast<double> (samples.size()));
    };

    const auto& bank = FactoryBank::presets();
    auto phrase = DemoPhrase::render();
    // Both channels are joined left then right, the layout render returns, so the two levels
    // compare like with like.
    phrase[0].insert (phrase[0].end(), phrase[1].begin(), phrase[1].end());
    const auto dry = rms (phrase[0]);
    std::vector<std::vector<float>> outputs;
    for (const auto& preset : bank)
    {
        SCOPED_TRACE (preset.key);
        outputs.push_back (render (preset));
        const auto& output = outputs.back();
        EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float sample) { return std::isfinite (sample); }));
        // The peak is the largest magnitude, and it must stay under 1.0, which is full scale.
        const auto peak = std::abs (*std::max_element (output.begin(), output.end(),
                                                       [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_LT (peak, 1.0f) << "peak " << juce::Decibels::gainToDecibels (peak) << " dBFS";
        // Must be within 3 dB of the dry phrase's level.
        EXPECT_NEAR (rms (output), dry, 3.0) << "RMS in dB against the dry signal's";
    }

    // Every pair is compared once, so 12 presets make 66 checks; two identical renders fail and
    // name both keys.
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            EXPECT_NE (outputs[a], outputs[b]) << bank[a].key << " and " << bank[b].key << " sound the same";
}

TEST (PresetDocument, RoundTripsItsMetadataAndState)
{
    // Delay is set to 0.5 on a fresh processor, and the state must come back equivalent, not only
    // the metadata.
    const auto written = documentOf ("Mine", 0.5f);
    const auto text = written.toText().toStdString();
    const auto read = PresetDocument::read (text.data(), text.size());
    ASSERT_TRUE (read.has_value()) << text;
    EXPECT_EQ (read->name, "Mine");
    EXPECT_EQ (read->description, "For the tests.");
    EXPECT_EQ (read->tags, juce::StringArray ({"delay", "test"}));
    EXPECT_EQ (read->creator, "Someone");
    EXPECT_TRUE (read->state.isEquivalentTo (written.state));
}

// A preset is read as states are: whatever a state load refuses, a preset refuses too.
TEST (PresetDocument, RefusesWhatAStateLoadRefusesAndWhatIsNoPreset)
{
    const std::string state = R"(<CorvaneState stateVersion="1"><PARAM id="delay" value="0.5"/></CorvaneState>)";
    // Wraps a body in the preset root. The attributes default to a name; passing an empty string
    // gives a nameless preset.
    const auto preset = [] (const std::string& inside, const std::string& attributes = R"( name="A")")
    { return "<CorvanePreset presetVersion=\"1\"" + attributes + ">" + inside + "</CorvanePreset>"; };
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
    // Three cases are accepted: a plain preset, one led by a declaration and a comment, and a
    // nameless one. Refused are DOCTYPEs, entity references, processing instructions, a missing or
    // foreign state, a wrong root, a bare state, binary junk and empty input.
    const Case cases[] = {
        {"a preset", preset (state), true},
        {"a preset with a declaration and comments",
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         "<!-- mine -->" +
             preset (state),
         true},
        {"a preset without a name", preset (state, ""), true},
        {"a DOCTYPE", R"(<!DOCTYPE CorvanePreset [<!ENTITY a "0.5">]>)" + preset (state), false},
        {"an entity for a value", preset (R"(<CorvaneState><PARAM id="delay" value="&a;"/></CorvaneState>)"), false},
        {"a processing instruction", preset ("<?run?>" + state), false},
        {"no state", preset (""), false},
        {"a state of another plug-in", preset ("<OtherState/>"), false},
        {"another root", "<CorvanePresets>" + state + "</CorvanePresets>", false},
        {"a bare state", state, false},
        {"garbage", "\x01\x02 not xml", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetDocument::read (c.text.data(), c.text.size()).has_value(), c.accepted) << c.what;
}

TEST (PresetDocument, ReadsFilesAndNamesANamelessPresetAfterItsFile)
{
    const juce::TemporaryFile scratch ("corvanepreset");
    const auto file = scratch.getFile().getSiblingFile ("Night Drive.corvanepreset");
    file.replaceWithText (
        R"(<CorvanePreset><CorvaneState><PARAM id="delay" value="0.5"/></CorvaneState></CorvanePreset>)");
    // The file has no name attribute, so the name comes from the file name without its extension.
    const auto read = PresetDocument::readFile (file);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->name, "Night Drive");

    // A file longer than any document may be is refused without being read whole.
    file.replaceWithText (juce::String::repeatedString (" ", static_cast<int> (HardenedXmlReader::mostTextBytes)) +
                          R"(<CorvanePreset/>)");
    // The padding alone already reaches HardenedXmlReader::mostTextBytes, so the file is over the
    // limit before any element begins.
    EXPECT_FALSE (PresetDocument::readFile (file).has_value());
    // A folder and a file that doesn't exist both give nothing.
    EXPECT_FALSE (PresetDocument::readFile (file.getParentDirectory()).has_value()) << "a folder";
    EXPECT_FALSE (PresetDocument::readFile (file.getSiblingFile ("missing.corvanepreset")).has_value());
    file.deleteFile();

    // A FIFO named like a preset is none: opening it would wait for a writer for ever.
    const auto fifo = file.getSiblingFile ("Pipe.corvanepreset");
    // The FIFO is readable and writable by its owner only, and the assert stops the test if it
    // can't be made.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // Reads on a thread of its own so that a blocking open can't hang the test; the 5 second wait
    // decides whether the read returned.
    auto reading = std::async (std::launch::async, [&fifo] { return PresetDocument::readFile (fifo).has_value(); });
    const auto answered = reading.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    if (!answered)
        close (open (fifo.getFullPathName().toRawUTF8(), O_WRONLY)); // lets the waiting reader go
    EXPECT_TRUE (answered) << "reading a FIFO waited for a writer";
    // Whether it answered at once or only after the writer let it go, a FIFO must never read as a
    // preset.
    EXPECT_FALSE (reading.get());
    fifo.deleteFile();
}

TEST (UserPresets, LiveInXdgDataHomeOrTheDefaultBesideTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Case
    {
        const char* value;
        juce::File expected;
    };
    // An absolute XDG_DATA_HOME is used as given. Unset, empty and relative values all fall back
    // to .local/share under home, as the XDG base directory rules require.
    const Case cases[] = {
        {"/tmp/data", juce::File ("/tmp/data/corvane/presets")},
        {nullptr, home.getChildFile (".local/share/corvane/presets")},
        {"", home.getChildFile (".local/share/corvane/presets")},
        {"relative/data", home.getChildFile (".local/share/corvane/presets")},
    };
    for (const auto& c : cases)
    {
        if (c.value != nullptr)
            setenv ("XDG_DATA_HOME", c.value, 1);
        else
            unsetenv ("XDG_DATA_HOME");
        EXPECT_EQ (UserPresets::folder(), c.expected) << (c.value != nullptr ? c.value : "(unset)");
    }
    // Leaves no value behind for the tests that follow.
    unsetenv ("XDG_DATA_HOME");
}

TEST (UserPresets, FileNamesKeepToWhatFileSystemsAndShellsTake)
{
    // Points the folder at scratch space so that each file's parent can be compared with folder().
    const ScratchDataHome dataHome;
    // The dots and slashes of ../../ become six underscores, and a leading dot becomes one. Slash,
    // backslash, colon, asterisk and question mark become underscores too. Outer spaces are
    // trimmed, parentheses, commas and ampersands stay, and an empty name becomes Preset.
    const std::pair<const char*, const char*> cases[] = {
        {"Night Drive", "Night Drive.corvanepreset"},
        {"../../etc/passwd", "______etc_passwd.corvanepreset"},
        {".hidden", "_hidden.corvanepreset"},
        {"a/b\\c:d*e?", "a_b_c_d_e_.corvanepreset"},
        {"  Spaces  ", "Spaces.corvanepreset"},
        {"Dub (v2), & more", "Dub (v2), & more.corvanepreset"},
        {"", "Preset.corvanepreset"},
    };
    for (const auto& [name, expected] : cases)
    {
        const auto file = UserPresets::fileFor (name);
        EXPECT_EQ (file.getFileName(), juce::String (expected)) << name;
        EXPECT_EQ (file.getParentDirectory(), UserPresets::folder()) << name;
    }
}

TEST (UserPresets, SavesIntoTheFolderListsByNameAndReplacesASameNamedPreset)
{
    const ScratchDataHome dataHome;
    EXPECT_TRUE (UserPresets::files().empty()) << "no folder yet";

    // Three saves of two names: the third replaces the first Zebra.
    ASSERT_TRUE (UserPresets::save (documentOf ("Zebra", 0.1f)).wasOk());
    ASSERT_TRUE (UserPresets::save (documentOf ("Apple", 0.2f)).wasOk());
    ASSERT_TRUE (UserPresets::save (documentOf ("Zebra", 0.3f)).wasOk());
    // What a save leaves for a moment, and others' files: none of them a preset to list.
    UserPresets::folder().getChildFile (".Apple.corvanepreset.1f2e.tmp").replaceWithText ("<Corvane");
    UserPresets::folder().getChildFile ("notes.txt").replaceWithText ("mine");

    // The listing is sorted by name, Apple before Zebra, whatever order the saves ran in.
    const auto files = UserPresets::files();
    ASSERT_EQ (files.size(), 2u);
    EXPECT_EQ (files[0].getFileName(), "Apple.corvanepreset");
    EXPECT_EQ (files[1].getFileName(), "Zebra.corvanepreset");
    const auto zebra = PresetDocument::readFile (files[1]);
    ASSERT_TRUE (zebra.has_value());
    EXPECT_FLOAT_EQ (static_cast<float> (zebra->state.getChildWithProperty ("id", "delay").getProperty ("value")), 0.3f)
        << "the second Zebra replaced the first";
}

// Whatever is typed or pasted as a name, the preset saved under it reads back: characters no
// XML document holds are left out, every other is kept.
TEST (UserPresets, AnyTypedNameSavesAPresetThatReadsBack)
{
    const ScratchDataHome dataHome;
    // Builds a string one code point at a time, so control characters and points beyond U+FFFF can
    // be written as numbers.
    const auto text = [] (std::initializer_list<juce::juce_wchar> characters)
    {
        juce::String joined;
        for (const auto character : characters)
            joined += juce::String::charToString (character);
        return joined;
    };
    // Removed are C0 controls other than tab, plus U+FFFE and U+FFFF. Kept are tab, DEL, C1
    // controls and characters beyond the basic plane.
    const struct
    {
        const char* what;
        juce::String typed;
        juce::String read;
    } cases[] = {
        {"ESC pasted in", text ({'N', 0x1b, '[', '2', 'J', 'x'}), "N[2Jx"},
        {"a bell and a backspace", text ({'a', 0x07, 'b', 0x08, 'c'}), "abc"},
        {"every C0 control", text ({'<', 0x01, 0x02, 0x03, 0x1f, '>'}), "<>"},
        {"a tab inside", text ({'a', '\t', 'b'}), text ({'a', '\t', 'b'})},
        {"U+FFFE and U+FFFF", text ({'x', 0xfffe, 0xffff, 'y'}), "xy"},
        {"DEL and a C1 control, which XML holds", text ({'d', 0x7f, 0x85, 'e'}), text ({'d', 0x7f, 0x85, 'e'})},
        {"letters beyond the basic plane", text ({0x1f3b8, ' ', 0x4e2d}), text ({0x1f3b8, ' ', 0x4e2d})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same text goes into name, description and creator, so all three fields must be
        // cleaned the same way.
        auto preset = documentOf (c.typed, 0.5f);
        preset.description = c.typed;
        preset.creator = c.typed;
        ASSERT_TRUE (UserPresets::save (preset).wasOk());
        // Looks the file up by the typed name, so fileFor must map it to the very file that save
        // wrote; on failure the raw file is printed.
        const auto read = PresetDocument::readFile (UserPresets::fileFor (c.typed));
        ASSERT_TRUE (read.has_value()) << UserPresets::fileFor (c.typed).loadFileAsString();
        EXPECT_EQ (read->name, c.read);
        EXPECT_EQ (read->description, c.read);
        EXPECT_EQ (read->creator, c.read);
    }
}

// Saving over and over beside a listing that reads every file it lists: a file is only ever
// listed once whole.
TEST (UserPresets, AHalfWrittenPresetIsNeverListed)
{
    const ScratchDataHome dataHome;
    // One Busy file exists before the saver starts, so even the first listings have a file to
    // read.
    ASSERT_TRUE (UserPresets::save (documentOf ("Busy", 0.0f)).wasOk());

    // Made here: processors belong to the message thread.
    const PresetDocument documents[] = {documentOf ("Busy", 0.25f), documentOf ("Other", 0.75f)};
    std::atomic<bool> saving{true};
    // Saves 200 times, alternating Busy and Other, then clears saving so the main loop stops.
    std::thread saver (
        [&saving, &documents]
        {
            for (int round = 0; round < 200; ++round)
                UserPresets::save (documents[round % 2]);
            saving.store (false);
        });

    int listings = 0, unreadable = 0;
    // Lists and reads every listed file for as long as the saver runs. Any listed file that
    // doesn't read as a preset counts as unreadable.
    while (saving.load())
    {
        for (const auto& file : UserPresets::files())
            unreadable += PresetDocument::readFile (file).has_value() ? 0 : 1;
        ++listings;
    }
    saver.join();
    EXPECT_GT (listings, 0);
    EXPECT_EQ (unreadable, 0) << "listed files that were not whole presets, over " << listings << " listings";
    // After the join only the two named presets may remain.
    EXPECT_EQ (UserPresets::files().size(), 2u) << "temporary files left behind";
}
