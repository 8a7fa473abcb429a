#include "foundation/pod/PodDatabase.h"

#include "foundation/pod/PodCycleBreaker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <unordered_set>
#include <utility>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabaseArchive.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/PodJournal.h"
#include "platform/system.h"

namespace {

constexpr int kClassCount = CPodClassRegistry::kMax - CPodClassRegistry::kMin + 1;

bool ClassInRange(int32_t classNumber)
{
    return classNumber >= CPodClassRegistry::kMin && classNumber <= CPodClassRegistry::kMax;
}

const char* NameOf(const CPodClassRegistry& registry, int32_t classNumber)
{
    const char* name = ClassInRange(classNumber) ? registry.GetName(classNumber) : nullptr;
    return name ? name : "unknown class";
}

void PutWord(std::vector<uint8_t>& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t WordAt(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// Databases that exist: a handle or reference that outlives its database must not
// call back into it.
std::mutex& LiveLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::unordered_set<const CPodDatabase*>& LiveDatabases()
{
    static auto* live = new std::unordered_set<const CPodDatabase*>;
    return *live;
}

std::atomic<uint64_t> g_lastObjectStamp{0};

} // namespace

void CPodDatabase::NewObjectStamp()
{
    const uint64_t stamp = g_lastObjectStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    m_objectStamp.store(stamp, std::memory_order_relaxed);
    for (std::atomic<uint64_t>& classStamp : m_classStamps)
        classStamp.store(stamp, std::memory_order_relaxed);
}

void CPodDatabase::NewStoredEpoch()
{
    m_storedEpoch = g_lastObjectStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CPodDatabase::NewObjectStamp(int32_t classNumber)
{
    if (!ClassInRange(classNumber)) {
        NewObjectStamp();
        return;
    }
    m_classStamps[size_t(classNumber - CPodClassRegistry::kMin)].store(
        g_lastObjectStamp.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

bool CPodDatabase::IsAliveLocked(const CPodDatabase* database)
{
    if (!database)
        return false;
    std::lock_guard<std::mutex> guard(LiveLock());
    if (LiveDatabases().count(database) == 0)
        return false;
    // The databases found before a database went may since have gone too.
    const uint64_t epoch = s_liveEpoch.load(std::memory_order_relaxed);
    if (t_lastAliveEpoch != epoch) {
        for (const CPodDatabase*& alive : t_lastAlive)
            alive = nullptr;
        t_lastAliveEpoch = epoch;
    }
    t_lastAlive[t_lastAliveNext] = database;
    t_lastAliveNext = (t_lastAliveNext + 1) % kAliveCacheSize;
    return true;
}

// ---------------------------------------------------------------- CPodObjectHandle

CPodObjectHandle::CPodObjectHandle(CPodDatabase* database, int32_t classNumber, CPodEntryMap::value_type& node)
    : m_database(database), m_classNumber(classNumber), m_node(&node)
{
    m_node->second.handleCount.fetch_add(1);
}

CPodObjectHandle::CPodObjectHandle(const CPodObjectHandle& other)
    : m_database(other.m_database), m_classNumber(other.m_classNumber), m_node(other.m_node)
{
    if (IsResolved())
        m_node->second.handleCount.fetch_add(1);
}

CPodObjectHandle& CPodObjectHandle::operator=(const CPodObjectHandle& other)
{
    // The new entry gains its count before the old one loses its own.
    if (other.IsResolved())
        other.m_node->second.handleCount.fetch_add(1);
    Release();
    m_database = other.m_database;
    m_classNumber = other.m_classNumber;
    m_node = other.m_node;
    return *this;
}

void CPodObjectHandle::Release()
{
    if (IsResolved()) {
        const int32_t classNumber = m_classNumber;
        // Read while the count still holds the entry.
        const int32_t objectId = m_node->first;
        m_classNumber = kUnresolved;
        if (m_node->second.handleCount.fetch_sub(1) == 1 && CPodDatabase::IsAlive(m_database))
            m_database->ReleaseEntry(classNumber, objectId);
    }
}

void CPodObjectHandle::SetNull()
{
    Release();
    m_classNumber = kNull;
}

void CPodObjectHandle::SetUnresolved()
{
    Release();
    m_classNumber = kUnresolved;
}

// ---------------------------------------------------------------- CPodDatabase

// What a save changes in memory, as it was, so that a failed save leaves the
// database as it found it: the entries it may touch, and how the index record changed.
struct CPodDatabase::SaveSnapshot {
    struct EntryState {
        CPodDatabaseEntry* entry;
        int32_t firstNode;
        int32_t savedChangeCounter;
    };
    CPodFileHeader header;
    std::vector<PendingFree> toFree;
    int32_t freeHead = -1;
    int32_t lastNode = -1;
    std::vector<EntryState> entries;
    // The index record: words mended in place (byte offset, old word), or the whole
    // old record when it was rebuilt.
    std::vector<std::pair<uint32_t, int32_t>> mended;
    bool indexTouched = false;
    bool rebuilt = false;
    bool hadIndexRecord = false;
    std::vector<uint8_t> indexRecord;
    bool indexRecordKnown = false;
    // Every candidate was new (first node -1, saved change counter kNew).
    bool allNew = false;
};

void CPodPersistent::NoteChange()
{
    CPodDatabase::NoteChange(m_database, *this);
}

void CPodDatabase::NoteChange(CPodDatabase* database, CPodPersistent& object)
{
    std::lock_guard<std::mutex> guard(LiveLock());
    // A destroyed database is never asked again.
    object.SetChangeNoted(true);
    if (LiveDatabases().count(database) == 0)
        return;
    const int32_t classNumber = object.GetClassNumber();
    if (ClassInRange(classNumber))
        database->NoteKey(classNumber, object.GetObjectID());
}

CPodDatabase::CPodDatabase(const CPodClassRegistry& registry) : m_registry(registry)
{
    Close();
    std::lock_guard<std::mutex> guard(LiveLock());
    LiveDatabases().insert(this);
}

CPodDatabase::~CPodDatabase()
{
    Close();
    {
        std::lock_guard<std::mutex> guard(LiveLock());
        LiveDatabases().erase(this);
        s_liveEpoch.fetch_add(1, std::memory_order_release);
    }
    // Entries still held by handles are left in memory (a moved map keeps its nodes),
    // so that those handles can still be copied and dropped safely.
    bool held = false;
    for (const CPodEntryMap& map : m_index)
        held = held || !map.empty();
    if (held) {
        static auto* kept = new std::vector<std::array<CPodEntryMap, kClassCount>*>;
        std::lock_guard<std::mutex> guard(LiveLock());
        kept->push_back(new std::array<CPodEntryMap, kClassCount>(std::move(m_index)));
    }
}

CPodEntryMap* CPodDatabase::GetClassMap(int32_t classNumber)
{
    if (!ClassInRange(classNumber))
        return nullptr;
    return &m_index[static_cast<size_t>(classNumber - CPodClassRegistry::kMin)];
}

void CPodDatabase::ResetFileState()
{
    m_toFree.clear();
    m_freeHead = -1;
    m_lastNode = -1;
}

bool CPodDatabase::Close()
{
    if (m_file.IsOpen()) {
        m_toFree.clear();
        m_file.Close();
    }
    m_metaData.clear();
    m_indexRecordKnown = false;
    m_changed.clear();
    // The objects go only after the walk: deleting one may release the last handle of
    // another entry (even of its own), which then erases that entry. Each entry's
    // count on its object moves into the walk's list, read in the same order, so
    // that no second list of every object is made.
    std::vector<CPodPersistent*> dropped = BreakCycles();
    size_t taken = 0;
    m_lastFoundClass = kNoClass;
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        CPodEntryMap& map = *GetClassMap(c);
        bool held = false;
        for (auto& [id, entry] : map) {
            entry.firstNode = -1;
            if (entry.object) {
                CPodPersistent* object = entry.object.Detach();
                if (taken < dropped.size())
                    dropped[taken] = object;
                else
                    dropped.push_back(object);
                ++taken;
            }
            held = held || entry.handleCount.load() != 0;
        }
        if (!held) {
            map.clear();
            continue;
        }
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.handleCount.load() == 0)
                it = map.erase(it);
            else
                ++it;
        }
    }
    dropped.resize(taken);
    NewObjectStamp();
    NewStoredEpoch();
    for (CPodPersistent* object : dropped) {
        // An object that outlives the close keeps its database pointer, but never
        // tells this database of a change again.
        object->SetChangeNoted(true);
        static_cast<const CReferenceCounter*>(object)->Release();
    }
    EraseReleasedEntries();
    m_removedCount = 0;
    m_indexLoaded = true;
    m_nextId = 1;
    ResetFileState();
    return true;
}

size_t CPodDatabase::EntryCount() const
{
    size_t entries = 0;
    for (const CPodEntryMap& map : m_index)
        entries += map.size();
    return entries;
}

std::vector<CPodPersistent*> CPodDatabase::BreakCycles()
{
    // Sized once: each growth of a long list frees a large block, which costs the
    // heap a pass over every small block freed before it.
    std::vector<CPodPersistent*> objects;
    objects.reserve(EntryCount());
    for (const CPodEntryMap& map : m_index)
        for (const auto& [id, entry] : map)
            if (entry.object)
                objects.push_back(entry.object.Get());
    if (!objects.empty())
        PodBreakUnreachableCycles(*this, objects);
    return objects;
}

bool CPodDatabase::Open(const char* name, int mode)
{
    // Stored sizes drive allocations: one the memory can't give is damage like any other.
    try {
        return OpenFile(name, mode);
    } catch (const std::bad_alloc&) {
        Close();
        m_problem = "the file is damaged: it asks for more memory than there is";
        PodReport("%s\n", m_problem.c_str());
        return false;
    }
}

bool CPodDatabase::OpenFile(const char* name, int mode)
{
    Close();
    m_fileName = name;
    m_problem.clear();
    bool opened = false;
    if (mode == kReadWrite)
        opened = m_file.OpenReadWrite(name);
    else if (mode == kReadOnly)
        opened = m_file.OpenReadOnly(name);
    if (!opened) {
        m_problem = m_file.GetProblem();
        return false;
    }
    m_nodeDataSize = m_file.GetNodeDataSize();
    m_lastNode = m_file.GetNodeCount() - 1;
    m_freeHead = -1;
    ReadMetaData();
    m_indexLoaded = false;
    // A file to be written must hold together: saving into chains or a free list
    // that cross would overwrite objects that are still there.
    if (mode == kReadWrite && !(LoadIndex() && CheckIntegrity())) {
        const std::string name = m_fileName;
        Close();
        m_fileName = name;
        m_problem = "the file is damaged: its records do not hold together, so it is not opened for writing";
        PodReport("%s\n", m_problem.c_str());
        return false;
    }
    if (m_file.GetHeader().format == PodFormat::kOldFormat)
        return LoadIndex();
    return true;
}

void CPodDatabase::ReadMetaData()
{
    if (m_file.GetHeader().format == PodFormat::kOldFormat || !m_file.SeekToMetaData())
        return;
    int32_t key = 0;
    CPtr<CPodBlob> blob = new CPodBlob;
    while (m_file.ReadMetaRecord(key, *blob)) {
        if (m_metaData.count(key))
            continue;
        m_metaData[key] = blob;
        blob = new CPodBlob;
    }
}

void CPodDatabase::RaiseNextId(int32_t objectId)
{
    if (objectId >= m_nextId)
        m_nextId = objectId == INT32_MAX ? INT32_MAX : objectId + 1;
}

namespace {

bool IndexEntryKeyBefore(const CPodIndexEntry& a, const CPodIndexEntry& b)
{
    return a.classNumber != b.classNumber ? a.classNumber < b.classNumber : a.objectId < b.objectId;
}

// Whether the entries' keys ascend, as the store writes them.
bool InKeyOrder(const std::vector<CPodIndexEntry>& entries)
{
    for (size_t i = 1; i < entries.size(); ++i) {
        const CPodIndexEntry& a = entries[i - 1];
        const CPodIndexEntry& b = entries[i];
        if (!(a.classNumber < b.classNumber || (a.classNumber == b.classNumber && a.objectId < b.objectId)))
            return false;
    }
    return true;
}

// Whether two entries have the same key; ascending keys never do.
bool HasRepeatedKey(const std::vector<CPodIndexEntry>& entries)
{
    if (InKeyOrder(entries))
        return false;
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const CPodIndexEntry& e : entries)
        if (!seen.insert({e.classNumber, e.objectId}).second)
            return true;
    return false;
}

} // namespace

bool CPodDatabase::IsAcceptableIndexEntry(const CPodIndexEntry& entry) const
{
    // What a damaged index could hold that the in-memory index can't: a class number
    // outside the table, a negative id, or a first node outside the slots.
    if (!ClassInRange(entry.classNumber) || entry.classNumber == 0)
        return false;
    if (entry.objectId < 0 || entry.objectId == INT32_MAX)
        return false;
    return entry.firstNode >= -1 && entry.firstNode < m_file.GetNodeCount();
}

void CPodDatabase::InstallIndexEntry(const CPodIndexEntry& e)
{
    // An entry without a chain stores nothing; the record that held it is not the
    // index a save would write.
    if (e.firstNode == -1) {
        m_indexRecordKnown = false;
        return;
    }
    // Entries come in key order: each goes in at the end of its class's map.
    CPodEntryMap& map = *GetClassMap(e.classNumber);
    CPodDatabaseEntry& entry = map.try_emplace(map.end(), e.objectId)->second;
    entry.firstNode = e.firstNode;
    entry.savedChangeCounter = 0;
    RaiseNextId(e.objectId);
}

bool CPodDatabase::LoadMetaIndex()
{
    auto found = m_metaData.find(PodFormat::kIndexKey);
    const uint32_t size = found == m_metaData.end() ? 0 : found->second->GetSize();
    if (size < PodFormat::kIndexEntrySize) {
        PodReport("Not enough space to read the free-node pointer in the index.\n");
        return false;
    }
    const uint8_t* p = found->second->GetData();
    const int32_t head = WordAt(p + 8);
    if (WordAt(p) != 0 || WordAt(p + 4) != -1) {
        PodReport("POD ERROR: Couldn't find the free-node pointer in the index\n");
        return false;
    }
    if ((size - PodFormat::kIndexEntrySize) % PodFormat::kIndexEntrySize != 0) {
        PodReport("POD ERROR: Not a whole number of index entries in the index.\n");
        return false;
    }
    if (head < -1 || head >= m_file.GetNodeCount())
        return false;
    // Every entry is checked before any goes in: a bad record leaves nothing behind.
    const uint32_t count = size / PodFormat::kIndexEntrySize - 1;
    auto entryAt = [p](uint32_t i) {
        const uint8_t* q = p + PodFormat::kIndexEntrySize * (i + 1);
        return CPodIndexEntry{WordAt(q), WordAt(q + 4), WordAt(q + 8)};
    };
    bool ordered = true;
    for (uint32_t i = 0; i < count; ++i) {
        const CPodIndexEntry e = entryAt(i);
        if (!IsAcceptableIndexEntry(e))
            return false;
        if (i > 0 && ordered) {
            const CPodIndexEntry before = entryAt(i - 1);
            ordered = before.classNumber < e.classNumber ||
                      (before.classNumber == e.classNumber && before.objectId < e.objectId);
        }
    }
    if (!ordered) {
        // Out of key order a repeated key can be anywhere.
        std::set<std::pair<int32_t, int32_t>> seen;
        for (uint32_t i = 0; i < count; ++i) {
            const CPodIndexEntry e = entryAt(i);
            if (!seen.insert({e.classNumber, e.objectId}).second)
                return false;
        }
    }
    m_freeHead = head;
    // A record out of key order is not the one a save would write.
    m_indexRecordKnown = ordered;
    m_indexRecordCounter = found->second->GetChangeCounter();
    if (!ordered) {
        std::vector<CPodIndexEntry> entries;
        entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            entries.push_back(entryAt(i));
        InstallIndexEntries(entries);
        return true;
    }
    for (uint32_t i = 0; i < count;) {
        // Each class's run of entries, so that its map is sized once.
        const int32_t classNumber = WordAt(p + PodFormat::kIndexEntrySize * (i + 1));
        uint32_t end = i + 1;
        while (end < count && WordAt(p + PodFormat::kIndexEntrySize * (end + 1)) == classNumber)
            ++end;
        CPodEntryMap& map = *GetClassMap(classNumber);
        map.reserve(map.size() + (end - i));
        for (; i < end; ++i)
            InstallIndexEntry(entryAt(i));
    }
    return true;
}

void CPodDatabase::InstallIndexEntries(std::vector<CPodIndexEntry>& entries)
{
    // In key order each entry goes in at the end of its class's map; the keys are
    // distinct, so the order they are installed in changes nothing else.
    std::sort(entries.begin(), entries.end(), IndexEntryKeyBefore);
    for (const CPodIndexEntry& e : entries)
        InstallIndexEntry(e);
}

bool CPodDatabase::LoadOldIndex()
{
    const std::string indexName = m_fileName + ".index";
    CPodIndexFile index;
    if (!index.Open(indexName.c_str()))
        return false;
    const CPodFileHeader& ih = index.GetHeader();
    const CPodFileHeader& dh = m_file.GetHeader();
    if (ih.format != dh.format || ih.dataVersion != dh.dataVersion || ih.saveStamp != dh.saveStamp) {
        PodReport("Header of Pod index-file %s does not belong to %s Pod data-file\n", indexName.c_str(),
                  m_fileName.c_str());
        return false;
    }
    CPodIndexEntry first;
    if (!index.ReadEntry(0, first))
        return false;
    if (first.classNumber != 0 || first.objectId != -1) {
        PodReport("Couldn't find the free-node pointer in the Pod index-file \"%s\"\n", indexName.c_str());
        return false;
    }
    if (first.firstNode < -1 || first.firstNode >= m_file.GetNodeCount())
        return false;
    std::vector<CPodIndexEntry> entries;
    for (int32_t i = 1; i < index.GetEntryCount(); ++i) {
        CPodIndexEntry e;
        if (!index.ReadEntry(i, e) || !IsAcceptableIndexEntry(e))
            return false;
        entries.push_back(e);
    }
    if (HasRepeatedKey(entries))
        return false;
    m_freeHead = first.firstNode;
    InstallIndexEntries(entries);
    return true;
}

bool CPodDatabase::LoadIndex()
{
    EraseReleasedEntries();
    if (m_indexLoaded)
        return true;
    m_indexLoaded = true;
    NewStoredEpoch();
    if (!m_file.IsOpen())
        return true;
    const bool loaded =
        m_file.GetHeader().format == PodFormat::kOldFormat ? LoadOldIndex() : LoadMetaIndex();
    if (loaded)
        return true;
    PodReport("Couldn't load index - attempting to rebuild it...\n");
    if (RebuildIndex())
        return true;
    Close();
    return false;
}

bool CPodDatabase::RebuildIndex()
{
    NewStoredEpoch();
    m_indexLoaded = true;
    m_indexRecordKnown = false;
    const int32_t count = m_lastNode + 1;
    // Every slot must be whole in the file before one header is held for each.
    if (count > 0 && (!m_file.IsOpen() || m_file.GetNodeOffset(count) > m_file.GetFileSize())) {
        PodReport("Failed reading the node-header of node %d\n", m_lastNode);
        return false;
    }
    std::vector<CPodNodeHeader> headers(static_cast<size_t>(std::max(count, 0)));
    for (int32_t n = 0; n < count; ++n)
        if (!m_file.ReadNodeHeader(n, headers[static_cast<size_t>(n)]))
            return false;

    std::vector<CPodIndexEntry> found;
    std::set<std::pair<int32_t, int32_t>> seen;
    int32_t nextId = 1;
    for (int32_t n = 0; n < count; ++n) {
        const CPodNodeHeader& h = headers[static_cast<size_t>(n)];
        if (h.classNumber == 0 || h.chunk != 0)
            continue;
        if (!ClassInRange(h.classNumber) || !m_registry.IsRegistered(h.classNumber)) {
            PodReport("Found the first node of an object with an unknown class ID of %d\n", h.classNumber);
            return false;
        }
        if (h.objectId < 0 || h.objectId == INT32_MAX || !seen.insert({h.classNumber, h.objectId}).second) {
            PodReport("Found the first node of an object (class ID:%d, object ID:%d) whose first node has already "
                      "been processed\n",
                      h.classNumber, h.objectId);
            return false;
        }
        found.push_back({h.classNumber, h.objectId, n});
        if (h.objectId >= nextId)
            nextId = h.objectId + 1;
    }

    // The free list, rebuilt backwards from the free node whose next link is -1: each
    // step takes the lowest free slot that links to the current head.
    std::map<int32_t, int32_t> lowestLinkingTo;
    for (int32_t n = 0; n < count; ++n) {
        const CPodNodeHeader& h = headers[static_cast<size_t>(n)];
        if (h.classNumber != 0)
            continue;
        if (h.objectId != -1) {
            PodReport("Node %d has an ObjectID but no ClassID!\n", n);
            return false;
        }
        lowestLinkingTo.emplace(h.next, n);
    }
    int32_t head = -1;
    for (int32_t steps = 0; steps < count; ++steps) {
        auto it = lowestLinkingTo.find(head);
        if (it == lowestLinkingTo.end())
            break;
        head = it->second;
    }

    // Entries that are in memory already keep their objects and handles.
    m_lastFoundClass = kNoClass;
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        CPodEntryMap& map = *GetClassMap(c);
        for (auto it = map.begin(); it != map.end();) {
            if (!seen.count({c, it->first}) && it->second.firstNode != -1) {
                it->second.firstNode = -1;
                it->second.savedChangeCounter = CPodDatabaseEntry::kNew;
                NoteKey(c, it->first);
            }
            if (it->second.IsEmpty() && it->second.handleCount.load() == 0)
                it = map.erase(it);
            else
                ++it;
        }
    }
    // In key order, so that each entry goes in at the end of its class's map.
    std::sort(found.begin(), found.end(), IndexEntryKeyBefore);
    for (const CPodIndexEntry& e : found) {
        CPodDatabaseEntry& entry = (*GetClassMap(e.classNumber))[e.objectId];
        entry.firstNode = e.firstNode;
        if (!entry.object)
            entry.savedChangeCounter = 0;
    }
    m_nextId = std::max(m_nextId, nextId);
    m_freeHead = head;
    m_indexLoaded = true;
    return CheckIntegrity();
}

bool CPodDatabase::CheckIntegrity()
{
    if (!LoadIndex())
        return false;
    const int32_t count = m_lastNode + 1;
    if (count > 0 && (!m_file.IsOpen() || m_file.GetNodeOffset(count) > m_file.GetFileSize())) {
        PodReport("Failed reading the node-header of node %d\n", m_lastNode);
        return false;
    }
    // Which chain holds each slot: (class number, object id); free nodes hold (0, -1).
    std::vector<std::pair<int32_t, int32_t>> owner(static_cast<size_t>(std::max(count, 0)), {0, 0});
    std::vector<uint8_t> marked(static_cast<size_t>(std::max(count, 0)), 0);
    bool good = true;

    // Reads a node's header and gives its slot to the chain of (cls, id); a slot
    // already given away means two chains share the node.
    auto claim = [&](int32_t n, int32_t cls, int32_t id, CPodNodeHeader& h) {
        if (!m_file.ReadNodeHeader(n, h))
            return false;
        const size_t slot = static_cast<size_t>(n);
        if (marked[slot]) {
            PodReport("FAILED INTEGRITY CHECK:\n   Node %d is a member of two different node-chains!\n   Node thinks "
                      "it belongs to:\n      Object %d, ClassID %d\n   Also belongs to the node-chain of:\n      "
                      "Object %d, ClassID %d\n",
                      n, h.objectId, h.classNumber, id, cls);
            return false;
        }
        marked[slot] = 1;
        owner[slot] = {cls, id};
        return true;
    };

    for (CPodEntryIterator it(*this); !it.AtEnd(); it.Next()) {
        const int32_t cls = it.GetClassNumber();
        const int32_t id = it.GetObjectID();
        const char* name = NameOf(m_registry, cls);
        int32_t n = it.GetEntry().firstNode;
        for (int32_t chunk = 0; n != -1; ++chunk) {
            if (n < 0 || n > m_lastNode) {
                PodReport("FAILED INTEGRITY CHECK:\n   Chunk %d of Object %d, Class ID %d (%s) is an invalid "
                          "node-number: %d\n",
                          chunk, id, cls, name, n);
                good = false;
                break;
            }
            CPodNodeHeader h;
            if (!claim(n, cls, id, h)) {
                good = false;
                break;
            }
            if (h.classNumber != cls || h.objectId != id) {
                PodReport("FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect header in chunk "
                          "%d (node %d):\n      Class ID %d,  Object ID %d\n",
                          id, cls, name, chunk, n, h.classNumber, h.objectId);
                good = false;
            }
            if (h.chunk != chunk) {
                PodReport("FAILED INTEGRITY CHECK:\n   Object %d of class %d (%s) has an incorrect chunk number in "
                          "header of node %d:\n      Chunk Number %d, should be %d\n",
                          id, cls, name, n, h.chunk, chunk);
                good = false;
            }
            n = h.next;
        }
    }

    for (int32_t n = m_freeHead; n != -1;) {
        if (n < 0 || n > m_lastNode) {
            PodReport("FAILED INTEGRITY CHECK:\n   Deleted node has an invalid node-number: %d\n", n);
            good = false;
            break;
        }
        CPodNodeHeader h;
        if (!claim(n, 0, -1, h)) {
            good = false;
            break;
        }
        if (!h.IsFree()) {
            PodReport("FAILED INTEGRITY CHECK\n   Deleted node %d has an incorrect header:\n       Class ID %d,  "
                      "Object ID %d)\n",
                      n, h.classNumber, h.objectId);
            good = false;
        }
        n = h.next;
    }

    for (int32_t n = 0; n < count; ++n) {
        if (!marked[static_cast<size_t>(n)]) {
            PodReport("FAILED INTEGRITY CHECK:\nNode %d is unreferenced in the database\n", n);
            good = false;
        }
    }
    return good;
}

bool CPodDatabase::ReportDanglingReferences()
{
    EraseReleasedEntries();
    if (m_removedCount.load() == 0)
        return false;
    for (CPodEntryIterator it(*this, true); !it.AtEnd(); it.Next()) {
        if (it.GetEntry().IsEmpty())
            PodReport("POD WARNING: %s with id:%d has been removed from the database but is still referenced.\n",
                      it.GetClassName(), it.GetObjectID());
    }
    return true;
}

CPodDatabaseEntry* CPodDatabase::FindLiveEntry(int32_t classNumber, int32_t objectId)
{
    if (!LoadIndex())
        return nullptr;
    CPodEntryMap* map = GetClassMap(classNumber);
    if (!map)
        return nullptr;
    // Objects are often asked for in index order: the entry found last, or the one
    // after it, is tried before the map is searched.
    CPodEntryMap::iterator it = map->end();
    if (m_lastFoundClass == classNumber) {
        if (m_lastFound->first == objectId) {
            it = m_lastFound;
        } else {
            const auto after = std::next(m_lastFound);
            if (after != map->end() && after->first == objectId)
                it = after;
        }
    }
    if (it == map->end())
        it = map->find(objectId);
    if (it == map->end() || it->second.IsEmpty())
        return nullptr;
    m_lastFoundClass = classNumber;
    m_lastFound = it;
    return &it->second;
}

CPodObjectHandle CPodDatabase::Find(int32_t classNumber, int32_t objectId, bool includeEmpty)
{
    CPodObjectHandle handle;
    if (!LoadIndex())
        return handle;
    CPodEntryMap* map = GetClassMap(classNumber);
    if (!map || classNumber == 0)
        return handle;
    auto it = map->find(objectId);
    if (it == map->end() || (!includeEmpty && it->second.IsEmpty()))
        return handle;
    return CPodObjectHandle(this, classNumber, *it);
}

CPodObjectHandle CPodDatabase::FindInClassTree(int32_t baseClassNumber, int32_t objectId, bool includeEmpty)
{
    if (!ClassInRange(baseClassNumber))
        return CPodObjectHandle();
    CPodObjectHandle handle = Find(baseClassNumber, objectId, includeEmpty);
    if (handle.IsResolved())
        return handle;
    for (CPodDerivedClassCursor cursor(m_registry, baseClassNumber); !cursor.AtEnd(); cursor.Next()) {
        if (cursor.Current() == baseClassNumber)
            continue;
        handle = Find(cursor.Current(), objectId, includeEmpty);
        if (handle.IsResolved())
            return handle;
    }
    return CPodObjectHandle();
}

CPodPersistent* CPodDatabase::GetObject(int32_t classNumber, int32_t objectId)
{
    // No handle need hold the entry while it loads: a live entry is never erased.
    CPodDatabaseEntry* entry = classNumber == 0 ? nullptr : FindLiveEntry(classNumber, objectId);
    return entry ? LoadEntry(*entry, classNumber, objectId) : nullptr;
}

CPodPersistent* CPodDatabase::Load(const CPodObjectHandle& handle)
{
    CPodDatabaseEntry* entry = handle.GetEntry();
    if (!entry || handle.GetDatabase() != this)
        return nullptr;
    return LoadEntry(*entry, handle.GetClassNumber(), handle.GetObjectID());
}

CPodPersistent* CPodDatabase::LoadEntry(CPodDatabaseEntry& loading, int32_t classNumber, int32_t objectId)
{
    CPodDatabaseEntry* entry = &loading;
    if (entry->object)
        return entry->object.Get();
    if (entry->firstNode == -1)
        return nullptr;
    CPtr<CPodPersistent> object = m_registry.Create(classNumber);
    if (!object)
        return nullptr;
    object->SetObjectID(objectId);
    object->SetDatabase(this);
    entry->object = object;
    const size_t boundBefore = m_boundDuringLoad.size();
    const size_t readBefore = m_readNext;
    m_boundDuringLoad.push_back(entry);
    m_readNext = boundBefore;
    bool failed = true;
    try {
        CPodDatabaseReadArchive archive(*this, *object);
        archive.Run();
        failed = archive.Failed();
    } catch (...) {
        // A failed read leaves the entry as stored, not loaded, so a later access tries again.
        m_boundDuringLoad.resize(boundBefore);
        m_readNext = readBefore;
        entry->object.Reset();
        NewObjectStamp(classNumber);
        NewStoredEpoch();
        throw;
    }
    m_readNext = readBefore;
    // What a serialise routine changed while reading (a blob sizing itself, say) is not
    // a change to save: the saved counters are taken once the objects are read.
    for (size_t i = boundBefore; i < m_boundDuringLoad.size(); ++i)
        if (m_boundDuringLoad[i]->object)
            m_boundDuringLoad[i]->savedChangeCounter = m_boundDuringLoad[i]->object->GetChangeCounter();
    m_boundDuringLoad.resize(boundBefore);
    if (failed) {
        object->SetChangeNoted(true);
        entry->object.Reset();
        NewObjectStamp(classNumber);
        NewStoredEpoch();
        return nullptr;
    }
    return object.Get();
}

int CPodDatabase::Count(int32_t classNumber)
{
    if (!LoadIndex())
        return 0;
    CPodEntryMap* map = GetClassMap(classNumber);
    return map ? static_cast<int>(map->size()) : 0;
}

int CPodDatabase::CountObjects(int32_t classNumber)
{
    if (!ClassInRange(classNumber))
        return 0;
    int total = 0;
    for (CPodDerivedClassCursor cursor(m_registry, classNumber); !cursor.AtEnd(); cursor.Next())
        total += Count(cursor.Current());
    return total;
}

int CPodDatabase::CountLiveObjects(int32_t classNumber)
{
    if (!ClassInRange(classNumber))
        return 0;
    EraseReleasedEntries();
    int total = CountObjects(classNumber);
    if (m_removedCount.load() == 0)
        return total;
    for (CPodDerivedClassCursor cursor(m_registry, classNumber); !cursor.AtEnd(); cursor.Next())
        if (CPodEntryMap* map = GetClassMap(cursor.Current()))
            for (const auto& [id, entry] : *map)
                if (entry.IsEmpty())
                    --total;
    return total;
}

int32_t CPodDatabase::GetNextObjectID()
{
    LoadIndex();
    const int32_t id = m_nextId;
    RaiseNextId(id);
    return id;
}

void CPodDatabase::Add(CPodPersistent* object)
{
    if (!object)
        return;
    LoadIndex();
    CPodEntryMap* map = GetClassMap(object->GetClassNumber());
    if (!map)
        return;
    if (object->GetObjectID() != -1)
        RaiseNextId(object->GetObjectID());
    else
        object->SetObjectID(GetNextObjectID());
    object->SetDatabase(this);
    CPodDatabaseEntry& entry = (*map)[object->GetObjectID()];
    // A second add of the same key rewrites the entry: its old chain is freed at the
    // next save instead of being left behind.
    if (entry.firstNode != -1) {
        m_toFree.push_back({object->GetClassNumber(), object->GetObjectID(), entry.firstNode});
        entry.firstNode = -1;
    }
    if (entry.object && entry.object.Get() != object)
        NewObjectStamp(object->GetClassNumber());
    entry.object = object;
    entry.savedChangeCounter = CPodDatabaseEntry::kNew;
    object->SetChangeNoted(true);
    NoteKey(object->GetClassNumber(), object->GetObjectID());
}

void CPodDatabase::Remove(CPodPersistent* object)
{
    if (!object)
        return;
    CPodObjectHandle handle = Find(object->GetClassNumber(), object->GetObjectID(), false);
    if (handle.IsResolved())
        RemoveEntry(handle);
}

void CPodDatabase::RemoveEntry(const CPodObjectHandle& handle)
{
    CPodDatabaseEntry* entry = handle.GetEntry();
    if (!entry || handle.GetDatabase() != this || entry->IsEmpty())
        return;
    if (entry->object)
        entry->object->SetDatabase(nullptr);
    if (entry->firstNode != -1) {
        m_toFree.push_back({handle.GetClassNumber(), handle.GetObjectID(), entry->firstNode});
        entry->firstNode = -1;
    }
    CPtr<CPodPersistent> dropped = std::move(entry->object);
    entry->object.Reset();
    NewObjectStamp(handle.GetClassNumber());
    ++m_removedCount;
    // The caller's handle holds the entry; it is erased when the last handle goes.
    if (entry->handleCount.load() == 0) {
        m_lastFoundClass = kNoClass;
        GetClassMap(handle.GetClassNumber())->erase(handle.GetObjectID());
        --m_removedCount;
    }
}

void CPodDatabase::ReleaseEntry(int32_t classNumber, int32_t objectId)
{
    // The last handle may go on any thread, while the owning thread works on the index:
    // the entry is only noted here and erased by the owning thread's next index access.
    std::lock_guard<std::mutex> guard(m_releasedLock);
    m_released.push_back({classNumber, objectId});
    m_anyReleased.store(true);
}

void CPodDatabase::EraseReleasedEntries()
{
    if (!m_anyReleased.load() || m_saving || m_iterators > 0)
        return;
    // Taken out of the member while it is read, so that an erase that ends up
    // here again finds its own empty list.
    std::vector<std::pair<int32_t, int32_t>> released = std::move(m_erasing);
    released.clear();
    {
        std::lock_guard<std::mutex> guard(m_releasedLock);
        released.swap(m_released);
        m_anyReleased.store(false);
    }
    for (const auto& [classNumber, objectId] : released) {
        CPodEntryMap* map = GetClassMap(classNumber);
        auto it = map ? map->find(objectId) : CPodEntryMap::iterator{};
        if (!map || it == map->end() || !it->second.IsEmpty() || it->second.handleCount.load() != 0)
            continue;
        m_lastFoundClass = kNoClass;
        map->erase(it);
        if (m_removedCount.load() > 0)
            --m_removedCount;
    }
    released.clear();
    m_erasing = std::move(released);
}

bool CPodDatabase::IsModified()
{
    if (!m_toFree.empty())
        return true;
    for (const Key& key : m_changed) {
        const CPodDatabaseEntry* entry = FindAnyEntry(key);
        if (entry && entry->IsChanged())
            return true;
    }
    return false;
}

CPodDatabaseEntry* CPodDatabase::FindAnyEntry(const Key& key)
{
    CPodEntryMap* map = GetClassMap(key.first);
    if (!map)
        return nullptr;
    auto it = map->find(key.second);
    return it == map->end() ? nullptr : &it->second;
}

std::vector<CPodDatabase::Key> CPodDatabase::TakeChanged()
{
    std::vector<Key> keys;
    keys.swap(m_changed);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void CPodDatabase::SetMetaData(int32_t key, const CPodBlob& blob)
{
    // The end key would end the meta data early when the file is read.
    if (key == PodFormat::kEndOfMetaData)
        return;
    CPtr<CPodBlob>& mine = m_metaData[key];
    if (!mine)
        mine = new CPodBlob;
    mine->CopyFrom(blob);
}

CPodBlob* CPodDatabase::GetMetaData(int32_t key)
{
    auto it = m_metaData.find(key);
    return it == m_metaData.end() ? nullptr : it->second.Get();
}

bool CPodDatabase::FindEntry(int32_t classNumber, int32_t objectId, CPodPersistent*& inMemory)
{
    CPodDatabaseEntry* entry = FindLiveEntry(classNumber, objectId);
    if (!entry)
        return false;
    inMemory = entry->object.Get();
    return true;
}

void CPodDatabase::BindEntry(int32_t classNumber, int32_t objectId, CPodPersistent& object)
{
    CPodDatabaseEntry* entry = FindLiveEntry(classNumber, objectId);
    if (!entry)
        return;
    object.SetObjectID(objectId);
    object.SetDatabase(this);
    if (entry->object && entry->object.Get() != &object)
        NewObjectStamp(classNumber);
    entry->object = &object;
    entry->savedChangeCounter = object.GetChangeCounter();
    m_boundDuringLoad.push_back(entry);
}

bool CPodDatabase::ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes)
{
    const int32_t classNumber = object.GetClassNumber();
    // A load reads its objects in the order they were bound to their entries: the
    // next one's entry is at hand.
    CPodDatabaseEntry* entry = nullptr;
    if (m_readNext < m_boundDuringLoad.size() && m_boundDuringLoad[m_readNext]->object.Get() == &object)
        entry = m_boundDuringLoad[m_readNext++];
    else
        entry = FindLiveEntry(classNumber, object.GetObjectID());
    if (!entry || entry->firstNode == -1 || !m_file.IsOpen())
        return false;
    return m_file.ReadChain(classNumber, object.GetObjectID(), entry->firstNode, bytes);
}

void CPodDatabase::LendBuffer(std::vector<uint8_t>& bytes)
{
    if (bytes.capacity() == 0)
        bytes.swap(m_spareBuffer);
}

void CPodDatabase::ReturnBuffer(std::vector<uint8_t>& bytes)
{
    // Only a small buffer is kept: one large object's would stay for good.
    constexpr size_t kKept = 64 * 1024;
    bytes.clear();
    if (bytes.capacity() <= kKept && bytes.capacity() > m_spareBuffer.capacity())
        bytes.swap(m_spareBuffer);
    std::vector<uint8_t>().swap(bytes);
}

bool CPodDatabase::WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count)
{
    const int32_t classNumber = object.GetClassNumber();
    CPodDatabaseEntry* entry = m_writing && m_writing->object.Get() == &object
                                   ? m_writing
                                   : FindLiveEntry(classNumber, object.GetObjectID());
    if (!entry || !m_file.IsOpen())
        return false;
    int32_t first = -1;
    if (!m_file.WriteChain(classNumber, object.GetObjectID(), bytes, count, m_freeHead, m_lastNode, first))
        return false;
    entry->firstNode = first;
    return true;
}

bool CPodDatabase::SaveToOpenFile(const std::vector<Candidate>& candidates, SaveSnapshot& snap)
{
    CPodFileHeader& header = m_file.GetHeader();
    header.saveStamp = static_cast<int32_t>(static_cast<uint32_t>(header.saveStamp) + 1u);

    // Every changed entry is among the candidates, which are in index order: the chains
    // are freed and the objects written in the order a walk of the whole index gives.
    for (const Candidate& c : candidates) {
        if (c.entry->firstNode != -1 && c.entry->IsChanged()) {
            m_toFree.push_back({c.key.first, c.key.second, c.entry->firstNode});
            c.entry->firstNode = -1;
        }
    }
    // A chain that can't be freed (a damaged file) is dropped from the queue all the
    // same: freeing it again at a later save could free nodes that an object of the
    // same key has taken since. Its remaining nodes are only wasted space.
    std::vector<Key> freed;
    freed.reserve(m_toFree.size());
    for (const PendingFree& f : m_toFree) {
        m_file.FreeChain(f.classNumber, f.objectId, f.firstNode, m_freeHead);
        freed.emplace_back(f.classNumber, f.objectId);
    }
    m_toFree.clear();

    bool allWritten = true;
    for (const Candidate& c : candidates) {
        if (!c.entry->IsChanged())
            continue;
        CPtr<CPodPersistent> object = c.entry->object;
        bool written = false;
        m_writing = c.entry;
        try {
            CPodDatabaseWriteArchive archive(*this, *object);
            archive.Run();
            written = !archive.Failed() && m_file.IsGood();
        } catch (...) {
            // An object that can't be stored fails the save; the file is kept.
            written = false;
        }
        m_writing = nullptr;
        if (written)
            c.entry->savedChangeCounter = object->GetChangeCounter();
        else
            allWritten = false;
    }
    if (!allWritten)
        return false;

    if (!UpdateIndexRecord(candidates, freed, snap))
        return false;

    if (!m_file.SeekToMetaData()) {
        PodReport("POD ERROR: Unable to seek to the start of the meta data.\n");
        return false;
    }
    std::vector<CPodMetaRecord> records;
    records.reserve(m_metaData.size());
    for (const auto& [key, blob] : m_metaData) {
        records.push_back({key, blob->GetData(), blob->GetSize()});
        // Mended in place, the index record differs from the one last saved in
        // those words alone.
        if (key == PodFormat::kIndexKey && snap.indexTouched && !snap.rebuilt)
            records.back().changedWords = &m_indexWordsMended;
    }
    if (!m_file.WriteMetaData(records)) {
        PodReport("POD ERROR: Unable to write meta-data to data file.\n");
        return false;
    }
    return m_file.WriteHeader() && m_file.Flush();
}

namespace {

// The index record's entries are 12 bytes from byte 12, in (class number, object id) order.
bool RecordKeyBefore(const uint8_t* record, uint32_t entry, int32_t classNumber, int32_t objectId)
{
    const uint8_t* p = record + 12 * (entry + 1);
    const int32_t c = WordAt(p);
    return c < classNumber || (c == classNumber && WordAt(p + 4) < objectId);
}

bool RecordKeyIs(const uint8_t* record, uint32_t entry, int32_t classNumber, int32_t objectId)
{
    const uint8_t* p = record + 12 * (entry + 1);
    return WordAt(p) == classNumber && WordAt(p + 4) == objectId;
}

void PutWordAt(uint8_t* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

bool CPodDatabase::UpdateIndexRecord(const std::vector<Candidate>& candidates, std::vector<Key>& freed,
                                     SaveSnapshot& snap)
{
    CPtr<CPodBlob>& blob = m_metaData[PodFormat::kIndexKey];
    m_indexWordsMended.clear();
    snap.indexTouched = true;
    snap.hadIndexRecord = static_cast<bool>(blob);
    snap.indexRecordKnown = m_indexRecordKnown;
    if (!blob)
        blob = new CPodBlob;
    const uint32_t size = blob->GetSize();
    const bool known = m_indexRecordKnown && blob->GetChangeCounter() == m_indexRecordCounter &&
                       size >= PodFormat::kIndexEntrySize && size % PodFormat::kIndexEntrySize == 0;
    const uint32_t count = known ? size / PodFormat::kIndexEntrySize - 1 : 0;

    std::vector<uint8_t> index;
    if (known) {
        // Only the entries the save touched can differ from the record: the candidates
        // and the chains freed, in key order.
        std::sort(freed.begin(), freed.end());
        std::vector<Candidate> touched;
        touched.reserve(candidates.size() + freed.size());
        auto c = candidates.begin();
        for (auto f = freed.begin(); c != candidates.end() || f != freed.end();) {
            if (f == freed.end() || (c != candidates.end() && c->key <= *f)) {
                if (f != freed.end() && c->key == *f)
                    ++f;
                touched.push_back(*c++);
            } else {
                touched.push_back({*f, FindAnyEntry(*f)});
                ++f;
            }
        }
        // Where each has its place in the record and keeps it, its first node is mended there.
        const uint8_t* record = blob->GetData();
        std::vector<std::pair<uint32_t, int32_t>> mends;
        bool inPlace = true;
        uint32_t from = 0;
        for (const Candidate& t : touched) {
            uint32_t lo = from;
            uint32_t hi = count;
            while (lo < hi) {
                const uint32_t mid = lo + (hi - lo) / 2;
                if (RecordKeyBefore(record, mid, t.key.first, t.key.second))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            from = lo;
            const bool listed = lo < count && RecordKeyIs(record, lo, t.key.first, t.key.second);
            const bool stored = t.entry && t.entry->firstNode != -1;
            if (listed != stored) {
                inPlace = false;
                break;
            }
            if (listed)
                mends.emplace_back(12 * (lo + 1) + 8, t.entry->firstNode);
        }
        if (inPlace) {
            mends.emplace_back(8, m_freeHead);
            uint8_t* writable = blob->LockForWriting();
            for (const auto& [at, word] : mends) {
                snap.mended.emplace_back(at, WordAt(writable + at));
                PutWordAt(writable + at, word);
                m_indexWordsMended.push_back(at);
            }
            blob->UnlockUnchanged();
            m_indexRecordKnown = true;
            m_indexRecordCounter = blob->GetChangeCounter();
            return true;
        }
        // Entries added or removed: the record is copied with the touched entries
        // mended, left out or put in at their places.
        index.reserve(size + touched.size() * PodFormat::kIndexEntrySize);
        PutWord(index, 0);
        PutWord(index, -1);
        PutWord(index, m_freeHead);
        uint32_t next = 0;
        for (const Candidate& t : touched) {
            uint32_t at = next;
            while (at < count && RecordKeyBefore(record, at, t.key.first, t.key.second))
                ++at;
            index.insert(index.end(), record + 12 * (next + 1), record + 12 * (at + 1));
            if (at < count && RecordKeyIs(record, at, t.key.first, t.key.second))
                ++at;
            next = at;
            if (t.entry && t.entry->firstNode != -1) {
                PutWord(index, t.key.first);
                PutWord(index, t.key.second);
                PutWord(index, t.entry->firstNode);
            }
        }
        index.insert(index.end(), record + 12 * (next + 1), record + 12 * (count + 1));
    } else {
        index.resize(PodFormat::kIndexEntrySize * (EntryCount() + 1));
        uint8_t* out = index.data();
        PutWordAt(out, 0);
        PutWordAt(out + 4, -1);
        PutWordAt(out + 8, m_freeHead);
        out += PodFormat::kIndexEntrySize;
        for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
            for (const auto& [id, entry] : *GetClassMap(c)) {
                if (entry.firstNode == -1)
                    continue;
                PutWordAt(out, c);
                PutWordAt(out + 4, id);
                PutWordAt(out + 8, entry.firstNode);
                out += PodFormat::kIndexEntrySize;
            }
        }
        index.resize(static_cast<size_t>(out - index.data()));
    }
    snap.rebuilt = true;
    snap.indexRecord.assign(blob->GetData(), blob->GetData() + size);
    if (!blob->Set(index.data(), static_cast<uint32_t>(index.size())))
        return false;
    m_indexRecordKnown = true;
    m_indexRecordCounter = blob->GetChangeCounter();
    return true;
}

CPodDatabase::SaveSnapshot CPodDatabase::TakeSnapshot(const std::vector<Candidate>& candidates, bool allNew)
{
    SaveSnapshot snap;
    snap.header = m_file.GetHeader();
    snap.toFree = m_toFree;
    snap.freeHead = m_freeHead;
    snap.lastNode = m_lastNode;
    snap.allNew = allNew;
    if (!allNew) {
        snap.entries.reserve(candidates.size());
        for (const Candidate& c : candidates)
            snap.entries.push_back({c.entry, c.entry->firstNode, c.entry->savedChangeCounter});
    }
    return snap;
}

std::vector<CPodDatabase::Candidate> CPodDatabase::Resolve(const std::vector<Key>& keys)
{
    std::vector<Candidate> candidates;
    candidates.reserve(keys.size());
    for (const Key& key : keys)
        if (CPodDatabaseEntry* entry = FindAnyEntry(key))
            candidates.push_back({key, entry});
    return candidates;
}

void CPodDatabase::RestoreSnapshot(SaveSnapshot& snap, const std::vector<Candidate>& candidates)
{
    NewStoredEpoch();
    m_file.GetHeader() = snap.header;
    m_toFree = std::move(snap.toFree);
    m_freeHead = snap.freeHead;
    m_lastNode = snap.lastNode;
    for (const auto& e : snap.entries) {
        e.entry->firstNode = e.firstNode;
        e.entry->savedChangeCounter = e.savedChangeCounter;
    }
    if (snap.allNew) {
        for (const Candidate& c : candidates) {
            c.entry->firstNode = -1;
            c.entry->savedChangeCounter = CPodDatabaseEntry::kNew;
        }
    }
    if (snap.indexTouched) {
        if (!snap.hadIndexRecord) {
            m_metaData.erase(PodFormat::kIndexKey);
        } else {
            CPodBlob& blob = *m_metaData[PodFormat::kIndexKey];
            if (snap.rebuilt) {
                blob.Set(snap.indexRecord.data(), static_cast<uint32_t>(snap.indexRecord.size()));
            } else if (!snap.mended.empty()) {
                uint8_t* record = blob.LockForWriting();
                for (auto it = snap.mended.rbegin(); it != snap.mended.rend(); ++it)
                    PutWordAt(record + it->first, it->second);
                blob.UnlockUnchanged();
            }
            m_indexRecordCounter = blob.GetChangeCounter();
        }
        m_indexRecordKnown = snap.hadIndexRecord && snap.indexRecordKnown;
    }
    // What the file holds after the meta data is no longer known for sure.
    m_file.ForgetMetaImage();
    for (const Candidate& c : candidates)
        m_changed.push_back(c.key);
}

namespace {

// The file a save of the name writes: the end of its symbolic links, its folders'
// links resolved. Empty, with why, when the name leads to what no database can be
// written to: a folder, a device or a FIFO is never renamed over.
std::string SavePathFor(const std::string& name, std::string& problem)
{
    const platform::SaveTarget target = platform::ResolveSaveTarget(name);
    if (target.kind != platform::SaveTarget::Kind::kFile) {
        problem = target.kind == platform::SaveTarget::Kind::kStream
                      ? "\"" + name + "\" is a device or FIFO, not a file that can hold a database"
                      : target.problem;
        PodReport("Couldn't save Pod file: %s\n", problem.c_str());
        return "";
    }
    std::string path = target.path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return path;
}

} // namespace

void CPodDatabase::FinishSave(const std::vector<Candidate>& candidates)
{
    for (const Candidate& c : candidates) {
        if (c.entry->IsChanged())
            m_changed.push_back(c.key);
        else if (c.entry->object)
            c.entry->object->SetChangeNoted(false);
    }
}

bool CPodDatabase::Save()
{
    if (!m_file.IsOpen())
        return false;
    if (m_file.GetHeader().format != PodFormat::kCurrentFormat) {
        PodReport("POD ERROR: Can't save Pod files in anything other than the current format.\n");
        return false;
    }
    if (m_file.IsReadOnly() || !LoadIndex())
        return false;
    // Through a symbolic link the file it names is written, not the link.
    const std::string path = SavePathFor(m_fileName, m_problem);
    if (path.empty())
        return false;
    // No other save of the file runs meanwhile, in any process. A journal left beside
    // the file by a save that could not finish is dealt with first; a save never
    // starts over one.
    CPodSaveLock saveLock;
    if (!saveLock.Take(path)) {
        m_problem = "the file is being saved by another program";
        return false;
    }
    // The journal is looked for where the commit below writes it.
    const PodJournal::RecoveryResult recovery = m_file.RecoverJournal(path, true);
    if (!PodJournal::LeavesFileUsable(recovery.what)) {
        m_problem = recovery.message;
        return false;
    }

    EraseReleasedEntries();
    m_saving = true;
    struct SavingEnds {
        bool& saving;
        ~SavingEnds() { saving = false; }
    } savingEnds{m_saving};
    const std::vector<Candidate> candidates = Resolve(TakeChanged());
    SaveSnapshot snap = TakeSnapshot(candidates, false);
    // The save is staged in memory and put into the file in one step: through a
    // rollback journal, so that a crash at any point leaves the old file or the new
    // one; or, where no journal can be written or the name now leads to another
    // file, by a copy renamed over the name.
    m_file.BeginStaging();
    bool ok = SaveToOpenFile(candidates, snap);
    if (ok) {
        CPodFile::CommitResult result = CPodFile::CommitResult::kNoJournal;
        if (m_file.IsFileAt(path))
            result = m_file.CommitThroughJournal(PodJournal::PathBeside(path));
        ok = result == CPodFile::CommitResult::kDone ||
             (result == CPodFile::CommitResult::kNoJournal && m_file.CommitThroughCopy(path));
    }
    if (!ok) {
        m_file.DiscardStaging();
        RestoreSnapshot(snap, candidates);
        return false;
    }
    FinishSave(candidates);
    return true;
}

bool CPodDatabase::WriteNewFile(const std::string& target)
{
    EraseReleasedEntries();
    m_saving = true;
    struct SavingEnds {
        bool& saving;
        ~SavingEnds() { saving = false; }
    } savingEnds{m_saving};
    // Everything is written: every entry with an object is a candidate, and no other
    // entry can be changed.
    m_changed.clear();
    std::vector<Candidate> candidates;
    candidates.reserve(EntryCount());
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c)
        for (auto& [id, entry] : *GetClassMap(c))
            if (entry.object)
                candidates.push_back({{c, id}, &entry});
    SaveSnapshot snap = TakeSnapshot(candidates, true);

    const std::string path = SavePathFor(target, m_problem);
    if (path.empty()) {
        RestoreSnapshot(snap, candidates);
        return false;
    }
    // A journal beside the name belongs to the file being replaced, or to none: it is
    // played back or set aside first, under the lock of the file being replaced.
    CPodSaveLock saveLock;
    CPodDataFile work;
    if (!saveLock.Take(path) || PodJournal::Recover(path, true).what == PodJournal::Recovery::kFailed ||
        !work.CreateBeside(path, PodFormat::kDataNodeHeaderSize, m_file.GetHeader().nodeDataSize)) {
        PodReport("Couldn't create Pod file \"%s\"\n", target.c_str());
        RestoreSnapshot(snap, candidates);
        return false;
    }
    work.GetHeader() = m_file.GetHeader();
    m_file.SwapWith(work);
    // The new file replaces target only when it is complete and on the disk: a failed
    // save leaves the old file whole.
    if (!SaveToOpenFile(candidates, snap) || !m_file.Sync() || !m_file.RenameTo(path)) {
        m_file.RemoveFile();
        m_file.SwapWith(work);
        RestoreSnapshot(snap, candidates);
        return false;
    }
    work.Close();
    m_file.SetName(target);
    FinishSave(candidates);
    return true;
}

bool CPodDatabase::Create(const char* name, int dataVersion, int nodeDataSize, std::optional<int32_t> saveStamp)
{
    if (nodeDataSize <= 0 || nodeDataSize > PodFormat::kMaxNodeDataSize) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
    // A name that leads to no file is refused while the open file is still there.
    if (SavePathFor(name, m_problem).empty())
        return false;
    if (m_file.IsOpen()) {
        if (!LoadIndex())
            return false;
        // Every object must be in memory before the old file goes: one that can't be
        // read would otherwise be missing from the new file.
        for (CPodEntryIterator it(*this); !it.AtEnd(); it.Next()) {
            CPodDatabaseEntry& entry = it.GetEntry();
            if (!entry.object) {
                CPodObjectHandle handle = Find(it.GetClassNumber(), it.GetObjectID(), false);
                if (!Load(handle))
                    return false;
            }
        }
        m_toFree.clear();
        m_file.Close();
    }
    for (CPodEntryMap& map : m_index) {
        for (auto& [id, entry] : map) {
            entry.firstNode = -1;
            if (entry.object)
                entry.savedChangeCounter = CPodDatabaseEntry::kNew;
        }
    }
    m_fileName = name;
    m_nodeDataSize = nodeDataSize;
    ResetFileState();
    m_indexLoaded = true;
    m_metaData.erase(PodFormat::kIndexKey);
    m_indexRecordKnown = false;

    CPodFileHeader& header = m_file.GetHeader();
    header = CPodFileHeader{};
    header.nodeDataSize = nodeDataSize;
    header.dataVersion = dataVersion;
    header.saveStamp = saveStamp ? *saveStamp : PodNewSaveStamp();
    return WriteNewFile(m_fileName);
}

// ---------------------------------------------------------------- CPodEntryIterator

CPodEntryIterator::CPodEntryIterator(CPodDatabase& database, bool includeEmpty)
    : m_database(database), m_includeEmpty(includeEmpty), m_classNumber(CPodClassRegistry::kMin)
{
    database.LoadIndex();
    ++database.m_iterators;
    m_position = database.GetClassMap(m_classNumber)->begin();
    Settle();
}

CPodEntryIterator::CPodEntryIterator(const CPodEntryIterator& other)
    : m_database(other.m_database), m_includeEmpty(other.m_includeEmpty), m_classNumber(other.m_classNumber),
      m_position(other.m_position)
{
    ++m_database.m_iterators;
}

CPodEntryIterator::~CPodEntryIterator() { --m_database.m_iterators; }

void CPodEntryIterator::Settle()
{
    while (m_classNumber <= CPodClassRegistry::kMax) {
        CPodEntryMap& map = *m_database.GetClassMap(m_classNumber);
        while (m_position != map.end() && !m_includeEmpty && m_position->second.IsEmpty())
            ++m_position;
        if (m_position != map.end())
            return;
        ++m_classNumber;
        if (m_classNumber <= CPodClassRegistry::kMax)
            m_position = m_database.GetClassMap(m_classNumber)->begin();
    }
}

void CPodEntryIterator::Next()
{
    if (AtEnd())
        return;
    ++m_position;
    Settle();
}

const char* CPodEntryIterator::GetClassName() const
{
    return NameOf(m_database.GetRegistry(), m_classNumber);
}
