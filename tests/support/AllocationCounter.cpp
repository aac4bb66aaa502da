#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

// Sanitizers bring their own allocator and refuse a replaced malloc beside it; they report
// every allocation, operator new included, to the hooks installed below instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VORLANS_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define VORLANS_SANITIZED_ALLOCATOR 1
    #endif
#endif

#if VORLANS_SANITIZED_ALLOCATOR
    #include <sanitizer/allocator_interface.h>
#endif

namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0, locks = 0, writes = 0;

void noteAllocation()
{
    if (counting)
        ++allocations;
}

#if VORLANS_SANITIZED_ALLOCATOR
void mallocHook (const volatile void*, std::size_t)
{
    noteAllocation();
}
void freeHook (const volatile void*) {}

const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook) != 0;
#endif
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter()
{
#if VORLANS_SANITIZED_ALLOCATOR
    if (! hooksInstalled)
        std::abort();
#endif

    allocations = 0;
    locks = 0;
    writes = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = false;
}

std::size_t ScopedAllocationCounter::count() const
{
    return allocations;
}

std::size_t ScopedAllocationCounter::lockCount() const
{
    return locks;
}

std::size_t ScopedAllocationCounter::writeCount() const
{
    return writes;
}

bool ScopedAllocationCounter::countsLocksAndWrites()
{
#if VORLANS_SANITIZED_ALLOCATOR
    return false;
#else
    return true;
#endif
}

#if ! VORLANS_SANITIZED_ALLOCATOR
// glibc's own allocator entry points, so the C allocation functions below can be replaced
// and still reach it.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" ssize_t __write (int, const void*, std::size_t);

namespace
{
void* allocate (std::size_t size)
{
    // Counted by malloc below.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = (size + align - 1) / align * align;

    if (void* p = __libc_memalign (align, rounded == 0 ? align : rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

// Without a sanitizer, the C allocation functions are replaced for the whole test binary:
// JUCE's own heap blocks and MIDI messages allocate through them rather than through
// operator new.
extern "C" void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t number, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (number, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    noteAllocation();

    if (void* p = __libc_memalign (alignment, size))
    {
        *result = p;
        return 0;
    }

    return ENOMEM;
}

// Counted on their way to glibc's own: JUCE's critical sections and std::mutex lock through
// the first, and posting a message wakes JUCE's message loop through the second.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    using Lock = int (*) (pthread_mutex_t*);

    // The loader takes its own locks without coming here.
    static const auto glibcLock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    if (counting)
        ++locks;

    return glibcLock (mutex);
}

extern "C" ssize_t write (int descriptor, const void* data, std::size_t size)
{
    if (counting)
        ++writes;

    return __write (descriptor, data, size);
}

// Replacements of the global allocation functions for the whole test binary.
void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
#endif
