/*
 * Forwards each gui request to the plug-in's extension table, fetched once at construction. Values
 * the plug-in writes through out-parameters come back as optionals, empty when it reports failure.
 * Callers follow CLAP's order: create with an api, set the scale and size, set the parent window,
 * then show; destroy ends it.
 */
#include "EmbeddedGui.h"

namespace claphost
{
    EmbeddedGui::EmbeddedGui (const HostedPlugin& hosted)
        : plugin (hosted.clapPlugin()), gui (hosted.extension<clap_plugin_gui_t> (CLAP_EXT_GUI))
    {
    }

    bool EmbeddedGui::isApiSupported (const char* api, bool isFloating) const
    {
        return gui != nullptr && gui->is_api_supported (plugin, api, isFloating);
    }

    std::optional<GuiApi> EmbeddedGui::preferredApi() const
    {
        const char* api = nullptr;
        bool isFloating = false;
        // A success that leaves api null still counts as no preference, since GuiApi needs a
        // string to copy.
        if (gui == nullptr || !gui->get_preferred_api (plugin, &api, &isFloating) || api == nullptr)
            return std::nullopt;
        return GuiApi{api, isFloating};
    }

    bool EmbeddedGui::create (const char* api, bool isFloating) const
    {
        return gui != nullptr && gui->create (plugin, api, isFloating);
    }

    void EmbeddedGui::destroy() const
    {
        if (gui != nullptr)
            gui->destroy (plugin);
    }

    bool EmbeddedGui::setScale (double scale) const { return gui != nullptr && gui->set_scale (plugin, scale); }

    std::optional<GuiSize> EmbeddedGui::size() const
    {
        GuiSize result;
        // result is returned only when get_size reports success, so its zero defaults never reach
        // a caller as a real size.
        if (gui == nullptr || !gui->get_size (plugin, &result.width, &result.height))
            return std::nullopt;
        return result;
    }

    bool EmbeddedGui::canResize() const { return gui != nullptr && gui->can_resize (plugin); }

    std::optional<clap_gui_resize_hints_t> EmbeddedGui::resizeHints() const
    {
        clap_gui_resize_hints_t hints{};
        if (gui == nullptr || !gui->get_resize_hints (plugin, &hints))
            return std::nullopt;
        return hints;
    }

    std::optional<GuiSize> EmbeddedGui::adjustSize (GuiSize wanted) const
    {
        // wanted doubles as the out-parameter, so the returned copy holds whatever size the
        // plug-in wrote into it.
        if (gui == nullptr || !gui->adjust_size (plugin, &wanted.width, &wanted.height))
            return std::nullopt;
        return wanted;
    }

    bool EmbeddedGui::setSize (GuiSize size) const
    {
        return gui != nullptr && gui->set_size (plugin, size.width, size.height);
    }

    bool EmbeddedGui::setParent (unsigned long x11Window) const
    {
        // The window is zero-initialised and gets only an X11 handle, so the parent passed is
        // always an X11 window.
        clap_window_t window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = x11Window;
        return gui != nullptr && gui->set_parent (plugin, &window);
    }

    bool EmbeddedGui::show() const { return gui != nullptr && gui->show (plugin); }

    bool EmbeddedGui::hide() const { return gui != nullptr && gui->hide (plugin); }
} // namespace claphost
