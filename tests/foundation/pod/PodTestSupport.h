#pragma once
// A database stand-in for archive tests (the real one reads Pod files), and a
// test-only persistent class at a number the class table leaves free.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabaseArchive.h"
#include "foundation/pod/PodObjectStore.h"

inline constexpr int32_t kTestNodeNumber = 41;
inline constexpr int32_t kTestAbstractNumber = 42;
inline constexpr int32_t kTestForeignNumber = 43;

// A node with a number, a name and direct pointers to other nodes.
class TestNode : public CPodPersistent {
    POD_DECLARE_CLASS_NUMBER(TestNode, kTestNodeNumber)
public:
    TestNode() { ++s_live; }
    TestNode(const TestNode& other) : CPodPersistent(other) { ++s_live; }
    ~TestNode() override { --s_live; }
    void Serialise(CPodArchive& archive) override;

    int32_t value = 0;
    std::string name;
    std::vector<CPtr<TestNode>> children;

    static int s_live;
};

class TestAbstractNode : public CPodPersistent {
    POD_DECLARE_CLASS_NUMBER(TestAbstractNode, kTestAbstractNumber)
};

class FakeStore;

// Holds a direct pointer into another database, transferred as a value with that
// database as the override (as network messages and cross-database values do).
class TestForeignHolder : public CPodPersistent {
    POD_DECLARE_CLASS_NUMBER(TestForeignHolder, kTestForeignNumber)
public:
    void Serialise(CPodArchive& archive) override;

    CPtr<CPodPersistent> target;
    static FakeStore* s_foreign;
};

void RegisterTestClasses();

// Objects by (class number, object id), each with its stored bytes and, once
// loaded, its object. Loading runs the real read archive.
class FakeStore : public CPodObjectStore {
public:
    struct Entry {
        std::vector<uint8_t> bytes;
        bool stored = false;
        bool readable = true;
        CPtr<CPodPersistent> object;
    };
    using Key = std::pair<int32_t, int32_t>;

    CPodDatabase* AsDatabase() override { return reinterpret_cast<CPodDatabase*>(this); }
    int32_t GetDataVersion() override { return version; }
    const CPodClassRegistry& GetClassRegistry() override { return CPodClassRegistry::Get(); }
    CPodPersistent* GetObject(int32_t classNumber, int32_t objectId) override;
    bool FindEntry(int32_t classNumber, int32_t objectId, CPodPersistent*& inMemory) override;
    void BindEntry(int32_t classNumber, int32_t objectId, CPodPersistent& object) override;
    bool ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes) override;
    bool WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count) override;

    // Enters an object with the next id (or the one it has).
    void Add(CPodPersistent& object);
    // Writes every object in memory with a database write archive.
    void SaveAll();
    // Drops every object from memory; the stored bytes stay.
    void Unload();

    int32_t version = 163;
    bool failWrites = false;
    std::map<Key, Entry> entries;
    std::vector<Key> readLog;
    int32_t nextId = 1;
};
