/*
 * Writes archives with ZipWriter into a folder of the test's own and checks them by reading them
 * back with ZipReader or by looking at the raw bytes. The damage tests share one path: WriteOne
 * makes a good archive, Load takes its bytes, PutU32 or an XOR changes some of them, Save puts
 * them back, and a new reader must then throw ZipError. A writer takes its members first and
 * Commit last. A reader stands on a member after GoToFirst or GoToNext returns true, and
 * ReadCurrent and CheckCurrent then work on that member within a size limit.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder, so FileCount can show whether a writer left a temporary file
// behind.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run side by side in separate processes
        // out of each other's folders.
        m_folder = fs::temp_directory_path() /
                   ("halberd_zip_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and its process id can come round again,
        // so old contents are cleared first.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    static std::vector<std::uint8_t> Load(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators take the bytes as they are, white space included. A file that
        // cannot be opened gives an empty vector and no error. On a FIFO this reads until the
        // writing end is closed.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
    {
        // Zip fields are little-endian: the bytes 50 4B 01 02 give 0x02014B50. The top byte is
        // widened to unsigned before its shift, because a byte of 0x80 or more moved up by 24
        // would not fit a signed int.
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    }
    static void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // offset of the first central directory header, from the end record
    static std::size_t CentralOffset(const std::vector<std::uint8_t>& b) { return U32(b, b.size() - 22 + 16); }

    std::size_t FileCount() const
    {
        // Counts the entries directly in the folder, subfolders and FIFOs among them, without
        // going down into subfolders.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    // one member "m.bin" holding a compressible text
    std::string WriteOne(const std::string& text)
    {
        const std::string path = Path("one.zip");
        // The name is fixed, so a second call in the same test replaces the first archive.
        ZipWriter w(path);
        w.AddMember("m.bin", text);
        w.Commit();
        return path;
    }

    fs::path m_folder;
};

std::string Text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

} // namespace

TEST_F(ZipTest, RoundTripKeepsMembersInOrder)
{
    // Pseudo-random bytes that deflate can hardly shrink, the same on every run. The low bits of
    // such a generator repeat after short cycles, so the top byte of x is taken.
    std::string big;
    std::uint32_t x = 12345;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        big += static_cast<char>(x >> 24);
    }
    const std::string path = Path("a.zip");
    {
        ZipWriter w(path);
        w.AddMember("Estab.xml", "<estab-data version=\"3\"/>");
        // An empty member is still expected to be stored with method 8, and reading it with a
        // limit of 0 must succeed.
        w.AddMember("empty", "");
        w.AddMember("sub/Estab_Image_00012.bmp", big);
        w.Commit();
    }
    ZipReader r(path);
    struct Want { const char* name; std::string bytes; };
    const Want want[] = {{"Estab.xml", "<estab-data version=\"3\"/>"}, {"empty", ""},
                         {"sub/Estab_Image_00012.bmp", big}};
    bool more = r.GoToFirst();
    for (const auto& w : want) {
        // Stops before Current is asked for a member that is not there, for Current throws then.
        ASSERT_TRUE(more);
        EXPECT_EQ(r.Current().name, w.name);
        EXPECT_EQ(r.Current().size, w.bytes.size());
        EXPECT_EQ(r.Current().method, 8);
        EXPECT_EQ(Text(r.ReadCurrent(w.bytes.size())), w.bytes);
        more = r.GoToNext();
    }
    EXPECT_FALSE(more);
    // Going on past the end keeps answering false and does not throw.
    EXPECT_FALSE(r.GoToNext());
    EXPECT_EQ(FileCount(), 1u); // no temporary file left behind
}

TEST_F(ZipTest, LocalHeaderIsDeflateWithZeroTimeAndNoExtra)
{
    const auto b = Load(WriteOne("hello hello hello hello"));
    // The fixed part of a local header is 30 bytes and the name "m.bin" adds 5. Every index into
    // the local header below stays under 35.
    ASSERT_GE(b.size(), 30u + 5u);
    const std::vector<std::uint8_t> signature{'P', 'K', 3, 4};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), b.begin()));
    EXPECT_EQ(b[8] | (b[9] << 8), 8);            // deflate
    // Time and date are two 16-bit fields side by side at offsets 10 and 12, read here as one
    // word.
    EXPECT_EQ(U32(b, 10), 0u);                     // time and date
    EXPECT_EQ(b[26] | (b[27] << 8), 5);          // name length
    EXPECT_EQ(b[28] | (b[29] << 8), 0);          // extra field length
    EXPECT_EQ(std::string(b.begin() + 30, b.begin() + 35), "m.bin");
    // The central header repeats the name and has length fields of its own, so an extra field
    // could appear there even with none in the local header.
    const std::size_t cd = CentralOffset(b);
    EXPECT_EQ(U32(b, cd), 0x02014b50u);
    EXPECT_EQ(b[cd + 30] | (b[cd + 31] << 8), 0); // central extra length
    EXPECT_EQ(b[cd + 32] | (b[cd + 33] << 8), 0); // comment length
}

TEST_F(ZipTest, TargetIsReplacedOnlyByACommittedArchive)
{
    const std::string path = Path("t.zip");
    // The old contents are no archive, so finding them again proves that the file was left alone.
    Save(path, {'o', 'l', 'd'});
    {
        ZipWriter w(path);
        w.AddMember("x", "data");
        // abandoned without Commit
    }
    EXPECT_EQ(Text(Load(path)), "old");
    // The abandoned writer has been destroyed by now and must have taken its temporary file with
    // it.
    EXPECT_EQ(FileCount(), 1u);

    ZipWriter w(path);
    w.AddMember("x", "data");
    w.Commit();
    // A commit ends the writer. The late member is refused and the archive already in place still
    // reads well below, while the writer is alive.
    EXPECT_THROW(w.AddMember("y", "more"), ZipError);
    ZipReader r(path);
    ASSERT_TRUE(r.GoToFirst());
    EXPECT_EQ(Text(r.ReadCurrent(100)), "data");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(ZipTest, WriteFailuresThrowAndLeaveNoFile)
{
    // The folder is missing, so the constructor itself must throw and not leave the error to
    // Commit.
    EXPECT_THROW(ZipWriter(Path("missing/folder/x.zip")), ZipError);
    const std::string path = Path("bad.zip");
    {
        ZipWriter w(path);
        EXPECT_THROW(w.AddMember("", "x"), ZipError);
        EXPECT_THROW(w.Commit(), ZipError); // a failed writer cannot be committed
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(ZipTest, EmptyArchiveHasNoMembers)
{
    const std::string path = Path("e.zip");
    // The temporary writer is destroyed at the end of this statement, before the reader opens the
    // file.
    ZipWriter(path).Commit();
    ZipReader r(path);
    // Having no members is an answer, not an error; asking for the current one is the error.
    EXPECT_FALSE(r.GoToFirst());
    EXPECT_THROW(r.Current(), ZipError);
}

TEST_F(ZipTest, OversizedMemberIsRefusedBeforeReading)
{
    ZipReader r(WriteOne(std::string(1000, 'a')));
    ASSERT_TRUE(r.GoToFirst());
    try {
        // One byte less than the member's 1000. The limit counts unpacked bytes, since the packed
        // run of a's is far shorter.
        r.ReadCurrent(999);
        FAIL();
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("exceeds the limit"), std::string::npos) << e.what();
    }
    // A limit equal to the size is enough.
    EXPECT_EQ(r.ReadCurrent(1000).size(), 1000u); // the reader is still usable
}

TEST_F(ZipTest, HeaderThatClaimsAHugeSizeIsRefused)
{
    const std::string path = WriteOne(std::string(1000, 'a'));
    auto b = Load(path);
    const std::uint32_t huge = 0x7FFFFFF0u;
    // The unpacked size is at offset 22 of the local header and at 24 of the central one. Both are
    // changed alike, so a mismatch between the two cannot be the reason for the refusal.
    PutU32(b, 22, huge);                     // local header
    PutU32(b, CentralOffset(b) + 24, huge);  // central header
    Save(path, b);
    ZipReader r(path);
    ASSERT_TRUE(r.GoToFirst());
    EXPECT_EQ(r.Current().size, huge);
    // The largest possible limit rules out the caller's limit as the cause, so the reader must
    // refuse the false size by itself.
    EXPECT_THROW(r.ReadCurrent(UINT64_MAX), ZipError);
}

TEST_F(ZipTest, WrongChecksumFails)
{
    const std::string path = WriteOne("some text worth a checksum");
    auto b = Load(path);
    // Flipping the lowest bit is enough for a wrong checksum. The packed data stays whole and
    // unpacks in full, so the comparison at the end is what has to fail.
    const std::uint32_t crc = U32(b, 14) ^ 0x1u;
    PutU32(b, 14, crc);
    PutU32(b, CentralOffset(b) + 16, crc);
    Save(path, b);
    ZipReader r(path);
    ASSERT_TRUE(r.GoToFirst());
    try {
        r.ReadCurrent(1000);
        FAIL();
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("checksum"), std::string::npos) << e.what();
    }
}

TEST_F(ZipTest, DamagedDataFails)
{
    std::string text;
    // Gives the digits 0, 919, 838, 757 and so on, a text varied enough for its packed form to
    // reach well past the bytes damaged below.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i * 7919 % 1000);
    const std::string path = WriteOne(text);
    auto b = Load(path);
    // The data starts at 35, after the 30-byte header and the 5-byte name, so the damage begins
    // five bytes into it and leaves both headers whole.
    for (std::size_t i = 40; i < 60; ++i) // inside the deflate stream
        b[i] ^= 0x5A;
    Save(path, b);
    ZipReader r(path);
    ASSERT_TRUE(r.GoToFirst());
    // The message is not checked, because damaged data can fail in the unpacking or at the
    // checksum.
    EXPECT_THROW(r.ReadCurrent(text.size()), ZipError);
}

TEST_F(ZipTest, NotAnArchiveOrCutShortFailsToOpen)
{
    const std::string junk = Path("junk.zip");
    Save(junk, std::vector<std::uint8_t>(100, 'x'));
    EXPECT_THROW(ZipReader{junk}, ZipError);
    EXPECT_THROW(ZipReader{Path("nothing.zip")}, ZipError);
    Save(junk, {'P', 'K', 5, 6}); // an end record cut short is not the empty archive
    EXPECT_THROW(ZipReader{junk}, ZipError);

    const std::string path = WriteOne("abcdef");
    auto b = Load(path);
    // Takes 10 of the 22 bytes of the end record and leaves the member itself whole.
    b.resize(b.size() - 10);
    Save(path, b);
    // Opening and reading are in one function, so the test holds whether the error comes at the
    // opening or later.
    auto walk = [&] {
        ZipReader r(path);
        for (bool more = r.GoToFirst(); more; more = r.GoToNext())
            r.ReadCurrent(100);
    };
    EXPECT_THROW(walk(), ZipError);
}

TEST_F(ZipTest, CheckingAMemberReadsItThroughWithoutKeepingIt)
{
    const std::string path = Path("two.zip");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i * 7919 % 1000);
    {
        ZipWriter w(path);
        w.AddMember("first.bin", text);
        w.AddMember("second.bin", "tail");
        w.Commit();
    }
    ZipReader r(path);
    ASSERT_TRUE(r.GoToFirst());
    r.CheckCurrent(text.size());
    // The limit applies to a check as it does to a read, and the refusal must not stop the reader
    // from moving on to the next member.
    EXPECT_THROW(r.CheckCurrent(text.size() - 1), ZipError);
    ASSERT_TRUE(r.GoToNext());
    EXPECT_EQ(Text(r.ReadCurrent(4)), "tail");

    auto b = Load(path);
    // The name "first.bin" has 9 bytes, so this member's data starts at 39.
    for (std::size_t i = 60; i < 80; ++i) // inside the first member's deflate stream
        b[i] ^= 0x5A;
    Save(path, b);
    ZipReader damaged(path);
    ASSERT_TRUE(damaged.GoToFirst());
    EXPECT_THROW(damaged.CheckCurrent(text.size()), ZipError);
}

TEST_F(ZipTest, AFifoIsNotOpenedAsAnArchive)
{
    const std::string fifo = Path("pipe.zip");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to this FIFO. An ordinary blocking open for reading would wait for a writer
    // and the test would hang, so the refusal has to come without that wait.
    EXPECT_THROW(ZipReader{fifo}, ZipError);
}

// An archive for a FIFO is written through it whole and the FIFO stays; one for
// a folder is refused before anything is written; one through a link replaces
// the file the link names.
TEST_F(ZipTest, AnArchiveReplacesOnlyAFileAndWritesThroughAFifo)
{
    const std::string fifo = Path("pipe.zip");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::uint8_t> heard;
    // Opening a FIFO for writing normally waits for a reader, so the two ends need two threads.
    std::thread reader([&] { heard = Load(fifo); });
    {
        ZipWriter w(fifo);
        w.AddMember("m.bin", "through");
        w.Commit();
    }
    // The bytes in heard belong to the other thread until this join. The writer is destroyed
    // before it, which closes the writing end and lets Load finish.
    reader.join();
    EXPECT_TRUE(fs::is_fifo(fifo));
    // A reader refuses a FIFO, so the bytes go into a plain file first.
    Save(Path("heard.zip"), heard);
    ZipReader r(Path("heard.zip"));
    ASSERT_TRUE(r.GoToFirst());
    EXPECT_EQ(Text(r.ReadCurrent(100)), "through");

    fs::create_directory(Path("folder.zip"));
    try {
        ZipWriter w(Path("folder.zip"));
        ADD_FAILURE() << "a folder was taken for an archive";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder, not a file"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(Path("folder.zip")));

    // The target is relative to the link's own folder and does not exist yet; the rename below
    // puts it there.
    fs::create_symlink("real.zip", Path("link.zip"));
    WriteOne("old");
    fs::rename(Path("one.zip"), Path("real.zip"));
    ZipWriter w(Path("link.zip"));
    w.AddMember("m.bin", "new");
    w.Commit();
    // Renaming the new archive onto the link's own path would have replaced the link and left the
    // old file as it was.
    EXPECT_TRUE(fs::is_symlink(Path("link.zip")));
    ZipReader linked(Path("real.zip"));
    ASSERT_TRUE(linked.GoToFirst());
    EXPECT_EQ(Text(linked.ReadCurrent(100)), "new");
}

TEST_F(ZipTest, AWriteRemovesTheTemporaryFilesOfKilledWritesOnly)
{
    const std::string path = Path("t.zip");
    // what a killed writer leaves, what a live one holds, and names of other files
    Save(Path(".t.zip.Ab12Cd"), {'x'});
    Save(Path(".t.zip.Zz99zz"), {'y'});
    // The lock belongs to this open file, not to the process, so it also holds against a writer in
    // this same process that opens the file anew.
    const int live = ::open(Path(".t.zip.Zz99zz").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Each name misses the pattern in one way: five characters at the end, a character that is
    // neither letter nor digit, another archive's name, no leading dot.
    for (const char* other : {".t.zip.Ab12C", ".t.zip.Ab-2Cd", ".u.zip.Ab12Cd", "t.zip.Ab12Cd"})
        Save(Path(other), {'z'});
    {
        ZipWriter w(path);
        w.AddMember("x", "data");
        w.Commit();
    }
    ::close(live);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order.
    std::sort(names.begin(), names.end());
    // Of the names saved above, .t.zip.Ab12Cd alone is gone: it fits the pattern and nobody holds
    // its lock.
    EXPECT_EQ(names, (std::vector<std::string>{".t.zip.Ab-2Cd", ".t.zip.Ab12C", ".t.zip.Zz99zz", ".u.zip.Ab12Cd",
                                               "t.zip", "t.zip.Ab12Cd"}));
}
