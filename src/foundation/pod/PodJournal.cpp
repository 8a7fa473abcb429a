#include "foundation/pod/PodJournal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system_files.h"

namespace {

constexpr uint8_t kMagic[4] = {'P', 'O', 'D', 'J'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr size_t kRangeHeaderSize = 12;
constexpr size_t kCheckSize = 8;
// A journal holds at most the bytes of the file it belongs to and a little per
// range; one far larger than its file is not a journal of it.
constexpr int64_t kMaxJournal = int64_t{1} << 36;

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutAt(uint8_t* p, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t Get(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Catches a journal cut short or torn by a crash, not deliberate forgery.
uint64_t Check(const uint8_t* p, size_t size)
{
    uint64_t h = 0xcbf29ce484222325ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        h = (h ^ Get(p + i, 8)) * 0x100000001b3ull;
    uint64_t tail = 0;
    for (int shift = 0; i < size; ++i, shift += 8)
        tail |= static_cast<uint64_t>(p[i]) << shift;
    h = (h ^ tail) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

bool ReadWhole(platform::FileCalls& fs, int fd, std::vector<uint8_t>& out)
{
    const int64_t size = fs.Size(fd);
    if (size < 0 || size > kMaxJournal)
        return false;
    out.resize(static_cast<size_t>(size));
    return size == 0 || fs.ReadAt(fd, out.data(), out.size(), 0) == static_cast<long>(size);
}

} // namespace

namespace PodJournal {

bool Disarm(platform::FileCalls& fs, const std::string& journalPath)
{
    if (fs.Unlink(journalPath.c_str()))
        return true;
    // An empty journal is an unfinished one, which nobody acts on.
    const int fd = fs.Open(journalPath.c_str(), O_WRONLY, 0);
    if (fd < 0)
        return false;
    const bool ok = fs.Truncate(fd, 0) && fs.Sync(fd);
    fs.Close(fd);
    return ok;
}

std::string PathFor(const std::string& podPath)
{
    // Through a symbolic link the journal lies beside the file the link leads to.
    std::string path = podPath;
    if (char* real = ::realpath(podPath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return path + "-journal";
}

Writer::Writer(int64_t fileSize)
{
    m_bytes.insert(m_bytes.end(), kMagic, kMagic + 4);
    Put(m_bytes, kVersion, 4);
    Put(m_bytes, static_cast<uint64_t>(fileSize), 8);
    Put(m_bytes, 0, 4);
    Put(m_bytes, 0, 4);
}

void Writer::Add(int64_t offset, const uint8_t* bytes, size_t count)
{
    Put(m_bytes, static_cast<uint64_t>(offset), 8);
    Put(m_bytes, count, 4);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    ++m_count;
}

const std::vector<uint8_t>& Writer::Finish()
{
    PutAt(m_bytes.data() + 16, m_count, 4);
    const uint64_t check = Check(m_bytes.data(), m_bytes.size());
    Put(m_bytes, check, 8);
    return m_bytes;
}

uint64_t CheckOf(const uint8_t* bytes, size_t size)
{
    return Check(bytes, size);
}

bool Decode(const uint8_t* bytes, size_t size, CPodJournalContents& out)
{
    if (size < kHeaderSize + kCheckSize || std::memcmp(bytes, kMagic, 4) != 0 || Get(bytes + 4, 4) != kVersion ||
        Get(bytes + 20, 4) != 0)
        return false;
    const size_t body = size - kCheckSize;
    if (Check(bytes, body) != Get(bytes + body, 8))
        return false;
    const int64_t fileSize = static_cast<int64_t>(Get(bytes + 8, 8));
    const uint32_t count = static_cast<uint32_t>(Get(bytes + 16, 4));
    if (fileSize < 0 || count > (body - kHeaderSize) / kRangeHeaderSize)
        return false;
    CPodJournalContents contents;
    contents.fileSize = fileSize;
    contents.ranges.reserve(count);
    size_t at = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (body - at < kRangeHeaderSize)
            return false;
        const int64_t offset = static_cast<int64_t>(Get(bytes + at, 8));
        const uint32_t length = static_cast<uint32_t>(Get(bytes + at + 8, 4));
        at += kRangeHeaderSize;
        if (offset < 0 || length > body - at || offset > fileSize || static_cast<int64_t>(length) > fileSize - offset)
            return false;
        contents.ranges.push_back({offset, std::vector<uint8_t>(bytes + at, bytes + at + length)});
        at += length;
    }
    if (at != body)
        return false;
    out = std::move(contents);
    return true;
}

Recovery Recover(const std::string& podPath)
{
    const std::string journalPath = PathFor(podPath);
    struct stat st;
    if (::lstat(journalPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Recovery::kNone;
    platform::FileCalls& fs = platform::Files();
    const int journal = fs.Open(journalPath.c_str(), O_RDONLY, 0);
    if (journal < 0)
        return Recovery::kFailed;
    std::vector<uint8_t> bytes;
    const bool read = ReadWhole(fs, journal, bytes);
    fs.Close(journal);
    if (!read)
        return Recovery::kFailed;
    CPodJournalContents contents;
    if (!Decode(bytes.data(), bytes.size(), contents)) {
        // Never finished, so never acted on: harmless even where it can't be removed.
        fs.Unlink(journalPath.c_str());
        return Recovery::kDiscarded;
    }

    const int file = fs.Open(podPath.c_str(), O_RDWR, 0);
    if (file < 0)
        return Recovery::kFailed;
    // A save never makes its file shorter: a journal of a larger file is another
    // file's, and is left alone with the file.
    const int64_t size = fs.Size(file);
    if (size < 0 || contents.fileSize > size) {
        fs.Close(file);
        return Recovery::kFailed;
    }
    bool ok = true;
    for (const CPodJournalRange& r : contents.ranges)
        ok = ok && fs.WriteAt(file, r.bytes.data(), r.bytes.size(), r.offset);
    ok = ok && fs.Truncate(file, contents.fileSize) && fs.Sync(file);
    fs.Close(file);
    // Removed only once the old bytes are on the disk: until then it can be replayed.
    if (!ok)
        return Recovery::kFailed;
    return Disarm(fs, journalPath) ? Recovery::kRolledBack : Recovery::kFailed;
}

} // namespace PodJournal
