#pragma once

#include "HostRunLoop.h"

#include <EditorFrame.h>
#include <HostWindowSize.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <JuceRuntimeUse.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <atomic>
#include <memory>

namespace vst3_adapter
{
    // The processor's editor as a VST3 view, embedded in the host's X11 window while attached
    // and run by the run loop the host lends through the view's IPlugFrame: the view joins JUCE's
    // loop registrations while attached (see juce_embedding::HostLoopRegistrations) and refuses
    // to attach to a host that lends none, as nothing would ever be painted. The editor lives as
    // long as the view; removed() gives its window up. Sizes the host sees are the editor's in
    // physical pixels at the host's content scale; the window's size is the host's (see
    // HostWindowSize), and the editor's resize corner asks the host through resizeView. The host
    // keeps its keyboard: the view handles no key, and the editor's window takes the X input
    // focus only while a text field shows. Everything on the host's UI thread but the reference
    // count.
    class PlugView final : public Steinberg::IPlugView, public Steinberg::IPlugViewContentScaleSupport
    {
    public:
        // Null when the processor has no editor, or its one editor is another view's already.
        static PlugView* create (juce::AudioProcessor& processor);

        PlugView (const PlugView&) = delete;
        PlugView& operator= (const PlugView&) = delete;

        Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
        Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
        Steinberg::tresult PLUGIN_API removed() override;
        Steinberg::tresult PLUGIN_API onWheel (float distance) override;
        Steinberg::tresult PLUGIN_API onKeyDown (Steinberg::char16 key, Steinberg::int16 keyCode,
                                                 Steinberg::int16 modifiers) override;
        Steinberg::tresult PLUGIN_API onKeyUp (Steinberg::char16 key, Steinberg::int16 keyCode,
                                               Steinberg::int16 modifiers) override;
        Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* size) override;
        Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* newSize) override;
        Steinberg::tresult PLUGIN_API onFocus (Steinberg::TBool state) override;
        Steinberg::tresult PLUGIN_API setFrame (Steinberg::IPlugFrame* frame) override;
        Steinberg::tresult PLUGIN_API canResize() override;
        Steinberg::tresult PLUGIN_API checkSizeConstraint (Steinberg::ViewRect* rect) override;

        Steinberg::tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

    private:
        explicit PlugView (juce::AudioProcessor& processor);
        ~PlugView();

        // The host's window to ask for a size the editor chose; false when it refuses, or
        // there is none to ask.
        bool askHostToResize (uint32_t width, uint32_t height);

        // Declared first: JUCE is up before the editor is made and until it is gone.
        juce_embedding::JuceRuntimeUse runtimeUse;
        std::atomic<Steinberg::uint32> references{1};
        juce_embedding::EditorFrame frame;
        juce_embedding::HostWindowSize windowSize{frame};
        // The host's, for as long as it says (setFrame).
        Steinberg::IPlugFrame* plugFrame = nullptr;
        // While attached.
        std::unique_ptr<HostRunLoop> runLoop;
    };

    // A new view of the processor's editor, with one reference for the caller; null when the
    // processor has no editor to show.
    Steinberg::IPlugView* createPlugView (juce::AudioProcessor& processor);
} // namespace vst3_adapter
