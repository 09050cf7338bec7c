/*
 * Hands a plug-in the parameter points of one process call through the VST3 parameter-change
 * interfaces. add files each point under one PointQueue per parameter id. inUse holds pointers
 * into queues for only the queues that have points, and getParameterCount and getParameterData
 * index it. clear empties the points but keeps every queue for later calls. addRef and release do
 * nothing, so the object must outlive the plug-in's use of it.
 */
#include "HostParameterPoints.h"

#include <algorithm>

using namespace Steinberg;

void HostParameterPoints::clear()
{
    // Clearing a vector keeps its capacity, so refilling a queue up to its earlier size allocates
    // nothing.
    for (auto& queue : queues)
        queue.points.clear();
    inUse.clear();
}

void HostParameterPoints::add (Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    auto queue = std::find_if (queues.begin(), queues.end(), [id] (const PointQueue& q) { return q.id == id; });
    if (queue == queues.end())
    {
        // The list of queues moves when it grows: the ones in use are found again.
        queues.emplace_back (id);
        // The rebuilt list follows the order of queues, which is the order each id was first seen
        // by this object.
        inUse.clear();
        for (auto& existing : queues)
            if (!existing.points.empty())
                inUse.push_back (&existing);
        queue = queues.end() - 1;
    }
    // A queue found again after clear, or one just made, joins inUse with its first point, so each
    // queue is listed once.
    if (queue->points.empty())
        inUse.push_back (&*queue);
    queue->points.emplace_back (offset, value);
}

int32 PLUGIN_API HostParameterPoints::getParameterCount() { return static_cast<int32> (inUse.size()); }

Vst::IParamValueQueue* PLUGIN_API HostParameterPoints::getParameterData (int32 index)
{
    return index >= 0 && index < getParameterCount() ? inUse[static_cast<size_t> (index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API HostParameterPoints::addParameterData (const Vst::ParamID&, int32&)
{
    return nullptr;
}

tresult PLUGIN_API HostParameterPoints::queryInterface (const TUID, void**) { return kNoInterface; }

int32 PLUGIN_API HostParameterPoints::PointQueue::getPointCount() { return static_cast<int32> (points.size()); }

tresult PLUGIN_API HostParameterPoints::PointQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t> (index)].first;
    value = points[static_cast<size_t> (index)].second;
    return kResultOk;
}

tresult PLUGIN_API HostParameterPoints::PointQueue::addPoint (int32, Vst::ParamValue, int32&) { return kResultFalse; }

tresult PLUGIN_API HostParameterPoints::PointQueue::queryInterface (const TUID, void**) { return kNoInterface; }
