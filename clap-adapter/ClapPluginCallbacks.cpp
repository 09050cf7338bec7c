/*
 * Builds the function tables a CLAP host calls through for one plug-in instance. Most entry points
 * recover the ClapPlugin from the clap_plugin_t with ClapPlugin::from and pass the call on, first
 * turning away null out-pointers so the instance methods can take references. The tables are
 * file-scope constants shared by every instance. extension() hands out their addresses only after
 * init(), and offers preset loading and the gui only when a preset catalog or an editor exists.
 * The timer and fd callbacks never look at the instance; they drain JUCE's pending messages.
 */
#include "ClapPluginCallbacks.h"

#include "ClapParameterInfo.h"
#include "ClapPlugin.h"
#include "HostEventLoop.h"
#include "PluginHooks.h"
#include <ClapMissingDeclarations.h>
#include <PresetCatalog.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>

#include <cstring>

namespace clap_adapter::callbacks
{
    namespace
    {
        // Every per-instance entry point funnels through here, passing the host's pointer on
        // unchanged, so it must be a clap_plugin_t that this adapter created.
        ClapPlugin& instance (const clap_plugin_t* plugin) { return ClapPlugin::from (plugin); }

        //==============================================================================
        // clap.params
        uint32_t CLAP_ABI parameterCount (const clap_plugin_t* plugin)
        {
            return instance (plugin).parameterTable().size();
        }

        // Looked up by position in the table. A missing parameter or a null info gives false and
        // leaves info untouched.
        bool CLAP_ABI parameterInfo (const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info)
        {
            const auto& table = instance (plugin).parameterTable();
            const auto* parameter = table.at (index);
            if (parameter == nullptr || info == nullptr)
                return false;
            describeParameter (*parameter, table.numberOf (*parameter), *info);
            return true;
        }

        // Looked up by CLAP id, not by position, because the id is what the host keeps in its
        // projects; value is written only when both the parameter and the pointer exist.
        bool CLAP_ABI parameterValue (const clap_plugin_t* plugin, clap_id id, double* value)
        {
            const auto* parameter = instance (plugin).parameterTable().find (id);
            if (parameter == nullptr || value == nullptr)
                return false;
            *value = parameter->currentValue();
            return true;
        }

        // Short-circuits: an unknown id gives false without touching display, and
        // writeParameterText is left to check the buffer and the value.
        bool CLAP_ABI valueToText (const clap_plugin_t* plugin, clap_id id, double value, char* display, uint32_t size)
        {
            const auto* parameter = instance (plugin).parameterTable().find (id);
            return parameter != nullptr && writeParameterText (*parameter, value, display, size);
        }

        bool CLAP_ABI textToValue (const clap_plugin_t* plugin, clap_id id, const char* display, double* value)
        {
            const auto* parameter = instance (plugin).parameterTable().find (id);
            // The null check on value comes before the parse, so readParameterText always gets a
            // real reference to write into.
            return parameter != nullptr && value != nullptr && readParameterText (*parameter, display, *value);
        }

        void CLAP_ABI flushParameters (const clap_plugin_t* plugin, const clap_input_events_t* in,
                                       const clap_output_events_t* out)
        {
            // Both event lists go through as they are; a null list is for
            // ClapPlugin::flushParameters to handle.
            instance (plugin).flushParameters (in, out);
        }

        // Aggregate initialisation is positional, so this order must match the field order of
        // clap_plugin_params_t.
        const clap_plugin_params_t params{parameterCount, parameterInfo, parameterValue,
                                          valueToText,    textToValue,   flushParameters};

        //==============================================================================
        // clap.audio-ports and clap.configurable-audio-ports
        uint32_t CLAP_ABI portCount (const clap_plugin_t* plugin, bool isInput)
        {
            return instance (plugin).audioPorts().count (isInput);
        }

        bool CLAP_ABI portInfo (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_audio_port_info_t* info)
        {
            // info is tested first, so a null info returns false without the instance being
            // consulted.
            return info != nullptr && instance (plugin).audioPorts().get (index, isInput, *info);
        }

        const clap_plugin_audio_ports_t audioPorts{portCount, portInfo};

        bool CLAP_ABI canApplyPortConfiguration (const clap_plugin_t* plugin,
                                                 const clap_audio_port_configuration_request_t* requests,
                                                 uint32_t count)
        {
            // Same request list as applyPortConfiguration, so a host can test a layout before
            // committing it.
            return instance (plugin).canConfigurePorts (requests, count);
        }

        bool CLAP_ABI applyPortConfiguration (const clap_plugin_t* plugin,
                                              const clap_audio_port_configuration_request_t* requests, uint32_t count)
        {
            return instance (plugin).configurePorts (requests, count);
        }

        // Returned for both the current and the compat extension id, see extension().
        const clap_plugin_configurable_audio_ports_t configurableAudioPorts{canApplyPortConfiguration,
                                                                            applyPortConfiguration};

        //==============================================================================
        // clap.state, clap.preset-load, clap.latency, clap.tail
        bool CLAP_ABI saveState (const clap_plugin_t* plugin, const clap_ostream_t* stream)
        {
            // Stream handling and failure reporting belong to ClapPlugin::saveState; this only
            // forwards.
            return instance (plugin).saveState (stream);
        }

        bool CLAP_ABI loadState (const clap_plugin_t* plugin, const clap_istream_t* stream)
        {
            return instance (plugin).loadState (stream);
        }

        const clap_plugin_state_t state{saveState, loadState};

        bool CLAP_ABI loadPreset (const clap_plugin_t* plugin, uint32_t locationKind, const char* location,
                                  const char* loadKey)
        {
            return instance (plugin).loadPreset (locationKind, location, loadKey);
        }

        // Offered only when a preset catalog exists; extension() checks that on every query.
        const clap_plugin_preset_load_t presetLoad{loadPreset};

        // Recomputed by the instance on each host query rather than cached here.
        uint32_t CLAP_ABI latency (const clap_plugin_t* plugin) { return instance (plugin).latencySamples(); }
        const clap_plugin_latency_t latencyExtension{latency};

        uint32_t CLAP_ABI tail (const clap_plugin_t* plugin) { return instance (plugin).tailSamples(); }
        const clap_plugin_tail_t tailExtension{tail};

        //==============================================================================
        // clap.gui, with clap.timer-support and clap.posix-fd-support running JUCE's loop
        PluginGui* gui (const clap_plugin_t* plugin) { return instance (plugin).editorWindow(); }

        // Answered statically by PluginGui, so it works even before any editor exists.
        bool CLAP_ABI guiIsApiSupported (const clap_plugin_t*, const char* api, bool isFloating)
        {
            return PluginGui::isApiSupported (api, isFloating);
        }

        bool CLAP_ABI guiGetPreferredApi (const clap_plugin_t*, const char** api, bool* isFloating)
        {
            // Both out-pointers must be present; then X11, embedded, is always proposed, which
            // fits the refusals in guiSetTransient.
            if (api == nullptr || isFloating == nullptr)
                return false;
            *api = CLAP_WINDOW_API_X11;
            *isFloating = false;
            return true;
        }

        bool CLAP_ABI guiCreate (const clap_plugin_t* plugin, const char* api, bool isFloating)
        {
            // An instance without an editor refuses here, before createEditor can log or touch the
            // host's event loop.
            return gui (plugin) != nullptr && instance (plugin).createEditor (api, isFloating);
        }

        void CLAP_ABI guiDestroy (const clap_plugin_t* plugin)
        {
            // Does nothing when there is no editor, so a stray destroy from the host is harmless.
            if (auto* window = gui (plugin))
                window->destroy();
        }

        bool CLAP_ABI guiSetScale (const clap_plugin_t* plugin, double scale)
        {
            auto* window = gui (plugin);
            return window != nullptr && window->setScale (scale);
        }

        bool CLAP_ABI guiGetSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
        {
            auto* window = gui (plugin);
            // Null width or height is refused before the window is touched, so getSize always
            // writes through real references.
            return window != nullptr && width != nullptr && height != nullptr && window->getSize (*width, *height);
        }

        bool CLAP_ABI guiCanResize (const clap_plugin_t* plugin)
        {
            auto* window = gui (plugin);
            return window != nullptr && window->canResize();
        }

        bool CLAP_ABI guiGetResizeHints (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints)
        {
            auto* window = gui (plugin);
            return window != nullptr && hints != nullptr && window->getResizeHints (*hints);
        }

        bool CLAP_ABI guiAdjustSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
        {
            auto* window = gui (plugin);
            // Same guard as guiGetSize; adjustSize may rewrite both values in place.
            return window != nullptr && width != nullptr && height != nullptr && window->adjustSize (*width, *height);
        }

        bool CLAP_ABI guiSetSize (const clap_plugin_t* plugin, uint32_t width, uint32_t height)
        {
            auto* window = gui (plugin);
            return window != nullptr && window->setSize (width, height);
        }

        bool CLAP_ABI guiSetParent (const clap_plugin_t* plugin, const clap_window_t* parent)
        {
            auto* window = gui (plugin);
            // A null parent handle is refused here rather than passed on as a reference.
            return window != nullptr && parent != nullptr && window->setParent (*parent);
        }

        // Embedded only: there is no window of our own to stack or title.
        bool CLAP_ABI guiSetTransient (const clap_plugin_t*, const clap_window_t*) { return false; }
        // The suggested title is ignored: an embedded editor has no title bar to put it in.
        void CLAP_ABI guiSuggestTitle (const clap_plugin_t*, const char*) {}

        bool CLAP_ABI guiShow (const clap_plugin_t* plugin)
        {
            auto* window = gui (plugin);
            return window != nullptr && window->show();
        }

        bool CLAP_ABI guiHide (const clap_plugin_t* plugin)
        {
            auto* window = gui (plugin);
            return window != nullptr && window->hide();
        }

        // Positional like params: the order must follow clap_plugin_gui_t exactly.
        const clap_plugin_gui_t guiExtension{
            guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
            guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
            guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide};

        // The timer id is ignored, so any timer the host fires for this plug-in drains JUCE's
        // queue.
        void CLAP_ABI onTimer (const clap_plugin_t*, clap_id) { HostEventLoop::dispatchPending(); }
        const clap_plugin_timer_support_t timerExtension{onTimer};

        // The descriptor and its flags are ignored; readiness on any registered fd just triggers a
        // drain.
        void CLAP_ABI onFd (const clap_plugin_t*, int, clap_posix_fd_flags_t) { HostEventLoop::dispatchPending(); }
        const clap_plugin_posix_fd_support_t fdExtension{onFd};

        //==============================================================================
        // clap_plugin_t itself
        bool CLAP_ABI init (const clap_plugin_t* plugin) { return instance (plugin).init(); }
        // The clap_plugin_t is a member of ClapPlugin, so it is freed with it; nothing may call
        // through that pointer after this.
        void CLAP_ABI destroy (const clap_plugin_t* plugin) { delete &instance (plugin); }

        // The host's minimum frame count is dropped; only the sample rate and the maximum reach
        // the instance.
        bool CLAP_ABI activate (const clap_plugin_t* plugin, double sampleRate, uint32_t, uint32_t maxFrames)
        {
            return instance (plugin).activate (sampleRate, maxFrames);
        }

        void CLAP_ABI deactivate (const clap_plugin_t* plugin) { instance (plugin).deactivate(); }
        bool CLAP_ABI startProcessing (const clap_plugin_t* plugin) { return instance (plugin).startProcessing(); }
        void CLAP_ABI stopProcessing (const clap_plugin_t* plugin) { instance (plugin).stopProcessing(); }
        void CLAP_ABI reset (const clap_plugin_t* plugin) { instance (plugin).reset(); }

        // All per-block work, null block included, is left to ClapPlugin::process.
        clap_process_status CLAP_ABI process (const clap_plugin_t* plugin, const clap_process_t* processData)
        {
            return instance (plugin).process (processData);
        }

        // No note ports: the extension is not offered.
        const void* CLAP_ABI extension (const clap_plugin_t* plugin, const char* id)
        {
            // Hosts may not ask before init; one that does gets nothing rather than a crash.
            if (!instance (plugin).isInitialised())
                return nullptr;

            // Guards against a null id, which strcmp cannot take.
            const auto is = [id] (const char* name) { return id != nullptr && std::strcmp (id, name) == 0; };

            if (is (CLAP_EXT_PARAMS))
                return &params;
            if (is (CLAP_EXT_AUDIO_PORTS))
                return &audioPorts;
            // Both ids give the same table, so hosts using either name get the feature.
            if (is (CLAP_EXT_CONFIGURABLE_AUDIO_PORTS) || is (CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT))
                return &configurableAudioPorts;
            if (is (CLAP_EXT_STATE))
                return &state;
            if (is (CLAP_EXT_PRESET_LOAD) || is (CLAP_EXT_PRESET_LOAD_COMPAT))
                return format_core::presetCatalog() != nullptr ? &presetLoad : nullptr;
            if (is (CLAP_EXT_LATENCY))
                return &latencyExtension;
            if (is (CLAP_EXT_TAIL))
                return &tailExtension;
            if (is (CLAP_EXT_GUI))
                return gui (plugin) != nullptr ? &guiExtension : nullptr;
            if (is (CLAP_EXT_TIMER_SUPPORT))
                return &timerExtension;
            if (is (CLAP_EXT_POSIX_FD_SUPPORT))
                return &fdExtension;
            // Anything not listed, note ports included, gets null.
            return nullptr;
        }

        void CLAP_ABI onMainThread (const clap_plugin_t* plugin) { instance (plugin).onMainThread(); }
    } // namespace

    // Positional fill of clap_plugin_t: the shared descriptor, then the owner as plugin_data, then
    // the core entry points in the struct's order.
    clap_plugin_t pluginFor (ClapPlugin& owner)
    {
        return {&pluginDescriptor(), &owner,         init,  destroy, activate,  deactivate,
                startProcessing,     stopProcessing, reset, process, extension, onMainThread};
    }
} // namespace clap_adapter::callbacks
