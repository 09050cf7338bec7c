#pragma once

// Counts what an audio thread must never do, on the calling thread while a Scope
// is alive: heap traffic (every form of operator new and delete, and glibc's
// malloc, calloc, realloc, the aligned allocators and free) and blocking locks
// (pthread mutexes and read-write locks, which std::mutex and JUCE's
// CriticalSection use). The executable that links AudioThreadWatch.cpp has those
// functions replaced, so keep it to the real-time tests.
// Executables whose plug-in is loaded at run time must export these symbols
// (ENABLE_EXPORTS) so that the plug-in binds to them too.
namespace AudioThreadWatch
{
    struct Counts
    {
        long news = 0, deletes = 0, mallocs = 0, frees = 0, locks = 0;

        bool any() const { return news + deletes + mallocs + frees + locks > 0; }
    };

    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

        // What the thread did since this scope began.
        Counts counts() const;

    private:
        Counts atStart;
    };
} // namespace AudioThreadWatch
