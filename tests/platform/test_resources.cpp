#include "platform/resources.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Resources, WorkingWindowTemplate)
{
    const DialogTemplate* t = FindDialogTemplate(1991);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, "Halberd");
    EXPECT_EQ(t->box, (Rect{0, 0, 174, 42}));
    EXPECT_EQ(t->fontName, "Microsoft Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    ASSERT_EQ(t->items.size(), 2u);
    EXPECT_EQ(t->items[0].id, 1569);
    EXPECT_EQ(t->items[0].text, "Please wait");
    EXPECT_EQ(t->items[0].box, (Rect{1, 3, 166, 20}));
    EXPECT_TRUE(t->items[0].style & styles::WS_VISIBLE);
    EXPECT_EQ(t->items[1].id, 1570);
    EXPECT_EQ(t->items[1].text, "Working...");
    EXPECT_EQ(t->items[1].box, (Rect{4, 24, 169, 38}));
    EXPECT_FALSE(t->items[1].style & styles::WS_VISIBLE);
    EXPECT_EQ(t->items[1].style & styles::SS_TYPEMASK, styles::SS_CENTER);
}

TEST(Resources, DialogUnitsUseFixedBaseUnits)
{
    EXPECT_EQ(DialogBaseUnits(8), (Size{6, 13}));
    EXPECT_EQ(DialogUnitsToPixels({0, 0, 174, 42}, 8), (Rect{0, 0, 261, 68}));
    EXPECT_EQ(DialogUnitsToPixels({4, 24, 169, 38}, 8), (Rect{6, 39, 254, 62}));
}

TEST(Resources, ProgramModuleComesFirst)
{
    ResourceModule program;
    program.name = "program";
    DialogTemplate own;
    own.id = 1991;
    own.caption = "Own";
    program.dialogs[1991] = own;
    program.strings[7] = "Seven";
    RegisterResourceModule(&program);
    EXPECT_EQ(FindDialogTemplate(1991)->caption, "Own");
    std::string s;
    EXPECT_TRUE(LoadResourceString(7, s));
    EXPECT_EQ(s, "Seven");
    EXPECT_FALSE(LoadResourceString(8, s));
    EXPECT_EQ(FindDialogTemplate(4242), nullptr);
    UnregisterResourceModule(&program);
    EXPECT_EQ(FindDialogTemplate(1991)->caption, "Halberd");
}
