// The adapter's clap.state load through a host stream that misbehaves as the input says:
// short reads, an early end, errors, and counts it never delivered.
//
// Input: a count byte, that many stream steps (one per read call, StreamStep), then the
// document the stream holds. Once the steps run out the stream reads as an honest one.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "InProcessCorvane.h"
#include "PluginProcessor.h"

#include "MemoryOStream.h"
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    // What one read call does. Any byte below endEarly hands over that many bytes plus one.
    enum StreamStep : uint8_t
    {
        endEarly = 0xf0,   // returns 0 with bytes still left: the document is cut short
        fail = 0xf1,       // -1
        failBadly = 0xf2,  // the most negative count
        overReport = 0xf3, // claims one byte more than was asked for, and delivers nothing
        deliverAll = 0xf4  // as much as asked for; so do the bytes above it
    };

    class ScriptedIStream
    {
    public:
        ScriptedIStream (std::vector<uint8_t> stepsToTake, std::vector<uint8_t> content)
            : steps (std::move (stepsToTake)), document (std::move (content))
        {
        }

        const clap_istream_t* clapStream() const { return &stream; }

        // What the plug-in was handed before the stream ended with 0; empty if it failed.
        bool endedCleanly() const { return ended && !failed; }
        const std::vector<uint8_t>& delivered() const { return handedOver; }

    private:
        static int64_t read (const clap_istream_t* clapStream, void* buffer, uint64_t size)
        {
            return static_cast<ScriptedIStream*> (clapStream->ctx)->readNext (static_cast<uint8_t*> (buffer), size);
        }

        int64_t readNext (uint8_t* buffer, uint64_t size)
        {
            // Calls after an end or a failure are the plug-in's mistake, but must not crash it.
            const auto step = nextStep < steps.size() ? steps[nextStep++] : deliverAll;
            const auto left = static_cast<uint64_t> (document.size() - position);

            switch (step)
            {
                case endEarly:
                    ended = true;
                    return 0;
                case fail:
                    failed = true;
                    return -1;
                case failBadly:
                    failed = true;
                    return std::numeric_limits<int64_t>::min();
                case overReport:
                    failed = true;
                    return static_cast<int64_t> (std::min<uint64_t> (size, std::numeric_limits<int64_t>::max() - 1) +
                                                 1);
                default:
                    break;
            }

            const auto wanted = step < endEarly ? static_cast<uint64_t> (step) + 1 : size;
            const auto count = std::min ({wanted, size, left});
            if (count == 0)
            {
                ended = true;
                return 0;
            }
            std::memcpy (buffer, document.data() + position, count);
            handedOver.insert (handedOver.end(), document.begin() + static_cast<std::ptrdiff_t> (position),
                               document.begin() + static_cast<std::ptrdiff_t> (position + count));
            position += count;
            return static_cast<int64_t> (count);
        }

        std::vector<uint8_t> steps;
        std::vector<uint8_t> document;
        size_t nextStep = 0;
        size_t position = 0;
        std::vector<uint8_t> handedOver;
        bool ended = false;
        bool failed = false;
        clap_istream_t stream{this, &ScriptedIStream::read};
    };

    std::vector<uint8_t> savedState (const InProcessCorvane& plugin)
    {
        const auto* state = plugin.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        claphost::MemoryOStream stream;
        fuzzRequire (state->save (plugin.clapPlugin(), stream.clapStream()), "the plug-in saves its state");
        return stream.bytes();
    }

    void requireParametersInRange (const InProcessCorvane& plugin)
    {
        const auto* params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        for (uint32_t index = 0; index < params->count (plugin.clapPlugin()); ++index)
        {
            clap_param_info_t info{};
            double value = std::nan ("");
            fuzzRequire (params->get_info (plugin.clapPlugin(), index, &info) &&
                             params->get_value (plugin.clapPlugin(), info.id, &value),
                         "every parameter has a value");
            fuzzRequire (std::isfinite (value) && value >= info.min_value && value <= info.max_value,
                         "every parameter value is finite and within its range");
        }
    }

    // What Corvane itself makes of a document: its state after loading it directly.
    std::vector<uint8_t> stateAfterDirectLoad (const std::vector<uint8_t>& document, bool& accepted)
    {
        CorvaneProcessor processor;
        const auto length = static_cast<int> (document.size());
        accepted = !document.empty() && processor.setStateInformationChecked (document.data(), length);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto* bytes = static_cast<const uint8_t*> (state.getData());
        return {bytes, bytes + state.getSize()};
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    std::vector<uint8_t> steps (input.byte());
    for (auto& step : steps)
        step = input.byte();
    ScriptedIStream stream (std::move (steps), input.rest());

    const auto plugin = InProcessCorvane::create();
    fuzzRequire (plugin != nullptr, "the plug-in is created");
    const auto* state = plugin->extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    fuzzRequire (state != nullptr, "the plug-in offers clap.state");

    const auto before = savedState (*plugin);
    const auto loaded = state->load (plugin->clapPlugin(), stream.clapStream());
    requireParametersInRange (*plugin);
    const auto after = savedState (*plugin);

    if (!loaded)
    {
        fuzzRequire (after == before, "a refused load leaves every setting as it was");
        bool accepted = false;
        if (stream.endedCleanly())
            stateAfterDirectLoad (stream.delivered(), accepted);
        fuzzRequire (!accepted, "a document Corvane accepts, read whole from the stream, loads");
        return 0;
    }

    fuzzRequire (stream.endedCleanly(), "a load succeeds only once the stream has ended cleanly");
    bool accepted = false;
    const auto expected = stateAfterDirectLoad (stream.delivered(), accepted);
    fuzzRequire (accepted, "a load succeeds only with a document Corvane accepts");
    fuzzRequire (after == expected, "a loaded document leaves the state Corvane makes of it directly");
    return 0;
}
