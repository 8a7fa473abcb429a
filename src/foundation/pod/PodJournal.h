#pragma once
// The rollback journal of a save in place: beside the Pod file, the bytes that the
// save overwrites as they were and the size the file had. It is on the disk before
// the first byte of the file is overwritten and gone once the file is; a journal
// found when the file is opened means a save was cut short, and writing it back
// gives the old file whole.
//
// Bytes: "PODJ", version 1 (32-bit), the old file size (64-bit), the range count
// (32-bit), a zero word; then per range its offset (64-bit), length (32-bit) and
// bytes; then a 64-bit check of everything before it. All little-endian. A journal
// that is cut short or fails its check was never finished, and the file was never
// touched: it is removed unused.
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

struct CPodJournalContents {
    int64_t fileSize = 0;
    std::vector<CPodJournalRange> ranges;
};

namespace PodJournal {

// The journal of the Pod file at path: beside the file the path leads to.
std::string PathFor(const std::string& podPath);

// Builds a journal's bytes; Add appends one range in the order given.
class Writer {
public:
    explicit Writer(int64_t fileSize);
    void Add(int64_t offset, const uint8_t* bytes, size_t count);
    // The finished bytes (the count and check filled in).
    const std::vector<uint8_t>& Finish();

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_count = 0;
};

// False for anything but a whole journal.
bool Decode(const uint8_t* bytes, size_t size, CPodJournalContents& out);
// The check that ends a journal of these bytes.
uint64_t CheckOf(const uint8_t* bytes, size_t size);

// Removes a journal, or when that fails empties it, so that it is never acted on.
bool Disarm(platform::FileCalls& fs, const std::string& journalPath);

enum class Recovery {
    kNone,       // no journal
    kRolledBack, // the file was given back its old bytes and the journal removed
    kDiscarded,  // an unfinished journal was removed; the file was never touched
    kFailed,     // a live journal could not be written back (or removed)
};
// Rolls the Pod file at podPath back when a live journal lies beside it.
Recovery Recover(const std::string& podPath);

} // namespace PodJournal
