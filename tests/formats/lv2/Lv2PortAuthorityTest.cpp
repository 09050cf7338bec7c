// Corvane.lv2's control ports as the one authority for its parameters, through our lilv host: a
// restored document never leaves the sound apart from the ports, a state saved by the earlier
// LV2 (JUCE's wrapper, same URI) is read, and the bundle says what hosts match ports, groups and
// scale points by in a way no two can be confused.

#include "HostedLv2Instance.h"
#include "Lv2HostWorld.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace
{
    // NaN marks "no value": soundValue returns it on every failure, and a Case uses it for "the
    // host writes nothing". EXPECT_FLOAT_EQ never passes against NaN, so a failed save or a
    // missing parameter fails the check rather than matching some number by chance.
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    // The parameter's value in the document the instance saves: what the sound follows.
    float soundValue (HostedLv2Instance& lv2, const std::string& id)
    {
        // Reads the value through a fresh save rather than the port, so it gives the processor's
        // own parameter, which may differ from what control() reports for the port.
        const auto saved = lv2.saveState();
        if (!saved)
            return notANumber;
        // The saved bytes parse as JUCE's binary XML, where each parameter is a PARAM child. For
        // example, id "delay" with value 0.8 yields 0.8f.
        const auto xml =
            juce::AudioProcessor::getXmlFromBinary (saved->value.data(), static_cast<int> (saved->value.size()));
        if (xml == nullptr)
            return notANumber;
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == juce::String (id))
                return static_cast<float> (param->getDoubleAttribute ("value"));
        // If no PARAM carries the id, this also gives NaN, so a renamed parameter fails the test
        // instead of reading as zero.
        return notANumber;
    }

    // Builds a document whose delay and reverb differ from what the tests later set on the
    // receiving instance, so a restore that moved the sound would show.
    HostedLv2Instance::SavedProperty documentWith (Lv2HostWorld& world, float delay, float reverb)
    {
        // A separate instance that is destroyed on return; only the saved property outlives it.
        HostedLv2Instance source (world, 48000.0, 256);
        source.setControl ("delay", delay);
        source.setControl ("reverb", reverb);
        // Activating and running once lets the port values reach the processor before the save.
        // The earlier-state test reads its 0.7 back out of this document.
        source.activate();
        source.run (256);
        // value() throws if the save gave nothing, which ends the test with an exception rather
        // than handing back an empty document.
        return source.saveState().value();
    }
} // namespace

TEST (Lv2PortAuthority, ARestoreNeverLeavesTheSoundApartFromThePorts)
{
    struct Case
    {
        const char* what;
        // What the host writes to the delay port after the restore (NaN: nothing).
        float portAfterRestore;
        float expectedDelay;
    };
    // The document says delay 0.8 and reverb 0.6, but the instance's ports say 0.2 and 0.1. With
    // no port write after the restore, delay stays at 0.2. When the host writes 0.8, both the port
    // and the sound reach 0.8. Reverb's port is never written again, so its sound stays at 0.1 in
    // both cases.
    const Case cases[] = {
        {"a host that keeps its ports (Ardour restores them from its own session)", notANumber, 0.2f},
        {"a host that sets the saved port values after the restore (lilv's order)", 0.8f, 0.8f},
    };
    Lv2HostWorld world;
    const auto saved = documentWith (world, 0.8f, 0.6f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh instance for each case, so one case's port writes cannot carry into the next.
        HostedLv2Instance lv2 (world, 48000.0, 256);
        lv2.setControl ("delay", 0.2f);
        lv2.setControl ("reverb", 0.1f);
        lv2.activate();
        lv2.run (256);
        // Stops only this case if the document is refused; the later checks would mean nothing
        // without a successful restore.
        ASSERT_EQ (lv2.restoreState (saved), LV2_STATE_SUCCESS);
        if (!std::isnan (c.portAfterRestore))
            lv2.setControl ("delay", c.portAfterRestore);
        // The run is where a written port reaches the processor, so both reads come after it.
        lv2.run (256);
        EXPECT_FLOAT_EQ (lv2.control ("delay"), c.expectedDelay);
        EXPECT_FLOAT_EQ (soundValue (lv2, "delay"), c.expectedDelay) << "the sound is apart from the port";
        EXPECT_FLOAT_EQ (soundValue (lv2, "reverb"), 0.1f) << "the sound is apart from the port";

        // Nor does a later activation move either.
        lv2.deactivate();
        // Reactivating must not reapply the restored document over the ports: the sound must still
        // equal the port afterwards.
        lv2.activate();
        lv2.run (256);
        EXPECT_FLOAT_EQ (soundValue (lv2, "delay"), lv2.control ("delay"));
    }
}

TEST (Lv2EarlierState, AStateSavedByTheEarlierLv2IsRead)
{
    Lv2HostWorld world;
    // Only the bytes of the saved property are kept; each case wraps them anew with its own key,
    // type and size.
    const auto document = documentWith (world, 0.7f, 0.4f).value;
    const juce::MemoryBlock block (document.data(), document.size());
    // JUCE's MemoryBlock base64 text of the document, which the cases present as what the earlier
    // wrapper stored.
    const auto text = block.toBase64Encoding().toStdString();
    const std::string uri = Lv2HostWorld::pluginUri;

    struct Case
    {
        const char* what;
        HostedLv2Instance::SavedProperty property;
        LV2_State_Status status;
        float expectedDelay;
    };
    // The same text in two forms: one with a trailing NUL counted in its size, one without. Both
    // must restore delay 0.7.
    std::vector<uint8_t> withNul (text.begin(), text.end());
    withNul.push_back (0);
    const std::vector<uint8_t> withoutNul (text.begin(), text.end());
    const std::string broken = "12.###";
    const std::string hugeSize = "999999999.AAAA";
    // Each refused case expects delay 0.0, the value a fresh instance saves, showing the refusal
    // left the instance untouched.
    const Case cases[] = {
        {"the wrapper's base64 text, its NUL counted in the size",
         {uri + ":StateString", LV2_ATOM__String, 0, withNul},
         LV2_STATE_SUCCESS,
         0.7f},
        {"the same text without a NUL",
         {uri + ":StateString", LV2_ATOM__String, 0, withoutNul},
         LV2_STATE_SUCCESS,
         0.7f},
        {"text that is no base64 of a document",
         {uri + ":StateString", LV2_ATOM__String, 0, {broken.begin(), broken.end()}},
         LV2_STATE_ERR_UNKNOWN,
         0.0f},
        {"text ending in a UTF-8 lead byte (JUCE's reader would step over the NUL)",
         {uri + ":StateString", LV2_ATOM__String, 0, {'A', 0xC5}},
         LV2_STATE_ERR_UNKNOWN,
         0.0f},
        {"a size that the text can't hold (JUCE would allocate it first)",
         {uri + ":StateString", LV2_ATOM__String, 0, {hugeSize.begin(), hugeSize.end()}},
         LV2_STATE_ERR_UNKNOWN,
         0.0f},
        {"the text under another type",
         {uri + ":StateString", LV2_ATOM__Chunk, 0, withNul},
         LV2_STATE_ERR_BAD_TYPE,
         0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh instance per case whose delay port is never written before the restore, so the
        // read below can only come from the restored text.
        HostedLv2Instance lv2 (world, 48000.0, 256);
        lv2.activate();
        lv2.run (256);
        EXPECT_EQ (lv2.restoreState (c.property), c.status);
        lv2.run (256);
        // The earlier LV2's hosts never had these ports: its values stand until a port moves.
        EXPECT_FLOAT_EQ (soundValue (lv2, "delay"), c.expectedDelay);
        // Moving the port afterwards must override whatever the restore left, whether the restore
        // succeeded or was refused.
        lv2.setControl ("delay", 0.3f);
        lv2.run (256);
        EXPECT_FLOAT_EQ (soundValue (lv2, "delay"), 0.3f) << "a port that moved was not applied";
    }
}

TEST (Lv2Description, HostsCanTellEveryPortGroupAndScalePointApart)
{
    Lv2HostWorld world;
    auto* lilv = world.world();
    const auto* plugin = world.plugin();
    ASSERT_NE (plugin, nullptr);

    std::set<std::string> portSymbols;
    // The set keeps one entry per distinct symbol, so its size equals the port count only if no
    // two ports share a symbol.
    const auto portCount = lilv_plugin_get_num_ports (plugin);
    for (uint32_t index = 0; index < portCount; ++index)
        portSymbols.insert (
            lilv_node_as_string (lilv_port_get_symbol (plugin, lilv_plugin_get_port_by_index (plugin, index))));
    EXPECT_EQ (portSymbols.size(), portCount) << "two ports share a symbol";

    // lilv_port_get returns a new node for each port's group, which is freed right after its URI
    // is copied into the set.
    auto* groupPredicate = lilv_new_uri (lilv, "http://lv2plug.in/ns/ext/port-groups#group");
    auto* symbolPredicate = lilv_new_uri (lilv, LV2_CORE__symbol);
    std::set<std::string> groups;
    for (uint32_t index = 0; index < portCount; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        if (auto* group = lilv_port_get (plugin, port, groupPredicate))
        {
            groups.insert (lilv_node_as_uri (group));
            lilv_node_free (group);
        }
    }
    // Ports are counted by group URI, so exactly two distinct groups must appear across all ports.
    EXPECT_EQ (groups.size(), 2u) << "the input and output groups";
    for (const auto& group : groups)
    {
        auto* groupNode = lilv_new_uri (lilv, group.c_str());
        // A group's lv2:symbol is looked up in the world. It must exist and must not equal any
        // port's symbol, because both are matched by symbol.
        auto* symbol = lilv_world_get (lilv, groupNode, symbolPredicate, nullptr);
        ASSERT_NE (symbol, nullptr) << group << " has no symbol";
        EXPECT_EQ (portSymbols.count (lilv_node_as_string (symbol)), 0u)
            << group << " shares its symbol \"" << lilv_node_as_string (symbol) << "\" with a port";
        lilv_node_free (symbol);
        lilv_node_free (groupNode);
    }
    lilv_node_free (symbolPredicate);
    lilv_node_free (groupPredicate);

    // Ardour lists an enumeration's scale points by label and drops one that begins with another.
    const auto* delayTime = lilv_plugin_get_port_by_index (plugin, world.portIndex ("delayTime"));
    // The delayTime port is found by its symbol's index in the world; its scale points are freed
    // once their labels are copied out.
    auto* points = lilv_port_get_scale_points (plugin, delayTime);
    std::vector<std::string> labels;
    LILV_FOREACH (scale_points, point, points)
    labels.push_back (lilv_node_as_string (lilv_scale_point_get_label (lilv_scale_points_get (points, point))));
    lilv_scale_points_free (points);
    EXPECT_EQ (labels.size(), 4u);
    // Checks every ordered pair of labels. rfind(shorter, 0) == 0 means the longer label starts
    // with the shorter one, as "Half" and "Half dotted" would. A label is skipped only against
    // itself, by address, so two equal labels still fail.
    for (const auto& shorter : labels)
        for (const auto& longer : labels)
            EXPECT_TRUE (&shorter == &longer || longer.rfind (shorter, 0) != 0)
                << "\"" << longer << "\" begins with \"" << shorter << "\"";

    // The changed-port path takes JUCE's listener locks (setValueNotifyingHost): run can block, so
    // it is not declared hard-real-time capable.
    auto* hardRt = lilv_new_uri (lilv, LV2_CORE__hardRTCapable);
    // lilv_plugin_has_feature looks at both required and optional features, so the plug-in must
    // list hardRTCapable under neither.
    EXPECT_FALSE (lilv_plugin_has_feature (plugin, hardRt));
    lilv_node_free (hardRt);
}
