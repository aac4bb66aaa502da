#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

/** Room for one object that a test destroys while work for it may still be queued (a posted
    refresh, a deferred removal, a listener). bury() destroys the object and fills the bytes
    it held with a pattern that no live object leaves there: its pointers then point outside
    the address space. Whatever still reaches the dead object shows without a sanitizer:
    a write leaves untouched() false, and following one of its pointers, its virtual table's
    included, crashes the test at once. Only the object's own bytes are watched, not what it
    owns on the heap. */
template <typename T>
class Tombstone
{
public:
    template <typename... Args>
    explicit Tombstone (Args&&... args)
    {
        object = new (storage) T (std::forward<Args> (args)...);
    }

    ~Tombstone()
    {
        if (object != nullptr)
            object->~T();
    }

    T& operator*() { return *object; }
    T* operator->() { return object; }
    bool isAlive() const { return object != nullptr; }

    /** Destroys the object and marks its bytes. */
    void bury()
    {
        object->~T();
        object = nullptr;
        std::memset (storage, pattern, sizeof (storage));
    }

    /** True while every byte of the dead object still holds the mark. */
    bool untouched() const
    {
        return std::all_of (std::begin (storage), std::end (storage),
                            [] (unsigned char byte) { return byte == pattern; });
    }

private:
    // 0xa5a5... is no address a process can use on x86-64 (nor on any 64-bit system here).
    static constexpr unsigned char pattern = 0xa5;

    alignas (T) unsigned char storage[sizeof (T)];
    T* object = nullptr;

    Tombstone (const Tombstone&) = delete;
    Tombstone& operator= (const Tombstone&) = delete;
};
