/*
 * Owns one heap block and its size, with a null pointer for an empty blob. Resize is the one place
 * that reallocates; loading, SetSize, CopyFrom and Set all reach it. The locks count holders and
 * hand out the raw block, which stays valid only until the next reallocation.
 */
#include "foundation/pod/PodBlob.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/pod/PodArchive.h"

POD_IMPLEMENT_CLASS(CPodBlob, CPodPersistent)

CPodBlob::CPodBlob(const CPodBlob& other) : CPodPersistent(other)
{
    CopyFrom(other);
}

CPodBlob::~CPodBlob()
{
    std::free(m_data);
}

void CPodBlob::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    uint32_t size = m_size;
    // The size is checked against what is left of the input before anything is allocated.
    archive.TransferCount(size, 1);
    if (archive.IsLoading() && !SetSize(size))
        throw CPodBadDataException();
    // TransferBytes takes an int length, so a larger block moves in pieces: 3,000,000,000 bytes go
    // as 2,147,483,647 and then 852,516,353.
    for (uint32_t done = 0; done < size;) {
        const uint32_t step = size - done > static_cast<uint32_t>(INT_MAX) ? static_cast<uint32_t>(INT_MAX) : size - done;
        archive.TransferBytes(m_data + done, static_cast<int>(step));
        done += step;
    }
}

bool CPodBlob::Resize(uint32_t n)
{
    if (n == 0) {
        std::free(m_data);
        m_data = nullptr;
    } else {
        // On failure realloc leaves the old block alive, so m_data is replaced only after the
        // test. Bytes gained by growing are uninitialised until the caller fills them.
        void* grown = std::realloc(m_data, n);
        if (!grown)
            return false;
        m_data = static_cast<uint8_t*>(grown);
    }
    m_size = n;
    m_changedWhileLocked = false;
    SetChanged();
    return true;
}

bool CPodBlob::SetSize(uint32_t n)
{
    return n == m_size || Resize(n);
}

uint8_t* CPodBlob::LockForReading()
{
    ++m_lockCount;
    return m_data;
}

uint8_t* CPodBlob::LockForWriting()
{
    ++m_lockCount;
    m_changedWhileLocked = true;
    return m_data;
}

void CPodBlob::Unlock()
{
    --m_lockCount;
    if (m_changedWhileLocked) {
        m_changedWhileLocked = false;
        SetChanged();
    }
}

void CPodBlob::UnlockUnchanged()
{
    --m_lockCount;
}

bool CPodBlob::CopyFrom(const CPodBlob& other)
{
    if (&other == this)
        return true;
    if (!Resize(other.m_size))
        return false;
    if (m_size)
        std::memcpy(m_data, other.m_data, m_size);
    SetChanged();
    return true;
}

bool CPodBlob::Set(const void* bytes, uint32_t n)
{
    if (!SetSize(n))
        return false;
    if (n)
        std::memmove(m_data, bytes, n);
    SetChanged();
    return true;
}
