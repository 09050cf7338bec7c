#pragma once

#include "EditorFrame.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace juce_embedding
{
    // The editor's size as the host's window has it. The host's window is sized by the host
    // alone: a size the host gives is the editor's, and a size the editor chooses itself (its
    // resize corner) is asked of the host, the editor going back to the host's size when the host
    // refuses, rather than hang over the window's edge. Physical pixels to and from the host,
    // logical ones inside (see EditorFrame). Main thread only.
    class HostWindowSize
    {
    public:
        explicit HostWindowSize (EditorFrame& frameToSize) : frame (frameToSize) {}

        // The editor was just made: the host's window has its size, until the host gives another.
        void startFromEditor();

        // The logical size of a window the host may give exactly this size at this scale: within
        // the editor's limits and, to a pixel, its ratio. None for any other size.
        std::optional<juce::Point<int>> exactLogicalSize (uint32_t width, uint32_t height) const;

        // The editor takes a size the host gave its window.
        void takeHostSize (juce::Point<int> logicalSize);
        // The host's window has this size whatever the editor allows: the editor takes it where
        // it may exactly, else the largest size of its own that fits it; a fixed-size editor
        // keeps its own.
        void fillHostWindow (uint32_t width, uint32_t height);

        // The editor chose a size; askHost is given it in physical pixels and tells whether the
        // host's window takes it. A host may answer with a size of its own from inside the
        // request, which then stands.
        void followEditor (juce::Point<int> chosen, const std::function<bool (uint32_t, uint32_t)>& askHost);

    private:
        EditorFrame& frame;
        // The logical size the host's window was last given.
        juce::Point<int> hostLogicalSize;
        // Counts the sizes the host's window was given, to tell whether the host answered a
        // request with a size of its own.
        unsigned sizesFromHost = 0;
    };
} // namespace juce_embedding
