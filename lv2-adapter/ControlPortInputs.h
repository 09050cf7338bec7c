#pragma once

#include "PortLayout.h"

#include <memory>

namespace lv2_adapter
{
    // The host's control input ports, one per parameter, applied to the parameters at the start
    // of each run. A port is read once per run and only a value the host changed is applied:
    // hosts keep their ports at the last value, and the parameter may have moved since by
    // other ways the host knows of (a state it restored, the user's change in the UI that the
    // port has not caught up with yet), which a stale port must not undo. Neither an unchanged
    // port nor a value the parameter holds already takes a lock. A value outside the range is
    // limited to it, a non-finite one ignored. The parameter ramps to the new value as the
    // processor ramps any host value. Audio thread, except connect(), which LV2 also puts in
    // the audio thread's class.
    class ControlPortInputs
    {
    public:
        explicit ControlPortInputs (const PortLayout& portLayout);

        void connect (uint32_t parameter, const float* port) noexcept;
        void apply() noexcept;

    private:
        const PortLayout& layout;
        std::unique_ptr<const float*[]> ports;

        // Per parameter, the port's value at the last run; NaN before the first, so the first
        // run applies every port.
        std::unique_ptr<float[]> lastSeen;
    };
} // namespace lv2_adapter
