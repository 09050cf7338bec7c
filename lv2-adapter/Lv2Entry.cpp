// The two exported entry points, lv2_descriptor and lv2ui_descriptor, and the C callbacks
// behind them. One library holds both: the UI takes the instance's own processor through
// instance-access, which only works within one copy of JUCE.

#include "Lv2Plugin.h"
#include "Lv2Ui.h"
#include "PluginHooks.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>

namespace lv2_adapter
{
    namespace
    {
        // A null URI never matches.
        bool is (const char* uri, const char* wanted) { return uri != nullptr && std::strcmp (uri, wanted) == 0; }

        //==============================================================================
        // The plug-in
        LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char*,
                                const LV2_Feature* const* features)
        {
            // A null result from create() tells the host that instantiation failed.
            return Lv2Plugin::create (sampleRate, features);
        }

        void connectPort (LV2_Handle instance, uint32_t port, void* data)
        {
            // Ports the layout does not know are ignored inside connect().
            Lv2Plugin::from (instance).connect (port, data);
        }

        void activate (LV2_Handle instance) { Lv2Plugin::from (instance).activate(); }
        void run (LV2_Handle instance, uint32_t frames) { Lv2Plugin::from (instance).run (frames); }
        void deactivate (LV2_Handle instance) { Lv2Plugin::from (instance).deactivate(); }
        // The handle is the pointer create() released, so deleting through from() frees the
        // instance.
        void cleanup (LV2_Handle instance) { delete &Lv2Plugin::from (instance); }

        LV2_State_Status saveState (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                                    uint32_t, const LV2_Feature* const*)
        {
            // A host that passes no store function gets an error rather than a call through null.
            return store != nullptr ? Lv2Plugin::from (instance).save (store, handle) : LV2_STATE_ERR_UNKNOWN;
        }

        LV2_State_Status restoreState (LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                       LV2_State_Handle handle, uint32_t, const LV2_Feature* const*)
        {
            // The same guard applies to a missing retrieve function.
            return retrieve != nullptr ? Lv2Plugin::from (instance).restore (retrieve, handle) : LV2_STATE_ERR_UNKNOWN;
        }

        const LV2_State_Interface stateInterface{saveState, restoreState};

        const void* pluginExtensionData (const char* uri)
        {
            // State is the only extension the plug-in side offers; any other URI gives null.
            return is (uri, LV2_STATE__interface) ? &stateInterface : nullptr;
        }

        //==============================================================================
        // The UI
        LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                                    LV2UI_Controller controller, LV2UI_Widget* widget,
                                    const LV2_Feature* const* features)
        {
            // As with the plug-in, the UI's creation decides what handle the host receives.
            return Lv2Ui::create (write, controller, widget, features);
        }

        void cleanupUi (LV2UI_Handle ui) { delete &Lv2Ui::from (ui); }

        void portEvent (LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
        {
            Lv2Ui::from (ui).portEvent (port, bufferSize, format, buffer);
        }

        // Whatever Lv2Ui::idle() returns is passed to the host unchanged.
        int idle (LV2UI_Handle ui) { return Lv2Ui::from (ui).idle(); }
        const LV2UI_Idle_Interface idleInterface{idle};

        int resize (LV2UI_Feature_Handle ui, int width, int height)
        {
            // The host's size is handed to the UI, and its result is returned as is.
            return Lv2Ui::from (ui).takeHostSize (width, height);
        }
        // The UI's side of ui:resize: the host tells the UI the size it gave its window.
        const LV2UI_Resize resizeInterface{nullptr, resize};

        const void* uiExtensionData (const char* uri)
        {
            // Idle and resize are the two extensions the UI offers.
            if (is (uri, LV2_UI__idleInterface))
                return &idleInterface;
            if (is (uri, LV2_UI__resize))
                return &resizeInterface;
            return nullptr;
        }
    } // namespace
} // namespace lv2_adapter

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    using namespace lv2_adapter;
    // Built once, on the first call, with the fields in LV2_Descriptor's order from URI to
    // extension_data.
    static const LV2_Descriptor descriptor{pluginUri(), instantiate, connectPort, activate,
                                           run,         deactivate,  cleanup,     pluginExtensionData};
    // One library describes one plug-in, so only index 0 answers and every later index gives null.
    return index == 0 ? &descriptor : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    using namespace lv2_adapter;
    // The fields follow LV2UI_Descriptor's order: URI, instantiate, cleanup, port_event,
    // extension_data.
    static const LV2UI_Descriptor descriptor{uiUri(), instantiateUi, cleanupUi, portEvent, uiExtensionData};
    // Only index 0 names the UI.
    return index == 0 ? &descriptor : nullptr;
}
