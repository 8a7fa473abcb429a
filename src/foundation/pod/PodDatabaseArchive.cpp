/*
 * Serialises one object at a time between memory and a store, through a byte buffer. Reading goes
 * breadth first: Run reads the root, TransferPointer binds and queues the targets it has to
 * create, and the queue is worked through until nothing new turns up. Writing gathers the root's
 * bytes and hands them over in one call; a pointer goes out as class number and object id, and its
 * target is not written.
 */
#include "foundation/pod/PodDatabaseArchive.h"

#include <cstring>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodObjectStore.h"

namespace {
constexpr int32_t kDatabaseArchiveNullObjectId = -1;
constexpr int32_t kDatabaseNullClassNumber = 0;
} // namespace

int32_t CPodDatabaseArchive::GetVersion()
{
    return m_database.GetDataVersion();
}

CPodDatabase* CPodDatabaseArchive::GetDatabase()
{
    CPodObjectStore* override = GetOverride();
    return override ? override->AsDatabase() : m_database.AsDatabase();
}

void CPodDatabaseArchive::FilterText(std::string& text)
{
    if (CPodTextFilter* filter = GetArchiveTextFilter())
        filter->Filter(text);
}

void CPodDatabaseReadArchive::TransferBytes(void* buffer, int length)
{
    if (length <= 0)
        return;
    // Compared with what is left rather than added to m_inputAt, so a huge length cannot run past
    // the end of the address range. A null m_inputAt means no object is being read.
    const size_t wanted = static_cast<size_t>(length);
    if (!m_inputAt || wanted > static_cast<size_t>(m_inputEnd - m_inputAt))
        throw CPodBadDataException();
    std::memcpy(buffer, m_inputAt, wanted);
    m_inputAt += wanted;
}

void CPodDatabaseReadArchive::TransferPointer(CPodPersistent*& object)
{
    CPodObjectStore* override = GetOverride();
    // With another store set as the override, the pointer is not a key into this database, so the
    // base class resolves it.
    if (override && override != &m_database) {
        CPodArchive::TransferPointer(object);
        return;
    }
    int32_t classNumber = 0;
    int32_t objectId = kDatabaseArchiveNullObjectId;
    Transfer(classNumber);
    Transfer(objectId);
    // Both words are consumed before this point, so a null pointer leaves the stream in step with
    // the fields that follow.
    object = nullptr;
    if (objectId == kDatabaseArchiveNullObjectId)
        return;
    CPodPersistent* inMemory = nullptr;
    if (!m_database.FindEntry(classNumber, objectId, inMemory))
        return;
    if (inMemory) {
        object = inMemory;
        return;
    }
    CPtr<CPodPersistent> created = m_database.GetClassRegistry().Create(classNumber);
    if (!created)
        return;
    // Bound before its own bytes are read, so that a later pointer to the same key, even from the
    // object itself, finds this instance instead of creating a second.
    m_database.BindEntry(classNumber, objectId, *created);
    m_queue.push_back(created);
    object = created.Get();
}

void CPodDatabaseReadArchive::ReadOne(CPodPersistent& object)
{
    m_buffer.clear();
    m_inputAt = m_inputEnd = nullptr;
    if (!m_database.ReadObject(object, m_buffer)) {
        SetFailed();
        m_buffer.clear();
        return;
    }
    // Nothing writes the buffer while its object reads it: a load that the object
    // sets off reads into a buffer of its own.
    m_inputAt = m_buffer.data();
    m_inputEnd = m_inputAt + m_buffer.size();
    object.Serialise(*this);
    m_buffer.clear();
    m_inputAt = m_inputEnd = nullptr;
}

void CPodDatabaseReadArchive::Run()
{
    m_database.LendBuffer(m_buffer);
    ReadOne(m_root);
    // The queue grows while it is worked through.
    while (m_next < m_queue.size()) {
        // Moved into a local because ReadOne may append to m_queue and reallocate it; the local
        // keeps the object alive meanwhile.
        CPtr<CPodPersistent> next = std::move(m_queue[m_next++]);
        ReadOne(*next);
    }
    m_queue.clear();
    m_database.ReturnBuffer(m_buffer);
}

void CPodDatabaseWriteArchive::TransferBytes(void* buffer, int length)
{
    if (length <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
}

void CPodDatabaseWriteArchive::TransferPointer(CPodPersistent*& object)
{
    int32_t classNumber = kDatabaseNullClassNumber;
    int32_t objectId = kDatabaseArchiveNullObjectId;
    if (object) {
        classNumber = object->GetClassNumber();
        objectId = object->GetObjectID();
    }
    Transfer(classNumber);
    Transfer(objectId);
}

void CPodDatabaseWriteArchive::Run()
{
    m_buffer.clear();
    m_buffer.reserve(16);
    m_root.Serialise(*this);
    if (!m_database.WriteObject(m_root, m_buffer.data(), m_buffer.size()))
        SetFailed();
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<uint8_t>().swap(m_buffer);
}
