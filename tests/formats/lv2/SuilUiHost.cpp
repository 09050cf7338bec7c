/*
 * Builds a suil host around one of the plug-in's X11 UIs, found through lilv, and records
 * everything that UI calls back with. The constructor creates the suil host with the static write
 * and touch callbacks and a resize feature whose handle is this object. It then instantiates the
 * UI with this object as its controller, so each callback casts its handle back to SuilUiHost and
 * appends to one of the recording vectors. idle, sendPortValue and giveSize forward to the UI
 * instance. close frees only the instance; the destructor calls it before freeing the host the
 * instance was made from.
 */
#include "SuilUiHost.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>

SuilUiHost::SuilUiHost (Lv2HostWorld& world, LilvInstance* instance, unsigned long parentWindow, bool announceIdle)
{
    // With no plug-in, host and ui stay null: isOpen is false and the destructor frees nothing.
    if (world.plugin() == nullptr)
        return;
    auto* uis = lilv_plugin_get_uis (world.plugin());
    const LilvUI* x11Ui = nullptr;
    auto* x11Class = lilv_new_uri (world.world(), LV2_UI__X11UI);
    // Every X11 UI overwrites the previous match, so the last one in the list is used.
    LILV_FOREACH (uis, entry, uis)
    {
        const auto* candidate = lilv_uis_get (uis, entry);
        if (lilv_ui_is_a (candidate, x11Class))
            x11Ui = candidate;
    }
    lilv_node_free (x11Class);

    if (x11Ui != nullptr)
    {
        // Only the port-write callback is given; the port-index and subscribe callbacks stay null.
        host = suil_host_new (write, nullptr, nullptr, nullptr);
        suil_host_set_touch_func (host, touch);
        // This is a member rather than a local because the UI can call ui_resize after the
        // constructor returns; its handle is how resize finds this object.
        resizeFeature = {this, resize};

        // The X11 window id travels in the feature's data pointer itself.
        const LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*> (parentWindow)};
        // The data is null: the feature only announces that the host will call idle.
        const LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
        const LV2_Feature resizing{LV2_UI__resize, &resizeFeature};
        const LV2_Feature map{LV2_URID__map, world.urids().mapFeatureData()};
        const LV2_Feature access{LV2_INSTANCE_ACCESS_URI,
                                 instance != nullptr ? lilv_instance_get_handle (instance) : nullptr};
        std::vector<const LV2_Feature*> features{&parent, &resizing, &map};
        if (announceIdle)
            features.push_back (&idleFeature);
        if (instance != nullptr)
            features.push_back (&access);
        // LV2 feature arrays end with a null pointer.
        features.push_back (nullptr);

        // Turns the bundle and binary file URIs into paths, which are freed right after
        // instantiation.
        auto* bundle = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (x11Ui)), nullptr);
        auto* binary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (x11Ui)), nullptr);
        // Passing X11UI as both the container type and the UI type asks suil for the UI's own
        // widget, with no wrapper between.
        ui = suil_instance_new (host, this, LV2_UI__X11UI, Lv2HostWorld::pluginUri,
                                lilv_node_as_uri (lilv_ui_get_uri (x11Ui)), LV2_UI__X11UI, bundle, binary,
                                features.data());
        lilv_free (bundle);
        lilv_free (binary);
        // idleInterface stays null when the UI refused to instantiate or has no idle extension,
        // and idle() then answers 1.
        if (ui != nullptr)
            idleInterface =
                static_cast<const LV2UI_Idle_Interface*> (suil_instance_extension_data (ui, LV2_UI__idleInterface));
    }
    // x11Ui points into this collection, so it is freed only after its URIs have been read.
    lilv_uis_free (uis);
}

SuilUiHost::~SuilUiHost()
{
    close();
    if (host != nullptr)
        suil_host_free (host);
}

void SuilUiHost::close()
{
    if (ui != nullptr)
        suil_instance_free (ui);
    // Clearing both makes a second close, or the destructor after close, free nothing again.
    ui = nullptr;
    idleInterface = nullptr;
}

unsigned long SuilUiHost::widget() const
{
    return ui != nullptr ? reinterpret_cast<unsigned long> (suil_instance_get_widget (ui)) : 0;
}

// With no idle interface the answer is 1, which reads as non-zero, not "the UI stays".
int SuilUiHost::idle() { return idleInterface != nullptr ? idleInterface->idle (suil_instance_get_handle (ui)) : 1; }

void SuilUiHost::sendPortValue (uint32_t port, float value)
{
    // Protocol 0 with a size of sizeof(float) is a plain control value.
    suil_instance_port_event (ui, port, sizeof (float), 0, &value);
}

int SuilUiHost::giveSize (int width, int height)
{
    // This is the UI's own resize interface, looked up on each call, and not the host's resize
    // feature that the resize callback serves.
    const auto* resizing = static_cast<const LV2UI_Resize*> (suil_instance_extension_data (ui, LV2_UI__resize));
    if (resizing == nullptr || resizing->ui_resize == nullptr)
        return -1;
    return resizing->ui_resize (suil_instance_get_handle (ui), width, height);
}

std::optional<float> SuilUiHost::lastWrite (uint32_t port) const
{
    // Scanning from the back gives the latest write: after writes {3, 0.5} then {3, 0.8},
    // lastWrite(3) is 0.8.
    for (auto entry = portWrites.rbegin(); entry != portWrites.rend(); ++entry)
        if (entry->port == port)
            return entry->value;
    return std::nullopt;
}

void SuilUiHost::write (SuilController controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
    auto& self = *static_cast<SuilUiHost*> (controller);
    // Only float control writes are recorded; writes in any other protocol or size are dropped.
    if (protocol == 0 && size == sizeof (float))
    {
        float value;
        // memcpy reads the float whatever the alignment of the UI's buffer.
        std::memcpy (&value, buffer, sizeof value);
        self.portWrites.push_back ({port, value});
    }
}

void SuilUiHost::touch (SuilController controller, uint32_t port, bool grabbed)
{
    static_cast<SuilUiHost*> (controller)->portTouches.push_back ({port, grabbed});
}

int SuilUiHost::resize (LV2UI_Feature_Handle handle, int width, int height)
{
    static_cast<SuilUiHost*> (handle)->sizesAsked.push_back ({width, height});
    // Every request is accepted; the host only records it and resizes nothing.
    return 0;
}
