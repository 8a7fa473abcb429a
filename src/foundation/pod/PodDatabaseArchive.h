#pragma once
// Archives that move one object between memory and a Pod database. Used once:
// construct with (database, root), Run, test Failed, destroy. The database supplies
// and takes the object bytes through CPodObjectStore; nodes are its business.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodPersistent.h"

class CPodDatabaseArchive : public CPodArchive {
public:
    // The data version of the database's file.
    int32_t GetVersion() override;
    // The override when one is set, else the archive's own database.
    CPodDatabase* GetDatabase() override;
    // Runs the program-wide text filter, when one is installed.
    void FilterText(std::string& text) override;

    // Moves the root object (and, when reading, what it reaches).
    virtual void Run() = 0;
    // Whether a node chain could not be read or written.
    bool Failed() const { return m_failed; }

    CPodObjectStore& GetStore() const { return m_database; }
    CPodPersistent& GetRoot() const { return m_root; }

protected:
    CPodDatabaseArchive(bool storing, CPodObjectStore& database, CPodPersistent& root)
        : CPodArchive(storing), m_database(database), m_root(root)
    {
    }
    void SetFailed() { m_failed = true; }

    CPodObjectStore& m_database;
    CPodPersistent& m_root;
    std::vector<uint8_t> m_buffer;

private:
    bool m_failed = false;
};

// Reads the root and, breadth first, every object that it reaches through direct
// pointers and that was not in memory yet; each object is read once.
class CPodDatabaseReadArchive : public CPodDatabaseArchive {
public:
    CPodDatabaseReadArchive(CPodObjectStore& database, CPodPersistent& root)
        : CPodDatabaseArchive(false, database, root)
    {
    }

    // Copies the next bytes of the object being read; asking for more than its
    // stored bytes hold throws CPodBadDataException.
    void TransferBytes(void* buffer, int length) override;
    // Binds a stored pointer to its entry, creating and queueing the target when it
    // is not in memory. A pointer to no live entry, or to a class the registry
    // cannot create, reads as null.
    void TransferPointer(CPodPersistent*& object) override;
    size_t GetRemaining() const override { return m_inputAt ? static_cast<size_t>(m_inputEnd - m_inputAt) : 0; }
    void Run() override;

private:
    void ReadOne(CPodPersistent& object);

    // Created during this read, in the order first met; those from m_next on are still
    // to be read.
    std::vector<CPtr<CPodPersistent>> m_queue;
    size_t m_next = 0;
};

class CPodDatabaseWriteArchive : public CPodDatabaseArchive {
public:
    CPodDatabaseWriteArchive(CPodObjectStore& database, CPodPersistent& root)
        : CPodDatabaseArchive(true, database, root)
    {
    }

    void TransferBytes(void* buffer, int length) override;
    // Null is stored as 0, -1 in database files.
    void TransferPointer(CPodPersistent*& object) override;
    void Run() override;
    // The bytes serialised so far (during Run).
    const std::vector<uint8_t>& GetBytes() const { return m_buffer; }
};
