#pragma once
// A vector lent for the length of a call from a store the caller keeps, so that
// a function run thousands of times a minute keeps its capacity instead of
// allocating afresh. The lease takes the store's vector empty; a call made
// while the store is out (a nested or re-entered one) finds it empty and grows
// its own, and the larger of the two goes back.
#include <utility>
#include <vector>

template <class T>
class ScratchVector {
public:
    explicit ScratchVector(std::vector<T>& store) : m_store(store)
    {
        m_items.swap(store);
        m_items.clear();
    }
    ~ScratchVector()
    {
        m_items.clear();
        if (m_items.capacity() > m_store.capacity())
            m_items.swap(m_store);
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return m_items; }
    std::vector<T>* operator->() { return &m_items; }

private:
    std::vector<T>& m_store;
    std::vector<T> m_items;
};
