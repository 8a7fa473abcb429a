#pragma once
// The bytes of a Pod file: the 32-byte header, the node slots with their chains
// and free list, the keyed meta-data records, and the old format's ".index" file.
// Every number is a little-endian 32-bit word, transferred byte by byte.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pod/PodJournal.h"

class CPodBlob;

namespace PodFormat {
constexpr int32_t kHeaderSize = 32;
constexpr int32_t kDataNodeHeaderSize = 16;
constexpr int32_t kIndexNodeHeaderSize = 12;
constexpr int32_t kIndexEntrySize = 12;
constexpr int32_t kCurrentFormat = 2;
constexpr int32_t kOldFormat = 1;
constexpr int32_t kEndOfMetaData = 0x08000000;
constexpr int32_t kIndexKey = -1;
// No program writes nodes larger than this; a header that claims more is damaged,
// and a node buffer of that size is never allocated.
constexpr int32_t kMaxNodeDataSize = 1 << 20;
} // namespace PodFormat

struct CPodFileHeader {
    char magic[4] = {'P', 'O', 'D', '\0'};
    int32_t headerSize = PodFormat::kHeaderSize;
    int32_t nodeHeaderSize = PodFormat::kDataNodeHeaderSize;
    int32_t nodeDataSize = 0;
    int32_t format = PodFormat::kCurrentFormat;
    int32_t dataVersion = 0;
    int32_t saveStamp = 0;
    int32_t nodeCount = 0;
};

struct CPodNodeHeader {
    int32_t classNumber = 0;
    int32_t objectId = -1;
    int32_t next = -1;
    int32_t chunk = -1;

    bool IsFree() const { return classNumber == 0 && objectId == -1; }
    bool operator==(const CPodNodeHeader&) const = default;
};

// One meta-data record to write: its key and body.
struct CPodMetaRecord {
    int32_t key = 0;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // When set: the body differs from the one last written for this key only in the
    // 4-byte words at these offsets, so only they need be compared with the file.
    const std::vector<uint32_t>* changedWords = nullptr;
};

struct CPodIndexEntry {
    int32_t classNumber = 0;
    int32_t objectId = -1;
    int32_t firstNode = -1;

    bool operator==(const CPodIndexEntry&) const = default;
};

// One open file: a descriptor with buffering of its own, its header and size in
// memory, and the read-only flag. Reads are served from a window of the file; writes
// gather in one run of consecutive bytes, so that chains and meta data reach the
// file in few calls. During a save in place the writes are staged in memory instead
// and reach the file only through a commit (rollback journal, or copy and rename).
class CPodFile {
public:
    CPodFile();
    virtual ~CPodFile();
    CPodFile(const CPodFile&) = delete;
    CPodFile& operator=(const CPodFile&) = delete;

    bool Create(const char* name, int32_t nodeHeaderSize, int32_t nodeDataSize);
    // Both hold the shared read lock while the file is open. OpenReadWrite plays back
    // a journal of an interrupted save of the file first and sets any other journal
    // aside; OpenReadOnly changes nothing on the disk and refuses a file whose save
    // was interrupted.
    bool OpenReadWrite(const char* name);
    bool OpenReadOnly(const char* name);
    // Why the last open failed, for the person who asked (empty: nothing known).
    const std::string& GetProblem() const { return m_problem; }
    // Deals with a journal beside path as OpenReadWrite does, through this stream's
    // file when path names it (the caller holds the save lock). With resolved, path's
    // links are resolved already.
    PodJournal::RecoveryResult RecoverJournal(const std::string& path, bool resolved = false);
    bool ReadHeader();
    bool WriteHeader();
    // Writes what is buffered (nothing while staging).
    bool Flush();
    // Flush and ask the system to put the bytes on the disk.
    bool Sync();
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    bool IsGood() const { return m_fd >= 0 && !m_failed; }
    bool IsReadOnly() const { return m_readOnly; }
    void ClearError();

    CPodFileHeader& GetHeader() { return m_header; }
    const CPodFileHeader& GetHeader() const { return m_header; }
    const std::string& GetName() const { return m_name; }
    // The size of the file as this stream sees it (-1 when not open).
    int64_t GetFileSize() const { return m_fd >= 0 ? m_size : -1; }
    void SetName(const std::string& name) { m_name = name; }
    // Whether path names the file this stream has open.
    bool IsFileAt(const std::string& path) const;

    // A save in place: from BeginStaging until a commit or DiscardStaging, writes are
    // held in memory (reads see them) and the file is left alone.
    void BeginStaging();
    void DiscardStaging();
    bool IsStaging() const { return m_staged != nullptr; }
    enum class CommitResult { kDone, kFailed, kNoJournal };
    // Journals the bytes the staged writes overwrite, writes in place and removes the
    // journal. kNoJournal when no journal can be made at journalPath, or when another
    // opener has the file open: nothing happened.
    // After kFailed the file is whole as before, or a live journal beside it restores it.
    CommitResult CommitThroughJournal(const std::string& journalPath);
    // Writes the file with the staged writes applied to a new file beside target and
    // renames it over target; the stream then has that file open.
    bool CommitThroughCopy(const std::string& target);

    // A save-as: creates a new file of a name nobody has, beside target, to be
    // renamed over it when it is complete (or removed).
    bool CreateBeside(const std::string& target, int32_t nodeHeaderSize, int32_t nodeDataSize);
    bool RenameTo(const std::string& target);
    // Closes the file and removes it.
    bool RemoveFile();
    // Exchanges the open files, names, headers and buffers of two streams.
    void SwapWith(CPodFile& other);

protected:
    explicit CPodFile(int32_t expectedNodeHeaderSize);

    bool SeekTo(int64_t offset);
    int64_t Tell() const { return m_fd >= 0 ? m_position : -1; }
    bool ReadBytes(void* buffer, size_t count);
    bool WriteBytes(const void* buffer, size_t count);
    bool ReadWord(int32_t& value);
    bool WriteWord(int32_t value);
    bool HeaderIsSound() const;
    // Every byte of a range, or false (past the end of the file, or a failed read).
    bool ReadAt(int64_t offset, void* buffer, size_t count);
    bool WriteAt(int64_t offset, const void* buffer, size_t count);
    // The bytes of a range as ReadAt would give them, held in the read window until the
    // next read or write; null when the range can't be seen there (read it then).
    const uint8_t* ViewAt(int64_t offset, size_t count);

    CPodFileHeader m_header;
    bool m_readOnly = false;
    bool m_failed = false;
    // 0 accepts either kind of file.
    int32_t m_expectedNodeHeaderSize = 0;
    // Tells one opened or created file from every other this process had.
    uint64_t m_generation = 0;

private:
    struct Staged;
    bool OpenFile(const char* name, int flags);
    void Reset();
    // Forgets what was read of the file and asks its size again.
    void RefreshSize();
    bool ReadFile(int64_t offset, void* buffer, size_t count);
    // The range in the window, filled from the file as ReadFile fills it (count below
    // the window's size); null when the file can't give it.
    const uint8_t* WindowAt(int64_t offset, size_t count);
    bool FlushRun();
    void PatchWindow(int64_t offset, const uint8_t* bytes, size_t count);
    bool ReadStaged(int64_t offset, uint8_t* buffer, size_t count);
    bool WriteStaged(int64_t offset, const uint8_t* bytes, size_t count);
    void EndStaging();

    int m_fd = -1;
    // Which file m_fd is, once asked (cleared whenever m_fd changes).
    mutable bool m_identityKnown = false;
    mutable uint64_t m_device = 0;
    mutable uint64_t m_inode = 0;
    std::string m_name;
    int64_t m_position = 0;
    int64_t m_size = 0;
    // The read window: bytes of the file from m_windowStart.
    std::vector<uint8_t> m_window;
    int64_t m_windowStart = 0;
    size_t m_windowCount = 0;
    // Bytes written and not yet in the file: one run from m_runStart.
    std::vector<uint8_t> m_run;
    int64_t m_runStart = 0;
    std::unique_ptr<Staged> m_staged;
    std::string m_problem;
};

// The save lock of the file a name leads to, held while it lives: saves, recoveries
// and journal clean-ups of one file exclude each other, in every process.
class CPodSaveLock {
public:
    CPodSaveLock() = default;
    ~CPodSaveLock();
    CPodSaveLock(const CPodSaveLock&) = delete;
    CPodSaveLock& operator=(const CPodSaveLock&) = delete;
    // Waits a bounded time; false when another save held it all that time. A name
    // that leads to no file has nothing to lock.
    bool Take(const std::string& path);

private:
    int m_fd = -1;
};

// A data file: node slots of (16-byte header, payload) after the header, then meta data.
class CPodDataFile : public CPodFile {
public:
    CPodDataFile() : CPodFile(PodFormat::kDataNodeHeaderSize) {}

    bool CreateDataFile(const char* name, int32_t nodeDataSize);

    int32_t GetNodeCount() const { return m_header.nodeCount; }
    int32_t GetNodeDataSize() const { return m_header.nodeDataSize; }
    int64_t GetNodeOffset(int32_t n) const;
    int64_t GetMetaDataOffset() const { return GetNodeOffset(m_header.nodeCount); }

    bool SeekToNode(int32_t n);
    bool SeekToNodeData(int32_t n);
    bool SeekToMetaData();

    bool ReadNodeHeader(int32_t n, CPodNodeHeader& header);
    bool WriteNodeHeader(int32_t n, const CPodNodeHeader& header);
    // Writes the header and count payload bytes; a node written at the node count is
    // appended: its payload is padded with zeros and the node count goes up by one.
    bool WriteNode(int32_t n, const CPodNodeHeader& header, const uint8_t* bytes, int32_t count);
    // Reads the header and the whole payload (node-data-size bytes) into buffer.
    bool ReadNode(int32_t n, CPodNodeHeader& header, uint8_t* buffer);

    // False at the end key, on a failure (the stream's error state is cleared), and
    // always in format 1. A body longer than what is left of the file is a failure.
    bool ReadMetaRecord(int32_t& key, std::vector<uint8_t>& body);
    bool WriteMetaRecord(int32_t key, const uint8_t* bytes, uint32_t size);
    bool WriteEndOfMetaData();
    // The same with a blob as the record's body.
    bool ReadMetaRecord(int32_t& key, CPodBlob& body);
    bool WriteMetaRecord(int32_t key, const CPodBlob& body);
    // Writes the meta data of a save at its place after the slots: the records in the
    // order given and the end key. Bytes that the file is known to hold there already
    // (read or written since it was opened) are not written again.
    bool WriteMetaData(const std::vector<CPodMetaRecord>& records);
    // After a failed save the file may not hold what was last written.
    void ForgetMetaImage();

    // Chains. freeHead and lastNode are the database's free-list head and highest slot.
    // Frees the chain of (classNumber, objectId) starting at first; the freed nodes go to
    // the front of the free list in chain order. Stops at the first node that can't be
    // read, carries another header or can't be rewritten (false).
    bool FreeChain(int32_t classNumber, int32_t objectId, int32_t first, int32_t& freeHead);
    // Takes the head of the free list when it reads as a free node, else a new slot.
    int32_t TakeNode(int32_t& freeHead, int32_t& lastNode);
    // Writes bytes as the chain of (classNumber, objectId); firstNode receives its head.
    bool WriteChain(int32_t classNumber, int32_t objectId, const uint8_t* bytes, size_t size,
                    int32_t& freeHead, int32_t& lastNode, int32_t& firstNode);
    // Reads the whole payloads of the chain at first into out, checking each header.
    bool ReadChain(int32_t classNumber, int32_t objectId, int32_t first, std::vector<uint8_t>& out);

private:
    // Reads one record; place(size) gives where its body goes (null when it can't).
    bool ReadMetaRecordInto(int32_t& key, const std::function<uint8_t*(uint32_t)>& place);

    // The meta data as the file holds it, from m_metaImageOffset (-1: not known).
    std::vector<uint8_t> m_metaImage;
    // Where the last meta data written put each record in the image: (key, place, size).
    struct MetaPlace {
        int32_t key;
        size_t at;
        uint32_t size;
    };
    std::vector<MetaPlace> m_metaPlaces;
    int64_t m_metaImageOffset = -1;
    uint64_t m_metaImageFile = 0;
};

// A format-1 index file: header, then 12-byte entries from byte 32.
class CPodIndexFile : public CPodFile {
public:
    CPodIndexFile() : CPodFile(PodFormat::kIndexNodeHeaderSize) {}

    // Opens read-only and checks that every entry the header counts is in the file.
    bool Open(const char* name);
    int32_t GetEntryCount() const { return m_header.nodeCount; }
    bool ReadEntry(int32_t i, CPodIndexEntry& entry);
};

// A new save stamp: ((time AND 0x7FFF) << 16) OR (rand AND 0xFFFF).
int32_t PodNewSaveStamp();
