#pragma once
// A resizable byte block: the body of every meta-data record of a Pod file and a
// persistent object in its own right. Stored as a 32-bit size and the bytes.
#include <cstdint>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodPersistent.h"

class CPodBlob : public CPodPersistent {
    POD_DECLARE_CLASS(CPodBlob)

public:
    CPodBlob() = default;
    CPodBlob(const CPodBlob& other);
    CPodBlob& operator=(const CPodBlob&) = delete;
    ~CPodBlob() override;

    void Serialise(CPodArchive& archive) override;

    uint32_t GetSize() const { return m_size; }
    const uint8_t* GetData() const { return m_data; }
    // Reallocates to n bytes (0 frees the block); false, with nothing changed, when the
    // allocation fails. Success marks the blob changed.
    bool Resize(uint32_t n);
    // Resize only when n differs from the size.
    bool SetSize(uint32_t n);

    uint8_t* LockForReading();
    uint8_t* LockForWriting();
    // Marks the blob changed when it was locked for writing.
    void Unlock();
    void UnlockUnchanged();
    int32_t GetLockCount() const { return m_lockCount; }

    bool CopyFrom(const CPodBlob& other);
    bool Set(const void* bytes, uint32_t n);

private:
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_changedWhileLocked = false;
    int32_t m_lockCount = 0;
};
