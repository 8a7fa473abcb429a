#pragma once
// An allocator for node containers that make and drop many small nodes, such
// as the trees of a force group copied over and over: a single object's block
// comes from the blocks of its size that the thread gave back last, so that
// most nodes never reach the general heap. Each thread keeps its own list, up
// to a bound, and gives it back to the heap when it ends; a block may be given
// back on another thread than the one that took it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HALBERD_RECYCLER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALBERD_RECYCLER_ASAN 1
#endif
#endif

template <size_t Size>
class BlockRecycler {
public:
    // About 16 MB a size and thread: a minute copies and drops groups of
    // thousands of nodes, and a shorter list sends most of them to the heap.
    static constexpr uint32_t kMostKept = Size * 4096 >= (size_t(16) << 20) ? 4096 : uint32_t((size_t(16) << 20) / Size);
#ifdef HALBERD_RECYCLER_ASAN
    // Under the address sanitizer the heap serves every block, so that it
    // sees each use after a give and the leak check each block still held.
    static constexpr bool kRecycles = false;
#else
    static constexpr bool kRecycles = true;
#endif

    static void* Take()
    {
        if (!kRecycles)
            return ::operator new(kBlockSize);
        List& list = t_list;
        if (Free* free = list.head) {
            list.head = free->next;
            --list.count;
            return free;
        }
        return ::operator new(kBlockSize);
    }

    static void Give(void* block)
    {
        List& list = t_list;
        if (!kRecycles || list.closed || list.count >= kMostKept) {
            ::operator delete(block);
            return;
        }
        if (!list.draining)
            Register(list);
        Free* free = static_cast<Free*>(block);
        free->next = list.head;
        list.head = free;
        ++list.count;
    }

    // The blocks the calling thread keeps.
    static uint32_t KeptCount() { return t_list.count; }

private:
    struct Free {
        Free* next;
    };
    static constexpr size_t kBlockSize = Size < sizeof(Free) ? sizeof(Free) : Size;
    // Plain data, so that it holds for the thread's whole life and a node
    // dropped after the drain (by a thread-local object destroyed later) goes
    // straight to the heap.
    struct List {
        Free* head;
        uint32_t count;
        bool draining;
        bool closed;
    };
    struct Drain {
        ~Drain()
        {
            List& list = t_list;
            list.closed = true;
            while (Free* free = list.head) {
                list.head = free->next;
                ::operator delete(free);
            }
            list.count = 0;
        }
    };
    [[gnu::noinline]] static void Register(List& list)
    {
        list.draining = true;
        static thread_local Drain drain;
        (void)drain;
    }

    static inline thread_local List t_list{};
};

// Single objects through the thread's recycler of their size; arrays from the
// heap. Stateless: every instance is equal.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n != 1)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(BlockRecycler<sizeof(T)>::Take());
    }
    void deallocate(T* p, size_t n)
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            BlockRecycler<sizeof(T)>::Give(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const RecyclingAllocator<U>&) const noexcept
    {
        return false;
    }
};
