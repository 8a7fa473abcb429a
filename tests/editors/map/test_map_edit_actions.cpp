// Edit actions on the demo map: each step survives a save and a reopen
// exactly, all steps undone give back the map as it was and redone give the
// edited one; and the cases where an action's bookkeeping could go wrong.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editors/map/CWAction.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapDialog.h"
#include "editors/map/MapEditText.h"
#include "map/Map.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapDigest;
using testsupport::MapEditorSession;
using P = ZRPoint<int32_t>;

// Shapes of the demo to edit, each used by one step only, so that every step
// can run after the others.
struct Picks {
    // These point into the map of one open session, so both tests pick them afresh after Open and
    // use none of them after a reopen.
    MapContainer* lineLayer = nullptr;
    MapContainer* areaLayer = nullptr;
    MapContainer* otherAreaLayer = nullptr;
    MapContainer* textLayer = nullptr;
    std::vector<MapLine*> lines;
    // Areas 0, 1 and 2 are deleted, 3 is cut, 4 is moved whole and 5 has one point moved.
    std::vector<MapArea*> areas;
    MapText* text = nullptr;
};

// The editable layer of the kind holding the most shapes of at least minimum points.
template <class Shape>
MapContainer* BusiestLayer(Map& map, int kind, int minimum, std::vector<Shape*>* shapes, MapContainer* skip = nullptr)
{
    // Stays null when no layer of the kind has a fitting shape, and the shape list is then empty.
    MapContainer* best = nullptr;
    std::vector<Shape*> bestShapes;
    for (int code = 0; code <= 60; ++code) {
        MapContainer* layer = map.GetLayer(code);
        if (!layer || layer == skip || CWDrawState::GetLayerKind(code) != kind)
            continue;
        std::vector<Shape*> found;
        // Children of another type fail the cast and are left out. The rest keep their order in
        // the layer, so an index into the result names the same shape each time the demo is
        // opened.
        for (auto& child : layer->GetChildren())
            if (auto* shape = dynamic_cast<Shape*>(child.Get()); shape && shape->GetPointCount() >= minimum)
                found.push_back(shape);
        // Strictly more is needed, so the lowest code wins a tie: with 4, 7 and 7 shapes the
        // second layer is taken.
        if (found.size() > bestShapes.size()) {
            best = layer;
            bestShapes = found;
        }
    }
    if (shapes)
        *shapes = bestShapes;
    return best;
}

Picks PickShapes(Map& map)
{
    Picks picks;
    // Five points give the indexes 0 to 4, which covers the highest one the line steps pass, the 4
    // of the join.
    picks.lineLayer = BusiestLayer<MapLine>(map, CWDrawState::kLines, 5, &picks.lines);
    picks.areaLayer = BusiestLayer<MapArea>(map, CWDrawState::kAreas, 3, &picks.areas);
    std::vector<MapArea*> unused;
    // Leaving out the first area layer gives the paste a target that differs from the layer it cut
    // from. The shapes found here are not needed.
    picks.otherAreaLayer = BusiestLayer<MapArea>(map, CWDrawState::kAreas, 3, &unused, picks.areaLayer);
    picks.textLayer = map.GetLayer(58);
    if (picks.textLayer)
        for (auto& child : picks.textLayer->GetChildren())
            if (auto* text = dynamic_cast<MapText*>(child.Get()); text && !picks.text)
                picks.text = text;
    return picks;
}

struct Step {
    const char* name;
    // Whether CanUndo must hold after the step ran alone on a fresh session. It also selects the
    // steps for the undo and redo test.
    bool undoable;
    std::function<void(MapEditorSession&, Picks&)> run;
};

// Runs one step's actions with the given layer current. The layer is set first because the actions
// are built with the tool inside build.
void Perform(MapEditorSession& s, MapContainer* layer, std::function<void(uint8_t&)> build)
{
    s.tool->SetCurrentLayer(layer);
    // Handed on by reference, so the actions of one step share a group and a single Undo takes
    // them back together. Each step starts again at 1, yet two neighbouring steps must still undo
    // separately.
    uint8_t group = 1;
    build(group);
}

// The Map Data command with the dialog's values changed as the user would.
void MapData(MapEditorSession& s, std::function<void(MapDialog&)> enter)
{
    MapDialog dialog = s.document->MakeMapDataDialog();
    // Read before enter can change it, because ApplyMapData gets the old layer height next to the
    // dialog with the new one.
    const int start = dialog.metresPerLayer;
    enter(dialog);
    ASSERT_TRUE(dialog.CanConfirm());
    dialog.OnOK();
    // The answer has to be in place before ApplyMapData, so that a question asked during it finds
    // its Yes.
    s.prompter.Answer(platform::IDYES);
    ASSERT_TRUE(s.document->ApplyMapData(dialog, start));
}

// Built once and shared by both tests. The lambdas at the top level capture nothing, so they hold
// no state of an earlier session. The order counts in the undo test, where each undoable step
// works on what the ones before it left.
const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"add a point", true,
         [](MapEditorSession& s, Picks& p) {
             // Capturing by reference is fine here, since Perform calls the lambda before it
             // returns.
             Perform(s, p.lineLayer, [&](uint8_t& g) {
                 s.document->AddAction(new CWAddPoint(g, *s.tool, p.lines[0], 1, P(6050, 900), false));
             });
         }},
        {"delete a point", true,
         [](MapEditorSession& s, Picks& p) {
             // Run alone, index 3 exists because a picked line has at least five points; in the
             // full run the line has gained one just before.
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWDeletePoint(g, *s.tool, p.lines[0], 3)); });
         }},
        {"move a point to", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWMovePointTo(g, p.lines[0], 0, P(100, 100))); });
         }},
        {"move a point by", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.areaLayer, [&](uint8_t& g) {
                 s.document->AddAction(new CWMovePointBy(g, p.areas[5], 0, ZRSize<int32_t>(25, -10)));
             });
         }},
        {"toggle a point", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWTogglePoint(g, *s.tool, p.lines[0], 1)); });
         }},
        {"move a text", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.textLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWMoveTextTo(g, p.text, P(1234, 2345))); });
         }},
        {"create a line", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer, [&](uint8_t& g) {
                 // The last argument is false for a line and true in the steps that make a text.
                 // The static_cast below relies on that, as it checks nothing.
                 auto* create = new CWCreateNewShape(g, *s.tool, P(300, 400), true, false);
                 s.document->AddAction(create);
                 auto* line = static_cast<MapVector*>(create->GetShape());
                 // Extends the line just created by a point at index 1, in the same group, so that
                 // undoing removes the point and the line at once.
                 s.document->AddAction(new CWAddPoint(g, *s.tool, line, 1, P(900, 800), true));
             });
         }},
        {"write a new text", true,
         [](MapEditorSession& s, Picks& p) {
             // Stands in for the user: it fills in the dialog and returns true, as OK would. It
             // must be set before the action is added.
             MapEditText::SetRunner([](MapEditText& dialog) {
                 dialog.words = "Mulino";
                 dialog.ChooseStyle(10);
                 // Comes after ChooseStyle, because a preset can fill all six sizes and would
                 // overwrite this one.
                 dialog.sizes[5] = "40";
                 return true;
             });
             Perform(s, p.textLayer, [&](uint8_t& g) {
                 s.document->AddAction(new CWCreateNewShape(g, *s.tool, P(2500, 2600), true, true));
             });
             // The runner is static and would otherwise answer for dialogs of later steps too.
             MapEditText::SetRunner(nullptr);
         }},
        {"delete a shape", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.areaLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWDeleteShape(g, *s.tool, p.areas[0])); });
         }},
        {"delete shapes", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.areaLayer, [&](uint8_t& g) {
                 // Passed in the reverse of their order in the layer, so the action cannot count
                 // on an ascending list.
                 s.document->AddAction(new CWDeleteAllShapes(g, *s.tool, {p.areas[2], p.areas[1]}));
             });
         }},
        {"cut and paste into another layer", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.areaLayer, [&](uint8_t& g) {
                 auto* cut = new CWCutShapes(g, *s.tool, {p.areas[3]});
                 s.document->AddAction(cut);
                 // The switch between the two actions sends the paste to the other layer. It stays
                 // current until the next Perform sets its own.
                 s.tool->SetCurrentLayer(p.otherAreaLayer);
                 s.document->AddAction(new CWPasteShapes(g, *s.tool, cut->GetShapes()));
             });
         }},
        {"join lines", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer, [&](uint8_t& g) {
                 s.document->AddAction(new CWJoinLines(g, *s.tool, p.lines[1], p.lines[2], 0, 4));
             });
         }},
        {"split a line", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWSplitShape(g, *s.tool, p.lines[3], 2)); });
         }},
        {"duplicate a line", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWDuplicateShape(g, *s.tool, p.lines[4])); });
         }},
        {"change an embankment", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.lineLayer,
                     [&](uint8_t& g) { s.document->AddAction(new CWChangeEmbankment(g, p.lines[0], 3)); });
         }},
        {"move shapes by", true,
         [](MapEditorSession& s, Picks& p) {
             Perform(s, p.areaLayer, [&](uint8_t& g) {
                 // Mixes an area with a text from another layer, while only the area layer is
                 // current.
                 s.document->AddAction(new CWMoveShapesBy(g, {p.areas[4], p.text}, ZRSize<int32_t>(40, -30)));
             });
         }},
        {"map data: shift and crop", false,
         [](MapEditorSession& s, Picks&) { MapData(s, [](MapDialog& d) { d.repositionX = -1000; }); }},
        {"map data: shrink and crop", false,
         [](MapEditorSession& s, Picks&) { MapData(s, [](MapDialog& d) { d.width -= 2048; }); }},
        {"map data: rescale", false,
         [](MapEditorSession& s, Picks&) {
             MapData(s, [](MapDialog& d) {
                 d.rescale = true;
                 // The product and quotient are worked out before the mask, which rounds down to a
                 // multiple of 64: 5000 gives 3750 and then 3712.
                 d.width = d.width * 3 / 4 & ~63;
                 d.height = d.height * 3 / 4 & ~63;
             });
         }},
        {"map data: base altitude and bands", false,
         [](MapEditorSession& s, Picks&) {
             MapData(s, [](MapDialog& d) {
                 d.baseAltitude = 120;
                 // Makes the new value differ from the start value that MapData passes along.
                 d.metresPerLayer += 5;
             });
         }},
        {"name the map", false, [](MapEditorSession& s, Picks&) { s.document->SetMapName("Valmoro Vale"); }},
    };
    return steps;
}

TEST(MapEditActions, EachStepSurvivesSaveAndReopen)
{
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        // A new session for each step keeps its result independent of the others, and CanUndo can
        // only reflect this one step.
        MapEditorSession session;
        ASSERT_TRUE(session.Open(session.Demo()));
        const MapDigest first = session.Digest();
        Picks picks = PickShapes(*session.document->GetMap());
        ASSERT_GE(picks.lines.size(), 5u);
        ASSERT_GE(picks.areas.size(), 6u);
        ASSERT_NE(picks.otherAreaLayer, nullptr);
        ASSERT_NE(picks.text, nullptr);
        step.run(session, picks);
        EXPECT_EQ(session.document->CanUndo(), step.undoable);
        ASSERT_TRUE(session.document->OnFileSave());
        const MapDigest saved = session.Digest();
        // A step that changed nothing would pass the comparison after the reopen without proving
        // anything.
        EXPECT_FALSE(saved == first);
        // Taken before the reopen, so a failure can show the database on both sides of it.
        const std::string dump = testsupport::DumpMap(session.document->GetDatabase());
        ASSERT_TRUE(session.Reopen());
        const MapDigest reopened = session.Digest();
        EXPECT_TRUE(reopened == saved) << reopened.Difference(saved) << "\n"
                                       << dump << "---\n"
                                       << testsupport::DumpMap(session.document->GetDatabase());
    }
}

TEST(MapEditActions, AllStepsUndoneGiveTheMapBackAndRedoneGiveTheEdits)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    const MapDigest first = session.Digest();
    const std::string firstDump = testsupport::DumpMap(session.document->GetDatabase());
    Picks picks = PickShapes(*session.document->GetMap());
    int groups = 0;
    for (const Step& step : Steps())
        if (step.undoable) {
            step.run(session, picks);
            // Counts steps, not actions: the 16 undoable steps add 18 actions, as creating a line
            // and cutting with pasting add two each, and 16 undos must be enough.
            ++groups;
        }
    const MapDigest edited = session.Digest();
    ASSERT_FALSE(edited == first);
    int undone = 0;
    while (session.document->CanUndo()) {
        session.document->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, groups);
    EXPECT_TRUE(session.Digest() == first) << session.Digest().Difference(first) << "\n"
                                           << firstDump << "---\n"
                                           << testsupport::DumpMap(session.document->GetDatabase());
    // Nothing is edited between the two loops, so redoing to the end must arrive at the edited
    // state again.
    while (session.document->CanRedo())
        session.document->Redo();
    EXPECT_TRUE(session.Digest() == edited) << session.Digest().Difference(edited);
}

} // namespace
