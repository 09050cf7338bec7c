/*
 * Wraps an EditorFrame for the CLAP gui extension. create builds the editor, but only for the
 * embedded X11 API; setParent then embeds it into the host's window, show and hide toggle it, and
 * destroy removes it. The flag `shown` records whether HostEventLoop was told the editor is
 * visible, so each editorShown is matched by exactly one editorHidden, however show, hide and
 * destroy interleave. Size calls other than getSize answer only while the editor is resizable.
 * Resizes the editor makes itself go to the host through windowSize.
 */
#include "PluginGui.h"

#include "HostEventLoop.h"

#include <cmath>
#include <cstring>

namespace clap_adapter
{
    PluginGui::PluginGui (juce::AudioProcessor& processorToShow, const HostExtensions& hostToAsk)
        : host (hostToAsk), frame (processorToShow)
    {
        // When the editor resizes itself, windowSize decides whether to ask the host to resize the
        // window, using requestResize as its callback.
        frame.onEditorResized = [this] (juce::Point<int> chosen)
        {
            windowSize.followEditor (chosen, [this] (uint32_t width, uint32_t height)
                                     { return host.requestResize (width, height); });
        };
    }

    PluginGui::~PluginGui() { destroy(); }

    bool PluginGui::isApiSupported (const char* api, bool isFloating)
    {
        return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && !isFloating;
    }

    bool PluginGui::create (const char* api, bool isFloating)
    {
        // A second create while an editor exists fails rather than replacing the editor;
        // windowSize starts from the editor's size only after a successful create.
        if (frame.exists() || !isApiSupported (api, isFloating) || !frame.create())
            return false;
        windowSize.startFromEditor();
        return true;
    }

    void PluginGui::destroy()
    {
        if (!frame.exists())
            return;
        // The destructor also calls destroy, so an editor that is still shown is reported hidden
        // before the frame goes.
        if (shown)
            HostEventLoop::editorHidden();
        shown = false;
        frame.destroy();
    }

    bool PluginGui::setScale (double newScale) { return frame.setScale (newScale); }

    bool PluginGui::getSize (uint32_t& width, uint32_t& height) const
    {
        if (!frame.exists())
            return false;
        // Physical pixels, as the host expects, not the editor's logical size.
        const auto size = frame.physicalSize();
        width = static_cast<uint32_t> (size.x);
        height = static_cast<uint32_t> (size.y);
        return true;
    }

    bool PluginGui::canResize() const { return frame.isResizable(); }

    bool PluginGui::getResizeHints (clap_gui_resize_hints_t& hints) const
    {
        if (!canResize())
            return false;

        hints = {};
        hints.can_resize_horizontally = true;
        hints.can_resize_vertically = true;
        const auto ratio = frame.sizeRules().ratio;
        // A ratio of zero or less means the editor keeps no fixed aspect ratio.
        hints.preserve_aspect_ratio = ratio > 0.0;
        if (hints.preserve_aspect_ratio)
        {
            // The editor's own size when it has the ratio (820 : 480 rather than an
            // approximation of 1.7083...), else the ratio in thousandths.
            const auto size = frame.logicalSize();
            // Example: an 820 by 480 editor whose ratio is 820/480 sends 820:480; with a ratio of
            // 1.5 and a size that does not match it, the host gets 1500:1000.
            const auto exact = size.y > 0 && std::abs (static_cast<double> (size.x) / size.y - ratio) < 1.0e-9;
            hints.aspect_ratio_width = static_cast<uint32_t> (exact ? size.x : juce::roundToInt (ratio * 1000.0));
            hints.aspect_ratio_height = static_cast<uint32_t> (exact ? size.y : 1000);
        }
        return true;
    }

    bool PluginGui::adjustSize (uint32_t& width, uint32_t& height) const
    {
        if (!canResize())
            return false;
        frame.fitWithin (width, height);
        return true;
    }

    bool PluginGui::setSize (uint32_t width, uint32_t height)
    {
        if (!canResize())
            return false;

        // A host size with no exact logical size is refused, and windowSize takes nothing from it.
        const auto size = windowSize.exactLogicalSize (width, height);
        if (!size)
            return false;
        windowSize.takeHostSize (*size);
        return true;
    }

    bool PluginGui::setParent (const clap_window_t& window)
    {
        if (!frame.exists() || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0)
            return false;
        return frame.embedInto (window.x11);
    }

    bool PluginGui::show()
    {
        if (!frame.exists())
            return false;
        frame.show();
        // Only the change from hidden to shown is reported, so repeated show calls do not count
        // twice.
        if (!shown)
            HostEventLoop::editorShown();
        shown = true;
        return true;
    }

    bool PluginGui::hide()
    {
        if (!frame.exists())
            return false;
        frame.hide();
        // Mirrors show: a hide while already hidden leaves HostEventLoop untouched.
        if (shown)
            HostEventLoop::editorHidden();
        shown = false;
        return true;
    }
} // namespace clap_adapter
