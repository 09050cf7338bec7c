#include "Lv2Ui.h"

#include "HostFeatures.h"
#include "Lv2Plugin.h"
#include "PluginHooks.h"

#include <HostCallBoundary.h>
#include <JuceLoopDispatch.h>
#include <JuceX11.h>
#include <lv2/instance-access/instance-access.h>

namespace lv2_adapter
{
    namespace
    {
        // UIs alive in this library: JUCE's X connection keeps our error handler until the last goes.
        int livingUis = 0;

        Lv2Plugin* instance (const HostFeatures& features)
        {
            auto* handle = features.find (LV2_INSTANCE_ACCESS_URI);
            return handle != nullptr ? &Lv2Plugin::from (handle) : nullptr;
        }

        // Null with instance-access. JUCE's message thread stays where JUCE came up: LV2 puts
        // instances and UIs on the host's one UI thread, and moving it under live instances
        // would leave their components on a thread JUCE no longer calls its own.
        std::unique_ptr<juce::AudioProcessor> processorOfItsOwn (const HostFeatures& host)
        {
            if (instance (host) != nullptr)
                return nullptr;
            std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
            if (processor == nullptr)
                throw std::bad_alloc();
            return processor;
        }
    } // namespace

    Lv2Ui* Lv2Ui::create (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                          const LV2_Feature* const* features)
    {
        // Without the ui:idleInterface feature the UI is made all the same: hosts such as Qtractor
        // call idle() without announcing it.
        const HostFeatures host (features);
        if (widget == nullptr || !host.has (LV2_UI__parent))
            return nullptr;
        return format_core::guardHostCall<Lv2Ui*> (nullptr,
                                                   [&]() -> Lv2Ui*
                                                   {
                                                       auto ui =
                                                           std::unique_ptr<Lv2Ui> (new Lv2Ui (write, controller, host));
                                                       if (!ui->embed (features))
                                                           return nullptr;
                                                       *widget = reinterpret_cast<LV2UI_Widget> (ui->frame.windowId());
                                                       return ui.release();
                                                   });
    }

    Lv2Ui::Lv2Ui (LV2UI_Write_Function write, LV2UI_Controller controller, const HostFeatures& host)
        : ownProcessor (processorOfItsOwn (host)), accessedInstance (instance (host)),
          processor (ownProcessor != nullptr ? *ownProcessor : accessedInstance->audioProcessor()), layout (processor),
          forwarder (processor, layout,
                     accessedInstance != nullptr ? accessedInstance->changeOriginMarks() : ownChangeOrigins,
                     accessedInstance != nullptr ? &accessedInstance->editorPortWrites() : nullptr, write, controller,
                     static_cast<const LV2UI_Touch*> (host.find (LV2_UI__touch))),
          frame (processor), hostResize (static_cast<const LV2UI_Resize*> (host.find (LV2_UI__resize)))
    {
        ++livingUis;
        if (accessedInstance != nullptr)
            accessedInstance->hostLoadAnnouncer().writeLoadsThrough (&forwarder);
        frame.onEditorResized = [this] (juce::Point<int> chosen) {
            windowSize.followEditor (chosen,
                                     [this] (uint32_t width, uint32_t height) { return hostResizes (width, height); });
        };
        frame.onWindowResizedByHost = [this] (juce::Point<int> size)
        { windowSize.fillHostWindow (static_cast<uint32_t> (size.x), static_cast<uint32_t> (size.y)); };
    }

    Lv2Ui::~Lv2Ui()
    {
        if (accessedInstance != nullptr)
            accessedInstance->hostLoadAnnouncer().writeLoadsThrough (nullptr);
        frame.destroy();
        if (--livingUis == 0)
            juce_embedding::juce_x11::removeErrorHandler();
    }

    bool Lv2Ui::embed (const LV2_Feature* const* features)
    {
        const HostFeatures host (features);
        double scale = 1.0;
        if (host.floatOption (LV2_UI__scaleFactor, scale))
            frame.setScale (scale);
        if (!frame.create())
            return false;
        const auto parent = reinterpret_cast<unsigned long> (host.find (LV2_UI__parent));
        if (!frame.embedInto (parent))
            return false;
        frame.show();
        windowSize.startFromEditor();

        // Hosts size their window from the UI's: tell it now, as LV2 asks of a UI with ui:resize.
        const auto size = frame.physicalSize();
        if (hostResize != nullptr && hostResize->ui_resize != nullptr)
            hostResize->ui_resize (hostResize->handle, size.x, size.y);
        juce_embedding::juce_x11::flush();
        return frame.windowId() != 0;
    }

    void Lv2Ui::portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
    {
        // Format 0 is a control port's float; the UI shows only the parameters.
        if (format != 0 || bufferSize != sizeof (float) || buffer == nullptr)
            return;
        forwarder.applyHostValue (portIndex, *static_cast<const float*> (buffer));
    }

    int Lv2Ui::idle()
    {
        // What a JUCE message, timer or paint throws ends here, short of the host's idle call;
        // the UI stays (0) and what was still pending runs at the next call.
        format_core::guardHostCall ([] { juce_embedding::juce_loop::dispatchPending(); });
        return 0;
    }

    int Lv2Ui::takeHostSize (int width, int height)
    {
        if (width <= 0 || height <= 0)
            return 1;
        windowSize.fillHostWindow (static_cast<uint32_t> (width), static_cast<uint32_t> (height));
        return 0;
    }

    // LV2's ui_resize answers 0 when the host takes the size.
    bool Lv2Ui::hostResizes (uint32_t width, uint32_t height) const
    {
        return hostResize != nullptr && hostResize->ui_resize != nullptr &&
               hostResize->ui_resize (hostResize->handle, static_cast<int> (width), static_cast<int> (height)) == 0;
    }
} // namespace lv2_adapter
