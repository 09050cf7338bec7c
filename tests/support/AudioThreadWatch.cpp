/*
 * Replaces the process's allocation functions and pthread lock functions with versions that bump
 * thread-local counters and then forward to glibc's own code. Counting happens only while the
 * thread's armed flag is set, which a Scope sets on construction and clears on destruction. The
 * Scope snapshots the running totals, so counts() reports only what happened since it began.
 * Because operator new goes through malloc and delete through free, one new is counted under both
 * news and mallocs, and one delete under both deletes and frees.
 */
#include "AudioThreadWatch.h"

#include <pthread.h>

#include <cstdlib>
#include <new>

// glibc's own allocator entry points, which the replacements below forward to.
extern "C"
{
    // The replacements below call these directly rather than malloc or free, since calling the
    // replaced names from inside them would recurse into themselves.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void* __libc_valloc (size_t);
    void* __libc_pvalloc (size_t);
    void __libc_free (void*);

    // glibc's lock functions under their internal names, which glibc exports only
    // as versioned symbols: bound here by version.
    int libcMutexLock (pthread_mutex_t*);
    int libcMutexTrylock (pthread_mutex_t*);
    int libcRwlockRdlock (pthread_rwlock_t*);
    int libcRwlockWrlock (pthread_rwlock_t*);
}
// The version is the first glibc of each processor's port, which these names date from.
#if defined(__aarch64__)
#define GLIBC_FIRST_VERSION "GLIBC_2.17"
#else
#define GLIBC_FIRST_VERSION "GLIBC_2.2.5"
#endif
// .symver binds each local name to glibc's versioned internal symbol, so the lock wrappers reach
// the real lock without calling the replaced pthread names again.
__asm__(".symver libcMutexLock,__pthread_mutex_lock@" GLIBC_FIRST_VERSION);
__asm__(".symver libcMutexTrylock,__pthread_mutex_trylock@" GLIBC_FIRST_VERSION);
__asm__(".symver libcRwlockRdlock,__pthread_rwlock_rdlock@" GLIBC_FIRST_VERSION);
__asm__(".symver libcRwlockWrlock,__pthread_rwlock_wrlock@" GLIBC_FIRST_VERSION);

namespace
{
    // Constant-initialised thread-locals of the executable live in its static TLS
    // block, so touching them from inside malloc never allocates.
    thread_local bool armed = false;
    // Running totals for the thread's whole life; they only grow, and a Scope reads differences
    // against its snapshot.
    thread_local AudioThreadWatch::Counts counted;

    void countNew() noexcept
    {
        if (armed)
            ++counted.news;
    }

    void countDelete() noexcept
    {
        if (armed)
            ++counted.deletes;
    }

    void countLock() noexcept
    {
        if (armed)
            ++counted.locks;
    }

    void countMalloc() noexcept
    {
        if (armed)
            ++counted.mallocs;
    }

    void* allocate (std::size_t size)
    {
        countNew();
        // A zero-byte request is raised to one so each new still returns a distinct non-null
        // pointer; on failure it throws, as operator new must.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        countNew();
        const auto align = static_cast<std::size_t> (alignment);
        void* memory = nullptr;
        // posix_memalign rejects alignments below the pointer size, so those are raised to
        // sizeof(void*); for example, an alignment of 4 becomes 8 on a 64-bit build.
        if (posix_memalign (&memory, align < sizeof (void*) ? sizeof (void*) : align, size == 0 ? 1 : size) == 0)
            return memory;
        throw std::bad_alloc();
    }

    void release (void* memory) noexcept
    {
        // Deleting null is not counted, but free still receives it.
        if (memory != nullptr)
            countDelete();
        std::free (memory);
    }
} // namespace

namespace AudioThreadWatch
{
    Scope::Scope() : atStart (counted) { armed = true; }
    Scope::~Scope() { armed = false; }

    Counts Scope::counts() const
    {
        return {counted.news - atStart.news, counted.deletes - atStart.deletes, counted.mallocs - atStart.mallocs,
                counted.frees - atStart.frees, counted.locks - atStart.locks};
    }
} // namespace AudioThreadWatch

// clang-format off
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms turn the bad_alloc from allocate into a null return.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { try { return allocateAligned (size, alignment); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { try { return allocateAligned (size, alignment); } catch (...) { return nullptr; } }

void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
// clang-format on

// C allocation, seen by every library in the process (glibc lets the executable
// interpose these names).
extern "C"
{
    // Each C allocator counts one malloc per call, whatever the size, then hands the request to
    // glibc.
    void* malloc (size_t size)
    {
        countMalloc();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countMalloc();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, size_t size)
    {
        countMalloc();
        return __libc_realloc (memory, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        countMalloc();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countMalloc();
        // No __libc_ entry for aligned_alloc is declared here, so it goes to memalign with the
        // same arguments.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, size_t alignment, size_t size)
    {
        countMalloc();
        // Alignment must be a power of two and a multiple of the pointer size, otherwise EINVAL
        // comes back and *memory is left untouched. For example, 24 fails the power-of-two test
        // and 4 fails the multiple test on a 64-bit build.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : 12; // ENOMEM
    }

    void* valloc (size_t size)
    {
        countMalloc();
        return __libc_valloc (size);
    }

    void* pvalloc (size_t size)
    {
        countMalloc();
        return __libc_pvalloc (size);
    }

    void free (void* memory)
    {
        // Only non-null frees on an armed thread count, matching how release counts deletes.
        if (armed && memory != nullptr)
            ++counted.frees;
        __libc_free (memory);
    }
}

// Locks that may block, seen by every library in the process. Exported by name:
// the build hides symbols by default, and a library loaded at run time binds only
// to exported ones.
#define AUDIO_THREAD_WATCH_EXPORT __attribute__ ((visibility ("default")))

// Each lock wrapper counts one lock whether or not the call would have blocked, trylock included,
// then forwards to glibc's versioned lock function.
extern "C"
{
    AUDIO_THREAD_WATCH_EXPORT int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        countLock();
        return libcMutexLock (mutex);
    }

    AUDIO_THREAD_WATCH_EXPORT int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        countLock();
        return libcMutexTrylock (mutex);
    }

    AUDIO_THREAD_WATCH_EXPORT int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        countLock();
        return libcRwlockRdlock (lock);
    }

    AUDIO_THREAD_WATCH_EXPORT int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        countLock();
        return libcRwlockWrlock (lock);
    }
}
