/*
 * Implements VST3's IPlugView for X11 embedding, with its own reference count. create makes a view
 * only when the processor has an editor and the frame exists. attached takes the host's IRunLoop
 * from the IPlugFrame given earlier by setFrame, joins JUCE's loop registrations to it and embeds
 * the editor's window; removed undoes all of that. The window size follows both the editor's own
 * resizes and the host's. A count of living views decides when JUCE's X error handler is removed.
 */
#include "PlugView.h"

#include <HostCallBoundary.h>
#include <HostLoopRegistrations.h>
#include <JuceX11.h>

#include <algorithm>
#include <cstring>

namespace vst3_adapter
{
    namespace
    {
        // Views alive in this library: JUCE's X connection keeps our error handler until the last
        // goes, attached or not.
        int livingViews = 0;

        // A physical size as a rectangle at the host's origin.
        Steinberg::ViewRect rectangleOf (juce::Point<int> size) { return {0, 0, size.x, size.y}; }
    } // namespace

    PlugView* PlugView::create (juce::AudioProcessor& processor)
    {
        if (!processor.hasEditor())
            return nullptr;
        auto* view = new PlugView (processor);
        // A view whose frame failed goes back through release, so the reference count rather than
        // a direct delete ends it.
        if (view->frame.exists())
            return view;
        view->release();
        return nullptr;
    }

    PlugView::PlugView (juce::AudioProcessor& processor) : frame (processor)
    {
        ++livingViews;
        // Editor resizes pass through windowSize, which may ask the host through askHostToResize;
        // that answers false while the view is not attached.
        frame.onEditorResized = [this] (juce::Point<int> chosen)
        {
            windowSize.followEditor (chosen, [this] (uint32_t width, uint32_t height)
                                     { return askHostToResize (width, height); });
        };
        // A host asks for the size before it attaches the view, to make its window that size.
        if (frame.create())
            windowSize.startFromEditor();
    }

    PlugView::~PlugView()
    {
        // removed runs first, so the loop registrations are left before the frame is destroyed. It
        // does nothing for a view that was never attached.
        removed();
        frame.destroy();
        // Only the last view alive removes the X error handler; attached installs it again for any
        // later view.
        if (--livingViews == 0)
            juce_embedding::juce_x11::removeErrorHandler();
    }

    // Only the X11 embed window type is accepted; a null type is refused.
    Steinberg::tresult PLUGIN_API PlugView::isPlatformTypeSupported (Steinberg::FIDString type)
    {
        return type != nullptr && std::strcmp (type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0
                   ? Steinberg::kResultTrue
                   : Steinberg::kResultFalse;
    }

    Steinberg::tresult PLUGIN_API PlugView::attached (void* parent, Steinberg::FIDString type)
    {
        return format_core::guardHostCall (
            Steinberg::tresult{Steinberg::kResultFalse},
            [&]() -> Steinberg::tresult
            {
                // A null parent or an unsupported platform type is a bad argument rather than a
                // refusal.
                if (parent == nullptr || isPlatformTypeSupported (type) != Steinberg::kResultTrue)
                    return Steinberg::kInvalidArgument;
                // The view is already attached, or setFrame gave no frame to take the run loop
                // from.
                if (runLoop != nullptr || plugFrame == nullptr)
                    return Steinberg::kResultFalse;

                // FUnknownPtr queries the host's frame for IRunLoop; without one, the view cannot
                // be attached.
                const Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> hostRunLoop (plugFrame);
                if (hostRunLoop == nullptr)
                    return Steinberg::kResultFalse;
                runLoop = std::make_unique<HostRunLoop> (*hostRunLoop);
                juce_embedding::HostLoopRegistrations::join (*runLoop);

                // An earlier view's going, or this one's removal, may have taken them back.
                juce_embedding::juce_x11::installErrorHandler();
                juce_embedding::juce_x11::keepKeyboardFocusWithHost();
                // On failure the join and the run loop are undone. A null runLoop is what lets a
                // later attached try again.
                if (!frame.embedInto (reinterpret_cast<unsigned long> (parent)))
                {
                    juce_embedding::HostLoopRegistrations::leave (*runLoop);
                    runLoop.reset();
                    return Steinberg::kResultFalse;
                }
                frame.show();
                juce_embedding::HostLoopRegistrations::editorShown();
                // The host's own X connection finds the editor's window at once.
                juce_embedding::juce_x11::flush();
                return Steinberg::kResultTrue;
            });
    }

    Steinberg::tresult PLUGIN_API PlugView::removed()
    {
        return format_core::guardHostCall (Steinberg::tresult{Steinberg::kResultFalse},
                                           [&]() -> Steinberg::tresult
                                           {
                                               // Nothing is attached, so there is nothing to undo.
                                               // The destructor calls this either way.
                                               if (runLoop == nullptr)
                                                   return Steinberg::kResultFalse;
                                               frame.hide();
                                               // Hidden before leaving the loop, in the reverse of
                                               // attached's order.
                                               juce_embedding::HostLoopRegistrations::editorHidden();
                                               juce_embedding::HostLoopRegistrations::leave (*runLoop);
                                               runLoop.reset();
                                               return Steinberg::kResultTrue;
                                           });
    }

    // The editor works by mouse alone; keys and the wheel stay the host's.
    Steinberg::tresult PLUGIN_API PlugView::onWheel (float) { return Steinberg::kResultFalse; }

    // Answering false leaves each key to the host.
    Steinberg::tresult PLUGIN_API PlugView::onKeyDown (Steinberg::char16, Steinberg::int16, Steinberg::int16)
    {
        return Steinberg::kResultFalse;
    }

    Steinberg::tresult PLUGIN_API PlugView::onKeyUp (Steinberg::char16, Steinberg::int16, Steinberg::int16)
    {
        return Steinberg::kResultFalse;
    }

    // Nothing to follow: the editor's window never holds the keyboard but while a text field shows.
    Steinberg::tresult PLUGIN_API PlugView::onFocus (Steinberg::TBool) { return Steinberg::kResultTrue; }

    // The frame's size is known from construction, so the host can size its window before
    // attaching.
    Steinberg::tresult PLUGIN_API PlugView::getSize (Steinberg::ViewRect* size)
    {
        if (size == nullptr)
            return Steinberg::kInvalidArgument;
        *size = rectangleOf (frame.physicalSize());
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API PlugView::onSize (Steinberg::ViewRect* newSize)
    {
        return format_core::guardHostCall (Steinberg::tresult{Steinberg::kResultFalse},
                                           [&]() -> Steinberg::tresult
                                           {
                                               // Zero and negative sizes are refused before the
                                               // cast to unsigned would turn them into huge values.
                                               if (newSize == nullptr || newSize->getWidth() <= 0 ||
                                                   newSize->getHeight() <= 0)
                                                   return Steinberg::kInvalidArgument;
                                               windowSize.fillHostWindow (static_cast<uint32_t> (newSize->getWidth()),
                                                                          static_cast<uint32_t> (newSize->getHeight()));
                                               return Steinberg::kResultTrue;
                                           });
    }

    Steinberg::tresult PLUGIN_API PlugView::setFrame (Steinberg::IPlugFrame* frameOfHost)
    {
        // Only stored here. attached reads the run loop from it and resizes go through it; a null
        // frame makes a later attached answer false.
        plugFrame = frameOfHost;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API PlugView::canResize()
    {
        return frame.isResizable() ? Steinberg::kResultTrue : Steinberg::kResultFalse;
    }

    Steinberg::tresult PLUGIN_API PlugView::checkSizeConstraint (Steinberg::ViewRect* rect)
    {
        return format_core::guardHostCall (Steinberg::tresult{Steinberg::kResultFalse},
                                           [&]() -> Steinberg::tresult
                                           {
                                               if (rect == nullptr)
                                                   return Steinberg::kInvalidArgument;
                                               // Negative sizes count as 0 before the unsigned
                                               // cast. A resizable frame adjusts them with
                                               // fitWithin; a fixed one answers its own size
                                               // whatever was asked.
                                               auto width = static_cast<uint32_t> (std::max (rect->getWidth(), 0));
                                               auto height = static_cast<uint32_t> (std::max (rect->getHeight(), 0));
                                               if (frame.isResizable())
                                                   frame.fitWithin (width, height);
                                               else
                                               {
                                                   const auto size = frame.physicalSize();
                                                   width = static_cast<uint32_t> (size.x);
                                                   height = static_cast<uint32_t> (size.y);
                                               }
                                               // Only right and bottom move. For a fixed 800x600
                                               // frame asked at left 10 and top 20, right becomes
                                               // 810 and bottom 620.
                                               rect->right = rect->left + static_cast<Steinberg::int32> (width);
                                               rect->bottom = rect->top + static_cast<Steinberg::int32> (height);
                                               return Steinberg::kResultTrue;
                                           });
    }

    Steinberg::tresult PLUGIN_API PlugView::setContentScaleFactor (ScaleFactor factor)
    {
        return format_core::guardHostCall (Steinberg::tresult{Steinberg::kResultFalse},
                                           [&]() -> Steinberg::tresult
                                           {
                                               const auto before = frame.physicalSize();
                                               // A factor the frame refuses is reported as a bad
                                               // argument.
                                               if (!frame.setScale (factor))
                                                   return Steinberg::kInvalidArgument;
                                               // The window's logical size stays; its physical one is the host's to
                                               // follow.
                                               auto scaled = rectangleOf (frame.physicalSize());
                                               // The host is asked to follow only while attached
                                               // with a frame, and only when the physical size
                                               // changed.
                                               if (runLoop != nullptr && plugFrame != nullptr &&
                                                   frame.physicalSize() != before)
                                                   plugFrame->resizeView (this, &scaled);
                                               return Steinberg::kResultTrue;
                                           });
    }

    bool PlugView::askHostToResize (uint32_t width, uint32_t height)
    {
        // Before attachment, or without a frame, the host is not asked and the resize reports
        // false.
        if (runLoop == nullptr || plugFrame == nullptr)
            return false;
        auto wanted = rectangleOf ({static_cast<int> (width), static_cast<int> (height)});
        return plugFrame->resizeView (this, &wanted) == Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API PlugView::queryInterface (const Steinberg::TUID wanted, void** object)
    {
        if (object == nullptr)
            return Steinberg::kInvalidArgument;
        using Steinberg::FUnknownPrivate::iidEqual;
        // FUnknown and IPlugView share one pointer; content scale support gets its own base's.
        // Each success adds a reference the caller must release.
        if (iidEqual (wanted, Steinberg::FUnknown::iid) || iidEqual (wanted, Steinberg::IPlugView::iid))
            *object = static_cast<Steinberg::IPlugView*> (this);
        else if (iidEqual (wanted, Steinberg::IPlugViewContentScaleSupport::iid))
            *object = static_cast<Steinberg::IPlugViewContentScaleSupport*> (this);
        else
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        addRef();
        return Steinberg::kResultOk;
    }

    Steinberg::uint32 PLUGIN_API PlugView::addRef() { return ++references; }

    Steinberg::uint32 PLUGIN_API PlugView::release()
    {
        // The view deletes itself when the last reference goes, so nothing may touch it after a
        // release that returns 0.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    // Gives null when the processor has no editor or the frame could not be made.
    Steinberg::IPlugView* createPlugView (juce::AudioProcessor& processor) { return PlugView::create (processor); }
} // namespace vst3_adapter
