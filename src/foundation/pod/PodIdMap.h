#pragma once
// Values keyed by object id, walked in ascending id, with the interface of the
// std::map it replaces for the index. The nodes come from a pool and never move, so
// a pointer or iterator to one stays good while it lives, whatever else comes and
// goes; the ids sit in one sorted array beside them, which a load fills at its end
// and every walk reads in order, instead of a tree node per entry to balance and
// chase. An erased id leaves a hole in the array, swept away once holes are half of
// it, so that entries that come and go every minute never move the rest each time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/pod/PodBlockPool.h"

template <class T>
class CPodIdMap {
public:
    using key_type = int32_t;
    using mapped_type = T;
    using value_type = std::pair<const int32_t, T>;
    using size_type = size_t;

private:
    struct Slot {
        int32_t key;
        // Null: a hole left by an erased id.
        value_type* node;
    };

    template <bool Const>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CPodIdMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        Iter() = default;
        template <bool C = Const, class = std::enable_if_t<C>>
        Iter(const Iter<false>& other) : m_map(other.m_map), m_at(other.m_at), m_node(other.m_node)
        {
        }

        reference operator*() const { return *m_node; }
        pointer operator->() const { return m_node; }
        Iter& operator++()
        {
            const Slot* slots = m_map->m_slots.data();
            const size_t size = m_map->m_slots.size();
            size_t at = m_at < size && slots[m_at].node == m_node ? m_at : m_map->Locate(m_at, m_node);
            ++at;
            while (at < size && !slots[at].node)
                ++at;
            m_at = at;
            m_node = at < size ? slots[at].node : nullptr;
            return *this;
        }
        Iter operator++(int)
        {
            Iter before = *this;
            ++*this;
            return before;
        }
        template <bool C>
        bool operator==(const Iter<C>& other) const
        {
            return m_node == other.m_node;
        }

    private:
        friend class CPodIdMap;
        template <bool>
        friend class Iter;
        Iter(const CPodIdMap* map, size_t at) : m_map(map), m_at(at), m_node(map->NodeAt(at)) {}

        const CPodIdMap* m_map = nullptr;
        // Where the node stood when last seen: a hint, checked before use.
        size_t m_at = 0;
        value_type* m_node = nullptr;
    };

public:
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    CPodIdMap() = default;
    ~CPodIdMap() { clear(); }
    CPodIdMap(const CPodIdMap&) = delete;
    CPodIdMap& operator=(const CPodIdMap&) = delete;
    CPodIdMap(CPodIdMap&& other) noexcept
        : m_slots(std::move(other.m_slots)), m_pool(std::move(other.m_pool)), m_live(other.m_live),
          m_holes(other.m_holes)
    {
        other.m_slots.clear();
        other.m_live = 0;
        other.m_holes = 0;
    }
    CPodIdMap& operator=(CPodIdMap&& other) noexcept
    {
        if (this != &other) {
            clear();
            m_slots = std::move(other.m_slots);
            m_pool = std::move(other.m_pool);
            m_live = other.m_live;
            m_holes = other.m_holes;
            other.m_slots.clear();
            other.m_live = 0;
            other.m_holes = 0;
        }
        return *this;
    }

    size_t size() const { return m_live; }
    bool empty() const { return m_live == 0; }
    // Room for count ids in all, so that a load of a known number moves nothing.
    void reserve(size_t count) { m_slots.reserve(count); }

    iterator begin() { return iterator(this, NextLive(0)); }
    iterator end() { return iterator(this, m_slots.size()); }
    const_iterator begin() const { return const_iterator(this, NextLive(0)); }
    const_iterator end() const { return const_iterator(this, m_slots.size()); }

    iterator find(int32_t key) { return iterator(this, FindSlot(key)); }
    const_iterator find(int32_t key) const { return const_iterator(this, FindSlot(key)); }
    size_t count(int32_t key) const { return FindSlot(key) < m_slots.size() ? 1 : 0; }
    iterator lower_bound(int32_t key) { return iterator(this, NextLive(FirstSlotNotBelow(key))); }
    iterator upper_bound(int32_t key) { return iterator(this, NextLive(FirstSlotAbove(key))); }

    std::pair<iterator, bool> try_emplace(int32_t key)
    {
        size_t at = m_slots.size();
        if (m_slots.empty() || key > m_slots.back().key) {
            m_slots.push_back({key, nullptr});
        } else {
            at = FirstSlotNotBelow(key);
            if (m_slots[at].key == key && m_slots[at].node)
                return {iterator(this, at), false};
            if (m_slots[at].key != key)
                m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(at), Slot{key, nullptr});
            else
                --m_holes;
        }
        // A node that cannot be had leaves a hole, which is what an erased id leaves.
        ++m_holes;
        m_slots[at].node = NewNode(key);
        --m_holes;
        ++m_live;
        return {iterator(this, at), true};
    }
    // The hint is not needed: ids that come in ascending order go on at the end anyway.
    iterator try_emplace(const_iterator, int32_t key) { return try_emplace(key).first; }
    T& operator[](int32_t key) { return try_emplace(key).first->second; }
    T& at(int32_t key)
    {
        const size_t slot = FindSlot(key);
        if (slot == m_slots.size())
            throw std::out_of_range("CPodIdMap::at");
        return m_slots[slot].node->second;
    }

    // The iterator after the one erased.
    iterator erase(const_iterator position)
    {
        const size_t at = Locate(position.m_at, position.m_node);
        const int32_t key = m_slots[at].key;
        value_type* node = m_slots[at].node;
        // The map is whole before the value goes: its destruction may call back.
        m_slots[at].node = nullptr;
        ++m_holes;
        --m_live;
        size_t next = at + 1;
        if (m_live == 0) {
            m_slots.clear();
            m_holes = 0;
            next = 0;
        } else if (m_holes >= kFewestHolesSwept && m_holes * 2 > m_slots.size()) {
            m_slots.erase(std::remove_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return !s.node; }),
                          m_slots.end());
            m_holes = 0;
            next = FirstSlotAbove(key);
        }
        FreeNode(node);
        return iterator(this, NextLive(std::min(next, m_slots.size())));
    }
    iterator erase(iterator position) { return erase(const_iterator(position)); }
    size_t erase(int32_t key)
    {
        const size_t slot = FindSlot(key);
        if (slot == m_slots.size())
            return 0;
        erase(const_iterator(this, slot));
        return 1;
    }

    void clear()
    {
        // Emptied first, so that a value whose destruction calls back finds no half map.
        std::vector<Slot> slots;
        slots.swap(m_slots);
        m_live = 0;
        m_holes = 0;
        for (const Slot& slot : slots)
            if (slot.node)
                FreeNode(slot.node);
    }

private:
    static constexpr size_t kFewestHolesSwept = 16;

    value_type* NodeAt(size_t at) const { return at < m_slots.size() ? m_slots[at].node : nullptr; }
    size_t NextLive(size_t at) const
    {
        while (at < m_slots.size() && !m_slots[at].node)
            ++at;
        return at;
    }
    // The slot of a live node, from where it last stood when it still stands there.
    size_t Locate(size_t hint, const value_type* node) const
    {
        if (!node)
            return m_slots.size();
        if (hint < m_slots.size() && m_slots[hint].node == node)
            return hint;
        return FirstSlotNotBelow(node->first);
    }
    size_t FirstSlotNotBelow(int32_t key) const
    {
        return static_cast<size_t>(
            std::lower_bound(m_slots.begin(), m_slots.end(), key, [](const Slot& s, int32_t k) { return s.key < k; }) -
            m_slots.begin());
    }
    size_t FirstSlotAbove(int32_t key) const
    {
        return static_cast<size_t>(
            std::upper_bound(m_slots.begin(), m_slots.end(), key, [](int32_t k, const Slot& s) { return k < s.key; }) -
            m_slots.begin());
    }
    // The slot of the live id key, or size() when there is none.
    size_t FindSlot(int32_t key) const
    {
        const size_t at = FirstSlotNotBelow(key);
        return at < m_slots.size() && m_slots[at].key == key && m_slots[at].node ? at : m_slots.size();
    }

    value_type* NewNode(int32_t key)
    {
        if (!m_pool)
            m_pool = std::make_unique<CPodBlockPool>(sizeof(value_type), alignof(value_type));
        void* block = m_pool->Take();
        try {
            return new (block) value_type(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>());
        } catch (...) {
            m_pool->Give(block);
            throw;
        }
    }
    void FreeNode(value_type* node)
    {
        node->~value_type();
        m_pool->Give(node);
    }

    std::vector<Slot> m_slots;
    std::unique_ptr<CPodBlockPool> m_pool;
    size_t m_live = 0;
    size_t m_holes = 0;
};
