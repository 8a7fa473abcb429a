/*
 * Stores fixed-size node slots and trailing meta records in a file, with buffering and crash-proof
 * saves in place. Reads go through a window and neighbouring writes gather in a run; after
 * BeginStaging, writes go to pages in memory instead, until they are committed through a journal,
 * committed through a renamed copy, or discarded. Window, run and pages describe the same bytes,
 * so a path that touches one flushes, patches or drops the others. On top of this, CPodDataFile
 * links slots into object chains and a free list and rewrites only the meta data bytes that
 * changed, while CPodIndexFile reads a flat table of entries.
 */
#include "foundation/pod/PodFile.h"

#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDiagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <utility>

#include "foundation/pod/PodJournal.h"
#include "platform/system.h"
#include "platform/system_files.h"

namespace {

// Stores the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01,
// and -1 becomes four FF bytes. GetWord is the inverse.
void FilePutWord(uint8_t* p, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int32_t GetWord(const uint8_t* p)
{
    // Put together in unsigned arithmetic, since shifting a byte of 0x80 or more into the top of a
    // signed int is not well defined in older C++.
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void AppendWordTo(std::vector<uint8_t>& out, int32_t value)
{
    uint8_t b[4];
    FilePutWord(b, value);
    out.insert(out.end(), b, b + 4);
}

void PutNodeHeader(uint8_t* p, const CPodNodeHeader& h)
{
    FilePutWord(p, h.classNumber);
    FilePutWord(p + 4, h.objectId);
    FilePutWord(p + 8, h.next);
    FilePutWord(p + 12, h.chunk);
}

} // namespace

// ---------------------------------------------------------------- CPodFile

namespace {

// Reads that continue where the window ends take this much; others a page.
constexpr size_t kWindowSize = 64 * 1024;
// Both the alignment of a window filled after a jump and the unit of staging; Staged::pages is
// keyed by offset divided by this.
constexpr int64_t kPageSize = 4096;
// Writes gather up to this much before they go to the file.
constexpr size_t kRunSize = 256 * 1024;
constexpr size_t kCopyChunk = 1024 * 1024;

// A new file beside target that nobody else has: its descriptor, and its name in name.
// It stays locked while the descriptor is open, and the files of the same names that
// killed saves left behind go first.
int MakeFileBeside(const std::string& target, std::string& name)
{
    const size_t slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The new file has to lie in the target's own folder, because a rename cannot cross file
    // systems. With a folder of "maps", the target "maps/a.pod" gives the stem "maps/.a.pod.".
    const std::string stem = platform::FolderOfPath(target) + "/." + base + ".";
    platform::RemoveStaleTemporaries(stem + "XXXXXX");
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static uint32_t counter = 0;
    // Process id and time make two programs start from different names, and the counter makes
    // repeated calls within one program differ.
    uint32_t seed = static_cast<uint32_t>(::getpid()) * 2654435761u ^ static_cast<uint32_t>(std::time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t v = seed + 40503u * ++counter;
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i) {
            candidate.push_back(kLetters[v % 36]);
            v = v / 36 + 0x9E3779B9u * static_cast<uint32_t>(i + 1);
        }
        // O_EXCL makes the open fail when the name exists, so a file opened here is one this call
        // created. A file that cannot be locked afterwards is passed over for another name.
        const int fd = platform::Files().Open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 && !platform::LockAsTemporary(fd)) {
            platform::Files().Close(fd);
            continue;
        }
        if (fd >= 0) {
            name = candidate;
            // The new file takes the permissions of the one it replaces.
            struct stat st;
            if (::stat(target.c_str(), &st) == 0)
                ::fchmod(fd, st.st_mode & 07777);
            return fd;
        }
        // Another name helps only against a name that is taken; a full disk or a forbidden folder
        // would fail again in the same way.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Equal stretches are passed over a block at a time, then a word.
constexpr size_t kCompareBlock = 256;

// Where two runs of count bytes first differ (count: nowhere).
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t count)
{
    // Narrows down in blocks, then words, then bytes. With 600 bytes that differ at 300 alone, the
    // block at 0 is passed, the block at 256 stops the first loop, the words from 256 to 295 are
    // passed, the word at 296 stops the second, and the last loop ends at 300.
    size_t at = 0;
    while (at + kCompareBlock <= count && std::memcmp(a + at, b + at, kCompareBlock) == 0)
        at += kCompareBlock;
    for (; at + 8 <= count; at += 8) {
        uint64_t x;
        uint64_t y;
        // Copied instead of read through a cast pointer, because neither address need be aligned
        // to 8.
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y)
            break;
    }
    while (at < count && a[at] == b[at])
        ++at;
    return at;
}

// One past where two runs of count bytes last differ (0: nowhere).
size_t LastDifferenceEnd(const uint8_t* a, const uint8_t* b, size_t count)
{
    // The same narrowing from the back. With 600 bytes that differ at 300 alone, the end drops by
    // one block to 344, by five words to 304, and by single bytes to 301, one past the difference.
    size_t end = count;
    while (end >= kCompareBlock && std::memcmp(a + end - kCompareBlock, b + end - kCompareBlock, kCompareBlock) == 0)
        end -= kCompareBlock;
    for (; end >= 8; end -= 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y)
            break;
    }
    while (end > 0 && a[end - 1] == b[end - 1])
        --end;
    return end;
}

} // namespace

// The writes of a save in place, by page of the file. Each page holds the file's
// bytes as the save leaves them and, for the part the file already had, as they were.
struct CPodFile::Staged {
    struct Page {
        uint8_t data[kPageSize];
        // Holds just the part of the page that lay within the file when staging began: a full
        // page, a shorter one at the old end, or nothing beyond it.
        std::vector<uint8_t> original;
    };
    // A stretch of the file that the save changes.
    struct Span {
        int64_t start;
        int64_t end;
    };
    // Ordered by page index, which Changes needs to give ascending spans and ReadStaged needs to
    // find the next staged page.
    std::map<int64_t, std::unique_ptr<Page>> pages;
    // The file's length when staging began. It stays fixed while m_size grows with staged writes,
    // and a rollback cuts the file back to it.
    int64_t diskSize = 0;

    // The bytes that differ from the file or lie past its old end, in order, with
    // neighbouring stretches joined.
    std::vector<Span> Changes(int64_t size) const
    {
        std::vector<Span> spans;
        for (const auto& [index, page] : pages) {
            const int64_t start = index * kPageSize;
            const int64_t end = std::min(start + kPageSize, size);
            const size_t held = page->original.size();
            const uint8_t* now = page->data;
            const uint8_t* was = page->original.data();
            size_t lo = FirstDifference(now, was, held);
            size_t hi;
            // A page that reaches past the old end counts as changed up to the new end. With an
            // old size of 5000 and a new size of 6000, page 1 starts at 4096 and holds 904 old
            // bytes; if those are unchanged, lo is 904 and hi is 1904, giving the span 5000 to
            // 6000.
            if (start + static_cast<int64_t>(held) < end)
                hi = static_cast<size_t>(end - start);
            else
                hi = lo + LastDifferenceEnd(now + lo, was + lo, held - lo);
            if (lo >= hi)
                continue;
            const Span span{start + static_cast<int64_t>(lo), start + static_cast<int64_t>(hi)};
            // One page gives at most one span, so two spans touch only where a change runs across
            // a page boundary; joining them there saves a write.
            if (!spans.empty() && spans.back().end == span.start)
                spans.back().end = span.end;
            else
                spans.push_back(span);
        }
        return spans;
    }

    // Writes the spans' bytes as staged into the file fd, in runs.
    bool WriteSpans(int fd, const std::vector<Span>& spans) const
    {
        std::vector<uint8_t> buffer;
        for (const Span& s : spans) {
            for (int64_t at = s.start; at < s.end;) {
                const int64_t n = std::min<int64_t>(s.end - at, static_cast<int64_t>(kCopyChunk));
                buffer.resize(static_cast<size_t>(n));
                Gather(at, at + n, buffer.data(), false);
                if (!platform::Files().WriteAt(fd, buffer.data(), buffer.size(), at))
                    return false;
                at += n;
            }
        }
        return true;
    }

    // Copies the staged bytes of [start, end) into out.
    void Gather(int64_t start, int64_t end, uint8_t* out, bool original) const
    {
        // The range has to lie wholly on staged pages, since at() throws for a missing one; spans
        // from Changes meet this because they are built from the pages. With original set, the
        // range must also end by diskSize, as the old bytes go no further.
        while (start < end) {
            const int64_t index = start / kPageSize;
            const int64_t within = start % kPageSize;
            const int64_t n = std::min(end - start, kPageSize - within);
            const Page& page = *pages.at(index);
            std::memcpy(out, (original ? page.original.data() : page.data) + within, static_cast<size_t>(n));
            out += n;
            start += n;
        }
    }
};

CPodFile::CPodFile() = default;

CPodFile::CPodFile(int32_t expectedNodeHeaderSize) : m_expectedNodeHeaderSize(expectedNodeHeaderSize) {}

CPodFile::~CPodFile()
{
    // Staged writes that were not committed are dropped, whereas a gathered run still goes to the
    // file. A failure here has nowhere to be reported, so a caller that needs to know uses Close
    // first.
    if (m_fd >= 0) {
        m_staged.reset();
        FlushRun();
        platform::Files().Close(m_fd);
    }
}

// Returns to the state of having no file, without closing the descriptor or writing the run, so
// those come first where they matter. The header, the name and m_readOnly are left alone, which
// lets Create and the openers set m_readOnly before OpenFile gets here.
void CPodFile::Reset()
{
    // Whatever was known of the bytes of the file before is not known of the next.
    static std::atomic<uint64_t> files{0};
    m_generation = ++files;
    m_fd = -1;
    m_identityKnown = false;
    m_position = 0;
    m_size = 0;
    m_window.clear();
    m_windowStart = 0;
    m_windowCount = 0;
    m_run.clear();
    m_runStart = 0;
    m_staged.reset();
    m_failed = false;
}

bool CPodFile::OpenFile(const char* name, int flags)
{
    if (m_fd >= 0)
        Close();
    Reset();
    m_fd = platform::Files().Open(name, flags, 0666);
    if (m_fd < 0)
        return false;
    // O_TRUNC has just emptied the file, so its size is known without asking. A negative size
    // means that the query failed, and the open fails with it.
    m_size = (flags & O_TRUNC) ? 0 : platform::Files().Size(m_fd);
    if (m_size < 0) {
        platform::Files().Close(m_fd);
        Reset();
        return false;
    }
    m_name = name;
    return true;
}

// Empties an existing file of that name. The new header exists in memory only until WriteHeader
// puts it into the file.
bool CPodFile::Create(const char* name, int32_t nodeHeaderSize, int32_t nodeDataSize)
{
    m_header = CPodFileHeader{};
    m_header.nodeHeaderSize = nodeHeaderSize;
    m_header.nodeDataSize = nodeDataSize;
    m_readOnly = false;
    if (!OpenFile(name, O_RDWR | O_CREAT | O_TRUNC)) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
    return true;
}

namespace {

const char* const kBeingSaved = "the file is being saved by another program; try again when the save has finished";

} // namespace

bool CPodFile::OpenReadWrite(const char* name)
{
    m_readOnly = false;
    m_problem.clear();
    // Held until the function returns, so the open, the journal recovery and the header read all
    // happen while no other program has the save lock. Recovery can change both bytes and length,
    // which is why the size is refreshed and the header read after it.
    CPodSaveLock lock;
    // Take also succeeds where the file is missing or may not be written; OpenFile then fails and
    // its errno supplies the message.
    if (!lock.Take(name)) {
        m_problem = kBeingSaved;
    } else if (!OpenFile(name, O_RDWR)) {
        m_problem = std::string("the file cannot be opened for writing: ") + std::strerror(errno);
    } else {
        const PodJournal::RecoveryResult r = RecoverJournal(name);
        if (!PodJournal::LeavesFileUsable(r.what)) {
            m_problem = r.message;
            Close();
        } else {
            // Converts what recovery took; no other opener holds the read lock exclusively
            // while this one has the save lock.
            platform::LockByte(m_fd, PodLocks::kReadByte, platform::ByteLock::kShared, PodLocks::WaitMs());
            RefreshSize();
        }
    }
    // A refused lock, a failed open and an unusable recovery all arrive here with m_fd at -1, so
    // one test serves them; m_problem already holds the particular reason.
    if (m_fd < 0) {
        PodReport("Couldn't open open Pod file \"%s\" as read/write\n", name);
        return false;
    }
    if (!ReadHeader()) {
        PodReport("Couldn't read the file-header\n");
        m_problem = "the file is not a Pod file, or its header is damaged";
        Close();
        return false;
    }
    return true;
}

bool CPodFile::OpenReadOnly(const char* name)
{
    m_readOnly = true;
    m_problem.clear();
    // Unlike OpenReadWrite this takes no save lock: the shared read lock below is enough, because
    // a save in place needs that same byte exclusively before it overwrites anything.
    if (!OpenFile(name, O_RDONLY)) {
        m_problem = std::string("the file cannot be opened: ") + std::strerror(errno);
    } else {
        // Waits out a save in place; from then on no one writes the file in place.
        if (!platform::LockByte(m_fd, PodLocks::kReadByte, platform::ByteLock::kShared, PodLocks::WaitMs())) {
            m_problem = kBeingSaved;
            Close();
        } else {
            const PodJournal::RecoveryResult r = PodJournal::Recover(name, false, m_fd);
            if (!PodJournal::LeavesFileUsable(r.what)) {
                m_problem = r.message;
                Close();
            } else {
                // A save may have ended while the lock was awaited.
                RefreshSize();
            }
        }
    }
    if (m_fd < 0) {
        PodReport("Couldn't open Pod file \"%s\" as read-only\n", name);
        return false;
    }
    if (!ReadHeader()) {
        PodReport("Couldn't read the Pod file-header\n");
        m_problem = "the file is not a Pod file, or its header is damaged";
        Close();
        return false;
    }
    return true;
}

PodJournal::RecoveryResult CPodFile::RecoverJournal(const std::string& path, bool resolved)
{
    // This object's descriptor is passed on only if it has that very file open for writing. A
    // rollback then changes the file under this object's buffers, so the window and size are
    // renewed; for a different file there is nothing to renew.
    const bool own = m_fd >= 0 && !m_readOnly && IsFileAt(path);
    const PodJournal::RecoveryResult r = PodJournal::Recover(path, true, own ? m_fd : -1, resolved);
    if (own && r.what == PodJournal::Recovery::kRolledBack)
        RefreshSize();
    return r;
}

void CPodFile::RefreshSize()
{
    // The file changed under the buffers.
    FlushRun();
    m_windowCount = 0;
    const int64_t size = platform::Files().Size(m_fd);
    if (size >= 0)
        m_size = size;
}

CPodSaveLock::~CPodSaveLock()
{
    // Closing the descriptor also gives up the lock taken on it.
    if (m_fd >= 0)
        platform::Files().Close(m_fd);
}

bool CPodSaveLock::Take(const std::string& path)
{
    // A save that replaces the file takes the lock on the new one: until the name
    // leads to the file locked, try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A second or later attempt still has the file of the previous one open; closing it gives
        // up the lock on a file that the name has left.
        if (m_fd >= 0)
            platform::Files().Close(m_fd);
        m_fd = platform::Files().Open(path.c_str(), O_RDWR | O_NONBLOCK, 0);
        // A file nobody may write is never written in place: only replaced, which
        // needs no lock on it.
        if (m_fd < 0)
            return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == EPERM ||
                   errno == EISDIR;
        if (!platform::LockByte(m_fd, PodLocks::kSaveByte, platform::ByteLock::kExclusive, PodLocks::WaitMs()))
            return false;
        // Compares the locked file with the one the name leads to now. If a save renames a new
        // file into place while this call waits, the lock is won on the old inode; the inodes
        // differ, and the next attempt opens and locks the new file.
        struct stat held;
        struct stat named;
        if (::fstat(m_fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return true;
    }
    return false;
}

bool CPodFile::HeaderIsSound() const
{
    const CPodFileHeader& h = m_header;
    // Four bytes are compared, so the zero after the three letters is part of the test.
    if (std::memcmp(h.magic, "POD", 4) != 0)
        return false;
    if (h.headerSize != PodFormat::kHeaderSize)
        return false;
    if (h.format != PodFormat::kCurrentFormat && h.format != PodFormat::kOldFormat)
        return false;
    if (h.nodeCount < 0)
        return false;
    // An expected size of 0 accepts either kind of file; the tests below then tie the node data
    // size to the kind found.
    if (m_expectedNodeHeaderSize != 0 && h.nodeHeaderSize != m_expectedNodeHeaderSize)
        return false;
    // A data size of 0 has to be refused here: WriteChain would take zero bytes per node and not
    // advance.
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
    // The header is stored before it is judged, so after a failure m_header holds the refused
    // values; both openers close the file in that case. On success the position is left at the
    // first node.
    m_header = h;
    if (!HeaderIsSound())
        return false;
    return SeekTo(m_header.headerSize);
}

bool CPodFile::WriteHeader()
{
    // A file read in the old format becomes a current one with this write. The change is made in
    // m_header as well, so WriteMetaData and SeekToMetaData stop treating the file as old from
    // here on.
    m_header.format = PodFormat::kCurrentFormat;
    uint8_t bytes[PodFormat::kHeaderSize];
    std::memcpy(bytes, m_header.magic, 4);
    FilePutWord(bytes + 4, m_header.headerSize);
    FilePutWord(bytes + 8, m_header.nodeHeaderSize);
    FilePutWord(bytes + 12, m_header.nodeDataSize);
    FilePutWord(bytes + 16, m_header.format);
    FilePutWord(bytes + 20, m_header.dataVersion);
    FilePutWord(bytes + 24, m_header.saveStamp);
    FilePutWord(bytes + 28, m_header.nodeCount);
    if (!SeekTo(0) || !WriteBytes(bytes, sizeof bytes)) {
        PodReport("Couldn't write the Pod file-header\n");
        return false;
    }
    return true;
}

bool CPodFile::Flush()
{
    // Hands the gathered run to the file without asking for it to reach the disk; Sync does that.
    // The failure flag stays set until ClearError, DiscardStaging or a reset of the file.
    if (m_fd < 0 || !FlushRun()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CPodFile::Sync()
{
    if (!Flush())
        return false;
    // While staging, the file itself has not changed, so there is nothing to sync; each commit
    // syncs what it writes.
    if (!m_staged && !platform::Files().Sync(m_fd)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CPodFile::Close()
{
    if (m_fd < 0)
        return true;
    // Closing in the middle of a save abandons it: the staged pages go and the file keeps its old
    // bytes.
    m_staged.reset();
    bool ok = FlushRun();
    // Close stands to the left of the && so that the descriptor is closed even when the flush
    // failed.
    ok = platform::Files().Close(m_fd) && ok;
    Reset();
    if (!ok) {
        PodReport("Failed to close the Pod-file!\n");
        return false;
    }
    return true;
}

void CPodFile::ClearError()
{
    m_failed = false;
}

// Compares device and inode instead of names, so another spelling of the path, or a link to the
// file, still matches. False also covers a path that cannot be looked up.
bool CPodFile::IsFileAt(const std::string& path) const
{
    if (m_fd < 0)
        return false;
    // An open descriptor's file stays the same file: asked once per descriptor.
    if (!m_identityKnown) {
        struct stat mine;
        if (::fstat(m_fd, &mine) != 0)
            return false;
        m_device = static_cast<uint64_t>(mine.st_dev);
        m_inode = static_cast<uint64_t>(mine.st_ino);
        m_identityKnown = true;
    }
    struct stat there;
    return ::stat(path.c_str(), &there) == 0 && static_cast<uint64_t>(there.st_dev) == m_device &&
           static_cast<uint64_t>(there.st_ino) == m_inode;
}

// Exchanges the open files with their buffers, while m_expectedNodeHeaderSize stays with its
// object. The generation number moves too, so a meta image that CPodDataFile kept for the old file
// fails its check and is not used on the new one. A new member that describes the open file
// belongs in this list.
void CPodFile::SwapWith(CPodFile& other)
{
    std::swap(m_fd, other.m_fd);
    std::swap(m_identityKnown, other.m_identityKnown);
    std::swap(m_device, other.m_device);
    std::swap(m_inode, other.m_inode);
    std::swap(m_name, other.m_name);
    std::swap(m_header, other.m_header);
    std::swap(m_readOnly, other.m_readOnly);
    std::swap(m_failed, other.m_failed);
    std::swap(m_position, other.m_position);
    std::swap(m_size, other.m_size);
    std::swap(m_window, other.m_window);
    std::swap(m_windowStart, other.m_windowStart);
    std::swap(m_windowCount, other.m_windowCount);
    std::swap(m_run, other.m_run);
    std::swap(m_runStart, other.m_runStart);
    std::swap(m_staged, other.m_staged);
    std::swap(m_generation, other.m_generation);
}

// Starts a new file under a temporary name in the target's folder; m_name is that temporary name
// until RenameTo succeeds. As in Create, the header is still to be written.
bool CPodFile::CreateBeside(const std::string& target, int32_t nodeHeaderSize, int32_t nodeDataSize)
{
    if (m_fd >= 0)
        Close();
    Reset();
    m_header = CPodFileHeader{};
    m_header.nodeHeaderSize = nodeHeaderSize;
    m_header.nodeDataSize = nodeDataSize;
    m_readOnly = false;
    std::string name;
    m_fd = MakeFileBeside(target, name);
    if (m_fd < 0)
        return false;
    m_name = name;
    return true;
}

bool CPodFile::RenameTo(const std::string& target)
{
    platform::FileCalls& fs = platform::Files();
    // Only a file, or nothing, is renamed over: never what became a folder, a
    // device, a FIFO or a link since the save began.
    if (m_fd < 0 || !platform::LockByte(m_fd, PodLocks::kReadByte, platform::ByteLock::kShared, 0) ||
        !platform::MayRenameOver(target) || !fs.Rename(m_name.c_str(), target.c_str()))
        return false;
    // The rename is done: whether its folder entry is on the disk yet changes which
    // whole file a crash leaves, not whether it is whole.
    fs.SyncFolder(platform::FolderOfPath(target));
    m_name = target;
    return true;
}

bool CPodFile::RemoveFile()
{
    if (m_fd < 0)
        return false;
    const std::string name = m_name;
    m_staged.reset();
    // The gathered bytes are dropped unwritten, as the file is about to go.
    m_run.clear();
    platform::Files().Close(m_fd);
    Reset();
    return platform::Files().Unlink(name.c_str());
}

bool CPodFile::SeekTo(int64_t offset)
{
    if (m_fd < 0 || offset < 0)
        return false;
    // Moves the position without touching the file. An offset past the end is accepted: a read
    // there fails in ReadAt, and a write there makes the file longer.
    m_position = offset;
    return true;
}

bool CPodFile::ReadBytes(void* buffer, size_t count)
{
    // A short read (a cut-off file) fails this read only; the stream stays usable.
    if (!ReadAt(m_position, buffer, count))
        return false;
    m_position += static_cast<int64_t>(count);
    return true;
}

bool CPodFile::WriteBytes(const void* buffer, size_t count)
{
    if (!WriteAt(m_position, buffer, count))
        return false;
    m_position += static_cast<int64_t>(count);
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
    FilePutWord(b, value);
    return WriteBytes(b, 4);
}

bool CPodFile::ReadAt(int64_t offset, void* buffer, size_t count)
{
    if (m_fd < 0 || offset < 0)
        return false;
    if (count == 0)
        return true;
    // Written as a subtraction so that a large offset plus count cannot overflow. m_size includes
    // bytes still in the run or in staged pages.
    if (offset > m_size || static_cast<int64_t>(count) > m_size - offset)
        return false;
    if (m_staged)
        return ReadStaged(offset, static_cast<uint8_t*>(buffer), count);
    // Flushes only if the read overlaps the run. For a run over 1000 to 1099, a read of 100 bytes
    // at 1090 passes both comparisons and flushes; a read at 1100 fails the first and leaves the
    // run gathering.
    if (!m_run.empty() && offset < m_runStart + static_cast<int64_t>(m_run.size()) &&
        m_runStart < offset + static_cast<int64_t>(count) && !FlushRun())
        return false;
    return ReadFile(offset, buffer, count);
}

// Gives a pointer straight into the window, good only until the next read, which may refill or
// reallocate it. Null means that no view can be had, for instance while staging, where the newest
// bytes may be in pages; ReadChain then falls back to ReadAt.
const uint8_t* CPodFile::ViewAt(int64_t offset, size_t count)
{
    if (m_fd < 0 || offset < 0 || count == 0 || count >= kWindowSize || m_staged)
        return nullptr;
    if (offset > m_size || static_cast<int64_t>(count) > m_size - offset)
        return nullptr;
    if (!m_run.empty() && offset < m_runStart + static_cast<int64_t>(m_run.size()) &&
        m_runStart < offset + static_cast<int64_t>(count) && !FlushRun())
        return nullptr;
    return WindowAt(offset, count);
}

bool CPodFile::ReadFile(int64_t offset, void* buffer, size_t count)
{
    // A read this large would replace the whole window, so it goes straight into the caller's
    // buffer unless the window covers it already. Callers have flushed a run that overlaps it, or
    // are staging, when the run is empty.
    if (count >= kWindowSize) {
        const int64_t windowEnd = m_windowStart + static_cast<int64_t>(m_windowCount);
        if (offset >= m_windowStart && offset + static_cast<int64_t>(count) <= windowEnd) {
            std::memcpy(buffer, m_window.data() + (offset - m_windowStart), count);
            return true;
        }
        return platform::Files().ReadAt(m_fd, buffer, count, offset) == static_cast<long>(count);
    }
    const uint8_t* bytes = WindowAt(offset, count);
    if (!bytes)
        return false;
    std::memcpy(buffer, bytes, count);
    return true;
}

const uint8_t* CPodFile::WindowAt(int64_t offset, size_t count)
{
    const int64_t windowEnd = m_windowStart + static_cast<int64_t>(m_windowCount);
    if (offset >= m_windowStart && offset + static_cast<int64_t>(count) <= windowEnd)
        return m_window.data() + (offset - m_windowStart);
    // Reading on where the window ends takes a long stretch; a jump elsewhere a page.
    const bool onward = m_windowCount > 0 && offset >= m_windowStart && offset <= windowEnd;
    const int64_t start = onward ? offset : offset - offset % kPageSize;
    const int64_t end = onward ? offset + static_cast<int64_t>(kWindowSize)
                               : std::max<int64_t>(start + kPageSize, offset + static_cast<int64_t>(count));
    const size_t want = static_cast<size_t>(end - start);
    // Bytes still in the run would be read from the file as they were.
    if (!m_run.empty() && m_runStart < end && start < m_runStart + static_cast<int64_t>(m_run.size()) && !FlushRun())
        return nullptr;
    // The buffer grows but does not shrink, so its size says nothing about what is valid;
    // m_windowCount does.
    m_window.resize(std::max(m_window.size(), want));
    const long got = platform::Files().ReadAt(m_fd, m_window.data(), want, start);
    m_windowStart = start;
    // Near the end of the file fewer bytes arrive than asked for. That is no error as long as the
    // requested ones are among them, which the next test decides.
    m_windowCount = got < 0 ? 0 : static_cast<size_t>(got);
    if (offset + static_cast<int64_t>(count) > m_windowStart + static_cast<int64_t>(m_windowCount))
        return nullptr;
    return m_window.data() + (offset - m_windowStart);
}

bool CPodFile::WriteAt(int64_t offset, const void* buffer, size_t count)
{
    if (m_fd < 0 || m_readOnly || offset < 0)
        return false;
    if (count == 0)
        return true;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (m_staged) {
        if (!WriteStaged(offset, bytes, count)) {
            m_failed = true;
            return false;
        }
    } else {
        // Done before the run takes the bytes, so a later read that the window answers sees the
        // new contents even though the file does not hold them yet.
        PatchWindow(offset, bytes, count);
        const int64_t runEnd = m_runStart + static_cast<int64_t>(m_run.size());
        // Take a run of 40 bytes at 1000. A write of 8 at 1010 lies inside and is copied over; one
        // of 16 at 1040 adjoins the end and is appended; one of 16 at 1030 crosses the end, so the
        // run is flushed and a new one starts at 1030.
        if (!m_run.empty() && offset >= m_runStart && offset + static_cast<int64_t>(count) <= runEnd) {
            std::memcpy(m_run.data() + (offset - m_runStart), bytes, count);
        } else if (!m_run.empty() && offset == runEnd && m_run.size() + count <= kRunSize) {
            m_run.insert(m_run.end(), bytes, bytes + count);
        } else {
            // The old run reaches the file before anything newer, so where two writes overlap the
            // later one wins.
            if (!FlushRun()) {
                m_failed = true;
                return false;
            }
            if (count >= kRunSize) {
                if (!platform::Files().WriteAt(m_fd, bytes, count, offset)) {
                    m_failed = true;
                    return false;
                }
            } else {
                m_runStart = offset;
                m_run.assign(bytes, bytes + count);
            }
        }
    }
    m_size = std::max(m_size, offset + static_cast<int64_t>(count));
    return true;
}

bool CPodFile::FlushRun()
{
    if (m_run.empty())
        return true;
    const bool ok = platform::Files().WriteAt(m_fd, m_run.data(), m_run.size(), m_runStart);
    // Emptied even when the write failed: those bytes are not tried again, and m_failed keeps the
    // failure for the caller.
    m_run.clear();
    if (!ok)
        m_failed = true;
    return ok;
}

void CPodFile::PatchWindow(int64_t offset, const uint8_t* bytes, size_t count)
{
    const int64_t windowEnd = m_windowStart + static_cast<int64_t>(m_windowCount);
    // Copies just the overlap and does not extend the window. With a window over 4096 to 8191, a
    // write of 100 bytes at 8180 patches 12 of them at window index 4084. An empty window gives no
    // overlap.
    const int64_t lo = std::max(offset, m_windowStart);
    const int64_t hi = std::min(offset + static_cast<int64_t>(count), windowEnd);
    if (lo < hi)
        std::memcpy(m_window.data() + (lo - m_windowStart), bytes + (lo - offset), static_cast<size_t>(hi - lo));
}

bool CPodFile::ReadStaged(int64_t offset, uint8_t* buffer, size_t count)
{
    const Staged& st = *m_staged;
    int64_t at = offset;
    const int64_t end = offset + static_cast<int64_t>(count);
    while (at < end) {
        const int64_t index = at / kPageSize;
        // The first staged page at or after this position: either the page that holds it or the
        // end of an unstaged stretch.
        auto found = st.pages.lower_bound(index);
        if (found != st.pages.end() && found->first == index) {
            const int64_t within = at % kPageSize;
            const int64_t n = std::min(end - at, kPageSize - within);
            std::memcpy(buffer + (at - offset), found->second->data + within, static_cast<size_t>(n));
            at += n;
            continue;
        }
        // Up to the next staged page the bytes are the file's; past its end, zeros.
        const int64_t stop = found == st.pages.end() ? end : std::min(end, found->first * kPageSize);
        // How much of an unstaged stretch the file can supply. With an old size of 5000 and page 2
        // staged, a read from 4096 takes 904 bytes from the file, fills 3192 with zeros up to
        // 8192, and goes on in page 2.
        const int64_t fromFile = std::max<int64_t>(0, std::min(stop, st.diskSize) - at);
        if (fromFile > 0 && !ReadFile(at, buffer + (at - offset), static_cast<size_t>(fromFile)))
            return false;
        if (at + fromFile < stop)
            std::memset(buffer + (at + fromFile - offset), 0, static_cast<size_t>(stop - at - fromFile));
        at = stop;
    }
    return true;
}

bool CPodFile::WriteStaged(int64_t offset, const uint8_t* bytes, size_t count)
{
    Staged& st = *m_staged;
    int64_t at = offset;
    const int64_t end = offset + static_cast<int64_t>(count);
    while (at < end) {
        const int64_t index = at / kPageSize;
        const int64_t within = at % kPageSize;
        const int64_t n = std::min(end - at, kPageSize - within);
        std::unique_ptr<Staged::Page>& page = st.pages[index];
        if (!page) {
            auto fresh = std::make_unique<Staged::Page>();
            const int64_t start = index * kPageSize;
            // The part of the page that the file had. For an old size of 5000 this is 4096 for
            // page 0, 904 for page 1 and 0 for page 2.
            const int64_t held = std::clamp<int64_t>(st.diskSize - start, 0, kPageSize);
            if (held > 0 && !ReadFile(start, fresh->data, static_cast<size_t>(held))) {
                // The look-up above has already made an empty slot; left in place, its null page
                // would be followed by ReadStaged and Changes.
                st.pages.erase(index);
                return false;
            }
            std::memset(fresh->data + held, 0, static_cast<size_t>(kPageSize - held));
            // Taken once, before the first new byte lands on the page. Later writes to the same
            // page leave it alone, so it remains what the journal and a rollback have to restore.
            fresh->original.assign(fresh->data, fresh->data + held);
            page = std::move(fresh);
        }
        std::memcpy(page->data + within, bytes + (at - offset), static_cast<size_t>(n));
        at += n;
    }
    return true;
}

void CPodFile::BeginStaging()
{
    if (m_fd < 0 || m_staged)
        return;
    // The run has to be in the file before diskSize is noted, since m_size counts its bytes and
    // staging treats everything below diskSize as held by the file. From here on WriteAt bypasses
    // the run, which stays empty.
    FlushRun();
    m_staged = std::make_unique<Staged>();
    m_staged->diskSize = m_size;
}

void CPodFile::EndStaging()
{
    // m_size is kept, as after a commit the file has the staged length.
    m_staged.reset();
    // The file changed under the window.
    m_windowCount = 0;
}

void CPodFile::DiscardStaging()
{
    if (!m_staged)
        return;
    // The size goes back before the pages are let go, because they hold the old value. The failure
    // flag is cleared since it may stem from the writes now dropped. m_header is not put back
    // here, so that remains with the caller.
    m_size = m_staged->diskSize;
    EndStaging();
    m_failed = false;
}

// Overwrites the changed bytes in place, under a journal of the old ones. kDone ends staging with
// the file updated. kNoJournal leaves the file and the staged pages as they were, so
// CommitThroughCopy can still be tried. kFailed discards what was staged.
CPodFile::CommitResult CPodFile::CommitThroughJournal(const std::string& journalPath)
{
    if (!m_staged)
        return CommitResult::kFailed;
    const Staged& st = *m_staged;
    const std::vector<Staged::Span> spans = st.Changes(m_size);
    // The staged writes put back what was there already, so neither lock nor journal is needed.
    if (spans.empty()) {
        EndStaging();
        return CommitResult::kDone;
    }
    platform::FileCalls& fs = platform::Files();
    // Bytes are overwritten in place only while no one else has the file open; the
    // caller writes a new file instead.
    if (!platform::LockByte(m_fd, PodLocks::kReadByte, platform::ByteLock::kExclusive, 0))
        return CommitResult::kNoJournal;
    struct Shared {
        int fd;
        // Runs on each way out from here, so the exclusive lock lasts no longer than the commit
        // and the file goes back to being held as an opener holds it.
        ~Shared() { platform::LockByte(fd, PodLocks::kReadByte, platform::ByteLock::kShared, 0); }
    } backToShared{m_fd};

    CPodJournalIdentity identity;
    identity.oldSize = st.diskSize;
    identity.newSize = std::max(m_size, st.diskSize);
    // The header's page is staged by nearly every save, its old bytes read under the
    // save lock held since: they are what the file holds.
    const size_t oldHeaderSize = static_cast<size_t>(std::min<int64_t>(32, st.diskSize));
    const auto headerPage = st.pages.find(0);
    const bool oldHeaderStaged = headerPage != st.pages.end() && headerPage->second->original.size() >= oldHeaderSize;
    if (oldHeaderStaged)
        std::memcpy(identity.oldHeader, headerPage->second->original.data(), oldHeaderSize);
    // The old header is read from the file only if its page was not staged. The new one is read
    // through the staged pages, so it is the header as this save leaves it.
    if ((!oldHeaderStaged &&
         fs.ReadAt(m_fd, identity.oldHeader, 32, 0) != static_cast<long>(oldHeaderSize)) ||
        !ReadStaged(0, identity.newHeader, static_cast<size_t>(std::min<int64_t>(32, m_size)))) {
        DiscardStaging();
        return CommitResult::kFailed;
    }
    PodJournal::Writer writer(identity);
    std::vector<uint8_t> original;
    for (const Staged::Span& s : spans) {
        // Only bytes the file had before need a copy. With an old size of 5000, a span from 4900
        // to 6000 journals 4900 to 4999; the appended rest is undone by truncating to 5000.
        const int64_t end = std::min(s.end, st.diskSize);
        if (s.start >= end)
            continue;
        original.resize(static_cast<size_t>(end - s.start));
        st.Gather(s.start, end, original.data(), true);
        writer.Add(s.start, original.data(), original.size());
    }
    const std::vector<uint8_t>& journal = writer.Finish();
    struct stat st_mode_of;
    // The journal holds pieces of the file, so it takes the file's read and write permissions;
    // 0644 stands in when they cannot be read.
    const unsigned mode = ::fstat(m_fd, &st_mode_of) == 0 ? (st_mode_of.st_mode & 0666u) : 0644u;
    // The journal has to be armed before the first byte of the file changes, since from then on it
    // alone can bring back the old contents. Both other outcomes leave before the file is touched.
    switch (PodJournal::WriteArmed(fs, journalPath, journal, mode)) {
    case PodJournal::Armed::kYes:
        break;
    case PodJournal::Armed::kNoRoom:
        return CommitResult::kNoJournal;
    case PodJournal::Armed::kFailed:
        DiscardStaging();
        return CommitResult::kFailed;
    }

    // The order carries the guarantee: new bytes, then the sync, then the disarming, which
    // completes the save. Disarmed before the sync, a crash could leave a half-written file with
    // nothing to restore it from.
    bool ok = st.WriteSpans(m_fd, spans) && fs.Sync(m_fd) && PodJournal::Disarm(fs, journalPath);
    if (!ok) {
        // Put the old bytes back at once; if even that fails, the journal stays and the
        // next open of the file does it.
        bool restored = true;
        for (const Staged::Span& s : spans) {
            const int64_t end = std::min(s.end, st.diskSize);
            if (s.start >= end)
                continue;
            original.resize(static_cast<size_t>(end - s.start));
            st.Gather(s.start, end, original.data(), true);
            // After the first failed write the rest are skipped, and restored stays false, which
            // keeps the journal armed below.
            restored = restored && fs.WriteAt(m_fd, original.data(), original.size(), s.start);
        }
        // Cuts off what the save appended. The journal is disarmed only once the old bytes and the
        // old length are synced.
        restored = restored && fs.Truncate(m_fd, st.diskSize) && fs.Sync(m_fd);
        if (restored)
            PodJournal::Disarm(fs, journalPath);
        DiscardStaging();
        return CommitResult::kFailed;
    }
    EndStaging();
    return CommitResult::kDone;
}

// Builds the saved file as a copy beside the target and renames it into place, leaving the old
// file unchanged for those who still have it open. On failure the copy is removed and the staged
// pages stay, so the caller still has to discard them or try again.
bool CPodFile::CommitThroughCopy(const std::string& target)
{
    if (!m_staged)
        return false;
    platform::FileCalls& fs = platform::Files();
    std::string name;
    const int fd = MakeFileBeside(target, name);
    if (fd < 0)
        return false;
    bool ok = true;
    std::vector<uint8_t> buffer;
    // Copies the file as it was before the save, up to the old size; the staged changes are laid
    // over it afterwards.
    for (int64_t at = 0; ok && at < m_staged->diskSize;) {
        const int64_t n = std::min<int64_t>(m_staged->diskSize - at, static_cast<int64_t>(kCopyChunk));
        buffer.resize(static_cast<size_t>(n));
        ok = fs.ReadAt(m_fd, buffer.data(), buffer.size(), at) == static_cast<long>(n) &&
             fs.WriteAt(fd, buffer.data(), buffer.size(), at);
        at += n;
    }
    // Openers of the new file find it held like the one it replaces.
    ok = ok && m_staged->WriteSpans(fd, m_staged->Changes(m_size)) && fs.Sync(fd) &&
         platform::LockByte(fd, PodLocks::kReadByte, platform::ByteLock::kShared, 0) &&
         platform::MayRenameOver(target) && fs.Rename(name.c_str(), target.c_str());
    if (!ok) {
        fs.Close(fd);
        fs.Unlink(name.c_str());
        return false;
    }
    fs.SyncFolder(platform::FolderOfPath(target));
    // The old descriptor is closed only after the rename has succeeded; until then a failure
    // leaves this object on its old file.
    fs.Close(m_fd);
    m_fd = fd;
    // The descriptor now belongs to another inode, so IsFileAt has to ask again.
    m_identityKnown = false;
    EndStaging();
    return true;
}

// ---------------------------------------------------------------- CPodDataFile

bool CPodDataFile::CreateDataFile(const char* name, int32_t nodeDataSize)
{
    // Refused before Create is called, because Create would already have emptied an existing file
    // of this name.
    if (nodeDataSize <= 0 || nodeDataSize > PodFormat::kMaxNodeDataSize) {
        PodReport("Couldn't create Pod file \"%s\"\n", name);
        return false;
    }
    return Create(name, PodFormat::kDataNodeHeaderSize, nodeDataSize);
}

int64_t CPodDataFile::GetNodeOffset(int32_t n) const
{
    // Computed in 64 bits, as slot number times slot size soon exceeds 32. With a file header of
    // 32 bytes, node headers of 16 and 512 data bytes, node 3 starts at 32 + 3 * 528 = 1616.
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
    // The old format has no meta data here: the position stays where it is, and ReadMetaRecordInto
    // then reports no record.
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
    // Stricter than SeekToNode, since the slot at nodeCount does not exist yet. The position ends
    // up behind the header, where ReadNode goes on with the payload.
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

// Fills an existing slot or appends at nodeCount. In an existing slot just the header and count
// bytes are replaced, and the rest of the payload keeps its older bytes; ReadChain returns whole
// payloads, so its callers get those too.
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
    static const uint8_t kZeros[4096] = {};
    uint8_t head[16];
    PutNodeHeader(head, header);
    bool ok = WriteBytes(head, sizeof head) && WriteBytes(bytes, static_cast<size_t>(count));
    // An appended slot is padded with zeros to its full size, so that the next slot or the meta
    // data begins where GetNodeOffset puts it.
    for (int32_t left = append ? size - count : 0; ok && left > 0;) {
        const int32_t step = std::min<int32_t>(left, static_cast<int32_t>(sizeof kZeros));
        ok = WriteBytes(kZeros, static_cast<size_t>(step));
        left -= step;
    }
    if (!ok) {
        PodReport("Failed writing node %d to Pod data-file\n", n);
        return false;
    }
    if (append) {
        // The slot lies where the meta data began.
        ForgetMetaImage();
        // Raised only after the whole slot is written, so a failed append is not counted.
        ++m_header.nodeCount;
    }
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

bool CPodDataFile::ReadMetaRecordInto(int32_t& key, const std::function<uint8_t*(uint32_t)>& place)
{
    if (m_header.format == PodFormat::kOldFormat)
        return false;
    // Records read one after the other from the start of the meta data are kept as
    // the file holds them, so that a save writes only the bytes it changes; a file
    // opened only for reading is never saved.
    const int64_t start = Tell();
    if (start == GetMetaDataOffset() && !m_readOnly) {
        m_metaImage.clear();
        m_metaPlaces.clear();
        m_metaImageOffset = start;
        m_metaImageFile = m_generation;
    }
    // A record is kept only if it starts exactly where the image ends. Reading out of order thus
    // leaves the image as it was instead of putting a gap into it.
    const bool keep = m_metaImageOffset >= 0 && m_metaImageFile == m_generation &&
                      start == m_metaImageOffset + static_cast<int64_t>(m_metaImage.size());
    int32_t k = 0;
    int32_t length = 0;
    if (!ReadWord(k)) {
        // Running out of bytes ends the records without marking the file as failed. False covers
        // the end key and damaged data alike.
        ClearError();
        return false;
    }
    if (k == PodFormat::kEndOfMetaData) {
        if (keep)
            AppendWordTo(m_metaImage, k);
        return false;
    }
    if (!ReadWord(length)) {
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
    uint8_t* body = place(size);
    // place may return null for an empty record, as ReadBytes does not touch the buffer for a
    // count of 0.
    if ((size > 0 && !body) || !ReadBytes(body, size)) {
        ClearError();
        return false;
    }
    if (keep) {
        AppendWordTo(m_metaImage, k);
        AppendWordTo(m_metaImage, length);
        m_metaImage.insert(m_metaImage.end(), body, body + size);
    }
    key = k;
    return true;
}

bool CPodDataFile::ReadMetaRecord(int32_t& key, std::vector<uint8_t>& body)
{
    // Read into a local first, so the caller's body stays unchanged if the record cannot be read.
    std::vector<uint8_t> bytes;
    if (!ReadMetaRecordInto(key, [&bytes](uint32_t size) {
            bytes.resize(size);
            return bytes.data();
        }))
        return false;
    body = std::move(bytes);
    return true;
}

bool CPodDataFile::ReadMetaRecord(int32_t& key, CPodBlob& body)
{
    bool placed = true;
    const bool read = ReadMetaRecordInto(key, [&body, &placed](uint32_t size) {
        // When the size cannot be had, place gives null, and a record that has bytes then counts
        // as not read.
        placed = body.SetSize(size);
        return placed ? body.LockForWriting() : nullptr;
    });
    if (placed)
        body.Unlock();
    return read;
}

bool CPodDataFile::WriteMetaRecord(int32_t key, const uint8_t* bytes, uint32_t size)
{
    // Writes past the image without updating it, so the image can no longer stand for the file's
    // bytes.
    ForgetMetaImage();
    return WriteWord(key) && WriteWord(static_cast<int32_t>(size)) && WriteBytes(bytes, size);
}

bool CPodDataFile::WriteEndOfMetaData()
{
    ForgetMetaImage();
    return WriteWord(PodFormat::kEndOfMetaData);
}

void CPodDataFile::ForgetMetaImage()
{
    m_metaImage.clear();
    // An offset of -1 matches no place in a file: records read later are not appended to the
    // image, and the next WriteMetaData starts from an empty one.
    m_metaImageOffset = -1;
    m_metaPlaces.clear();
}

// Rewrites the whole meta data but sends only differing bytes to the file. The image mirrors what
// the file holds from the meta data offset on; pieces are compared with it in order, and it is
// updated along with each write.
bool CPodDataFile::WriteMetaData(const std::vector<CPodMetaRecord>& records)
{
    if (m_header.format == PodFormat::kOldFormat)
        return false;
    const int64_t offset = GetMetaDataOffset();
    // An image of another file or offset, as after nodes were appended, says nothing about the
    // bytes here. Starting empty makes every piece count as new and be written.
    if (m_metaImageOffset != offset || m_metaImageFile != m_generation) {
        m_metaImage.clear();
        m_metaPlaces.clear();
        m_metaImageOffset = offset;
        m_metaImageFile = m_generation;
    }
    std::vector<uint8_t>& image = m_metaImage;
    std::vector<MetaPlace> places;
    places.reserve(records.size());
    size_t at = 0;
    bool ok = true;
    // Writes the bytes of one piece that the file does not hold already at their place.
    auto put = [&](const uint8_t* p, size_t n) {
        constexpr size_t kStep = 256;
        size_t i = 0;
        // How much of this piece the image covers; that part is compared, and the rest is written
        // outright.
        const size_t known = image.size() > at ? std::min(n, image.size() - at) : 0;
        while (ok && i < known) {
            const size_t step = std::min(kStep, known - i);
            uint8_t* mine = image.data() + at + i;
            if (std::memcmp(mine, p + i, step) != 0) {
                size_t lo = 0;
                // Neither loop needs a bound, as memcmp has just found a difference in this step.
                // If bytes 10 to 20 differ, lo becomes 10 and hi 21, and 11 bytes are written.
                while (mine[lo] == p[i + lo])
                    ++lo;
                size_t hi = step;
                while (mine[hi - 1] == p[i + hi - 1])
                    --hi;
                ok = WriteAt(offset + static_cast<int64_t>(at + i + lo), p + i + lo, hi - lo);
                std::memcpy(mine + lo, p + i + lo, hi - lo);
            }
            i += step;
        }
        if (ok && i < n) {
            ok = WriteAt(offset + static_cast<int64_t>(at + i), p + i, n - i);
            // The known part ended with the image, so the new bytes continue it without a gap.
            image.resize(at + i);
            image.insert(image.end(), p + i, p + n);
        }
        at += n;
    };
    // A body that was last written at this very place with this size, and changed
    // only in some words since, is compared only there.
    auto putChangedWords = [&](const CPodMetaRecord& r) {
        bool placed = false;
        // Key, offset and size must all match. If an earlier record has grown, this body has
        // moved, and it is compared in full by put instead.
        for (const MetaPlace& m : m_metaPlaces)
            placed = placed || (m.key == r.key && m.at == at && m.size == r.size);
        if (!placed || image.size() < at + r.size)
            return false;
        for (uint32_t w : *r.changedWords) {
            // The words are byte offsets and must lie wholly inside the body: in a body of 100
            // bytes, 96 passes and 97 does not. All are checked before one is written, so a
            // refused list falls back to put with nothing half done.
            if (w > r.size || r.size - w < 4)
                return false;
        }
        for (uint32_t w : *r.changedWords) {
            uint8_t* mine = image.data() + at + w;
            // Bytes outside the listed words are not looked at, so changedWords has to name each
            // word changed since this place was recorded; a missing one would leave the old value
            // in the file.
            if (ok && std::memcmp(mine, r.bytes + w, 4) != 0) {
                ok = WriteAt(offset + static_cast<int64_t>(at + w), r.bytes + w, 4);
                std::memcpy(mine, r.bytes + w, 4);
            }
        }
        at += r.size;
        return true;
    };
    uint8_t word[8];
    for (const CPodMetaRecord& r : records) {
        FilePutWord(word, r.key);
        FilePutWord(word + 4, static_cast<int32_t>(r.size));
        put(word, 8);
        // Noted after the key and length went out, so at is the start of the body, the same point
        // at which putChangedWords compares it.
        places.push_back({r.key, at, r.size});
        if (r.size && !(r.changedWords && putChangedWords(r)))
            put(r.bytes, r.size);
    }
    FilePutWord(word, PodFormat::kEndOfMetaData);
    put(word, 4);
    if (!ok) {
        // After a failed write the image may differ from the file in either direction, so the next
        // save has to write everything.
        ForgetMetaImage();
        return false;
    }
    // Bytes after the end key mean nothing: the image ends with it.
    image.resize(at);
    m_metaPlaces = std::move(places);
    return true;
}

bool CPodDataFile::WriteMetaRecord(int32_t key, const CPodBlob& body)
{
    return WriteMetaRecord(key, body.GetData(), body.GetSize());
}

// Puts an object's whole chain at the front of the free list by rewriting node headers; payloads
// stay as they are. A first of -1 changes nothing and succeeds.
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
        // The links within the chain are kept and its last node is tied to the old list. With
        // chain 5, 9 and a free head of 3, node 5 still leads to 9, node 9 now leads to 3, and the
        // head becomes 5.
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

// Hands out the head of the free list or, failing that, the slot after lastNode. With a free list
// of 5, 9, 3 it returns 5 and moves the head to 9. Nothing is written, so the caller has to write
// the slot it gets. A head that cannot be read or is not marked free is left alone, and a slot at
// the end is taken.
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
    // New slots have to be written in the order they are handed out, because WriteNode accepts
    // numbers only up to nodeCount.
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
        // With 512 data bytes per node, 1200 bytes go out as 512, 512 and 176 in chunks 0, 1 and
        // 2. Exactly 1024 bytes end with the second node, without an empty third.
        const size_t count = std::min(chunkSize, size - offset);
        const bool last = offset + count >= size;
        // The following node is taken before this one is written, because this node's header has
        // to carry the link to it.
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

// Collects the payloads of a chain in chunk order. Whole payloads are returned, so the result is a
// multiple of the node data size and can be longer than what was stored. After a failure, out
// holds the chunks read up to then.
bool CPodDataFile::ReadChain(int32_t classNumber, int32_t objectId, int32_t first, std::vector<uint8_t>& out)
{
    out.clear();
    const size_t chunkSize = static_cast<size_t>(m_header.nodeDataSize);
    int32_t n = first;
    int32_t chunk = 0;
    if (n == -1) {
        PodReport("Failed reading node %d from the Pod data-file\n", n);
        return false;
    }
    const size_t headerSize = static_cast<size_t>(m_header.nodeHeaderSize);
    while (n != -1) {
        // Each node is read whole straight to its place, and its payload moved over its
        // header; the buffer doubles as it fills.
        const size_t at = out.size();
        // Doubling keeps the copying in proportion to the length of the chain; growing by one node
        // at a time would copy all earlier chunks again for each.
        if (out.capacity() < at + headerSize + chunkSize)
            out.reserve(std::max(out.capacity() * 2, at + headerSize + chunkSize));
        CPodNodeHeader h;
        const int64_t offset = GetNodeOffset(n);
        // The one-piece read is used only if the header has the 16 bytes decoded here and the
        // numbers are in range; otherwise ReadNode makes the checks and reports.
        const bool whole = headerSize == PodFormat::kDataNodeHeaderSize && chunk <= m_header.nodeCount && n >= 0 &&
                           n < m_header.nodeCount;
        // A node in the read window is copied from there once, without zeroing its place first.
        if (const uint8_t* seen = whole ? ViewAt(offset, headerSize + chunkSize) : nullptr) {
            // Neither ViewAt nor ReadAt moves the position, so it is set to where ReadNode would
            // have left it.
            SeekTo(offset + static_cast<int64_t>(headerSize + chunkSize));
            h = {GetWord(seen), GetWord(seen + 4), GetWord(seen + 8), GetWord(seen + 12)};
            out.insert(out.end(), seen + headerSize, seen + headerSize + chunkSize);
        } else {
            out.resize(at + headerSize + chunkSize);
            uint8_t* node = out.data() + at;
            if (whole && ReadAt(offset, node, headerSize + chunkSize)) {
                SeekTo(offset + static_cast<int64_t>(headerSize + chunkSize));
                h = {GetWord(node), GetWord(node + 4), GetWord(node + 8), GetWord(node + 12)};
                // The payload moves down over its own header, and the two ranges overlap for
                // payloads longer than the header, so memcpy would not do.
                std::memmove(node, node + headerSize, chunkSize);
                out.resize(at + chunkSize);
            } else {
                // The reads one by one say what failed.
                out.resize(at + chunkSize);
                if (chunk > m_header.nodeCount || !ReadNode(n, h, out.data() + at)) {
                    out.resize(at);
                    return false;
                }
            }
        }
        // Each node must name this object and carry the expected chunk number. A link into another
        // object's chain, to a free node or back to an earlier node fails here, and the doubtful
        // payload is cut off again.
        if (h.classNumber != classNumber || h.objectId != objectId || h.chunk != chunk) {
            out.resize(at);
            PodReport("Data-node header is not associated with the object being read\n");
            return false;
        }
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
    // Checked once at opening, in 64 bits: a file shorter than its entry count claims is refused
    // before any entry is read. An index without entries is refused too.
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
    // The index has its own range test and offset, because its entries are bare records with no
    // node header or payload.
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
    // The low 15 bits of the time go into the upper half and 16 random bits into the lower: 0x1234
    // and 0xABCD give 0x1234ABCD. Masking with 0x7FFF keeps the sign bit clear, so a stamp is not
    // negative. The time part repeats after 32768 seconds, which leaves the random half to tell
    // such stamps apart.
    return static_cast<int32_t>(((t & 0x7FFFu) << 16) | (r & 0xFFFFu));
}
