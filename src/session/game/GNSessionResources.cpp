#include "session/game/GNSessionResources.h"

#include <mutex>

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/controls/KSTextFieldControl.h"

namespace {

using namespace platform::styles;

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kField = kChild | WS_BORDER | WS_TABSTOP;

platform::DialogItemTemplate Item(const char* className, const char* text, std::int32_t id, std::uint32_t style,
                                  platform::Rect box)
{
    platform::DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = style;
    item.box = box;
    return item;
}

platform::DialogTemplate Dialog(std::int32_t id, const char* caption, platform::Rect box)
{
    platform::DialogTemplate t;
    t.id = id;
    t.style = kDialogStyle;
    t.caption = caption;
    t.box = box;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    return t;
}

void AddOkCancel(platform::DialogTemplate& t, int top, bool cancel = true)
{
    t.items.push_back(Item("BUTTON", "OK", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {7, top, 57, top + 14}));
    if (cancel)
        t.items.push_back(Item("BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, {63, top, 113, top + 14}));
}

platform::ResourceModule Make()
{
    platform::ResourceModule m;
    m.name = "session";

    platform::DialogTemplate chooser = Dialog(1984, "New Game", {0, 0, 300, 204});
    chooser.items.push_back(Item("BUTTON", "PLAYTYPE:Scenarios", 1561, kChild | BS_AUTORADIOBUTTON, {7, 7, 97, 19}));
    chooser.items.push_back(Item("BUTTON", "PLAYTYPE:Campaigns", 1562, kChild | BS_AUTORADIOBUTTON, {103, 7, 193, 19}));
    chooser.items.push_back(Item("LISTBOX", "", 1548, kField, {7, 24, 130, 160}));
    chooser.items.push_back(
        Item("EDIT", "No scenario chosen.", 1514, kField | ES_MULTILINE | ES_READONLY, {137, 24, 293, 140}));
    chooser.items.push_back(Item("STATIC", "Duration:", -1, kChild | SS_LEFT, {137, 146, 177, 156}));
    chooser.items.push_back(Item("STATIC", "", 1554, kChild | SS_LEFT, {180, 146, 293, 156}));
    AddOkCancel(chooser, 169);
    m.dialogs.emplace(chooser.id, chooser);

    platform::DialogTemplate host = Dialog(1986, "Multiplayer Host Setup", {0, 0, 186, 84});
    host.items.push_back(Item("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    host.items.push_back(Item("EDIT", "", 1515, kField, {60, 7, 179, 19}));
    host.items.push_back(Item("STATIC", "Port:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    host.items.push_back(Item("STATIC", "", 1557, kChild | SS_LEFT, {60, 27, 179, 37}));
    AddOkCancel(host, 49);
    m.dialogs.emplace(host.id, host);

    platform::DialogTemplate join = Dialog(1987, "Multiplayer Client Setup", {0, 0, 186, 102});
    join.items.push_back(Item("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    join.items.push_back(Item("EDIT", "", 1515, kField, {60, 7, 179, 19}));
    join.items.push_back(Item("STATIC", "Host Address:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    join.items.push_back(Item("EDIT", "", 1551, kField, {60, 25, 179, 37}));
    join.items.push_back(Item("STATIC", "Port:", -1, kChild | SS_LEFT, {7, 45, 57, 55}));
    join.items.push_back(Item("STATIC", "", 1557, kChild | SS_LEFT, {60, 45, 179, 55}));
    AddOkCancel(join, 67);
    m.dialogs.emplace(join.id, join);

    platform::DialogTemplate fresh = Dialog(1988, "Enter New Password", {0, 0, 186, 102});
    fresh.items.push_back(Item("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    fresh.items.push_back(Item("STATIC", "", 1515, kChild | SS_LEFT, {60, 9, 179, 19}));
    fresh.items.push_back(Item("STATIC", "Password:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    fresh.items.push_back(Item("EDIT", "", 1516, kField, {60, 25, 179, 37}));
    fresh.items.push_back(Item("STATIC", "Confirm:", -1, kChild | SS_LEFT, {7, 45, 57, 55}));
    fresh.items.push_back(Item("EDIT", "", 1559, kField, {60, 43, 179, 55}));
    AddOkCancel(fresh, 67, false);
    m.dialogs.emplace(fresh.id, fresh);

    platform::DialogTemplate check = Dialog(1989, "Enter Password", {0, 0, 186, 84});
    check.items.push_back(Item("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    check.items.push_back(Item("STATIC", "", 1515, kChild | SS_LEFT, {60, 9, 179, 19}));
    check.items.push_back(Item("STATIC", "Password:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    check.items.push_back(Item("EDIT", "", 1516, kField, {60, 25, 179, 37}));
    AddOkCancel(check, 49);
    m.dialogs.emplace(check.id, check);

    platform::DialogTemplate setup = Dialog(1977, "New Game Options", {0, 0, 322, 238});
    setup.items.push_back(Item("BUTTON", "Begin Game", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {208, 7, 262, 21}));
    setup.items.push_back(Item("BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, {266, 7, 315, 21}));
    setup.items.push_back(Item("STATIC", "Play as:", -1, kChild | SS_LEFT, {7, 9, 47, 19}));
    setup.items.push_back(Item("COMBOBOX", "", 1519, kField, {50, 7, 180, 19}));
    setup.items.push_back(Item("STATIC", "Scenario:", 1563, kChild | SS_LEFT, {7, 27, 47, 37}));
    setup.items.push_back(Item("EDIT", "", 1510, kField | ES_READONLY, {50, 25, 180, 37}));
    setup.items.push_back(Item("EDIT", "", 1514, kField | ES_MULTILINE | ES_READONLY, {7, 45, 180, 229}));
    setup.items.push_back(Item("BUTTON", "Scenario Options", 1564, kChild | BS_GROUPBOX, {186, 27, 315, 229}));
    setup.items.push_back(Item("STATIC", "Orders Delay:", -1, kChild | SS_LEFT, {192, 37, 250, 47}));
    setup.items.push_back(Item("msctls_trackbar32", "", 1555, kField, {192, 49, 309, 63}));
    setup.items.push_back(Item("STATIC", "", 1556, kChild | SS_CENTER, {192, 65, 309, 75}));
    const std::pair<std::int32_t, const char*> weather[] = {{1534, "W:Historical Weather"},
                                                          {1535, "W:Better Weather"},
                                                          {1536, "W:Worse Weather"},
                                                          {1538, "W:Seasonal Weather"}};
    int top = 81;
    for (const auto& [id, text] : weather) {
        setup.items.push_back(Item("BUTTON", text, id, kChild | BS_AUTORADIOBUTTON, {192, top, 309, top + 11}));
        top += 13;
    }
    setup.items.push_back(Item("STATIC", "Reinforcement Schedule", -1, kChild | SS_LEFT, {192, 135, 309, 145}));
    setup.items.push_back(Item("STATIC", "", 1540, kChild | SS_LEFT, {192, 147, 240, 157}));
    setup.items.push_back(Item("COMBOBOX", "", 1543, kField, {242, 146, 309, 158}));
    setup.items.push_back(Item("STATIC", "", 1545, kChild | SS_LEFT, {192, 161, 240, 171}));
    setup.items.push_back(Item("COMBOBOX", "", 1544, kField, {242, 160, 309, 172}));
    setup.items.push_back(Item("STATIC", "Supply Schedule", -1, kChild | SS_LEFT, {192, 181, 309, 191}));
    setup.items.push_back(Item("STATIC", "", 1546, kChild | SS_LEFT, {192, 193, 240, 203}));
    setup.items.push_back(Item("COMBOBOX", "", 1541, kField, {242, 192, 309, 204}));
    setup.items.push_back(Item("STATIC", "", 1547, kChild | SS_LEFT, {192, 207, 240, 217}));
    setup.items.push_back(Item("COMBOBOX", "", 1542, kField, {242, 206, 309, 218}));
    m.dialogs.emplace(setup.id, setup);
    return m;
}

} // namespace

const platform::ResourceModule& SessionResources()
{
    static const platform::ResourceModule module = Make();
    return module;
}

void RegisterSessionResources()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::RegisterResourceModule(&SessionResources()); });
}

namespace {
constexpr std::uint32_t kPasswordFieldId = 1516;
constexpr std::uint32_t kNewPasswordFieldId = 1559;
} // namespace

bool CreateSessionControl(std::int32_t templateId, std::uint32_t id, KSControl** replacement)
{
    auto it = SessionResources().dialogs.find(templateId);
    if (it == SessionResources().dialogs.end())
        return false;
    for (const platform::DialogItemTemplate& item : it->second.items) {
        if (static_cast<std::uint32_t>(item.id) != id)
            continue;
        const std::uint32_t type = item.style & BS_TYPEMASK;
        if (item.className == "BUTTON" && type == BS_GROUPBOX)
            *replacement = new KSGroupBoxControl;
        else if (item.className == "BUTTON")
            *replacement = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON
                               ? static_cast<KSControl*>(new KSRadioButtonControl)
                               : new KSButtonControl;
        else if (item.className == "COMBOBOX")
            *replacement = new KSComboBoxControl;
        else if (item.className == "msctls_trackbar32")
            *replacement = new KSSliderControl;
        else if (item.className == "LISTBOX")
            *replacement = new KSListBoxControl;
        else if (item.className == "EDIT") {
            auto* field = new KSTextFieldControl;
            // Passwords are typed unseen.
            field->SetIsPasswordField(id == kPasswordFieldId || id == kNewPasswordFieldId);
            *replacement = field;
        }
        else
            *replacement = new KSStaticTextControl;
        return true;
    }
    return false;
}

namespace {
std::function<void(KSDialog&)>& SessionDialogObserver()
{
    static std::function<void(KSDialog&)> observer;
    return observer;
}
} // namespace

void SetSessionDialogObserver(std::function<void(KSDialog&)> observer) { SessionDialogObserver() = std::move(observer); }

void NotifySessionDialogReady(KSDialog& dialog)
{
    if (SessionDialogObserver())
        SessionDialogObserver()(dialog);
}
