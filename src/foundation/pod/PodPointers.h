#pragma once
// References between persistent objects. A CPodPtr is a direct, counted pointer:
// its target is read in the same load as the object that holds it. A CPodIDPtr is
// a reference by key: reading it only binds it to the target's index entry, and the
// target is read the first time the reference is followed, possibly in another
// database than the referrer's.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPersistent.h"

template <class T>
class CPodPtr : public CPodStorable, public CPtr<T> {
public:
    CPodPtr() = default;
    CPodPtr(T* object) : CPtr<T>(object) {}
    CPodPtr(const CPodPtr& other) : CPodStorable(other), CPtr<T>(other) {}
    CPodPtr& operator=(const CPodPtr& other)
    {
        CPtr<T>::Set(other.Get());
        return *this;
    }
    CPodPtr& operator=(T* object)
    {
        CPtr<T>::Set(object);
        return *this;
    }
    ~CPodPtr() = default;

    T* GetPointer() const { return this->Get(); }
    // Takes a new object made by T's class record.
    void New() { CPtr<T>::Set(static_cast<T*>(T::StaticClass().Create())); }

    bool operator==(T* object) const { return this->Get() == object; }
    bool operator!=(T* object) const { return this->Get() != object; }
    bool operator==(std::nullptr_t) const { return this->Get() == nullptr; }

    void Serialise(CPodArchive& archive) override
    {
        CPodPersistent* object = this->Get();
        archive.TransferPointer(object);
        if (archive.IsLoading()) {
            T* typed = object ? dynamic_cast<T*>(object) : nullptr;
            // A stored pointer that names an object of another class is damaged data.
            if (object && !typed)
                throw CPodBadDataException();
            CPtr<T>::Set(typed);
        } else if (!object && this->Get()) {
            // The cycle breaker's walk cleared it (see PodCycleBreaker.h).
            CPtr<T>::Reset();
        }
    }
};

// Whether T declares its own class record (a class below one that does, and
// declares none, shares that class's number).
template <class T>
concept PodDeclaresOwnClass = requires { &T::GetClass; } &&
                              std::is_same_v<decltype(&T::GetClass), const CPodClass& (T::*)() const>;

// In which database a reference by key looks its target up.
class CPodDatabaseSource {
public:
    using DatabaseFunction = CPodDatabase* (*)();
    enum Kind : int32_t { kUnset = 0, kDatabase = 1, kObject = 2, kFunction = 3 };

    void SetDatabase(CPodDatabase* database)
    {
        m_database = database;
        m_kind = kDatabase;
    }
    void SetObject(CPodPersistent* object)
    {
        m_object = object;
        m_kind = kObject;
    }
    void SetFunction(DatabaseFunction function)
    {
        m_function = function;
        m_kind = kFunction;
    }
    void Clear() { m_kind = kUnset; }
    Kind GetKind() const { return m_kind; }
    CPodDatabase* GetDatabase() const
    {
        switch (m_kind) {
        case kDatabase:
            return m_database;
        case kObject:
            return m_object ? m_object->GetDatabase() : nullptr;
        case kFunction:
            return m_function ? m_function() : nullptr;
        default:
            return nullptr;
        }
    }

private:
    union {
        CPodDatabase* m_database = nullptr;
        CPodPersistent* m_object;
        DatabaseFunction m_function;
    };
    Kind m_kind = kUnset;
};

template <class T>
class CPodIDPtr : public CPodStorable, public CPodDatabaseSource {
public:
    CPodIDPtr() { m_handle.SetNull(); }
    CPodIDPtr(T* object)
    {
        m_handle.SetNull();
        Set(object);
    }
    explicit CPodIDPtr(DatabaseFunction function)
    {
        m_handle.SetNull();
        SetFunction(function);
    }
    CPodIDPtr(const CPodIDPtr& other)
        : CPodStorable(other), CPodDatabaseSource(other), m_handle(other.m_handle), m_lostKey(other.m_lostKey)
    {
        CopyFound(other);
    }
    CPodIDPtr& operator=(const CPodIDPtr& other)
    {
        CPodDatabaseSource::operator=(other);
        m_handle = other.m_handle;
        m_lostKey = other.m_lostKey;
        CopyFound(other);
        return *this;
    }
    CPodIDPtr& operator=(T* object)
    {
        Set(object);
        return *this;
    }
    ~CPodIDPtr() = default;

    // The object must be in a database; one that is in none leaves the reference unresolved.
    void Set(T* object)
    {
        ForgetFound();
        m_lostKey = LostKey{};
        if (!object) {
            SetNull();
            return;
        }
        CPodDatabase* database = object->GetDatabase();
        if (!database) {
            Clear();
            m_handle.SetUnresolved();
            return;
        }
        SetDatabase(database);
        m_handle = database->Find(object->GetClassNumber(), object->GetObjectID(), false);
    }
    void SetNull()
    {
        ForgetFound();
        m_handle.SetNull();
        m_lostKey = LostKey{};
        Clear();
    }
    bool IsNull() const { return m_handle.IsNull(); }
    bool IsUnresolved() const { return m_handle.IsUnresolved(); }
    const CPodObjectHandle& GetHandle() const { return m_handle; }
    // The object id the reference names, found or not (a stored key whose entry
    // is missing included); -1 for a null reference. Never loads.
    int32_t GetStoredObjectID() const
    {
        if (m_handle.IsResolved())
            return m_handle.GetObjectID();
        return IsNull() ? -1 : m_lostKey.objectId;
    }

    // Loads the target on first use; null when the reference is null, unresolved, its
    // entry is empty, the read fails, or the stored object is not a T.
    T* Get() const
    {
        if (T* kept = GetKept())
            return kept;
        return Find();
    }
    // What Get answers without looking anything up: the target found last while it
    // still holds, else null (then Get looks). Needs no complete T, so that a class
    // can answer its references inline where only a declaration of T is seen.
    T* GetKept() const
    {
        // Only a resolved reference whose database was alive keeps a target, and while
        // no database has gone since, that one still is.
        T* found = m_found.load(std::memory_order_relaxed);
        if (found && m_foundEpoch.load(std::memory_order_relaxed) == CPodDatabase::GetLiveEpoch() &&
            m_foundStamp.load(std::memory_order_relaxed) ==
                m_handle.GetDatabase()->GetObjectStamp(m_handle.GetClassNumber()))
            return found;
        return nullptr;
    }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }

    // Never loads: equal only when the target is in memory and is that object.
    bool operator==(T* object) const
    {
        if (IsNull())
            return object == nullptr;
        return object != nullptr && m_handle.GetObject() == object;
    }
    bool operator!=(T* object) const { return !(*this == object); }
    bool operator==(std::nullptr_t) const { return IsNull(); }
    // Two references are equal when they name the same entry (or are both null);
    // never loads, so a search of a vector of references reads nothing.
    bool operator==(const CPodIDPtr& other) const
    {
        if (m_handle.IsResolved() || other.m_handle.IsResolved())
            return m_handle.GetDatabase() == other.m_handle.GetDatabase() &&
                   m_handle.GetEntry() == other.m_handle.GetEntry();
        if (IsNull() || other.IsNull())
            return IsNull() && other.IsNull();
        return m_lostKey.classNumber == other.m_lostKey.classNumber &&
               m_lostKey.objectId == other.m_lostKey.objectId;
    }

    void Serialise(CPodArchive& archive) override
    {
        if (archive.IsStoring()) {
            // A reference read from a file whose target has no entry here keeps its key.
            int32_t classNumber = m_lostKey.classNumber;
            int32_t objectId = m_lostKey.objectId;
            if (m_handle.IsResolved()) {
                classNumber = m_handle.GetClassNumber();
                objectId = m_handle.GetObjectID();
            }
            archive.Transfer(classNumber);
            if (classNumber != 0)
                archive.Transfer(objectId);
            return;
        }
        ForgetFound();
        if (GetKind() == kUnset)
            SetDatabase(archive.GetDatabase());
        int32_t classNumber = 0;
        archive.Transfer(classNumber);
        if (classNumber == 0) {
            SetNull();
            return;
        }
        int32_t objectId = -1;
        archive.Transfer(objectId);
        CPodDatabase* database = CPodDatabaseSource::GetDatabase();
        m_lostKey = LostKey{};
        if (database)
            m_handle = database->Find(classNumber, objectId, false);
        else
            m_handle.SetUnresolved();
        if (m_handle.IsUnresolved())
            m_lostKey = LostKey{classNumber, objectId};
    }

private:
    [[gnu::noinline]] T* Find() const
    {
        if (!m_handle.IsResolved())
            return nullptr;
        CPodDatabase* database = m_handle.GetDatabase();
        // Taken before the database is found alive, so that a database gone meanwhile
        // moves it.
        const uint64_t epoch = CPodDatabase::GetLiveEpoch();
        if (!CPodDatabase::IsAlive(database))
            return nullptr;
        const uint64_t stamp = database->GetObjectStamp(m_handle.GetClassNumber());
        T* found = m_found.load(std::memory_order_relaxed);
        if (found) {
            if (m_foundStamp.load(std::memory_order_relaxed) == stamp) {
                m_foundEpoch.store(epoch, std::memory_order_relaxed);
                return found;
            }
            // Some entry lost its object since: this one still holds the object found
            // when it is the same object (an entry's objects are all of its class, so
            // the cast is the same).
            if constexpr (std::is_base_of_v<CPodPersistent, T>) {
                const CPodDatabaseEntry* entry = m_handle.GetEntry();
                if (entry->object && entry->object.Get() == static_cast<CPodPersistent*>(found)) {
                    m_foundStamp.store(stamp, std::memory_order_relaxed);
                    m_foundEpoch.store(epoch, std::memory_order_relaxed);
                    return found;
                }
            }
        }
        found = Cast(database->Load(m_handle), m_handle.GetClassNumber());
        // A load may remove or replace objects: the stamp is taken after it.
        m_found.store(found, std::memory_order_relaxed);
        m_foundStamp.store(database->GetObjectStamp(m_handle.GetClassNumber()), std::memory_order_relaxed);
        m_foundEpoch.store(epoch, std::memory_order_relaxed);
        return found;
    }

    // An entry holds only objects of its class: where that class is T's own, the
    // object is a T (or of a class below T that declares no class of its own).
    static T* Cast(CPodPersistent* object, int32_t classNumber)
    {
        if constexpr (PodDeclaresOwnClass<T>) {
            if (object && classNumber == T::StaticClassNumber())
                return static_cast<T*>(object);
        }
        return dynamic_cast<T*>(object);
    }

    struct LostKey {
        int32_t classNumber = 0;
        int32_t objectId = -1;
    };
    void ForgetFound() { m_found.store(nullptr, std::memory_order_relaxed); }
    void CopyFound(const CPodIDPtr& other)
    {
        // A handle assigned to itself comes out unresolved, and Get's first test
        // takes a kept target for a resolved one.
        if (!m_handle.IsResolved()) {
            ForgetFound();
            return;
        }
        m_found.store(other.m_found.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_foundStamp.store(other.m_foundStamp.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_foundEpoch.store(other.m_foundEpoch.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }

    CPodObjectHandle m_handle;
    // The stored key of a reference that found no entry, so that storing it again
    // does not turn it into a null reference.
    LostKey m_lostKey;
    // The target as last found, valid while its database's object stamp is the one
    // noted: following a reference in a hot loop then needs neither the entry nor a
    // cast. Atomic because references are followed from several threads at once.
    mutable std::atomic<T*> m_found{nullptr};
    mutable std::atomic<uint64_t> m_foundStamp{0};
    // The live epoch taken before the handle's database was last found alive.
    mutable std::atomic<uint64_t> m_foundEpoch{0};
};
