/*
 * Keeps the editor's logical size and the host window's physical size in step through the frame's
 * conversions. A size from the host is taken exactly where the round trip and the size rules allow
 * it, and is otherwise fitted within. A size the editor chooses is offered to the host and kept
 * only if accepted. hostLogicalSize holds the window's last logical size, and sizesFromHost counts
 * the sizes the host has given, so that followEditor can tell when the host answered with its own.
 */
#include "HostWindowSize.h"

namespace juce_embedding
{
    void HostWindowSize::startFromEditor() { hostLogicalSize = frame.logicalSize(); }

    std::optional<juce::Point<int>> HostWindowSize::exactLogicalSize (uint32_t width, uint32_t height) const
    {
        const auto newWidth = frame.logical (width), newHeight = frame.logical (height);
        // Converting back must give the very physical size asked for. For example, if logical(301)
        // came to 200 at scale 1.5, physical(200) is 300, not 301, so the size is not exact.
        if (static_cast<uint32_t> (frame.physical (newWidth)) != width ||
            static_cast<uint32_t> (frame.physical (newHeight)) != height ||
            !frame.sizeRules().allows (newWidth, newHeight))
            return std::nullopt;
        return juce::Point<int>{newWidth, newHeight};
    }

    void HostWindowSize::takeHostSize (juce::Point<int> logicalSize)
    {
        frame.takeLogicalSize (logicalSize);
        hostLogicalSize = logicalSize;
        ++sizesFromHost;
    }

    void HostWindowSize::fillHostWindow (uint32_t width, uint32_t height)
    {
        if (!frame.isResizable())
        {
            frame.fitFrameToEditor();
            return;
        }
        if (const auto exact = exactLogicalSize (width, height))
        {
            takeHostSize (*exact);
            return;
        }
        // The editor shrinks to fit, while the frame and hostLogicalSize still take the whole
        // window's logical size, which counts as a size from the host.
        frame.fitWithin (width, height);
        takeHostSize ({frame.logical (width), frame.logical (height)});
    }

    void HostWindowSize::followEditor (juce::Point<int> chosen, const std::function<bool (uint32_t, uint32_t)>& askHost)
    {
        // A takeHostSize made from inside askHost bumps the counter, and that answer must then
        // stand.
        const auto sizesFromHostBefore = sizesFromHost;
        const auto accepted = askHost (static_cast<uint32_t> (frame.physical (chosen.x)),
                                       static_cast<uint32_t> (frame.physical (chosen.y)));
        // The host may have closed the editor from inside the request.
        if (!frame.exists() || sizesFromHost != sizesFromHostBefore)
            return;
        // On a refusal, the editor goes back to the window's last size, unless it is already
        // there.
        if (accepted)
        {
            hostLogicalSize = chosen;
            frame.fitFrameToEditor();
        }
        else if (hostLogicalSize != chosen)
            takeHostSize (hostLogicalSize);
    }
} // namespace juce_embedding
