#pragma once
// Zip archives over minizip and zlib. Every failure throws a ZipError.
//
// Writing goes to a temporary file beside the target, which replaces the target
// only when the whole archive has been written and flushed: a failed or abandoned
// write leaves whatever was at the path before, and the temporary file of a
// writer that was killed goes with the next write to the same path.
//
// Reading checks what the headers claim before it trusts them: a member's size is
// capped by the caller before anything is allocated, and its checksum is verified.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace platform {

class ZipError : public std::exception {
public:
    explicit ZipError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class ZipWriter {
public:
    // Starts a new archive that will replace the file at the path (or that a
    // device or FIFO there is given; what is no file at all is refused).
    explicit ZipWriter(std::string path);
    // Without Commit the temporary file is removed and the target left alone.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // One member, deflated at the default level, with no extra fields, no comment
    // and zero date and time.
    void AddMember(std::string_view name, const void* data, std::size_t size);
    void AddMember(std::string_view name, std::string_view bytes) { AddMember(name, bytes.data(), bytes.size()); }

    // Closes the archive, flushes it to disk and moves it over the target.
    void Commit();

private:
    void Abandon() noexcept;
    void ReleaseLock() noexcept;

    std::string m_path;
    // What the archive goes to: the file renamed over, or the device written through.
    SaveTarget m_target;
    std::string m_tempPath;
    int m_lockFd = -1;
    void* m_zip = nullptr;
    struct Io;
    std::unique_ptr<Io> m_io;
    bool m_failed = false;
    bool m_done = false;
};

// Opening reads regular files only: a FIFO named like an archive would block.
struct ZipMemberInfo {
    std::string name;             // as stored, folders included
    std::uint64_t size = 0;       // uncompressed, as the header claims
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
    int method = 0;               // 0 stored, 8 deflate
};

class ZipReader {
public:
    explicit ZipReader(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Moves to the first or the next member; false when there is none.
    bool GoToFirst();
    bool GoToNext();
    const ZipMemberInfo& Current() const;

    // The current member's bytes. Refused before anything is read when the header
    // claims more than maxSize bytes; a short member or a wrong checksum fails.
    std::vector<std::uint8_t> ReadCurrent(std::uint64_t maxSize);
    // Reads the current member through as ReadCurrent does, with the same checks,
    // but keeps nothing: memory stays small whatever the member's size.
    void CheckCurrent(std::uint64_t maxSize);

private:
    // Refuses a member whose header claims too much, or what cannot be read.
    void CheckHeader(std::uint64_t maxSize) const;
    // The current member's bytes into `into` (its declared size), or, when it is
    // null, through a small buffer and dropped.
    void ReadThrough(std::uint64_t maxSize, std::uint8_t* into);

    // After a move to another member: false past the last one, else loads its header.
    bool Land(int moveResult);
    void LoadCurrent();

    std::string m_path;
    void* m_unz = nullptr;
    bool m_hasCurrent = false;
    ZipMemberInfo m_current;
};

} // namespace platform
