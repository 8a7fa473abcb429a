// The map document's terrain table and image cache commands on the demo map:
// their questions, the passability report after a rebuild, and the cases in
// which no cache can be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "display/map/MapLayerTesters.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "platform/dialogs.h"
#include "support/MapEditorSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapEditorSession;
constexpr const char* kCacheFailed = "Unable to create disk cache - perhaps cache file is read only?";

class MapTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWin32MapFactory();
        ASSERT_TRUE(session.Open(session.Demo()));
        session.prompter.Clear();
    }
    MapEditorSession session;
};

TEST_F(MapTables, CancelledQuestionsLeaveTheMapAsItWas)
{
    const auto before = session.Digest();
    for (int command : {CChartwrightDoc::kCalculateTerrainCommand, CChartwrightDoc::kGenerateCacheCommand}) {
        session.prompter.Answer(platform::IDCANCEL);
        EXPECT_TRUE(session.document->OnCommand(command));
    }
    ASSERT_EQ(session.prompter.Shown().size(), 2u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Question");
    EXPECT_EQ(session.prompter.Shown()[0].flags, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
    EXPECT_EQ(session.Digest(), before);
    EXPECT_FALSE(session.document->IsModified());
    EXPECT_FALSE(fs::exists(session.Demo() + ".cache"));
}

TEST_F(MapTables, ARebuildReportsTheCellsOnlyOneKindCanCrossAndATableWithoutCellsReportsNothing)
{
    // a table never built has no grids: nothing to count, nothing shown
    Map* map = session.document->GetMap();
    map->GetTerrainTable().Reset();
    ASSERT_FALSE(map->GetTerrainTable().HasCells());
    session.document->ReportPassability();
    EXPECT_TRUE(session.prompter.Shown().empty());

    session.prompter.Answer(platform::IDOK);
    session.document->OnCommand(CChartwrightDoc::kCalculateTerrainCommand);
    EXPECT_EQ(map->GetTerrainTable().GetCellSize(), 100);
    EXPECT_TRUE(session.document->IsModified());
    // the demo's river and woods stop vehicles where men on foot go on
    const CChartwrightDoc::PassabilityCounts counts = session.document->CountPassability();
    ASSERT_GT(counts.footOnly, 0);
    ASSERT_EQ(session.prompter.Shown().size(), 2u);
    EXPECT_EQ(session.prompter.Shown().back().text,
              std::to_string(counts.footOnly) + " location(s) were found that are only passable on foot.\n" +
                  std::to_string(counts.motorisedOnly) +
                  " location(s) were found that are only passable by motorised units.\n");
}

TEST_F(MapTables, NoCacheIsWrittenForAMapWithoutAFileOrOverAReadOnlyOne)
{
    const std::string cache = session.Demo() + ".cache";
    {
        std::ofstream(cache) << "old";
    }
    fs::permissions(cache, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    session.prompter.Answer(platform::IDOK);
    session.document->OnCommand(CChartwrightDoc::kGenerateCacheCommand);
    ASSERT_EQ(session.prompter.Shown().size(), 2u);
    EXPECT_EQ(session.prompter.Shown()[1].text, kCacheFailed);
    std::ifstream in(cache);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");

    // a map never saved asks to be saved and writes nothing in the current folder
    session.prompter.Clear();
    session.document->SetPathName("");
    session.document->OnCommand(CChartwrightDoc::kGenerateCacheCommand);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Please save the map before generating its map cache.");
    EXPECT_FALSE(fs::exists(fs::current_path() / ".cache"));
}

} // namespace
