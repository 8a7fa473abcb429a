/*
 * Tests how dialogs, strings, bitmaps, cursors and icons are found by searching a chain of
 * registered resource modules, where the first module that has the id wins. The chain is shared by
 * the whole process and refers to modules by address. Each test therefore keeps its modules alive
 * while they are registered and takes them out again before they are destroyed. Dialog 1991 is
 * found without any registration here, which lets a test show it being hidden and uncovered.
 */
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
    // The mask cuts the control type out of the style, so other flags can't disturb the
    // comparison.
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
    // Uses an id that can already be found, so the caption tells which of the two templates the
    // search reached first.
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
    // Registration only hid the other template; once the module is gone the search finds it again.
    EXPECT_EQ(FindDialogTemplate(1991)->caption, "Halberd");
}

TEST(Resources, BitmapsAndCursorsComeFromTheProgramBeforeAnyLibrary)
{
    // Builds a painter that fills whatever image it is handed. The colour is captured by value
    // because the painter is called long after this function has returned.
    auto solid = [](Color c) { return [c](Image& image) { image.Fill(c); }; };
    ResourceModule library;
    library.kind = ResourceModuleKind::Library;
    // Bitmap 5 exists in both modules with different sizes and colours, while 6 exists only here.
    // That separates a search that prefers the program from one that never gets past it.
    library.bitmaps[5] = {3, 2, 24, solid(RGB(1, 2, 3))};
    library.bitmaps[6] = {1, 1, 24, solid(RGB(4, 5, 6))};
    library.namedBitmaps["Panel"] = {2, 2, 8, solid(RGB(7, 8, 9))};
    library.cursors[9] = {{6, 1}, [](Image& picture, Image& mask) {
                              picture.SetColor(6, 1, RGB(255, 255, 255));
                              mask.Fill(RGB(255, 255, 255));
                          }};
    ResourceModule program;
    program.bitmaps[5] = {4, 4, 24, solid(RGB(200, 0, 0))};
    // the library registers first, as a library loaded before the program's main does
    RegisterResourceModule(&library);
    RegisterResourceModule(&program);

    Image image;
    BitmapInfo info;
    ASSERT_TRUE(LoadBitmapResource(5, image, &info));
    EXPECT_EQ(info, (BitmapInfo{4, 4, 24}));
    EXPECT_EQ(image.GetColor(3, 3), RGB(200, 0, 0));
    ASSERT_TRUE(LoadBitmapResource(6, image));
    EXPECT_EQ(image.GetColor(0, 0), RGB(4, 5, 6));
    // Stored as "Panel" and asked for as "PANEL": names match without regard to case.
    ASSERT_TRUE(LoadBitmapResource("PANEL", image, &info));
    EXPECT_EQ(info, (BitmapInfo{2, 2, 8}));
    EXPECT_FALSE(LoadBitmapResource(7, image));
    // The width of 2 comes from the Panel bitmap loaded before; a failed load must not touch the
    // caller's image.
    EXPECT_EQ(image.Width(), 2); // left as it was
    EXPECT_FALSE(LoadBitmapResource("Other", image));

    LoadedCursor cursor;
    ASSERT_TRUE(LoadCursorResource(9, cursor));
    EXPECT_EQ(cursor.hotSpot, (Point{6, 1}));
    EXPECT_EQ(cursor.picture.Width(), kCursorSize);
    EXPECT_EQ(cursor.picture.GetColor(6, 1), RGB(255, 255, 255));
    EXPECT_EQ(cursor.mask.GetColor(31, 31), RGB(255, 255, 255));
    EXPECT_FALSE(LoadCursorResource(10, cursor));

    UnregisterResourceModule(&program);
    // With the program gone, the same id now yields the library's bitmap.
    ASSERT_TRUE(LoadBitmapResource(5, image));
    EXPECT_EQ(image.GetColor(0, 0), RGB(1, 2, 3));
    UnregisterResourceModule(&library);
    EXPECT_FALSE(LoadBitmapResource(5, image));
}

namespace {

// Makes a module whose dialog 4711 has the same id in every module built here, so the caption
// found shows which module stands first. The caller must keep the returned module in place while
// it is registered.
ResourceModule Module(const char* name, ResourceModuleKind kind, const char* caption)
{
    ResourceModule m;
    m.name = name;
    m.kind = kind;
    DialogTemplate t;
    t.id = 4711;
    t.caption = caption;
    m.dialogs.emplace(t.id, t);
    return m;
}

// Turns the order into names, so that a failed comparison prints something readable instead of
// addresses.
std::vector<std::string> Names(const std::vector<const ResourceModule*>& order)
{
    std::vector<std::string> names;
    for (const ResourceModule* m : order)
        names.push_back(m->name);
    return names;
}

} // namespace

TEST(Resources, AModulePutFirstForAWhileGivesTheOrderBack)
{
    const ResourceModule program = Module("program", ResourceModuleKind::Program, "Program");
    const ResourceModule library = Module("library", ResourceModuleKind::Library, "Library");
    const ResourceModule guest = Module("guest", ResourceModuleKind::Library, "Guest");
    const ResourceModule late = Module("late", ResourceModuleKind::Library, "Late");
    RegisterResourceModule(&program);
    RegisterResourceModule(&library);
    // The order is recorded rather than written out, because the chain may hold modules that this
    // test did not register.
    const std::vector<const ResourceModule*> before = ResourceModuleOrder();
    {
        // The library is already in the chain behind the program. The guard moves it to the front,
        // and leaving the block must restore its old place.
        ResourceModuleFirst first(&library);
        EXPECT_EQ(ResourceModuleOrder().front(), &library);
        EXPECT_EQ(FindDialogTemplate(4711)->caption, "Library");
    }
    EXPECT_EQ(ResourceModuleOrder(), before);
    EXPECT_EQ(FindDialogTemplate(4711)->caption, "Program");
    {
        // not registered before: registered for the guard's time only; a module
        // registered meanwhile stays, one unregistered meanwhile stays away
        ResourceModuleFirst first(&guest);
        EXPECT_EQ(FindDialogTemplate(4711)->caption, "Guest");
        RegisterResourceModule(&late);
        UnregisterResourceModule(&library);
    }
    // What remains is the earlier order without the library, then the late module at the end. The
    // guest is absent because it was in the chain only through the guard, so restoring a saved
    // copy of the order would not be enough.
    std::vector<const ResourceModule*> expected = before;
    std::erase(expected, &library);
    expected.push_back(&late);
    EXPECT_EQ(Names(ResourceModuleOrder()), Names(expected));
    UnregisterResourceModule(&late);
    UnregisterResourceModule(&program);
    EXPECT_EQ(FindDialogTemplate(4711), nullptr);
}

TEST(Resources, IconsAreDrawnOncePerModuleAndSize)
{
    int drawn = 0;
    ResourceModule program;
    program.name = "icons";
    // The painter counts its calls and draws to the size it is given. It leaves a border one pixel
    // wide where the mask stays white; inside, the mask is black and the picture red.
    program.icons.emplace(300, IconResource{[&drawn](Image& picture, Image& mask) {
        ++drawn;
        mask.Fill(RGB(255, 255, 255));
        picture.Fill({1, 1, picture.Width() - 1, picture.Height() - 1}, RGB(200, 0, 0));
        mask.Fill({1, 1, mask.Width() - 1, mask.Height() - 1}, RGB(0, 0, 0));
    }});
    RegisterResourceModule(&program);
    const IconHandle big = LoadIcon(300, 32);
    const IconHandle small = LoadIcon(300, 16);
    ASSERT_NE(big, 0);
    ASSERT_NE(small, 0);
    EXPECT_NE(big, small);
    EXPECT_EQ(LoadIcon(300, 32), big);
    // Three loads but two drawings: the repeated request for size 32 returned the first handle
    // without calling the painter again.
    EXPECT_EQ(drawn, 2);
    const LoadedIcon* picture = GetIconPicture(small);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture.Width(), 16);
    EXPECT_EQ(picture->picture.GetColor(8, 8), RGB(200, 0, 0));
    EXPECT_EQ(picture->mask.GetColor(0, 0), RGB(255, 255, 255));
    // Zero, negative and too large sizes give the null handle, although icon 300 itself exists.
    for (std::int32_t size : {0, -4, 257})
        EXPECT_EQ(LoadIcon(300, size), 0) << size;
    EXPECT_EQ(LoadIcon(301, 32), 0);
    EXPECT_EQ(GetIconPicture(0), nullptr);
    // A number that was never handed out as a handle must give null, just as handle 0 does.
    EXPECT_EQ(GetIconPicture(1 << 20), nullptr);
    UnregisterResourceModule(&program);
    // Size 32 was drawn earlier, yet the load must fail now: a kept picture may not outlast its
    // module's place in the chain.
    EXPECT_EQ(LoadIcon(300, 32), 0) << "only modules in the chain are searched";
}
