#pragma once
// A vector of references by key that counts its changes, so that an owner may keep a
// memo of what it found in the vector and know when it no longer holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "foundation/pod/PodContainers.h"

// Every member that can change the elements, the non-const accessors and iterators
// included, moves the revision; the const ones never do. The mutators of std::vector
// are hidden here, so the vector must be changed through this type: a reference to
// one of its bases would bypass the count (it is never handed out as one).
template <class T>
class CPodRevisedIDPtrVector : public CPodIDPtrVector<T> {
    using Vector = std::vector<CPodIDPtr<T>>;

public:
    using value_type = typename Vector::value_type;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;
    using reverse_iterator = typename Vector::reverse_iterator;
    using reference = typename Vector::reference;
    using const_reference = typename Vector::const_reference;

    CPodRevisedIDPtrVector() = default;
    CPodRevisedIDPtrVector(const CPodRevisedIDPtrVector&) = default;
    CPodRevisedIDPtrVector& operator=(const CPodRevisedIDPtrVector& other)
    {
        CPodIDPtrVector<T>::operator=(other);
        // Past both counts, so that no memo taken of either vector matches.
        m_revision = std::max(m_revision, other.m_revision) + 1;
        return *this;
    }
    ~CPodRevisedIDPtrVector() = default;

    uint64_t GetRevision() const { return m_revision; }

    const_iterator begin() const { return Vector::begin(); }
    const_iterator end() const { return Vector::end(); }
    iterator begin() { return Touch(), Vector::begin(); }
    iterator end() { return Touch(), Vector::end(); }
    reverse_iterator rbegin() { return Touch(), Vector::rbegin(); }
    reverse_iterator rend() { return Touch(), Vector::rend(); }
    const_reference operator[](size_t index) const { return Vector::operator[](index); }
    reference operator[](size_t index) { return Touch(), Vector::operator[](index); }
    const_reference at(size_t index) const { return Vector::at(index); }
    reference at(size_t index) { return Touch(), Vector::at(index); }
    const_reference front() const { return Vector::front(); }
    reference front() { return Touch(), Vector::front(); }
    const_reference back() const { return Vector::back(); }
    reference back() { return Touch(), Vector::back(); }
    const value_type* data() const { return Vector::data(); }
    value_type* data() { return Touch(), Vector::data(); }

    void push_back(const value_type& value) { Touch(), Vector::push_back(value); }
    void PushBack(const value_type& value) { push_back(value); }
    template <class... Args>
    reference emplace_back(Args&&... args)
    {
        return Touch(), Vector::emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { Touch(), Vector::pop_back(); }
    iterator insert(const_iterator position, const value_type& value) { return Touch(), Vector::insert(position, value); }
    iterator erase(const_iterator position) { return Touch(), Vector::erase(position); }
    iterator erase(const_iterator first, const_iterator last) { return Touch(), Vector::erase(first, last); }
    void clear() { Touch(), Vector::clear(); }
    void resize(size_t count) { Touch(), Vector::resize(count); }
    void assign(size_t count, const value_type& value) { Touch(), Vector::assign(count, value); }
    void swap(CPodRevisedIDPtrVector& other)
    {
        Touch();
        other.Touch();
        Vector::swap(other);
    }

    void Serialise(CPodArchive& archive) override
    {
        Touch();
        CPodIDPtrVector<T>::Serialise(archive);
    }

private:
    void Touch() { ++m_revision; }

    uint64_t m_revision = 0;
};
