#pragma once

#include <cstdint>

// Counts the heap calls (malloc, calloc, realloc, aligned allocations, free, operator new and delete) that the calling
// thread makes while a counter is alive. The program replaces the global allocation functions so
// that every module, the plug-in loaded at run time included, goes through the count.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int64_t allocations() const;
    int64_t deallocations() const;

private:
    int64_t allocationsAtStart;
    int64_t deallocationsAtStart;
};
