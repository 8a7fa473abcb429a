#pragma once
// Crash safety of Pod saves. FaultyFiles stands in front of the file-system calls and
// fails, stops or kills the process at a chosen call; RunSaveSweep cuts a save short
// at every call that changes the disk in turn and checks that the file then opens as
// the old file whole or the new file whole, never a mix.
//
// Any kind of database plugs in through a SaveCase: a function that writes the
// starting file and one that opens it, changes the database and saves it.
#include <functional>
#include <string>
#include <vector>

#include "platform/system_files.h"

class CPodClassRegistry;

namespace podcrash {

enum class Fault {
    kFailOnce, // the call fails and the ones after it work: the save's own recovery runs
    kStop,     // the call and every later one that changes the disk fail: the process stopped there
    kTornStop, // as kStop, but a write at the call puts its first half on the disk
    kKill,     // the process is killed before the call (SIGKILL)
    kTornKill, // a write at the call puts its first half on the disk, then the process is killed
};
const char* FaultName(Fault fault);

// Counts the calls that change the disk: opens that create or empty a file, writes,
// syncs, truncations, removals and renames. Call number `at` (from 1; 0 never) meets
// the fault.
class FaultyFiles : public platform::FileCalls {
public:
    explicit FaultyFiles(int at = 0, Fault fault = Fault::kFailOnce) : m_at(at), m_fault(fault) {}

    int Open(const char* path, int flags, unsigned mode) override;
    bool WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) override;
    bool Sync(int fd) override;
    bool Truncate(int fd, std::int64_t size) override;
    bool Unlink(const char* path) override;
    bool Rename(const char* from, const char* to) override;
    bool SyncFolder(const std::string& folder) override;

    int Count() const { return m_count; }
    bool Fired() const { return m_fired; }

private:
    enum class Action { kPass, kFail, kTear };
    Action Hit();

    int m_at;
    Fault m_fault;
    int m_count = 0;
    bool m_fired = false;
    bool m_stopped = false;
};

// Puts a layer in front of the file-system calls for a scope.
class ScopedFileCalls {
public:
    explicit ScopedFileCalls(platform::FileCalls& calls) : m_old(platform::SetFileCalls(&calls)) {}
    ~ScopedFileCalls() { platform::SetFileCalls(m_old); }
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

private:
    platform::FileCalls* m_old;
};

struct SaveCase {
    std::string name;
    // Writes the starting file at path.
    std::function<void(const std::string& path)> make;
    // Puts what else lies beside the file at path before each save (may be empty).
    std::function<void(const std::string& path)> prepare;
    // Opens the file at path, changes the database and saves it; Save's result.
    std::function<bool(const std::string& path)> changeAndSave;
    // The registry that reads the file back.
    const CPodClassRegistry* registry = nullptr;
    // A save-as gives the new file a new random save stamp: the new file is then
    // recognised with its stamp left out.
    bool newStampIsRandom = false;
};

struct SweepReport {
    int calls = 0;       // calls that change the disk in one save
    int runs = 0;        // saves cut short
    int endedOld = 0;    // ... that left the old file
    int endedNew = 0;    // ... that left the new file
    std::vector<std::string> failures;
};

// Runs the case once whole, to learn the old and new files and the calls a save
// makes; then for every call and every fault a fresh copy of the old file is changed
// and saved with the fault, and opened anew: read-only, which must change nothing,
// then for writing, which plays back a live journal. Its
// bytes must be the old file's or the new file's, the database must read whole, no
// journal may be left, and a save that reported success must have left the new file
// (one that reported failure, the old). Scratch files go below folder.
SweepReport RunSaveSweep(const SaveCase& saveCase, const std::string& folder);

} // namespace podcrash
