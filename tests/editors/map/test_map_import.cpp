// Imports from a second open copy of the demo map: with no other map there is
// nothing to import from; the objects come over as one undo group, the bands
// moved up from the chosen base and those above the top band left out, every
// point kept on a smaller map, and shapes keep their point flags, embankment
// heights and text styles; an offset that is no whole number gets a box; the
// imported map saved and opened again holds
// what the import made; the effect values and the layers' data come over.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "editors/map/CWDrawState.h"
#include "editors/map/ChartwrightResources.h"
#include "editors/map/MapImportDialogs.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "map/MapObj.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapEditorSession;

// The objects of each of the import's layers.
std::map<int, int> CountByLayer(Map& map)
{
    // A layer the map lacks gets no entry, while an empty layer gets 0. The tests read the counts
    // with at(), which throws on a missing code, so a layer absent from either map fails the test
    // instead of counting as 0.
    std::map<int, int> counts;
    for (int code : CChartwrightDoc::GetImportLayerCodes())
        if (MapContainer* layer = map.GetLayer(code))
            counts[code] = int(layer->GetChildren().size());
    return counts;
}

// The session holds the target document with the demo map open, and source is a second document on
// a copy of the same file. SetUp makes the copy but does not open it, so a test can first look at
// the state with no other map and then call OpenSource. Both maps start out with the same size and
// layers, which several expectations below rely on.
class MapImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Open(session.Demo()));
        // The copy gives source a file of its own, so saving the session's document does not write
        // to the file source was read from.
        std::filesystem::copy_file(session.Demo(), session.Path("Maps/Source.hbp"));
    }
    // The result has to be asserted, because the tests go on to use source.GetMap().
    bool OpenSource() { return source.OnOpenDocument(session.Path("Maps/Source.hbp")); }

    MapEditorSession session;
    CChartwrightDoc source;
};

TEST_F(MapImport, WithNoOtherMapThereIsNothingToImportFrom)
{
    // The source document already exists here as a member of the fixture but has opened nothing,
    // so being constructed is not enough to be a candidate.
    EXPECT_TRUE(session.document->GetImportCandidates().empty());
    // both commands do nothing, and ask nothing
    const auto before = session.Digest();
    // The digest taken before and the empty list of boxes prove that the two commands change no
    // data and show nothing.
    EXPECT_FALSE(session.document->OnImportMap());
    EXPECT_FALSE(session.document->OnImportMapEffects());
    EXPECT_EQ(session.Digest(), before);
    EXPECT_TRUE(session.prompter.Shown().empty());
    // A document is refused as its own source. Base 25 is the lowest band and valid, so the band
    // is not what makes this fail.
    EXPECT_FALSE(session.document->ImportMap(*session.document, 0, 0, 25, *session.tool));
    ASSERT_TRUE(OpenSource());
    // The comparison is by pointer: each document lists the other one and leaves itself out.
    ASSERT_EQ(session.document->GetImportCandidates(), std::vector<CChartwrightDoc*>{&source});
    EXPECT_EQ(source.GetImportCandidates(), std::vector<CChartwrightDoc*>{session.document.get()});
    EXPECT_FALSE(session.document->ImportMap(source, 0, 0, 41, *session.tool)) << "no band above the top one";
}

// The test works the dialogs without a user: it sets the controls, calls OnOK itself and then
// reads the public result fields.
TEST_F(MapImport, TheDialogsTakeTheChosenMapTheOffsetAndTheBaseBand)
{
    ASSERT_TRUE(OpenSource());
    source.SetTitle("Source.hbp");
    RegisterChartwrightResources();
    ImportMapObjects objects(session.document->GetImportCandidates());
    ASSERT_TRUE(objects.CreateFromTemplate(ImportMapObjects::kTemplate, nullptr));
    objects.OnInitDialog();
    ASSERT_EQ(objects.List().GetCount(), 1);
    EXPECT_EQ(objects.OffsetXEdit().GetWindowText(), "0");
    EXPECT_EQ(objects.BaseLayerBox().GetValue(), 25);
    // nothing chosen: no map
    objects.OnOK();
    EXPECT_EQ(objects.chosen, nullptr);
    objects.List().SetCurSel(0);
    objects.BaseLayerBox().SetValue(35);
    // an offset that is no whole number of metres gets a box and nothing is taken
    objects.OffsetXEdit().SetWindowText("-1500");
    // These are a word, a fraction, a number with a unit after it, and digits that exceed
    // 2147483647, the largest 32-bit int.
    for (const char* typed : {"two", "1.5", "12m", "99999999999"}) {
        // Clearing on each round makes the size of 1 below count only the box of this round.
        session.prompter.Clear();
        objects.OffsetYEdit().SetWindowText(typed);
        objects.OnOK();
        ASSERT_EQ(session.prompter.Shown().size(), 1u) << typed;
        EXPECT_EQ(session.prompter.Shown()[0].text, "Please enter a whole number of metres.");
        EXPECT_EQ(objects.chosen, nullptr) << typed;
        EXPECT_EQ(objects.offsetX, 0) << typed;
    }
    session.prompter.Clear();
    // The list choice, the -1500 and the base band 35 still stand in the controls from before the
    // loop, so a refusal does not reset what was entered.
    objects.OffsetYEdit().SetWindowText("");
    objects.OnOK();
    EXPECT_TRUE(session.prompter.Shown().empty());
    EXPECT_EQ(objects.chosen, &source);
    EXPECT_EQ(objects.offsetX, -1500);
    EXPECT_EQ(objects.offsetY, 0) << "an empty offset is 0";
    EXPECT_EQ(objects.baseLayer, 35);
    platform::DestroyWindow(objects);

    // This dialog takes only a map, as effects and layer data have no offset or base band.
    ImportLayerData data(session.document->GetImportCandidates());
    ASSERT_TRUE(data.CreateFromTemplate(ImportLayerData::kTemplate, nullptr));
    data.OnInitDialog();
    data.List().SetCurSel(0);
    data.OnOK();
    EXPECT_EQ(data.chosen, &source);
    platform::DestroyWindow(data);
}

// The counts are compared as differences, because the target already holds the demo's own objects
// before the import.
TEST_F(MapImport, ObjectsComeOverAsOneUndoGroupWithTheBandsMovedUpFromTheBase)
{
    ASSERT_TRUE(OpenSource());
    const std::map<int, int> own = CountByLayer(*session.document->GetMap());
    const std::map<int, int> theirs = CountByLayer(*source.GetMap());
    // Bands 25 to 30 are the ones that still fit when the base is 35. Were they empty, the band
    // checks below would compare 0 with 0 and prove nothing.
    int sourceBandAreas = 0;
    for (int band = 25; band <= 30; ++band)
        sourceBandAreas += theirs.at(band);
    ASSERT_GT(sourceBandAreas, 0) << "the demo's lower bands hold areas";

    // "Alt 10": source bands 25 to 30 into 35 to 40, 31 to 40 left out
    ASSERT_TRUE(session.document->ImportMap(source, 0, 0, 35, *session.tool));
    const std::map<int, int> after = CountByLayer(*session.document->GetMap());
    for (int code : CChartwrightDoc::GetImportLayerCodes()) {
        // The shift is 35 - 25 = 10. Band 37 must gain what the source has in band 27, band 28
        // must gain nothing, and layer 42, which is no band, must gain the source's own layer 42.
        const int added = after.at(code) - own.at(code);
        if (code < 25 || code > 40)
            EXPECT_EQ(added, theirs.at(code)) << "layer " << code;
        else
            EXPECT_EQ(added, code >= 35 ? theirs.at(code - 10) : 0) << "band " << code;
    }
    EXPECT_EQ(session.tool->GetSelection().size(), 0u);
    EXPECT_TRUE(session.document->IsModified());

    // the imported map, saved and opened again, holds what the import made
    const auto imported = session.Digest();
    ASSERT_TRUE(session.document->OnFileSave());
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.Digest(), imported) << session.Digest().Difference(imported);

    // one Undo takes the whole import away
    ASSERT_TRUE(session.document->ImportMap(source, 0, 0, 25, *session.tool));
    session.document->Undo();
    EXPECT_EQ(session.Digest(), imported);
    // The reopened document had no earlier steps to undo, so an empty history after a single Undo
    // proves that the import was one group.
    EXPECT_FALSE(session.document->CanUndo());
}

TEST_F(MapImport, PointsPastTheEdgeOfASmallerMapArePulledOntoIt)
{
    ASSERT_TRUE(OpenSource());
    CChartwrightDoc small;
    // Valid coordinates on this map run from 0 to 4095 across and from 0 to 3071 down.
    ASSERT_TRUE(small.OnNewDocument(4096, 3072, 10, 0));
    CChartwrightView view(small);
    // The offset pushes points off to the left and the source's greater size pushes others off to
    // the right and bottom. A source point at 1500,100 would land at -500,600 and is pulled to
    // 0,600.
    ASSERT_TRUE(small.ImportMap(source, -2000, 500, 25, view.GetDrawState()));
    int points = 0, onEdge = 0;
    for (int code : CChartwrightDoc::GetImportLayerCodes())
        if (MapContainer* layer = small.GetMap()->GetLayer(code))
            for (auto& child : layer->GetChildren()) {
                if (auto* vector = dynamic_cast<MapVector*>(child.Get()))
                    for (int i = 0; i < vector->GetPointCount(); ++i) {
                        const ZRPoint<int32_t> p = vector->GetPoint(i);
                        ++points;
                        EXPECT_TRUE(p.GetX() >= 0 && p.GetX() <= 4095 && p.GetY() >= 0 && p.GetY() <= 3071)
                            << p.GetX() << "," << p.GetY();
                        // The top edge is not counted: with 500 added to y, a source point at y 0
                        // or more lands at 500 or further down, so none is pulled up to y 0.
                        onEdge += p.GetX() == 0 || p.GetX() == 4095 || p.GetY() == 3071 ? 1 : 0;
                    }
                if (auto* text = dynamic_cast<MapText*>(child.Get()))
                    EXPECT_TRUE(text->GetPosition().GetX() >= 0 && text->GetPosition().GetX() <= 4095);
            }
    // Without these two lower limits the loop could pass on an import that brought nothing over,
    // or on one that pulled no point in.
    EXPECT_GT(points, 100);
    EXPECT_GT(onEdge, 10) << "the outlying points lie on the edges";
}

TEST_F(MapImport, ShapesComeOverWithTheirFlagsHeightsAndTextStylesAndOutlyingPointsOnTheEdge)
{
    ASSERT_TRUE(OpenSource());
    CWDrawState sourceTool(source);
    // Makes a shape in the source through a draw state, then appends its points with their curve
    // flags. The cast is unchecked, so kind must be one that yields a MapVector; the label below
    // is therefore made separately.
    auto add = [&](int kind, int code, std::initializer_list<std::pair<ZRPoint<int32_t>, bool>> points) {
        auto* shape = static_cast<MapVector*>(sourceTool.NewShape(kind, source.GetMap()->GetLayer(code)));
        for (const auto& [point, curve] : points)
            shape->AppendPoint(point, curve);
        return shape;
    };
    // Finds the imported copy by its place: the shape was added last to its source layer and the
    // import keeps that order. An empty layer gives null, which the dynamic_cast passes on to the
    // ASSERT_NE.
    auto last = [&](int code) -> MapObj* {
        auto& children = session.document->GetMap()->GetLayer(code)->GetChildren();
        return children.empty() ? nullptr : children[children.size() - 1].Get();
    };
    // This is the source's size, but the session's map has the same one, so it also gives the
    // edges the imported points are held to.
    const ZRSize<int32_t> size = source.GetMap()->GetSize();
    // Band 26 goes to band 36 with base 35, and the offset 50,20 takes the middle point from
    // 300,100 to 350,120.
    add(CWDrawState::kAreas, 26, {{{100, 100}, false}, {{300, 100}, true}, {{300, 300}, false}});
    // a road whose far end the offset pushes past the right and bottom edges
    auto* road = static_cast<MapLine*>(add(CWDrawState::kLines, 42,
        {{{200, 200}, false}, {{size.GetX() - 100, 400}, true}, {{size.GetX() - 10, size.GetY() - 5}, false}}));
    road->SetEmbankmentHeight(7);
    auto* label = static_cast<MapText*>(sourceTool.NewShape(CWDrawState::kTexts, source.GetMap()->GetLayer(58)));
    label->SetText("Ford");
    label->SetPosition({size.GetX() - 1, 50});
    label->SetStyle(3);
    label->SetFont(4);
    // The code set on the text differs from 58, the layer it sits in, so the check below tells the
    // two apart.
    label->SetLayerCode(55);
    // The size comes first and the index second: index 6 gets 14. Index 0 is left as it was and is
    // compared with the label's own value.
    label->SetPointSize(14, 6);

    ASSERT_TRUE(session.document->ImportMap(source, 50, 20, 35, *session.tool));
    auto* area = dynamic_cast<MapArea*>(last(36));
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetPointCount(), 3);
    EXPECT_EQ(area->GetPoint(1), ZRPoint<int32_t>(350, 120));
    EXPECT_FALSE(area->IsCurvePoint(0));
    EXPECT_TRUE(area->IsCurvePoint(1));

    auto* line = dynamic_cast<MapLine*>(last(42));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetPointCount(), 3);
    EXPECT_EQ(line->GetPoint(0), ZRPoint<int32_t>(250, 220));
    EXPECT_EQ(line->GetPoint(1), ZRPoint<int32_t>(size.GetX() - 50, 420));
    // The far end would be at width + 40 and height + 15, so both coordinates are held to the last
    // valid one. The middle point, at width - 50, is still on the map and moves by the plain
    // offset.
    EXPECT_EQ(line->GetPoint(2), ZRPoint<int32_t>(size.GetX() - 1, size.GetY() - 1));
    EXPECT_TRUE(line->IsCurvePoint(1));
    EXPECT_FALSE(line->IsCurvePoint(2));
    EXPECT_EQ(line->GetEmbankmentHeight(), 7);

    auto* text = dynamic_cast<MapText*>(last(58));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Ford");
    // Only x is held back, from width + 49 to width - 1, while y moves normally from 50 to 70.
    EXPECT_EQ(text->GetPosition(), ZRPoint<int32_t>(size.GetX() - 1, 70));
    EXPECT_EQ(text->GetStyle(), 3);
    EXPECT_EQ(text->GetFont(), 4);
    EXPECT_EQ(text->GetLayerCode(), 55);
    EXPECT_EQ(text->GetPointSize(6), 14);
    EXPECT_EQ(text->GetPointSize(0), label->GetPointSize(0));
}

TEST_F(MapImport, EffectsAndLayerDataComeOverAndTheSourceStaysAsItWas)
{
    ASSERT_TRUE(OpenSource());
    Map& theirs = *source.GetMap();
    // Raw values are set and compared so that the checks are exact, with no rounding in between.
    theirs.SetOpenMovementFactor(2, CPodFloat::FromRaw(1234));
    theirs.SetWeatherVisibilityFactor(1, CPodFloat::FromRaw(2345));
    auto* woods = dynamic_cast<MapRegionLayer*>(theirs.GetLayer(13));
    ASSERT_NE(woods, nullptr);
    woods->SetMovementFactor(1, CPodFloat::FromRaw(777));
    auto* band = dynamic_cast<MapAltitudeLayer*>(theirs.GetLayer(30));
    ASSERT_NE(band, nullptr);
    band->SetHeight(555);
    band->SetName("555 Meters");
    // Taken after the edits above and before the import, so that a later difference can only come
    // from the import.
    const auto sourceDigest = testsupport::ComputeMapDigest(source.GetDatabase());

    ASSERT_TRUE(session.document->ImportMapEffects(source));
    Map& ours = *session.document->GetMap();
    EXPECT_EQ(ours.GetOpenMovementFactor(2).GetRaw(), 1234);
    EXPECT_EQ(ours.GetWeatherVisibilityFactor(1).GetRaw(), 2345);
    EXPECT_EQ(dynamic_cast<MapRegionLayer*>(ours.GetLayer(13))->GetMovementFactor(1).GetRaw(), 777);
    EXPECT_EQ(dynamic_cast<MapAltitudeLayer*>(ours.GetLayer(30))->GetHeight(), 555);
    EXPECT_EQ(ours.GetLayer(30)->GetName(), "555 Meters");
    EXPECT_TRUE(session.document->IsModified());
    EXPECT_EQ(testsupport::ComputeMapDigest(source.GetDatabase()), sourceDigest);
    // As with ImportMap, a document is refused as its own source.
    EXPECT_FALSE(session.document->ImportMapEffects(*session.document));
}

} // namespace
