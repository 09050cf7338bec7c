#pragma once

// Counts heap traffic on the calling thread while a Scope is alive: every form
// of operator new and delete, and (glibc) malloc, calloc, realloc, the aligned
// allocators and free. The executable that links AllocationCounter.cpp has its
// global allocation functions replaced, so keep it to the real-time tests.
// Executables whose plug-in is loaded at run time must export these symbols
// (ENABLE_EXPORTS) so that the plug-in binds to them too.
namespace AllocationCounter
{
    struct Counts
    {
        long news = 0, deletes = 0, mallocs = 0, frees = 0;

        bool any() const { return news + deletes + mallocs + frees > 0; }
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
} // namespace AllocationCounter
