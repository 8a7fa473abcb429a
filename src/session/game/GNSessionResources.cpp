/*
 * Builds the session's dialogs in code, as templates of items with class name, text, id, style and
 * box, and gathers them in one resource module. The module is made on first use, registered with
 * the platform once and not changed afterwards. CreateSessionControl searches the same templates
 * to decide which KS control stands in for an item, so a template edit also changes the control
 * that is created. Apart from that, a single observer can be set, which is called with each dialog
 * reported as ready.
 */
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

// DS_SETFONT goes with the font name and size that SessionResourcesDialog fills in. With DS_CENTER
// the templates need to give only a size, which is why their boxes start at 0, 0.
constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
// For items that take input: edits, lists, combo boxes and the slider. Labels use plain kChild, so
// the Tab key passes them by.
constexpr std::uint32_t kField = kChild | WS_BORDER | WS_TABSTOP;

// The box holds left, top, right and bottom edges, not a width and height: {7, 9, 57, 19} is 50
// wide and 10 high. An id of -1 marks fixed labels and may occur many times in a dialog.
platform::DialogItemTemplate SessionResourcesItem(const char* className, const char* text, std::int32_t id, std::uint32_t style,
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

platform::DialogTemplate SessionResourcesDialog(std::int32_t id, const char* caption, platform::Rect box)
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

// Ids 1 and 2 are the standard OK and Cancel commands. The buttons are 14 high, and the callers
// choose top so that 21 units stay free below: top 49 ends at 63 in a dialog 84 high. Without
// Cancel, OK keeps its place on the left.
void AddOkCancel(platform::DialogTemplate& t, int top, bool cancel = true)
{
    t.items.push_back(SessionResourcesItem("BUTTON", "OK", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {7, top, 57, top + 14}));
    if (cancel)
        t.items.push_back(SessionResourcesItem("BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, {63, top, 113, top + 14}));
}

// The scenario options group of the set-up dialogs, its top left corner moved by (dx, dy).
void AddScenarioOptions(platform::DialogTemplate& t, int dx, int dy)
{
    // The frame is 129 wide and 202 high. Unmoved, it runs from 186, 27 to 315, 229, just right of
    // the set-up dialog's left column, which ends at 180. All other boxes in the group must carry
    // the same dx and dy.
    t.items.push_back(SessionResourcesItem("BUTTON", "Scenario Options", 1564, kChild | BS_GROUPBOX, {dx + 186, dy + 27, dx + 315, dy + 229}));
    t.items.push_back(SessionResourcesItem("STATIC", "Orders Delay:", -1, kChild | SS_LEFT, {dx + 192, dy + 37, dx + 250, dy + 47}));
    t.items.push_back(SessionResourcesItem("msctls_trackbar32", "", 1555, kField, {dx + 192, dy + 49, dx + 309, dy + 63}));
    // Unlike the fixed labels, the empty texts have ids of their own, so they can be found and
    // filled at run time.
    t.items.push_back(SessionResourcesItem("STATIC", "", 1556, kChild | SS_CENTER, {dx + 192, dy + 65, dx + 309, dy + 75}));
    // The ids are not consecutive, as 1537 is missing, so the choice cannot be computed as an
    // offset from 1534.
    const std::pair<std::int32_t, const char*> weather[] = {{1534, "W:Historical Weather"},
                                                          {1535, "W:Better Weather"},
                                                          {1536, "W:Worse Weather"},
                                                          {1538, "W:Seasonal Weather"}};
    // Rows are 11 high and 13 apart. With dy 0 they start at 81, 94, 107 and 120 and end at 131,
    // just above the heading at 135. The items below have fixed places, so a fifth row, from 133
    // to 144, would overlap that heading.
    int top = dy + 81;
    for (const auto& [id, text] : weather) {
        t.items.push_back(SessionResourcesItem("BUTTON", text, id, kChild | BS_AUTORADIOBUTTON, {dx + 192, top, dx + 309, top + 11}));
        top += 13;
    }
    // Each schedule row is an empty label with a combo box beside it. The ids do not run in step:
    // label 1540 goes with box 1543 and 1545 with 1544, then 1546 with 1541 and 1547 with 1542.
    // The box starts one unit higher and ends one lower than its label, so both share a centre
    // line.
    t.items.push_back(SessionResourcesItem("STATIC", "Reinforcement Schedule", -1, kChild | SS_LEFT, {dx + 192, dy + 135, dx + 309, dy + 145}));
    t.items.push_back(SessionResourcesItem("STATIC", "", 1540, kChild | SS_LEFT, {dx + 192, dy + 147, dx + 240, dy + 157}));
    t.items.push_back(SessionResourcesItem("COMBOBOX", "", 1543, kField, {dx + 242, dy + 146, dx + 309, dy + 158}));
    t.items.push_back(SessionResourcesItem("STATIC", "", 1545, kChild | SS_LEFT, {dx + 192, dy + 161, dx + 240, dy + 171}));
    t.items.push_back(SessionResourcesItem("COMBOBOX", "", 1544, kField, {dx + 242, dy + 160, dx + 309, dy + 172}));
    t.items.push_back(SessionResourcesItem("STATIC", "Supply Schedule", -1, kChild | SS_LEFT, {dx + 192, dy + 181, dx + 309, dy + 191}));
    t.items.push_back(SessionResourcesItem("STATIC", "", 1546, kChild | SS_LEFT, {dx + 192, dy + 193, dx + 240, dy + 203}));
    t.items.push_back(SessionResourcesItem("COMBOBOX", "", 1541, kField, {dx + 242, dy + 192, dx + 309, dy + 204}));
    t.items.push_back(SessionResourcesItem("STATIC", "", 1547, kChild | SS_LEFT, {dx + 192, dy + 207, dx + 240, dy + 217}));
    t.items.push_back(SessionResourcesItem("COMBOBOX", "", 1542, kField, {dx + 242, dy + 206, dx + 309, dy + 218}));
}

// Dialogs are keyed by their id, which CreateSessionControl uses for its search, so each needs a
// different one. Item ids need to be distinct only within a dialog, and the same id can be another
// kind of item elsewhere: 1515 is an edit when hosting or joining but a label in the password
// dialogs.
platform::ResourceModule Make()
{
    platform::ResourceModule m;
    m.name = "session";

    platform::DialogTemplate chooser = SessionResourcesDialog(1984, "New Game", {0, 0, 300, 204});
    chooser.items.push_back(SessionResourcesItem("BUTTON", "PLAYTYPE:Scenarios", 1561, kChild | BS_AUTORADIOBUTTON, {7, 7, 97, 19}));
    chooser.items.push_back(SessionResourcesItem("BUTTON", "PLAYTYPE:Campaigns", 1562, kChild | BS_AUTORADIOBUTTON, {103, 7, 193, 19}));
    chooser.items.push_back(SessionResourcesItem("LISTBOX", "", 1548, kField, {7, 24, 130, 160}));
    chooser.items.push_back(
        SessionResourcesItem("EDIT", "No scenario chosen.", 1514, kField | ES_MULTILINE | ES_READONLY, {137, 24, 293, 140}));
    chooser.items.push_back(SessionResourcesItem("STATIC", "Duration:", -1, kChild | SS_LEFT, {137, 146, 177, 156}));
    chooser.items.push_back(SessionResourcesItem("STATIC", "", 1554, kChild | SS_LEFT, {180, 146, 293, 156}));
    AddOkCancel(chooser, 169);
    // A copy of the template goes into the module, so items must be added before this call; later
    // ones would not reach it.
    m.dialogs.emplace(chooser.id, chooser);

    platform::DialogTemplate host = SessionResourcesDialog(1986, "Multiplayer Host Setup", {0, 0, 186, 84});
    host.items.push_back(SessionResourcesItem("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    host.items.push_back(SessionResourcesItem("EDIT", "", 1515, kField, {60, 7, 179, 19}));
    host.items.push_back(SessionResourcesItem("STATIC", "Port:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    // The port is a label, so it is shown here but cannot be typed in.
    host.items.push_back(SessionResourcesItem("STATIC", "", 1557, kChild | SS_LEFT, {60, 27, 179, 37}));
    AddOkCancel(host, 49);
    m.dialogs.emplace(host.id, host);

    // One row more than the host dialog: the height and the top of the buttons both grow by 18,
    // from 84 to 102 and from 49 to 67.
    platform::DialogTemplate join = SessionResourcesDialog(1987, "Multiplayer Client Setup", {0, 0, 186, 102});
    join.items.push_back(SessionResourcesItem("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    join.items.push_back(SessionResourcesItem("EDIT", "", 1515, kField, {60, 7, 179, 19}));
    join.items.push_back(SessionResourcesItem("STATIC", "Host Address:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    join.items.push_back(SessionResourcesItem("EDIT", "", 1551, kField, {60, 25, 179, 37}));
    join.items.push_back(SessionResourcesItem("STATIC", "Port:", -1, kChild | SS_LEFT, {7, 45, 57, 55}));
    join.items.push_back(SessionResourcesItem("STATIC", "", 1557, kChild | SS_LEFT, {60, 45, 179, 55}));
    AddOkCancel(join, 67);
    m.dialogs.emplace(join.id, join);

    platform::DialogTemplate fresh = SessionResourcesDialog(1988, "Enter New Password", {0, 0, 186, 102});
    fresh.items.push_back(SessionResourcesItem("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    fresh.items.push_back(SessionResourcesItem("STATIC", "", 1515, kChild | SS_LEFT, {60, 9, 179, 19}));
    fresh.items.push_back(SessionResourcesItem("STATIC", "Password:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    fresh.items.push_back(SessionResourcesItem("EDIT", "", 1516, kField, {60, 25, 179, 37}));
    fresh.items.push_back(SessionResourcesItem("STATIC", "Confirm:", -1, kChild | SS_LEFT, {7, 45, 57, 55}));
    fresh.items.push_back(SessionResourcesItem("EDIT", "", 1559, kField, {60, 43, 179, 55}));
    // This dialog gets no Cancel button, though the shared style still gives its window a system
    // menu.
    AddOkCancel(fresh, 67, false);
    m.dialogs.emplace(fresh.id, fresh);

    platform::DialogTemplate check = SessionResourcesDialog(1989, "Enter Password", {0, 0, 186, 84});
    check.items.push_back(SessionResourcesItem("STATIC", "Name:", -1, kChild | SS_LEFT, {7, 9, 57, 19}));
    check.items.push_back(SessionResourcesItem("STATIC", "", 1515, kChild | SS_LEFT, {60, 9, 179, 19}));
    check.items.push_back(SessionResourcesItem("STATIC", "Password:", -1, kChild | SS_LEFT, {7, 27, 57, 37}));
    // The same id as the first password field of the dialog above, so CreateSessionControl hides
    // its text as well.
    check.items.push_back(SessionResourcesItem("EDIT", "", 1516, kField, {60, 25, 179, 37}));
    AddOkCancel(check, 49);
    m.dialogs.emplace(check.id, check);

    platform::DialogTemplate setup = SessionResourcesDialog(1977, "New Game Options", {0, 0, 322, 238});
    // The buttons sit at the top and OK has another caption, so AddOkCancel is not used, but ids 1
    // and 2 are kept.
    setup.items.push_back(SessionResourcesItem("BUTTON", "Begin Game", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {208, 7, 262, 21}));
    setup.items.push_back(SessionResourcesItem("BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, {266, 7, 315, 21}));
    setup.items.push_back(SessionResourcesItem("STATIC", "Play as:", -1, kChild | SS_LEFT, {7, 9, 47, 19}));
    setup.items.push_back(SessionResourcesItem("COMBOBOX", "", 1519, kField, {50, 7, 180, 19}));
    setup.items.push_back(SessionResourcesItem("STATIC", "Scenario:", 1563, kChild | SS_LEFT, {7, 27, 47, 37}));
    setup.items.push_back(SessionResourcesItem("EDIT", "", 1510, kField | ES_READONLY, {50, 25, 180, 37}));
    setup.items.push_back(SessionResourcesItem("EDIT", "", 1514, kField | ES_MULTILINE | ES_READONLY, {7, 45, 180, 229}));
    AddScenarioOptions(setup, 0, 0);
    m.dialogs.emplace(setup.id, setup);

    // The lobby: the players, the choice and the chat on the left, the options
    // in the middle, the host's addresses on the right.
    platform::DialogTemplate lobby = SessionResourcesDialog(1985, "Network Game Setup", {0, 0, 420, 295});
    lobby.items.push_back(SessionResourcesItem("STATIC", "Player 1", 1515, kChild | SS_LEFT, {7, 9, 66, 19}));
    // In the lobby 1519 is a push button, while in the set-up dialog it is a combo box; code
    // shared by the two must not assume one type.
    lobby.items.push_back(SessionResourcesItem("BUTTON", "-", 1519, kChild | WS_TABSTOP | BS_PUSHBUTTON, {70, 7, 200, 21}));
    lobby.items.push_back(SessionResourcesItem("STATIC", "Player 2", 1550, kChild | SS_LEFT, {7, 27, 66, 37}));
    lobby.items.push_back(SessionResourcesItem("BUTTON", "-", 1522, kChild | WS_TABSTOP | BS_PUSHBUTTON, {70, 25, 200, 39}));
    lobby.items.push_back(
        SessionResourcesItem("BUTTON", "Choose Scenario", 1518, kChild | WS_TABSTOP | BS_PUSHBUTTON, {7, 45, 101, 59}));
    lobby.items.push_back(
        SessionResourcesItem("BUTTON", "Choose Saved Game", 1520, kChild | WS_TABSTOP | BS_PUSHBUTTON, {106, 45, 200, 59}));
    lobby.items.push_back(SessionResourcesItem("STATIC", "Scenario:", 1563, kChild | SS_LEFT, {7, 67, 47, 77}));
    lobby.items.push_back(SessionResourcesItem("EDIT", "", 1510, kField | ES_READONLY, {50, 65, 200, 77}));
    lobby.items.push_back(SessionResourcesItem("EDIT", "", 1514, kField | ES_MULTILINE | ES_READONLY, {7, 81, 200, 150}));
    lobby.items.push_back(SessionResourcesItem("EDIT", "", 1524, kField | ES_MULTILINE | ES_READONLY, {7, 156, 200, 250}));
    lobby.items.push_back(SessionResourcesItem("STATIC", "Chat:", -1, kChild | SS_LEFT, {7, 258, 30, 268}));
    lobby.items.push_back(SessionResourcesItem("EDIT", "", 1526, kField, {32, 256, 200, 268}));
    // The move puts the frame at 206, 7 to 335, 209: between the left column, which ends at 200,
    // and the addresses from 341, and above the waiting text at 214.
    AddScenarioOptions(lobby, 20, -20);
    lobby.items.push_back(SessionResourcesItem("STATIC", "Waiting for an opponent...", 1590, kChild | SS_LEFT, {206, 214, 413, 250}));
    // The default button here has id 1532, not 1, so code that waits for the standard OK command
    // does not see it pressed.
    lobby.items.push_back(
        SessionResourcesItem("BUTTON", "Begin Game", 1532, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {290, 254, 350, 268}));
    lobby.items.push_back(SessionResourcesItem("BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, {356, 254, 413, 268}));
    lobby.items.push_back(SessionResourcesItem("STATIC", "Local IP addresses:", 1511, kChild | SS_LEFT, {341, 9, 413, 19}));
    lobby.items.push_back(SessionResourcesItem("LISTBOX", "", 1552, kField, {341, 21, 413, 80}));
    lobby.items.push_back(
        SessionResourcesItem("BUTTON", "Copy to Clipboard", 1553, kChild | WS_TABSTOP | BS_PUSHBUTTON, {341, 84, 413, 98}));
    // The compiler joins the two literals as they stand, so the space after "whoever" has to stay.
    lobby.items.push_back(SessionResourcesItem("STATIC",
                               "Behind a router your public address may be missing from this list. Ask whoever "
                               "runs your network for it, and tell it to your opponent.",
                               6698, kChild | SS_LEFT, {341, 104, 413, 200}));
    m.dialogs.emplace(lobby.id, lobby);
    return m;
}

} // namespace

const platform::ResourceModule& SessionResources()
{
    // A local static is built once even if several threads come first together, and its address
    // stays the same until the program ends, which lets the registration below pass a pointer to
    // it.
    static const platform::ResourceModule module = Make();
    return module;
}

void RegisterSessionResources()
{
    static std::once_flag once;
    // Repeated or simultaneous calls register the module once. If the registration throws, the
    // flag stays unset and the next call tries again.
    std::call_once(once, [] { platform::RegisterResourceModule(&SessionResources()); });
}

namespace {
// These must match the ids of the password edits in dialogs 1988 and 1989. Nothing ties them
// together, so a changed template id would leave the typed text visible.
constexpr std::uint32_t kPasswordFieldId = 1516;
constexpr std::uint32_t kNewPasswordFieldId = 1559;
} // namespace

// On true, *replacement holds a new control that nothing here frees. On false, for an unknown
// dialog or item, it is left untouched, so the caller must go by the result. Both ids are needed
// because an item id can mean different controls in different dialogs.
bool CreateSessionControl(std::int32_t templateId, std::uint32_t id, KSControl** replacement)
{
    auto it = SessionResources().dialogs.find(templateId);
    if (it == SessionResources().dialogs.end())
        return false;
    for (const platform::DialogItemTemplate& item : it->second.items) {
        // The cast turns -1 into 0xFFFFFFFF, so asking for that id finds the first unnumbered
        // item. Every such item is a label, so whichever is found gives the right kind of control.
        if (static_cast<std::uint32_t>(item.id) != id)
            continue;
        // Button kinds are numbers in the low bits, not separate flags, so they are masked out and
        // compared whole. For other classes these bits mean something else, hence the class name
        // is tested too.
        const std::uint32_t type = item.style & BS_TYPEMASK;
        // The group box is also a "BUTTON", so it must be tested before the general case or it
        // would become a push button.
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
        // A control has been created in every case by now: a class name not tested above, "STATIC"
        // among them, ends up as static text.
        return true;
    }
    return false;
}

namespace {
// Being a local static, the observer exists as soon as it is first asked for, so it can be set
// even while other globals are still being initialised.
std::function<void(KSDialog&)>& SessionDialogObserver()
{
    static std::function<void(KSDialog&)> observer;
    return observer;
}
} // namespace

// There is one slot: a new observer replaces the last, and an empty function removes it. No lock
// guards it against a notification on another thread.
void SetSessionDialogObserver(std::function<void(KSDialog&)> observer) { SessionDialogObserver() = std::move(observer); }

void NotifySessionDialogReady(KSDialog& dialog)
{
    // Calling an empty std::function throws, so with no observer set the notification does
    // nothing. Otherwise the observer runs to its end before this returns.
    if (SessionDialogObserver())
        SessionDialogObserver()(dialog);
}
