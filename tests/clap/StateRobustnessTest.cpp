/*
 * Drives the plug-in's saved state from a test host. Hand-written and plug-in-written documents
 * must load, come back unchanged through save → load → save and then process to finite, normal
 * audio. Random, oversized, deeply nested and DTD-bearing documents must be refused, with the
 * values the host reads and the next save left as they were. An endless input stream must be read
 * no further than the largest document, and loads on the main thread must interleave with blocks
 * on an audio thread. The helpers in the anonymous namespace build documents from StateDocument
 * and compare values and saves before and after each load.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "SampleCheck.h"
#include "StateDocument.h"

#include "PluginParams.h"
#include "ProcessBlock.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

// Saved state as hosts and validators treat it: what a plug-in accepts it must give back byte for
// byte on the next save, whatever it refuses must leave it untouched, and a project may be loaded
// while the audio thread runs.
namespace
{
    using claphost::HostedPlugin;
    using claphost::StateStreams;
    using Bytes = std::vector<uint8_t>;

    // Gives every parameter a chosen value, so later comparisons start from a known state that a
    // refused load must not disturb.
    void moveAllParams (HostedPlugin& plugin)
    {
        CorvaneHost::setParams (plugin, {{ParamId::filter, HostValue::filter (0.4)},
                                         {ParamId::resonance, 0.8},
                                         {ParamId::delay, 0.3},
                                         {ParamId::delayTime, HostValue::dottedEighth},
                                         {ParamId::reverb, 0.6},
                                         {ParamId::output, HostValue::output (-9.0)}});
    }

    // A failed save adds a test failure and returns an empty vector, so callers still have bytes
    // to compare.
    Bytes savedBy (const HostedPlugin& plugin)
    {
        const auto saved = StateStreams (plugin).save();
        EXPECT_TRUE (saved.has_value()) << "save failed";
        return saved.value_or (Bytes{});
    }

    void expectSameValues (const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // An ASSERT inside a void helper returns from the helper only; the calling test goes on.
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t index = 0; index < expected.size(); ++index)
            // Two NaNs are the same value here: a NaN is reported where it arises, not again on every copy.
            EXPECT_TRUE (actual[index] == expected[index] ||
                         (std::isnan (actual[index]) && std::isnan (expected[index])))
                << "parameter " << index << ": expected " << expected[index] << ", got " << actual[index];
    }

    // Every value the host reads is a number inside the parameter's range.
    void expectValuesInRange (const HostedPlugin& plugin)
    {
        // Walks every parameter the params extension lists: its value must exist, be finite and
        // lie within its own minimum … maximum, so document texts such as 1e30 or nan must not
        // reach what the host reads.
        const claphost::PluginParams params (plugin);
        for (const auto& info : params.infos())
        {
            const auto value = params.value (info.id);
            ASSERT_TRUE (value.has_value()) << "no value for " << info.name;
            EXPECT_TRUE (std::isfinite (*value) && *value >= info.minValue && *value <= info.maxValue)
                << info.name << ": expected a value within " << info.minValue << " … " << info.maxValue << ", got "
                << *value;
        }
    }

    // Puts the shared XML declaration first, then a root element with stateVersion="1" followed by
    // the given attributes, then the children. rootTag lets a case change the root's spelling.
    std::string corvaneState (const std::string& rootAttributes, const std::string& children,
                              const std::string& rootTag = "CorvaneState")
    {
        return StateDocument::declaration + "<" + rootTag + " stateVersion=\"1\"" + rootAttributes + ">" + children +
               "</" + rootTag + ">";
    }

    // All six PARAM elements, ordered by id, with only the output text replaceable, so one case
    // can try an odd value text while the other five stay plain numbers.
    std::string allParams (const std::string& outputValue = "-6.0")
    {
        using StateDocument::param;
        return param ("delay", "0.5") + param ("delayTime", "3.0") + param ("filter", "-0.25") +
               param ("output", outputValue) + param ("resonance", "0.5") + param ("reverb", "0.125");
    }

    // The same six ids, each given the same value text.
    std::string everyParam (const std::string& value)
    {
        std::string params;
        for (const auto* id : {"delay", "delayTime", "filter", "output", "resonance", "reverb"})
            params += StateDocument::param (id, value);
        return params;
    }

    // A loud signal through every stage for a tenth of a second after the load.
    SampleCheck::Tally processAfterLoading (HostedPlugin& plugin)
    {
        // 19 blocks of 256 frames make 4864 frames, about 0.101 s at 48 kHz, played at a tempo of
        // 120.
        constexpr double sampleRate = 48000.0;
        constexpr uint32_t blockSize = 256;
        SampleCheck::Tally tally;
        if (!CorvaneHost::start (plugin, sampleRate, blockSize))
        {
            ADD_FAILURE() << "activation refused";
            return tally;
        }
        claphost::ProcessBlock block (2, blockSize);
        block.setTempo (120.0);
        for (long blockIndex = 0; blockIndex < 19; ++blockIndex)
        {
            // A square wave of ±0.8 that flips every 16 frames, so its period is 32 frames; it is
            // the same in both channels and in every block.
            for (uint32_t channel = 0; channel < 2; ++channel)
                for (uint32_t frame = 0; frame < blockSize; ++frame)
                    block.input (channel)[frame] = (frame / 16) % 2 == 0 ? 0.8f : -0.8f;
            EXPECT_NE (plugin.process (block, blockSize), CLAP_PROCESS_ERROR);
            for (uint32_t channel = 0; channel < 2; ++channel)
                tally.check (block.output (channel), blockSize, blockIndex * blockSize);
        }
        // Leaves the plug-in stopped and inactive again after the run.
        plugin.stopProcessing();
        plugin.deactivate();
        return tally;
    }

    // Draws one value per byte from the caller's generator, so a seed and a length give the same
    // bytes on every run, and later draws continue the same sequence.
    Bytes randomBytes (std::mt19937& random, size_t length)
    {
        std::uniform_int_distribution<int> byte (0, 255);
        Bytes bytes (length);
        for (auto& b : bytes)
            b = static_cast<uint8_t> (byte (random));
        return bytes;
    }

    std::string randomText (std::mt19937& random, size_t length)
    {
        const auto bytes = randomBytes (random, length);
        return std::string (bytes.begin(), bytes.end());
    }

    // Refused, and nothing moved.
    void expectRefusedWithoutChange (const Bytes& document, const std::string& what)
    {
        SCOPED_TRACE (what);
        // A fresh instance per document, so nothing left by an earlier case can hide or cause a
        // change.
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        moveAllParams (*plugin);
        // Values and a full save are taken before the load; after the refusal, both the values the
        // host reads and the next saved bytes must equal these.
        const auto before = CorvaneHost::paramValues (*plugin);
        const auto savedBefore = savedBy (*plugin);

        EXPECT_FALSE (StateStreams (*plugin).load (document))
            << "expected the load of " << document.size() << " bytes to be refused, it reported success";
        expectSameValues (CorvaneHost::paramValues (*plugin), before);
        EXPECT_EQ (savedBy (*plugin), savedBefore) << "the next save differs from the one before the refused load";
    }
} // namespace

TEST (StateRobustness, EveryAcceptedDocumentComesBackByteForByteOnTheNextSave)
{
    using StateDocument::param;
    using StateDocument::wrap;

    // The first two cases are documents the plug-in wrote itself, one from a new instance and one
    // with every value moved; the rest are written by hand, and every case is expected to load,
    // odd ones included.
    const auto fresh = CorvaneHost::create();
    const auto edited = CorvaneHost::create();
    ASSERT_TRUE (fresh && edited);
    moveAllParams (*edited);

    struct Case
    {
        const char* what;
        Bytes document;
    };
    const Case cases[] = {
        {"a new instance's own document", savedBy (*fresh)},
        {"a document with every value edited", savedBy (*edited)},
        {"all six values written by hand", wrap (corvaneState ("", allParams()))},
        {"an extra attribute on the root", wrap (corvaneState (" author=\"someone\" build=\"7\"", allParams()))},
        {"extra attributes on a PARAM",
         wrap (corvaneState ("", "<PARAM id=\"output\" value=\"-3.0\" unit=\"dB\" locked=\"1\"/>"))},
        {"extra child elements", wrap (corvaneState ("", "<Preset name=\"Wide\"/>" + allParams() +
                                                             "<Extra><Deeper a=\"1\">text</Deeper></Extra>"))},
        {"an unknown PARAM id", wrap (corvaneState ("", param ("drive", "0.5") + param ("reverb", "0.75")))},
        {"a PARAM without an id", wrap (corvaneState ("", "<PARAM value=\"0.5\"/>" + param ("delay", "0.75")))},
        {"a PARAM without a value", wrap (corvaneState ("", "<PARAM id=\"delay\"/>"))},
        {"the same PARAM twice", wrap (corvaneState ("", param ("delay", "0.25") + param ("delay", "0.75")))},
        {"only one PARAM", wrap (corvaneState ("", param ("resonance", "1.0")))},
        {"no PARAM at all", wrap (corvaneState ("", ""))},
        {"an empty value text", wrap (corvaneState ("", allParams ("")))},
        {"a value text with spaces and a unit", wrap (corvaneState ("", allParams ("  -6 dB ")))},
        {"a value text that is no number", wrap (corvaneState ("", allParams ("loud")))},
        {"a value in exponent form", wrap (corvaneState ("", allParams ("-1.2e1")))},
        {"a hexadecimal value text", wrap (corvaneState ("", allParams ("0x10")))},
        {"a value far above the range", wrap (corvaneState ("", allParams ("1e30")))},
        {"a value far below the range", wrap (corvaneState ("", allParams ("-1e30")))},
        {"a value beyond double's range", wrap (corvaneState ("", allParams ("1e400")))},
        {"an output value text nan", wrap (corvaneState ("", allParams ("nan")))},
        {"a value text inf", wrap (corvaneState ("", allParams ("inf")))},
        {"a value text -inf", wrap (corvaneState ("", allParams ("-inf")))},
        {"a reverb value text nan", wrap (corvaneState ("", param ("reverb", "nan")))},
        {"every value text nan", wrap (corvaneState ("", everyParam ("nan")))},
        {"every value text inf", wrap (corvaneState ("", everyParam ("inf")))},
        {"every value text 1e30", wrap (corvaneState ("", everyParam ("1e30")))},
        {"escaped characters in an extra attribute",
         wrap (corvaneState (" note=\"a &amp; b &lt;c&gt; &quot;d&quot; &#65;\"", allParams()))},
        {"non-ASCII text in an extra attribute", wrap (corvaneState (" note=\"Grüße ✓ 音\"", allParams()))},
        {"line breaks and a comment between elements",
         wrap (corvaneState ("", "\n  <!-- saved by hand -->\n  " + param ("reverb", "0.5") + "\n"))},
        {"no stateVersion", wrap (StateDocument::declaration + "<CorvaneState>" + allParams() + "</CorvaneState>")},
        {"stateVersion 99",
         wrap (StateDocument::declaration + "<CorvaneState stateVersion=\"99\">" + allParams() + "</CorvaneState>")},
        {"no XML declaration", wrap ("<CorvaneState stateVersion=\"1\">" + allParams() + "</CorvaneState>")},
        {"a lower-case root", wrap (corvaneState ("", allParams(), "corvanestate"))},
        {"an upper-case root", wrap (corvaneState ("", allParams(), "CORVANESTATE"))},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        // Two new instances per case: the first loads the case and the second loads what the first
        // saved, so the round trip runs between instances and not within one.
        const auto first = CorvaneHost::create();
        const auto second = CorvaneHost::create();
        ASSERT_TRUE (first && second);

        ASSERT_TRUE (StateStreams (*first).load (row.document)) << "expected the document to be accepted";
        expectValuesInRange (*first);
        const auto saved = savedBy (*first);
        // Two saves in a row must give the same bytes, so a save has no effect on the next.
        EXPECT_EQ (savedBy (*first), saved) << "two saves in a row differ";

        // The second instance must accept the first's save and write it back byte for byte; on a
        // difference both XML texts are printed.
        ASSERT_TRUE (StateStreams (*second).load (saved)) << "the plug-in refused its own saved document";
        const auto savedAgain = savedBy (*second);
        EXPECT_EQ (savedAgain, saved) << "save → load → save changed the document\nfirst:  "
                                      << StateDocument::xmlText (saved)
                                      << "\nsecond: " << StateDocument::xmlText (savedAgain);
        // Both instances must then report the same values, with NaNs counted as equal.
        expectSameValues (CorvaneHost::paramValues (*second), CorvaneHost::paramValues (*first));

        // The first instance is activated only now, after all saves, and must still turn the
        // loaded values into finite, normal output.
        const auto tally = processAfterLoading (*first);
        EXPECT_EQ (tally.bad, 0) << "expected finite, normal output after the load, got " << tally;
    }
}

TEST (StateRobustness, RandomBytesAreRefusedAndChangeNothing)
{
    constexpr unsigned firstSeed = 1, lastSeed = 64;
    for (unsigned seed = firstSeed; seed <= lastSeed; ++seed)
    {
        std::mt19937 random (seed);
        // Lengths run from 0 to 4096 inclusive, so an empty document is among the possible draws;
        // each seed has its own generator, so a failing seed can be rerun alone.
        const auto length = std::uniform_int_distribution<size_t> (0, 4096) (random);
        expectRefusedWithoutChange (randomBytes (random, length),
                                    "seed " + std::to_string (seed) + ", " + std::to_string (length) + " random bytes");
    }
}

TEST (StateRobustness, RandomBytesBehindTheMagicAreRefusedAndChangeNothing)
{
    constexpr unsigned firstSeed = 101, lastSeed = 164;
    for (unsigned seed = firstSeed; seed <= lastSeed; ++seed)
    {
        std::mt19937 random (seed);
        const auto length = std::uniform_int_distribution<size_t> (0, 4096) (random);
        // Eight extra bytes make room for the magic and the length field, with length random bytes
        // after them.
        auto document = randomBytes (random, length + 8);
        const Bytes magic{'V', 'C', '2', '!'};
        // Only the magic is fixed; bytes 4 … 7 stay random unless the lines below overwrite them.
        std::copy (magic.begin(), magic.end(), document.begin());
        // Half the seeds with a length field that matches, half with a random one.
        if (seed % 2 == 0)
            for (int index = 0; index < 4; ++index)
                document[4 + static_cast<size_t> (index)] = static_cast<uint8_t> (length >> (8 * index));
        expectRefusedWithoutChange (document, "seed " + std::to_string (seed) + ", magic and " +
                                                  std::to_string (length) + " random bytes");
    }
}

TEST (StateRobustness, OneMegabyteOfGarbageIsRefusedAndChangesNothing)
{
    // 1 << 20 bytes, so each wrapped case comes to 1 MiB of text plus the 9 envelope bytes.
    constexpr size_t megabyte = 1 << 20;
    constexpr unsigned seed = 2024;
    std::mt19937 random (seed);

    // One generator feeds both random documents, so the second is made of the draws that follow
    // the first's.
    expectRefusedWithoutChange (randomBytes (random, megabyte), "seed 2024, 1 MB of random bytes");
    expectRefusedWithoutChange (StateDocument::wrap (randomText (random, megabyte)),
                                "seed 2024, 1 MB of random bytes as the XML text of a valid envelope");
    // A text with no markup at all.
    expectRefusedWithoutChange (StateDocument::wrap (std::string (megabyte, 'x')),
                                "1 MB of the letter x as the XML text of a valid envelope");
    // A text of nothing but '<', each one opening a tag that never gets a name.
    expectRefusedWithoutChange (StateDocument::wrap (std::string (megabyte, '<')),
                                "1 MB of '<' as the XML text of a valid envelope");
}

// A stream that never ends before 64 MiB, of a document that says it is 2 GiB long: the plug-in
// stops reading once it has more than any state it reads may hold (1 MiB of text in an envelope
// of 9 bytes), rather than taking all a host's stream holds into memory first.
TEST (StateRobustness, AnEndlessStreamIsReadNoFurtherThanTheLargestDocument)
{
    struct EndlessStream
    {
        // Hands out min(size, bytes left) bytes per call and 0 once 64 MiB are gone, so the stream
        // does end, but far beyond any document the plug-in accepts.
        static int64_t read (const clap_istream_t* stream, void* buffer, uint64_t size)
        {
            auto& self = *static_cast<EndlessStream*> (stream->ctx);
            constexpr uint64_t streamBytes = 64ull << 20;
            const auto count = std::min (size, streamBytes - self.handedOut);
            auto* bytes = static_cast<uint8_t*> (buffer);
            for (uint64_t index = 0; index < count; ++index)
            {
                const auto position = self.handedOut + index;
                // Positions inside the header get its bytes; every later position gets 'x', so the
                // text never closes.
                bytes[index] = position < self.header.size() ? self.header[position] : static_cast<uint8_t> ('x');
            }
            self.handedOut += count;
            return static_cast<int64_t> (count);
        }

        // The magic followed by ff ff ff 7f, which read lowest byte first is 0x7fffffff, just
        // under 2 GiB.
        const Bytes header{'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0x7f};
        // Running total of bytes handed out, which the test checks after the load.
        uint64_t handedOut = 0;
        // ctx points at this object, so the struct has to stay where it was built; it is made once
        // as a local below and never copied.
        clap_istream_t stream{this, read};
    };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    // The state extension is called directly because the stream here is a hand-made clap_istream_t
    // rather than a byte vector for StateStreams.
    const auto* state = static_cast<const clap_plugin_state_t*> (
        plugin->clapPlugin()->get_extension (plugin->clapPlugin(), CLAP_EXT_STATE));
    ASSERT_NE (state, nullptr);
    const auto before = savedBy (*plugin);

    EndlessStream endless;
    EXPECT_FALSE (state->load (plugin->clapPlugin(), &endless.stream));
    // 1 MiB of text plus the 9 envelope bytes: 4 of magic, 4 of length and the closing 0.
    constexpr uint64_t largestDocument = (1u << 20) + 9;
    // The bound tolerates one byte beyond the largest document.
    EXPECT_LE (endless.handedOut, largestDocument + 1) << "bytes read from the stream";
    EXPECT_EQ (savedBy (*plugin), before);
}

// A project file is outside our control, and a document of 300 KB that only opens elements must be
// refused like any other bad one, not parse the host's stack away one level per element.
TEST (StateRobustness, DeeplyNestedElementsAreRefusedAndChangeNothing)
{
    // Each level is three bytes, so 100 000 levels make the 300 KB document; 100 and 10 000 try
    // shallower nesting under the same rule.
    for (const size_t depth : {100u, 10000u, 100000u})
    {
        std::string text;
        for (size_t level = 0; level < depth; ++level)
            text += "<a>";
        expectRefusedWithoutChange (StateDocument::wrap (text),
                                    std::to_string (depth) + " nested elements never closed, as the XML text");
    }
}

// Saved states travel between people and machines. A document that declares its own type and
// entities, asks for another program, or merely holds far more than ours ever does is refused
// whole, so no project can crash or stall the host that opens it.
TEST (StateRobustness, DocumentsBeyondPlainElementsAndAttributesAreRefusedAndChangeNothing)
{
    // Puts the shared declaration first, then a root with stateVersion="1", the given attributes
    // and the children.
    const auto inRoot = [] (const std::string& attributes, const std::string& children = "")
    {
        return StateDocument::declaration + "<CorvaneState stateVersion=\"1\"" + attributes + ">" + children +
               "</CorvaneState>";
    };
    // count attributes named a0, a1, …, each with the value "1".
    const auto manyAttributes = [] (int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"1\"";
        return text;
    };
    // Left open after the root name, so each case completes the DOCTYPE itself, with an internal
    // subset or an external identifier.
    const std::string doctype = R"(<?xml version="1.0" encoding="UTF-8"?> <!DOCTYPE CorvaneState )";
    // A root whose filter value is the entity reference &a;, so each entity case decides what that
    // reference expands to.
    const std::string root = R"(<CorvaneState stateVersion="1"><PARAM id="filter" value="&a;"/></CorvaneState>)";

    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"an entity that expands into itself", doctype + R"([<!ENTITY a "&xa;">]>)" + root},
        {"an entity for a value", doctype + R"([<!ENTITY a "0.5">]>)" + root},
        {"an external entity", doctype + R"([<!ENTITY a SYSTEM "file:///dev/zero">]>)" + root},
        {"an external DTD", doctype + R"(SYSTEM "https://example.org/corvane.dtd"><CorvaneState stateVersion="1"/>)"},
        {"entities expanding a billion times",
         doctype +
             R"([<!ENTITY b "bbbbbbbbbb"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
             R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">)"
             R"(<!ENTITY a "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">]>)" +
             root},
        {"40 000 attributes on the root", inRoot (manyAttributes (40000))},
        {"a processing instruction in the root", inRoot ("", "<?run something?>")},
        {"an entity that was never declared", inRoot ("", StateDocument::param ("filter", "&a;"))},
    };
    // Each text goes into a valid envelope, so only its XML content can cause the refusal.
    for (const auto& c : cases)
        expectRefusedWithoutChange (StateDocument::wrap (c.text), c.what);
}

// The host's main thread loads two documents in turn, forty times, while its audio thread
// processes with every stage in use; the last load decides the values.
TEST (StateRobustness, LoadingWhileTheAudioThreadProcessesIsSafe)
{
    // Small blocks make process calls frequent compared with the loads.
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 64;
    constexpr int loads = 40;

    // Two other instances produce the documents, with different values for every parameter, so the
    // final values show which load came last.
    const auto loud = CorvaneHost::create();
    const auto quiet = CorvaneHost::create();
    ASSERT_TRUE (loud && quiet);
    moveAllParams (*loud);
    CorvaneHost::setParams (*quiet, {{ParamId::filter, HostValue::filter (-0.7)},
                                     {ParamId::resonance, 1.0},
                                     {ParamId::delay, 0.9},
                                     {ParamId::delayTime, HostValue::sixteenth},
                                     {ParamId::reverb, 1.0},
                                     {ParamId::output, HostValue::output (6.0)}});
    const auto loudDocument = savedBy (*loud);
    const auto quietDocument = savedBy (*quiet);

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    // The instance under test is active before the audio thread starts and stays active
    // throughout, so every load reaches it while it processes.
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    // loading turns false only after the last load, which starts the audio thread's count of 64
    // further blocks.
    std::atomic<bool> loading{true};
    SampleCheck::Tally tally;
    // blocks is atomic because the main thread polls it; failedBlocks and tally are touched only
    // by the audio thread and read after join.
    std::atomic<long> blocks{0};
    int failedBlocks = 0;
    std::thread audioThread (
        [&]
        {
            claphost::ProcessBlock block (2, blockSize);
            block.setTempo (133.0);
            // At least a few blocks after the last load, so its values reach the audio too.
            for (int blocksAfterLoading = 0; blocksAfterLoading < 64;)
            {
                // The position in frames across all blocks keeps the sine continuous from block to
                // block and places any bad sample in the whole run.
                const auto position = blocks.load() * blockSize;
                for (uint32_t channel = 0; channel < 2; ++channel)
                    for (uint32_t frame = 0; frame < blockSize; ++frame)
                        block.input (channel)[frame] =
                            static_cast<float> (0.9 * std::sin (0.03 * static_cast<double> (position + frame)));
                // A process error is counted rather than ending the loop, so blocks keep coming
                // while loads go on.
                failedBlocks += plugin->process (block, blockSize) == CLAP_PROCESS_ERROR ? 1 : 0;
                for (uint32_t channel = 0; channel < 2; ++channel)
                    tally.check (block.output (channel), blockSize, position);
                // A block counts toward the final 64 only once loading has ended.
                if (!loading.load())
                    ++blocksAfterLoading;
                ++blocks;
            }
        });

    int refusedLoads = 0;
    for (int load = 0; load < loads; ++load)
    {
        // Each load waits for the audio thread's next block, so loads and blocks interleave.
        const auto blocksBefore = blocks.load();
        // Even loads take the loud document and odd ones the quiet one; with 40 loads the last,
        // load 39, is the quiet one.
        refusedLoads += StateStreams (*plugin).load (load % 2 == 0 ? loudDocument : quietDocument) ? 0 : 1;
        // Waits for the block counter to move past its value from before this load.
        while (blocks.load() == blocksBefore)
            std::this_thread::yield();
    }
    // Only now may the audio thread count down and leave; join makes its counters and tally safe
    // to read.
    loading.store (false);
    audioThread.join();

    std::cout << blocks.load() << " blocks processed during " << loads << " loads" << std::endl;
    EXPECT_EQ (refusedLoads, 0);
    EXPECT_EQ (failedBlocks, 0);
    EXPECT_EQ (tally.bad, 0) << "expected finite, normal output, got " << tally;
    // The last load was the quiet document, so the values and the next save must match the quiet
    // instance exactly.
    expectSameValues (CorvaneHost::paramValues (*plugin), CorvaneHost::paramValues (*quiet));
    EXPECT_EQ (savedBy (*plugin), quietDocument);
}
