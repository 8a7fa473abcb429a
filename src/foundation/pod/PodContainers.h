#pragma once
// Standard containers as stored values: a 32-bit count, then the elements. And the
// two iterators of the store: over a persistent vector, and over every stored
// object of one class in a database.
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

// The fewest bytes one stored element takes. A count read from a file is checked
// against what is left of the input with it before the container grows, so that a
// damaged count can't ask for a huge allocation. A value class whose stored form can
// be empty specialises this to 0 (its counts are then not bounded by the input).
template <class T>
struct PodMinStoredSize {
    static constexpr size_t value = std::is_arithmetic_v<T> ? sizeof(T) : 1;
};
class CPodFloat;
template <>
struct PodMinStoredSize<CPodFloat> {
    static constexpr size_t value = 4;
};
template <>
struct PodMinStoredSize<std::string> {
    static constexpr size_t value = 4;
};
template <class T>
struct PodMinStoredSize<CPodIDPtr<T>> {
    static constexpr size_t value = 4;
};
template <class T>
struct PodMinStoredSize<CPodPtr<T>> {
    static constexpr size_t value = 8;
};

namespace PodDetail {

template <class T>
void TransferElement(CPodArchive& archive, T& element)
{
    if constexpr (std::is_base_of_v<CPodStorable, T>)
        archive.TransferObject(element);
    else
        archive.Transfer(element);
}

template <class T>
uint32_t TransferCount(CPodArchive& archive, size_t size)
{
    uint32_t count = static_cast<uint32_t>(size);
    if constexpr (PodMinStoredSize<T>::value > 0)
        archive.TransferCount(count, PodMinStoredSize<T>::value);
    else
        archive.Transfer(count);
    return count;
}

// The count, then each element; loading sizes the sequence to the count first.
template <class T, class Sequence>
void TransferSequence(CPodArchive& archive, Sequence& sequence)
{
    const uint32_t count = TransferCount<T>(archive, sequence.size());
    if (archive.IsLoading())
        sequence.resize(count);
    for (T& element : sequence)
        TransferElement(archive, element);
}

} // namespace PodDetail

template <class T>
class CPodVector : public CPodStorable, public std::vector<T> {
public:
    using std::vector<T>::vector;
    CPodVector() = default;
    CPodVector(const CPodVector&) = default;
    CPodVector& operator=(const CPodVector&) = default;
    ~CPodVector() = default;

    size_t Size() const { return this->size(); }
    void PushBack(const T& value) { this->push_back(value); }
    bool Contains(const T& value) const
    {
        for (const T& element : *this)
            if (element == value)
                return true;
        return false;
    }

    void Serialise(CPodArchive& archive) override
    {
        PodDetail::TransferSequence<T>(archive, *this);
    }
};

// A vector of references by key that all look their targets up in the vector's own
// database, which its owner sets.
template <class T>
class CPodIDPtrVector : public CPodVector<CPodIDPtr<T>>, public CPodDatabaseSource {
public:
    void Serialise(CPodArchive& archive) override
    {
        if (archive.IsStoring()) {
            CPodVector<CPodIDPtr<T>>::Serialise(archive);
            return;
        }
        const uint32_t count = PodDetail::TransferCount<CPodIDPtr<T>>(archive, this->size());
        this->resize(count);
        // With no source of its own the elements bind in the archive's database.
        const bool hasSource = GetKind() != kUnset;
        CPodDatabase* database = CPodDatabaseSource::GetDatabase();
        for (CPodIDPtr<T>& element : *this) {
            if (hasSource)
                element.SetDatabase(database);
            else
                element.Clear();
            archive.TransferObject(element);
        }
    }
};

template <class T>
class CPodList : public CPodStorable, public std::list<T> {
public:
    CPodList() = default;
    CPodList(const CPodList&) = default;
    CPodList& operator=(const CPodList&) = default;
    ~CPodList() = default;

    size_t Size() const { return this->size(); }

    void Serialise(CPodArchive& archive) override
    {
        PodDetail::TransferSequence<T>(archive, *this);
    }
};

// An ordered multiset under Compare: the first element ranks lowest. Elements that
// rank equal keep the order in which they were pushed (or stored).
template <class T, class Compare>
class CPodPriorityQueue : public CPodStorable {
public:
    using Container = std::multiset<T, Compare>;
    using const_iterator = typename Container::const_iterator;

    CPodPriorityQueue() = default;
    explicit CPodPriorityQueue(const Compare& compare) : m_items(compare) {}
    CPodPriorityQueue(const CPodPriorityQueue&) = default;
    CPodPriorityQueue& operator=(const CPodPriorityQueue&) = default;
    ~CPodPriorityQueue() = default;

    // Goes after every element that ranks equal.
    void Push(const T& value) { m_items.insert(value); }
    const T& Top() const { return *m_items.begin(); }
    void Pop() { m_items.erase(m_items.begin()); }
    size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    Container& GetContainer() { return m_items; }

    void Serialise(CPodArchive& archive) override
    {
        if (archive.IsStoring()) {
            uint32_t count = static_cast<uint32_t>(m_items.size());
            archive.Transfer(count);
            for (const T& element : m_items) {
                T copy = element;
                PodDetail::TransferElement(archive, copy);
            }
            return;
        }
        m_items.clear();
        const uint32_t count = PodDetail::TransferCount<T>(archive, 0);
        T element{};
        for (uint32_t i = 0; i < count; ++i) {
            PodDetail::TransferElement(archive, element);
            m_items.insert(element);
        }
    }

private:
    Container m_items;
};

// Walks a persistent vector from its first element.
template <class Vector>
class CPodVectorIterator {
public:
    explicit CPodVectorIterator(Vector& vector) : m_vector(&vector), m_position(vector.begin()) {}
    bool AtEnd() const { return m_position == m_vector->end(); }
    auto& Current() const { return *m_position; }
    void Next()
    {
        if (!AtEnd())
            ++m_position;
    }

private:
    Vector* m_vector;
    decltype(std::declval<Vector&>().begin()) m_position;
};

// Every live stored object of exactly class T in a database, in ascending object
// id, each loaded when Current is called.
template <class T>
class CPodClassIterator {
public:
    explicit CPodClassIterator(CPodDatabase& database) : m_database(database)
    {
        database.LoadIndex();
        Seek(INT32_MIN, true);
    }
    bool AtEnd() const { return m_done; }
    void Next()
    {
        if (!m_done)
            Seek(m_objectId, false);
    }
    int32_t GetClassID() const { return T::StaticClassNumber(); }
    int32_t GetObjectID() const { return m_objectId; }
    T* Current() const
    {
        return m_done ? nullptr : dynamic_cast<T*>(m_database.GetObject(T::StaticClassNumber(), m_objectId));
    }

private:
    // Looks for the first live entry at (inclusive) or after objectId, so that the
    // walk survives entries that come and go between steps.
    void Seek(int32_t objectId, bool inclusive)
    {
        m_done = true;
        CPodEntryMap* map = m_database.GetClassMap(T::StaticClassNumber());
        if (!map)
            return;
        auto it = inclusive ? map->lower_bound(objectId) : map->upper_bound(objectId);
        while (it != map->end() && it->second.IsEmpty())
            ++it;
        if (it == map->end())
            return;
        m_objectId = it->first;
        m_done = false;
    }

    CPodDatabase& m_database;
    int32_t m_objectId = 0;
    bool m_done = true;
};
