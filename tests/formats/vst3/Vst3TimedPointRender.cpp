/*
 * Passes the input through one freshly loaded plug-in instance, one process call after another,
 * and gives each call only the points that fall inside it. render copies the input and hands the
 * host pointers to those copies, which come back as the output. Each call starts where the last
 * one ended. pointsOfCall turns frames of the whole render into offsets within the call, and for
 * lastPointAtCallStart it keeps one point per parameter.
 */
#include "Vst3TimedPointRender.h"

#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vst3TimedPointRender
{
    namespace
    {
        constexpr double tempoBpm = 128.0;

        // The points of [start, end) as offsets in a call starting at start.
        std::vector<HostProcessCall::Point> pointsOfCall (const std::vector<Point>& points, size_t start, size_t end,
                                                          Delivery delivery)
        {
            std::vector<HostProcessCall::Point> inCall;
            for (const auto& point : points)
            {
                // The range is half-open, so a point at frame end belongs to the next call.
                if (point.frame < start || point.frame >= end)
                    continue;
                const auto offset = static_cast<int32_t> (point.frame - start);
                // The other deliveries keep each point at its own offset, e.g. frame 300 in a call
                // from 256 sits at offset 44.
                if (delivery != Delivery::lastPointAtCallStart)
                {
                    inCall.push_back ({point.id, offset, point.value});
                    continue;
                }
                // There is one entry per id, at offset 0. Since points come in frame order, a
                // later point overwrites the value. With points at frames 300 and 400 of one id, a
                // call from 256 gets one point carrying the value from 400.
                const auto same = std::find_if (inCall.begin(), inCall.end(),
                                                [&] (const HostProcessCall::Point& p) { return p.id == point.id; });
                if (same == inCall.end())
                    inCall.push_back ({point.id, 0, point.value});
                else
                    same->value = point.value;
            }
            return inCall;
        }
    } // namespace

    std::optional<Channels> render (const Channels& input, uint32_t blockSize, const std::vector<Point>& points,
                                    Delivery delivery)
    {
        const auto host = RawVst3Host::load();
        if (host == nullptr)
            return std::nullopt;
        // One channel activates as mono; any other count activates as stereo.
        host->activate (input.size() == 1 ? Steinberg::Vst::SpeakerArr::kMono : Steinberg::Vst::SpeakerArr::kStereo);

        auto output = input;
        std::vector<std::vector<float>*> channels;
        for (auto& channel : output)
            channels.push_back (&channel);
        const auto length = input.empty() ? size_t{0} : input.front().size();

        for (size_t start = 0; start < length;)
        {
            auto end = std::min (length, start + blockSize);
            if (delivery == Delivery::callsSplitAtPoints)
            {
                // The call ends at the first point after start, so each call begins on a point.
                // Take points at 300 and 400, a block of 256 and 512 frames: the calls run 0–256,
                // 256–300, 300–400 and 400–512.
                const auto firstLater = std::find_if (points.begin(), points.end(),
                                                      [start] (const Point& point) { return point.frame > start; });
                if (firstLater != points.end())
                    end = std::min (end, firstLater->frame);
            }
            HostProcessCall call (channels, start, end - start, pointsOfCall (points, start, end, delivery), tempoBpm);
            if (host->run (call) != Steinberg::kResultOk)
            {
                ADD_FAILURE() << "the call at frame " << start << " was refused";
                return std::nullopt;
            }
            start = end;
        }
        return output;
    }
} // namespace Vst3TimedPointRender
