#pragma once

#include <atomic>
#include <thread>

namespace format_core
{
    // Which threads are making parameter changes the host already knows of, so that the
    // processor's listener callbacks they cause are not reported back to the host as the user's:
    // the host's own values being applied, and a load the host hears of in its format's own way
    // (a rescan, a restart). One slot per origin, because the two run at once on two threads (the
    // audio thread applies values while the main thread loads), and the end of one must not
    // unmark the other. Atomics rather than a thread_local, because the first touch of a
    // thread_local in a dlopen()ed library may allocate, on the audio thread.
    class ChangeOriginMarks
    {
    public:
        enum class Origin
        {
            hostValues,
            load,
        };

        // Marks the calling thread for as long as it exists.
        class Scoped
        {
        public:
            Scoped (ChangeOriginMarks& marks, Origin origin) noexcept : slot (marks.slotFor (origin))
            {
                slot.store (std::this_thread::get_id());
            }
            ~Scoped() { slot.store (std::thread::id()); }

            Scoped (const Scoped&) = delete;
            Scoped& operator= (const Scoped&) = delete;

        private:
            std::atomic<std::thread::id>& slot;
        };

        // Whether the calling thread is making a change of either origin. Any thread.
        bool callingThreadIsMarked() const noexcept
        {
            const auto thread = std::this_thread::get_id();
            return applyingHostValues.load() == thread || loading.load() == thread;
        }

    private:
        std::atomic<std::thread::id>& slotFor (Origin origin) noexcept
        {
            return origin == Origin::hostValues ? applyingHostValues : loading;
        }

        std::atomic<std::thread::id> applyingHostValues;
        std::atomic<std::thread::id> loading;
    };
} // namespace format_core
