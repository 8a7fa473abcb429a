/*
 * Describes a scenario file and finds the matching one on another player's disk. Compute fills the
 * description, Serialise carries it through an archive, and Find tries the relative path before it
 * searches the folders by name. Both routes end in GNScenarioSearch::Matches, which digests the
 * candidate afresh and compares length and digest.
 */
#include "session/net/GNFileSpec.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <strings.h>
#include <unistd.h>

#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodArchive.h"
#include "platform/system.h"

void CRC17::Reset()
{
    for (uint8_t& lane : m_lanes)
        lane = 0;
    m_position = 0;
}

// The lane position carries over between calls, so the result doesn't depend on how the bytes are
// split. After a first block of 128 bytes the position is 9 (128 = 7 * 17 + 9), and the next block
// goes on from there.
void CRC17::Add(const uint8_t* bytes, size_t count)
{
    int32_t position = m_position;
    for (size_t i = 0; i < count; ++i) {
        m_lanes[position] = static_cast<uint8_t>(m_lanes[position] + bytes[i]);
        if (++position == kLanes)
            position = 0;
    }
    m_position = position;
}

int32_t CRC17::DigestFile(const std::string& path)
{
    Reset();
    const int fd = platform::OpenRegularFile(platform::ToNativePath(path));
    if (fd < 0)
        throw GNNoScenarioFileException();
    // Once fdopen succeeds the stream owns the descriptor and closes it on every exit; when it
    // fails, the descriptor must be closed by hand.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        ::close(fd);
        throw GNNoScenarioFileException();
    }
    // the blocks come from the stream's own larger buffer
    std::setvbuf(file.get(), nullptr, _IOFBF, 1u << 16);
    uint8_t block[kBlockBytes];
    // Unsigned, so that a very long file wraps the count instead of overflowing a signed integer.
    uint32_t total = 0;
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file.get());
        Add(block, n);
        total += static_cast<uint32_t>(n);
        // A short block ends the loop. A file of exactly 256 bytes takes a third read, which
        // returns 0.
        if (n < sizeof block)
            break;
    }
    return static_cast<int32_t>(total);
}

// Unequal positions mean that the lengths differ modulo 17, so the lanes needn't be compared.
bool CRC17::Equals(const CRC17& other) const
{
    if (m_position != other.m_position)
        return false;
    for (int32_t i = 0; i < kLanes; ++i)
        if (m_lanes[i] != other.m_lanes[i])
            return false;
    return true;
}

void CRC17::Serialise(CPodArchive& archive)
{
    archive.TransferBytes(m_lanes, kLanes);
    archive.Transfer(m_position);
    // Add uses the position as an index into m_lanes, so a loaded one must lie between 0 and 16.
    if (archive.IsLoading() && (m_position < 0 || m_position >= kLanes)) {
        // a position no file gives: the description matches nothing
        Reset();
        throw CPodBadDataException("file digest");
    }
}

// The digest comes last: if the file can't be opened, the name and relative path are already
// replaced, the digest is reset and the length is still the old one. A path that can't be made
// relative is left empty, and Find then relies on the folder search.
void GNFileSpec::Compute(const std::string& path)
{
    std::string title;
    name = GetFileTitle(path, title) ? title : std::string();
    relativePath = path;
    if (!MakeRelativeToCurrentDirectory(relativePath))
        relativePath.clear();
    length = digest.DigestFile(path);
}

namespace {

// The existing file a peer's relative path names below the current folder, or
// nothing: an absolute path, a drive, or a path that climbs out names none.
std::optional<std::string> ResolveBelowCurrentFolder(const std::string& relative)
{
    // The test for empty must come first, as front() needs a character. The colon rules out forms
    // such as "C:maps", and an embedded null would cut the path short in a C call.
    if (relative.empty() || platform::IsPathSeparator(relative.front()) ||
        relative.find(':') != std::string::npos || relative.find('\0') != std::string::npos)
        return std::nullopt;
    const std::string here = platform::GetCurrentDirectory();
    if (here.empty())
        return std::nullopt;
    return platform::FindCaseInsensitive(here, relative);
}

} // namespace

bool GNFileSpec::Find(std::string& foundPath) const
{
    // The name sought must be one plain name: anything else names no file here.
    if (!platform::IsSafePathComponent(name) || name.find(':') != std::string::npos)
        return false;
    GNScenarioSearch search(name, digest, length);
    // Content alone decides here: Matches doesn't compare the name, so a file at this path is
    // accepted under another name.
    if (std::optional<std::string> atPath = ResolveBelowCurrentFolder(relativePath);
        atPath && search.Matches(*atPath)) {
        foundPath = *atPath;
        return true;
    }
    return FindFileInFolders(foundPath, search);
}

// The order of the calls is the stored form, so both peers must keep it. When loading, a bad
// digest throws after the first three fields have been replaced.
void GNFileSpec::Serialise(CPodArchive& archive)
{
    archive.Transfer(name);
    archive.Transfer(relativePath);
    archive.Transfer(length);
    digest.Serialise(archive);
}

bool GNScenarioSearch::Accept(const std::string& fileName)
{
    // strcasecmp stops at a null character, so the sizes are compared as well to cover the whole
    // name.
    if (::strcasecmp(fileName.c_str(), m_name.c_str()) != 0 || fileName.size() != m_name.size())
        return false;
    return Matches(fileName);
}

// Digests into a local object, leaving the one sought untouched. A file that can't be opened
// counts as no match, so the search can go on to the next candidate.
bool GNScenarioSearch::Matches(const std::string& path) const
{
    try {
        CRC17 found;
        if (found.DigestFile(path) != m_length)
            return false;
        return found.Equals(m_digest);
    } catch (const GNNoScenarioFileException&) {
        return false;
    }
}
