#pragma once

#include <cstddef>

/** Counts heap allocations (operator new and the C allocation functions) made by the current
    thread while an instance is alive, and with them the mutex locks (pthread_mutex_lock) and
    write() calls, the two other things a real-time thread must not do that JUCE's message
    posting does. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;
    std::size_t lockCount() const;
    std::size_t writeCount() const;

    /** Whether locks and writes are counted: not under a sanitizer, which wraps both itself. */
    static bool countsLocksAndWrites();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
