#include "foundation/pod/PodFile.h"

#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDiagnostics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

void PutWord(uint8_t* p, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int32_t GetWord(const uint8_t* p)
{
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void PutNodeHeader(uint8_t* p, const CPodNodeHeader& h)
{
    PutWord(p, h.classNumber);
    PutWord(p + 4, h.objectId);
    PutWord(p + 8, h.next);
    PutWord(p + 12, h.chunk);
}

} // namespace

// ---------------------------------------------------------------- CPodFile

CPodFile::~CPodFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool CPodFile::Create(const char* name, int32_t nodeHeaderSize, int32_t nodeDataSize)
{
    if (m_file)
        Close();
    m_header = CPodFileHeader{};
    m_header.nodeHeaderSize = nodeHeaderSize;
    m_header.nodeDataSize = nodeDataSize;
    m_file = std::fopen(name, "w+b");
    m_failed = false;
    m_readOnly = false;
    if (!m_file) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
    m_name = name;
    return true;
}

bool CPodFile::OpenReadWrite(const char* name)
{
    if (m_file)
        Close();
    m_file = std::fopen(name, "r+b");
    m_failed = false;
    m_readOnly = false;
    if (!m_file) {
        PodReport("Couldn't open open Pod file \"%s\" as read/write\n", name);
        return false;
    }
    m_name = name;
    if (!ReadHeader()) {
        PodReport("Couldn't read the file-header\n");
        Close();
        return false;
    }
    return true;
}

bool CPodFile::OpenReadOnly(const char* name)
{
    if (m_file)
        Close();
    m_file = std::fopen(name, "rb");
    m_failed = false;
    m_readOnly = true;
    if (!m_file) {
        PodReport("Couldn't open Pod file \"%s\" as read-only\n", name);
        return false;
    }
    m_name = name;
    if (!ReadHeader()) {
        PodReport("Couldn't read the Pod file-header\n");
        Close();
        return false;
    }
    return true;
}

bool CPodFile::HeaderIsSound() const
{
    const CPodFileHeader& h = m_header;
    if (std::memcmp(h.magic, "POD", 4) != 0)
        return false;
    if (h.headerSize != PodFormat::kHeaderSize)
        return false;
    if (h.format != PodFormat::kCurrentFormat && h.format != PodFormat::kOldFormat)
        return false;
    if (h.nodeCount < 0)
        return false;
    if (m_expectedNodeHeaderSize != 0 && h.nodeHeaderSize != m_expectedNodeHeaderSize)
        return false;
    if (h.nodeHeaderSize == PodFormat::kDataNodeHeaderSize)
        return h.nodeDataSize > 0 && h.nodeDataSize <= PodFormat::kMaxNodeDataSize;
    if (h.nodeHeaderSize == PodFormat::kIndexNodeHeaderSize)
        return h.nodeDataSize == 0;
    return false;
}

bool CPodFile::ReadHeader()
{
    uint8_t bytes[PodFormat::kHeaderSize];
    if (!SeekTo(0) || !ReadBytes(bytes, sizeof bytes))
        return false;
    CPodFileHeader h;
    std::memcpy(h.magic, bytes, 4);
    h.headerSize = GetWord(bytes + 4);
    h.nodeHeaderSize = GetWord(bytes + 8);
    h.nodeDataSize = GetWord(bytes + 12);
    h.format = GetWord(bytes + 16);
    h.dataVersion = GetWord(bytes + 20);
    h.saveStamp = GetWord(bytes + 24);
    h.nodeCount = GetWord(bytes + 28);
    m_header = h;
    if (!HeaderIsSound())
        return false;
    return SeekTo(m_header.headerSize);
}

bool CPodFile::WriteHeader()
{
    m_header.format = PodFormat::kCurrentFormat;
    uint8_t bytes[PodFormat::kHeaderSize];
    std::memcpy(bytes, m_header.magic, 4);
    PutWord(bytes + 4, m_header.headerSize);
    PutWord(bytes + 8, m_header.nodeHeaderSize);
    PutWord(bytes + 12, m_header.nodeDataSize);
    PutWord(bytes + 16, m_header.format);
    PutWord(bytes + 20, m_header.dataVersion);
    PutWord(bytes + 24, m_header.saveStamp);
    PutWord(bytes + 28, m_header.nodeCount);
    if (!SeekTo(0) || !WriteBytes(bytes, sizeof bytes)) {
        PodReport("Couldn't write the Pod file-header\n");
        return false;
    }
    return true;
}

bool CPodFile::Flush()
{
    if (!m_file || std::fflush(m_file) != 0) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CPodFile::Sync()
{
    if (!Flush())
        return false;
    if (::fsync(fileno(m_file)) != 0) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CPodFile::Close()
{
    if (!m_file)
        return true;
    int rc = std::fclose(m_file);
    m_file = nullptr;
    m_failed = false;
    if (rc != 0) {
        PodReport("Failed to close the Pod-file!\n");
        return false;
    }
    return true;
}

void CPodFile::ClearError()
{
    if (m_file)
        std::clearerr(m_file);
    m_failed = false;
}

int64_t CPodFile::GetFileSize() const
{
    if (!m_file)
        return -1;
    if (!m_readOnly)
        std::fflush(m_file);
    struct stat st;
    if (::fstat(fileno(m_file), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool CPodFile::CopyTo(const std::string& path)
{
    if (!m_file || (!m_readOnly && std::fflush(m_file) != 0))
        return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const int fd = fileno(m_file);
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
        at += n;
    }
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

void CPodFile::SwapWith(CPodFile& other)
{
    std::swap(m_file, other.m_file);
    std::swap(m_name, other.m_name);
    std::swap(m_header, other.m_header);
    std::swap(m_readOnly, other.m_readOnly);
    std::swap(m_failed, other.m_failed);
}

bool CPodFile::SeekTo(int64_t offset)
{
    if (!m_file || offset < 0 || fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return true;
}

int64_t CPodFile::Tell() const
{
    return m_file ? static_cast<int64_t>(ftello(m_file)) : -1;
}

bool CPodFile::ReadBytes(void* buffer, size_t count)
{
    if (!m_file)
        return false;
    if (count == 0)
        return true;
    if (std::fread(buffer, 1, count, m_file) != count) {
        // A short read (a cut-off file) fails this read only; the stream stays usable.
        std::clearerr(m_file);
        return false;
    }
    return true;
}

bool CPodFile::WriteBytes(const void* buffer, size_t count)
{
    if (!m_file || m_readOnly)
        return false;
    if (count == 0)
        return true;
    if (std::fwrite(buffer, 1, count, m_file) != count) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CPodFile::ReadWord(int32_t& value)
{
    uint8_t b[4];
    if (!ReadBytes(b, 4))
        return false;
    value = GetWord(b);
    return true;
}

bool CPodFile::WriteWord(int32_t value)
{
    uint8_t b[4];
    PutWord(b, value);
    return WriteBytes(b, 4);
}

// ---------------------------------------------------------------- CPodDataFile

bool CPodDataFile::CreateDataFile(const char* name, int32_t nodeDataSize)
{
    if (nodeDataSize <= 0 || nodeDataSize > PodFormat::kMaxNodeDataSize) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
    return Create(name, PodFormat::kDataNodeHeaderSize, nodeDataSize);
}

int64_t CPodDataFile::GetNodeOffset(int32_t n) const
{
    return static_cast<int64_t>(m_header.headerSize) +
           static_cast<int64_t>(n) * (static_cast<int64_t>(m_header.nodeHeaderSize) + m_header.nodeDataSize);
}

bool CPodDataFile::SeekToNode(int32_t n)
{
    // A node may be sought up to the node count: that slot is the next to append.
    if (n < 0 || n > m_header.nodeCount || !SeekTo(GetNodeOffset(n))) {
        PodReport("Can't seek to node %d\n", n);
        return false;
    }
    return true;
}

bool CPodDataFile::SeekToNodeData(int32_t n)
{
    if (n < 0 || n > m_header.nodeCount || !SeekTo(GetNodeOffset(n) + m_header.nodeHeaderSize)) {
        PodReport("Can't seek to the data portion of node %d\n", n);
        return false;
    }
    return true;
}

bool CPodDataFile::SeekToMetaData()
{
    if (m_header.format == PodFormat::kOldFormat)
        return true;
    if (!SeekTo(GetMetaDataOffset())) {
        PodReport("Can't seek to the start of the meta data\n");
        return false;
    }
    return true;
}

bool CPodDataFile::ReadNodeHeader(int32_t n, CPodNodeHeader& header)
{
    uint8_t b[16];
    if (n < 0 || n >= m_header.nodeCount || !SeekToNode(n) || !ReadBytes(b, sizeof b)) {
        PodReport("Failed reading the node-header of node %d\n", n);
        return false;
    }
    header = {GetWord(b), GetWord(b + 4), GetWord(b + 8), GetWord(b + 12)};
    return true;
}

bool CPodDataFile::WriteNodeHeader(int32_t n, const CPodNodeHeader& header)
{
    uint8_t b[16];
    PutNodeHeader(b, header);
    if (n < 0 || n >= m_header.nodeCount || !SeekToNode(n) || !WriteBytes(b, sizeof b)) {
        PodReport("Failed writing the node-header of node %d\n", n);
        return false;
    }
    return true;
}

bool CPodDataFile::WriteNode(int32_t n, const CPodNodeHeader& header, const uint8_t* bytes, int32_t count)
{
    const int32_t size = m_header.nodeDataSize;
    if (count < 0 || count > size || !SeekToNode(n)) {
        PodReport("Failed writing node %d to Pod data-file\n", n);
        return false;
    }
    const bool append = n == m_header.nodeCount;
    // A header that counts more slots than the file holds would make an append leave a
    // hole up to where its count says the file ends.
    if (append && GetNodeOffset(n) > std::max<int64_t>(GetFileSize(), m_header.headerSize)) {
        PodReport("Failed writing node %d to Pod data-file\n", n);
        return false;
    }
    std::vector<uint8_t> slot(16 + static_cast<size_t>(append ? size : count), 0);
    PutNodeHeader(slot.data(), header);
    if (count > 0)
        std::memcpy(slot.data() + 16, bytes, static_cast<size_t>(count));
    if (!WriteBytes(slot.data(), slot.size())) {
        PodReport("Failed writing node %d to Pod data-file\n", n);
        return false;
    }
    if (append)
        ++m_header.nodeCount;
    return true;
}

bool CPodDataFile::ReadNode(int32_t n, CPodNodeHeader& header, uint8_t* buffer)
{
    if (!ReadNodeHeader(n, header))
        return false;
    if (!ReadBytes(buffer, static_cast<size_t>(m_header.nodeDataSize))) {
        PodReport("Failed reading node %d from the Pod data-file\n", n);
        return false;
    }
    return true;
}

bool CPodDataFile::ReadMetaRecord(int32_t& key, std::vector<uint8_t>& body)
{
    if (m_header.format == PodFormat::kOldFormat)
        return false;
    int32_t k = 0;
    int32_t length = 0;
    if (!ReadWord(k) || k == PodFormat::kEndOfMetaData || !ReadWord(length)) {
        ClearError();
        return false;
    }
    // The length is checked against what the file still holds before anything is allocated.
    const uint32_t size = static_cast<uint32_t>(length);
    const int64_t remaining = GetFileSize() - Tell();
    if (remaining < 0 || static_cast<int64_t>(size) > remaining) {
        ClearError();
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!ReadBytes(bytes.data(), size)) {
        ClearError();
        return false;
    }
    key = k;
    body = std::move(bytes);
    return true;
}

bool CPodDataFile::WriteMetaRecord(int32_t key, const uint8_t* bytes, uint32_t size)
{
    return WriteWord(key) && WriteWord(static_cast<int32_t>(size)) && WriteBytes(bytes, size);
}

bool CPodDataFile::WriteEndOfMetaData()
{
    return WriteWord(PodFormat::kEndOfMetaData);
}

bool CPodDataFile::ReadMetaRecord(int32_t& key, CPodBlob& body)
{
    std::vector<uint8_t> bytes;
    if (!ReadMetaRecord(key, bytes))
        return false;
    return body.Set(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CPodDataFile::WriteMetaRecord(int32_t key, const CPodBlob& body)
{
    return WriteMetaRecord(key, body.GetData(), body.GetSize());
}

bool CPodDataFile::FreeChain(int32_t classNumber, int32_t objectId, int32_t first, int32_t& freeHead)
{
    const int32_t previousHead = freeHead;
    int32_t n = first;
    int32_t chunk = 0;
    // Chunk numbers rise along a chain, so a looping chain fails the header test;
    // the count bound is a second guard.
    while (n != -1) {
        CPodNodeHeader h;
        if (chunk > m_header.nodeCount || !ReadNodeHeader(n, h)) {
            PodReport("Couldn't read a supposedly deleted node\n");
            return false;
        }
        if (h.classNumber != classNumber || h.objectId != objectId || h.chunk != chunk) {
            PodReport("Header of a deleted node is not a valid deleted-node header\n");
            return false;
        }
        const CPodNodeHeader freed{0, -1, h.next == -1 ? previousHead : h.next, -1};
        if (!WriteNodeHeader(n, freed)) {
            PodReport("Couldn't rewrite a deleted node\n");
            return false;
        }
        freeHead = first;
        n = h.next;
        ++chunk;
    }
    return true;
}

int32_t CPodDataFile::TakeNode(int32_t& freeHead, int32_t& lastNode)
{
    if (freeHead != -1) {
        CPodNodeHeader h;
        if (!ReadNodeHeader(freeHead, h)) {
            PodReport("Couldn't read a node header in a chain of deleted nodes!\n");
        } else if (!h.IsFree()) {
            PodReport("Node-header of a deleted node is invalid\n");
        } else {
            const int32_t taken = freeHead;
            freeHead = h.next;
            // A free node that links to itself (a damaged file) would be handed out twice
            // before it is written; a link outside the slots leads nowhere.
            if (freeHead == taken || freeHead < -1 || freeHead >= m_header.nodeCount)
                freeHead = -1;
            return taken;
        }
    }
    // No slot number is left (only a damaged count gets here): the write fails.
    if (lastNode == INT32_MAX)
        return -1;
    return ++lastNode;
}

bool CPodDataFile::WriteChain(int32_t classNumber, int32_t objectId, const uint8_t* bytes, size_t size,
                              int32_t& freeHead, int32_t& lastNode, int32_t& firstNode)
{
    const size_t chunkSize = static_cast<size_t>(m_header.nodeDataSize);
    firstNode = TakeNode(freeHead, lastNode);
    int32_t current = firstNode;
    size_t offset = 0;
    int32_t chunk = 0;
    // An empty stored form still gets one node (chunk 0, next -1), so that it reads back.
    for (;;) {
        const size_t count = std::min(chunkSize, size - offset);
        const bool last = offset + count >= size;
        const int32_t next = last ? -1 : TakeNode(freeHead, lastNode);
        if (!WriteNode(current, {classNumber, objectId, next, chunk}, bytes + offset, static_cast<int32_t>(count)))
            return false;
        offset += count;
        ++chunk;
        if (last)
            return true;
        current = next;
    }
}

bool CPodDataFile::ReadChain(int32_t classNumber, int32_t objectId, int32_t first, std::vector<uint8_t>& out)
{
    out.clear();
    const size_t chunkSize = static_cast<size_t>(m_header.nodeDataSize);
    std::vector<uint8_t> payload(chunkSize);
    int32_t n = first;
    int32_t chunk = 0;
    if (n == -1) {
        PodReport("Failed reading node %d from the Pod data-file\n", n);
        return false;
    }
    while (n != -1) {
        CPodNodeHeader h;
        if (chunk > m_header.nodeCount || !ReadNode(n, h, payload.data()))
            return false;
        if (h.classNumber != classNumber || h.objectId != objectId || h.chunk != chunk) {
            PodReport("Data-node header is not associated with the object being read\n");
            return false;
        }
        out.insert(out.end(), payload.begin(), payload.end());
        n = h.next;
        ++chunk;
    }
    return true;
}

// ---------------------------------------------------------------- CPodIndexFile

bool CPodIndexFile::Open(const char* name)
{
    if (!OpenReadOnly(name))
        return false;
    const int64_t needed =
        PodFormat::kHeaderSize + static_cast<int64_t>(m_header.nodeCount) * PodFormat::kIndexEntrySize;
    if (m_header.nodeCount < 1 || GetFileSize() < needed) {
        PodReport("Couldn't read the Pod file-header\n");
        Close();
        return false;
    }
    return true;
}

bool CPodIndexFile::ReadEntry(int32_t i, CPodIndexEntry& entry)
{
    uint8_t b[PodFormat::kIndexEntrySize];
    if (i < 0 || i >= m_header.nodeCount ||
        !SeekTo(PodFormat::kHeaderSize + static_cast<int64_t>(i) * PodFormat::kIndexEntrySize) ||
        !ReadBytes(b, sizeof b)) {
        PodReport("Failed reading node %d to the Pod index-file\n", i);
        return false;
    }
    entry = {GetWord(b), GetWord(b + 4), GetWord(b + 8)};
    return true;
}

int32_t PodNewSaveStamp()
{
    const uint32_t t = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t r = static_cast<uint32_t>(std::rand());
    return static_cast<int32_t>(((t & 0x7FFFu) << 16) | (r & 0xFFFFu));
}
