#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace lv2_adapter
{
    // What the editor has asked of the host's control ports and the host has not shown on them
    // yet, per parameter: whether the user holds the control (between ui:touch's grab and
    // release), and the last value the editor wrote. The ports are the authority for the sound,
    // but with instance-access the editor sets the instance's parameter itself, a moment before
    // the host carries the same value to the port; until then the port's older values (the
    // drag's earlier writes, a late echo) must not pull the parameter back. A value the host
    // never delivers is waited for no longer than one second of audio, after which the port
    // rules again. Written on the UI's thread, read on the audio thread; lock-free.
    class EditorPortWrites
    {
    public:
        EditorPortWrites (uint32_t parameterCount, double sampleRate);

        // UI thread.
        void touch (uint32_t parameter, bool held) noexcept;
        void wrote (uint32_t parameter, float plainValue) noexcept;
        // While the plug-in loads settings of its own accord (the editor's preset menu), every
        // parameter waits for the ports the load is about to write. Main thread.
        void holdAll (bool held) noexcept;

        // Whether the run leaves this parameter as it is rather than apply the port's value,
        // given the frames this run covers. Audio thread.
        bool holds (uint32_t parameter, float portValue, uint32_t frames) noexcept;

    private:
        struct Control
        {
            std::atomic<bool> touched{false};
            // NaN when nothing is awaited.
            std::atomic<float> awaited;
            std::atomic<uint64_t> framesWaited{0};
        };

        const uint32_t count;
        const uint64_t longestWait;
        std::unique_ptr<Control[]> controls;
        std::atomic<bool> allHeld{false};
    };
} // namespace lv2_adapter
