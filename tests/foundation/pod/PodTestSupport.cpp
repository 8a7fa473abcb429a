/*
 * Runs persistent objects through the real archives against a map held in memory. GetObject
 * creates an object, binds it to its map entry and fills it through a read archive, while SaveAll
 * sends the loaded objects through write archives. ReadObject and WriteObject copy the stored
 * bytes out of and into the same entries. The node classes use one Serialise for both directions,
 * so the order of their transfers is their stored layout.
 */
#include "PodTestSupport.h"

#include "foundation/pod/PodRegistration.h"

int TestNode::s_live = 0;

POD_IMPLEMENT_CLASS(TestNode, CPodPersistent)
POD_IMPLEMENT_ABSTRACT_CLASS(TestAbstractNode, CPodPersistent)
POD_IMPLEMENT_CLASS(TestForeignHolder, CPodPersistent)

FakeStore* TestForeignHolder::s_foreign = nullptr;

namespace {
// Wraps a pointer as a storable value, because TransferObject is the call that takes another store
// as override.
struct PointerValue : CPodStorable {
    CPtr<CPodPersistent>& target;
    explicit PointerValue(CPtr<CPodPersistent>& t) : target(t) {}
    void Serialise(CPodArchive& archive) override
    {
        CPodPersistent* raw = target.Get();
        archive.TransferPointer(raw);
        // a storing archive that clears the pointer drops it (the cycle breaker)
        if (archive.IsLoading() || !raw)
            target = raw;
    }
};
} // namespace

void TestForeignHolder::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    PointerValue value(target);
    archive.TransferObject(value, s_foreign);
}

void TestNode::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(value);
    archive.Transfer(name);
    uint32_t count = static_cast<uint32_t>(children.size());
    // Eight is the least input one child may take. This check must come before the assign below,
    // so that a damaged count throws instead of sizing the vector.
    archive.TransferCount(count, 8);
    if (archive.IsLoading())
        children.assign(count, nullptr);
    for (CPtr<TestNode>& child : children) {
        // The transfer works on a raw copy. A loaded target that is not a TestNode becomes null,
        // since the static_cast itself checks nothing.
        CPodPersistent* target = child.Get();
        archive.TransferPointer(target);
        if (archive.IsLoading() || !target)
            child = target && target->IsKindOf(kTestNodeNumber) ? static_cast<TestNode*>(target) : nullptr;
    }
}

void RegisterTestClasses()
{
    RegisterFoundationClasses();
    TestNode::StaticClass();
    TestAbstractNode::StaticClass();
    TestForeignHolder::StaticClass();
}

CPodPersistent* FakeStore::GetObject(int32_t classNumber, int32_t objectId)
{
    auto it = entries.find({classNumber, objectId});
    if (it == entries.end())
        return nullptr;
    // Asking twice for one key gives the same object, with no second read.
    if (it->second.object)
        return it->second.object.Get();
    CPtr<CPodPersistent> object = GetClassRegistry().Create(classNumber);
    if (!object)
        return nullptr;
    // Bind before reading: if A points to B and B back to A, looking up A's key again finds this
    // object instead of loading another.
    BindEntry(classNumber, objectId, *object);
    CPodDatabaseReadArchive archive(*this, *object);
    archive.Run();
    // Emptying the entry lets a later call try the read again.
    if (archive.Failed()) {
        it->second.object.Reset();
        return nullptr;
    }
    return object.Get();
}

// True with a null inMemory means the key is known but its object is not loaded; nothing is loaded
// here.
bool FakeStore::FindEntry(int32_t classNumber, int32_t objectId, CPodPersistent*& inMemory)
{
    auto it = entries.find({classNumber, objectId});
    if (it == entries.end())
        return false;
    inMemory = it->second.object.Get();
    return true;
}

void FakeStore::BindEntry(int32_t classNumber, int32_t objectId, CPodPersistent& object)
{
    object.SetObjectID(objectId);
    object.SetDatabase(AsDatabase());
    // A new key gets an entry with stored false, so ReadObject refuses it until bytes are written.
    entries[{classNumber, objectId}].object = &object;
}

bool FakeStore::ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes)
{
    const Key key{object.GetClassNumber(), object.GetObjectID()};
    // Logged before the checks, so refused reads appear in the log too.
    readLog.push_back(key);
    auto it = entries.find(key);
    if (it == entries.end() || !it->second.stored || !it->second.readable)
        return false;
    bytes = it->second.bytes;
    return true;
}

bool FakeStore::WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count)
{
    // Tested before the entry is touched, so a refused write keeps the old bytes.
    if (failWrites)
        return false;
    Entry& entry = entries[{object.GetClassNumber(), object.GetObjectID()}];
    entry.bytes.assign(bytes, bytes + count);
    entry.stored = true;
    return true;
}

void FakeStore::Add(CPodPersistent& object)
{
    // An id of -1 means none yet. With nextId 1, such an object gets 1 and nextId becomes 2;
    // adding one with id 7 then moves nextId to 8.
    if (object.GetObjectID() == -1)
        object.SetObjectID(nextId);
    if (object.GetObjectID() >= nextId)
        nextId = object.GetObjectID() + 1;
    BindEntry(object.GetClassNumber(), object.GetObjectID(), object);
}

void FakeStore::SaveAll()
{
    for (auto& [key, entry] : entries) {
        // Entries without a loaded object keep the bytes they have.
        if (!entry.object)
            continue;
        CPodDatabaseWriteArchive archive(*this, *entry.object);
        archive.Run();
    }
}

void FakeStore::Unload()
{
    for (auto& [key, entry] : entries)
        entry.object.Reset();
}
