#pragma once

#include "ChangeOriginMarks.h"
#include "HostLoadAnnouncer.h"
#include "PluginLoadRoute.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <functional>

namespace format_core
{
    // The one way settings are loaded into an instance, whoever asks: the host's saved state, a
    // preset from the host's browser, a program the host selects, the editor's menu, a paste.
    // The parameter changes a load makes are marked as the load's (the host hears of them from
    // the adapter's announcer, not value by value), a refused load changes nothing and says so,
    // and a taken one is announced to the host. Modulation a host applies is left alone: its
    // modulators go on from the loaded values. [main thread]
    class LoadService : public PluginLoadRoute
    {
    public:
        LoadService (juce::AudioProcessor& processor, ChangeOriginMarks& marks, HostLoadAnnouncer& announcer);
        // Takes the route back from the processor.
        ~LoadService() override;

        LoadService (const LoadService&) = delete;
        LoadService& operator= (const LoadService&) = delete;

        // A saved state document for the processor's setStateInformation. Empty documents are
        // refused before the processor sees them; a processor with a CheckedStateLoad says
        // itself whether it took one, any other is taken to have.
        bool loadDocument (LoadOrigin origin, const PresetIdentity& preset, const void* data, size_t size);
        // Any other load, run by `load`, which says whether it took.
        bool load (LoadOrigin origin, const PresetIdentity& preset, const std::function<bool()>& load);

        bool loadFromPlugin (const PresetIdentity& preset, const std::function<bool()>& load) override;

    private:
        juce::AudioProcessor& processor;
        ChangeOriginMarks& marks;
        HostLoadAnnouncer& announcer;
    };
} // namespace format_core
