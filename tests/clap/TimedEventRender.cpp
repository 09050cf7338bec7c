/*
 * Renders the input through the plug-in call by call at a fixed 128 BPM, turning each event's
 * frame in the whole render into an offset inside the call that holds it. One iterator walks the
 * events across all calls, so they must be sorted by frame. With callsSplitAtEvents, a call also
 * ends at the next event's frame, so that event opens the following call at offset 0.
 * firstDifference compares two renders channel by channel.
 */
#include "TimedEventRender.h"

#include "ProcessBlock.h"

#include <algorithm>

namespace TimedEventRender
{
    std::optional<claphost::Channels> render (claphost::HostedPlugin& plugin, const claphost::Channels& input,
                                              uint32_t blockSize, const std::vector<Event>& events, Delivery delivery)
    {
        const auto channels = static_cast<uint32_t> (input.size());
        // Length comes from the first channel; empty input skips the loop and returns no channels.
        const auto length = input.empty() ? size_t{0} : input.front().size();
        claphost::ProcessBlock block (channels, blockSize);
        block.setTempo (128.0);
        claphost::Channels output (channels, std::vector<float> (length));

        auto nextEvent = events.begin();
        for (size_t start = 0; start < length;)
        {
            auto end = std::min (length, start + blockSize);
            // A host splitting at events ends the call where the next event falls.
            const auto firstLater =
                std::find_if (nextEvent, events.end(), [start] (const Event& event) { return event.frame > start; });
            if (delivery == Delivery::callsSplitAtEvents && firstLater != events.end())
                end = std::min (end, firstLater->frame);

            block.inputEvents().clear();
            for (; nextEvent != events.end() && nextEvent->frame < end; ++nextEvent)
            {
                const auto time = static_cast<uint32_t> (nextEvent->frame - start);
                if (nextEvent->kind == Event::Kind::value)
                    block.inputEvents().addParamValue (time, nextEvent->id, nextEvent->amount);
                else
                    block.inputEvents().addParamMod (time, nextEvent->id, nextEvent->amount);
            }

            const auto frames = static_cast<uint32_t> (end - start);
            for (uint32_t channel = 0; channel < channels; ++channel)
                std::copy_n (input[channel].begin() + static_cast<std::ptrdiff_t> (start), frames,
                             block.input (channel));
            // One failed call ends the whole render with nothing.
            if (plugin.process (block, frames) == CLAP_PROCESS_ERROR)
                return std::nullopt;
            for (uint32_t channel = 0; channel < channels; ++channel)
                std::copy_n (block.output (channel), frames,
                             output[channel].begin() + static_cast<std::ptrdiff_t> (start));
            start = end;
        }
        return output;
    }

    size_t firstDifference (const claphost::Channels& a, const claphost::Channels& b)
    {
        // Starts at the first channel's length, the answer when nothing differs.
        auto first = a.empty() ? size_t{0} : a.front().size();
        for (size_t channel = 0; channel < std::min (a.size(), b.size()); ++channel)
        {
            const auto length = std::min (a[channel].size(), b[channel].size());
            const auto where = std::mismatch (
                a[channel].begin(), a[channel].begin() + static_cast<std::ptrdiff_t> (length), b[channel].begin());
            // The earliest mismatch of any channel wins: channel 0 differing at 100 and channel 1
            // at 40 gives 40.
            first = std::min (first, static_cast<size_t> (where.first - a[channel].begin()));
        }
        return first;
    }
} // namespace TimedEventRender
