/*
 * Checks, through the in-process adapter and TestProcessor, what the adapter does with CLAP
 * parameter modulation. It covers which parameters get the modulatable flag, how an amount is
 * clamped and how a process call is split at its event. It also checks that an offset survives
 * reset, deactivation and loads, and that a flush sets it as well. Each case makes a fresh
 * instance and reads the results through TestProcessor::lastCreated, the processor of the instance
 * constructed last.
 */
#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include <clap/ext/params.h>
#include <gtest/gtest.h>

#include <string>

// What the adapter promises a processor that takes modulation (ParameterModulation): the flag on
// the parameters it accepts, offsets in the normalised units within -1 … +1 from their frame on,
// kept until the host sends another amount: the host goes on drawing and applying a modulation
// through a reset, a deactivation and every load.
namespace
{
    // These ids assume the adapter derives each clap_id from the hash of the JUCE parameter id;
    // TestProcessor registers its parameters as "gain" and "mix".
    const auto gainId = static_cast<clap_id> (juce::String ("gain").hashCode());
    const auto mixId = static_cast<clap_id> (juce::String ("mix").hashCode());

    std::unique_ptr<InProcessPlugin> processingInstance()
    {
        auto plugin = InProcessPlugin::create();
        // A maximum of 64 frames fits the single 64-frame call modulateGain makes; any refused
        // step yields null, which the tests' ASSERT_NE stops on.
        if (plugin == nullptr || !plugin->activate (48000.0, 64) || !plugin->startProcessing())
            return nullptr;
        return plugin;
    }

    // One call of 64 frames with a modulation of the gain at frame 16.
    void modulateGain (const InProcessPlugin& plugin, double amount)
    {
        claphost::ProcessBlock block (2, 64);
        // The event at frame 16 splits the call, so processBlock sees 16 frames before it and 48
        // from it on, as the clamping test checks.
        block.inputEvents().addParamMod (16, gainId, amount);
        ASSERT_EQ (plugin.process (block, 64), CLAP_PROCESS_CONTINUE);
    }
} // namespace

TEST (ModulationContract, OnlyTheParametersTheProcessorAcceptsAreModulatable)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);
    // Index 0 is the gain and index 1 the mix, in the order TestProcessor's constructor added
    // them.
    EXPECT_NE (plugin->parameterFlags (0) & CLAP_PARAM_IS_MODULATABLE, 0u) << "gain, which the processor accepts";
    EXPECT_EQ (plugin->parameterFlags (1) & CLAP_PARAM_IS_MODULATABLE, 0u) << "mix, which it does not";
}

TEST (ModulationContract, TheProcessorGetsTheAmountLimitedToOneEitherWayFromItsFrame)
{
    struct Case
    {
        double amount;
        double offset;
    };
    // Amounts within -1 … +1 pass unchanged; 5.0 is clamped to 1.0 and -1.0e300 to -1.0. The exact
    // comparison holds because each offset is either the amount itself or a bound.
    for (const auto& [amount, offset] : {Case{0.25, 0.25}, Case{-0.4, -0.4}, Case{5.0, 1.0}, Case{-1.0e300, -1.0}})
    {
        SCOPED_TRACE ("amount " + std::to_string (amount));
        const auto plugin = processingInstance();
        ASSERT_NE (plugin, nullptr);
        modulateGain (*plugin, amount);
        EXPECT_EQ (TestProcessor::lastCreated->gainOffset(), offset);
        EXPECT_EQ (TestProcessor::lastCreated->blockLengths(), (std::vector<int>{16, 48}))
            << "expected the call in blocks of 16 and 48";
        // The gain stays at its default of 0.5: modulation moves only the offset, never the
        // parameter.
        EXPECT_FLOAT_EQ (TestProcessor::lastCreated->gain().get(), 0.5f) << "the parameter's own value moved";
    }
}

TEST (ModulationContract, OffsetsStayThroughResetDeactivationAndLoads)
{
    enum class Action
    {
        reset,
        deactivate,
        loadState,
        refusedStateLoad,
        loadInsideThePlugin,
    };
    struct Case
    {
        const char* what;
        Action action;
        double offsetAfter;
    };
    const Case cases[] = {
        {"reset", Action::reset, 0.3},
        {"deactivation", Action::deactivate, 0.3},
        {"a state load", Action::loadState, 0.3},
        {"a refused state load", Action::refusedStateLoad, 0.3},
        {"a preset the user picked inside the plug-in", Action::loadInsideThePlugin, 0.3},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = processingInstance();
        ASSERT_NE (plugin, nullptr);
        modulateGain (*plugin, 0.3);
        // Checked first so that a modulation that never arrived cannot pass for an action that
        // kept it.
        ASSERT_EQ (TestProcessor::lastCreated->gainOffset(), 0.3);

        switch (row.action)
        {
            case Action::reset:
                plugin->reset();
                break;
            case Action::deactivate:
                plugin->deactivate();
                break;
            case Action::loadState:
                // Any non-empty bytes will do, since TestProcessor records a document rather than
                // parsing it.
                ASSERT_TRUE (plugin->loadState ({'s', 't', 'a', 't', 'e'}));
                break;
            case Action::refusedStateLoad:
                // An empty document is refused; the offset must survive the refusal just as it
                // survives an accepted load.
                ASSERT_FALSE (plugin->loadState ({}));
                break;
            case Action::loadInsideThePlugin:
                ASSERT_TRUE (TestProcessor::lastCreated->loadAsItsEditorWould (
                    {format_core::PresetIdentity::Kind::factory, "bright"}, 0.8f, true));
                break;
        }
        EXPECT_EQ (TestProcessor::lastCreated->gainOffset(), row.offsetAfter);
    }
}

TEST (ModulationContract, AFlushSetsTheOffsetToo)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);
    claphost::InputEventList in;
    in.addParamMod (0, gainId, -0.2);
    // The mix takes no modulation, so its event must leave the gain's offset at -0.2; the instance
    // is flushed without ever being activated.
    in.addParamMod (0, mixId, 0.7);
    claphost::OutputEventList out;
    plugin->flush (in, out);
    EXPECT_EQ (TestProcessor::lastCreated->gainOffset(), -0.2);
    EXPECT_TRUE (out.events().empty()) << "a modulation was reported back to the host";
}
