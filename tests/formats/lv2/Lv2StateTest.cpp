// The LV2 saves and restores the processor's own document, the bytes every other format saves:
// a state moves from the CLAP to the LV2 to the VST3 and back unchanged, and survives lilv's own
// saving and loading as LV2 hosts do it.

#include "HostedLv2Instance.h"

#include "CorvaneHost.h"
#include "FormatComparison.h"
#include "ParameterIds.h"
#include "ProcessorDocument.h"
#include "StateStreams.h"
#include "Vst3Hosting.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include <algorithm>
#include <string>

namespace
{
    using FormatComparison::clapHostValue;
    using Document = std::vector<uint8_t>;

    // The key is the plug-in URI followed by "#state"; the first test checks that the plug-in
    // itself saves under it.
    const std::string stateKey = std::string (Lv2HostWorld::pluginUri) + "#state";

    // Wraps a document exactly as the plug-in saves it: a chunk flagged POD and portable.
    HostedLv2Instance::SavedProperty asProperty (const Document& document)
    {
        return {stateKey, LV2_ATOM__Chunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, document};
    }

    // Returns an empty document on any failure, which callers catch by asserting it is non-empty.
    Document clapDocumentWithEveryStageInUse()
    {
        const auto clap = CorvaneHost::create();
        if (clap == nullptr)
            return {};
        for (const auto& setting : FormatComparison::everyStageInUse())
            CorvaneHost::setParams (*clap, {{hostParamId (setting.id), clapHostValue (setting)}});
        return claphost::StateStreams (*clap).save().value_or (Document{});
    }

    // Restores a document into a fresh LV2 and gives what it saves then.
    Document throughLv2 (const Document& document)
    {
        // A fresh world and instance on each call, so nothing from an earlier pass carries over.
        Lv2HostWorld world;
        HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
        // The restore is attempted only on a valid instance, and a refusal is recorded as a
        // failure here.
        if (!lv2.isValid() || lv2.restoreState (asProperty (document)) != LV2_STATE_SUCCESS)
        {
            ADD_FAILURE() << "the LV2 refused the document";
            return {};
        }
        const auto saved = lv2.saveState();
        // A failed save gives an empty vector, which then fails the byte-for-byte comparison
        // against the original.
        return saved ? saved->value : Document{};
    }

    Document throughVst3 (const Document& document)
    {
        const auto vst3 = Vst3Hosting::createVst3();
        if (vst3 == nullptr)
            return {};
        Vst3Hosting::loadComponentState (*vst3, document);
        // The test expects leadingDocument of the component state to give back exactly the bytes
        // loaded into it.
        return ProcessorDocument::leadingDocument (Vst3Hosting::componentState (*vst3));
    }

    Document throughClap (const Document& document)
    {
        const auto clap = CorvaneHost::create();
        if (clap == nullptr || !claphost::StateStreams (*clap).load (document))
        {
            ADD_FAILURE() << "the CLAP refused the document";
            return {};
        }
        // A second StateStreams over the same plug-in saves what the load left behind.
        return claphost::StateStreams (*clap).save().value_or (Document{});
    }
} // namespace

TEST (Lv2State, AFreshInstanceSavesTheClapsDocumentAsAPortableChunk)
{
    const auto clap = CorvaneHost::create();
    ASSERT_NE (clap, nullptr);
    const auto clapDocument = claphost::StateStreams (*clap).save();
    ASSERT_TRUE (clapDocument.has_value());

    Lv2HostWorld world;
    HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
    ASSERT_TRUE (lv2.isValid());
    const auto saved = lv2.saveState();
    ASSERT_TRUE (saved.has_value());
    EXPECT_EQ (saved->key, stateKey);
    EXPECT_EQ (saved->type, LV2_ATOM__Chunk);
    EXPECT_EQ (saved->flags, static_cast<uint32_t> (LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE));
    // A fresh LV2 must save the very bytes a fresh CLAP saves, under the plug-in's key, typed as a
    // chunk and flagged POD and portable.
    EXPECT_EQ (saved->value, *clapDocument);
}

TEST (Lv2State, MovesFromTheClapToTheLv2ToTheVst3AndBackByteForByte)
{
    const auto original = clapDocumentWithEveryStageInUse();
    ASSERT_FALSE (original.empty());

    // Each stage is compared with the original rather than with the previous stage, so a change
    // fails at the step that made it.
    const auto fromLv2 = throughLv2 (original);
    EXPECT_EQ (fromLv2, original) << "CLAP to LV2";
    const auto fromVst3 = throughVst3 (fromLv2);
    EXPECT_EQ (fromVst3, original) << "LV2 to VST3";
    EXPECT_EQ (throughLv2 (fromVst3), original) << "VST3 to LV2";
    // A separate pass from the original, ending in a CLAP load and save.
    EXPECT_EQ (throughClap (throughLv2 (original)), original) << "LV2 to CLAP";
}

// A restored document sets the parameters: the LV2 then sounds as the CLAP that saved it.
TEST (Lv2State, ARestoredDocumentSoundsAsTheClapThatSavedIt)
{
    const auto input = FormatComparison::testSignal (2);
    const auto clapOutput = FormatComparison::renderThroughClap (FormatComparison::everyStageInUse(), input);

    Lv2HostWorld world;
    HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
    ASSERT_TRUE (lv2.isValid());
    lv2.activate();
    // The document is restored after activation; the port writes that follow then carry the same
    // values, as a host's restore would.
    ASSERT_EQ (lv2.restoreState (asProperty (clapDocumentWithEveryStageInUse())), LV2_STATE_SUCCESS);
    // The ports are the authority for the parameters: a host restores their saved values beside
    // the document, as lilv and Ardour do.
    for (const auto& setting : FormatComparison::everyStageInUse())
        lv2.setControl (setting.id, setting.value);
    // A tempo is sent so the LV2 render can match the CLAP's; differingSamples must be zero, with
    // no tolerance.
    lv2.sendTempo (FormatComparison::tempoBpm);
    const auto difference = FormatComparison::compare (clapOutput, lv2.render (input, FormatComparison::blockSize));
    EXPECT_EQ (difference.differingSamples, 0) << difference;
}

TEST (Lv2State, RefusesWhatIsNotItsDocumentAndKeepsItsValues)
{
    const auto original = clapDocumentWithEveryStageInUse();
    struct Row
    {
        const char* what;
        HostedLv2Instance::SavedProperty property;
        LV2_State_Status expected;
    };
    // The refusals are unparsable content, the right bytes under the string type, and the right
    // bytes under another key. Each must return its own status and leave the document as it was.
    const Row rows[] = {
        {"text that is no document", asProperty ({'n', 'o', 'n', 'e'}), LV2_STATE_ERR_UNKNOWN},
        {"the document under another type", {stateKey, LV2_ATOM__String, 0, original}, LV2_STATE_ERR_BAD_TYPE},
        {"another key", {stateKey + "Elsewhere", LV2_ATOM__Chunk, 0, original}, LV2_STATE_ERR_NO_PROPERTY},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        Lv2HostWorld world;
        HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
        ASSERT_TRUE (lv2.isValid());
        // The original document goes in first, so "kept its values" is distinguishable from
        // falling back to defaults.
        ASSERT_EQ (lv2.restoreState (asProperty (original)), LV2_STATE_SUCCESS);
        EXPECT_EQ (lv2.restoreState (row.property), row.expected);
        const auto saved = lv2.saveState();
        ASSERT_TRUE (saved.has_value());
        EXPECT_EQ (saved->value, original);
    }
}

namespace
{
    // User data for lilv's port callbacks. value is the single slot whose address portValue
    // returns, refilled on each call.
    struct PortValues
    {
        HostedLv2Instance* instance;
        UridMap* urids;
        float value = 0.0f;
    };

    // Reports every port as one float, typed with the mapped atom:Float URID and read from the
    // instance's control.
    const void* portValue (const char* symbol, void* userData, uint32_t* size, uint32_t* type)
    {
        auto& values = *static_cast<PortValues*> (userData);
        values.value = values.instance->control (symbol);
        *size = sizeof (float);
        *type = values.urids->map (LV2_ATOM__Float);
        return &values.value;
    }

    // Applies only values the size of a float, by port symbol, to the instance in the user data.
    void setPortValue (const char* symbol, void* userData, const void* value, uint32_t size, uint32_t)
    {
        auto& values = *static_cast<PortValues*> (userData);
        if (size == sizeof (float))
            values.instance->setControl (symbol, *static_cast<const float*> (value));
    }
} // namespace

// What jalv, Ardour and Carla do: lilv saves the instance's state (the document and the ports)
// as Turtle, and restores it into another instance.
TEST (Lv2State, SurvivesLilvsOwnStateTurtle)
{
    const auto original = clapDocumentWithEveryStageInUse();
    Lv2HostWorld world;
    auto& urids = world.urids();
    HostedLv2Instance first (world, FormatComparison::sampleRate, FormatComparison::blockSize);
    HostedLv2Instance second (world, FormatComparison::sampleRate, FormatComparison::blockSize);
    ASSERT_TRUE (first.isValid() && second.isValid());
    ASSERT_EQ (first.restoreState (asProperty (original)), LV2_STATE_SUCCESS);
    for (const auto& setting : FormatComparison::everyStageInUse())
        first.setControl (setting.id, setting.value);

    PortValues firstPorts{&first, &urids};
    // No scratch, copy, link or save directories are given, so the document must travel inside the
    // state itself; the flags match those the plug-in saves with.
    auto* saved = lilv_state_new_from_instance (world.plugin(), first.lilvInstance(), urids.mapFeatureData(), nullptr,
                                                nullptr, nullptr, nullptr, portValue, &firstPorts,
                                                LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    ASSERT_NE (saved, nullptr);
    // Serializes the state to Turtle under the subject "urn:corvane:test-state", then parses that
    // text back into a new state.
    auto* turtle = lilv_state_to_string (world.world(), urids.mapFeatureData(), urids.unmapFeatureData(), saved,
                                         "urn:corvane:test-state", nullptr);
    ASSERT_NE (turtle, nullptr);
    auto* loaded = lilv_state_new_from_string (world.world(), urids.mapFeatureData(), turtle);
    ASSERT_NE (loaded, nullptr) << turtle;

    PortValues secondPorts{&second, &urids};
    // The second instance never saw the document or the settings; everything it holds after this
    // came through the Turtle.
    lilv_state_restore (loaded, second.lilvInstance(), setPortValue, &secondPorts, 0, nullptr);
    const auto restored = second.saveState();
    ASSERT_TRUE (restored.has_value());
    EXPECT_EQ (restored->value, original) << turtle;
    for (const auto& setting : FormatComparison::everyStageInUse())
        EXPECT_EQ (second.control (setting.id), setting.value) << setting.id;

    // The Turtle string and both states are freed once the checks are done.
    lilv_free (turtle);
    lilv_state_free (loaded);
    lilv_state_free (saved);
}

// The factory bank is the bundle's presets: hosts show the names the CLAP's preset discovery
// gives, and applying one as lilv does for hosts (its state, then its port values) leaves the
// document the CLAP's preset load of the same preset leaves.
TEST (Lv2State, TheFactoryPresetsAreTheBundlesPresetsAndLoadAsInTheClap)
{
    const auto factory = FormatComparison::factoryPresets();
    ASSERT_FALSE (factory.empty());
    const auto clap = CorvaneHost::create();
    ASSERT_NE (clap, nullptr);
    // The CLAP's preset-load extension, used to load each preset the LV2 bundle also offers.
    const auto* presetLoad = clap->extension<clap_plugin_preset_load_t> (CLAP_EXT_PRESET_LOAD);
    ASSERT_NE (presetLoad, nullptr);

    Lv2HostWorld world;
    ASSERT_NE (world.plugin(), nullptr);
    auto* presetClass = lilv_new_uri (world.world(), LV2_PRESETS__Preset);
    auto* labelKey = lilv_new_uri (world.world(), LILV_NS_RDFS "label");
    auto* presets = lilv_plugin_get_related (world.plugin(), presetClass);
    std::vector<std::string> labels;
    LILV_FOREACH (nodes, entry, presets)
    {
        const auto* preset = lilv_nodes_get (presets, entry);
        lilv_world_load_resource (world.world(), preset);
        auto* label = lilv_world_get (world.world(), preset, labelKey, nullptr);
        labels.emplace_back (label != nullptr ? lilv_node_as_string (label) : "(no label)");
        lilv_node_free (label);
        SCOPED_TRACE (labels.back());

        // Presets whose label is not a factory name get no state comparison, but their labels
        // still count in the final list comparison.
        const auto match = std::find_if (factory.begin(), factory.end(),
                                         [&] (const auto& indexed) { return indexed.name == labels.back(); });
        if (match == factory.end())
            continue;
        auto* state = lilv_state_new_from_world (world.world(), world.urids().mapFeatureData(), preset);
        ASSERT_NE (state, nullptr);
        HostedLv2Instance lv2 (world, FormatComparison::sampleRate, FormatComparison::blockSize);
        ASSERT_TRUE (lv2.isValid());
        PortValues values{&lv2, &world.urids()};
        // Applies the preset as lilv does: its state first, then its port values through
        // setPortValue.
        lilv_state_restore (state, lv2.lilvInstance(), setPortValue, &values, 0, nullptr);
        lilv_state_free (state);
        // A run lets the written ports reach the processor before the document is saved.
        lv2.run (FormatComparison::blockSize);
        ASSERT_TRUE (
            presetLoad->from_location (clap->clapPlugin(), match->locationKind, nullptr, match->loadKey.c_str()));
        const auto saved = lv2.saveState();
        EXPECT_EQ (saved ? saved->value : Document{}, claphost::StateStreams (*clap).save().value_or (Document{}))
            << "the LV2 preset's state differs from the CLAP's after loading the same preset";
    }
    lilv_nodes_free (presets);
    lilv_node_free (labelKey);
    lilv_node_free (presetClass);

    std::vector<std::string> factoryNames;
    for (const auto& preset : factory)
        factoryNames.push_back (preset.name);
    // Both lists are sorted so their order doesn't matter; a duplicate or missing name still
    // fails.
    std::sort (labels.begin(), labels.end());
    std::sort (factoryNames.begin(), factoryNames.end());
    EXPECT_EQ (labels, factoryNames);
}
