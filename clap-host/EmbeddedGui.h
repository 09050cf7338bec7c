#pragma once

#include "HostCallLog.h"
#include "HostedPlugin.h"

#include <clap/ext/gui.h>

#include <optional>
#include <string>

namespace claphost
{
    struct GuiApi
    {
        std::string api;
        bool isFloating = false;
    };

    // The plug-in's "clap.gui" extension, embedded in X11 windows. Every call is refused (false or
    // empty) when the plug-in lacks the extension. Main thread only, as CLAP requires.
    class EmbeddedGui
    {
    public:
        explicit EmbeddedGui (const HostedPlugin& hosted);

        bool isAvailable() const { return gui != nullptr; }

        bool isApiSupported (const char* api, bool isFloating) const;
        std::optional<GuiApi> preferredApi() const;

        bool create (const char* api = CLAP_WINDOW_API_X11, bool isFloating = false) const;
        void destroy() const;

        bool setScale (double scale) const;
        std::optional<GuiSize> size() const;
        bool canResize() const;
        std::optional<clap_gui_resize_hints_t> resizeHints() const;
        // The size the plug-in would take instead of the one asked.
        std::optional<GuiSize> adjustSize (GuiSize wanted) const;
        bool setSize (GuiSize size) const;

        bool setParent (unsigned long x11Window) const;
        bool show() const;
        bool hide() const;

    private:
        const clap_plugin_t* plugin;
        const clap_plugin_gui_t* gui;
    };
} // namespace claphost
