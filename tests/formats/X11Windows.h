#pragma once

#include <optional>
#include <string>

#include <X11/Xlib.h>

// What the standalone tests do on their X server (xvfb-run), where no window manager runs.
namespace X11Windows
{
    // A viewable top-level window of this name. Without a window manager, top-level windows
    // are the root's own children.
    std::optional<Window> findViewable (Display* display, const std::string& name);

    // A window manager interns the atoms of its protocols when it starts. Xvfb runs none, and
    // JUCE only looks these atoms up, never creates them: without them its windows neither
    // announce nor recognise a close request.
    void internWindowManagerAtoms (Display* display);

    // What a window manager sends when the user closes a window.
    void askToClose (Display* display, Window window);
} // namespace X11Windows
