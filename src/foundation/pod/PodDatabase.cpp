#include "foundation/pod/PodDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_set>
#include <utility>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabaseArchive.h"
#include "foundation/pod/PodDiagnostics.h"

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

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new empty file beside target, with target's permissions when it exists.
bool MakeTemporaryBeside(const std::string& target, std::string& temporary)
{
    const size_t slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = FolderOf(target) + "/." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    temporary = name.data();
    return true;
}

void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

} // namespace

bool CPodDatabase::IsAlive(const CPodDatabase* database)
{
    std::lock_guard<std::mutex> guard(LiveLock());
    return database && LiveDatabases().count(database) != 0;
}

// ---------------------------------------------------------------- CPodObjectHandle

CPodObjectHandle::CPodObjectHandle(CPodDatabase* database, int32_t classNumber, CPodEntryMap::iterator position)
    : m_database(database), m_classNumber(classNumber), m_position(position)
{
    m_position->second.handleCount.fetch_add(1);
}

CPodObjectHandle::CPodObjectHandle(const CPodObjectHandle& other)
    : m_database(other.m_database), m_classNumber(other.m_classNumber), m_position(other.m_position)
{
    if (IsResolved())
        m_position->second.handleCount.fetch_add(1);
}

CPodObjectHandle& CPodObjectHandle::operator=(const CPodObjectHandle& other)
{
    // The new entry gains its count before the old one loses its own.
    if (other.IsResolved())
        other.m_position->second.handleCount.fetch_add(1);
    Release();
    m_database = other.m_database;
    m_classNumber = other.m_classNumber;
    m_position = other.m_position;
    return *this;
}

void CPodObjectHandle::Release()
{
    if (IsResolved()) {
        const int32_t classNumber = m_classNumber;
        m_classNumber = kUnresolved;
        if (m_position->second.handleCount.fetch_sub(1) == 1 && CPodDatabase::IsAlive(m_database))
            m_database->ReleaseEntry(classNumber, m_position);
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

struct CPodDatabase::SaveSnapshot {
    struct EntryState {
        CPodDatabaseEntry* entry;
        int32_t firstNode;
        int32_t savedChangeCounter;
    };
    CPodFileHeader header;
    std::vector<PendingFree> toFree;
    int32_t freeHead;
    int32_t lastNode;
    std::vector<EntryState> entries;
    std::vector<uint8_t> indexRecord;
    bool hadIndexRecord;
};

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
    // The objects go only after the walk: deleting one may release the last handle of
    // another entry (even of its own), which then erases that entry.
    std::vector<CPtr<CPodPersistent>> dropped;
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        CPodEntryMap& map = *GetClassMap(c);
        for (auto it = map.begin(); it != map.end();) {
            it->second.firstNode = -1;
            if (it->second.object)
                dropped.push_back(std::move(it->second.object));
            if (it->second.handleCount.load() == 0)
                it = map.erase(it);
            else
                ++it;
        }
    }
    dropped.clear();
    EraseReleasedEntries();
    m_removedCount = 0;
    m_indexLoaded = true;
    m_nextId = 1;
    ResetFileState();
    return true;
}

bool CPodDatabase::Open(const char* name, int mode)
{
    Close();
    m_fileName = name;
    bool opened = false;
    if (mode == kReadWrite)
        opened = m_file.OpenReadWrite(name);
    else if (mode == kReadOnly)
        opened = m_file.OpenReadOnly(name);
    if (!opened)
        return false;
    m_nodeDataSize = m_file.GetNodeDataSize();
    m_lastNode = m_file.GetNodeCount() - 1;
    m_freeHead = -1;
    ReadMetaData();
    m_indexLoaded = false;
    if (m_file.GetHeader().format == PodFormat::kOldFormat)
        return LoadIndex();
    return true;
}

void CPodDatabase::ReadMetaData()
{
    if (m_file.GetHeader().format == PodFormat::kOldFormat || !m_file.SeekToMetaData())
        return;
    int32_t key = 0;
    std::vector<uint8_t> body;
    while (m_file.ReadMetaRecord(key, body)) {
        if (m_metaData.count(key))
            continue;
        CPtr<CPodBlob> blob = new CPodBlob;
        if (!blob->Set(body.data(), static_cast<uint32_t>(body.size())))
            break;
        m_metaData[key] = blob;
    }
}

void CPodDatabase::RaiseNextId(int32_t objectId)
{
    if (objectId >= m_nextId)
        m_nextId = objectId == INT32_MAX ? INT32_MAX : objectId + 1;
}

bool CPodDatabase::AcceptIndexEntry(const CPodIndexEntry& entry, std::vector<CPodIndexEntry>& into) const
{
    // What a damaged index could hold that the in-memory index can't: a class number
    // outside the table, a negative id, or a first node outside the slots.
    if (!ClassInRange(entry.classNumber) || entry.classNumber == 0)
        return false;
    if (entry.objectId < 0 || entry.objectId == INT32_MAX)
        return false;
    if (entry.firstNode < -1 || entry.firstNode >= m_file.GetNodeCount())
        return false;
    into.push_back(entry);
    return true;
}

void CPodDatabase::InstallIndex(const std::vector<CPodIndexEntry>& entries)
{
    for (const CPodIndexEntry& e : entries) {
        // An entry without a chain stores nothing.
        if (e.firstNode == -1)
            continue;
        CPodDatabaseEntry& entry = (*GetClassMap(e.classNumber))[e.objectId];
        entry.firstNode = e.firstNode;
        entry.savedChangeCounter = 0;
        RaiseNextId(e.objectId);
    }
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
    std::vector<CPodIndexEntry> entries;
    entries.reserve((size - PodFormat::kIndexEntrySize) / PodFormat::kIndexEntrySize);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (uint32_t at = PodFormat::kIndexEntrySize; at < size; at += PodFormat::kIndexEntrySize) {
        const CPodIndexEntry e{WordAt(p + at), WordAt(p + at + 4), WordAt(p + at + 8)};
        if (!AcceptIndexEntry(e, entries) || !seen.insert({e.classNumber, e.objectId}).second)
            return false;
    }
    m_freeHead = head;
    InstallIndex(entries);
    return true;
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
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t i = 1; i < index.GetEntryCount(); ++i) {
        CPodIndexEntry e;
        if (!index.ReadEntry(i, e) || !AcceptIndexEntry(e, entries) || !seen.insert({e.classNumber, e.objectId}).second)
            return false;
    }
    m_freeHead = first.firstNode;
    InstallIndex(entries);
    return true;
}

bool CPodDatabase::LoadIndex()
{
    EraseReleasedEntries();
    if (m_indexLoaded)
        return true;
    m_indexLoaded = true;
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
    m_indexLoaded = true;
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
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        CPodEntryMap& map = *GetClassMap(c);
        for (auto it = map.begin(); it != map.end();) {
            if (!seen.count({c, it->first}) && it->second.firstNode != -1) {
                it->second.firstNode = -1;
                it->second.savedChangeCounter = CPodDatabaseEntry::kNew;
            }
            if (it->second.IsEmpty() && it->second.handleCount.load() == 0)
                it = map.erase(it);
            else
                ++it;
        }
    }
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
    auto it = map->find(objectId);
    if (it == map->end() || it->second.IsEmpty())
        return nullptr;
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
    return CPodObjectHandle(this, classNumber, it);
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
    CPodObjectHandle handle = Find(classNumber, objectId, false);
    if (!handle.IsResolved())
        return nullptr;
    return Load(handle);
}

CPodPersistent* CPodDatabase::Load(const CPodObjectHandle& handle)
{
    CPodDatabaseEntry* entry = handle.GetEntry();
    if (!entry || handle.GetDatabase() != this)
        return nullptr;
    if (entry->object)
        return entry->object.Get();
    if (entry->firstNode == -1)
        return nullptr;
    const int32_t classNumber = handle.GetClassNumber();
    CPtr<CPodPersistent> object = m_registry.Create(classNumber);
    if (!object)
        return nullptr;
    object->SetObjectID(handle.GetObjectID());
    object->SetDatabase(this);
    entry->object = object;
    const size_t boundBefore = m_boundDuringLoad.size();
    m_boundDuringLoad.push_back(entry);
    bool failed = true;
    try {
        CPodDatabaseReadArchive archive(*this, *object);
        archive.Run();
        failed = archive.Failed();
    } catch (...) {
        // A failed read leaves the entry as stored, not loaded, so a later access tries again.
        m_boundDuringLoad.resize(boundBefore);
        entry->object.Reset();
        throw;
    }
    // What a serialise routine changed while reading (a blob sizing itself, say) is not
    // a change to save: the saved counters are taken once the objects are read.
    for (size_t i = boundBefore; i < m_boundDuringLoad.size(); ++i)
        if (m_boundDuringLoad[i]->object)
            m_boundDuringLoad[i]->savedChangeCounter = m_boundDuringLoad[i]->object->GetChangeCounter();
    m_boundDuringLoad.resize(boundBefore);
    if (failed) {
        entry->object.Reset();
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
    entry.object = object;
    entry.savedChangeCounter = CPodDatabaseEntry::kNew;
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
    ++m_removedCount;
    // The caller's handle holds the entry; it is erased when the last handle goes.
    if (entry->handleCount.load() == 0) {
        GetClassMap(handle.GetClassNumber())->erase(handle.GetObjectID());
        --m_removedCount;
    }
}

void CPodDatabase::ReleaseEntry(int32_t classNumber, CPodEntryMap::iterator position)
{
    // The last handle may go on any thread, while the owning thread works on the index:
    // the entry is only noted here and erased by the owning thread's next index access.
    std::lock_guard<std::mutex> guard(m_releasedLock);
    m_released.push_back({classNumber, position->first});
    m_anyReleased.store(true);
}

void CPodDatabase::EraseReleasedEntries()
{
    if (!m_anyReleased.load() || m_saving || m_iterators > 0)
        return;
    std::vector<std::pair<int32_t, int32_t>> released;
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
        map->erase(it);
        if (m_removedCount.load() > 0)
            --m_removedCount;
    }
}

bool CPodDatabase::IsModified()
{
    if (!m_toFree.empty())
        return true;
    for (const CPodEntryMap& map : m_index)
        for (const auto& [id, entry] : map)
            if (entry.IsChanged())
                return true;
    return false;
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
    entry->object = &object;
    entry->savedChangeCounter = object.GetChangeCounter();
    m_boundDuringLoad.push_back(entry);
}

bool CPodDatabase::ReadObject(const CPodPersistent& object, std::vector<uint8_t>& bytes)
{
    const int32_t classNumber = object.GetClassNumber();
    CPodDatabaseEntry* entry = FindLiveEntry(classNumber, object.GetObjectID());
    if (!entry || entry->firstNode == -1 || !m_file.IsOpen())
        return false;
    return m_file.ReadChain(classNumber, object.GetObjectID(), entry->firstNode, bytes);
}

bool CPodDatabase::WriteObject(CPodPersistent& object, const uint8_t* bytes, size_t count)
{
    const int32_t classNumber = object.GetClassNumber();
    CPodDatabaseEntry* entry = FindLiveEntry(classNumber, object.GetObjectID());
    if (!entry || !m_file.IsOpen())
        return false;
    int32_t first = -1;
    if (!m_file.WriteChain(classNumber, object.GetObjectID(), bytes, count, m_freeHead, m_lastNode, first))
        return false;
    entry->firstNode = first;
    return true;
}

bool CPodDatabase::SaveToOpenFile()
{
    CPodFileHeader& header = m_file.GetHeader();
    header.saveStamp = static_cast<int32_t>(static_cast<uint32_t>(header.saveStamp) + 1u);

    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        for (auto& [id, entry] : *GetClassMap(c)) {
            if (entry.IsChanged() && entry.firstNode != -1) {
                m_toFree.push_back({c, id, entry.firstNode});
                entry.firstNode = -1;
            }
        }
    }
    // A chain that can't be freed (a damaged file) is dropped from the queue all the
    // same: freeing it again at a later save could free nodes that an object of the
    // same key has taken since. Its remaining nodes are only wasted space.
    for (const PendingFree& f : m_toFree)
        m_file.FreeChain(f.classNumber, f.objectId, f.firstNode, m_freeHead);
    m_toFree.clear();

    bool allWritten = true;
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        for (auto& [id, entry] : *GetClassMap(c)) {
            if (!entry.IsChanged())
                continue;
            CPtr<CPodPersistent> object = entry.object;
            bool written = false;
            try {
                CPodDatabaseWriteArchive archive(*this, *object);
                archive.Run();
                written = !archive.Failed() && m_file.IsGood();
            } catch (...) {
                // An object that can't be stored fails the save; the file is kept.
                written = false;
            }
            if (written)
                entry.savedChangeCounter = object->GetChangeCounter();
            else
                allWritten = false;
        }
    }
    if (!allWritten)
        return false;

    std::vector<uint8_t> index;
    PutWord(index, 0);
    PutWord(index, -1);
    PutWord(index, m_freeHead);
    for (int32_t c = CPodClassRegistry::kMin; c <= CPodClassRegistry::kMax; ++c) {
        for (const auto& [id, entry] : *GetClassMap(c)) {
            if (entry.firstNode == -1)
                continue;
            PutWord(index, c);
            PutWord(index, id);
            PutWord(index, entry.firstNode);
        }
    }
    CPtr<CPodBlob>& indexBlob = m_metaData[PodFormat::kIndexKey];
    if (!indexBlob)
        indexBlob = new CPodBlob;
    if (!indexBlob->Set(index.data(), static_cast<uint32_t>(index.size())))
        return false;

    if (!m_file.SeekToMetaData()) {
        PodReport("POD ERROR: Unable to seek to the start of the meta data.\n");
        return false;
    }
    for (const auto& [key, blob] : m_metaData) {
        if (!m_file.WriteMetaRecord(key, blob->GetData(), blob->GetSize())) {
            PodReport("POD ERROR: Unable to write meta-data to data file.\n");
            return false;
        }
    }
    if (!m_file.WriteEndOfMetaData()) {
        PodReport("POD ERROR: Unable to write end-of-meta-data marker.\n");
        return false;
    }
    return m_file.WriteHeader() && m_file.Flush();
}

bool CPodDatabase::SaveThroughTemporary(const std::string& target, bool copyCurrent)
{
    // The save runs on a copy beside the target, which replaces the target only when
    // the copy is complete and on the disk: a failed save leaves the old file whole.
    // No entry is erased meanwhile: the snapshot holds them.
    EraseReleasedEntries();
    m_saving = true;
    struct SavingEnds {
        bool& saving;
        ~SavingEnds() { saving = false; }
    } savingEnds{m_saving};
    SaveSnapshot snap;
    snap.header = m_file.GetHeader();
    snap.toFree = m_toFree;
    snap.freeHead = m_freeHead;
    snap.lastNode = m_lastNode;
    for (CPodEntryMap& map : m_index)
        for (auto& [id, entry] : map)
            snap.entries.push_back({&entry, entry.firstNode, entry.savedChangeCounter});
    CPodBlob* oldIndex = GetMetaData(PodFormat::kIndexKey);
    snap.hadIndexRecord = oldIndex != nullptr;
    if (oldIndex)
        snap.indexRecord.assign(oldIndex->GetData(), oldIndex->GetData() + oldIndex->GetSize());

    // Through a symbolic link the file it names is replaced, not the link.
    std::string path = target;
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    std::string temporary;
    if (!MakeTemporaryBeside(path, temporary)) {
        PodReport("Couldn't create Pod file \"%s\"\n", target.c_str());
        return false;
    }
    CPodDataFile work;
    bool ok = true;
    if (copyCurrent) {
        // The copy is of the file this database has open, even if its name has since
        // been given to another file.
        ok = m_file.CopyTo(temporary) && work.OpenReadWrite(temporary.c_str());
        if (ok)
            work.GetHeader() = m_file.GetHeader();
    } else {
        ok = work.CreateDataFile(temporary.c_str(), m_file.GetHeader().nodeDataSize);
        if (ok)
            work.GetHeader() = m_file.GetHeader();
    }
    if (ok) {
        m_file.SwapWith(work);
        ok = SaveToOpenFile() && m_file.Sync() && ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok)
            m_file.SwapWith(work);
    }
    if (!ok) {
        work.Close();
        ::unlink(temporary.c_str());
        m_file.GetHeader() = snap.header;
        m_toFree = std::move(snap.toFree);
        m_freeHead = snap.freeHead;
        m_lastNode = snap.lastNode;
        for (const auto& e : snap.entries) {
            e.entry->firstNode = e.firstNode;
            e.entry->savedChangeCounter = e.savedChangeCounter;
        }
        if (snap.hadIndexRecord)
            m_metaData[PodFormat::kIndexKey]->Set(snap.indexRecord.data(), static_cast<uint32_t>(snap.indexRecord.size()));
        else
            m_metaData.erase(PodFormat::kIndexKey);
        return false;
    }
    SyncFolder(path);
    work.Close();
    m_file.SetName(target);
    return true;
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
    return SaveThroughTemporary(m_fileName, true);
}

bool CPodDatabase::Create(const char* name, int dataVersion, int nodeDataSize)
{
    if (nodeDataSize <= 0 || nodeDataSize > PodFormat::kMaxNodeDataSize) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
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

    CPodFileHeader& header = m_file.GetHeader();
    header = CPodFileHeader{};
    header.nodeDataSize = nodeDataSize;
    header.dataVersion = dataVersion;
    header.saveStamp = PodNewSaveStamp();
    if (!SaveThroughTemporary(m_fileName, false))
        return false;
    return true;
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
