#pragma once
// Stored values, shared persistent objects and the intrusive pointer that holds them.
#include <atomic>
#include <cstdint>
#include <utility>

#include "foundation/pod/PodClassNumbers.h"

class CPodArchive;
class CPodClass;
class CPodDatabase;

// Every stored value. Serialise runs the same code for loading and storing; the
// archive's direction decides which. Values are members or elements and are never
// deleted through this base, hence the protected destructor.
class CPodStorable {
public:
    virtual void Serialise(CPodArchive& archive);

protected:
    CPodStorable() = default;
    CPodStorable(const CPodStorable&) = default;
    CPodStorable& operator=(const CPodStorable&) = default;
    ~CPodStorable() = default;
};

// An intrusive reference count. A copy starts at 0: the count belongs to the object,
// not to its value.
class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }
    virtual ~CReferenceCounter() = default;

    void AddRef() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when the last reference goes.
    void Release() const;
    int32_t GetReferenceCount() const { return m_count.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int32_t> m_count{0};
};

// Intrusive counted pointer to a T that has a CReferenceCounter base.
template <class T>
class CPtr {
public:
    CPtr() = default;
    CPtr(T* object) : m_object(object) { AddRefTo(m_object); }
    CPtr(const CPtr& other) : m_object(other.m_object) { AddRefTo(m_object); }
    CPtr(CPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    CPtr(const CPtr<U>& other) : m_object(other.Get()) { AddRefTo(m_object); }
    ~CPtr() { ReleaseOf(m_object); }

    CPtr& operator=(const CPtr& other) { Set(other.m_object); return *this; }
    CPtr& operator=(CPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            ReleaseOf(old);
        }
        return *this;
    }
    CPtr& operator=(T* object) { Set(object); return *this; }

    // The new object gains its reference before the old one loses its own, so
    // assigning an object to itself never deletes it.
    void Set(T* object)
    {
        AddRefTo(object);
        T* old = std::exchange(m_object, object);
        ReleaseOf(old);
    }
    void Reset() { Set(nullptr); }
    // Lets go of the object without releasing it: its count passes to the caller.
    T* Detach() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    static void AddRefTo(T* object)
    {
        if (object)
            static_cast<const CReferenceCounter*>(object)->AddRef();
    }
    static void ReleaseOf(T* object)
    {
        if (object)
            static_cast<const CReferenceCounter*>(object)->Release();
    }

    T* m_object = nullptr;
};

// Declares the identity of a persistent class: its fixed number, its name and its
// class record. The record lives in StaticClass(), which makes it on first use and
// enters it in the program's class registry.
#define POD_DECLARE_CLASS(ClassName) POD_DECLARE_CLASS_NUMBER(ClassName, PodClassNo::ClassName)

// The same for a number outside the class table (test-only classes).
#define POD_DECLARE_CLASS_NUMBER(ClassName, Number)                                   \
public:                                                                               \
    static constexpr int32_t StaticClassNumber() { return Number; }                   \
    static constexpr const char* StaticClassName() { return #ClassName; }             \
    static const CPodClass& StaticClass();                                            \
    const CPodClass& GetClass() const override { return StaticClass(); }

// Defines the class record of a concrete class (in the class's source file).
#define POD_IMPLEMENT_CLASS(ClassName, ParentName)                                    \
    static_assert(PodClassMatchesTable(ClassName::StaticClassNumber(), #ClassName,    \
                                       ParentName::StaticClassNumber(), false),       \
                  "class identity differs from the class table");                    \
    const CPodClass& ClassName::StaticClass()                                         \
    {                                                                                 \
        static CPodClassImp<ClassName, CPodFactoryImp<ClassName>> record(             \
            ParentName::StaticClassNumber(), CPodClassRegistry::Get());               \
        return record;                                                                \
    }

// Defines the class record of an abstract class: its record creates nothing.
#define POD_IMPLEMENT_ABSTRACT_CLASS(ClassName, ParentName)                           \
    static_assert(PodClassMatchesTable(ClassName::StaticClassNumber(), #ClassName,    \
                                       ParentName::StaticClassNumber(), true),        \
                  "class identity differs from the class table");                    \
    const CPodClass& ClassName::StaticClass()                                         \
    {                                                                                 \
        static CPodClassImp<ClassName, CPodAbstractFactoryImp<ClassName>> record(     \
            ParentName::StaticClassNumber(), CPodClassRegistry::Get());               \
        return record;                                                                \
    }

// Every object that lives in a Pod database. Created with new, shared through CPtr
// (and the database's index entry), deleted when the last reference goes.
class CPodPersistent : public CPodStorable, public CReferenceCounter {
public:
    static constexpr int32_t StaticClassNumber() { return PodClassNo::CPodPersistent; }
    static constexpr const char* StaticClassName() { return "CPodPersistent"; }
    static const CPodClass& StaticClass();

    CPodPersistent() = default;
    // A copy is a new object: not in a database, no id, unchanged.
    CPodPersistent(const CPodPersistent& other) : CPodStorable(other), CReferenceCounter(other) {}
    CPodPersistent& operator=(const CPodPersistent&) { return *this; }
    ~CPodPersistent() override = default;

    void Serialise(CPodArchive& archive) override;
    virtual const CPodClass& GetClass() const = 0;

    CPodDatabase* GetDatabase() const { return m_database; }
    int32_t GetObjectID() const { return m_objectId; }
    int32_t GetChangeCounter() const { return m_changeCounter; }
    int32_t GetClassNumber() const;
    // The first change since the database last saved the object tells the database,
    // so that a save finds the changed objects without looking at the others.
    void SetChanged()
    {
        ++m_changeCounter;
        if (!m_changeNoted && m_database)
            NoteChange();
    }
    bool IsKindOf(int32_t classNumber) const;

    // Set by the database that holds the object.
    void SetDatabase(CPodDatabase* database) { m_database = database; }
    void SetObjectID(int32_t objectId) { m_objectId = objectId; }
    // Whether a change needs no telling: the database knows of one already, or the
    // object is held by no database any more.
    bool IsChangeNoted() const { return m_changeNoted; }
    void SetChangeNoted(bool noted) { m_changeNoted = noted; }

private:
    void NoteChange();

    CPodDatabase* m_database = nullptr;
    int32_t m_objectId = -1;
    int32_t m_changeCounter = 0;
    bool m_changeNoted = false;
};
