#pragma once
// A table of values keyed by an object's address, for an index whose order is
// never read: open addressing with linear probing over a power-of-two array at
// most half full, so that a look-up is a multiply, a shift and a probe or two,
// where a node map divides by a prime and chases a list. The calls follow the
// standard map's, so that an index can swap one for the other unchanged. The
// null address is no key: finding it finds nothing.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Key, class Value>
class AddressTable {
public:
    struct Slot {
        Key first = nullptr;
        Value second{};
    };
    using iterator = Slot*;

    iterator end() const { return nullptr; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    iterator find(Key key)
    {
        if (!key || m_size == 0)
            return end();
        for (size_t i = SlotOf(key);; i = (i + 1) & Mask()) {
            Slot& slot = m_slots[i];
            if (slot.first == key)
                return &slot;
            if (!slot.first)
                return end();
        }
    }

    Value& operator[](Key key)
    {
        if (2 * (m_size + 1) > m_slots.size())
            Grow();
        size_t i = SlotOf(key);
        while (m_slots[i].first) {
            if (m_slots[i].first == key)
                return m_slots[i].second;
            i = (i + 1) & Mask();
        }
        ++m_size;
        m_slots[i].first = key;
        return m_slots[i].second;
    }

    // Shifts back the run's later entries that hashed at or before the hole,
    // so that no probe meets an empty slot before its key.
    void erase(iterator it)
    {
        size_t hole = size_t(it - m_slots.data());
        m_slots[hole] = Slot{};
        --m_size;
        for (size_t i = (hole + 1) & Mask(); m_slots[i].first; i = (i + 1) & Mask()) {
            const size_t home = SlotOf(m_slots[i].first);
            // Movable when its home lies cyclically outside (hole, i].
            if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
                m_slots[hole] = std::move(m_slots[i]);
                m_slots[i] = Slot{};
                hole = i;
            }
        }
    }

    // Keeps the array: a table refilled to the same size probes the same slots.
    void clear()
    {
        if (m_size == 0)
            return;
        for (Slot& slot : m_slots)
            if (slot.first)
                slot = Slot{};
        m_size = 0;
    }

private:
    size_t Mask() const { return m_slots.size() - 1; }
    // The top bits of the address's Fibonacci product: the low bits of an
    // address are mostly the allocator's alignment.
    size_t SlotOf(Key key) const
    {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
    }

    void Grow()
    {
        m_bits = m_bits < 4 ? 4 : m_bits + 1;
        std::vector<Slot> old(size_t(1) << m_bits);
        old.swap(m_slots);
        for (Slot& slot : old) {
            if (!slot.first)
                continue;
            size_t i = SlotOf(slot.first);
            while (m_slots[i].first)
                i = (i + 1) & Mask();
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    int m_bits = 0;
};
