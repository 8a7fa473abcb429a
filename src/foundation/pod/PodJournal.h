#pragma once
// The rollback journal of a save in place: beside the Pod file, the bytes that the
// save overwrites as they were, and who the file is. It is on the disk before the
// first byte of the file is overwritten and gone once the file is; a journal found
// beside its own file means a save was cut short, and writing it back gives the old
// file whole.
//
// Bytes, all little-endian: "PODJ", version 3 (32-bit); the file's old and new size
// (64-bit each), 16 zero bytes, its 32-byte header before and after the save, the
// range count (32-bit), a zero word and a 64-bit check of the header so far. Then
// per range its offset (64-bit), length (32-bit) and the old bytes; then a 64-bit
// check of everything before it. Version 2 held the file's device and inode where
// version 3 has zeros; they are not read.
//
// The magic goes to the disk last, after the rest has been synced: a journal without
// it was never finished and its file never touched. A journal with it that fails its
// checks is damaged, and its file may be torn. Who the file is, is told by what it
// holds, not by where it lives, so that a torn file copied with its journal (a
// backup, another disk) or on a disk that comes back under another device number
// is still mended: its size lies between the old and the new, its header bytes are
// each the old or the new, and its save stamp is the old or the new one (or the
// new one's write cut short). The stamp is a counter that every save raises; a
// roll-back leaves the file the interrupted save's stamp, so that no later save
// writes it again, and a journal of an older save, kept and put back, no longer
// matches. Anything else is set aside under a ".stale" name, never applied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class FileCalls;
}

struct CPodJournalRange {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
};

// The file a journal belongs to, as the save found it and meant to leave it.
struct CPodJournalIdentity {
    int64_t oldSize = 0;
    int64_t newSize = 0;
    uint8_t oldHeader[32] = {};
    uint8_t newHeader[32] = {};
    // The version of the journal it was read from (what a writer writes: 3).
    uint32_t version = 3;
};

struct CPodJournalContents {
    CPodJournalIdentity identity;
    // The old size, to which the file is cut back.
    int64_t fileSize = 0;
    std::vector<CPodJournalRange> ranges;
};

// The locks on bytes of a Pod file. The save lock is held by whatever saves the file
// or deals with its journal, for as long as that takes; the read lock is shared by
// every opener for as long as it has the file open, and held exclusively only while
// bytes of the file are overwritten in place.
namespace PodLocks {
constexpr int64_t kSaveByte = 0;
constexpr int64_t kReadByte = 1;
// How long an opener or a save waits for a lock another holds (milliseconds).
int WaitMs();
void SetWaitMs(int ms);
} // namespace PodLocks

namespace PodJournal {

constexpr size_t kHeaderSize = 120;

// The journal of the Pod file at path: beside the file the path leads to.
std::string PathFor(const std::string& podPath);
// The same of a path whose links are resolved already.
inline std::string PathBeside(const std::string& resolvedPath) { return resolvedPath + "-journal"; }

// Builds a journal's bytes; Add appends one range in the order given.
class Writer {
public:
    explicit Writer(const CPodJournalIdentity& identity);
    void Add(int64_t offset, const uint8_t* bytes, size_t count);
    // The finished bytes (the count and checks filled in).
    const std::vector<uint8_t>& Finish();

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_count = 0;
};

// False for anything but a whole journal.
bool Decode(const uint8_t* bytes, size_t size, CPodJournalContents& out);
// The check that ends a journal of these bytes; the header's own check is that of
// its first 112 bytes.
uint64_t CheckOf(const uint8_t* bytes, size_t size);
// Where the save stamp lies in a Pod file's header.
constexpr int64_t kStampAt = 24;
constexpr size_t kStampSize = 4;
// Whether a Pod file of this size and header (its first min(32, size) bytes) is
// the one the journal names, as a save cut short could have left it.
bool Matches(const CPodJournalIdentity& identity, int64_t size, const uint8_t* header);

// Removes a journal, or when that fails empties it, so that it is never acted on.
bool Disarm(platform::FileCalls& fs, const std::string& journalPath);
// Writes a journal's bytes at journalPath so that it is acted on only once all of it
// is on the disk (the magic last). Nothing is left there when that fails.
enum class Armed {
    kYes,
    kNoRoom, // no journal can be made at journalPath
    kFailed,
};
Armed WriteArmed(platform::FileCalls& fs, const std::string& journalPath, const std::vector<uint8_t>& bytes,
                 unsigned mode);

enum class Recovery {
    kNone,        // no journal
    kRolledBack,  // the file was given back its old bytes and the journal removed
    kDiscarded,   // an unfinished journal was removed; the file was never touched
    kSetAside,    // not a journal of this file: renamed aside, the file is as it was
    kIgnored,     // (read-only) not a journal of this file: left alone
    kInterrupted, // (read-only) a journal of this file: the file needs it played back
    kDamaged,     // a journal of a save that reached the file, and damaged: the file may be torn
    kFailed,      // the journal could not be read, written back, removed or set aside
};
struct RecoveryResult {
    Recovery what = Recovery::kNone;
    // For the opener: what is wrong (empty when nothing is).
    std::string message;
};
// Deals with a journal beside the Pod file at podPath. With mayWrite a journal of
// the file is played back and any other is set aside, and the caller must hold the
// file's save lock; without, nothing on the disk changes. The file is looked at
// through fileFd when given (opened for writing when mayWrite), else opened by name;
// before it is written, the descriptor takes the exclusive read lock. The journal is
// read in bounded pieces. With resolved, podPath's links are known to be resolved
// already, and the journal is looked for beside it as named.
RecoveryResult Recover(const std::string& podPath, bool mayWrite, int fileFd = -1, bool resolved = false);
// Whether a result lets the file be opened as it now is.
inline bool LeavesFileUsable(Recovery r)
{
    return r != Recovery::kInterrupted && r != Recovery::kDamaged && r != Recovery::kFailed;
}

} // namespace PodJournal
