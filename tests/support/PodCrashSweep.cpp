/*
 * Checks that a save leaves either the old file or the new one, whichever of its file calls goes
 * wrong. RunSaveSweep first runs the save without a fault to count its calls, then repeats it from
 * the old bytes for each pair of call number and fault. FaultyFiles stands between the save and
 * the real FileCalls, and its Hit decides which call fails, tears or kills the process. RunOnce
 * makes one such run. ReadBack then reopens the file, which recovers an interrupted save, before
 * the bytes are compared.
 */
#include "support/PodCrashSweep.h"

#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"

namespace podcrash {

namespace fs = std::filesystem;

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::kFailOnce:
        return "fail once";
    case Fault::kStop:
        return "stop";
    case Fault::kTornStop:
        return "torn write and stop";
    case Fault::kKill:
        return "kill";
    case Fault::kTornKill:
        return "torn write and kill";
    }
    return "?";
}

// Numbers the calls from 1 and settles the fate of the current one. With m_at 0 no call is
// faulted, so the object only counts. With m_at 3, calls 1 and 2 pass and call 3 meets the fault;
// after kFailOnce call 4 passes again, because the count no longer equals m_at.
FaultyFiles::Action FaultyFiles::Hit()
{
    ++m_count;
    // After a stop each later counted call fails too, the save's own clean-up included, so the
    // files stay as a dead process would leave them.
    if (m_stopped)
        return Action::kFail;
    if (m_at == 0 || m_count != m_at)
        return Action::kPass;
    m_fired = true;
    switch (m_fault) {
    case Fault::kFailOnce:
        return Action::kFail;
    case Fault::kStop:
        m_stopped = true;
        return Action::kFail;
    case Fault::kTornStop:
    case Fault::kTornKill:
        m_stopped = true;
        return Action::kTear;
    case Fault::kKill:
        ::raise(SIGKILL);
        return Action::kFail;
    }
    return Action::kFail;
}

namespace {

// A call that is not a write meets a tearing fault as a plain one.
bool Refuse(Fault fault)
{
    // WriteAt comes here after writing its torn half, so the kill lands with the partial write
    // already in the file. The other callers have changed nothing by then.
    if (fault == Fault::kTornKill)
        ::raise(SIGKILL);
    errno = EIO;
    return false;
}

} // namespace

int FaultyFiles::Open(const char* path, int flags, unsigned mode)
{
    // Only an open that may create or empty a file counts as a call. Opening an existing file
    // without these flags passes even after a stop and does not shift the numbering.
    if ((flags & (O_CREAT | O_TRUNC)) != 0 && Hit() != Action::kPass) {
        Refuse(m_fault);
        return -1;
    }
    return FileCalls::Open(path, flags, mode);
}

bool FaultyFiles::WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset)
{
    switch (Hit()) {
    case Action::kPass:
        return FileCalls::WriteAt(fd, buffer, count, offset);
    case Action::kTear:
        // Half the bytes reach the file, rounded down: 4096 becomes 2048, and a write of 1 byte
        // leaves nothing. The result of this write is ignored, since the call is reported as
        // failed either way.
        FileCalls::WriteAt(fd, buffer, count / 2, offset);
        return Refuse(m_fault);
    case Action::kFail:
        break;
    }
    errno = EIO;
    return false;
}

bool FaultyFiles::Sync(int fd)
{
    return Hit() == Action::kPass ? FileCalls::Sync(fd) : Refuse(m_fault);
}

bool FaultyFiles::Truncate(int fd, std::int64_t size)
{
    return Hit() == Action::kPass ? FileCalls::Truncate(fd, size) : Refuse(m_fault);
}

bool FaultyFiles::Unlink(const char* path)
{
    return Hit() == Action::kPass ? FileCalls::Unlink(path) : Refuse(m_fault);
}

bool FaultyFiles::Rename(const char* from, const char* to)
{
    return Hit() == Action::kPass ? FileCalls::Rename(from, to) : Refuse(m_fault);
}

bool FaultyFiles::SyncFolder(const std::string& folder)
{
    return Hit() == Action::kPass ? FileCalls::SyncFolder(folder) : Refuse(m_fault);
}

namespace {

using Bytes = std::vector<uint8_t>;

// A missing file reads as empty, so it compares equal to a file of no bytes.
Bytes ReadBytes(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The size and first bytes of a file that may be huge (a sparse journal).
Bytes Fingerprint(const std::string& path)
{
    // The result is 8 bytes of size, lowest byte first, then at most 65536 bytes of content. An
    // empty file therefore gives 8 zero bytes and a missing one gives none, which keeps the two
    // apart.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return {};
    const uintmax_t size = fs::file_size(path, ec);
    Bytes out(8 + 65536);
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data() + 8), 65536);
    out.resize(8 + static_cast<size_t>(in.gcount()));
    return out;
}

// Compares two files with bytes 24 to 27, the stamp, blanked in both. The arguments are copies, so
// the caller's bytes stay as they are, and the bounds tests allow files shorter than 28 bytes.
bool SameLeavingOutStamp(Bytes a, Bytes b)
{
    for (size_t i = 24; i < 28; ++i) {
        if (i < a.size())
            a[i] = 0;
        if (i < b.size())
            b[i] = 0;
    }
    return a == b;
}

// Opens the file as a reader would, which changes nothing; then for writing, which
// plays back a journal of an interrupted save and sets any other aside; then reads
// every object. Empty when all is whole.
std::string ReadBack(const std::string& path, const CPodClassRegistry& registry)
{
    try {
        // Both files are recorded before the first open, because the later open for writing is
        // allowed to change them.
        const Bytes before = ReadBytes(path);
        const Bytes journalBefore = Fingerprint(path + "-journal");
        {
            CPodDatabase reader(registry);
            // The result of this open is not looked at; what counts here is that the file and its
            // journal stay the same.
            reader.Open(path.c_str(), CPodDatabase::kReadOnly);
        }
        if (ReadBytes(path) != before || Fingerprint(path + "-journal") != journalBefore)
            return "is changed by a read-only open";
        {
            CPodDatabase writer(registry);
            if (!writer.Open(path.c_str(), CPodDatabase::kReadWrite))
                return "does not open for writing: " + writer.GetProblem();
        }
        CPodDatabase db(registry);
        if (!db.Open(path.c_str(), CPodDatabase::kReadOnly))
            return "does not open";
        if (!db.CheckIntegrity())
            return "fails its integrity check";
        for (CPodEntryIterator it(db); !it.AtEnd(); it.Next())
            if (!db.GetObject(it.GetClassNumber(), it.GetObjectID()))
                return "an object does not read";
    } catch (const std::exception& e) {
        return std::string("reading throws ") + e.what();
    } catch (...) {
        return "reading throws";
    }
    return {};
}

// The save outcome of one run: -1 killed (no result), 0 failed, 1 succeeded.
int RunOnce(const SaveCase& saveCase, const std::string& path, int at, Fault fault)
{
    // These faults only make calls fail, so the save can run in this process and return its
    // result.
    if (fault != Fault::kKill && fault != Fault::kTornKill) {
        FaultyFiles files(at, fault);
        bool saved = false;
        {
            ScopedFileCalls scope(files);
            saved = saveCase.changeAndSave(path);
        }
        return saved ? 1 : 0;
    }
    // SIGKILL ends the whole process, so a killing fault needs a child to die in place of the
    // test.
    const pid_t child = ::fork();
    if (child == 0) {
        FaultyFiles files(at, fault);
        platform::SetFileCalls(&files);
        // The child leaves by _exit, which skips the destructors and exit handlers inherited from
        // the test and does not flush its copied output buffers a second time. Its exit code is 0
        // for a successful save.
        const bool saved = saveCase.changeAndSave(path);
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so only that error is tried
    // again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? 1 : 0;
    // The child died by a signal and gave no answer, so the caller holds the file to neither
    // outcome.
    return -1;
}

} // namespace

SweepReport RunSaveSweep(const SaveCase& saveCase, const std::string& folder)
{
    SweepReport report;
    const CPodClassRegistry& registry = saveCase.registry ? *saveCase.registry : CPodClassRegistry::Get();
    const fs::path root = fs::path(folder) / ("sweep-" + saveCase.name);
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "whole");
    const std::string first = (root / "whole" / "case.pod").string();
    saveCase.make(first);
    // The old bytes are taken before prepare runs. Each run below writes them afresh and prepares
    // again, so it starts as this fault-free run does and its call numbers match.
    const Bytes oldBytes = ReadBytes(first);
    if (saveCase.prepare)
        saveCase.prepare(first);
    FaultyFiles counter;
    {
        ScopedFileCalls scope(counter);
        if (!saveCase.changeAndSave(first)) {
            // Without a successful run there is neither a call count nor a new file to compare
            // with, so the sweep ends here.
            report.failures.push_back("the save fails without a fault");
            return report;
        }
    }
    const Bytes newBytes = ReadBytes(first);
    if (newBytes == oldBytes)
        report.failures.push_back("the save changes nothing");
    report.calls = counter.Count();

    const Fault faults[] = {Fault::kFailOnce, Fault::kStop, Fault::kTornStop, Fault::kKill, Fault::kTornKill};
    int run = 0;
    // Each call meets all five faults: a save of 12 calls makes 60 runs, each in a folder of its
    // own.
    for (int at = 1; at <= report.calls; ++at) {
        for (Fault fault : faults) {
            const fs::path dir = root / std::to_string(++run);
            fs::create_directories(dir);
            const std::string path = (dir / "case.pod").string();
            WriteBytes(path, oldBytes);
            if (saveCase.prepare)
                saveCase.prepare(path);
            const int saved = RunOnce(saveCase, path, at, fault);
            ++report.runs;
            const std::string what = saveCase.name + ", call " + std::to_string(at) + ", " + FaultName(fault) + ": ";
            // This must come before the bytes are read, since its open for writing plays back the
            // journal. The comparisons below judge the recovered file, not the one the fault left.
            const std::string problem = ReadBack(path, registry);
            const Bytes after = ReadBytes(path);
            // A roll-back gives the old file the stamp of the save it undid.
            const bool isOld = after == oldBytes || (SameLeavingOutStamp(after, oldBytes) && after.size() >= 28 &&
                                                     newBytes.size() >= 28 &&
                                                     std::equal(after.begin() + 24, after.begin() + 28, newBytes.begin() + 24));
            // When a save's stamp differs from run to run, the new file can only be matched with
            // the stamp left out.
            const bool isNew = saveCase.newStampIsRandom ? SameLeavingOutStamp(after, newBytes) : after == newBytes;
            if (!problem.empty())
                report.failures.push_back(what + "the file " + problem);
            if (isOld)
                ++report.endedOld;
            else if (isNew)
                ++report.endedNew;
            else
                report.failures.push_back(what + "the file is neither the old nor the new one");
            // A save may get over a single failed call and still report success, but then the new
            // file must be there. A killed run, with saved at -1, skips this check and the next,
            // and may end as either file.
            if (saved == 1 && !isNew)
                report.failures.push_back(what + "the save reported success but the file is not the new one");
            if (saved == 0 && !isOld)
                report.failures.push_back(what + "the save reported failure but the file is not the old one");
            if (fs::is_regular_file(path + "-journal"))
                report.failures.push_back(what + "a journal is left after the file was opened again");
            fs::remove_all(dir, ec);
        }
    }
    fs::remove_all(root, ec);
    return report;
}

} // namespace podcrash
