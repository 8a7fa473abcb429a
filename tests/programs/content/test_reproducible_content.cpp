// The bundled content built twice from the same sources, into two folders, gives
// the same bytes: no clock or random value reaches a built file, save stamps
// included, so that a saved game finds its content's stamps unchanged after a
// rebuild.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSourceDir = HALBERD_SOURCE_DIR;
const std::string kToolsDir = HALBERD_TOOLS_DIR;
const std::string kProgramDir = HALBERD_PROGRAM_DIR;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The establishment, the map and the scenario, as the build makes them, below folder.
bool BuildContent(const fs::path& folder, const fs::path& mapSource)
{
    for (const char* sub : {"Estabs", "Maps", "Scenarios"})
        fs::create_directories(folder / sub);
    const fs::path estab = folder / "Estabs" / "Corps1944.xml";
    fs::copy_file(kSourceDir + "/data/estab/Corps1944.xml", estab, fs::copy_options::overwrite_existing);
    return Run(Quoted(kToolsDir + "/estab-pictures") + " " + Quoted(estab) + " " +
               Quoted(folder / "Estabs" / "Corps1944_Images")) &&
           Run(Quoted(kProgramDir + "/rosterwright") + " -compile " + Quoted(estab)) &&
           Run(Quoted(kToolsDir + "/build-content") + " map " + Quoted(mapSource) + " " +
               Quoted(folder / "Maps" / "Valmoro.hbp")) &&
           Run(Quoted(kToolsDir + "/build-content") + " scenario " +
               Quoted(kSourceDir + "/data/scenarios/Valmoro.xml") + " " +
               Quoted(folder / "Scenarios" / "Valmoro.hbs") + " " + Quoted(folder));
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "halberd-content-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const char* const kBuilt[] = {"Estabs/Corps1944.hbe", "Maps/Valmoro.hbp", "Scenarios/Valmoro.hbs"};

// The save stamp, bytes 24 to 27 of a Pod file's header.
std::string StampOf(const std::string& bytes) { return bytes.size() >= 28 ? bytes.substr(24, 4) : std::string(); }

} // namespace

TEST(ReproducibleContent, TwoBuildsOfTheSameSourcesGiveTheSameBytes)
{
    unsetenv("SOURCE_DATE_EPOCH");
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    const fs::path mapSource = kSourceDir + "/data/maps/Valmoro.xml";
    ASSERT_TRUE(BuildContent(first.path, mapSource));
    // A second apart, so that a stamp taken from the clock would differ.
    sleep(1);
    ASSERT_TRUE(BuildContent(second.path, mapSource));
    for (const char* file : kBuilt) {
        const std::string a = ReadBytes(first.path / file);
        ASSERT_GT(a.size(), 28u) << file;
        EXPECT_TRUE(a == ReadBytes(second.path / file)) << file << " differs between the two builds";
    }

    // A changed map source gives the map, and the scenario built on it, new stamps.
    TemporaryFolder changed;
    const fs::path editedMap = changed.path / "Valmoro.xml";
    std::ofstream(editedMap, std::ios::binary) << ReadBytes(mapSource) << "\n";
    ASSERT_TRUE(BuildContent(changed.path, editedMap));
    EXPECT_EQ(ReadBytes(changed.path / kBuilt[0]), ReadBytes(first.path / kBuilt[0]));
    for (const char* file : {kBuilt[1], kBuilt[2]})
        EXPECT_NE(StampOf(ReadBytes(changed.path / file)), StampOf(ReadBytes(first.path / file))) << file;
}

TEST(ReproducibleContent, SourceDateEpochGivesTheStampsTime)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // 0x12345 seconds: the stamp's time half keeps the low 15 bits, 0x2345.
    setenv("SOURCE_DATE_EPOCH", "74565", 1);
    const bool built = BuildContent(folder.path, kSourceDir + "/data/maps/Valmoro.xml");
    unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_TRUE(built);
    const std::string stamp = StampOf(ReadBytes(folder.path / "Maps/Valmoro.hbp"));
    ASSERT_EQ(stamp.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(stamp[2]), 0x45);
    EXPECT_EQ(static_cast<unsigned char>(stamp[3]), 0x23);
}

// The icon sheets and the fourteen sets of explosion frames, drawn twice into
// two folders, are the same bytes; every set starts at frame 000 with its mask.
TEST(ReproducibleContent, BattlePicturesAreTheSameInTwoBuilds)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    const std::string tool = Quoted(kToolsDir + "/battle-pictures");
    ASSERT_TRUE(::Run(tool + " " + Quoted(first.path) + " " + Quoted(first.path / "sheets")));
    ASSERT_TRUE(::Run(tool + " " + Quoted(second.path) + " " + Quoted(second.path / "sheets")));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(first.path))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), first.path));
    std::sort(files.begin(), files.end());
    for (const char* sheet : {"sheets/TaskIcons1073.bmp", "sheets/CrossingPoints1076.bmp",
                              "sheets/SupplyEntryPoints2406.bmp"})
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), fs::path(sheet))) << sheet;
    for (const char* set : {"Large/Size1/Lrg1", "Large/Size2/Lrg2", "Medium/Size1/Med1", "Medium/Size2/Med2",
                            "Small/Size1/Sml1", "Small/Size2/Sml2", "Pattern3/Size1/Pt31", "Pattern3/Size2/Pt32",
                            "Pattern5/Size1/Pt51", "Pattern5/Size2/Pt52", "Pattern7/Size1/Pt71",
                            "Pattern7/Size2/Pt72", "Bridge/Bdg"})
        for (const char* suffix : {"000.bmp", "000A.bmp"})
            EXPECT_TRUE(std::binary_search(files.begin(), files.end(),
                                           fs::path("Graphics/Expl") / (std::string(set) + suffix)))
                << set << suffix;
    // Twelve small frames of 32 x 32.
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), fs::path("Graphics/Expl/Small/Size1/Sml1011.bmp")));
    EXPECT_FALSE(std::binary_search(files.begin(), files.end(), fs::path("Graphics/Expl/Small/Size1/Sml1012.bmp")));
    for (const fs::path& file : files) {
        const std::string a = ReadBytes(first.path / file);
        ASSERT_GT(a.size(), 54u) << file;
        EXPECT_TRUE(a == ReadBytes(second.path / file)) << file << " differs between the two builds";
    }
}

TEST(ReproducibleContent, TwoDrawingsOfTheMapSheetsGiveTheSameBytes)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_FALSE(first.path.empty());
    ASSERT_FALSE(second.path.empty());
    for (const fs::path& folder : {first.path, second.path})
        ASSERT_TRUE(::Run(Quoted(kToolsDir + "/map-pictures") + " " + Quoted(folder)));
    for (const char* condition : {"Normal", "Mud", "Quagmire", "Snow", "Ice"}) {
        for (const char* file : {"MapPat.bmp", "MapPatA.bmp", "MapKey.bmp"}) {
            const fs::path relative = fs::path("Graphics/Map/Default") / condition / file;
            const std::string a = ReadBytes(first.path / relative);
            ASSERT_GT(a.size(), 54u) << relative;
            EXPECT_TRUE(a == ReadBytes(second.path / relative)) << relative << " differs between the two drawings";
        }
    }
    // the conditions are other palettes of one drawing, not copies
    EXPECT_NE(ReadBytes(first.path / "Graphics/Map/Default/Normal/MapPat.bmp"),
              ReadBytes(first.path / "Graphics/Map/Default/Snow/MapPat.bmp"));
}
