/*
 * Replaces the C allocation functions and the global operator new and delete forms with versions
 * that forward to glibc's __libc_ entry points. While an AllocationCounter is alive on the calling
 * thread, each allocation, and each release of a non-null pointer, adds one to a thread-local
 * total. A counter snapshots the totals when built and reports the difference, so counters can
 * nest. Every allocating call counts before it runs, whether or not it succeeds.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's own allocator entry points, which the replacements below forward to.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* pointer, std::size_t size);
    void __libc_free (void* pointer);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
}

namespace
{
    // Thread-local, so allocations by the framework's other threads are not charged to the thread
    // under test. Plain integers in static TLS: reading them never allocates.
    thread_local int counting = 0;
    // These totals only grow and are never reset; each counter reads its own difference from them.
    thread_local int64_t allocationCount = 0;
    thread_local int64_t deallocationCount = 0;

    void countAllocation()
    {
        if (counting > 0)
            ++allocationCount;
    }

    void countDeallocation (const void* pointer)
    {
        if (counting > 0 && pointer != nullptr)
            ++deallocationCount;
    }

    void* allocateOrThrow (std::size_t size)
    {
        countAllocation();
        // A zero-byte request asks for one byte, so operator new still returns a distinct non-null
        // pointer as C++ requires.
        if (auto pointer = __libc_malloc (size == 0 ? 1 : size))
            return pointer;
        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
    {
        countAllocation();
        if (auto pointer = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
            return pointer;
        throw std::bad_alloc();
    }

    void release (void* pointer) noexcept
    {
        countDeallocation (pointer);
        __libc_free (pointer);
    }
} // namespace

AllocationCounter::AllocationCounter() : allocationsAtStart (allocationCount), deallocationsAtStart (deallocationCount)
{
    // A depth rather than a flag, so when counters nest, counting stops only when the last one is
    // destroyed.
    ++counting;
}

AllocationCounter::~AllocationCounter() { --counting; }

int64_t AllocationCounter::allocations() const { return allocationCount - allocationsAtStart; }

int64_t AllocationCounter::deallocations() const { return deallocationCount - deallocationsAtStart; }

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size) noexcept
    {
        countAllocation();
        // realloc adds to the allocation count only, whatever it does with the old block.
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer) noexcept { release (pointer); }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
        // The alignment must be a power of two and a multiple of sizeof (void*). On 64-bit, 8
        // passes and 4 returns EINVAL, already counted above.
        if (!powerOfTwo || alignment % sizeof (void*) != 0)
            return EINVAL;
        auto pointer = __libc_memalign (alignment, size);
        if (pointer == nullptr)
            return ENOMEM;
        *result = pointer;
        return 0;
    }
}

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }

// The nothrow forms return null on failure instead of throwing, and are counted like the throwing
// ones.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    countAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    countAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

// Every delete form, sized or aligned, goes to the same release, because __libc_free takes blocks
// from both __libc_malloc and __libc_memalign and needs neither size nor alignment.
void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
