#pragma once

#include "Lv2HostWorld.h"

#include <lv2/ui/ui.h>
#include <suil/suil.h>

#include <optional>
#include <vector>

// A minimal LV2 UI host over Debian's suil: the plug-in's X11 UI embedded in a window of ours
// (ui:parent), run by our idle calls (ui:idleInterface), given the instance where asked
// (instance-access), with a touch feature and a resize feature of ours that record what the UI
// asks. What the UI writes to the ports is recorded too.
class SuilUiHost
{
public:
    // instance: the plug-in instance to give the UI through instance-access, or null to offer none.
    // announceIdle: whether the ui:idleInterface feature is passed (Qtractor calls idle()
    // without passing it).
    SuilUiHost (Lv2HostWorld& world, LilvInstance* instance, unsigned long parentWindow, bool announceIdle = true);
    ~SuilUiHost();

    SuilUiHost (const SuilUiHost&) = delete;
    SuilUiHost& operator= (const SuilUiHost&) = delete;

    // False when the UI was not found or refused to instantiate.
    bool isOpen() const { return ui != nullptr; }
    unsigned long widget() const;

    // Frees the UI, as a host closing it does; what it recorded stays.
    void close();

    // One call of the UI's idle interface; its answer (0: the UI stays).
    int idle();
    // A control port's new value, as a host sends it to the UI.
    void sendPortValue (uint32_t port, float value);
    // The host gave the UI's window this size, through the UI's ui:resize interface; the UI's
    // answer (0: taken), or -1 when the UI offers no such interface.
    int giveSize (int width, int height);

    struct PortWrite
    {
        uint32_t port;
        float value;
    };
    struct Touch
    {
        uint32_t port;
        bool grabbed;
    };
    struct Size
    {
        int width, height;
    };
    const std::vector<PortWrite>& writes() const { return portWrites; }
    const std::vector<Touch>& touches() const { return portTouches; }
    const std::vector<Size>& resizeRequests() const { return sizesAsked; }
    // The last value written to a port, if any.
    std::optional<float> lastWrite (uint32_t port) const;

private:
    static void write (SuilController controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
    static void touch (SuilController controller, uint32_t port, bool grabbed);
    static int resize (LV2UI_Feature_Handle handle, int width, int height);

    SuilHost* host = nullptr;
    SuilInstance* ui = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Resize resizeFeature{};
    std::vector<PortWrite> portWrites;
    std::vector<Touch> portTouches;
    std::vector<Size> sizesAsked;
};
