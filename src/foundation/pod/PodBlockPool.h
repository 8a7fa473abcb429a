#pragma once
// Blocks of one size carved from slabs, for the nodes of the index's maps: loading
// an index makes one node per entry and closing frees them all, which through the
// general heap costs more than the load itself, and leaves the nodes scattered
// where a walk of the index wants them in order. Blocks never move; a block given
// back is taken again first. Used by one thread at a time (the database's owner).
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HALBERD_POD_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALBERD_POD_POOL_ASAN 1
#endif
#endif
#ifdef HALBERD_POD_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

class CPodBlockPool {
public:
    CPodBlockPool(size_t blockSize, size_t alignment)
        : m_blockSize(std::max((blockSize + alignment - 1) / alignment * alignment, sizeof(Free))),
          m_alignment(std::max(alignment, alignof(Free)))
    {
    }
    ~CPodBlockPool() { FreeSlabs(); }
    CPodBlockPool(const CPodBlockPool&) = delete;
    CPodBlockPool& operator=(const CPodBlockPool&) = delete;

    void* Take()
    {
        void* block;
        if (m_free) {
            Free* free = m_free;
            Unpoison(free, m_blockSize);
            m_free = free->next;
            block = free;
        } else {
            if (m_left == 0)
                NewSlab();
            block = m_next;
            m_next += m_blockSize;
            --m_left;
            Unpoison(block, m_blockSize);
        }
        ++m_live;
        return block;
    }

    void Give(void* block)
    {
        Free* free = static_cast<Free*>(block);
        free->next = m_free;
        m_free = free;
        Poison(block, m_blockSize);
        // An index emptied (a close) gives its memory back.
        if (--m_live == 0)
            FreeSlabs();
    }

private:
    struct Free {
        Free* next;
    };
    // Slabs grow with the index, so that a class of few entries holds little.
    static constexpr size_t kFirstSlabBlocks = 16;
    static constexpr size_t kLargestSlabBlocks = 4096;

    void NewSlab()
    {
        const size_t blocks = m_slabBlocks;
        m_slabBlocks = std::min(m_slabBlocks * 2, kLargestSlabBlocks);
        auto* slab = static_cast<std::byte*>(::operator new(blocks * m_blockSize, std::align_val_t(m_alignment)));
        m_slabs.push_back({slab, blocks * m_blockSize});
        m_next = slab;
        m_left = blocks;
        Poison(slab, blocks * m_blockSize);
    }

    void FreeSlabs()
    {
        for (const auto& [slab, size] : m_slabs) {
            Unpoison(slab, size);
            ::operator delete(slab, std::align_val_t(m_alignment));
        }
        m_slabs.clear();
        m_free = nullptr;
        m_next = nullptr;
        m_left = 0;
        m_slabBlocks = kFirstSlabBlocks;
    }

    static void Poison(void* p, size_t n)
    {
#ifdef HALBERD_POD_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(p, n);
#else
        (void)p;
        (void)n;
#endif
    }
    static void Unpoison(void* p, size_t n)
    {
#ifdef HALBERD_POD_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
        (void)p;
        (void)n;
#endif
    }

    size_t m_blockSize;
    size_t m_alignment;
    Free* m_free = nullptr;
    std::byte* m_next = nullptr;
    size_t m_left = 0;
    size_t m_slabBlocks = kFirstSlabBlocks;
    size_t m_live = 0;
    std::vector<std::pair<std::byte*, size_t>> m_slabs;
};

// Single objects come from the container's own pool (made at its first allocation,
// moved with it); anything else from the heap.
template <class T>
class CPodPoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    CPodPoolAllocator() noexcept = default;
    template <class U>
    CPodPoolAllocator(const CPodPoolAllocator<U>& other) noexcept : m_pool(other.m_pool)
    {
    }

    T* allocate(size_t n)
    {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        if (!m_pool)
            m_pool = std::make_shared<CPodBlockPool>(sizeof(T), alignof(T));
        return static_cast<T*>(m_pool->Take());
    }
    void deallocate(T* p, size_t n)
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            m_pool->Give(p);
    }

    template <class U>
    bool operator==(const CPodPoolAllocator<U>& other) const noexcept
    {
        return m_pool == other.m_pool;
    }

private:
    template <class U>
    friend class CPodPoolAllocator;
    std::shared_ptr<CPodBlockPool> m_pool;
};
