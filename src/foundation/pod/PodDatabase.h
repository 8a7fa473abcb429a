#pragma once
// One Pod file seen as a set of persistent objects keyed by class number and object
// id: the whole index in memory, objects loaded on demand, changes tracked, and only
// changed objects written when the database is saved.
#include <array>
#include <climits>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodFile.h"
#include "foundation/pod/PodIdMap.h"
#include "foundation/pod/PodObjectStore.h"
#include "foundation/pod/PodPersistent.h"

class CPodBlob;
class CPodDatabase;

// One object of the index.
struct CPodDatabaseEntry {
    // -1: the object has no chain in the file.
    int32_t firstNode = -1;
    // The object's change counter when it was last written or loaded; 0 for entries
    // read from the index; kNew for objects added (or to be rewritten) since.
    int32_t savedChangeCounter = 0;
    std::atomic<int32_t> handleCount{0};
    CPtr<CPodPersistent> object;

    static constexpr int32_t kNew = -1;

    bool IsEmpty() const { return firstNode == -1 && !object; }
    bool IsChanged() const
    {
        return object && (savedChangeCounter == kNew || object->GetChangeCounter() != savedChangeCounter);
    }
};

// Each class's entries, in ascending id.
using CPodEntryMap = CPodIdMap<CPodDatabaseEntry>;

// A counted link to an index entry. Class number 0 is null, -255 unresolved; any
// other number is resolved and holds one count on the entry's handle count.
class CPodObjectHandle {
public:
    static constexpr int32_t kNull = 0;
    static constexpr int32_t kUnresolved = -255;

    CPodObjectHandle() = default;
    CPodObjectHandle(const CPodObjectHandle& other);
    CPodObjectHandle& operator=(const CPodObjectHandle& other);
    ~CPodObjectHandle() { Release(); }

    void Release();
    void SetNull();
    void SetUnresolved();

    bool IsNull() const { return m_classNumber == kNull; }
    bool IsUnresolved() const { return m_classNumber == kUnresolved; }
    bool IsResolved() const { return !IsNull() && !IsUnresolved(); }
    int32_t GetClassNumber() const { return m_classNumber; }
    // The entry's key; -1 unless resolved.
    int32_t GetObjectID() const { return IsResolved() ? m_node->first : -1; }
    // The entry's object when it is in memory; never loads.
    CPodPersistent* GetObject() const { return IsResolved() ? m_node->second.object.Get() : nullptr; }
    CPodDatabase* GetDatabase() const { return m_database; }
    CPodDatabaseEntry* GetEntry() const { return IsResolved() ? &m_node->second : nullptr; }

private:
    friend class CPodDatabase;
    CPodObjectHandle(CPodDatabase* database, int32_t classNumber, CPodEntryMap::value_type& node);

    CPodDatabase* m_database = nullptr;
    int32_t m_classNumber = kUnresolved;
    CPodEntryMap::value_type* m_node = nullptr;
};

class CPodDatabase : public CPodObjectStore {
public:
    static constexpr int kReadWrite = 0;
    static constexpr int kReadOnly = 1;

    explicit CPodDatabase(const CPodClassRegistry& registry = CPodClassRegistry::Get());
    ~CPodDatabase();
    CPodDatabase(const CPodDatabase&) = delete;
    CPodDatabase& operator=(const CPodDatabase&) = delete;

    // Files.
    bool Open(const char* name, int mode);
    // Why the last open or save failed, for the person who asked (empty: not known).
    const std::string& GetProblem() const { return m_problem; }
    // Save-as: writes the whole database anew under name and moves to that file.
    // The file gets a new save stamp, or saveStamp where given (a file built from
    // sources takes its stamp from them).
    bool Create(const char* name, int dataVersion, int nodeDataSize, std::optional<int32_t> saveStamp = std::nullopt);
    // Saves in place: only changed objects are written.
    bool Save();
    bool Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    bool IsReadOnly() const { return m_file.IsOpen() && m_file.IsReadOnly(); }
    const std::string& GetFileName() const { return m_fileName; }
    int32_t GetDataVersion() override { return m_file.GetHeader().dataVersion; }
    int32_t GetSaveStamp() const { return m_file.GetHeader().saveStamp; }
    bool IsModified();

    // Objects.
    void Add(CPodPersistent* object);
    void Remove(CPodPersistent* object);
    void RemoveEntry(const CPodObjectHandle& handle);
    CPodObjectHandle Find(int32_t classNumber, int32_t objectId, bool includeEmpty = false);
    CPodObjectHandle FindInClassTree(int32_t baseClassNumber, int32_t objectId, bool includeEmpty = false);
    CPodPersistent* GetObject(int32_t classNumber, int32_t objectId) override;
    CPodPersistent* Load(const CPodObjectHandle& handle);
    int Count(int32_t classNumber);
    int CountObjects(int32_t classNumber);
    // As CountObjects, without the entries of removed objects that a handle
    // still holds: what a handle keeps on one machine only must not count.
    int CountLiveObjects(int32_t classNumber);
    int32_t GetNextObjectID();

    // Meta data: keyed records kept beside the objects (the index is key -1).
    void SetMetaData(int32_t key, const CPodBlob& blob);
    CPodBlob* GetMetaData(int32_t key);

    // Index maintenance.
    bool LoadIndex();
    bool RebuildIndex();
    bool CheckIntegrity();
    bool ReportDanglingReferences();

    const CPodClassRegistry& GetRegistry() const { return m_registry; }
    // Whether database is a database that has not been destroyed. Inline for
    // the thread's last databases found alive, which every reference asks about
    // (a model minute follows references into the scenario's, the map's and the
    // establishment's databases in turn).
    static bool IsAlive(const CPodDatabase* database)
    {
        if (database && t_lastAliveEpoch == s_liveEpoch.load(std::memory_order_acquire)) {
            for (const CPodDatabase* alive : t_lastAlive)
                if (alive == database)
                    return true;
        }
        return IsAliveLocked(database);
    }
    // Moves whenever a database goes: a database found alive stays alive while it holds.
    static uint64_t GetLiveEpoch() { return s_liveEpoch.load(std::memory_order_acquire); }
    // The class map of a number in the registry's range (null outside it).
    CPodEntryMap* GetClassMap(int32_t classNumber);
    int32_t GetFreeListHead()
    {
        LoadIndex();
        return m_freeHead;
    }
    int32_t GetLastNode() const { return m_lastNode; }

    // What the archives need.
    CPodDatabase* AsDatabase() override { return this; }
    const CPodClassRegistry& GetClassRegistry() override { return m_registry; }
    bool FindEntry(int32_t classNumber, int32_t objectId, CPodPersistent*& inMemory) override;
    void BindEntry(int32_t classNumber, int32_t objectId, CPodPersistent& object) override;
    bool ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes) override;
    bool WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count) override;
    void LendBuffer(std::vector<uint8_t>& bytes) override;
    void ReturnBuffer(std::vector<uint8_t>& bytes) override;

    // Called by an object's first change since it was saved (see SetChanged); tells
    // database unless it has been destroyed.
    static void NoteChange(CPodDatabase* database, CPodPersistent& object);

    // Changes whenever an entry of the class loses or changes its object (removal, a
    // second add of a key, a failed load, a close). Stamps are unique across all
    // databases, so a later database at a destroyed one's address never shows an old
    // stamp. A reference to an entry of the class may keep the object it found while
    // the stamp stays the same: the events that come and go every minute leave the
    // references to units alone.
    // Forced inline: every kept reference asks it, and out of line the call
    // costs more than the answer.
    [[gnu::always_inline]] uint64_t GetObjectStamp(int32_t classNumber) const
    {
        const size_t slot = size_t(int64_t(classNumber) - CPodClassRegistry::kMin);
        if (slot >= m_classStamps.size())
            return m_objectStamp.load(std::memory_order_relaxed);
        return m_classStamps[slot].load(std::memory_order_relaxed);
    }

    // Moves whenever an entry may come to be stored but not in memory (an index
    // read or rebuilt, a failed load, a close, a save undone): while it stays the
    // same, no entry that held its object or was empty has come to need a load.
    // Unique across databases, as the object stamps are.
    uint64_t GetStoredEpoch() const { return m_storedEpoch; }

private:
    friend class CPodObjectHandle;
    friend class CPodEntryIterator;
    static bool IsAliveLocked(const CPodDatabase* database);
    // Raised, under the live lock, whenever a database goes; a thread's last
    // database found alive stays alive for it while the count has not moved.
    static inline std::atomic<uint64_t> s_liveEpoch{0};
    static constexpr size_t kAliveCacheSize = 4;
    static inline thread_local const CPodDatabase* t_lastAlive[kAliveCacheSize] = {};
    static inline thread_local size_t t_lastAliveNext = 0;
    static inline thread_local uint64_t t_lastAliveEpoch = 0;
    struct PendingFree {
        int32_t classNumber;
        int32_t objectId;
        int32_t firstNode;
    };
    struct SaveSnapshot;
    // (class number, object id)
    using Key = std::pair<int32_t, int32_t>;
    // An entry a save may have to write.
    struct Candidate {
        Key key;
        CPodDatabaseEntry* entry;
    };

    bool OpenFile(const char* name, int mode);
    CPodDatabaseEntry* FindLiveEntry(int32_t classNumber, int32_t objectId);
    CPodPersistent* LoadEntry(CPodDatabaseEntry& entry, int32_t classNumber, int32_t objectId);
    void ReleaseEntry(int32_t classNumber, int32_t objectId);
    void EraseReleasedEntries();
    void ReadMetaData();
    bool LoadMetaIndex();
    bool LoadOldIndex();
    bool IsAcceptableIndexEntry(const CPodIndexEntry& entry) const;
    void InstallIndexEntry(const CPodIndexEntry& entry);
    // Installs entries in any order (sorting them).
    void InstallIndexEntries(std::vector<CPodIndexEntry>& entries);
    void RaiseNextId(int32_t objectId);
    CPodDatabaseEntry* FindAnyEntry(const Key& key);
    void NoteKey(int32_t classNumber, int32_t objectId) { m_changed.emplace_back(classNumber, objectId); }
    // The noted keys in index order, each once; the list is emptied.
    std::vector<Key> TakeChanged();
    // The entries of keys that have one.
    std::vector<Candidate> Resolve(const std::vector<Key>& keys);
    // The save algorithm on the open file for the candidates (every entry that may be
    // changed, in index order); false when anything failed.
    bool SaveToOpenFile(const std::vector<Candidate>& candidates, SaveSnapshot& snap);
    // Brings the index record up to date: in place when the entries the save touched
    // (the candidates and the chains freed) keep their places in it, else rebuilt.
    bool UpdateIndexRecord(const std::vector<Candidate>& candidates, std::vector<Key>& freed, SaveSnapshot& snap);
    // allNew: every candidate is new (a save-as), which needs nothing kept per entry.
    SaveSnapshot TakeSnapshot(const std::vector<Candidate>& candidates, bool allNew);
    void RestoreSnapshot(SaveSnapshot& snap, const std::vector<Candidate>& candidates);
    // After a save: the candidates written are no longer noted.
    void FinishSave(const std::vector<Candidate>& candidates);
    // Writes every object into a new file that replaces target when it is complete.
    bool WriteNewFile(const std::string& target);
    void ResetFileState();
    // For the whole database, or for the entries of one class.
    void NewObjectStamp();
    void NewObjectStamp(int32_t classNumber);
    void NewStoredEpoch();
    // The database owns its objects: on closing, those held only among themselves
    // let go of each other (see PodCycleBreaker.h). Gives the entries' objects, in
    // index order.
    std::vector<CPodPersistent*> BreakCycles();
    // Entries of every class, empty ones included.
    size_t EntryCount() const;

    const CPodClassRegistry& m_registry;
    std::vector<PendingFree> m_toFree;
    std::map<int32_t, CPtr<CPodBlob>> m_metaData;
    CPodDataFile m_file;
    std::string m_fileName;
    std::string m_problem;
    std::array<CPodEntryMap, CPodClassRegistry::kMax - CPodClassRegistry::kMin + 1> m_index;
    bool m_indexLoaded = true;
    int32_t m_freeHead = -1;
    int32_t m_lastNode = -1;
    int32_t m_nextId = 1;
    int32_t m_nodeDataSize = 0;
    std::atomic<int32_t> m_removedCount{0};
    // Entries whose objects the running loads have created, in the order bound, and
    // the next of them to be read.
    std::vector<CPodDatabaseEntry*> m_boundDuringLoad;
    size_t m_readNext = 0;
    // A buffer for stored bytes that read archives borrow in turn.
    std::vector<uint8_t> m_spareBuffer;
    // The entry whose object a save is writing.
    CPodDatabaseEntry* m_writing = nullptr;
    // Entries whose last handle went, to be erased when empty: (class number, id).
    std::mutex m_releasedLock;
    std::vector<std::pair<int32_t, int32_t>> m_released;
    // The erasing pass's list: it trades buffers with m_released, so that the
    // releases of a minute reuse the memory of the last.
    std::vector<std::pair<int32_t, int32_t>> m_erasing;
    std::atomic<bool> m_anyReleased{false};
    bool m_saving = false;
    // Keys of entries whose objects may have changed since the last save (see
    // CPodPersistent::SetChanged); every changed entry's key is among them.
    std::vector<Key> m_changed;
    // Whether the index record (meta record -1) is the index as of the last save or
    // load, so that a save need only mend the entries it touched; and the record's
    // change counter then.
    bool m_indexRecordKnown = false;
    int32_t m_indexRecordCounter = 0;
    // Where the last save mended the index record in place (byte offsets of words).
    std::vector<uint32_t> m_indexWordsMended;
    // Entry iterators alive: released entries wait, so that none is erased under one.
    int m_iterators = 0;
    // The entry the last look-up found (kNoClass: none); forgotten whenever an entry
    // is erased.
    static constexpr int32_t kNoClass = INT32_MIN;
    int32_t m_lastFoundClass = kNoClass;
    CPodEntryMap::iterator m_lastFound;
    // A whole-database stamp is written to every class's too, so that a class's
    // slot alone answers: every new stamp is above every older one.
    std::atomic<uint64_t> m_objectStamp{0};
    std::array<std::atomic<uint64_t>, CPodClassRegistry::kMax - CPodClassRegistry::kMin + 1> m_classStamps{};
    uint64_t m_storedEpoch = 0;
};

// Walks the index: classes in ascending number, entries in ascending object id.
class CPodEntryIterator {
public:
    explicit CPodEntryIterator(CPodDatabase& database, bool includeEmpty = false);
    CPodEntryIterator(const CPodEntryIterator& other);
    CPodEntryIterator& operator=(const CPodEntryIterator&) = delete;
    ~CPodEntryIterator();
    bool AtEnd() const { return m_classNumber > CPodClassRegistry::kMax; }
    void Next();
    int32_t GetClassNumber() const { return m_classNumber; }
    int32_t GetObjectID() const { return m_position->first; }
    CPodDatabaseEntry& GetEntry() const { return m_position->second; }
    const char* GetClassName() const;

private:
    void Settle();

    CPodDatabase& m_database;
    bool m_includeEmpty;
    int32_t m_classNumber;
    CPodEntryMap::iterator m_position;
};
