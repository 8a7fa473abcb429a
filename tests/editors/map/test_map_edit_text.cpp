// The text dialog: what it shows of a text, what a preset fills in, what OK
// stores, and a new text that the user does not confirm.
#include <gtest/gtest.h>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWAction.h"
#include "editors/map/CWDrawState.h"
#include "editors/map/MapEditText.h"
#include "map/Map.h"
#include "support/MapEditorSession.h"

namespace {

using testsupport::MapEditorSession;

class MapEditTextTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a runner set in one test cannot answer dialogs in the
    // next.
    void TearDown() override { MapEditText::SetRunner(nullptr); }
};

TEST_F(MapEditTextTest, ShowsTheTextAndStoresAPresetWithoutItsColour)
{
    MapText text("Ponte");
    text.SetPointSize(8, 0);
    text.SetPointSize(30, 5);
    text.SetColour(ZRColor(1, 2, 3));
    MapEditText dialog(text);
    EXPECT_EQ(dialog.words, "Ponte");
    EXPECT_EQ(dialog.styles, 0u);
    // The boxes run opposite to the text's sizes: box i shows size 5 - i, so size 5 appears in box
    // 0 and size 0 in box 5.
    EXPECT_EQ(dialog.sizes[0], "30") << "the first box is 64 metres per pixel";
    EXPECT_EQ(dialog.sizes[5], "8");

    // Preset 0 leaves the sizes as they are, while preset 6 below replaces all six.
    dialog.ChooseStyle(0);
    EXPECT_EQ(dialog.sizes[0], "30");
    dialog.ChooseStyle(6);
    EXPECT_EQ(dialog.styles, uint32_t(MapEditText::kItalic));
    EXPECT_EQ(dialog.sizes, (std::array<std::string, 6>{"0", "0", "9", "10", "12", "14"}));
    dialog.words = "Rio Valmoro";
    dialog.OnOK();
    EXPECT_EQ(text.GetText(), "Rio Valmoro");
    EXPECT_EQ(text.GetStyle(), int(MapEditText::kItalic));
    // The boxes in reverse, with a seventh entry that has no box of its own and takes the value of
    // box 0.
    const std::vector<short> stored = {14, 12, 10, 9, 0, 0, 0};
    for (short i = 0; i < 7; ++i)
        EXPECT_EQ(text.GetPointSize(i), stored[size_t(i)]) << i;
    // OK stores the words, style and sizes but must leave the colour set above.
    EXPECT_EQ(text.GetColour(), ZRColor(1, 2, 3));
}

TEST_F(MapEditTextTest, SizesBeyondWhatATextHoldsAreKeptWithinIt)
{
    MapText text("T");
    MapEditText dialog(text);
    // Covers a value above the short range, a negative one, the upper limit itself, a number too
    // long for 64 bits, a non-number and a plain size. Too large ends at 32767, while negative and
    // unreadable end at 0.
    dialog.sizes = {"70000", "-5", "32767", "99999999999999999999", "x", "12"};
    dialog.OnOK();
    EXPECT_EQ(text.GetPointSize(5), 32767);
    EXPECT_EQ(text.GetPointSize(4), 0);
    EXPECT_EQ(text.GetPointSize(3), 32767);
    EXPECT_EQ(text.GetPointSize(2), 32767);
    EXPECT_EQ(text.GetPointSize(1), 0);
    EXPECT_EQ(text.GetPointSize(0), 12);
    // Follows box 0, so it is limited in the same way as size 5.
    EXPECT_EQ(text.GetPointSize(6), 32767);
}

TEST_F(MapEditTextTest, ANewTextIsKeptOnlyWhenTheDialogEndsWithOK)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    MapContainer* layer = session.UseLayer(58);
    ASSERT_NE(layer, nullptr);
    const testsupport::MapDigest first = session.Digest();
    const size_t children = layer->GetChildren().size();

    // Returning false plays a user who cancels. The action must then leave no undo entry, no
    // child, no selection and an unchanged digest.
    MapEditText::SetRunner([](MapEditText&) { return false; });
    uint8_t group = 1;
    session.document->AddAction(new CWCreateNewShape(group, *session.tool, ZRPoint<int32_t>(700, 800), true, true));
    EXPECT_FALSE(session.document->CanUndo());
    EXPECT_EQ(layer->GetChildren().size(), children);
    EXPECT_TRUE(session.tool->GetSelection().empty());
    EXPECT_TRUE(session.Digest() == first) << session.Digest().Difference(first);

    MapEditText::SetRunner([](MapEditText& dialog) {
        dialog.words = "Casa Bianca";
        dialog.ChooseStyle(3);
        return true;
    });
    // Set again because the first action received it by reference and may have changed it.
    group = 1;
    auto* create = new CWCreateNewShape(group, *session.tool, ZRPoint<int32_t>(700, 800), true, true);
    session.document->AddAction(create);
    // Has to hold before the shape is read through create, since a cancelled action is not kept
    // for undo.
    ASSERT_TRUE(session.document->CanUndo());
    auto* text = dynamic_cast<MapText*>(create->GetShape());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Casa Bianca");
    EXPECT_EQ(text->GetLayerCode(), 58);
    EXPECT_EQ(text->GetPosition(), ZRPoint<int32_t>(700, 800));
    // Size 0 comes from the last box, which preset 3 filled with 18.
    EXPECT_EQ(text->GetPointSize(0), 18);
    ASSERT_TRUE(session.document->OnFileSave());
    // Taken after the save and before the reopen, so the comparison covers what was really written
    // and read back.
    const testsupport::MapDigest saved = session.Digest();
    ASSERT_TRUE(session.Reopen());
    EXPECT_TRUE(session.Digest() == saved);
}

} // namespace
