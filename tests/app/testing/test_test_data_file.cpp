/*
 * Checks the scrambled test data file from its bytes up to the printed report, together with the
 * record file and the whole-file buffer. A data file is a header region of 10000 bytes followed by
 * entries, each made of a four-byte kind, a nine-byte time stamp and its own fields. TestDataFile
 * writes and appends, TestDataFileReader loads the entries again by way of the registry of kinds,
 * and Print turns them into text. The helpers build raw entries by hand and scramble them on the
 * way to the file, so damaged input can be placed exactly after a valid file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "app/testing/TestDataFile.h"
#include "TestingSupport.h"

using testingtest::ReadText;
using testingtest::ScratchFolder;

namespace {

// Undoes the scrambling byte by byte through the decoding table, so tests can compare plain bytes
// at fixed offsets.
std::vector<uint8_t> Decoded(const std::string& path)
{
    const std::string bytes = ReadText(path);
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    for (uint8_t& b : out)
        b = TestDataDecodingTable()[b];
    return out;
}

// Adds the bytes behind whatever the file already holds. An ASSERT that fails here leaves only
// this helper; the calling test goes on.
void AppendScrambled(const std::string& path, const std::vector<uint8_t>& plain)
{
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_TRUE(file);
    ASSERT_TRUE(WriteScrambled(file, plain.data(), plain.size()));
    std::fclose(file);
}

// Gives the four bytes of a value with the lowest first, as the file stores them: 42 becomes 2A 00
// 00 00 and -1 becomes four times FF. Going through the unsigned type keeps the shifts well
// defined for negative values.
std::vector<uint8_t> Int32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

// Joins two byte lists so that an entry can be written as a sum of its fields in file order.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The time stamp part of an entry with all of its nine bytes zero. It must stand between the kind
// and the entry's own fields, or everything after it is read from the wrong place.
const std::vector<uint8_t> kNoStamp(9, 0);

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Printed(const TestDataFileReader& reader, const std::string& folder)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    reader.Print(out, folder);
    // With open_memstream the pointer and the size are only settled once the stream is flushed or
    // closed, so the string is built after this call. The buffer then belongs to the caller and
    // has to be freed.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

// The same for a single entry, without the heading and separator lines of the full report.
std::string Printed(const TestFileEntry& entry, const std::string& folder)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    entry.Print(out, folder);
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

class TestDataFileTest : public ::testing::Test {
protected:
    // A new file of build 7 holding one comment.
    std::string NewFileWithComment(const std::string& comment = "first")
    {
        // Each call uses the same name, and Create starts the file afresh. Tests that call this in
        // a loop rely on it, as they expect exactly one entry from the comment on every pass.
        const std::string path = scratch.File("test.dat");
        TestDataFile file;
        EXPECT_TRUE(file.Create(path, 7));
        TestFileEntry_Comment entry;
        entry.comment = comment;
        EXPECT_TRUE(file.AppendEntry(entry));
        file.Close();
        return path;
    }

    ScratchFolder scratch;
};

} // namespace

TEST(TestDataScrambling, RoundTripsEveryByteThroughAPermutation)
{
    std::set<uint8_t> encoded;
    for (int b = 0; b < 256; ++b) {
        // Collecting the codes in a set shows that no two bytes share one: only 256 different
        // codes make the decoding table a full inverse.
        encoded.insert(TestDataEncodingTable()[b]);
        EXPECT_EQ(TestDataDecodingTable()[TestDataEncodingTable()[b]], b);
    }
    EXPECT_EQ(encoded.size(), 256u);
    // The key phrase's letters come first, each once, then the lowest free values.
    EXPECT_EQ(TestDataEncodingTable()[0], 'R');
    EXPECT_EQ(TestDataEncodingTable()[1], 'i');
    EXPECT_EQ(TestDataEncodingTable()[255], 0xFF);
    std::string firsts(reinterpret_cast<const char*>(TestDataEncodingTable()), 16);
    EXPECT_EQ(firsts, std::string("Rivets HoldSnBrg") );
}

TEST_F(TestDataFileTest, ANewFileIsTheHeaderRegionEndingInPadd)
{
    const std::string path = scratch.File("new.dat");
    TestDataFile file;
    ASSERT_TRUE(file.Create(path, 42));
    EXPECT_TRUE(file.IsOpen());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    const std::vector<uint8_t> plain = Decoded(path);
    // The region has a fixed size, so entries start at offset 10000 whatever the header holds.
    ASSERT_EQ(plain.size(), 10000u);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 8), "HiDrBETA");
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 8, plain.begin() + 12), Int32(42));
    // The signature takes bytes 0 to 7 and the build number 8 to 11. The 8000 bytes up to 8012 are
    // room for 2000 counters of four bytes, and the padding follows as strings with a length word
    // in front.
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 8012, plain.begin() + 8023), Int32(7) + Bytes("padding"));
    // Each padding string takes 4 + 7 = 11 bytes. From 8012 to 10000 there are 1988 bytes, which
    // hold 180 of them and leave 8: a full length word of 7 and just the letters "padd".
    EXPECT_EQ(std::vector<uint8_t>(plain.end() - 8, plain.end()), Int32(7) + Bytes("padd"));
    // The file on disk is scrambled.
    EXPECT_EQ(ReadText(path).find("HiDrBETA"), std::string::npos);
}

TEST_F(TestDataFileTest, TheSignatureIsComparedWithoutCaseAndTheBuildExactly)
{
    const std::string path = NewFileWithComment();
    // Rewrite the signature in another case.
    {
        // This mode opens the file for writing without emptying it, so only the first eight bytes
        // are replaced.
        std::FILE* file = std::fopen(path.c_str(), "rb+");
        ASSERT_TRUE(file);
        ASSERT_TRUE(WriteScrambled(file, "hidrbeta", 8));
        std::fclose(file);
    }
    TestDataFileReader reader;
    EXPECT_EQ(reader.Load(path, 7), kTestDataOk);
    EXPECT_EQ(reader.GetEntryCount(), 1);
    TestDataFile append;
    EXPECT_TRUE(append.OpenForAppend(path, 7));
    TestFileEntry_Event event;
    event.eventCode = TestFileEntry_Event::kScenarioStopped;
    EXPECT_TRUE(append.AppendEntry(event));
    append.Close();
    // Loading again with the same reader replaces its entries: the count is 2, not the earlier one
    // added to it.
    EXPECT_EQ(reader.Load(path, 7), kTestDataOk);
    EXPECT_EQ(reader.GetEntryCount(), 2);

    TestDataFile other;
    EXPECT_FALSE(other.OpenForAppend(path, 8));
    EXPECT_FALSE(other.IsOpen());
    // A build that does not match is bad data, and the failed load also drops the two entries the
    // reader held before.
    EXPECT_EQ(reader.Load(path, 8), kTestDataBadData);
    EXPECT_EQ(reader.GetEntryCount(), 0);
    EXPECT_EQ(reader.Load(scratch.File("missing.dat"), 7), kTestDataCannotOpen);
    // Opening for append does not create a missing file.
    EXPECT_FALSE(other.OpenForAppend(scratch.File("missing.dat"), 7));
}

TEST_F(TestDataFileTest, ACutHeaderIsTheEndOfTheFile)
{
    const std::string path = NewFileWithComment();
    // The cuts give an empty file, one that ends inside the signature, one that ends where the
    // padding starts, and one a single byte short of the region. A short header is reported as the
    // end of the file and not as bad data.
    for (off_t length : {off_t(0), off_t(5), off_t(8012), off_t(9999)}) {
        std::filesystem::copy_file(path, scratch.File("cut.dat"), std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(truncate(scratch.File("cut.dat").c_str(), length), 0);
        TestDataFileReader reader;
        EXPECT_EQ(reader.Load(scratch.File("cut.dat"), 7), kTestDataEndOfFile) << length;
    }
}

TEST_F(TestDataFileTest, StrayBytesAfterTheLastEntryEndTheFile)
{
    // A kind takes four bytes, so up to three bytes cannot begin an entry, and the load still
    // succeeds with what came before.
    for (size_t stray : {0, 1, 2, 3}) {
        const std::string path = NewFileWithComment();
        AppendScrambled(path, std::vector<uint8_t>(stray, 0x11));
        TestDataFileReader reader;
        EXPECT_EQ(reader.Load(path, 7), kTestDataOk) << stray;
        ASSERT_EQ(reader.GetEntryCount(), 1);
        EXPECT_EQ(static_cast<TestFileEntry_Comment*>(reader.GetEntry(0))->comment, "first");
        // An index past the last entry or below zero gives null.
        EXPECT_EQ(reader.GetEntry(1), nullptr);
        EXPECT_EQ(reader.GetEntry(-1), nullptr);
    }
}

TEST_F(TestDataFileTest, BadEntriesEndTheLoadingAndKeepWhatCameBefore)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case is appended after one valid comment. Kind 2 is the one with a recording: behind
    // its stamp come one byte, the length word of an empty text and the size of the recording. In
    // the last case the size says 10 while only four bytes follow.
    const Case cases[] = {
        {"unregistered kind", Int32(5) + kNoStamp},
        {"negative kind", Int32(-1) + kNoStamp},
        {"kind past the table", Int32(1000000) + kNoStamp},
        {"negative recording size", Int32(2) + kNoStamp + std::vector<uint8_t>{3} + Int32(0) + Int32(-5)},
        // A damaged size must not be allocated: the file holds 4 bytes after it.
        {"recording larger than the file", Int32(2) + kNoStamp + std::vector<uint8_t>{3} + Int32(0) + Int32(0x7fffffff) + Int32(0)},
        {"cut recording", Int32(2) + kNoStamp + std::vector<uint8_t>{3} + Int32(0) + Int32(10) + Int32(0)},
    };
    for (const Case& c : cases) {
        const std::string path = NewFileWithComment();
        AppendScrambled(path, c.bytes);
        TestDataFileReader reader;
        EXPECT_EQ(reader.Load(path, 7), kTestDataBadData) << c.name;
        // The one remaining entry is the comment; the damaged entry itself is not kept.
        EXPECT_EQ(reader.GetEntryCount(), 1) << c.name;
    }
}

TEST_F(TestDataFileTest, AnOverlongStringReadsEmptyAndTheNextEntryFollowsItsLengthWord)
{
    const std::string path = NewFileWithComment();
    // The length 100001 is refused and no text bytes are skipped for it, so the next four bytes
    // are already the kind of the following entry. That is why the event is placed directly behind
    // the length word.
    AppendScrambled(path, Int32(1) + kNoStamp + Int32(100001) + Int32(3) + kNoStamp +
                              std::vector<uint8_t>{TestFileEntry_Event::kScenarioStopped} + Int32(9));
    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(path, 7), kTestDataOk);
    ASSERT_EQ(reader.GetEntryCount(), 3);
    EXPECT_EQ(static_cast<TestFileEntry_Comment*>(reader.GetEntry(1))->comment, "");
    ASSERT_EQ(reader.GetEntry(2)->GetKind(), 3);
    EXPECT_EQ(static_cast<TestFileEntry_Event*>(reader.GetEntry(2))->data, 9);
}

TEST_F(TestDataFileTest, AnEmptyStringIsItsLengthAlone)
{
    const std::string path = NewFileWithComment("");
    const std::vector<uint8_t> plain = Decoded(path);
    // The sum is the header region, the kind, the stamp and the length word, 10017 bytes in all.
    // No terminating zero is stored.
    ASSERT_EQ(plain.size(), 10000u + 4 + 9 + 4);
    EXPECT_EQ(std::vector<uint8_t>(plain.end() - 4, plain.end()), Int32(0));
}

TEST_F(TestDataFileTest, EveryKindRoundTripsAndPrints)
{
    const std::string path = scratch.File("kinds.dat");
    TestDataFile file;
    ASSERT_TRUE(file.Create(path, 3));
    TestFileEntry_Comment comment;
    comment.comment = "Looks fine";
    // Years count from 1900, so 126 is 2026, while months start at 1.
    comment.stamp.year = 126;
    comment.stamp.month = 3;
    comment.stamp.day = 9;
    comment.stamp.hour = 14;
    comment.stamp.minute = 5;
    comment.stamp.second = 7;
    TestFileEntry_Bug bug;
    bug.bugNumber = 12;
    bug.info = "Crash on load";
    TestFileEntry_Event completed;
    completed.eventCode = TestFileEntry_Event::kScenarioCompleted;
    completed.data = 1;
    TestFileEntry_Event strange;
    strange.eventCode = TestFileEntry_Event::kScenarioCompleted;
    // The completed event above has 1 as its data and prints as a victory level. There is no name
    // for 7, so this one must come out as its plain event code and number.
    strange.data = 7;
    TestFileEntry_ScenarioSettings settings;
    settings.scenarioFile = "Valmoro.hbs";
    settings.scenarioName = "Valmoro";
    settings.weather = "Seasonal Weather";
    settings.gameType = 2;
    settings.sides[0] = {"Allies", "Full", "Normal Supply"};
    settings.sides[1] = {"Axis", "No Reinforcements", "Less Supply"};
    // An index into the sides: 1 picks the second one, which the report prints as "Played as:
    // Axis".
    settings.playedAs = 1;
    // The list type is spelled out because the addresses have different pointer types, from which
    // no common element type can be deduced.
    for (const TestFileEntry* entry : std::initializer_list<const TestFileEntry*>{&comment, &bug, &completed, &strange, &settings})
        ASSERT_TRUE(file.AppendEntry(*entry));
    file.Close();

    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(path, 3), kTestDataOk);
    ASSERT_EQ(reader.GetEntryCount(), 5);
    const std::string report = Printed(reader, scratch.Path() + "/");
    // The entries appear in the order they were appended, with a line of dashes before each. Only
    // the comment has a time stamp; the others have an empty one, so their text starts with the
    // colon.
    const std::string expected = std::string(69, '=') + "\nThis is a test data file from build 3\n" + std::string(69, '-') + "\n" +
                                 comment.stamp.GetText() + ": User comment:\n\nLooks fine\n" + std::string(69, '-') +
                                 "\n: \nBug: 12.\nInfo: Crash on load\n\nNo recording available.\n\n" + std::string(69, '-') +
                                 "\n: Scenario completed with a Marginal Victory\n" + std::string(69, '-') +
                                 "\n: Event code: 1    Data1: 7\n" + std::string(69, '-') +
                                 "\n: Scenario Settings:\n   Type of game: multiplayer\n   Scenario File: Valmoro.hbs\n"
                                 "   Scenario Name: Valmoro\n   Weather Setting: Seasonal Weather\n   Played as: Axis\n"
                                 "   Allies options:\n      Reinforcements: Full\n      Supply: Normal Supply\n"
                                 "   Axis options:\n      Reinforcements: No Reinforcements\n      Supply: Less Supply\n";
    EXPECT_EQ(report, expected);
}

TEST(TestFileTimeStampText, DateAloneWithoutGameDayAndEmptyOutsideTheCalendar)
{
    TestFileTimeStamp stamp;
    stamp.year = 126;
    stamp.month = 3;
    stamp.day = 9;
    stamp.hour = 14;
    stamp.minute = 5;
    stamp.second = 7;
    // A game day of 0 means that no game time was recorded, and the text ends after the clock
    // time. With day 2 the game time is added, its hour and minute filled up to two digits.
    EXPECT_EQ(stamp.GetText(), "Mon Mar 09, 2026  14:05:07");
    stamp.gameDay = 2;
    stamp.gameHour = 6;
    stamp.gameMinute = 3;
    EXPECT_EQ(stamp.GetText(), "Mon Mar 09, 2026  14:05:07 - Day 2, 06:03");
    stamp.gameDay = 0;
    // One field outside the calendar empties the whole text; there is no partial date.
    stamp.month = 13;
    EXPECT_EQ(stamp.GetText(), "");
    stamp.month = 3;
    stamp.year = 60; // before 1970
    EXPECT_EQ(stamp.GetText(), "");
    EXPECT_EQ(TestFileTimeStamp().GetText(), "");
}

TEST_F(TestDataFileTest, RecordingsGoToTheFirstFreeNameAndNeverThroughALink)
{
    TestFileEntry_Bug bug;
    bug.bugNumber = 4;
    bug.recording = {1, 2, 3, 250};
    const std::string folder = scratch.Path() + "/";
    testingtest::WriteText(folder + "beta test recording #001.hbr", "old");
    const std::string outside = scratch.File("outside.txt");
    testingtest::WriteText(outside, "keep");
    // Number 001 is taken by a file and 002 by a link to a file elsewhere. The link counts as
    // taken as well: writing to it would change outside.txt.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "beta test recording #002.hbr").c_str()), 0);

    const std::string text = Printed(bug, folder);
    EXPECT_NE(text.find("Recording saved as \"beta test recording #003.hbr\".\n"), std::string::npos);
    // The recording is saved as plain bytes, without scrambling; 250 is the byte fa.
    EXPECT_EQ(ReadText(folder + "beta test recording #003.hbr"), std::string("\x01\x02\x03\xfa"));
    EXPECT_EQ(ReadText(folder + "beta test recording #001.hbr"), "old");
    EXPECT_EQ(ReadText(outside), "keep");
}

TEST_F(TestDataFileTest, TenThousandRecordingsPresentLeaveNoFreeName)
{
    const std::string folder = scratch.Path() + "/";
    for (int n = 1; n <= 10000; ++n) {
        char name[64];
        // The width is a minimum of three digits, so the names run from #001 over #999 to #1000
        // and #10000. Empty files are enough, since only the presence of a name matters.
        std::snprintf(name, sizeof name, "beta test recording #%03d.hbr", n);
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    TestFileEntry_Bug bug;
    bug.recording = {9};
    const std::string text = Printed(bug, folder);
    // With no name free the recording is not written, but the entry still prints and says so.
    EXPECT_NE(text.find("Unable to write recording to a file.\n"), std::string::npos);
}

TEST_F(TestDataFileTest, UpdateHeaderRewritesTheRegionAndAppendsStayAtTheEnd)
{
    const std::string path = NewFileWithComment();
    TestDataFile file;
    ASSERT_TRUE(file.OpenForAppend(path, 7));
    TestFileHeader header;
    // The header is written as a whole, so the build number has to be set again, or the load below
    // would not match build 7.
    header.buildNumber = 7;
    header.statistics.counters[UsageStatistics::kGridEnabledCount] = 5;
    header.statistics.counters[1999] = -3;
    // This write goes to the start of the file. The append after it must return to the end,
    // otherwise the second comment would overwrite the first, which starts right behind the
    // region.
    ASSERT_TRUE(file.UpdateHeader(header));
    TestFileEntry_Comment second;
    second.comment = "second";
    ASSERT_TRUE(file.AppendEntry(second));
    file.Close();
    TestDataFileReader reader;
    ASSERT_EQ(reader.Load(path, 7), kTestDataOk);
    EXPECT_EQ(reader.GetEntryCount(), 2);
    EXPECT_EQ(reader.GetHeader()->statistics.counters[UsageStatistics::kGridEnabledCount], 5);
    EXPECT_EQ(reader.GetHeader()->statistics.counters[1999], -3);
}

TEST(TestDataStreamLimit, AWriteAtTheLimitDoesNothingAndACutWriteCountsInFull)
{
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    // With a limit of 6 the first four bytes fit and only two of the next four are written. The
    // count still rises by the full four to 8, while the file position stays at 6.
    TestDataStream stream(file, 6);
    EXPECT_EQ(stream.Write("abcd", 4), kTestDataOk);
    EXPECT_EQ(stream.Write("efgh", 4), kTestDataLimitReached);
    EXPECT_EQ(stream.GetCount(), 8u);
    EXPECT_EQ(std::ftell(file), 6);
    // The count belongs to the stream and not to the file: this one starts at zero although the
    // file already holds six bytes. Filling it exactly is fine, and only the next byte is refused,
    // without being counted. An empty write succeeds even at the limit.
    TestDataStream full(file, 4);
    EXPECT_EQ(full.Write("abcd", 4), kTestDataOk);
    EXPECT_EQ(full.Write("x", 1), kTestDataLimitReached);
    EXPECT_EQ(full.GetCount(), 4u);
    EXPECT_EQ(full.Write("", 0), kTestDataOk);
    std::fclose(file);
}

TEST(TestFileEntryRegistryTable, GrowsToHoldAKindAndRefusesWhatItHasNot)
{
    EXPECT_TRUE(TestFileEntryRegistry::IsRegistered(1));
    EXPECT_TRUE(TestFileEntryRegistry::IsRegistered(4));
    EXPECT_FALSE(TestFileEntryRegistry::IsRegistered(0));
    EXPECT_FALSE(TestFileEntryRegistry::IsRegistered(-1));
    EXPECT_FALSE(TestFileEntryRegistry::IsRegistered(37));
    // The cast gives the lambda the base class pointer as its return type. The registry is static
    // and kind 37 is not taken out again here, so tests that need an unknown kind have to use
    // another number.
    TestFileEntryRegistry::Register(37, [] { return static_cast<TestFileEntry*>(new TestFileEntry_Comment); });
    EXPECT_TRUE(TestFileEntryRegistry::IsRegistered(37));
    // Making room for 37 leaves the numbers in between empty, and creating one of those gives
    // null.
    EXPECT_FALSE(TestFileEntryRegistry::IsRegistered(36));
    // The kind comes from the created object, not from the number it was registered under, so a
    // comment made through 37 still says 1.
    EXPECT_EQ(TestFileEntryRegistry::Create(37)->GetKind(), 1);
    EXPECT_EQ(TestFileEntryRegistry::Create(36), nullptr);
}

TEST(TestRecordFileRecords, AppendReadAndRefuseDamage)
{
    ScratchFolder scratch;
    const std::string path = scratch.File("games.rec");
    {
        // The inner scope ends the writing object before the file is opened again for reading.
        TestRecordFile file("HBRECORD");
        ASSERT_TRUE(file.Create(path));
        EXPECT_TRUE(file.Append({1, 2, 3}));
        EXPECT_TRUE(file.Append({}));
        EXPECT_TRUE(file.Append({9}));
    }
    TestRecordFile reader("HBRECORD");
    ASSERT_EQ(reader.Open(path, true), TestRecordFile::kOk);
    // The file was opened for reading only, so the append is refused and the three records stay as
    // they are.
    EXPECT_FALSE(reader.Append({4}));
    reader.Rewind();
    std::vector<uint8_t> record;
    ASSERT_TRUE(reader.ReadNext(record));
    EXPECT_EQ(record, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(reader.ReadNext(record));
    // An empty record is a record like any other. The end is told by the return value alone, not
    // by an empty result.
    EXPECT_TRUE(record.empty());
    ASSERT_TRUE(reader.ReadNext(record));
    EXPECT_EQ(record, (std::vector<uint8_t>{9}));
    EXPECT_FALSE(reader.ReadNext(record));
    reader.Close();

    TestRecordFile other("OTHERSIG");
    EXPECT_EQ(other.Open(path, true), TestRecordFile::kWrongSignature);
    EXPECT_EQ(other.Open(scratch.File("none"), true), TestRecordFile::kCannotOpen);
    // Nine bytes: the signature matches, but the header breaks off after one more byte. This is
    // reported apart from a wrong signature.
    testingtest::WriteText(scratch.File("short"), "HBRECORD\x05");
    EXPECT_EQ(reader.Open(scratch.File("short"), true), TestRecordFile::kShort);

    // An end offset past the file and a record longer than what follows.
    std::string damaged = ReadText(path);
    // Byte 8 follows the eight-byte signature and belongs to the end offset; byte 12 belongs to
    // the length of the first record. Opening still succeeds, and the damage shows when the record
    // is read.
    damaged[8] = '\x7f';
    damaged[12] = '\x50';
    testingtest::WriteText(scratch.File("damaged"), damaged);
    ASSERT_EQ(reader.Open(scratch.File("damaged"), true), TestRecordFile::kOk);
    reader.Rewind();
    EXPECT_FALSE(reader.ReadNext(record));
}

TEST(TestFileBufferWholeFile, SavesAndLoadsTheSameBytes)
{
    ScratchFolder scratch;
    TestFileBuffer buffer;
    // The values include 0 and 255, so handling the data as text with an end mark would show up as
    // a difference.
    buffer.data = {0, 1, 2, 255};
    ASSERT_TRUE(buffer.SaveFile(scratch.File("b")));
    TestFileBuffer loaded;
    ASSERT_TRUE(loaded.LoadFile(scratch.File("b")));
    EXPECT_EQ(loaded.data, buffer.data);
    EXPECT_FALSE(loaded.LoadFile(scratch.File("none")));
    // The folder "none" does not exist, and saving fails instead of creating it.
    EXPECT_FALSE(buffer.SaveFile(scratch.File("none/b")));
}
