// Saves and reads of one Pod file by several processes at once.
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodDiagnostics.h"
#include "foundation/pod/PodJournal.h"
#include "platform/system_files.h"

#include "pod_file_helpers.h"
#include "pod_test_classes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace podtest;

namespace {

constexpr int kThings = 40;

// The bytes of thing id in the file of a generation: their size changes with the
// generation, so that chains grow, shrink and reuse freed nodes.
Bytes Content(int32_t id, uint32_t generation)
{
    // Thing 1 has 53 pattern bytes in generation 0 and 150 in generation 1. The remainder keeps
    // the pattern below 600 bytes, and the four bytes of the generation then go in front, lowest
    // byte first.
    Bytes b = Pattern(static_cast<size_t>((id * 53 + generation * 97) % 600), static_cast<uint8_t>(id + generation));
    for (int i = 0; i < 4; ++i)
        b.insert(b.begin() + i, static_cast<uint8_t>(generation >> (8 * i)));
    return b;
}

// Reads back the four leading bytes that Content puts in. Shorter input gives what its bytes hold,
// and empty input gives 0.
uint32_t GenerationOf(const Bytes& b)
{
    uint32_t g = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(b.size()); ++i)
        g |= static_cast<uint32_t>(b[static_cast<size_t>(i)]) << (8 * i);
    return g;
}

// The cast is unchecked and relies on class 171 being Thing. A missing object stays null, which
// the callers test for.
Thing* GetThing(CPodDatabase& db, int32_t id) { return static_cast<Thing*>(db.GetObject(171, id)); }

// Empty when the file reads whole as one generation (put in generation).
std::string ReadWhole(const std::string& path, uint32_t& generation)
{
    // Each call opens the file anew, so what it compares comes from the file and not from objects
    // an earlier call had loaded.
    CPodDatabase db(TestRegistry());
    if (!db.Open(path.c_str(), CPodDatabase::kReadOnly))
        return "does not open: " + db.GetProblem();
    if (!db.CheckIntegrity())
        return "fails its integrity check";
    Thing* first = GetThing(db, 1);
    if (!first)
        return "has no first thing";
    // The first thing says which generation the file claims to be, and every thing, the first
    // included, must then match that generation byte for byte. One left from another save gives a
    // mismatch.
    generation = GenerationOf(first->bytes);
    for (int32_t id = 1; id <= kThings; ++id) {
        Thing* t = GetThing(db, id);
        if (!t || t->bytes != Content(id, generation))
            return "mixes generations at thing " + std::to_string(id);
    }
    return {};
}

// One save: the next generation of every thing.
std::string SaveNext(const std::string& path)
{
    CPodDatabase db(TestRegistry());
    if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
        return "does not open for writing: " + db.GetProblem();
    Thing* first = GetThing(db, 1);
    if (!first)
        return "has no first thing";
    // The next number comes from the file just opened, before the loop overwrites thing 1. Two
    // processes that open the same generation therefore write the same next number.
    const uint32_t next = GenerationOf(first->bytes) + 1;
    // A missing thing is skipped here without a word; the ReadWhole that follows a save reports
    // it.
    for (int32_t id = 1; id <= kThings; ++id)
        if (Thing* t = GetThing(db, id))
            t->SetBytes(Content(id, next));
    if (!db.Save())
        return "does not save: " + db.GetProblem();
    return {};
}

// Adds the things to an empty database in order, since the other helpers expect them under the ids
// 1 to kThings. A failed assertion here leaves just this helper, and the calling test runs on.
void MakeFile(const std::string& path)
{
    CPodDatabase db(TestRegistry());
    for (int32_t id = 1; id <= kThings; ++id)
        db.Add(MakeThing(Content(id, 0)));
    ASSERT_TRUE(db.Create(path.c_str(), 163, 128));
}

// Runs body in a new process; its problem (empty: none) comes back through a pipe.
struct Child {
    pid_t pid = -1;
    int output = -1;
};

// The child gets a copy of the test's memory at the fork, so what body changes there, such as the
// file calls in use, does not reach the parent. Only the text in the pipe and the exit status come
// back.
Child Start(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string problem;
        // An exception must not unwind out of the child into its copy of the test runner, which
        // would then run the remaining tests a second time.
        try {
            problem = body();
        } catch (...) {
            problem = "throws";
        }
        // The child leaves by _exit, which skips exit handlers and the flushing of buffers copied
        // from the parent. Status 0 means no problem, 1 a problem sent as text, and 3 a text that
        // could not be written.
        if (!problem.empty() && ::write(fds[1], problem.data(), problem.size()) < 0)
            ::_exit(3);
        ::_exit(problem.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// The child's problem, or why it ended otherwise.
std::string Finish(const Child& child)
{
    std::string problem;
    char buffer[512];
    // Reading ends when no process holds the write end any more. Start closes the parent's copy
    // before it returns, so a child started later does not inherit it and hold this loop up. The
    // pipe is drained before the wait because a child with a long text could otherwise block in
    // its write and not exit.
    for (long n; (n = ::read(child.output, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        problem.append(buffer, static_cast<size_t>(n));
    }
    ::close(child.output);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    // Text explains a failure better than a number, so the status is given when there is no text,
    // as with the 3 from Start or the 4 from PausingFiles.
    if (WEXITSTATUS(status) != 0 && problem.empty())
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return problem;
}

class PodConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStoreTestClasses();
        m_oldSink = SetPodDiagnosticsSink(nullptr);
    }
    // This runs after a failed assertion too, so the short lock wait that one test sets does not
    // reach the next.
    void TearDown() override
    {
        SetPodDiagnosticsSink(m_oldSink);
        PodLocks::SetWaitMs(10000);
    }

    TempFolder m_folder;
    PodDiagnosticsSink m_oldSink = nullptr;
};

// A saver's loop: every save is followed by a read of the whole file.
std::string SaverLoop(const std::string& path, int saves)
{
    for (int i = 0; i < saves; ++i) {
        if (std::string problem = SaveNext(path); !problem.empty())
            return "save " + std::to_string(i) + ": " + problem;
        uint32_t generation = 0;
        // The file may already hold a later save by another process, so the generation is not
        // compared here, just the wholeness of the file.
        if (std::string problem = ReadWhole(path, generation); !problem.empty())
            return "after save " + std::to_string(i) + " the file " + problem;
    }
    return {};
}

} // namespace

// One process saves 40 times while another reads the file over and over. Each read must give a
// single generation, and the generations must not go down.
TEST_F(PodConcurrencyTest, ReadersSeeTheOldOrTheNewFileWhileAnotherProcessSaves)
{
    const std::string path = m_folder.File("shared.pod");
    MakeFile(path);
    const std::string done = m_folder.File("saver-done");
    const int kSaves = 40;
    const Child saver = Start([&] {
        std::string problem = SaverLoop(path, kSaves);
        // The marker is written even when the loop returns a problem, so that the reader stops
        // soon after a failed saver as well.
        WriteAll(done, {1});
        return problem;
    });
    const Child reader = Start([&]() -> std::string {
        uint32_t last = 0;
        int reads = 0;
        // The limit of 5000 ends the reader if the marker does not appear, for instance because
        // the saver was killed.
        for (; reads < 5000 && !std::filesystem::exists(done); ++reads) {
            uint32_t generation = 0;
            if (std::string problem = ReadWhole(path, generation); !problem.empty())
                return "read " + std::to_string(reads) + ": the file " + problem;
            // A later read never sees an older file.
            if (generation < last)
                return "read " + std::to_string(reads) + " went back to generation " + std::to_string(generation);
            last = generation;
        }
        // A reader that found the marker at once has tested nothing, so that counts as a failure.
        return reads > 0 ? std::string() : std::string("no read");
    });
    EXPECT_EQ(Finish(saver), "");
    EXPECT_EQ(Finish(reader), "");
    uint32_t generation = 0;
    EXPECT_EQ(ReadWhole(path, generation), "");
    // There is one saver and the file starts at generation 0, so each of the 40 saves adds exactly
    // one.
    EXPECT_EQ(generation, static_cast<uint32_t>(kSaves));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST_F(PodConcurrencyTest, TwoProcessesSavingOneFileLeaveItWholeAfterEverySave)
{
    const std::string path = m_folder.File("twice.pod");
    MakeFile(path);
    const int kSaves = 30;
    const Child a = Start([&] { return SaverLoop(path, kSaves); });
    const Child b = Start([&] { return SaverLoop(path, kSaves); });
    EXPECT_EQ(Finish(a), "");
    EXPECT_EQ(Finish(b), "");
    uint32_t generation = 0;
    EXPECT_EQ(ReadWhole(path, generation), "");
    // A save from a file opened before the other process's save replaces that save with
    // an older count, so only a save having happened and none counted twice can be held.
    EXPECT_GE(generation, 1u);
    // Each save adds at most one to the number it read, so two savers of 30 saves each cannot get
    // past 60.
    EXPECT_LE(generation, static_cast<uint32_t>(2 * kSaves));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

namespace {

// Counts the calls that change the disk, as the crash sweep does, and at call `at`
// tells the test through one pipe and waits for a byte on another.
class PausingFiles : public platform::FileCalls {
public:
    // Calls are counted from 1, so an `at` of 0 counts without pausing and the two pipe ends may
    // then be -1.
    PausingFiles(int at, int tell, int resume) : m_at(at), m_tell(tell), m_resume(resume) {}
    int Open(const char* path, int flags, unsigned mode) override
    {
        // An open that neither creates nor empties a file changes nothing on the disk and is not
        // counted.
        if ((flags & (O_CREAT | O_TRUNC)) != 0)
            Hit();
        return FileCalls::Open(path, flags, mode);
    }
    bool WriteAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) override
    {
        Hit();
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    bool Sync(int fd) override
    {
        Hit();
        return FileCalls::Sync(fd);
    }
    bool Truncate(int fd, std::int64_t size) override
    {
        Hit();
        return FileCalls::Truncate(fd, size);
    }
    bool Unlink(const char* path) override
    {
        Hit();
        return FileCalls::Unlink(path);
    }
    bool Rename(const char* from, const char* to) override
    {
        Hit();
        return FileCalls::Rename(from, to);
    }
    bool SyncFolder(const std::string& folder) override
    {
        Hit();
        return FileCalls::SyncFolder(folder);
    }
    int Count() const { return m_count; }

private:
    // Runs before the real call, so during the pause calls 1 to at - 1 have been made and call
    // `at` has not. The count matches once, so later calls go straight through.
    void Hit()
    {
        if (++m_count != m_at)
            return;
        char c = 1;
        // A failed pipe ends the process with status 4 instead of letting the save run on
        // unobserved. This is meant for a child: the counting run in the test's own process does
        // not get here.
        if (::write(m_tell, &c, 1) != 1 || ::read(m_resume, &c, 1) != 1)
            ::_exit(4);
    }
    int m_at;
    int m_tell;
    int m_resume;
    int m_count = 0;
};

} // namespace

// A first save counts its disk calls. Then one save per call is halted just before that call,
// while this process tries to open the file both ways, and is afterwards let go to finish.
TEST_F(PodConcurrencyTest, AnOpenDuringASaveInPlaceWaitsAndThenSaysTheFileIsBeingSaved)
{
    const std::string path = m_folder.File("raced.pod");
    MakeFile(path);
    const Bytes start = ReadAll(path);
    int calls = 0;
    {
        PausingFiles counter(0, -1, -1);
        platform::FileCalls* old = platform::SetFileCalls(&counter);
        const std::string problem = SaveNext(path);
        // The old calls go back before the assertion, which could otherwise leave the test with a
        // pointer to a counter that is gone.
        platform::SetFileCalls(old);
        ASSERT_EQ(problem, "");
        calls = counter.Count();
    }
    ASSERT_GE(calls, 6);
    // Opens that meet the halted save wait for this long, up to twice per round, so a long wait
    // would be paid at every call.
    PodLocks::SetWaitMs(200);
    for (int at = 1; at <= calls; ++at) {
        SCOPED_TRACE(at);
        // Each round starts from the same generation 0 file, so that call number `at` means the
        // same step as in the counted run.
        WriteAll(path, start);
        int tell[2];
        int resume[2];
        ASSERT_EQ(::pipe(tell), 0);
        ASSERT_EQ(::pipe(resume), 0);
        const Child saver = Start([&] {
            PausingFiles files(at, tell[1], resume[0]);
            platform::SetFileCalls(&files);
            return SaveNext(path);
        });
        char c = 0;
        // Blocks until the child reports its pause, so the bytes read next cannot change under the
        // test.
        ASSERT_EQ(::read(tell[0], &c, 1), 1);
        // The save stands still at this call: whatever an open does changes nothing.
        const Bytes during = ReadAll(path);
        const bool journalled = std::filesystem::exists(path + "-journal");
        const Bytes journal = journalled ? ReadAll(path + "-journal") : Bytes{};
        {
            CPodDatabase reader(TestRegistry());
            if (!reader.Open(path.c_str(), CPodDatabase::kReadOnly)) {
                EXPECT_NE(reader.GetProblem().find("being saved"), std::string::npos) << reader.GetProblem();
            } else {
                // Only before the save writes in place: the old file is whole.
                EXPECT_TRUE(reader.CheckIntegrity());
                EXPECT_EQ(GetThing(reader, 1)->bytes, Content(1, 0));
            }
            CPodDatabase writer(TestRegistry());
            // A second writer is refused at every pause, the first included, even where a reader
            // still gets in.
            EXPECT_FALSE(writer.Open(path.c_str(), CPodDatabase::kReadWrite));
            EXPECT_NE(writer.GetProblem().find("being saved"), std::string::npos) << writer.GetProblem();
        }
        // The refused or admitted opens must not have touched the file or its journal: a roll-back
        // here would destroy a save that is still running.
        EXPECT_EQ(ReadAll(path), during);
        EXPECT_EQ(std::filesystem::exists(path + "-journal"), journalled);
        if (journalled)
            EXPECT_EQ(ReadAll(path + "-journal"), journal);
        // The saver is released after the comparisons are done; earlier, its own writes would make
        // them fail.
        ASSERT_EQ(::write(resume[1], &c, 1), 1);
        EXPECT_EQ(Finish(saver), "");
        for (int fd : {tell[0], tell[1], resume[0], resume[1]})
            ::close(fd);
        uint32_t generation = 0;
        EXPECT_EQ(ReadWhole(path, generation), "");
        // Despite the pause and the opens, the save went from generation 0 to 1.
        EXPECT_EQ(generation, 1u);
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    }
}
