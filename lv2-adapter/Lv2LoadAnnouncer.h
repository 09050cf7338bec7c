#pragma once

#include "EditorPortWrites.h"
#include "UiParameterForwarder.h"

#include <HostLoadAnnouncer.h>
#include <LoadService.h>

namespace lv2_adapter
{
    // An LV2 host has no call that tells it of a load, and the control ports, which the host
    // saves and restores, are the authority for the parameters. Values the host restores it knows
    // already; a load the user makes inside the plug-in (the editor's preset menu) reaches the
    // ports as the open UI's writes, one per parameter, and until the host has brought them there
    // the instance's run waits for them rather than apply the ports' older values. Main thread.
    class Lv2LoadAnnouncer : public format_core::HostLoadAnnouncer, public format_core::PluginLoadRoute
    {
    public:
        explicit Lv2LoadAnnouncer (EditorPortWrites& editorWrites) : editor (editorWrites) {}

        // The service the loads go through; set once the service is made, before any load.
        void loadThrough (format_core::LoadService& service) noexcept { loads = &service; }
        // The open UI of the instance (with instance-access), or null when it closes.
        void writeLoadsThrough (UiParameterForwarder* ui) noexcept { forwarder = ui; }

        bool loadFromPlugin (const format_core::PresetIdentity& preset, const std::function<bool()>& load) override
        {
            if (loads == nullptr)
                return false;
            editor.holdAll (true);
            const auto loaded = loads->loadFromPlugin (preset, load);
            editor.holdAll (false);
            return loaded;
        }

        void announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity&) override
        {
            if (origin == format_core::LoadOrigin::plugin && forwarder != nullptr)
                forwarder->writeEveryParameter();
        }

    private:
        EditorPortWrites& editor;
        format_core::LoadService* loads = nullptr;
        UiParameterForwarder* forwarder = nullptr;
    };
} // namespace lv2_adapter
