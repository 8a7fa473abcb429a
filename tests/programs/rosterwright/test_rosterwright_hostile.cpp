// The console compile given hostile or damaged input, or too little memory: it
// fails with exit status 1 and leaves the good database as it was, byte for
// byte, or it succeeds whole. And the library exports its ten functions only.
#include "RosterwrightTestSupport.h"

#include "support/MemoryLimit.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// The compile tests begin with a small good database in a folder, change the source or what lies
// around it, run the program as a child process and judge it by exit status, output, database
// bytes and folder listing. The sources are built as text, so that a test can damage one detail
// and leave the rest valid. The bytes kept by the fixture's SetUp are the reference for later
// comparisons, and the memory test also writes them back between its runs. The export test runs no
// program: it reads the library's ELF tables straight from the file.
std::string AmmoRecord(int id, const std::string& description = "Ball")
{
    return "<ammo id=\"" + std::to_string(id) + "\"><name>Round " + std::to_string(id) + "</name><description>" +
           description + "</description><min-order-qty>1500</min-order-qty><min-order-weight>39.0</min-order-weight>"
           "</ammo>";
}

std::string Estab(const std::string& body)
{
    return "<?xml version='1.0'?>\n<estab-data version=\"3\">" + body + "</estab-data>\n";
}

void Write(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed before the function returns and a
    // program started next sees the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

// The names a folder holds, sorted.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. After sorting by byte value a leading dot comes
    // first and capitals come before small letters, which is the order the expected lists must
    // use.
    std::sort(names.begin(), names.end());
    return names;
}

class CompileTest : public RosterwrightTest {
protected:
    // "Case.hbe" compiled from a good source, whose bytes every failed compile keeps.
    void SetUp() override
    {
        RosterwrightTest::SetUp();
        Write(folder / "Case.xml", Estab(AmmoRecord(4) + AmmoRecord(5)));
        ASSERT_EQ(Rosterwright({"-compile", "Case.xml"}).status, 0);
        good = ReadText(folder / "Case.hbe");
        // An empty reference would make the later byte comparisons prove nothing.
        ASSERT_FALSE(good.empty());
    }

    // Compiles the text as Case.xml; a failure must leave the good database.
    ProgramRun CompileFails(const std::string& text)
    {
        Write(folder / "Case.xml", text);
        // When the 60 seconds run out, timeout ends the program with a status of its own, 124, so
        // a hang fails the check for 1 instead of blocking the test.
        ProgramRun run = Rosterwright({"-compile", "Case.xml"}, "timeout 60 ");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(ReadText(folder / "Case.hbe") == good);
        EXPECT_EQ(run.out.find("Saving"), std::string::npos) << run.out;
        // The exact list also catches a temporary file left by the failed compile. A test that
        // calls this must not have put other files into the folder.
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"Case.hbe", "Case.xml", "err.txt", "out.txt"}));
        return run;
    }

    std::string good;
};

TEST_F(CompileTest, DocumentsThatAreNotEstablishmentsAreRefused)
{
    std::string amplified = "<!DOCTYPE estab-data [<!ENTITY big '" + std::string(1u << 20, 'x') +
                            "'>]>\n<estab-data version=\"3\"><ammo id=\"4\"><name>";
    for (int i = 0; i < 3000; ++i)
        amplified += "&big;";
    amplified += "</name></ammo></estab-data>";
    // The attribute names all differ, a0 to a199999, so the refusal cannot be for a duplicate
    // name.
    std::string crowded = "<estab-data version=\"3\"><ammo";
    for (int i = 0; i < 200000; ++i)
        crowded += " a" + std::to_string(i) + "=\"1\"";
    crowded += "/></estab-data>";
    // Each error is a piece that must occur somewhere in the output. The last case puts a valid
    // object 4 before the oversized object 5: one bad record must fail the whole compile, not just
    // drop out of it.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"<estab-date version=\"3\">" + AmmoRecord(4) + "</estab-date>",
         "ERROR: Cannot process file - the root element is \"estab-date\", not \"estab-data\"\n"},
        {"<estab-data xmlns=\"urn:estab\" version=\"3\">" + AmmoRecord(4) + "</estab-data>",
         "ERROR: Cannot process file - the root element \"estab-data\" is in the namespace \"urn:estab\"; "
         "\"estab-data\" is in none\n"},
        {"<estab-data version=\"3\"/>",
         "Warning: No items at all were found to import\nERROR: Nothing was imported, so no estab file was saved\n"},
        {amplified, "ERROR: Cannot parse XML: entity declarations are not allowed on line 1\n"},
        {crowded, "ERROR: Cannot parse XML: element \"ammo\" has more than 4 attributes on line 1\n"},
        {Estab(AmmoRecord(4) + AmmoRecord(5, std::string(70000, 'd'))),
         "ERROR: object 5 (ammo): Node 'description' holds 70000 characters; at most 65536 can be stored\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = CompileFails(c.text);
        EXPECT_NE(run.out.find(c.error), std::string::npos) << run.out;
    }
}

TEST_F(CompileTest, CrewsThatCannotBeAddedUpFailTheirUnitTypes)
{
    CopyBundled("Corps");
    // The untouched source has to compile first, which shows that the later failure comes from the
    // changed crews alone and gives the database to compare with.
    ASSERT_EQ(Rosterwright({"-compile", "Corps.xml"}).status, 0);
    const std::string corps = ReadText(folder / "Corps.hbe");
    // every vehicle's crew at the top of the range: a unit with two of them overflows
    std::string source = ReadText(folder / "Corps.xml");
    // Replacing a crew changes only text behind the current position, so searching on from at + 1
    // stays valid. The loop relies on every vehicle having a crew element of its own.
    for (std::size_t at = source.find("<vehicle "); at != std::string::npos; at = source.find("<vehicle ", at + 1)) {
        const std::size_t crew = source.find("<crew>", at);
        const std::size_t end = source.find("</crew>", crew);
        // The 6 is the length of "<crew>": with the tag at 100 and "</crew>" at 107, the one
        // character at 106 is replaced. The new value still fits a signed 32-bit integer, but two
        // of them make 4294967294.
        source.replace(crew + 6, end - crew - 6, "2147483647");
    }
    Write(folder / "Corps.xml", source);
    const ProgramRun run = Rosterwright({"-compile", "Corps.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("(force): The holdings of unit type '"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("' their quantities or crews come to more than 2147483647\n"), std::string::npos);
    EXPECT_TRUE(ReadText(folder / "Corps.hbe") == corps);
}

TEST_F(CompileTest, FilesThatAreNotRegularAreNeverWaitedFor)
{
    // the source itself
    fs::remove(folder / "Case.xml");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo((folder / "Case.xml").c_str(), 0600), 0);
    ProgramRun run = Rosterwright({"-compile", "Case.xml"}, "timeout 60 ");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Loading XML from Case.xml\nERROR: Cannot read the file Case.xml\n");
    EXPECT_TRUE(ReadText(folder / "Case.hbe") == good);
    // a picture: skipped like any file that does not load
    fs::remove(folder / "Case.xml");
    // The FIFO must be gone before this write, since opening it for writing would block the test
    // itself until a reader came.
    Write(folder / "Case.xml", Estab(AmmoRecord(4)));
    fs::create_directories(folder / "Case_Images");
    ASSERT_EQ(::mkfifo((folder / "Case_Images/Estab_Image_00001.bmp").c_str(), 0600), 0);
    run = Rosterwright({"-compile", "Case.xml"}, "timeout 60 ");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("  0 images loaded\n"), std::string::npos) << run.out;
}

TEST_F(CompileTest, TheTemporaryFileOfAKilledSaveGoesWithTheNextSave)
{
    Write(folder / ".Case.hbe.k1LLed", "a save that was killed left this");
    // a compile of the same file still saving holds its own
    Write(folder / ".Case.hbe.L1ving", "being written");
    // The lock belongs to this open file, so the descriptor must stay open until the compile has
    // ended; closing it gives the lock up.
    const int live = ::open((folder / ".Case.hbe.L1ving").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    Write(folder / "Case.xml", Estab(AmmoRecord(6)));
    EXPECT_EQ(Rosterwright({"-compile", "Case.xml"}).status, 0);
    ::close(live);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".Case.hbe.L1ving", "Case.hbe", "Case.xml", "err.txt", "out.txt"}));
}

TEST_F(CompileTest, MemoryRunningOutFailsTheCompileAndKeepsTheDatabase)
{
    if (!memorylimit::kAvailable)
        GTEST_SKIP() << "sanitizers reserve more address space than a cap leaves";
    constexpr int kRecords = 5000;
    std::string body;
    for (int id = 1; id <= kRecords; ++id)
        body += AmmoRecord(id);
    Write(folder / "Case.xml", Estab(body));
    // The two leading spaces keep a longer number that ends in the same digits from matching.
    const std::string whole = "  " + std::to_string(kRecords) + " ammo items imported\n";
    // One run under the cap, in KiB: a success must have imported everything, a
    // failure must keep the good database.
    const auto compile = [&](long kib) {
        // The limit is set in the shell that goes on to start the program, so it binds that run
        // and not the test process.
        const ProgramRun run = Rosterwright({"-compile", "Case.xml"}, "ulimit -v " + std::to_string(kib) + " && ");
        const bool saved = ReadText(folder / "Case.hbe") != good;
        if (run.status == 0) {
            EXPECT_NE(run.out.find(whole), std::string::npos) << kib << " KiB: " << run.out;
            EXPECT_TRUE(saved) << kib << " KiB";
        } else {
            EXPECT_FALSE(saved) << kib << " KiB: " << run.out;
            // once it has started, it fails as a compile does
            if (run.out.find("Loading XML") != std::string::npos) {
                EXPECT_EQ(run.status, 1) << kib << " KiB: " << run.out;
            }
        }
        // Without this, the database of one successful run would make the next failed run look as
        // if it had saved.
        if (saved)
            Write(folder / "Case.hbe", good);
        return run.status == 0;
    };
    // the least cap under which the compile succeeds, then caps below it that fail
    // at every stage: parse, import and save
    long low = 0;
    long high = 1L << 20;
    // The search needs an upper end that is known to work, here 1048576 KiB or 1 GiB. From then on
    // high has always succeeded, and low has failed or is still 0.
    ASSERT_TRUE(compile(high));
    // Ten halvings bring the distance from 1048576 down to 1024 KiB, where the loop stops.
    while (high - low > 1024) {
        const long middle = (low + high) / 2;
        (compile(middle) ? high : low) = middle;
    }
    std::printf("the compile needs %ld KiB of address space\n", high);
    int failures = 0;
    for (long step = 1; step <= 12; ++step)
        failures += compile(high - step * 1024) ? 0 : 1;
    // Not every step has to fail, as the need may vary a little between runs. Each run has already
    // been checked inside the lambda, whichever way it ended.
    EXPECT_GT(failures, 0);
    // what a save that ran out of memory left beside the file goes with the next
    EXPECT_TRUE(compile(high + (64L << 10)));
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Case.hbe", "Case.xml", "err.txt", "out.txt"}));
}

// ---------------------------------------------------------------- the library

// The defined symbols in the dynamic symbol table of a 64-bit ELF file.
std::vector<std::string> ExportedSymbols(const std::string& path)
{
    const std::string file = ReadText(path);
    std::vector<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    // Structures are copied out because an offset in the character buffer need not be aligned for
    // them.
    std::memcpy(&header, file.data(), sizeof header);
    const auto section = [&](std::size_t i) {
        // A section header outside the file stays all zero. Its type is then SHT_NULL, and the
        // loop below passes over it.
        Elf64_Shdr s{};
        const std::size_t at = header.e_shoff + i * header.e_shentsize;
        if (at + sizeof s <= file.size())
            std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        // The entry size is a divisor below, so zero must be ruled out first.
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize == 0)
            continue;
        // For a dynamic symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t k = 0; k < symbols.sh_size / symbols.sh_entsize; ++k) {
            Elf64_Sym symbol;
            const std::size_t at = symbols.sh_offset + k * symbols.sh_entsize;
            if (at + sizeof symbol > file.size())
                break;
            std::memcpy(&symbol, file.data() + at, sizeof symbol);
            // Undefined symbols are imports, and local ones cannot be linked against. Weak symbols
            // pass, so an inline function or template instance that leaks out of the library is
            // found too.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL)
                continue;
            names.emplace_back(file.c_str() + strings.sh_offset + symbol.st_name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RosterwrightExports, TheLibraryExportsItsTenFunctionsOnly)
{
    std::vector<std::string> expected = {"CloseEstab",       "CreateEstab",     "GetSomething",  "ImportEstabXML",
                                         "LaunchRosterwright", "OpenEXAFile",   "OpenEstab",     "SaveEXAFile",
                                         "SaveEstab",        "_Z15EXA_GetEstabXMLP10_EXAHandlePP13_StringHandle"};
    std::sort(expected.begin(), expected.end());
    // Comparing whole lists catches a missing name as well as an extra one.
    EXPECT_EQ(ExportedSymbols(kProgramDir + "/librosterwright.so"), expected);
}

} // namespace
