#pragma once
// The bytes of a Pod file: the 32-byte header, the node slots with their chains
// and free list, the keyed meta-data records, and the old format's ".index" file.
// Every number is a little-endian 32-bit word, transferred byte by byte.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

struct CPodIndexEntry {
    int32_t classNumber = 0;
    int32_t objectId = -1;
    int32_t firstNode = -1;

    bool operator==(const CPodIndexEntry&) const = default;
};

// One open file: a stdio stream, its header in memory, and the read-only flag.
class CPodFile {
public:
    CPodFile() = default;
    virtual ~CPodFile();
    CPodFile(const CPodFile&) = delete;
    CPodFile& operator=(const CPodFile&) = delete;

    bool Create(const char* name, int32_t nodeHeaderSize, int32_t nodeDataSize);
    bool OpenReadWrite(const char* name);
    bool OpenReadOnly(const char* name);
    bool ReadHeader();
    bool WriteHeader();
    bool Flush();
    // Flush and ask the system to put the bytes on the disk.
    bool Sync();
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    bool IsGood() const { return m_file != nullptr && !m_failed; }
    bool IsReadOnly() const { return m_readOnly; }
    void ClearError();

    CPodFileHeader& GetHeader() { return m_header; }
    const CPodFileHeader& GetHeader() const { return m_header; }
    const std::string& GetName() const { return m_name; }
    // The size of the open file in bytes (-1 when it can't be told).
    int64_t GetFileSize() const;

    void SetName(const std::string& name) { m_name = name; }
    // Writes every byte of the open file, as this stream sees it, to a new file at path.
    bool CopyTo(const std::string& path);
    // Exchanges the open streams, names and headers of two files.
    void SwapWith(CPodFile& other);

protected:
    explicit CPodFile(int32_t expectedNodeHeaderSize) : m_expectedNodeHeaderSize(expectedNodeHeaderSize) {}

    bool SeekTo(int64_t offset);
    int64_t Tell() const;
    bool ReadBytes(void* buffer, size_t count);
    bool WriteBytes(const void* buffer, size_t count);
    bool ReadWord(int32_t& value);
    bool WriteWord(int32_t value);
    bool HeaderIsSound() const;

    FILE* m_file = nullptr;
    std::string m_name;
    CPodFileHeader m_header;
    bool m_readOnly = false;
    bool m_failed = false;
    // 0 accepts either kind of file.
    int32_t m_expectedNodeHeaderSize = 0;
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
