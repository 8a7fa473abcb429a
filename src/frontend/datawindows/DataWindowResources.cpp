#include "frontend/datawindows/DataWindowResources.h"

#include <cstdlib>
#include <string>

#include "frontend/PercentageLevelCtrl.h"
#include "frontend/datawindows/CommandListBox.h"
#include "frontend/datawindows/ForceDataPages.h"
#include "frontend/datawindows/SupplyDataWindow.h"
#include "frontend/datawindows/TaskDataWindow.h"
#include "platform/dialogs.h"

namespace datawindows {

namespace {

enum class ButtonState { Up, Down, Disabled };

// A raised (or, pressed, sunken) button face of 20 x 16 pixels.
void DrawButtonFace(platform::Image& image, ButtonState state)
{
    const platform::Color light = platform::RGB(255, 255, 255), dark = platform::RGB(128, 128, 128),
                          black = platform::RGB(0, 0, 0);
    const int w = image.Width(), h = image.Height();
    image.Fill(kButtonFace);
    const bool down = state == ButtonState::Down;
    image.Fill({0, 0, w, 1}, down ? black : light);
    image.Fill({0, 0, 1, h}, down ? black : light);
    image.Fill({0, h - 1, w, h}, down ? light : black);
    image.Fill({w - 1, 0, w, h}, down ? light : black);
    image.Fill({1, h - 2, w - 1, h - 1}, down ? kButtonFace : dark);
    image.Fill({w - 2, 1, w - 1, h - 1}, down ? kButtonFace : dark);
}

// A tick: down from (6, 7) to (9, 10), then up to (14, 5); pressed a pixel lower right.
void DrawTick(platform::Image& image, ButtonState state)
{
    DrawButtonFace(image, state);
    const int d = state == ButtonState::Down ? 1 : 0;
    const platform::Color c = state == ButtonState::Disabled ? kDisabledMark : kOkMark;
    for (int i = 0; i <= 3; ++i)
        image.Fill({6 + i + d, 7 + i + d, 7 + i + d, 9 + i + d}, c);
    for (int i = 1; i <= 5; ++i)
        image.Fill({9 + i + d, 10 - i + d, 10 + i + d, 12 - i + d}, c);
}

// A cross from (6, 4) to (13, 11).
void DrawCross(platform::Image& image, ButtonState state)
{
    DrawButtonFace(image, state);
    const int d = state == ButtonState::Down ? 1 : 0;
    const platform::Color c = state == ButtonState::Disabled ? kDisabledMark : kCancelMark;
    for (int i = 0; i < 8; ++i) {
        image.Fill({6 + i + d, 4 + i + d, 8 + i + d, 5 + i + d}, c);
        image.Fill({12 - i + d, 4 + i + d, 14 - i + d, 5 + i + d}, c);
    }
}

platform::BitmapResource ButtonPicture(void (*draw)(platform::Image&, ButtonState), ButtonState state)
{
    return {kToolButtonWidth, kToolButtonHeight, 24, [draw, state](platform::Image& image) { draw(image, state); }};
}

// The unit data pages: child dialogs in the sheet's small font, read-only as
// the game has them (the editor lifts that at run time).
struct PageBuilder {
    platform::DialogTemplate t;

    PageBuilder(int id, int width, int height)
    {
        using namespace platform::styles;
        t.id = id;
        t.style = WS_CHILD | DS_SETFONT | DS_3DLOOK;
        t.box = {0, 0, width, height};
        t.fontName = "Small Fonts";
        t.pointSize = 7;
    }
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h,
              std::uint32_t exStyle = 0)
    {
        using namespace platform::styles;
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, exStyle, {x, y, x + w, y + h}});
    }
    void Label(const char* text, int x, int y, int w, int id = -1) { Item("STATIC", text, id, SS_LEFT_, x, y + 2, w, 8); }
    // extra: ES_NUMBER, ES_RIGHT, ES_MULTILINE; read-only unless asked otherwise
    void Edit(int id, int x, int y, int w, std::uint32_t extra, bool readOnly = true, int h = 11)
    {
        using namespace platform::styles;
        Item("EDIT", "", id, WS_BORDER | WS_TABSTOP | extra | (readOnly ? ES_READONLY : 0u), x, y, w, h);
    }
    void Level(int id, const char* label, int x, int y)
    {
        Label(label, x, y, 50);
        Item(PercentageLevelCtrl::kClassName, "", id, PercentageLevelCtrl::kReadOnly | platform::styles::WS_TABSTOP,
             x + 52, y, 88, 11);
    }
    void Icon(int id, int x, int y)
    {
        using namespace platform::styles;
        Item("STATIC", "", id, SS_BITMAP | SS_SUNKEN_, x, y, 26, 24);
    }
    // Name and icon, on every page.
    void Common()
    {
        using namespace platform::styles;
        Label("Name", 4, 4, 36);
        Edit(forcedata::kName, 42, 4, 150, 0);
        Icon(forcedata::kIcon, 262, 2);
    }
    static constexpr std::uint32_t SS_LEFT_ = platform::styles::SS_LEFT | platform::styles::SS_NOPREFIX;
    static constexpr std::uint32_t SS_SUNKEN_ = platform::styles::SS_SUNKEN;
};

void AddForceDataPages(platform::ResourceModule& m)
{
    using namespace platform::styles;
    using namespace forcedata;
    constexpr std::uint32_t num = ES_NUMBER | ES_RIGHT;
    {
        PageBuilder p(kSummaryTemplate, 352, 212);
        p.Common();
        p.Label("Command", 4, 18, 36);
        p.Edit(kCommand, 42, 18, 150, 0);
        p.Label("Estab", 4, 32, 36);
        p.Item("STATIC", "<NONE>", kEstab, SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 42, 32, 150, 11);
        p.Label("Super Force", 210, 32, 48);
        p.Icon(kSuperForce, 262, 28);
        p.Label("APer", 4, 46, 20);
        p.Edit(kAntiPersonnel, 26, 46, 30, ES_NUMBER);
        p.Label("AArm", 62, 46, 20);
        p.Edit(kAntiArmour, 84, 46, 30, ES_NUMBER);
        p.Label("Arm", 120, 46, 16);
        p.Edit(kArmour, 138, 46, 30, ES_NUMBER);
        p.Item("STATIC", "", kStatusText, SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 4, 60, 100, 11);
        p.Item("BUTTON", "Remove From Map", kRemoveFromMap, BS_PUSHBUTTON | WS_TABSTOP, 110, 59, 76, 13);
        p.Label("Personnel", 4, 74, 36);
        p.Edit(kPersonnel, 42, 74, 40, ES_RIGHT);
        p.Label("% of Estab", 90, 74, 40);
        p.Edit(kPercentOfEstab, 132, 74, 30, ES_RIGHT);
        const struct {
            int id;
            const char* label;
        } levels[] = {{kCohesion, "Cohesion"},     {kFatigue, "Fatigue"}, {kMorale, "Morale"},
                      {kExperience, "Experience"}, {kTraining, "Training"}, {kFitness, "Fitness"},
                      {kAggro, "Aggro"},           {kStubbornness, "Stubbornness"}};
        for (int i = 0; i < 8; ++i)
            p.Level(levels[i].id, levels[i].label, i < 4 ? 4 : 148, 90 + (i % 4) * 12);
        p.Label("Deployment", 4, 140, 40);
        p.Item("COMBOBOX", "", kDeployment, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL | WS_DISABLED, 46,
               140, 80, 60);
        p.Label("Staff Cap", 134, 140, 34);
        p.Edit(kStaffCapacity, 170, 140, 30, ES_RIGHT);
        p.Label("Staff Qual %", 206, 140, 44);
        p.Edit(kStaffQuality, 252, 140, 30, ES_RIGHT);
        p.Label("Unit History", 4, 154, 44);
        p.Edit(kHistory, 50, 154, 240, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, true, 22);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        PageBuilder p(kStrengthTemplate, 295, 178);
        p.Common();
        p.Label("Personnel", 4, 18, 36);
        p.Edit(kPagePersonnel, 42, 18, 40, num);
        p.Label("% of Estab", 90, 18, 40);
        p.Edit(kPagePercent, 132, 18, 30, num);
        p.Item("SysListView32", "", kEquipmentList, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 4, 34,
               286, 120);
        p.Label("Bridge Count", 4, 160, 46, kBridgeLabel);
        p.Edit(kBridgeCount, 52, 160, 30, num, false);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        PageBuilder p(kSupplyTemplate, 295, 178);
        p.Common();
        p.Label("Personnel", 4, 18, 36);
        p.Edit(kPagePersonnel, 42, 18, 40, num);
        p.Label("% of Estab", 90, 18, 40);
        p.Edit(kPagePercent, 132, 18, 30, num);
        p.Label("Ammo", 90, 32, 40);
        p.Label("Basics", 134, 32, 40);
        p.Label("Fuel", 178, 32, 40);
        p.Label("Initial Unit Level", 4, 44, 80);
        p.Edit(kInitialAmmo, 90, 44, 40, num, false);
        p.Edit(kInitialBasics, 134, 44, 40, num, false);
        p.Edit(kInitialFuel, 178, 44, 40, num, false);
        p.Label("Qty", 4, 58, 80);
        p.Edit(kBasicsQuantity, 134, 58, 40, num);
        p.Edit(kFuelQuantity, 178, 58, 40, num);
        p.Label("Initial Depot Level", 4, 72, 80, kDepotLabel);
        p.Edit(kDepotAmmo, 90, 72, 40, num, false);
        p.Edit(kDepotBasics, 134, 72, 40, num, false);
        p.Edit(kDepotFuel, 178, 72, 40, num, false);
        p.Item("SysListView32", "", kAmmoList, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 4, 88, 286,
               86);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        PageBuilder p(kCommanderTemplate, 295, 178);
        p.Common();
        p.Label("Cmdr Name", 4, 18, 50);
        p.Edit(kCommanderName, 56, 18, 136, 0);
        p.Label("Rank", 4, 32, 50);
        p.Item("COMBOBOX", "", kRank, CBS_DROPDOWNLIST | WS_VSCROLL | WS_DISABLED, 56, 32, 136, 80);
        const struct {
            int id;
            const char* label;
        } levels[] = {{kLeadership, "Leadership"},
                      {kCommanderAggression, "Aggression"},
                      {kDetermination, "Determination"},
                      {kEfficiency, "Efficiency"},
                      {kJudgement, "Judgement"}};
        for (int i = 0; i < 5; ++i)
            p.Level(levels[i].id, levels[i].label, 4, 48 + i * 12);
        p.Label("Biography", 4, 112, 40);
        p.Edit(kBiography, 4, 122, 286, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, true, 52);
        m.dialogs.emplace(p.t.id, p.t);
    }
}

// The task window: the fields in a column under the title, the four buttons below.
void AddTaskDataTemplate(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate t;
    t.id = TaskDataWindow::kTemplateId;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    t.caption = "Objective Data";
    t.box = {0, 0, 262, 139};
    t.fontName = "Small Fonts";
    t.pointSize = 7;
    auto item = [&t](const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h) {
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    };
    auto label = [&item](const char* text, int y) { item("STATIC", text, -1, SS_LEFT | SS_NOPREFIX, 6, y + 2, 40, 8); };
    label("Title", 6);
    item("EDIT", "", TaskDataWindow::kTitle, WS_BORDER | WS_TABSTOP, 48, 6, 206, 11);
    label("Type", 21);
    item("COMBOBOX", "", TaskDataWindow::kType,
         WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 48, 21, 100, 90);
    label("Start", 38);
    item("EDIT", "", TaskDataWindow::kStart, WS_BORDER | WS_TABSTOP, 48, 38, 70, 11);
    label("End", 52);
    item("EDIT", "", TaskDataWindow::kEnd, WS_BORDER | WS_TABSTOP, 48, 52, 70, 11);
    label("Duration", 66);
    item("EDIT", "", TaskDataWindow::kDuration, WS_BORDER | ES_READONLY, 48, 66, 70, 11);
    label("Activation", 80);
    item("EDIT", "", TaskDataWindow::kActivation, WS_BORDER | WS_TABSTOP, 48, 80, 70, 11);
    item("STATIC", "Priority", -1, SS_LEFT | SS_NOPREFIX, 134, 40, 34, 8);
    item("COMBOBOX", "", TaskDataWindow::kPriority,
         WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 170, 38, 84, 70);
    item("STATIC", "Radius", -1, SS_LEFT | SS_NOPREFIX, 134, 54, 34, 8);
    item("EDIT", "", TaskDataWindow::kRadius, WS_BORDER | WS_TABSTOP | ES_NUMBER, 170, 52, 40, 11);
    item("BUTTON", "AI Should Rebuild Bridge", TaskDataWindow::kRebuildBridge, BS_AUTOCHECKBOX | WS_TABSTOP, 134,
         68, 120, 10);
    item("BUTTON", "OK", TaskDataWindow::kOkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 118, 56, 14);
    item("BUTTON", "Cancel", TaskDataWindow::kCancelButton, BS_PUSHBUTTON | WS_TABSTOP, 70, 118, 56, 14);
    item("BUTTON", "Save", TaskDataWindow::kSaveButton, BS_PUSHBUTTON | WS_TABSTOP, 134, 118, 56, 14);
    item("BUTTON", "Revert", TaskDataWindow::kRevertButton, BS_PUSHBUTTON | WS_TABSTOP, 198, 118, 56, 14);
    m.dialogs.emplace(t.id, t);
}

// The supply entry point window: name and side, the three ways of arrival, the buttons.
void AddSupplyDataTemplate(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate t;
    t.id = SupplyDataWindow::kTemplateId;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    t.caption = "Supply Entry Point";
    t.box = {0, 0, 218, 87};
    t.fontName = "MS Shell Dlg";
    t.pointSize = 8;
    auto item = [&t](const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h) {
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    };
    const std::uint32_t list = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE;
    item("STATIC", "Name:", -1, SS_LEFT, 7, 8, 48, 8);
    item("STATIC", "", SupplyDataWindow::kName, SS_LEFT | SS_NOPREFIX, 58, 8, 96, 10);
    item("STATIC", "Side:", -1, SS_LEFT, 7, 21, 48, 8);
    item("STATIC", "", SupplyDataWindow::kSide, SS_LEFT | SS_NOPREFIX, 58, 21, 96, 10);
    item("STATIC", "Arrival Type:", -1, SS_LEFT, 7, 36, 48, 8);
    item("COMBOBOX", "", SupplyDataWindow::kArrival, list, 58, 34, 96, 60);
    item("STATIC", "Road Type:", -1, SS_LEFT, 7, 52, 48, 8);
    item("COMBOBOX", "", SupplyDataWindow::kRoad, list, 58, 50, 96, 70);
    item("STATIC", "Move Type:", -1, SS_LEFT, 7, 68, 48, 8);
    item("COMBOBOX", "", SupplyDataWindow::kMove, list, 58, 66, 96, 60);
    item("BUTTON", "OK", SupplyDataWindow::kOkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 161, 7, 50, 14);
    item("BUTTON", "Save", SupplyDataWindow::kSaveButton, BS_PUSHBUTTON | WS_TABSTOP, 161, 25, 50, 14);
    item("BUTTON", "Revert", SupplyDataWindow::kRevertButton, BS_PUSHBUTTON | WS_TABSTOP, 161, 43, 50, 14);
    item("BUTTON", "Cancel", SupplyDataWindow::kCancelButton, BS_PUSHBUTTON | WS_TABSTOP, 161, 66, 50, 14);
    m.dialogs.emplace(t.id, t);
}

// A command's two colours: the sample above, a picker after each label, OK and Cancel.
void AddCommandColoursTemplate(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate t;
    t.id = CommandEditDialog::kTemplateId;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    t.caption = "Command";
    t.box = {0, 0, 153, 58};
    t.fontName = "Microsoft Sans Serif";
    t.pointSize = 8;
    auto item = [&t](const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h) {
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    };
    item("STATIC", "Sample Text", CommandEditDialog::kSample, SS_CENTER | SS_SUNKEN, 7, 7, 84, 14);
    item("STATIC", "Background", -1, SS_LEFT, 7, 27, 44, 8);
    item(ColourPickCtrl::kClassName, "", CommandEditDialog::kBackground, WS_TABSTOP, 53, 25, 38, 12);
    item("STATIC", "Foreground", -1, SS_LEFT, 7, 41, 44, 8);
    item(ColourPickCtrl::kClassName, "", CommandEditDialog::kForeground, WS_TABSTOP, 53, 39, 38, 12);
    item("BUTTON", "OK", platform::IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 99, 7, 47, 14);
    item("BUTTON", "Cancel", platform::IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 99, 25, 47, 14);
    m.dialogs.emplace(t.id, t);
}

} // namespace

void AddDataWindowResources(platform::ResourceModule& m)
{
    using namespace platform::styles;
    platform::DialogTemplate sheet;
    sheet.id = kForceDataTemplate;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    sheet.caption = "Force Data";
    sheet.box = {0, 0, 300, 194};
    sheet.fontName = "Small Fonts";
    sheet.pointSize = 7;
    sheet.items.push_back({"COMBOBOX", "", 1573, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0,
                           {1, 1, 1 + 80, 1 + 67}});
    sheet.items.push_back({"STATIC", "Navigation Controls", kNavigationPlaceholder, WS_CHILD | SS_LEFT, 0,
                           {83, 1, 83 + 161, 1 + 12}});
    sheet.items.push_back({"STATIC", "Property Page", 1574, WS_CHILD | SS_LEFT, 0, {1, 16, 1 + 299, 16 + 178}});
    m.dialogs.emplace(sheet.id, sheet);

    const struct {
        const char* base;
        void (*draw)(platform::Image&, ButtonState);
    } buttons[] = {{"_CANCEL_", DrawCross}, {"_OK_", DrawTick}};
    for (const auto& b : buttons) {
        m.namedBitmaps[std::string(b.base) + "U"] = ButtonPicture(b.draw, ButtonState::Up);
        m.namedBitmaps[std::string(b.base) + "D"] = ButtonPicture(b.draw, ButtonState::Down);
        m.namedBitmaps[std::string(b.base) + "X"] = ButtonPicture(b.draw, ButtonState::Disabled);
    }
    AddForceDataPages(m);

    // The designation dialog: the edit beside its label, the icon as it was and as typed.
    platform::DialogTemplate designation;
    designation.id = kForceDesignationTemplate;
    designation.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    designation.caption = "Force Designation";
    designation.box = {0, 0, 166, 78};
    designation.fontName = "MS Sans Serif";
    designation.pointSize = 8;
    auto item = [&designation](const char* cls, const char* text, int id, std::uint32_t style, platform::Rect box) {
        designation.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, box});
    };
    item("STATIC", "Designation:", -1, SS_LEFT, {7, 9, 7 + 44, 9 + 8});
    item("EDIT", "", 1816, WS_BORDER | WS_TABSTOP, {53, 7, 53 + 50, 7 + 12});
    item("STATIC", "Old", -1, SS_CENTER, {7, 26, 7 + 40, 26 + 8});
    item("STATIC", "", 1608, SS_BITMAP | SS_SUNKEN, {13, 36, 13 + 26, 36 + 24});
    item("STATIC", "New", -1, SS_CENTER, {60, 26, 60 + 40, 26 + 8});
    item("STATIC", "", 1606, SS_BITMAP | SS_SUNKEN, {66, 36, 66 + 26, 36 + 24});
    item("BUTTON", "OK", platform::IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {112, 7, 112 + 47, 7 + 14});
    item("BUTTON", "Cancel", platform::IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {112, 25, 112 + 47, 25 + 14});
    m.dialogs.emplace(designation.id, designation);
    AddTaskDataTemplate(m);
    AddSupplyDataTemplate(m);
    AddCommandColoursTemplate(m);
}

} // namespace datawindows
