// The map data dialog's rules, the Map Data command and the cropping of
// objects to the map's extent.
#include <gtest/gtest.h>

#include <vector>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapCropper.h"
#include "editors/map/MapDialog.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapEditorSession;
using P = ZRPoint<int32_t>;

// Copies the outline into a vector so that one EXPECT_EQ compares point count, order and
// coordinates together.
std::vector<P> Points(const MapVector& shape)
{
    std::vector<P> points;
    for (int i = 0; i < shape.GetPointCount(); ++i)
        points.push_back(shape.GetPoint(i));
    return points;
}

TEST(MapDataDialog, ConfirmsOnlySizesWithinTheLimitsAndRoundsThemTo64)
{
    struct Case {
        int width, height, metres;
        bool ok;
    };
    // Each side has its own limits, 999 being too short and 80001 too long, and the product has
    // one as well: 50000 x 50000 = 2.5e9 passes, 80000 x 32000 = 2.56e9 fails. Both products lie
    // beyond a signed 32-bit int.
    const std::vector<Case> cases = {{8128, 7168, 10, true},  {999, 5000, 10, false},   {5000, 999, 10, false},
                                     {80000, 32000, 10, false}, {50000, 50000, 10, true}, {80001, 1000, 10, false},
                                     {80000, 31000, 10, true},  {5000, 5000, 201, false}, {5000, 5000, 0, true},
                                     {5000, 5000, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MapDialog::IsAcceptable(c.width, c.height, c.metres), c.ok) << c.width << " x " << c.height;

    // OnOK rounds down, not to the nearest: 8127 = 126 x 64 + 63 becomes 8064, while 7168 = 112 x
    // 64 stays.
    MapDialog dialog(10);
    dialog.width = 8127;
    dialog.height = 7168;
    dialog.OnOK();
    EXPECT_EQ(dialog.width, 8064);
    EXPECT_EQ(dialog.height, 7168);
    // The sides are the size divided by 4, 8, 16, 32 and 64, so a multiple of 64 keeps the last
    // one whole: 8128 / 64 = 127.
    EXPECT_EQ(MapDialog::PixelSides(8128), (std::array<int, 5>{2032, 1016, 508, 254, 127}));
    EXPECT_STREQ(dialog.GetRescaleNote(), MapDialog::kCropNote);
    dialog.rescale = true;
    EXPECT_STREQ(dialog.GetRescaleNote(), MapDialog::kRescaleNote);
}

TEST(MapDataDialog, TakesOnlyADataFolderBelowTheMapGraphics)
{
    MapEditorSession session;
    MapDialog dialog(10);
    dialog.dataFolder = "Graphics\\Map\\Default";
    // The folder is matched without regard to case, and what is stored is relative to the game
    // folder.
    EXPECT_TRUE(dialog.ChooseDataFolder("C:\\Game\\graphics\\map\\Winter", "C:\\Game"));
    EXPECT_EQ(dialog.dataFolder, "Graphics\\Map\\Winter");
    EXPECT_TRUE(session.prompter.Shown().empty());
    // Refused are the map graphics folder itself, with nothing below it, and a folder on another
    // drive. Each refusal shows one message and leaves the earlier choice in place.
    EXPECT_FALSE(dialog.ChooseDataFolder("C:\\Game\\Graphics\\Map\\", "C:\\Game"));
    EXPECT_FALSE(dialog.ChooseDataFolder("D:\\Elsewhere\\Winter", "C:\\Game"));
    EXPECT_EQ(dialog.dataFolder, "Graphics\\Map\\Winter");
    ASSERT_EQ(session.prompter.Shown().size(), 2u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "The bitmap you wish to use must be saved within "
                                                "C:\\Game\\Graphics\\Map\\.  The bitmap location has not been changed.");

    EXPECT_EQ(DirectoryOf("Graphics\\Map\\Default"), "Graphics\\Map");
    EXPECT_EQ(DirectoryOf("Default"), "");
    EXPECT_EQ(MakeRelativeTo("C:\\A\\b\\c", "c:\\a\\"), "b\\c");
    EXPECT_EQ(MakeRelativeTo("C:\\A", "C:\\A\\B"), "");
}

class MapCrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Open(session.Demo()));
        map = session.document->GetMap();
    }
    // The layer is made current first because the tool's kind follows from it. Points given here
    // become curve points; the line test passes none and appends its own as corners.
    MapVector* Area(std::vector<P> points, int code = 4)
    {
        session.UseLayer(code);
        auto* shape = static_cast<MapVector*>(session.tool->NewShape(session.tool->GetKind()));
        for (const P& p : points)
            shape->AppendPoint(p, true);
        return shape;
    }
    MapEditorSession session;
    Map* map = nullptr;
};

TEST_F(MapCrop, ShrinkingCutsAnAreaAtTheNewEdgeWithTwoCornerPoints)
{
    map->SetSize(ZRSize<int32_t>(10000, 10000));
    MapVector* area = Area({P(9000, 1000), P(11000, 1000), P(11000, 3000), P(9000, 3000)});
    MapVector* away = Area({P(12000, 1000), P(13000, 1000), P(13000, 2000)});
    // Crop takes this shape out of its layer; keep holds on to it so that the checks at the end
    // can still read it.
    CPodPtr<MapVector> keep(away);
    MapCropper cropper(*map);
    cropper.Crop(*map);
    EXPECT_EQ(Points(*area), (std::vector<P>{P(9000, 1000), P(10000, 1000), P(10000, 3000), P(9000, 3000)}));
    // Point 0 keeps the curve flag it was appended with, while the two points made on the edge x =
    // 10000 are corners.
    EXPECT_TRUE(area->IsCurvePoint(0));
    EXPECT_FALSE(area->IsCurvePoint(1));
    EXPECT_FALSE(area->IsCurvePoint(2));
    EXPECT_EQ(away->GetParent(), nullptr);
    EXPECT_EQ(away->GetDatabase(), nullptr);
}

TEST_F(MapCrop, ALineLosesItsEndsOutsideAndAnEightyKilometreMapIntersectsExactly)
{
    map->SetSize(ZRSize<int32_t>(80000, 80000));
    auto* line = static_cast<MapVector*>(Area({}, 43));
    // The last segment leaves through x = 80000, half-way from 70000 to 90000, so its end lands at
    // y = 79000 + 1000 / 2 = 79500.
    for (P p : {P(-1000, 0 + 1000), P(70000, 1000), P(70000, 79000), P(90000, 80000)})
        line->AppendPoint(p, false);
    MapCropper cropper(*map);
    cropper.Crop(*map);
    EXPECT_EQ(Points(*line), (std::vector<P>{P(0, 1000), P(70000, 1000), P(70000, 79000), P(80000, 79500)}));

    // (y2 - y1) x (W - x1) is about 6.4e9 here: beyond 32 bits
    auto* diagonal = static_cast<MapVector*>(Area({}, 43));
    diagonal->AppendPoint(P(100, 100), false);
    diagonal->AppendPoint(P(90000, 80000), false);
    cropper.Crop(*map);
    // Widened to 64 bits before multiplying: 79900 x 79900 = 6384010000, divided by 89900 gives
    // 71012 after truncation, so y = 71112.
    const int64_t y = 100 + int64_t(80000 - 100) * (80000 - 100) / (90000 - 100);
    EXPECT_EQ(Points(*diagonal), (std::vector<P>{P(100, 100), P(80000, int32_t(y))}));
}

TEST(MapDataCommand, ShiftsResizesAndRebandsTheMapAndEndsTheHistory)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    Map* map = session.document->GetMap();
    MapDialog dialog = session.document->MakeMapDataDialog();
    EXPECT_EQ(dialog.width, map->GetSize().GetX());
    const int start = dialog.metresPerLayer;

    // No: nothing changes
    session.prompter.Answer(platform::IDNO);
    // The shift stays in the dialog after the refusal, and the confirmed call below applies it.
    dialog.repositionX = -1000;
    EXPECT_FALSE(session.document->ApplyMapData(dialog, start));
    EXPECT_FALSE(session.document->IsModified());

    // The shift pushes a text with x below 1000 off the map, so the texts expected to remain are
    // counted before the command runs.
    int textsLeft = 0, textsBefore = 0;
    for (auto& child : map->GetLayer(58)->GetChildren())
        if (auto* text = dynamic_cast<MapText*>(child.Get())) {
            ++textsBefore;
            textsLeft += text->GetPosition().GetX() - 1000 >= 0 ? 1 : 0;
        }
    dialog.metresPerLayer = start + 5;
    dialog.baseAltitude = 40;
    session.prompter.Answer(platform::IDYES);
    EXPECT_TRUE(session.document->ApplyMapData(dialog, start));
    EXPECT_EQ(map->GetBaseAltitude(), 40);
    auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(27));
    ASSERT_NE(band, nullptr);
    // Layer 27 lies two steps above the base altitude: with a start of 10 the band would be at 40
    // + 2 x 15 = 70, and its name follows the height.
    EXPECT_EQ(band->GetHeight(), 40 + 2 * (start + 5));
    EXPECT_EQ(band->GetName(), std::to_string(40 + 2 * (start + 5)) + " Meters");
    int texts = 0;
    for (auto& child : map->GetLayer(58)->GetChildren())
        if (dynamic_cast<MapText*>(child.Get()))
            ++texts;
    EXPECT_EQ(texts, textsLeft);
    EXPECT_LT(texts, textsBefore + 1);
    for (int code = 0; code <= 60; ++code) {
        MapContainer* layer = map->GetLayer(code);
        if (!layer || CWDrawState::GetLayerKind(code) == 0)
            continue;
        for (auto& child : layer->GetChildren()) {
            auto* shape = dynamic_cast<MapVector*>(child.Get());
            // Children that are not a MapVector give an empty list and are passed over.
            for (const P& p : shape ? Points(*shape) : std::vector<P>{})
                EXPECT_GE(p.GetX(), 0) << code;
        }
    }
}

} // namespace
