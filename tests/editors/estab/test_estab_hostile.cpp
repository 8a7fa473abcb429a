// Hostile and damaged input to the import and the archive: each is refused with
// its reason, or handled, and nothing it should not change is changed.
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabXML.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "platform/zip.h"
#include "support/EstabFixture.h"
#include "support/MemoryLimit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The description goes in without escaping, so callers must not pass markup characters in it.
std::string Ammo(int32_t id, const std::string& description)
{
    return "<ammo id=\"" + std::to_string(id) + "\"><name>A</name><description>" + description +
           "</description><min-order-qty>1</min-order-qty><min-order-weight>1.0</min-order-weight></ammo>";
}

// Turns on all six sections, so that records which refer to one another are exported together.
ExportOptions Everything()
{
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    return options;
}

// Works like the archive fixture but with its own folder prefix, so the two suites cannot meet in
// one folder.
class EstabHostileTest : public EstabXMLTest {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("estab-hostile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder must go first, since several tests check which files exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(EstabHostileTest, DocumentsOfAnotherShapeAreRefusedBeforeAnythingIsImported)
{
    const std::string record = Ammo(4, "d");
    // A document of about 19 KB would expand to 3000 times 4096 characters, some 12 million, if
    // its entity were replaced. The declaration itself has to be refused.
    std::string amplified = "<!DOCTYPE estab-data [<!ENTITY big '" + std::string(4096, 'x') + "'>]>"
                            "<estab-data version=\"3\"><ammo id=\"4\"><name>";
    for (int i = 0; i < 3000; ++i)
        amplified += "&big;";
    amplified += "</name></ammo></estab-data>";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"<estab-date version=\"3\">" + record + "</estab-date>",
         "Cannot process file - the root element is \"estab-date\", not \"estab-data\""},
        {"<estab-data xmlns=\"urn:x\" version=\"3\">" + record + "</estab-data>",
         "Cannot process file - the root element \"estab-data\" is in the namespace \"urn:x\"; \"estab-data\" is in "
         "none"},
        {"<x:estab-data xmlns:x=\"urn:x\" version=\"3\">" + record + "</x:estab-data>",
         "Cannot process file - the root element \"x:estab-data\" is in the namespace \"urn:x\"; \"estab-data\" is "
         "in none"},
        {amplified, "Cannot parse XML: entity declarations are not allowed on line 1"},
        {"<!DOCTYPE estab-data [<!ATTLIST ammo id CDATA '4'>]>" + Document(record),
         "Cannot parse XML: attribute list declarations are not allowed on line 1"},
        {Document(record + "<vehicle>\n<armour front=\"1\" side=\"1\" rear=\"1\" top=\"1\" belly=\"1\"/></vehicle>"),
         "Cannot parse XML: element \"armour\" has more than 4 attributes on line 3"},
    };
    for (const auto& c : cases) {
        EstabContext context;
        EstabImageMap images;
        EXPECT_EQ(ExceptionMessage([&] { context.ImportXML(c.text, images); }), c.message);
        EXPECT_EQ(context.CountObjects(PodClassNo::CPodPersistent), 0);
        // The log ends at the parsing line, which shows that no later stage of the import was
        // started.
        EXPECT_EQ(context.GetLog(), std::vector<std::string>{"Parsing XML"});
    }
}

TEST_F(EstabHostileTest, TextTheDatabaseCannotStoreFailsItsRecordNamingTheField)
{
    EstabContext context;
    EstabImageMap images;
    // The limit is 65536 characters. Object 4 is exactly that long and must pass, while object 5
    // is one character longer and must fail, without taking object 4 down with it.
    const std::string longest(kMaxEstabTextLength, 'a');
    context.ImportXML(Document(Ammo(4, longest) + Ammo(5, longest + "a")), images);
    EXPECT_TRUE(LogHas(context, "ERROR: object 5 (ammo): Node 'description' holds 65537 characters; at most 65536 "
                                "can be stored"))
        << ::testing::PrintToString(context.GetLog());
    EXPECT_TRUE(LogHas(context, "  1 ammo item FAILED to import"));
    // what was accepted can be saved and read back
    context.Remove(context.FindObject(5, PodClassNo::EstabAmmo));
    // Object 5 was still in the context after its record failed, so it is removed before saving.
    // The round trip then proves that a text of the full permitted length can really be stored.
    ASSERT_TRUE(context.Save(Path("long.hbe")));
    EstabContext reopened;
    reopened.Open(Path("long.hbe"));
    EXPECT_EQ(std::string(static_cast<EstabAmmo*>(reopened.FindObject(4, PodClassNo::EstabAmmo))->GetDescription()),
              longest);
}

TEST_F(EstabHostileTest, AUnitTypeWhoseCrewsCannotBeAddedUpFailsByName)
{
    EstabContext source;
    const estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(source);
    // The pictures need different numbers to be exported, so object 2, for example, becomes image
    // 102.
    for (EstabClassWalk walk(source, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next())
        static_cast<ZRImage*>(walk.Current())->SetFileId(100 + walk.Current()->GetObjectID());
    // With the largest 32-bit value as its crew, adding even one more person goes past 2147483647.
    e.tank->SetCrew(INT32_MAX);
    std::string text;
    EstabImageMap images;
    // Passing a map collects the pictures along with the text, and the import below is given the
    // same map.
    source.ExportXML(Everything(), text, &images);
    EstabContext context;
    context.ImportXML(text, images);
    const std::string line = "ERROR: object " + std::to_string(e.alliedArmour->GetObjectID()) +
                             " (force): The holdings of unit type '" + e.alliedArmour->GetName() +
                             "' cannot be added up: with '" + e.tank->GetName() +
                             "' their quantities or crews come to more than 2147483647";
    EXPECT_TRUE(LogHas(context, line)) << ::testing::PrintToString(context.GetLog());
    EXPECT_TRUE(context.HasImportFailures());
}

// ---------------------------------------------------------------- archives

void HostileWriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    platform::ZipWriter zip(path);
    for (const auto& [name, bytes] : members)
        zip.AddMember(name, bytes);
    zip.Commit();
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(EstabHostileTest, ADamagedMemberFailsTheArchiveThoughNothingUsesIt)
{
    // Varied digits keep the compressed stream long enough for the damage below to fall inside it.
    // A run of one character would shrink to a few bytes.
    std::string notes;
    for (int i = 0; i < 4000; ++i)
        notes += std::to_string(i * 7919 % 1000);
    HostileWriteZip(Path("a.exa"), {{"Estab.xml", "<a/>"}, {"notes.txt", notes}});
    std::vector<uint8_t> bytes = ReadBytes(Path("a.exa"));
    // The length of 4 keeps just the signature of a local header, and the word after it is cut
    // off.
    const std::string signature("PK\3\4notes", 4);
    // Starting 4 bytes in skips the header of Estab.xml at the front, so the match is the header
    // of the second member.
    const auto header = std::search(bytes.begin() + 4, bytes.end(), signature.begin(), signature.end());
    ASSERT_NE(header, bytes.end());
    // The data follows the 30 fixed header bytes and the 9 characters of "notes.txt", with no
    // extra field between them.
    const std::size_t data = static_cast<std::size_t>(header - bytes.begin()) + 30 + 9;
    for (std::size_t i = data + 10; i < data + 30; ++i) // inside the deflate stream of notes.txt
        bytes.at(i) ^= 0x5A;
    std::ofstream(Path("a.exa"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EstabArchive archive;
    // The reader has no use for notes.txt, yet the damage must fail the whole archive, so unused
    // members are checked too.
    EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("a.exa")); }), "Failed while trying to read from EXA file.");
}

TEST_F(EstabHostileTest, AnArchiveClaimingMoreThanTheCapIsRefusedBeforeItIsRead)
{
    // three compressible members the reader has no use for, 300 MB in all
    const std::string zeros(100u << 20, '\0');
    {
        // The inner block ends the writer's life before the archive is opened for reading.
        platform::ZipWriter zip(Path("big.exa"));
        zip.AddMember("Estab.xml", "<a/>");
        for (const char* name : {"pad1.bin", "pad2.bin", "pad3.bin"})
            zip.AddMember(name, zeros);
        zip.Commit();
    }
    // Where memory cannot be capped, only the message is checked.
    if (!memorylimit::kAvailable) {
        EstabArchive archive;
        EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("big.exa")); }),
                  "Failed while trying to read from EXA file.");
        return;
    }
    // refused with its message with little memory to spare, before any member is read
    const std::string path = Path("big.exa");
    // Sixteen megabytes is far less than one unpacked 100 MB member. The refusal therefore has to
    // come from the sizes the archive claims. The callback reports through its return value, 0 for
    // the expected exception and 1 for a read that succeeded.
    const int result = memorylimit::RunWithHeadroom(16u << 20, [&] {
        EstabArchive archive;
        try {
            archive.Read(path);
        } catch (const RWArchiveException_ReadError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(EstabHostileTest, MembersNothingUsesAreReadInLittleMemory)
{
    if (!memorylimit::kAvailable)
        GTEST_SKIP() << "sanitizers reserve more address space than a cap leaves";
    // The unused member unpacks to 40 MB with only 16 MB to spare, so it must be checked piece by
    // piece and never held whole.
    HostileWriteZip(Path("pad.exa"), {{"Estab.xml", "<a/>"}, {"padding.bin", std::string(40u << 20, 'p')}});
    const std::string path = Path("pad.exa");
    const int result = memorylimit::RunWithHeadroom(16u << 20, [&] {
        EstabArchive archive;
        archive.Read(path);
        return archive.xmlText == "<a/>" ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

// ---------------------------------------------------------------- files

TEST_F(EstabHostileTest, AFifoNamedLikeAPictureIsSkipped)
{
    fs::create_directories(folder / "units_Images");
    // Opening a FIFO for reading normally waits for a writer, so a loader that went by the name
    // alone would hang here.
    ASSERT_EQ(::mkfifo(Path("units_Images/Estab_Image_00007.bmp").c_str(), 0600), 0);
    EstabImageMap pictures;
    pictures[8].bitmap = platform::Image(3, 2, platform::RGB(1, 2, 3));
    SaveImageFolder(Path("units_Images"), pictures);
    EstabImageMap images;
    EXPECT_TRUE(LoadImageFolder(Path("units_Images"), images));
    // Image 8 alone is loaded. The FIFO adds no entry for 7 and does not make the load fail.
    EXPECT_EQ(images.size(), 1u);
    EXPECT_EQ(images.count(8), 1u);
}

TEST_F(EstabHostileTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOfTheSameFile)
{
    EstabContext context;
    EstabImageMap images;
    context.ImportXML(Document(Ammo(4, "d")), images);
    // A temporary file is named with a dot, the target's name, another dot and six characters.
    // This one has no lock on it, which marks it as abandoned.
    std::ofstream(Path(".units.hbe.Ab12Cd")) << "left by a save that was killed";
    std::ofstream(Path(".other.hbe.Ab12Cd")) << "another file's";
    // a save of the same file that is still running holds its temporary file
    std::ofstream(Path(".units.hbe.Zz99zz")) << "being written";
    const int live = ::open(Path(".units.hbe.Zz99zz").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // A flock lock belongs to the open file and not to the process, so it also holds against a
    // second open of the same file by the save below.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_TRUE(context.Save(Path("units.hbe")));
    ::close(live);
    // Only the unlocked file of the same target goes. The locked one and the one belonging to
    // other.hbe must both stay.
    EXPECT_FALSE(fs::exists(Path(".units.hbe.Ab12Cd")));
    EXPECT_TRUE(fs::exists(Path(".units.hbe.Zz99zz")));
    EXPECT_TRUE(fs::exists(Path(".other.hbe.Ab12Cd")));
    EXPECT_TRUE(fs::exists(Path("units.hbe")));
}

} // namespace
