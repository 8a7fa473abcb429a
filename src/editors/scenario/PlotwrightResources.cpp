/*
 * Builds the editor's resource module in code: menus, icon, drag cursor and dialog templates, each
 * stored under its numeric id. Small helpers make menu items and level submenus, FileMenu,
 * HelpMenu and ScenarioMenu combine them, and MakeModule collects the result and lets the other
 * windows add their own templates. PlotwrightResources runs MakeModule on its first call and hands
 * out the same constant module afterwards. The drawing functions are stored as pointers and paint
 * into the images handed to them.
 */
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/PWForceTreeCtrl.h"
#include "editors/scenario/AirAvailabilityWindow.h"
#include "editors/scenario/EstabDataWindow.h"

#include "editors/scenario/ForceDragObject.h"
#include "editors/scenario/InitialOrdersDelayWindow.h"

#include "editors/scenario/PWFileChoiceDialogs.h"
#include "editors/scenario/PWIntelEditPalette.h"
#include "editors/scenario/PWScenarioDataPalette.h"
#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/ReinforcementWindow.h"
#include "editors/scenario/ScenSideMsgsWindow.h"
#include "editors/scenario/SupplyPrioritiesWindow.h"
#include "editors/scenario/VictoryConditionsWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/image.h"

namespace {

using platform::MenuItemTemplate;

MenuItemTemplate Item(std::string text, std::int32_t id) { return {std::move(text), id, {}}; }
// A default-constructed item stands for a separator, so a command always needs its text and id
// set.
MenuItemTemplate Separator() { return {}; }
// A popup has id 0 because it sends no command itself; only the items inside it carry ids.
MenuItemTemplate Popup(std::string text, std::vector<MenuItemTemplate> items) { return {std::move(text), 0, std::move(items)}; }

// A level submenu: eleven items, "100% +/- Var" (or "1000%") down to "0%", on ids in menu order.
MenuItemTemplate LevelMenu(const std::string& text, const std::vector<std::int32_t>& ids, bool supply)
{
    // Both tables hold ten entries, for every position but the last, which is always "0%". The id
    // list may therefore have at most eleven entries; a twelfth would read past the table.
    static const char* const ratings[] = {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"};
    static const char* const supplies[] = {"1000", "500", "400", "300", "200", "100", "75", "50", "25", "10"};
    std::vector<MenuItemTemplate> items;
    // The position in ids decides the label, not the id's value. With 2157 to 2167 and ratings,
    // 2157 becomes "100% +/- Var", 2158 "90% +/- Var" and 2167 "0%". With 2440 to 2450 and
    // supplies, 2446 at index 6 becomes "75% +/- Var".
    for (std::size_t i = 0; i < ids.size(); ++i)
        items.push_back(Item(i + 1 == ids.size() ? std::string("0%")
                                                 : std::string(supply ? supplies[i] : ratings[i]) + "% +/- Var",
                             ids[i]));
    return Popup(text, std::move(items));
}

// Both ends are included: Run(2157, 2167) gives the eleven ids a level menu takes. A first above
// last gives an empty list.
std::vector<std::int32_t> Run(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> ids;
    for (std::int32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// The first list is taken by value and extended, so calls can be nested and the caller's own list
// stays as it was.
std::vector<std::int32_t> Join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes five consecutive ids starting at first. The unit menu uses 2256 to 2260 and the commander
// menu 2261 to 2265, directly before the leadership levels at 2266, so a sixth entry would collide
// with the next range.
std::vector<MenuItemTemplate> VariationItems(std::int32_t first)
{
    return {Item("No Variation", first), Item("Variation +/- 5%", first + 1), Item("Variation +/- 10%", first + 2),
            Item("Variation +/- 15%", first + 3), Item("Variation +/- 20%", first + 4)};
}

MenuItemTemplate FileMenu(bool scenario)
{
    using namespace plotwright;
    std::vector<MenuItemTemplate> items{Item("&New\tCtrl+N", kNew), Item("&Open...\tCtrl+O", kOpen)};
    // Close, Save and Save As need an open scenario, so the menu shown without one leaves them
    // out.
    if (scenario) {
        items.push_back(Item("&Close", kClose));
        items.push_back(Item("&Save\tCtrl+S", kSave));
        items.push_back(Item("Save &As...", kSaveAs));
    }
    items.push_back(Separator());
    // Carries kRecentFile, the first id of the recent file range 57616 to 57619.
    items.push_back(Item("Recent File", kRecentFile));
    items.push_back(Separator());
    items.push_back(Item("E&xit", kExit));
    return Popup("&File", std::move(items));
}

MenuItemTemplate HelpMenu()
{
    return Popup("&Help", {Item("&Help Topics", plotwright::kHelpTopics), Separator(),
                           Item("&About Plotwright...", plotwright::kAbout)});
}

platform::MenuTemplate ScenarioMenu()
{
    using namespace plotwright;
    // The ids of a level menu must be listed from the highest level to the lowest, and they don't
    // always run in sequence. In Set Training 2207 comes before 2206, so 50% sends 2207 and 40%
    // sends 2206. Sorting that list would swap the two levels.
    std::vector<MenuItemTemplate> unit{
        Popup("Set Deployment", {Item("Undeployed", 2152), Item("Deployed", 2153), Item("Dug In", 2154),
                                 Item("Entrenched", 2155), Item("Fortified", 2156)}),
        LevelMenu("Set Strength", Run(2157, 2167), false),
        LevelMenu("Set Morale", Run(2245, 2255), false),
        LevelMenu("Set Cohesion", Run(2168, 2178), false),
        LevelMenu("Set Fatigue", Run(2179, 2189), false),
        LevelMenu("Set Experience", Run(2190, 2200), false),
        LevelMenu("Set Training", Join(Join(Run(2201, 2205), {2207, 2206}), Run(2208, 2211)), false),
        LevelMenu("Set Fitness", Run(2212, 2222), false),
        LevelMenu("Set Aggression", Run(2223, 2233), false),
        LevelMenu("Set Stubborness", Run(2234, 2244), false),
        Separator(),
        LevelMenu("Set Initial Ammo", Run(2440, 2450), true),
        LevelMenu("Set Initial Fuel", Run(2451, 2461), true),
        LevelMenu("Set Initial Basics", Run(2462, 2472), true),
        Separator()};
    // The variation entries follow the last separator in the Unit popup itself, not in a submenu.
    for (MenuItemTemplate& item : VariationItems(2256))
        unit.push_back(item);
    // Two lists here leave the plain sequence. Efficiency skips 2307: 30% is 2306 and 20% is 2308.
    // Judgement takes 2129 for 30%, between 2317 for 40% and 2318 for 20%. Each list still has
    // eleven ids, which keeps the last one on "0%".
    std::vector<MenuItemTemplate> commander{
        LevelMenu("Set Leadership", Run(2266, 2276), false),
        LevelMenu("Set Agression", Run(2277, 2287), false),
        LevelMenu("Set Determination", Run(2288, 2298), false),
        LevelMenu("Set Efficiency", Join(Run(2299, 2306), {2308, 2309, 2310}), false),
        LevelMenu("Set Judgement", Join(Run(2311, 2317), {2129, 2318, 2319, 2320}), false),
        Separator()};
    for (MenuItemTemplate& item : VariationItems(2261))
        commander.push_back(item);
    std::vector<MenuItemTemplate> paths;
    static const char* const kinds[] = {"Quickest", "Covered", "Shortest"};
    static const char* const movers[] = {"on Foot", "Motorised", "for Selected Unit"};
    // The ids run 2325 to 2333, three kinds for each mover. For m = 1 and k = 2 the item is
    // "Shortest Path Motorised" with id 2325 + 3 + 2 = 2330. Reordering either table changes which
    // command a label sends.
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 3; ++k)
            paths.push_back(Item(std::string(kinds[k]) + " Path " + movers[m], 2325 + m * 3 + k));
    std::vector<MenuItemTemplate> tools{Item("Line of Sight", 2323), Item("Line of Sight Area", 2324), Separator(),
                                        Popup("Best Path", std::move(paths))};
    std::vector<MenuItemTemplate> labels;
    // Fourteen labels: 32849 gives "Icon Label 1" and 32862 gives "Icon Label 14". The next id,
    // 32863, belongs to Military Symbols.
    for (std::int32_t id = 32849; id <= 32862; ++id)
        labels.push_back(Item("Icon Label " + std::to_string(id - 32848), id));
    std::vector<MenuItemTemplate> view{Item("&Units", 2350), Item("&Objectives", 2351), Separator(),
                                       Item("Military Symbols", 32863), Popup("Unit Icon Labels", std::move(labels)),
                                       Item("Grid", 32865), Separator(), Item("Event List", kShowEventList),
                                       Item("Map View", kOpenMapView)};
    // The order of the list is the order of the menu bar. The local vectors are moved in and are
    // not usable afterwards.
    return platform::MenuTemplate{{
        FileMenu(true),
        Popup("&Scenario", {Item("&Weather", kWeather), Item("&Default Options", kDefaultOptions)}),
        Popup("&Import/Export", {Item("Export Forces to Clipboard", kExportForces),
                                 Item("Import Forces from Clipboard", kImportForces)}),
        Popup("S&ide", {Item("&Air Availability", kAirAvailability), Item("&Reinforcements", kReinforcements),
                        Item("&Victory Conditions", kVictoryConditions), Item("Supply Schedule", kSupplySchedule),
                        Item("Briefing", kBriefing), Item("Initial Orders Delay", kInitialOrdersDelay)}),
        Popup("&Unit", std::move(unit)),
        Popup("&Commander", std::move(commander)),
        Popup("&Tools", std::move(tools)),
        Popup("&View", std::move(view)),
        HelpMenu(),
    }};
}

// A quill across a rolled map, on a green field.
void DrawEditorIcon(platform::Image& picture, platform::Image& mask)
{
    // Only the width is read, so the picture is expected to be square. All measures derive from it
    // and scale with the icon size.
    const std::int32_t n = picture.Width();
    platform::DeviceContext dc(picture);
    dc.FillRect({0, 0, n, n}, platform::RGB(40, 110, 60));
    // The margin is an eighth of the size. At n = 32 it is 4, so the map covers x from 4 to 28 and
    // y from 8 to 24, with the far edges left out.
    const std::int32_t m = n / 8;
    dc.FillRect({m, 2 * m, n - m, n - 2 * m}, platform::RGB(230, 215, 170));
    dc.FillRect({m, n / 2, n - m, n / 2 + 1}, platform::RGB(120, 90, 40));
    dc.FillRect({n / 2, 2 * m, n / 2 + 1, n - 2 * m}, platform::RGB(120, 90, 40));
    // Runs from upper right to lower left. At n = 32 it has 24 pixels, from (27, 4) to (4, 27),
    // and so sticks out above and below the map.
    for (std::int32_t i = 0; i < n - 2 * m; ++i)
        dc.SetPixel(n - m - 1 - i, m + i, platform::RGB(20, 20, 20));
    // Black in the mask means opaque, so the whole square is drawn, green field included.
    platform::DeviceContext maskDc(mask);
    maskDc.FillRect({0, 0, n, n}, platform::RGB(0, 0, 0));
}

// The unit being dragged: an arrow with a small unit box below its tip.
void DrawUnitDragCursor(platform::Image& picture, platform::Image& mask)
{
    // The mask starts all white, meaning transparent. Only pixels set through plot turn opaque, so
    // picture and mask have to be written together.
    mask.Fill(platform::RGB(255, 255, 255));
    const auto plot = [&](std::int32_t x, std::int32_t y, platform::Color c) {
        picture.SetColor(x, y, c);
        mask.SetColor(x, y, platform::RGB(0, 0, 0));
    };
    const platform::Color black = platform::RGB(0, 0, 0), white = platform::RGB(255, 255, 255);
    // the arrow: white inside a black edge, its tip the hot spot
    for (std::int32_t y = 0; y < 11; ++y) {
        // Each row is one pixel wider until the width stops at seven. Row 0 is the single black
        // pixel at (0, 0), row 3 is black, white, white, black, and row 10 is the closing black
        // edge.
        const std::int32_t right = std::min<std::int32_t>(y, 6);
        for (std::int32_t x = 0; x <= right; ++x)
            plot(x, y, x == 0 || x == right || y == 10 ? black : white);
    }
    // the unit box: a framed rectangle crossed corner to corner
    const std::int32_t left = 12, top = 16, width = 16, height = 11;
    // The box reaches x = 27 and y = 26, so the image must be at least 28 by 27 pixels.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Integer division maps the 16 columns onto the 11 rows. Column 5 gives 5 * 10 / 15 =
            // 3, so (5, 3) lies on the falling diagonal; the second test mirrors x for the rising
            // one.
            const bool cross = x * (height - 1) / (width - 1) == y || (width - 1 - x) * (height - 1) / (width - 1) == y;
            plot(left + x, top + y, edge || cross ? black : platform::RGB(170, 200, 235));
        }
}

platform::ResourceModule MakeModule()
{
    platform::ResourceModule module;
    module.name = "Plotwright";
    module.menus[plotwright::kNoScenarioMenu] = platform::MenuTemplate{{FileMenu(false), HelpMenu()}};
    module.menus[plotwright::kScenarioMenu] = ScenarioMenu();
    module.menus[Win32StratMapPalette::kMenu] = platform::MenuTemplate{
        {Popup("StratMap", {Item("Show &Terrain", Win32StratMapPalette::kShowTerrain),
                            Item("Show &Forces", Win32StratMapPalette::kShowForces),
                            Item("&Drag Scroll Mode", Win32StratMapPalette::kDragScroll)})}};
    using Tree = PWForceTreeCtrl;
    module.menus[Tree::kUnitMenu] = platform::MenuTemplate{
        {Popup("Unit", {Item("&Open Unit Data\tEnter", Tree::kOpenUnitData), Separator(),
                        Item("&New Subordinate\tIns", Tree::kNewSubordinate), Item("Du&plicate", Tree::kDuplicate),
                        Item("&Delete\tDel", Tree::kDelete), Item("Export", Tree::kExport)})}};
    // The air availability, reinforcement and other side entries reuse the ids of the main menu's
    // Side popup, so either menu sends the same command.
    module.menus[Tree::kSideMenu] = platform::MenuTemplate{
        {Popup("Side", {Item("&New Supreme Force\tIns", Tree::kNewSupremeForce),
                        Item("Import Force List", Tree::kImport), Separator(),
                        Item("&Air Availability", plotwright::kAirAvailability),
                        Item("&Reinforcements", plotwright::kReinforcements),
                        Item("&Victory Conditions", plotwright::kVictoryConditions),
                        Item("Supply Shedule", plotwright::kSupplySchedule), Item("&Briefing", plotwright::kBriefing),
                        Item("Initial Orders Delay", plotwright::kInitialOrdersDelay)})}};
    module.icons[plotwright::kIcon] = platform::IconResource{&DrawEditorIcon};
    // The hot spot (0, 0) must match the arrow tip that DrawUnitDragCursor paints there.
    module.cursors[ForceDragObject::kCursor] = platform::CursorResource{{0, 0}, &DrawUnitDragCursor};
    // Each of these calls adds its window's templates to the same module, which is why it is
    // passed on before it becomes constant.
    AddFileChoiceTemplates(module);
    AddWeatherDialogTemplate(module);
    AddReinforcementWindowTemplate(module);
    AddInitialOrdersDelayTemplate(module);
    AddAirAvailabilityTemplate(module);
    AddVictoryConditionsTemplate(module);
    AddSupplyPrioritiesTemplate(module);
    AddSideMessagesTemplate(module);
    AddEstabDataResources(module);
    AddScenarioDataPaletteTemplate(module);
    AddIntelPaletteTemplates(module);
    // The side bar's page: its controls come with the side's windows.
    platform::DialogTemplate sideBar;
    sideBar.id = PWSideBar::kTemplate;
    // WS_CHILD makes the page live inside a parent window, and DS_SETFONT goes with the font name
    // and size set below.
    sideBar.style = platform::styles::WS_CHILD | platform::styles::WS_VISIBLE | platform::styles::DS_SETFONT;
    sideBar.box = {0, 0, 173, 400};
    sideBar.fontName = "MS Sans Serif";
    sideBar.pointSize = 8;
    module.dialogs[sideBar.id] = sideBar;
    return module;
}

} // namespace

const platform::ResourceModule& PlotwrightResources()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const platform::ResourceModule module = MakeModule();
    return module;
}
