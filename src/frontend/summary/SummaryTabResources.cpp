/*
 * Builds the pages of four summary tabs as dialog templates, and the icons for the supply graph's
 * styles and the message filters. AddSummaryTabResources is the one entry point: it has a helper
 * add each page under its template id, then stores the icons as a size and a painter function. The
 * pages share SummaryTabPage, which fixes size and font and offers shortcuts for a list and for a
 * hidden label and value pair. Control ids are the link to the code that runs a tab, so they must
 * match on both sides.
 */
#include "frontend/summary/SummaryTabResources.h"

#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"

namespace {

// Every page is the same size, in the pane's font.
struct SummaryTabPage {
    platform::DialogTemplate t;

    explicit SummaryTabPage(std::uint32_t id)
    {
        using namespace platform::styles;
        t.id = static_cast<int>(id);
        t.style = WS_CHILD | DS_SETFONT;
        t.box = {0, 0, 143, 247};
        t.fontName = "Microsoft Sans Serif";
        t.pointSize = 8;
    }
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h,
              bool visible = true)
    {
        using namespace platform::styles;
        // A control added with visible false only lacks WS_VISIBLE: it still has its place and id,
        // so it can be found and shown later.
        t.items.push_back({cls, text, id, WS_CHILD | (visible ? WS_VISIBLE : 0u) | style, 0, {x, y, x + w, y + h}});
    }
    void List(int id, int w, int h)
    {
        Item("LISTBOX", "", id, platform::styles::WS_VSCROLL, 0, 0, w, h);
    }
    // A hidden label and its hidden value on one row.
    void Detail(int label, const char* text, int value, int labelX, int valueX, int y, int labelW = 37,
                int valueW = 48)
    {
        using namespace platform::styles;
        // Label and value are separate controls, so showing or hiding a row takes both ids.
        Item("STATIC", text, label, SS_LEFT | SS_NOPREFIX, labelX, y, labelW, 8, false);
        Item("STATIC", "-", value, SS_LEFT | SS_NOPREFIX, valueX, y, valueW, 9, false);
    }
};

void AddReinforcementTabPage(platform::ResourceModule& m)
{
    SummaryTabPage p(summarytabs::kReinforcementTemplate);
    p.List(2535, 140, 135);
    p.Detail(6533, "Name", 6523, 4, 40, 140, 34, 100);
    const struct {
        int label;
        const char* text;
        int value;
    } left[] = {{6535, "Pers", 6525}, {6526, "AFVs", 6516}, {6532, "Non-AFVs", 6522}, {6527, "Guns", 6517},
                {6534, "Bridges", 6524}},
      right[] = {{6528, "Anti-Persnl", 6518}, {6529, "Anti-Armour", 6519}, {6531, "Armour", 6521},
                 {6530, "Bombard", 6520}};
    // Both columns start at 152 and step by 11, so their rows line up. The left one has five rows,
    // the last from 196 to 205; its values end at 68, clear of the right labels at 72.
    int y = 152;
    for (const auto& d : left) {
        p.Detail(d.label, d.text, d.value, 4, 40, y, 34, 28);
        y += 11;
    }
    y = 152;
    for (const auto& d : right) {
        p.Detail(d.label, d.text, d.value, 72, 116, y, 42, 24);
        y += 11;
    }
    m.dialogs.emplace(p.t.id, p.t);
}

void AddArtyTabPage(platform::ResourceModule& m)
{
    SummaryTabPage p(summarytabs::kArtyTemplate);
    p.List(1861, 140, 188);
    // The ammo row is built by hand because its value is a bar, 88 wide and 6 high, and not the
    // text field that Detail makes. It starts hidden like the other details.
    p.Item("STATIC", "Arty Ammo", 6540, platform::styles::SS_LEFT | platform::styles::SS_NOPREFIX, 4, 193, 40, 8,
           false);
    p.Item("STATIC", "BAR: ArtyAmmo", 1264, 0, 48, 194, 88, 6, false);
    p.Detail(6541, "Min Range", 6539, 4, 48, 204, 40, 24);
    p.Detail(6542, "Max Range", 6538, 4, 48, 215, 40, 24);
    p.Detail(6543, "Guns", 6537, 76, 112, 204, 34, 24);
    p.Detail(6544, "Bombard", 6536, 76, 112, 215, 34, 24);
    m.dialogs.emplace(p.t.id, p.t);
}

void AddSupplyTabPage(platform::ResourceModule& m)
{
    SummaryTabPage p(summarytabs::kSupplyTemplate);
    // The graph and the four value ids (2491, 2438, 2496, 2497) are the ones FGSupplyTab declares
    // as kGraphId, kNameId, kArrivalTypeId, kRoadTypeId and kMoveTypeId; change them together.
    // Rows 181 to 203 stay free between graph and details.
    p.Item("STATIC", "GRAPH:", 6497, 0, 0, 0, 140, 181);
    p.Detail(6459, "Name", 2491, 10, 50, 203);
    p.Detail(6460, "Arrival Type", 2438, 10, 50, 214);
    p.Detail(6461, "Road Type", 2496, 10, 50, 225);
    p.Detail(6462, "Move Type", 2497, 10, 50, 236);
    m.dialogs.emplace(p.t.id, p.t);
}

void AddMessageTabPage(platform::ResourceModule& m)
{
    SummaryTabPage p(summarytabs::kMessageTemplate);
    p.List(6695, 140, 227);
    m.dialogs.emplace(p.t.id, p.t);
}

constexpr platform::Color kTabFace = platform::RGB(214, 210, 196);
constexpr platform::Color kTabInk = platform::RGB(40, 44, 36);

void DrawGraphColumnsIcon(platform::Image& image, bool stacked)
{
    image.Fill(kTabFace);
    image.Fill({1, 15, 17, 16}, kTabInk);
    const int heights[] = {6, 10, 8};
    // Columns stand on the base line at row 15. For i = 1, x is 8 and the height 10: stacked puts
    // blue in rows 5 to 9 over red in 10 to 14, while side by side gives a full-height blue bar
    // and a red one half as high.
    for (int i = 0; i < 3; ++i) {
        const int x = 3 + i * 5;
        if (stacked) {
            image.Fill({x, 15 - heights[i], x + 3, 15 - heights[i] / 2}, platform::RGB(40, 72, 168));
            image.Fill({x, 15 - heights[i] / 2, x + 3, 15}, platform::RGB(176, 32, 24));
        } else {
            image.Fill({x, 15 - heights[i], x + 2, 15}, platform::RGB(40, 72, 168));
            image.Fill({x + 2, 15 - heights[i] / 2, x + 4, 15}, platform::RGB(176, 32, 24));
        }
    }
}

void DrawGraphLinesIcon(platform::Image& image)
{
    image.Fill(kTabFace);
    image.Fill({1, 15, 17, 16}, kTabInk);
    const int ys[] = {12, 6, 9, 3};
    // Three segments of five pixels; x runs to 5 inclusive so that each ends where the next
    // begins. Multiplying before dividing keeps the end exact: from 12 to 6, x = 5 gives 12 - 30 /
    // 5 = 6, whereas dividing first would give 7.
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x <= 5; ++x)
            image.SetColor(2 + i * 5 + x, ys[i] + (ys[i + 1] - ys[i]) * x / 5, platform::RGB(40, 72, 168));
}

// A sheet of paper edged in the priority's colour.
void DrawReportFilterIcon(platform::Image& image, platform::Color colour)
{
    image.Fill(kTabFace);
    // The sheet is laid over the coloured square and leaves a rim 2 pixels wide; the text lines
    // fall on rows 5, 7, 9 and 11.
    image.Fill({3, 2, 15, 14}, colour);
    image.Fill({5, 4, 13, 12}, platform::RGB(250, 250, 240));
    for (int y = 5; y < 12; y += 2)
        image.Fill({6, y, 12, y + 1}, kTabInk);
}

} // namespace

void summarytabs::AddSummaryTabResources(platform::ResourceModule& m)
{
    AddReinforcementTabPage(m);
    AddArtyTabPage(m);
    AddSupplyTabPage(m);
    AddMessageTabPage(m);
    // A painter receives only the image, so the lambdas supply the style or colour.
    m.bitmaps[kStackedColumnsBitmap] = {18, 16, 24, [](platform::Image& i) { DrawGraphColumnsIcon(i, true); }};
    m.bitmaps[kColumnsBitmap] = {18, 16, 24, [](platform::Image& i) { DrawGraphColumnsIcon(i, false); }};
    m.bitmaps[kLinesBitmap] = {18, 16, 24, DrawGraphLinesIcon};
    m.bitmaps[kFlashBitmap] = {18, 16, 24, [](platform::Image& i) { DrawReportFilterIcon(i, platform::RGB(255, 80, 80)); }};
    m.bitmaps[kUrgentBitmap] = {18, 16, 24, [](platform::Image& i) { DrawReportFilterIcon(i, platform::RGB(255, 255, 128)); }};
    m.bitmaps[kRoutineBitmap] = {18, 16, 24, [](platform::Image& i) { DrawReportFilterIcon(i, platform::RGB(0, 255, 128)); }};
}
