/*
 * Keeps lock-free flags per parameter, plus the last value the editor wrote, and decides on the
 * audio thread whether a port's value must wait. holds() answers true while everything or this
 * parameter is held, and otherwise while an awaited value has neither reached the port nor
 * outlived the wait.
 */
#include "EditorPortWrites.h"

#include <cmath>
#include <limits>

namespace lv2_adapter
{
    namespace
    {
        constexpr auto nothingAwaited = std::numeric_limits<float>::quiet_NaN();
    } // namespace

    // longestWait is one second of frames, rounded up: 44100 at 44.1 kHz. With 512-frame runs, the
    // 87th run after a write stops waiting.
    EditorPortWrites::EditorPortWrites (uint32_t parameterCount, double sampleRate)
        : count (parameterCount), longestWait (static_cast<uint64_t> (std::ceil (sampleRate))),
          controls (std::make_unique<Control[]> (parameterCount))
    {
        for (uint32_t parameter = 0; parameter < count; ++parameter)
            controls[parameter].awaited.store (nothingAwaited);
    }

    void EditorPortWrites::touch (uint32_t parameter, bool held) noexcept
    {
        if (parameter < count)
            controls[parameter].touched.store (held);
    }

    void EditorPortWrites::wrote (uint32_t parameter, float plainValue) noexcept
    {
        if (parameter >= count || !std::isfinite (plainValue))
            return;
        auto& control = controls[parameter];
        // The count is reset before the value is published, so a run that sees the new value
        // counts from zero.
        control.framesWaited.store (0);
        control.awaited.store (plainValue);
    }

    void EditorPortWrites::holdAll (bool held) noexcept { allHeld.store (held); }

    bool EditorPortWrites::holds (uint32_t parameter, float portValue, uint32_t frames) noexcept
    {
        if (parameter >= count)
            return false;
        auto& control = controls[parameter];
        // A held control neither applies the port nor advances the wait count.
        if (allHeld.load() || control.touched.load())
            return true;
        auto awaited = control.awaited.load();
        if (std::isnan (awaited))
            return false;
        // The host has caught up, or has taken too long: the port rules from here on.
        if (portValue == awaited || control.framesWaited.fetch_add (frames) + frames > longestWait)
        {
            // This clears only if no newer write replaced the awaited value meanwhile.
            control.awaited.compare_exchange_strong (awaited, nothingAwaited);
            return false;
        }
        return true;
    }
} // namespace lv2_adapter
