#pragma once
// What the archives need of a Pod database. CPodDatabase implements it; the
// archives never see nodes, files or index maps, only object bytes and entries.
#include <cstddef>
#include <cstdint>
#include <vector>

class CPodClassRegistry;
class CPodDatabase;
class CPodPersistent;

class CPodObjectStore {
public:
    // The database itself (CPodDatabase returns this); what archives report from
    // GetDatabase.
    virtual CPodDatabase* AsDatabase() = 0;
    // The data version of the store's file.
    virtual int32_t GetDataVersion() = 0;
    // The registry that creates the objects of stored class numbers.
    virtual const CPodClassRegistry& GetClassRegistry() = 0;

    // The object of a live entry, loaded on demand; null when there is no live
    // entry or the load fails.
    virtual CPodPersistent* GetObject(int32_t classNumber, int32_t objectId) = 0;

    // Looks up a live entry (empty entries excluded) without loading. False when
    // there is none; else true, with inMemory the entry's object or null when it is
    // stored but not loaded.
    virtual bool FindEntry(int32_t classNumber, int32_t objectId, CPodPersistent*& inMemory) = 0;
    // Binds a newly created, not yet read object to its entry: the object gets its
    // id and this database, and the entry holds it from now on, so every later
    // reference finds the same object.
    virtual void BindEntry(int32_t classNumber, int32_t objectId, CPodPersistent& object) = 0;

    // The stored bytes of an object (all payload of its node chain). False when they
    // can't be read.
    virtual bool ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes) = 0;
    // Stores an object's bytes as its node chain. False on failure.
    virtual bool WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count) = 0;

    // A read archive borrows a buffer for the stored bytes it reads and gives it back
    // when it is done, so that loading many objects does not allocate one for each.
    virtual void LendBuffer(std::vector<uint8_t>& bytes) { (void)bytes; }
    virtual void ReturnBuffer(std::vector<uint8_t>& bytes) { std::vector<uint8_t>().swap(bytes); }

protected:
    ~CPodObjectStore() = default;
};
