/*
 * Describes the front end's dialogs, developer menu and pictures in code, as one resource module.
 * MakeFrontEndResources enters the dialog templates, the menu and the bitmaps under their ids,
 * then lets the data window, unit pane and summary functions add to the same module. A bitmap
 * entry pairs a size with a drawing function, and the small pictures use fixed pixel positions
 * that fit the size in their entry. FrontEndResources builds the module at its first call and
 * hands out the same one afterwards.
 */
#include "frontend/FrontEndResources.h"

#include "frontend/dialogs/FGAboutBox.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "frontend/dialogs/FGGameDialogs.h"
#include "frontend/dialogs/FGWorkingWindow.h"
#include "frontend/game/FGGameWindow.h"
#include "frontend/panes/UnitPaneResources.h"
#include "frontend/summary/SummaryTabResources.h"
#include "frontend/summary/SummaryResources.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The toggles' pictures: dark symbols on the bar's pale face.
constexpr platform::Color kFeFace = platform::RGB(214, 210, 196);
constexpr platform::Color kFeInk = platform::RGB(40, 44, 36);
constexpr platform::Color kFeRed = platform::RGB(176, 32, 24);
constexpr platform::Color kFeBlue = platform::RGB(40, 72, 168);
constexpr platform::Color kFeGold = platform::RGB(200, 150, 30);
constexpr platform::Color kFeGreen = platform::RGB(40, 120, 48);

// Rectangles leave out their right column and bottom row, so the last ones inside are right - 1
// and bottom - 1. The frame lies within r and covers the border of an earlier fill of r.
void FeFrame(platform::Image& image, const platform::Rect& r, platform::Color c)
{
    image.Fill({r.left, r.top, r.right, r.top + 1}, c);
    image.Fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    image.Fill({r.left, r.top, r.left + 1, r.bottom}, c);
    image.Fill({r.right - 1, r.top, r.right, r.bottom}, c);
}

// Sets one pixel per step of the longer span, so the line has no gaps, and draws both ends. From
// (2, 4) to (15, 13) there are 13 steps, and step 6 lands on (8, 8), as 4 + 9 * 6 / 13 is 8. Equal
// ends give 0 steps; max(1, steps) then prevents a division by zero and one pixel is set.
void FeDiagonal(platform::Image& image, int x0, int y0, int x1, int y1, platform::Color c)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        image.SetColor(x0 + (x1 - x0) * i / std::max(1, steps), y0 + (y1 - y0) * i / std::max(1, steps), c);
}

// The unit symbol: a framed box with the crossed lines of infantry.
void FeUnitBox(platform::Image& image, const platform::Rect& r, platform::Color c)
{
    FeFrame(image, r, c);
    // FeDiagonal includes its end points, so the lines stop at right - 1 and bottom - 1; without
    // the - 1 they would stick out of the frame.
    FeDiagonal(image, r.left, r.top, r.right - 1, r.bottom - 1, c);
    FeDiagonal(image, r.left, r.bottom - 1, r.right - 1, r.top, c);
}

void DrawGridToggle(platform::Image& image)
{
    image.Fill(kFeFace);
    // Gives lines at 2, 7, 12 and 17, the last of them on the outermost pixel of the 18-pixel
    // picture.
    for (int v = 2; v < 18; v += 5) {
        image.Fill({v, 1, v + 1, 17}, kFeInk);
        image.Fill({1, v, 17, v + 1}, kFeInk);
    }
}

void DrawUnitsToggle(platform::Image& image)
{
    image.Fill(kFeFace);
    image.Fill({2, 4, 16, 14}, platform::RGB(150, 180, 220));
    FeUnitBox(image, {2, 4, 16, 14}, kFeInk);
}

void DrawEliminatedToggle(platform::Image& image)
{
    image.Fill(kFeFace);
    FeUnitBox(image, {2, 4, 16, 14}, platform::RGB(110, 110, 110));
    // Two strokes side by side make the line thicker. The second ends at column 17, the last one
    // in the picture, so a third would run out of it.
    for (int d = 0; d < 2; ++d)
        FeDiagonal(image, 1 + d, 17, 16 + d, 1, kFeRed);
}

void DrawObjectivesToggle(platform::Image& image)
{
    image.Fill(kFeFace);
    image.Fill({4, 2, 5, 17}, kFeInk);
    image.Fill({5, 2, 15, 9}, kFeRed);
    image.Fill({2, 16, 8, 17}, kFeInk);
}

void DrawTasksToggle(platform::Image& image)
{
    image.Fill(kFeFace);
    image.Fill({2, 8, 12, 10}, kFeBlue);
    // The arrow head: column 12 covers rows 4 to 13, each further column loses a row at the top
    // and at the bottom, and column 16 keeps rows 8 and 9, the height of the shaft.
    for (int i = 0; i < 5; ++i)
        image.Fill({12 + i, 4 + i, 13 + i, 14 - i}, kFeBlue);
}

// An order of battle: a headquarters over three units, the top in the colour of its kind.
void DrawStructure(platform::Image& image, platform::Color top, platform::Color below)
{
    image.Fill(kFeFace);
    image.Fill({6, 1, 12, 6}, top);
    FeFrame(image, {6, 1, 12, 6}, kFeInk);
    image.Fill({8, 6, 10, 9}, kFeInk);
    // The bar spans columns 2 to 15, so its ends line up with the outer stems, which start at x +
    // 1: columns 2 and 3 on the left, 14 and 15 on the right.
    image.Fill({2, 9, 16, 10}, kFeInk);
    for (int x : {1, 7, 13}) {
        image.Fill({x + 1, 10, x + 3, 12}, kFeInk);
        image.Fill({x, 12, x + 4, 17}, below);
        FeFrame(image, {x, 12, x + 4, 17}, kFeInk);
    }
}

// A river valley in late spring: a blue sky over green hills and fields, a
// river winding through them.
void DrawAboutBackground(platform::Image& image)
{
    const std::int32_t w = image.Width();
    const std::int32_t h = image.Height();
    const std::int32_t horizon = h * 2 / 5;
    for (std::int32_t y = 0; y < horizon; ++y) {
        // The divisor cannot be 0 here: with a horizon of 0 the loop does not run.
        const int t = y * 60 / horizon;
        image.Fill({0, y, w, y + 1}, platform::RGB(110 + t, 150 + t, 210 + t / 2));
    }
    for (std::int32_t y = horizon; y < h; ++y) {
        // The ground darkens downwards: in an image 768 rows high t ends at 49, which takes
        // RGB(96, 140, 70) to RGB(47, 91, 46).
        const int t = (y - horizon) * 50 / (h - horizon);
        image.Fill({0, y, w, y + 1}, platform::RGB(96 - t, 140 - t, 70 - t / 2));
    }
    // a triangle wave: 0 up to half and back over each period
    auto wave = [](std::int32_t v, std::int32_t period) {
        // The wave needs v of 0 or more, as all its callers pass; a negative v would give a
        // negative remainder.
        const std::int32_t m = v % period;
        return m < period / 2 ? m : period - m;
    };
    for (std::int32_t x = 0; x < w; ++x) {
        const std::int32_t top = horizon - 12 - wave(x, 340) / 4 - wave(x + 90, 150) / 5;
        image.Fill({x, top, x + 1, horizon + 2}, platform::RGB(70, 104, 62));
    }
    // Starts at the row where the hill columns end, so the river does not cut into the hills.
    for (std::int32_t y = horizon + 2; y < h; ++y) {
        const std::int32_t depth = y - horizon;
        const std::int32_t centre = w / 2 + depth / 3 + wave(depth, 260) / 2 - 32;
        const std::int32_t half = 2 + depth / 14;
        image.Fill({centre - half, y, centre + half, y + 1}, platform::RGB(90, 130, 170));
    }
}

// A head and shoulders on a plain ground.
void DrawCreditsPortrait(platform::Image& image)
{
    image.Fill(platform::RGB(90, 90, 100));
    image.Fill({16, 6, 32, 24}, platform::RGB(200, 170, 140));
    image.Fill({6, 28, 42, 48}, platform::RGB(60, 70, 50));
}

// Cancel at row 1, the aircraft at 18, then the eye of the sight line (35,
// grey 52), the threat's target (69, grey 86) and the eye over its fan (103,
// grey 120).
void DrawToolIcons(platform::Image& image)
{
    const platform::Color key = platform::RGB(255, 0, 255);
    // Whatever the icons leave uncovered keeps the key colour, and none of them paints with it.
    image.Fill(key);
    const platform::Color ink = kFeInk;
    // Each row from 3 to 14 gets two pixels of both strokes; they cross at i = 5 and 6 and then
    // swap sides.
    for (int i = 0; i < 12; ++i) {
        image.Fill({3 + i, 3 + i, 5 + i, 4 + i}, ink);
        image.Fill({14 - i, 3 + i, 16 - i, 4 + i}, ink);
    }
    image.Fill({2, 25, 18, 27}, ink);
    image.Fill({8, 19, 11, 33}, ink);
    image.Fill({6, 30, 13, 32}, ink);
    for (int grey = 0; grey < 2; ++grey) {
        // A cell is 17 rows high, so the second pass draws the same shapes one cell lower in grey:
        // the eye at row 38 comes again at 55. The last cell runs from 120 to 136, which needs the
        // bitmap's height of 137.
        const int d = grey * 17;
        const platform::Color edge = grey ? platform::RGB(120, 120, 120) : ink;
        const platform::Color fill = grey ? platform::RGB(170, 170, 170) : platform::RGB(240, 240, 230);
        const platform::Color iris = grey ? platform::RGB(110, 110, 110) : kFeBlue;
        const platform::Color mark = grey ? platform::RGB(120, 120, 120) : kFeRed;
        image.Fill({3, 38 + d, 17, 48 + d}, fill);
        FeFrame(image, {3, 38 + d, 17, 48 + d}, edge);
        image.Fill({8, 40 + d, 12, 46 + d}, iris);
        FeFrame(image, {3, 70 + d, 17, 84 + d}, mark);
        FeFrame(image, {7, 74 + d, 13, 80 + d}, mark);
        image.Fill({9, 76 + d, 11, 78 + d}, mark);
        image.Fill({2, 110 + d, 9, 116 + d}, fill);
        FeFrame(image, {2, 110 + d, 9, 116 + d}, edge);
        image.Fill({4, 112 + d, 7, 114 + d}, iris);
        FeDiagonal(image, 9, 111 + d, 18, 104 + d, edge);
        FeDiagonal(image, 9, 115 + d, 18, 118 + d, edge);
    }
}

platform::ResourceModule MakeFrontEndResources()
{
    using namespace platform::styles;
    platform::ResourceModule m;
    m.name = "frontend";
    platform::DialogTemplate working;
    working.id = FGWorkingWindow::kDialogId;
    working.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE | DS_SETFONT;
    working.exStyle = WS_EX_TOOLWINDOW;
    working.caption = "Halberd";
    working.box = {0, 0, 174, 42};
    working.fontName = "Microsoft Sans Serif";
    working.pointSize = 8;
    // Boxes hold left, top, right and bottom, written here as position plus size: this text is 165
    // wide and 17 high.
    working.items.push_back({"STATIC", "Please wait", FGWorkingWindow::kTextControl, WS_CHILD | WS_VISIBLE | SS_CENTER,
                             0, {1, 3, 1 + 165, 3 + 17}});
    working.items.push_back({"STATIC", "Working...", FGWorkingWindow::kStatusControl, WS_CHILD | SS_CENTER | SS_SUNKEN,
                             0, {4, 24, 4 + 165, 24 + 14}});
    m.dialogs.emplace(working.id, working);

    platform::DialogTemplate about;
    about.id = FGAboutBox::kTemplate;
    about.style = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    about.caption = "About Halberd";
    about.box = {0, 0, 683, 473}; // 1024 x 768 pixels
    about.fontName = "Microsoft Sans Serif";
    about.pointSize = 8;
    about.items.push_back({"BUTTON", "OK", platform::IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                           {620, 450, 620 + 50, 450 + 14}});
    // Without WS_VISIBLE and WS_TABSTOP the button is part of the dialog but starts hidden and out
    // of the tab order.
    about.items.push_back({"BUTTON", "", 1851, WS_CHILD | BS_PUSHBUTTON, 0, {230, 450, 230 + 100, 450 + 12}});
    m.dialogs.emplace(about.id, about);
    platform::DialogTemplate menu;
    menu.id = FGEndGameConfirmationDialog::kTemplate;
    menu.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    menu.caption = "End Game";
    menu.box = {0, 0, 123, 156};
    menu.fontName = "MS Sans Serif";
    menu.pointSize = 8;
    menu.items.push_back({"STATIC", "Are you sure you want to end the current game?", -1,
                          WS_CHILD | WS_VISIBLE | SS_LEFT, 0, {7, 7, 7 + 109, 7 + 18}});
    // FGEndGameConfirmationDialog::ReceiveNotification maps the four button ids to choices, so a
    // button added here needs its id there too. IDCANCEL is not in that mapping and goes on to the
    // base class.
    const struct {
        const char* text;
        int id;
        platform::Rect box;
    } buttons[] = {{"Return to Game", platform::IDCANCEL, {7, 29, 7 + 109, 29 + 17}},
                   {"Leave Game", static_cast<int>(FGEndGameConfirmationDialog::kLeaveButton), {7, 54, 7 + 109, 54 + 17}},
                   {"Load Game", static_cast<int>(FGEndGameConfirmationDialog::kLoadButton), {9, 79, 9 + 108, 79 + 17}},
                   {"Save Game", static_cast<int>(FGEndGameConfirmationDialog::kSaveButton), {7, 102, 7 + 109, 102 + 17}},
                   {"Quit Halberd", static_cast<int>(FGEndGameConfirmationDialog::kQuitButton),
                    {7, 128, 7 + 109, 128 + 17}}};
    for (const auto& b : buttons)
        menu.items.push_back({"BUTTON", b.text, b.id,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                  (b.id == platform::IDCANCEL ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                              0, b.box});
    m.dialogs.emplace(menu.id, menu);
    platform::DialogTemplate surrender;
    surrender.id = FGSurrenderDialog::kTemplate;
    surrender.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    surrender.caption = "Surrender";
    surrender.box = {0, 0, 116, 81};
    surrender.fontName = "MS Sans Serif";
    surrender.pointSize = 8;
    surrender.items.push_back({"BUTTON", "OK", platform::IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                               0, {7, 32, 7 + 102, 32 + 17}});
    surrender.items.push_back({"BUTTON", "Cancel", platform::IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                               0, {7, 56, 7 + 102, 56 + 17}});
    surrender.items.push_back({"STATIC", "", static_cast<int>(FGSurrenderDialog::kTextControl),
                               WS_CHILD | WS_VISIBLE | SS_CENTER, 0, {7, 6, 7 + 102, 6 + 24}});
    m.dialogs.emplace(surrender.id, surrender);

    // one pop-up, the developer's, with its commands (an empty text is a separator)
    platform::MenuItemTemplate developer{"Developer Menu", 0, {}};
    // In a menu text the ampersand marks the access key: E for the event queue, U for the run.
    developer.items = {{"Verify &Event Queue", FGGameWindow::kVerifyEventQueueCommand, {}},
                       {"Display All Your Plan", FGGameWindow::kDisplayAllPlansCommand, {}},
                       {"", 0, {}},
                       {"Line of Sight", FGGameWindow::kLineOfSightCommand, {}},
                       {"Line of Sight Area", FGGameWindow::kLineOfSightAreaCommand, {}},
                       {"Run Fast &Until ...", FGGameWindow::kRunUntilCommand, {}},
                       {"", 0, {}},
                       {"Dump Force", FGGameWindow::kDumpForceCommand, {}},
                       {"Dump Weather", FGGameWindow::kDumpWeatherCommand, {}},
                       {"Dump Player", FGGameWindow::kDumpPlayerCommand, {}},
                       {"Dump Reinforcements", FGGameWindow::kDumpReinforcementsCommand, {}}};
    m.menus[FGGameWindow::kDeveloperMenu] = platform::MenuTemplate{{developer}};

    // The sizes have to fit the fixed positions in the drawing functions; DrawGridToggle, for one,
    // paints as far as column 17.
    m.bitmaps[kFGBitmap_Grid] = {18, 18, 24, DrawGridToggle};
    m.bitmaps[kFGBitmap_Units] = {18, 18, 24, DrawUnitsToggle};
    m.bitmaps[kFGBitmap_Tasks] = {18, 18, 24, DrawTasksToggle};
    m.bitmaps[kFGBitmap_Objectives] = {18, 18, 24, DrawObjectivesToggle};
    m.bitmaps[kFGBitmap_EliminatedUnits] = {18, 18, 24, DrawEliminatedToggle};
    // An entry's function takes only the image, so the lambdas supply the two colours and three
    // pictures share DrawStructure.
    m.bitmaps[kFGBitmap_OrganicStructure] = {18, 18, 24, [](platform::Image& i) { DrawStructure(i, kFeInk, kFeFace); }};
    m.bitmaps[kFGBitmap_PlayerStructure] = {18, 18, 24, [](platform::Image& i) { DrawStructure(i, kFeGold, kFeBlue); }};
    m.bitmaps[kFGBitmap_PlanStructure] = {18, 18, 24, [](platform::Image& i) { DrawStructure(i, kFeGreen, kFeGreen); }};
    m.bitmaps[kFGBitmap_ToolIcons] = {20, 137, 24, DrawToolIcons};
    m.bitmaps[FGAboutBox::kBackgroundBitmap] = {1024, 768, 24, DrawAboutBackground};
    m.namedBitmaps["CREDITS_PORTRAIT"] = {48, 48, 24, DrawCreditsPortrait};
    // These calls need the module while it can still be changed; FrontEndResources hands it out as
    // const.
    datawindows::AddDataWindowResources(m);
    unitpane::AddUnitPaneResources(m);
    summarytabs::AddSummaryTabResources(m);
    summarypane::AddSummaryPaneResources(m);
    return m;
}

} // namespace

const platform::ResourceModule& FrontEndResources()
{
    // A local static is built once, even if several threads make the first call together, and its
    // address stays the same for callers that register it.
    static const platform::ResourceModule module = MakeFrontEndResources();
    return module;
}
