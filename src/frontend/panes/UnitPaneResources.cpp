/*
 * Builds dialog templates in code and stores them in a resource module under their ids. Each page
 * starts as a UnitPage with shared defaults, gets its controls from small helpers that work in
 * position and size, and is then copied into the module's dialogs. Most pages run a y coordinate
 * down the page, so a row added in a table pushes down what follows it. The control ids are the
 * contract with the panes that load the templates and look their controls up by number.
 */
#include "frontend/panes/UnitPaneResources.h"

#include "platform/dialogs.h"
#include "platform/resources.h"

#include <iterator>

namespace {

// Every page is the same size, in the pane's font; rows are 8 units high.
struct UnitPage {
    // Open to the callers, because pages of another size or font change the box and font name
    // after construction.
    platform::DialogTemplate t;

    // Sets the defaults for a tab page. A page with other measures must overwrite the box before
    // its template is stored.
    explicit UnitPage(std::uint32_t id)
    {
        using namespace platform::styles;
        t.id = static_cast<int>(id);
        t.style = WS_CHILD | DS_SETFONT;
        t.box = {0, 0, 143, 247};
        t.fontName = "Microsoft Sans Serif";
        t.pointSize = 8;
    }
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h)
    {
        using namespace platform::styles;
        // Callers give width and height, but the template stores corners: x 2, y 3, w 40, h 8
        // becomes {2, 3, 42, 11}. Child and visible styles are added to every item, so no control
        // starts hidden.
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    }
    void Label(const char* text, int id, int x, int y, int w)
    {
        // SS_NOPREFIX makes an ampersand appear as typed instead of underlining the next letter.
        Item("STATIC", text, id, platform::styles::SS_LEFT | platform::styles::SS_NOPREFIX, x, y, w, 8);
    }
    // Right-aligned, so the digits of stacked figures line up at x + w. The text starts empty and
    // is found later through the id.
    void Number(int id, int x, int y, int w = 24)
    {
        Item("STATIC", "", id, platform::styles::SS_RIGHT | platform::styles::SS_NOPREFIX, x, y, w, 8);
    }
    // The bar takes the width the label leaves and always ends at 141. With the default 46 it
    // starts at 50 and is 91 wide; with 56 it starts at 60 and is 81 wide. It is 6 high and set
    // one unit down, which centres it in the 8-unit row.
    void Bar(int id, int labelId, const char* label, int y, int labelWidth = 46)
    {
        Label(label, labelId, 2, y, labelWidth);
        Item("STATIC", "BAR:", id, 0, 4 + labelWidth, y + 1, 137 - labelWidth, 6);
    }
    void Picture(int id, int x, int y) { Item("STATIC", "", id, 0, x, y, 10, 8); }
    // Read-only in both forms; multiLine only adds the style for several lines.
    void Edit(int id, int x, int y, int w, int h, bool multiLine)
    {
        using namespace platform::styles;
        Item("EDIT", "", id, ES_READONLY | (multiLine ? ES_MULTILINE : 0u), x, y, w, h);
    }
    // Covers the whole default page with the same 143 by 247 written out, so a change to the box
    // in the constructor has to be repeated here.
    void List(int id)
    {
        using namespace platform::styles;
        Item("LISTBOX", "", id, WS_VSCROLL, 0, 0, 143, 247);
    }
};

// Stacks condition bars, paired figures, text fields and rating bars. The running y ends at 233,
// which leaves 14 of the page's 247 units for further rows.
void AddGeneralPage(platform::ResourceModule& m)
{
    UnitPage p(unitpane::kGeneralTemplate);
    const struct {
        int bar, label;
        const char* text;
    } condition[] = {{6566, 6563, "Personnel"}, {6551, 6560, "Equipment"},  {6565, 6562, "Morale"},
                     {6550, 6559, "Cohesion"},  {6553, 6561, "Fatigue"},    {6568, 6564, "Suppression"}};
    // Six bars of 8 units take y from 2 to 50, and the rows below start from there.
    int y = 2;
    for (const auto& c : condition) {
        p.Bar(c.bar, c.label, c.text, y);
        y += 8;
    }
    // the unit's figures, with the group's beside them
    const struct {
        const char* text;
        int own, picture, group;
    } rows[] = {{"Personnel", 6580, -1, 6621},   {"AFVs", 6571, -1, 6611},        {"Non-AFVs", 6579, -1, 6620},
                {"Guns", 6577, -1, 6617},        {"Bridges", 6576, -1, 6615},     {"Anti-Persnl", 6633, 6572, 6612},
                {"Anti-Armour", 6632, 6570, 6610}, {"Armour", 6634, -1, 6613},    {"Bombdmnt", 6635, -1, 6614},
                {"Inf Val", 6637, -1, 6618},     {"Eng Val", 6636, -1, 6616},     {"Movement", 6638, 6578, 6619}};
    y += 2;
    p.Label("Role", -1, 2, y + 1, 40);
    p.Edit(6581, 44, y, 97, 10, false);
    p.Label("Units", 6641, 86, y + 1, 22);
    p.Number(6622, 110, y + 1);
    y += 11;
    for (const auto& r : rows) {
        p.Label(r.text, -1, 2, y, 42);
        p.Number(r.own, 44, y);
        // A picture id of -1 means the row has none. Its column, 70 to 80, stays blank then, so
        // the group figures at 86 keep their alignment.
        if (r.picture > 0)
            p.Picture(r.picture, 70, y);
        p.Number(r.group, 86, y);
        y += 8;
    }
    // y has already moved past the last row, so y - 8 puts this picture beside Movement. A row
    // appended to the table would take the picture over.
    p.Picture(6558, 112, y - 8);
    p.Label("Terrain", -1, 2, y + 1, 40);
    p.Edit(6631, 44, y, 97, 10, false);
    y += 11;
    p.Label("Sighted", 6629, 2, y + 1, 40);
    p.Edit(6623, 44, y, 97, 10, false);
    y += 11;
    p.Label("Confidence", 6630, 2, y + 1, 40);
    p.Edit(6624, 44, y, 97, 10, false);
    y += 12;
    const struct {
        int bar, label;
        const char* text;
    } ratings[] = {{6552, 6626, "Experience"}, {6569, 6628, "Training"},      {6554, 6694, "Fitness"},
                   {6549, 6625, "Aggression"}, {6567, 6627, "Stubbornness"}};
    for (const auto& r : ratings) {
        p.Bar(r.bar, r.label, r.text, y);
        y += 8;
    }
    m.dialogs.emplace(p.t.id, p.t);
}

// Name and rank stand at fixed heights, and the rows below them run from y = 26. The labels are 56
// wide here instead of the default 46, and the staff figures start at 58 to match.
void AddCommandPage(platform::ResourceModule& m)
{
    UnitPage p(unitpane::kCommandTemplate);
    p.Label("Name", -1, 2, 3, 40);
    p.Edit(6606, 44, 2, 97, 10, false);
    p.Label("Rank", -1, 2, 14, 40);
    p.Edit(6607, 44, 13, 97, 10, false);
    const struct {
        int bar, label;
        const char* text;
    } bars[] = {{6604, 6601, "Leadership"}, {6640, 6597, "Aggression"},    {6593, 6598, "Determination"},
                {6594, 6599, "Efficiency"}, {6596, 6600, "Judgement"},     {6609, 6603, "Staff Quality"},
                {6608, 6602, "Staff Efficiency"}};
    int y = 26;
    for (const auto& b : bars) {
        p.Bar(b.bar, b.label, b.text, y, 56);
        y += 8;
    }
    y += 2;
    p.Label("Staff Capacity", -1, 2, y, 56);
    p.Number(6591, 58, y);
    p.Label("Staff Load", -1, 2, y + 8, 56);
    p.Number(6605, 58, y + 8);
    p.Label("Unit Delay", -1, 2, y + 16, 56);
    p.Number(6592, 58, y + 16);
    p.Label("Force Delay", -1, 2, y + 24, 56);
    p.Number(6595, 58, y + 24);
    y += 34;
    // The text box takes whatever height is left: y is 118 here, so it is 127 high and ends at
    // 245. Another bar above would shrink it by 8 instead of pushing it off the page.
    p.Edit(6546, 2, y, 139, 245 - y, true);
    m.dialogs.emplace(p.t.id, p.t);
}

// Holds two layouts on one page, the supplying base at the top and the stocks and counts of a
// base, both starting at y = 2. Their labels have ids of their own, unlike the -1 captions
// elsewhere, so each layout's controls can be addressed one by one.
void AddSupplyPage(platform::ResourceModule& m)
{
    UnitPage p(unitpane::kSupplyTemplate);
    p.Label("Supplying Base", 6664, 2, 2, 100);
    p.Item("STATIC", "", 6547, 0, 2, 12, 139, 22);
    // the base layout over the same place
    const struct {
        const char* text;
        int label, bar, figure;
    } stocks[] = {{"Ammo", 6662, 6675, 6643},   {"Basics", 6663, 6676, 6644},   {"Fuel", 6665, 6678, 6649},
                  {"Total", 6666, 6680, 6658},  {"Bulk Fuel", 6667, 6677, 6645}, {"Payload", 6668, 6679, 6651}};
    p.Label("Stocks", 6669, 2, 2, 60);
    int y = 10;
    // The bound and the heading position are plain numbers tied to the table's order. Four stocks
    // run from y = 10 to 42, the Capacity heading takes 42, and Bulk Fuel follows at 50.
    for (int i = 0; i < 6; ++i) {
        if (i == 4) {
            p.Label("Capacity", 6670, 2, y, 60);
            y += 8;
        }
        p.Label(stocks[i].text, stocks[i].label, 2, y, 36);
        // Placed by hand instead of with Bar, since the row also needs room for a figure: the bar
        // spans 40 to 90 and the number 92 to 141.
        p.Item("STATIC", "BAR:", stocks[i].bar, 0, 40, y + 1, 50, 6);
        p.Number(stocks[i].figure, 92, y, 49);
        y += 8;
    }
    p.Label("Handling", 6671, 2, y, 36);
    p.Number(6650, 92, y, 49);
    y += 10;
    const struct {
        const char* text;
        int label, figure;
    } counts[] = {{"Unprocessed", 6672, 6660}, {"Suspended", 6673, 6657}, {"Despatched", 6674, 6647},
                  {"Aborted", 6681, 6642},     {"Returning", 6682, 6654}, {"Returned", 6683, 6653},
                  {"Routine", 6684, 6655},     {"Emergency", 6685, 6648}, {"Columns", 6687, 6646},
                  {"Vehicles", 6688, 6661},    {"Persons", 6689, 6652},   {"Units", 6691, 6659},
                  {"Sub Bases", 6692, 6656}};
    p.Label("Requests", 6686, 2, y, 80);
    y += 8;
    // Headings go in before entries 8 and 11, so Columns starts the transport group and Units the
    // drawing group. Inserting a row earlier in the table means moving both indexes and the bound
    // of 13 as well.
    for (int i = 0; i < 13; ++i) {
        if (i == 8) {
            p.Label("Transport Columns", 6690, 2, y, 80);
            y += 8;
        }
        if (i == 11) {
            p.Label("Drawing Units", 6693, 2, y, 80);
            y += 8;
        }
        p.Label(counts[i].text, counts[i].label, 10, y, 60);
        p.Number(counts[i].figure, 92, y, 49);
        y += 8;
    }
    m.dialogs.emplace(p.t.id, p.t);
}

// The establishment pages: a header over a tab control of their own.
void AddEstabPages(platform::ResourceModule& m)
{
    using namespace platform::styles;
    {
        UnitPage p(7412);
        // Three containers lie on top of each other at the same place. Their control ids are also
        // the ids of the header templates built next, so the numbers have to stay in step.
        for (int id : {7414, 7415, 7413})
            p.Item("STATIC", "CONTAINER:", id, 0, 0, 0, 143, 246);
        m.dialogs.emplace(p.t.id, p.t);
    }
    // The three headers are identical but for the template id. They repeat the same control ids,
    // which works because each lookup is made within one loaded page.
    for (int id : {7413, 7414, 7415}) {
        UnitPage p(static_cast<std::uint32_t>(id));
        p.Edit(1682, 2, 2, 100, 10, false);
        p.Item("BUTTON", "Close", 7416, BS_PUSHBUTTON, 106, 2, 35, 11);
        p.Edit(1724, 2, 14, 100, 10, false);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        // A picture above a text box. Controls 1705 and 1685 return on other pages below, so
        // picture and description have the same ids on each page that has them.
        UnitPage p(7421);
        p.Item("STATIC", "CBITMAP:", 1705, 0, 2, 2, 139, 60);
        p.Edit(1685, 2, 66, 139, 120, true);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(7417);
        p.Item("STATIC", "CBITMAP:", 1705, 0, 2, 2, 139, 60);
        p.Label("Type", -1, 2, 66, 30);
        p.Edit(7422, 34, 66, 107, 10, false);
        p.Label("Role", -1, 2, 76, 30);
        p.Edit(1791, 34, 77, 107, 10, false);
        p.Edit(1685, 2, 88, 139, 110, true);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(7418);
        const struct {
            const char* text;
            int id;
        } singles[] = {{"Calibre", 6730}, {"MV", 6731},          {"Reliability", 6755},
                       {"Crew", 6756},    {"Must Deploy", 6732}, {"Single Shot", 6733}};
        int y = 2;
        // Takes the entries two at a time, left and right, and reads singles[i + 1], so the table
        // needs an even number of entries. Calibre and MV share the first line, Reliability and
        // Crew the second.
        for (int i = 0; i < 6; i += 2) {
            p.Label(singles[i].text, -1, 2, y, 30);
            p.Number(singles[i].id, 32, y, 36);
            p.Label(singles[i + 1].text, -1, 72, y, 34);
            p.Number(singles[i + 1].id, 106, y, 35);
            y += 8;
        }
        y += 2;
        // The headings stand at 46, 78 and 110, the same steps of 32 that place the figures below;
        // move one and the other must follow.
        p.Label("AArm", -1, 46, y, 30);
        p.Label("APer", -1, 78, y, 30);
        p.Label("Bombard", -1, 110, y, 31);
        y += 8;
        // Each row lists its ids in the order of the headings: AArm, APer, Bombard. The ids do not
        // always rise from left to right, as in 6760, 6757, 6763, so sorting them would put
        // figures under the wrong heading.
        const struct {
            const char* text;
            int ids[3];
        } rows[] = {{"Ammo", {6734, 6735, 6748}},       {"Std Load", {6736, 6737, 6749}},
                    {"Shell Weight", {6738, 6739, 6750}}, {"Burst Radius", {6740, 6741, 6751}},
                    {"Slow ROF", {6760, 6757, 6763}},   {"Normal ROF", {6761, 6758, 6764}},
                    {"Rapid ROF", {6762, 6759, 6765}},  {"Min Range", {6742, 6743, 6752}},
                    {"Eff Range", {6744, 6745, 6753}},  {"Max Range", {6746, 6747, 6754}},
                    {"Min R APen", {6769, 6766, 6772}}, {"Eff R APen", {6770, 6767, 6773}},
                    {"Max R APen", {6771, 6768, 6774}}};
        for (const auto& r : rows) {
            p.Label(r.text, -1, 2, y, 44);
            // The columns come out at 46, 78 and 110, each 30 wide, which leaves a gap of 2
            // between figures.
            for (int c = 0; c < 3; ++c)
                p.Number(r.ids[c], 46 + 32 * c, y, 30);
            y += 8;
        }
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(7419);
        p.Item("STATIC", "CBITMAP:", 1705, 0, 2, 2, 139, 60);
        p.Label("Type", -1, 2, 66, 30);
        p.Edit(7422, 34, 66, 107, 10, false);
        p.Edit(1685, 2, 78, 139, 70, true);
        p.Label("Armaments", -1, 2, 152, 60);
        // This list has its own size below the text, so it is made with Item; List would cover the
        // whole page.
        p.Item("LISTBOX", "", 1765, WS_VSCROLL, 2, 162, 139, 48);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(7420);
        p.Label("Normal", -1, 56, 2, 40);
        p.Label("Max", -1, 100, 2, 40);
        const struct {
            const char* text;
            int normal, max;
        } pairs[] = {{"Road", 1769, 1770}, {"Cross Country", 1701, 1702}, {"Fuel Usage", 1704, 1706}, {"Range", 1709, 1710}};
        int y = 10;
        // Four rows with a normal and a maximum figure, each right-aligned below its heading at 56
        // or 100. They end at y = 42, and the single figures start at 44.
        for (const auto& r : pairs) {
            p.Label(r.text, -1, 2, y, 52);
            p.Number(r.normal, 56, y, 40);
            p.Number(r.max, 100, y, 40);
            y += 8;
        }
        y += 2;
        const struct {
            const char* text;
            int id;
        } singles[] = {{"Crew", 1759},       {"Troop", 1766},       {"Payload", 1780},     {"Bulk Fuel", 1767},
                       {"Towing", 1768},     {"Turret", 1772},      {"OpenTop", 1773},     {"Armour Front", 1774},
                       {"Armour Side", 1775}, {"Armour Rear", 1776}, {"Armour Top", 1777}, {"Ronson", 1779},
                       {"Reliability", 1760}, {"Tk Cover", 1726},   {"Max Grad", 1728},    {"Ford Depth", 1730},
                       {"Trench Cross", 1732}, {"Fuel Cap", 1771},  {"Weight", 1761},      {"Battle Wt", 1778},
                       {"Length", 1762},     {"Height", 1763},      {"Width", 1764}};
        // Even entries go to the left at 2, odd ones to the right at 72, and y moves on only after
        // a right one. The 23 entries give eleven full lines and Width alone on the twelfth, at y
        // = 132. The bound follows the table's size, so entries can be added freely.
        for (std::size_t i = 0; i < std::size(singles); ++i) {
            const int x = i % 2 == 0 ? 2 : 72;
            p.Label(singles[i].text, -1, x, y, 36);
            p.Number(singles[i].id, x + 36, y, 32);
            if (i % 2 == 1)
                y += 8;
        }
        m.dialogs.emplace(p.t.id, p.t);
    }
}

} // namespace

namespace unitpane {

// Adds the unit pane's pages together with templates for the tool palette, the task panes and the
// crossing pane. The blocks do not depend on each other, since each builds its own page and stores
// it under a separate id. A page must be complete before its emplace, because the module receives
// a copy.
void AddUnitPaneResources(platform::ResourceModule& m)
{
    AddGeneralPage(m);
    AddEstabPages(m);
    {
        // the tool palette's tools tab: the path buttons are made beside these
        UnitPage p(2402);
        p.t.box = {0, 0, 144, 61};
        p.t.fontName = "MS Shell Dlg";
        p.Label("PATH", -1, 0, 3, 19);
        p.Label("Duration", -1, 21, 3, 30);
        p.Edit(2473, 50, 2, 44, 10, false);
        p.Label("Mot", 2434, 0, 16, 13);
        p.Label("Non", 6696, 0, 31, 13);
        p.Label("Unit", 6697, 0, 46, 13);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        // the tool palette's options tab
        UnitPage p(1915);
        // The height fits the rows exactly: the last box starts at 51 and is 8 high, which reaches
        // 59.
        p.t.box = {0, 0, 140, 59};
        const struct {
            const char* text;
            int id, x, y;
        } boxes[] = {{"Autoscroll at Map Edge", 1246, 0, 11},    {"Use Military Symbols", 1225, 0, 19},
                     {"Rest After Bombard", 1247, 0, 27},        {"Auto Save (20 Minutes)", 1249, 0, 35},
                     {"Antialias Map if Possible", 1251, 0, 43}, {"Reverse mouse zoom", 2432, 0, 51}};
        for (const auto& b : boxes)
            p.Item("BUTTON", b.text, b.id, platform::styles::BS_AUTOCHECKBOX, b.x, b.y, 138, 8);
        p.Label("Volume:", -1, 0, 2, 28);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        // the task view pane: read-only rows of an order, within the side bar's 224 pixels
        UnitPage p(1910);
        p.t.box = {0, 0, 163, 221};
        p.Item("STATIC", "", 1588, platform::styles::SS_LEFT | platform::styles::SS_NOPREFIX, 2, 2, 144, 10);
        const struct {
            const char* label;
            int id;
        } rows[] = {{"Formation", 1593}, {"Start", 1591},  {"End", 1592},     {"Duration", 1587},
                    {"Aggro", 1594},     {"Route", 1607},  {"Move", 1595},    {"ROF", 1602},
                    {"Losses", 1603},    {"Ammo", 1675},   {"Basics", 1673},  {"Fuel", 1674},
                    {"Frontage", 1599},  {"Depth", 1601}};
        int y = 16;
        // Fourteen rows of 12 units take y from 16 to 184, where the facing row starts.
        for (const auto& r : rows) {
            p.Label(r.label, -1, 2, y + 1, 44);
            p.Edit(r.id, 48, y, 96, 10, false);
            y += 12;
        }
        p.Label("Facing:", -1, 2, y + 1, 44);
        p.Edit(1222, 48, y, 40, 10, false);
        // Shares its corner with the Auto field above, because FGTaskViewPane::UpdatePane shows
        // one and hides the other. WS_DISABLED keeps the dial from taking input in this read-only
        // pane.
        p.Item("STATIC", "", 1681, platform::styles::WS_DISABLED, 48, y, 24, 22);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        // the task edit pane: the order's rows the player edits, radio captions with their group
        UnitPage p(1913);
        using namespace platform::styles;
        p.t.box = {0, 0, 154, 360};
        // Several ids of the view pane return here on other kinds of control: 1599 is a button
        // instead of a text field, and 1222 a check box. Code that looks them up has to know which
        // template was loaded.
        p.Item("STATIC", "", 1588, SS_LEFT | SS_NOPREFIX, 2, 2, 144, 10);
        p.Label("Formation", -1, 2, 14, 40);
        p.Item("STATIC", "", 1593, SS_LEFT | SS_NOPREFIX, 44, 14, 100, 8);
        p.Item("STATIC", "Static", 1723, 0, 2, 24, 140, 13);
        p.Label("Start", -1, 2, 41, 40);
        p.Item("STATIC", "", 1960, 0, 44, 40, 78, 10);
        p.Label("End", -1, 2, 53, 40);
        p.Item("STATIC", "", 2151, 0, 44, 52, 78, 10);
        p.Label("HHour", 1162, 2, 65, 40);
        p.Item("STATIC", "", 1148, 0, 44, 64, 78, 10);
        p.Item("BUTTON", "Auto", 2503, BS_AUTOCHECKBOX, 122, 65, 24, 8);
        // Unused button slots are filled with null by the initialiser, and a null text marks the
        // end of a row.
        const struct {
            const char* label;
            int y;
            struct {
                const char* text;
                int id;
            } buttons[6];
        } rows[] = {
            {"Move", 77, {{"M:Fastest", 1150}, {"M:Normal", 1149}}},
            {"Route", 87, {{"R:Quickest", 1157}, {"R:Covered", 1159}, {"R:Avoidance", 1158}}},
            {"", 97, {{"R:Safest", 1161}, {"R:Shortest", 1160}, {"R:Unspecified", 1155}}},
            {"Aggro", 107, {{"A:Max", 1185}, {"A:Med", 1186}, {"A:Min", 1182}}},
            {"ROF", 117, {{"F:Slow", 1166}, {"F:Norm", 1168}, {"F:Rapid", 1170}}},
            {"Losses", 127, {{"L:Max", 1175}, {"L:Med", 1176}, {"L:Min", 1172}}},
            {"Ammo", 137, {{"AM:Max", 2478}, {"AM:Norm", 2476}, {"AM:Min", 2474}}},
            {"Basics", 147, {{"B:Max", 2483}, {"B:Norm", 2481}, {"B:Min", 2479}}},
            {"Fuel", 157, {{"FL:Max", 2488}, {"FL:Norm", 2486}, {"FL:Min", 2484}}},
            {"Rest", 167, {{"RAN:None", 2547}, {"RAN:Min", 2548}, {"RAN:Norm", 2549}, {"RAN:Max", 2550}}},
        };
        for (const auto& r : rows) {
            // An empty label marks a continuation line: the six Route buttons are split over two
            // rows, and only the first is captioned.
            if (*r.label)
                p.Label(r.label, -1, 2, r.y + 1, 30);
            int count = 0;
            // The bound is tested before the text, so a row with all six slots filled would not be
            // read past its end.
            while (count < 6 && r.buttons[count].text)
                ++count;
            // the row shares 112 units between its buttons
            const int width = 112 / count - 1;
            int x = 34;
            for (int i = 0; i < count; ++i) {
                p.Item("BUTTON", r.buttons[i].text, r.buttons[i].id, BS_AUTORADIOBUTTON, x, r.y, width, 9);
                x += width + 1;
            }
        }
        p.Label("Frontage", 1220, 2, 180, 34);
        p.Item("BUTTON", "4000m", 1599, 0, 36, 179, 34, 10);
        p.Label("Depth", 1221, 2, 192, 34);
        p.Item("BUTTON", "4000m", 1601, 0, 36, 191, 34, 10);
        // One check box serves both rows: at y = 186 it sits halfway between Frontage at 179 and
        // Depth at 191.
        p.Item("BUTTON", "Auto", 1218, BS_AUTOCHECKBOX, 74, 186, 28, 8);
        p.Label("Facing:", 1223, 2, 206, 34);
        p.Item("STATIC", "Static", 1681, 0, 36, 204, 24, 22);
        p.Item("BUTTON", "Auto", 1222, BS_AUTOCHECKBOX, 64, 206, 28, 8);
        const struct {
            const char* text;
            int id, x, y;
        } boxes[] = {{"Arty Direct Spt Only", 1253, 2, 230}, {"Secure Crossing", 1266, 2, 240},
                     {"Retake Position", 2512, 2, 250},      {"Avoid Friendlies", 1449, 2, 260},
                     {"Basing", 6702, 2, 272},               {"Attacks", 6703, 50, 272},
                     {"Bypass", 6704, 98, 272},              {"Stragglers", 6705, 2, 282},
                     {"Ambush", 6706, 50, 282}};
        for (const auto& b : boxes)
            p.Item("BUTTON", b.text, b.id, BS_AUTOCHECKBOX, b.x, b.y, b.x == 2 && b.y < 272 ? 140 : 46, 8);
        p.Item("STATIC", "Static", 6700, SS_LEFT | SS_NOPREFIX, 2, 294, 140, 8);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        // the crossing point pane
        UnitPage p(1934);
        // Wider and lower than the default tab page, so the box is replaced before the controls
        // are added.
        p.t.box = {0, 0, 155, 189};
        p.Label("Crossing", -1, 2, 3, 40);
        p.Edit(1257, 44, 2, 100, 10, false);
        p.Label("Demolition", -1, 2, 15, 40);
        p.Edit(1259, 44, 14, 100, 10, false);
        p.Item("STATIC", "BAR:PrimedPoints", 1261, 0, 44, 27, 100, 6);
        p.Edit(1260, 2, 38, 142, 10, false);
        p.Item("STATIC", "BAR:ConstructionLevel", 1262, 0, 44, 51, 100, 6);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(kEquipmentTemplate);
        p.List(6548);
        m.dialogs.emplace(p.t.id, p.t);
    }
    AddCommandPage(m);
    AddSupplyPage(m);
    {
        UnitPage p(kHistoryTemplate);
        // Unlike the list pages, the text box keeps a margin of 2 on each side: it ends at 141 and
        // 245 within 143 by 247.
        p.Edit(6582, 2, 2, 139, 243, true);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        UnitPage p(kLogTemplate);
        p.List(6583);
        m.dialogs.emplace(p.t.id, p.t);
    }
}

} // namespace unitpane
