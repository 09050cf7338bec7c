#pragma once

#include "HostFeatures.h"
#include "Lv2Plugin.h"
#include "PortLayout.h"
#include "UiParameterForwarder.h"

#include <EditorFrame.h>
#include <HostWindowSize.h>
#include <JuceRuntimeUse.h>
#include <lv2/ui/ui.h>

#include <memory>

namespace lv2_adapter
{
    // The processor's editor as an X11 UI embedded in the host's window (ui:parent), driven by
    // the host's idle calls, which run JUCE's loop. With instance-access the editor shows the
    // instance's own processor, published values (meters, tempo) included, and follows it: the
    // host's port events reach the sound through the instance's ports, not through the UI. Without
    // it the UI makes a processor of its own that only the host's port events move, so its meters
    // rest and its tempo is the processor's starting one. The editor's changes go to the host as
    // port writes (UiParameterForwarder). Its size is the host's: the editor's resize corner asks
    // the host (ui:resize), and a size the host gives is filled by the largest editor that fits
    // it at the editor's ratio. Everything on the UI's thread.
    class Lv2Ui
    {
    public:
        // Null when the host offers no parent window, or the editor can't be made or embedded.
        static Lv2Ui* create (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                              const LV2_Feature* const* features);
        static Lv2Ui& from (void* handle) { return *static_cast<Lv2Ui*> (handle); }

        ~Lv2Ui();

        Lv2Ui (const Lv2Ui&) = delete;
        Lv2Ui& operator= (const Lv2Ui&) = delete;

        void portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);
        // Runs JUCE's pending messages, timers and X events; 0: the UI stays.
        int idle();
        // The host gave the UI's window a size.
        int takeHostSize (int width, int height);

    private:
        Lv2Ui (LV2UI_Write_Function write, LV2UI_Controller controller, const HostFeatures& host);

        bool embed (const LV2_Feature* const* features);
        // The host's answer to a size the editor chose.
        bool hostResizes (uint32_t width, uint32_t height) const;

        // Declared first: JUCE must be up before any processor or component exists.
        juce_embedding::JuceRuntimeUse runtimeUse;
        // Without instance-access, the UI's own processor and the marks of its changes.
        std::unique_ptr<juce::AudioProcessor> ownProcessor;
        format_core::ChangeOriginMarks ownChangeOrigins;
        // With instance-access, the instance.
        Lv2Plugin* accessedInstance;
        juce::AudioProcessor& processor;
        PortLayout layout;
        UiParameterForwarder forwarder;
        // The editor goes before what it shows.
        juce_embedding::EditorFrame frame;
        juce_embedding::HostWindowSize windowSize{frame};
        const LV2UI_Resize* hostResize = nullptr;
    };
} // namespace lv2_adapter
