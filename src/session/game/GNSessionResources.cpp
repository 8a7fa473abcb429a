#include "session/game/GNSessionResources.h"

#include <mutex>

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSStaticControls.h"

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

bool CreateSessionControl(std::int32_t templateId, std::uint32_t id, KSControl** replacement)
{
    auto it = SessionResources().dialogs.find(templateId);
    if (it == SessionResources().dialogs.end())
        return false;
    for (const platform::DialogItemTemplate& item : it->second.items) {
        if (static_cast<std::uint32_t>(item.id) != id)
            continue;
        const std::uint32_t type = item.style & BS_TYPEMASK;
        if (item.className == "BUTTON")
            *replacement = type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON
                               ? static_cast<KSControl*>(new KSRadioButtonControl)
                               : new KSButtonControl;
        else if (item.className == "LISTBOX")
            *replacement = new KSListBoxControl;
        else
            *replacement = new KSStaticTextControl;
        return true;
    }
    return false;
}
