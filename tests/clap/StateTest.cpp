/*
 * Checks how the plug-in saves and loads its state through StateStreams. It covers the bytes a
 * fresh instance writes: a four-byte magic, a four-byte length field, the XML and a trailing zero.
 * It also covers exact round trips into new instances, streams that move only a few bytes per
 * call, and documents or streams that must be refused. Each refusal case first moves every
 * parameter with moveAllParams and then compares all values from CorvaneHost::paramValues, so a
 * load that fails after changing anything shows up. savedBy is how the tests take a default save,
 * and it turns a failed save into an empty vector after flagging it.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "StateDocument.h"

#include "PluginParams.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

namespace
{
    using claphost::HostedPlugin;
    using claphost::StateStreams;
    using claphost::StreamLimits;
    using Bytes = std::vector<uint8_t>;

    // Settings away from every default, so a load that resets anything shows.
    void moveAllParams (HostedPlugin& plugin)
    {
        CorvaneHost::setParams (plugin, {{ParamId::filter, HostValue::filter (-0.5)},
                                         {ParamId::resonance, 0.75},
                                         {ParamId::delay, 0.25},
                                         {ParamId::delayTime, HostValue::sixteenth},
                                         {ParamId::reverb, 0.5},
                                         {ParamId::output, HostValue::output (-6.0)}});
    }

    // ASSERT_EQ returns only from this helper on a size mismatch, so the test goes on. Values are
    // compared within 1e-6, and each failure names its index.
    void expectSameValues (const std::vector<double>& actual, const std::vector<double>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t index = 0; index < expected.size(); ++index)
            EXPECT_NEAR (actual[index], expected[index], 1e-6) << "parameter " << index;
    }

    // Builds bare XML with the given root tag and two settings, output -12.0 and reverb 0.25.
    // Callers pass it to StateDocument::wrap, so only the root tag differs between cases.
    std::string documentWithRoot (const std::string& rootTag)
    {
        return StateDocument::declaration + "<" + rootTag + " stateVersion=\"1\">" +
               StateDocument::param ("output", "-12.0") + StateDocument::param ("reverb", "0.25") + "</" + rootTag +
               ">";
    }

    Bytes savedBy (const HostedPlugin& plugin)
    {
        const auto saved = StateStreams (plugin).save();
        EXPECT_TRUE (saved.has_value()) << "save failed";
        // An empty vector on failure keeps the later comparisons and size checks well-formed; the
        // EXPECT above has already failed the test.
        return saved.value_or (Bytes{});
    }
} // namespace

TEST (State, NewInstanceSavesTheFrameworkDocumentUnchanged)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto saved = savedBy (*plugin);
    // Nine bytes surround the XML: four of magic, four of length field and the trailing zero.
    ASSERT_GE (saved.size(), 9u);

    EXPECT_EQ (Bytes (saved.begin(), saved.begin() + 4), (Bytes{'V', 'C', '2', '!'}));
    // The length field counts only the bytes between the eight-byte header and the trailing zero.
    EXPECT_EQ (StateDocument::lengthField (saved), saved.size() - 9);
    EXPECT_EQ (saved.back(), 0);
    // Settings come out sorted by name, with a fresh instance's defaults: resonance 0.25,
    // delayTime 1.0 and every other value 0.0.
    EXPECT_EQ (StateDocument::xmlText (saved),
               StateDocument::declaration + "<CorvaneState stateVersion=\"1\">" +
                   StateDocument::param ("delay", "0.0") + StateDocument::param ("delayTime", "1.0") +
                   StateDocument::param ("filter", "0.0") + StateDocument::param ("output", "0.0") +
                   StateDocument::param ("resonance", "0.25") + StateDocument::param ("reverb", "0.0") +
                   "</CorvaneState>");
}

TEST (State, RoundTripIntoANewInstanceIsExactByteForByte)
{
    const auto original = CorvaneHost::create();
    const auto restored = CorvaneHost::create();
    ASSERT_TRUE (original && restored);
    moveAllParams (*original);

    const auto saved = savedBy (*original);
    // Saving must be deterministic: a second save without changes gives the same bytes.
    EXPECT_EQ (savedBy (*original), saved) << "saving twice without changes gave different bytes";
    ASSERT_TRUE (StateStreams (*restored).load (saved));

    expectSameValues (CorvaneHost::paramValues (*restored), CorvaneHost::paramValues (*original));
    // Re-saving the restored instance gives the same bytes, so the load kept every setting the
    // document carried.
    EXPECT_EQ (savedBy (*restored), saved);
}

TEST (State, StreamsMovingAFewBytesPerCallCarryTheWholeDocument)
{
    const auto original = CorvaneHost::create();
    ASSERT_NE (original, nullptr);
    moveAllParams (*original);
    const auto whole = savedBy (*original);

    // One byte per call splits every field. Sizes 3 and 7 make reads straddle the magic and the
    // length field at shifting points, and 64 takes the whole header in one call.
    for (const uint64_t bytesPerCall : {1u, 3u, 7u, 64u})
    {
        SCOPED_TRACE (std::to_string (bytesPerCall) + " bytes per call");
        StreamLimits limits;
        limits.maxBytesPerCall = bytesPerCall;

        EXPECT_EQ (StateStreams (*original).save (limits).value_or (Bytes{}), whole) << "save";

        const auto restored = CorvaneHost::create();
        ASSERT_NE (restored, nullptr);
        EXPECT_TRUE (StateStreams (*restored).load (whole, limits)) << "load";
        expectSameValues (CorvaneHost::paramValues (*restored), CorvaneHost::paramValues (*original));
    }
}

TEST (State, BadDocumentsAreRefusedAndChangeNothing)
{
    const auto donor = CorvaneHost::create();
    ASSERT_NE (donor, nullptr);
    CorvaneHost::setParams (*donor, {{ParamId::output, HostValue::output (-12.0)}});
    const auto good = savedBy (*donor);
    // A document of more than 40 bytes, halved below, still holds the whole header and ends inside
    // the XML.
    ASSERT_GT (good.size(), 40u);

    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    auto lengthZero = good;
    // Zeroes the length field at offsets 4 to 7 and leaves the magic and the XML intact.
    std::fill (lengthZero.begin() + 4, lengthZero.begin() + 8, uint8_t{0});
    // Half of at least 41 bytes is at least 20, so the magic and length survive while the XML
    // stops short of what the length promises.
    const Bytes cutInTheMiddle (good.begin(), good.begin() + static_cast<std::ptrdiff_t> (good.size() / 2));

    struct Case
    {
        const char* what;
        Bytes document;
    };
    // Each case fails at a different step: no bytes at all, a header without XML, a bad magic, a
    // zero length, truncated XML, and a well-formed document with a foreign root tag.
    const Case cases[] = {
        {"empty stream", {}},
        {"8 bytes", Bytes (good.begin(), good.begin() + 8)},
        {"wrong magic", wrongMagic},
        {"length field 0", lengthZero},
        {"XML cut in the middle", cutInTheMiddle},
        {"root tag Other", StateDocument::wrap (documentWithRoot ("Other"))},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        // Moving every parameter first makes a refused load that reset values to their defaults
        // visible below.
        moveAllParams (*plugin);
        const auto before = CorvaneHost::paramValues (*plugin);

        EXPECT_FALSE (StateStreams (*plugin).load (row.document)) << "the load reported success";
        expectSameValues (CorvaneHost::paramValues (*plugin), before);
    }
}

TEST (State, RootTagIsMatchedIgnoringCase)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    // The root tag is all lower case here, yet the load must succeed and apply both settings.
    ASSERT_TRUE (StateStreams (*plugin).load (StateDocument::wrap (documentWithRoot ("corvanestate"))));
    const claphost::PluginParams params (*plugin);
    // A value that cannot be read comes back as -1.0, which this comparison then reports.
    EXPECT_NEAR (params.value (ParamId::output).value_or (-1.0), HostValue::output (-12.0), 1e-6);
    EXPECT_NEAR (params.value (ParamId::reverb).value_or (-1.0), 0.25, 1e-6);
}

TEST (State, StreamErrorsFailTheLoadAndChangeNothing)
{
    const auto donor = CorvaneHost::create();
    ASSERT_NE (donor, nullptr);
    CorvaneHost::setParams (*donor, {{ParamId::output, HostValue::output (-12.0)}});
    const auto good = savedBy (*donor);

    // The stream fails before the first byte, right after the magic, inside the XML, and just
    // before the trailing zero.
    for (const uint64_t failAfter : std::vector<uint64_t>{0, 4, 20, good.size() - 1})
    {
        SCOPED_TRACE ("stream fails after " + std::to_string (failAfter) + " of " + std::to_string (good.size()) +
                      " bytes");
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        moveAllParams (*plugin);
        const auto before = CorvaneHost::paramValues (*plugin);

        StreamLimits limits;
        limits.failAfterBytes = failAfter;
        // With reads of at most 16 bytes, a failure after 20 bytes lands inside the second read
        // rather than at a call boundary.
        limits.maxBytesPerCall = 16;
        EXPECT_FALSE (StateStreams (*plugin).load (good, limits)) << "the load reported success";
        expectSameValues (CorvaneHost::paramValues (*plugin), before);
    }
}

TEST (State, StreamErrorsFailTheSave)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    // The save must report failure whether the stream stops at once, just past the header, or
    // further into the XML.
    for (const uint64_t failAfter : {0u, 10u, 100u})
    {
        StreamLimits limits;
        limits.failAfterBytes = failAfter;
        limits.maxBytesPerCall = 16;
        EXPECT_FALSE (StateStreams (*plugin).save (limits).has_value())
            << "the save reported success although the stream failed after " << failAfter << " bytes";
    }
}
