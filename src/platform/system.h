#pragma once
// Process and file-system services: the program folder, the current directory,
// case-insensitive look-up below a folder, safe path components, folder listing
// and atomic file replacement.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folder that holds the running executable (no trailing separator).
std::string ProgramFolder();

// The current directory, or an empty text when it cannot be read.
std::string GetCurrentDirectory();
// Makes the path current ("\" accepted as a separator; a relative path's names
// are matched without regard to letter case); false when that fails.
bool SetCurrentDirectory(const std::string& path);

// Turns the stored form's "\" separators into "/".
std::string ToNativePath(const std::string& path);

// True for "\" and "/".
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// One name that may be joined below a folder: not empty, not "." or "..",
// no separator, no NUL.
bool IsSafePathComponent(const std::string& name);

// Resolves a relative path (either separator) below a folder, matching every
// component without regard to ASCII letter case. The path may not climb out of
// the folder. Answers the existing native path, or nothing.
std::optional<std::string> FindCaseInsensitive(const std::string& folder, const std::string& relativePath);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder (not "." and ".."), sorted by name; symbolic links
// are reported as what they are, never followed. Empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// A new empty file named after the pattern, whose last six characters are
// "XXXXXX" (the pattern becomes its name). The file stays locked while the
// descriptor is open, which tells it from the temporary file of a save that was
// killed. The descriptor (closed on exec), or -1 with errno set.
int CreateLockedTemporary(std::string& pattern);
// Takes that lock on a temporary file made some other way (named like a pattern
// of RemoveStaleTemporaries). False when a cleaner removed the file first, which
// must then be given up for another.
bool LockAsTemporary(int fd);
// Removes the files that CreateLockedTemporary could have made from the pattern
// and that no process holds: what saves that were killed left behind.
void RemoveStaleTemporaries(const std::string& pattern);

// What a save finds at the name it writes. Only a regular file, or nothing, is
// ever replaced by a rename; a symbolic link leads to the file it names, which is
// replaced in its place; a character device or a FIFO is written through, as a
// shell's redirection writes it; anything else (a folder, a block device, a
// socket, links that never end) is refused.
struct SaveTarget {
    enum class Kind { kFile, kStream, kRefused };
    Kind kind = Kind::kRefused;
    // The file to replace or the device to write through (a link's end).
    std::string path;
    // Why it is refused: "\"<name>\" is a folder, not a file" and the like.
    std::string problem;
};
SaveTarget ResolveSaveTarget(const std::string& path);
// Whether a rename may put a file at the path now: nothing is there, or a regular file.
bool MayRenameOver(const std::string& path);

// Writes all the bytes to a character device or FIFO opened for writing only; a
// FIFO waits for its reader.
bool WriteThrough(const std::string& path, const std::uint8_t* bytes, std::size_t size);

// Writes the bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so the target is either the old or the new file;
// the new file gets the mode given. A target that is no file is dealt with as
// ResolveSaveTarget says; on failure problem (when given) receives why.
bool ReplaceFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string* problem = nullptr, unsigned mode = 0644);
// Removes the name only when it is a regular file: what a failed save cleans up
// is never a device, a FIFO, a folder or a link.
bool RemoveRegularFile(const std::string& path);

// Opens a file for reading when it is a regular file: a FIFO or a device named
// like a data file would block a reader or never end. The descriptor (closed on
// exec), or -1 with errno set.
int OpenRegularFile(const std::string& path);

// Reads a whole regular file; nothing when it cannot be read or is larger than the cap.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes);

} // namespace platform
