/*
 * Writes and reads zip archives through minizip, with its file callbacks replaced so that opening
 * a file stays under this code's control. The writer builds the archive in a locked temporary
 * file, takes members one after another, and puts the result in place only on Commit; a writer
 * destroyed before that removes the temporary and leaves the target untouched. The reader moves a
 * cursor over the members, and a member can be read or checked only while the cursor is on one.
 * Sizes claimed by a member header are tested before memory is allocated from them, and the data
 * is then held to exactly that size. Failures are thrown as ZipError.
 */
#include "platform/zip.h"

#include "platform/system.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// minizip takes lengths as unsigned int, so larger data is passed in pieces of at most 1 MiB.
constexpr unsigned kChunk = 1u << 20;

// Deflate cannot expand data by more than about 1032 to 1; a header that claims
// more lies, and is refused before a buffer of its claimed size is made.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// "a/b.zip" gives "a", "/b.zip" gives "/" and "b.zip" gives ".", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the folder entry itself, without which a finished rename could be lost in a power
// failure. Errors are ignored because the archive is already in place by then.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The archive is written through a descriptor that we created exclusively, so
// nothing can swap the temporary file under us between creating and writing it.
struct ZipWriter::Io {
    // Owned here until Open hands it to a stream, then -1. Abandon closes it only if that never
    // happened.
    int fd = -1;
    bool closeFailed = false;
    zlib_filefunc64_def functions{};

    // The path minizip passes is ignored in favour of the descriptor already held. The result must
    // be a FILE*, because the callbacks that are not replaced are the stdio ones.
    static voidpf ZCALLBACK Open(voidpf opaque, const void*, int)
    {
        auto* io = static_cast<Io*>(opaque);
        FILE* f = ::fdopen(io->fd, "wb");
        if (f != nullptr)
            io->fd = -1; // the stream owns it now
        return f;
    }

    // Flushes the stream before syncing, since fsync sees only what has left the stdio buffer.
    // Each call stands to the left of "&& ok", so all three run even after a failure and the
    // stream is closed in any case.
    static int ZCALLBACK Close(voidpf opaque, voidpf stream)
    {
        auto* io = static_cast<Io*>(opaque);
        FILE* f = static_cast<FILE*>(stream);
        bool ok = std::fflush(f) == 0;
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        if (!ok)
            io->closeFailed = true;
        return ok ? 0 : -1;
    }
};

ZipWriter::ZipWriter(std::string path) : m_path(std::move(path)), m_io(std::make_unique<Io>())
{
    if (m_path.empty())
        throw ZipError("No path for the zip archive");
    m_target = ResolveSaveTarget(m_path);
    if (m_target.kind == SaveTarget::Kind::kRefused)
        throw ZipError("Cannot create the zip archive " + m_target.problem);
    const std::string& to = m_target.path;
    const std::size_t slash = to.find_last_of('/');
    // An archive for a device is made among the temporary files, never beside it.
    const char* scratch = std::getenv("TMPDIR");
    const std::string folder =
        m_target.kind == SaveTarget::Kind::kStream ? (scratch && *scratch ? scratch : "/tmp") : FolderOf(to);
    // For "/data/out.zip" the pattern is "/data/.out.zip.XXXXXX". Being in the target's own folder
    // keeps the later rename within one file system, where it replaces the target in one step.
    std::string name = folder + "/." + (slash == std::string::npos ? to : to.substr(slash + 1)) + ".XXXXXX";
    RemoveStaleTemporaries(name);
    int fd = CreateLockedTemporary(name);
    if (fd < 0)
        throw ZipError("Cannot create the zip archive \"" + m_path + "\": " + std::strerror(errno));
    ::fchmod(fd, 0644);
    m_tempPath = name;
    // The stream closes its descriptor before the rename; the lock lives on in
    // this copy until the archive is in place or abandoned.
    m_lockFd = ::dup(fd);
    m_io->fd = fd;
    // This fills in the whole table, opaque pointer included, so the replacements below must come
    // after it.
    fill_fopen64_filefunc(&m_io->functions);
    m_io->functions.zopen64_file = &Io::Open;
    m_io->functions.zclose_file = &Io::Close;
    m_io->functions.opaque = m_io.get();
    m_zip = zipOpen2_64(m_tempPath.c_str(), APPEND_STATUS_CREATE, nullptr, &m_io->functions);
    if (m_zip == nullptr) {
        // The destructor does not run when a constructor throws, so the descriptor, the temporary
        // file and the lock have to be given up here.
        Abandon();
        throw ZipError("Cannot create the zip archive \"" + m_path + "\"");
    }
}

ZipWriter::~ZipWriter()
{
    if (!m_done)
        Abandon();
}

// Gives up whatever is still held and resets each field, so a second call does nothing. The zip
// handle goes first because closing it closes the stream; the lock goes last, so that the
// temporary stays locked until its name is gone.
void ZipWriter::Abandon() noexcept
{
    if (m_zip != nullptr) {
        zipClose(m_zip, nullptr);
        m_zip = nullptr;
    }
    if (m_io && m_io->fd >= 0) {
        ::close(m_io->fd);
        m_io->fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    ReleaseLock();
    m_done = true;
}

void ZipWriter::ReleaseLock() noexcept
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

// Any failure in here sets m_failed for good: further members and Commit are then refused, and the
// archive can only be dropped.
void ZipWriter::AddMember(std::string_view name, const void* data, std::size_t size)
{
    if (m_done || m_failed)
        throw ZipError("The zip archive \"" + m_path + "\" is no longer open for writing");
    const std::string member(name);
    // The format stores the name length in 16 bits, and a zero byte would cut the name short when
    // it is passed as a C string.
    if (member.empty() || member.find('\0') != std::string::npos || member.size() > 0xFFFF) {
        m_failed = true;
        throw ZipError("Invalid zip member name \"" + member + "\"");
    }
    // zip64 only when the member needs it, so small archives keep the plain headers
    const int zip64 = size >= 0xFFFFFFFFull ? 1 : 0;
    int rc = zipOpenNewFileInZip64(m_zip, member.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, zip64);
    if (rc != ZIP_OK) {
        m_failed = true;
        throw ZipError("Cannot add \"" + member + "\" to the zip archive \"" + m_path + "\"");
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    // A size of 0 skips the loop and leaves a valid empty member. 2.5 MiB goes out as two full
    // pieces and one of 524288 bytes.
    while (rc == ZIP_OK && done < size) {
        const unsigned part = static_cast<unsigned>(std::min<std::size_t>(size - done, kChunk));
        rc = zipWriteInFileInZip(m_zip, bytes + done, part);
        done += part;
    }
    const int closeRc = zipCloseFileInZip(m_zip);
    if (rc != ZIP_OK || closeRc != ZIP_OK) {
        m_failed = true;
        throw ZipError("Cannot write \"" + member + "\" to the zip archive \"" + m_path + "\"");
    }
}

// Ends the writer whether it succeeds or throws: after it m_done is set, or m_failed was set
// before.
void ZipWriter::Commit()
{
    if (m_done || m_failed)
        throw ZipError("The zip archive \"" + m_path + "\" is no longer open for writing");
    const int rc = zipClose(m_zip, nullptr);
    // zipClose frees the handle even when it reports an error, so it is cleared before Abandon
    // could close it again.
    m_zip = nullptr;
    if (rc != ZIP_OK || m_io->closeFailed) {
        Abandon();
        throw ZipError("Cannot finish the zip archive \"" + m_path + "\"");
    }
    if (m_target.kind == SaveTarget::Kind::kStream) {
        // A stream target cannot be renamed over, so the finished archive is read back into
        // memory, up to 1 TiB, and copied out.
        const auto bytes = ReadWholeFile(m_tempPath, std::size_t(1) << 40);
        if (!bytes || !WriteThrough(m_target.path, bytes->data(), bytes->size())) {
            // Saved first, because the close and unlink calls in Abandon may overwrite errno.
            const std::string why = std::strerror(errno);
            Abandon();
            throw ZipError("Cannot write \"" + m_path + "\": " + why);
        }
        // On success too, this removes the temporary file, which was only a staging copy here.
        Abandon();
        return;
    }
    // a name that became something other than a file meanwhile is not renamed over
    if (!MayRenameOver(m_target.path)) {
        Abandon();
        throw ZipError("Cannot replace \"" + m_path + "\": it is no longer a file");
    }
    if (::rename(m_tempPath.c_str(), m_target.path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        Abandon();
        throw ZipError("Cannot replace \"" + m_path + "\": " + why);
    }
    // The temporary name no longer exists after the rename, so it is forgotten rather than
    // unlinked later.
    m_tempPath.clear();
    ReleaseLock();
    m_done = true;
    SyncFolder(FolderOf(m_target.path));
}

// ---------------------------------------------------------------- reading

// minizip cannot open an archive without members (its end record then starts the
// file), so that one case is recognised here.
namespace {
// Accepts just a file of exactly 22 bytes: the end record signature followed by 18 zero bytes. An
// archive comment or any further byte makes it fail.
bool IsEmptyArchive(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        ::close(fd);
        return false;
    }
    unsigned char record[22];
    const bool whole = std::fread(record, 1, sizeof record, f) == sizeof record;
    const bool atEnd = whole && std::fgetc(f) == EOF;
    std::fclose(f);
    if (!atEnd)
        return false;
    static const unsigned char expected[22] = {'P', 'K', 5, 6};
    return std::memcmp(record, expected, sizeof record) == 0;
}

} // namespace

namespace {

// Opens through OpenRegularFile in place of minizip's own fopen; the stdio close callback later
// closes the stream and its descriptor.
voidpf ZCALLBACK OpenRegularForReading(voidpf, const void* filename, int)
{
    const int fd = OpenRegularFile(static_cast<const char*>(filename));
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr)
        ::close(fd);
    return f;
}

} // namespace

ZipReader::ZipReader(const std::string& path) : m_path(path)
{
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = &OpenRegularForReading;
    m_unz = unzOpen2_64(path.c_str(), &functions);
    // A null m_unz from here on means the empty archive. It never gets a current member, so the
    // reading methods throw before they would use the handle.
    if (m_unz == nullptr && !IsEmptyArchive(path))
        throw ZipError("Cannot open the zip archive \"" + path + "\"");
}

ZipReader::~ZipReader()
{
    if (m_unz != nullptr)
        unzClose(m_unz);
}

bool ZipReader::GoToFirst()
{
    // Cleared before the move, so that a failed move leaves no stale member behind.
    m_hasCurrent = false;
    if (m_unz == nullptr)
        return false; // the empty archive
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(m_unz, &info) != UNZ_OK)
        throw ZipError("Cannot read the zip archive \"" + m_path + "\"");
    if (info.number_entry == 0)
        return false;
    return Land(unzGoToFirstFile(m_unz));
}

bool ZipReader::GoToNext()
{
    // Also covers a call before GoToFirst or after the end, both of which give false.
    if (!m_hasCurrent)
        return false;
    m_hasCurrent = false;
    return Land(unzGoToNextFile(m_unz));
}

bool ZipReader::Land(int moveResult)
{
    if (moveResult == UNZ_END_OF_LIST_OF_FILE)
        return false;
    if (moveResult != UNZ_OK)
        throw ZipError("Cannot read the zip archive \"" + m_path + "\"");
    LoadCurrent();
    return true;
}

void ZipReader::LoadCurrent()
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw ZipError("Cannot read a member header of the zip archive \"" + m_path + "\"");
    // the name length is a 16-bit field, so this buffer is small whatever the file says
    std::string name(static_cast<std::size_t>(info.size_filename) + 1, '\0');
    // The first call gave the name's length, this one fetches it. The extra byte leaves room for
    // the terminating zero, which the resize below drops.
    if (unzGetCurrentFileInfo64(m_unz, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        throw ZipError("Cannot read a member name of the zip archive \"" + m_path + "\"");
    name.resize(info.size_filename);
    m_current.name = std::move(name);
    m_current.size = info.uncompressed_size;
    m_current.compressedSize = info.compressed_size;
    m_current.crc = static_cast<std::uint32_t>(info.crc);
    m_current.method = static_cast<int>(info.compression_method);
    // Set before the encryption test, so a caller that catches the error can still go on with
    // GoToNext.
    m_hasCurrent = true;
    if (info.flag & 1)
        throw ZipError("The zip member \"" + m_current.name + "\" is encrypted");
}

const ZipMemberInfo& ZipReader::Current() const
{
    if (!m_hasCurrent)
        throw ZipError("No current member in the zip archive \"" + m_path + "\"");
    return m_current;
}

std::vector<std::uint8_t> ZipReader::ReadCurrent(std::uint64_t maxSize)
{
    // the header is checked before a buffer of the size it claims is made
    CheckHeader(maxSize);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Current().size));
    // For an empty member data() may be null, which selects the check-only mode; with nothing to
    // store the outcome is the same.
    ReadThrough(maxSize, bytes.data());
    return bytes;
}

void ZipReader::CheckCurrent(std::uint64_t maxSize)
{
    ReadThrough(maxSize, nullptr);
}

void ZipReader::CheckHeader(std::uint64_t maxSize) const
{
    const ZipMemberInfo& member = Current();
    const std::string what = "the zip member \"" + member.name + "\"";
    if (member.size > maxSize)
        throw ZipError("The size of " + what + " (" + std::to_string(member.size) + " bytes) exceeds the limit of " +
                       std::to_string(maxSize) + " bytes");
    // Method 0 is stored data, whose two sizes must be equal. For deflate, 10 compressed bytes
    // allow at most 10 * 1032 + 1024 = 11344.
    if (member.method == 0) {
        if (member.size != member.compressedSize)
            throw ZipError("The sizes of " + what + " disagree");
    } else if (member.method == Z_DEFLATED) {
        if (member.size > member.compressedSize * kMaxDeflateRatio + 1024)
            throw ZipError("The size of " + what + " is not plausible");
    } else {
        throw ZipError("The compression method of " + what + " is not supported");
    }
    // Matters where size_t is narrower than 64 bits: the cast in ReadCurrent would otherwise cut
    // the size down.
    if (member.size > static_cast<std::uint64_t>(SIZE_MAX))
        throw ZipError("The size of " + what + " is too large");
}

// Reads the current member to its end, either into a buffer that must hold the header's full size
// or, with a null pointer, through a scratch buffer just to test it.
void ZipReader::ReadThrough(std::uint64_t maxSize, std::uint8_t* into)
{
    CheckHeader(maxSize);
    const ZipMemberInfo& member = Current();
    const std::string what = "the zip member \"" + member.name + "\"";
    if (unzOpenCurrentFile(m_unz) != UNZ_OK)
        throw ZipError("Cannot open " + what);
    // Check-only mode reuses at most 64 KiB: a member of 100000 bytes is read as 65536 and then
    // 34464.
    std::vector<std::uint8_t> scratch(into == nullptr ? std::min<std::uint64_t>(member.size, 1u << 16) : 0);
    const std::uint64_t size = member.size;
    std::uint64_t done = 0;
    bool failed = false;
    while (done < size) {
        const unsigned part = static_cast<unsigned>(
            std::min<std::uint64_t>(size - done, into == nullptr ? scratch.size() : kChunk));
        const int got = unzReadCurrentFile(m_unz, into == nullptr ? scratch.data() : into + done, part);
        // Zero means the data ended before the claimed size, a negative value is a read error.
        if (got <= 0) {
            failed = true;
            break;
        }
        done += static_cast<std::uint64_t>(got);
    }
    if (!failed) {
        // there must be nothing beyond the size the header gave
        unsigned char extra = 0;
        if (unzReadCurrentFile(m_unz, &extra, 1) != 0)
            failed = true;
    }
    // the checksum is tested when the member is closed, after its last byte
    const int closeRc = unzCloseCurrentFile(m_unz);
    // Tested after the close, so the member is closed on this path as well, and ahead of the close
    // result, which says less about data that was not read to its end.
    if (failed)
        throw ZipError("Cannot read " + what + ": its data is damaged or shorter than its header says");
    if (closeRc == UNZ_CRCERROR)
        throw ZipError("The checksum of " + what + " is wrong");
    if (closeRc != UNZ_OK)
        throw ZipError("Cannot read " + what);
}

} // namespace platform
