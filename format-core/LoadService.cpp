/*
 * Runs every load with the calling thread marked as loading, so the parameter listener callbacks
 * it causes are recognised as the load's, and announces only loads that were taken. The
 * constructor and destructor hand this service to the processor as its load route when it supports
 * one, so loads the plug-in starts itself come back through load.
 */
#include "LoadService.h"

#include "CheckedStateLoad.h"

#include <limits>
#include <new>

namespace format_core
{
    LoadService::LoadService (juce::AudioProcessor& processorToLoad, ChangeOriginMarks& originMarks,
                              HostLoadAnnouncer& hostAnnouncer)
        : processor (processorToLoad), marks (originMarks), announcer (hostAnnouncer)
    {
        if (auto* routed = dynamic_cast<RoutesPluginLoads*> (&processor))
            routed->setPluginLoadRoute (this);
    }

    LoadService::~LoadService()
    {
        if (auto* routed = dynamic_cast<RoutesPluginLoads*> (&processor))
            routed->setPluginLoadRoute (nullptr);
    }

    bool LoadService::loadDocument (LoadOrigin origin, const PresetIdentity& preset, const void* data, size_t size)
    {
        // setStateInformation takes the size as an int.
        if (data == nullptr || size == 0 || size > static_cast<size_t> (std::numeric_limits<int>::max()))
            return false;

        const auto bytes = static_cast<int> (size);
        return load (origin, preset,
                     [this, data, bytes]
                     {
                         if (auto* checked = dynamic_cast<CheckedStateLoad*> (&processor))
                             return checked->setStateInformationChecked (data, bytes);
                         processor.setStateInformation (data, bytes);
                         return true;
                     });
    }

    bool LoadService::load (LoadOrigin origin, const PresetIdentity& preset, const std::function<bool()>& loadIt)
    {
        try
        {
            // The mark ends when this scope closes, before announceLoad, so changes the
            // announcement causes are not marked as the load's.
            const ChangeOriginMarks::Scoped loading (marks, ChangeOriginMarks::Origin::load);
            if (!loadIt())
                return false;
        }
        catch (const std::bad_alloc&)
        {
            // Only an allocation failure becomes a refusal; any other exception leaves this
            // function with nothing announced.
            return false;
        }

        announcer.announceLoad (origin, preset);
        return true;
    }

    bool LoadService::loadFromPlugin (const PresetIdentity& preset, const std::function<bool()>& loadIt)
    {
        return load (LoadOrigin::plugin, preset, loadIt);
    }
} // namespace format_core
