#include "foundation/pod/PodJournal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "foundation/pod/PodDiagnostics.h"
#include "platform/system_files.h"

namespace {

constexpr uint8_t kMagic[4] = {'P', 'O', 'D', 'J'};
constexpr uint32_t kVersion = 3;
// Named its file by device and inode, and wrote the save stamp with the rest.
constexpr uint32_t kDeviceVersion = 2;
constexpr size_t kHeaderCheckAt = 112;
constexpr size_t kCountAt = 104;
constexpr size_t kRangeHeaderSize = 12;
constexpr size_t kCheckSize = 8;
constexpr size_t kPiece = 1 << 20;
// The saves journal at most one range per page of the old file.
constexpr int64_t kJournalPageSize = 4096;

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

// Catches a journal cut short or torn by a crash, not deliberate forgery. Fed in
// pieces of any size; the total size must be known at the start.
class Checker {
public:
    explicit Checker(uint64_t size) : m_h(0xcbf29ce484222325ull ^ size) {}
    void Add(const uint8_t* p, size_t n)
    {
        while (n > 0) {
            if (m_carried == 0 && n >= 8) {
                m_h = (m_h ^ Get(p, 8)) * 0x100000001b3ull;
                p += 8;
                n -= 8;
                continue;
            }
            m_carry |= static_cast<uint64_t>(*p++) << (8 * m_carried);
            --n;
            if (++m_carried == 8) {
                m_h = (m_h ^ m_carry) * 0x100000001b3ull;
                m_carry = 0;
                m_carried = 0;
            }
        }
    }
    uint64_t Done()
    {
        const uint64_t h = (m_h ^ m_carry) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }

private:
    uint64_t m_h;
    uint64_t m_carry = 0;
    int m_carried = 0;
};

uint64_t Check(const uint8_t* p, size_t size)
{
    Checker checker(size);
    checker.Add(p, size);
    return checker.Done();
}

// What a journal's bytes are.
enum class Kind {
    kUnfinished, // never armed: its file was never touched
    kForeign,    // not a journal this program plays back
    kDamaged,    // armed, but fails its checks
    kWhole,
};

// Reads the bytes of a journal at an offset: every byte or false.
using Source = std::function<bool(int64_t at, uint8_t* out, size_t n)>;
// Receives the old bytes of each range in pieces, the first piece of a range (which
// may be empty) marked.
using Sink = std::function<bool(int64_t fileOffset, const uint8_t* bytes, size_t n, bool first)>;

void ReadIdentity(const uint8_t* h, CPodJournalIdentity& id)
{
    id.version = static_cast<uint32_t>(Get(h + 4, 4));
    id.oldSize = static_cast<int64_t>(Get(h + 8, 8));
    id.newSize = static_cast<int64_t>(Get(h + 16, 8));
    std::memcpy(id.oldHeader, h + 40, 32);
    std::memcpy(id.newHeader, h + 72, 32);
}

// The kind of the journal of size bytes from source, its identity, and its range
// count. Only the header is read.
Kind ReadHead(const Source& source, int64_t size, CPodJournalIdentity& id, uint32_t& count)
{
    uint8_t h[PodJournal::kHeaderSize] = {};
    const size_t have = static_cast<size_t>(std::min<int64_t>(size, PodJournal::kHeaderSize));
    if (have > 0 && !source(0, h, have))
        return Kind::kDamaged;
    if (size < 4 || std::memcmp(h, "PODu", 4) == 0 ||
        std::all_of(h, h + have, [](uint8_t b) { return b == 0; }))
        return Kind::kUnfinished;
    if (std::memcmp(h, kMagic, 4) != 0)
        return Kind::kForeign;
    // The first version named no file: nothing tells whose it is.
    if (size >= 8 && Get(h + 4, 4) != kVersion && Get(h + 4, 4) != kDeviceVersion)
        return Kind::kForeign;
    if (size < static_cast<int64_t>(PodJournal::kHeaderSize + kCheckSize))
        return Kind::kDamaged;
    if (Check(h, kHeaderCheckAt) != Get(h + kHeaderCheckAt, 8) || Get(h + kCountAt + 4, 4) != 0)
        return Kind::kDamaged;
    ReadIdentity(h, id);
    count = static_cast<uint32_t>(Get(h + kCountAt, 4));
    if (id.oldSize < 0 || id.newSize < id.oldSize)
        return Kind::kDamaged;
    return Kind::kWhole;
}

// Walks the ranges after the header, feeding the check and, when given, the sink;
// false when the journal is not whole.
bool WalkBody(const Source& source, int64_t size, const CPodJournalIdentity& id, uint32_t count, const Sink& sink)
{
    const int64_t body = size - static_cast<int64_t>(kCheckSize);
    Checker checker(static_cast<uint64_t>(body));
    std::vector<uint8_t> piece(std::min<size_t>(kPiece, static_cast<size_t>(std::max<int64_t>(body, 16))));
    if (!source(0, piece.data(), PodJournal::kHeaderSize))
        return false;
    checker.Add(piece.data(), PodJournal::kHeaderSize);
    int64_t at = PodJournal::kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (body - at < static_cast<int64_t>(kRangeHeaderSize))
            return false;
        uint8_t rh[kRangeHeaderSize];
        if (!source(at, rh, sizeof rh))
            return false;
        checker.Add(rh, sizeof rh);
        at += kRangeHeaderSize;
        const int64_t offset = static_cast<int64_t>(Get(rh, 8));
        const int64_t length = static_cast<int64_t>(Get(rh + 8, 4));
        if (offset < 0 || length > body - at || offset > id.oldSize || length > id.oldSize - offset)
            return false;
        if (sink && !sink(offset, nullptr, 0, true))
            return false;
        for (int64_t done = 0; done < length;) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(length - done, static_cast<int64_t>(piece.size())));
            if (!source(at, piece.data(), n))
                return false;
            checker.Add(piece.data(), n);
            if (sink && !sink(offset + done, piece.data(), n, false))
                return false;
            at += static_cast<int64_t>(n);
            done += static_cast<int64_t>(n);
        }
    }
    if (at != body)
        return false;
    uint8_t check[kCheckSize];
    return source(body, check, sizeof check) && checker.Done() == Get(check, 8);
}

// The largest journal a file of this size can have: its old bytes, a range header
// per page and the header and check.
int64_t LargestJournalFor(int64_t fileSize)
{
    return static_cast<int64_t>(PodJournal::kHeaderSize + kCheckSize) + fileSize +
           static_cast<int64_t>(kRangeHeaderSize) * (fileSize / kJournalPageSize + 2);
}

// Whether a journal names the file fd, as it is now.
bool BelongsTo(const CPodJournalIdentity& id, int fd, int64_t size)
{
    uint8_t header[32] = {};
    const long got = platform::Files().ReadAt(fd, header, sizeof header, 0);
    return got == static_cast<long>(std::min<int64_t>(32, std::max<int64_t>(size, 0))) &&
           PodJournal::Matches(id, size, header);
}

// A free name beside the journal for setting it aside.
std::string StaleName(const std::string& journalPath)
{
    struct stat st;
    std::string name = journalPath + ".stale";
    for (int i = 1; ::lstat(name.c_str(), &st) == 0 && i < 1000; ++i)
        name = journalPath + "." + std::to_string(i) + ".stale";
    return name;
}

bool SetAside(const std::string& journalPath, std::string& asName)
{
    platform::FileCalls& fs = platform::Files();
    asName = StaleName(journalPath);
    if (!fs.Rename(journalPath.c_str(), asName.c_str()))
        return false;
    fs.SyncFolder(platform::FolderOfPath(journalPath));
    return true;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::atomic<int>& Wait()
{
    static std::atomic<int> ms{10000};
    return ms;
}

} // namespace

namespace PodLocks {
int WaitMs() { return Wait().load(std::memory_order_relaxed); }
void SetWaitMs(int ms) { Wait().store(ms, std::memory_order_relaxed); }
} // namespace PodLocks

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

Armed WriteArmed(platform::FileCalls& fs, const std::string& journalPath, const std::vector<uint8_t>& bytes,
                 unsigned mode)
{
    const int fd = fs.Open(journalPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        return Armed::kNoRoom;
    std::vector<uint8_t> unarmed = bytes;
    std::memcpy(unarmed.data(), "PODu", 4);
    bool ok = fs.WriteAt(fd, unarmed.data(), unarmed.size(), 0) && fs.Sync(fd);
    // The folder entry too: a journal must not vanish from under a file it may restore.
    ok = ok && fs.SyncFolder(platform::FolderOfPath(journalPath));
    ok = ok && fs.WriteAt(fd, bytes.data(), 4, 0) && fs.Sync(fd);
    fs.Close(fd);
    if (!ok)
        fs.Unlink(journalPath.c_str());
    return ok ? Armed::kYes : Armed::kFailed;
}

std::string PathFor(const std::string& podPath)
{
    // Through a symbolic link the journal lies beside the file the link leads to.
    std::string path = podPath;
    if (char* real = ::realpath(podPath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return PathBeside(path);
}

Writer::Writer(const CPodJournalIdentity& id)
{
    m_bytes.insert(m_bytes.end(), kMagic, kMagic + 4);
    Put(m_bytes, kVersion, 4);
    Put(m_bytes, static_cast<uint64_t>(id.oldSize), 8);
    Put(m_bytes, static_cast<uint64_t>(id.newSize), 8);
    Put(m_bytes, 0, 8);
    Put(m_bytes, 0, 8);
    m_bytes.insert(m_bytes.end(), id.oldHeader, id.oldHeader + 32);
    m_bytes.insert(m_bytes.end(), id.newHeader, id.newHeader + 32);
    Put(m_bytes, 0, 4);
    Put(m_bytes, 0, 4);
    Put(m_bytes, 0, 8);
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
    PutAt(m_bytes.data() + kCountAt, m_count, 4);
    PutAt(m_bytes.data() + kHeaderCheckAt, Check(m_bytes.data(), kHeaderCheckAt), 8);
    const uint64_t check = Check(m_bytes.data(), m_bytes.size());
    Put(m_bytes, check, 8);
    return m_bytes;
}

uint64_t CheckOf(const uint8_t* bytes, size_t size)
{
    return Check(bytes, size);
}

bool Matches(const CPodJournalIdentity& id, int64_t size, const uint8_t* header)
{
    // A save never makes its file shorter, and stops at its new size.
    if (size < id.oldSize || size > id.newSize)
        return false;
    const size_t got = static_cast<size_t>(std::min<int64_t>(32, size));
    for (size_t i = 0; i < got; ++i)
        if (header[i] != id.oldHeader[i] && header[i] != id.newHeader[i])
            return false;
    if (got < kStampAt + kStampSize)
        return true;
    // Byte by byte a later stamp could still pass: the stamp is the old one, the
    // new one, or the new one's first bytes over the old one's rest.
    const uint8_t* stamp = header + kStampAt;
    size_t written = 0;
    while (written < kStampSize && stamp[written] == id.newHeader[kStampAt + written])
        ++written;
    return std::memcmp(stamp + written, id.oldHeader + kStampAt + written, kStampSize - written) == 0;
}

bool Decode(const uint8_t* bytes, size_t size, CPodJournalContents& out)
{
    const Source source = [&](int64_t at, uint8_t* to, size_t n) {
        if (at < 0 || static_cast<uint64_t>(at) > size || n > size - static_cast<size_t>(at))
            return false;
        std::memcpy(to, bytes + at, n);
        return true;
    };
    CPodJournalContents contents;
    uint32_t count = 0;
    if (ReadHead(source, static_cast<int64_t>(size), contents.identity, count) != Kind::kWhole)
        return false;
    if (count > (size - kHeaderSize - kCheckSize) / kRangeHeaderSize)
        return false;
    const Sink sink = [&](int64_t offset, const uint8_t* p, size_t n, bool first) {
        if (first)
            contents.ranges.push_back({offset, {}});
        else
            contents.ranges.back().bytes.insert(contents.ranges.back().bytes.end(), p, p + n);
        return true;
    };
    if (!WalkBody(source, static_cast<int64_t>(size), contents.identity, count, sink))
        return false;
    contents.fileSize = contents.identity.oldSize;
    out = std::move(contents);
    return true;
}

RecoveryResult Recover(const std::string& podPath, bool mayWrite, int fileFd, bool resolved)
{
    RecoveryResult result;
    const std::string journalPath = resolved ? PathBeside(podPath) : PathFor(podPath);
    struct stat st;
    if (::lstat(journalPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return result;
    platform::FileCalls& fs = platform::Files();
    auto fail = [&](Recovery what, std::string message) {
        result.what = what;
        result.message = std::move(message);
        PodReport("%s\n", result.message.c_str());
        return result;
    };
    // Sets the journal aside (when allowed) with what to tell.
    auto setAside = [&](Recovery otherwise, const char* why, bool fileUsable) {
        if (!mayWrite) {
            result.what = fileUsable ? Recovery::kIgnored : otherwise;
            if (!fileUsable)
                result.message = why;
            return result;
        }
        std::string asName;
        if (!SetAside(journalPath, asName))
            return fail(Recovery::kFailed, std::string(why) + "; it could not be set aside");
        result.what = fileUsable ? Recovery::kSetAside : otherwise;
        result.message = std::string(why) + "; it was kept as " + Quoted(asName);
        PodReport("%s\n", result.message.c_str());
        return result;
    };

    try {
        const int journal = fs.Open(journalPath.c_str(), O_RDONLY, 0);
        if (journal < 0)
            return fail(Recovery::kFailed, "the journal of an interrupted save of this file cannot be read");
        struct Closer {
            int fd;
            ~Closer()
            {
                if (fd >= 0)
                    platform::Files().Close(fd);
            }
        } closeJournal{journal};
        const int64_t size = fs.Size(journal);
        const Source source = [&](int64_t at, uint8_t* to, size_t n) {
            return fs.ReadAt(journal, to, n, at) == static_cast<long>(n);
        };
        CPodJournalIdentity id;
        uint32_t count = 0;
        const Kind kind = size < 0 ? Kind::kDamaged : ReadHead(source, size, id, count);
        if (kind == Kind::kUnfinished) {
            // Never finished, so never acted on: harmless even where it can't be removed.
            if (mayWrite)
                fs.Unlink(journalPath.c_str());
            result.what = mayWrite ? Recovery::kDiscarded : Recovery::kIgnored;
            return result;
        }
        if (kind == Kind::kForeign)
            return setAside(Recovery::kSetAside, "a file beside this one is not a journal of its saves", true);

        const int file = fileFd >= 0 ? fileFd : fs.Open(podPath.c_str(), mayWrite ? O_RDWR : O_RDONLY, 0);
        if (file < 0) {
            // A journal whose file is gone restores nothing.
            if (errno == ENOENT)
                return setAside(Recovery::kSetAside, "the journal of a file that is gone was found", true);
            return fail(Recovery::kFailed, "the file of an interrupted save cannot be opened to recover it");
        }
        struct Closer closeFile{fileFd >= 0 ? -1 : file};
        const int64_t fileSize = fs.Size(file);
        if (kind == Kind::kDamaged)
            return setAside(Recovery::kDamaged,
                            "the journal of an interrupted save of this file is damaged, so the file may be "
                            "incomplete and cannot be restored",
                            false);
        if (fileSize < 0 || !BelongsTo(id, file, fileSize))
            return setAside(Recovery::kSetAside, "the journal beside this file belongs to another file", true);
        // One far larger than its file holds more than a save of it could.
        if (size > LargestJournalFor(fileSize))
            return setAside(Recovery::kSetAside, "the journal beside this file is too large to belong to it", true);
        if (!WalkBody(source, size, id, count, nullptr))
            return setAside(Recovery::kDamaged,
                            "the journal of an interrupted save of this file is damaged, so the file may be "
                            "incomplete and cannot be restored",
                            false);
        if (!mayWrite) {
            result.what = Recovery::kInterrupted;
            result.message = "a save of this file was interrupted; open it for writing to recover it";
            return result;
        }
        const Sink sink = [&](int64_t offset, const uint8_t* p, size_t n, bool) {
            return n == 0 || fs.WriteAt(file, p, n, offset);
        };
        // Nobody may read the file while it is mended.
        if (!platform::LockByte(file, PodLocks::kReadByte, platform::ByteLock::kExclusive, PodLocks::WaitMs()))
            return fail(Recovery::kFailed, "a save of this file was interrupted, and the file is open elsewhere; "
                                           "close it there to recover it");
        // The old bytes back, then the interrupted save's stamp: the next save counts
        // on from it, so that no later save writes the stamp this journal names.
        bool ok = WalkBody(source, size, id, count, sink) && fs.Truncate(file, id.oldSize) && fs.Sync(file);
        if (ok && id.oldSize >= static_cast<int64_t>(kStampAt + kStampSize) &&
            std::memcmp(id.oldHeader + kStampAt, id.newHeader + kStampAt, kStampSize) != 0)
            ok = fs.WriteAt(file, id.newHeader + kStampAt, kStampSize, kStampAt) && fs.Sync(file);
        // Removed only once the old bytes are on the disk: until then it can be replayed.
        ok = ok && Disarm(fs, journalPath);
        if (!ok)
            return fail(Recovery::kFailed, "a save of this file was interrupted, and the file could not be restored");
        result.what = Recovery::kRolledBack;
        return result;
    } catch (const std::bad_alloc&) {
        return fail(Recovery::kFailed, "the journal of an interrupted save of this file cannot be read");
    }
}

} // namespace PodJournal
