/*
 * Builds the summary pane's dialog templates and small bitmaps in code and registers them by id in
 * a resource module. AddSummaryPaneResources does the registering: for each page it fills a local
 * SummaryPaneTemplate, whose Item calls append controls in order, and stores the result under the
 * template's id. Bitmaps go in as a size and a painter function rather than as pixels. No state is
 * kept between calls.
 */
#include "frontend/summary/SummaryResources.h"

#include "frontend/FrontEndResources.h"
#include "platform/image.h"
#include "platform/resources.h"

namespace {

struct SummaryPaneTemplate {
    platform::DialogTemplate t;

    SummaryPaneTemplate(std::uint32_t id, int w, int h)
    {
        using namespace platform::styles;
        t.id = static_cast<int>(id);
        // DS_SETFONT marks the template as carrying its own font, the name and point size set
        // below.
        t.style = WS_CHILD | DS_SETFONT;
        t.box = {0, 0, w, h};
        t.fontName = "Microsoft Sans Serif";
        t.pointSize = 8;
    }
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h)
    {
        using namespace platform::styles;
        // Callers give a size but the template holds edges: 18, 14, 40, 10 becomes left 18, top
        // 14, right 58, bottom 24.
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    }
};

constexpr platform::Color kBoxInk = platform::RGB(255, 255, 224);
constexpr platform::Color kBoxPaper = platform::RGB(64, 64, 40);

// A framed square with a minus, and a plus when collapsed.
void DrawTreeBox(platform::Image& image, bool collapsed)
{
    // This fill covers the whole image, so it has to come before the frame and the bars.
    // Rectangles leave out their right and bottom edges: {0, 7, 8, 8} is the last row.
    image.Fill(kBoxPaper);
    image.Fill({0, 0, 8, 1}, kBoxInk);
    image.Fill({0, 7, 8, 8}, kBoxInk);
    image.Fill({0, 0, 1, 8}, kBoxInk);
    image.Fill({7, 0, 8, 8}, kBoxInk);
    image.Fill({2, 3, 6, 5}, kBoxInk);
    if (collapsed)
        image.Fill({3, 2, 5, 6}, kBoxInk);
}

// A unit box coming in from the left edge behind an arrow.
void DrawReinforcementToggle(platform::Image& image)
{
    const platform::Color face = platform::RGB(214, 210, 196);
    const platform::Color ink = platform::RGB(40, 44, 36);
    const platform::Color arrow = platform::RGB(40, 120, 48);
    image.Fill(face);
    image.Fill({7, 5, 17, 13}, platform::RGB(150, 180, 220));
    image.Fill({7, 5, 17, 6}, ink);
    image.Fill({7, 12, 17, 13}, ink);
    image.Fill({7, 5, 8, 13}, ink);
    image.Fill({16, 5, 17, 13}, ink);
    image.Fill({1, 8, 5, 10}, arrow);
    // The arrow head: columns 3, 4 and 5 are 6, 4 and 2 pixels high, so it narrows to the right
    // and ends one pixel short of the box at 7.
    for (int d = 0; d < 3; ++d)
        image.Fill({3 + d, 6 + d, 4 + d, 12 - d}, arrow);
}

} // namespace

namespace summarypane {

void AddSummaryPaneResources(platform::ResourceModule& m)
{
    using namespace platform::styles;
    {
        SummaryPaneTemplate p(kHeaderTemplate, 143, 33);
        p.Item("STATIC", "Static", 6589, SS_LEFT | SS_NOPREFIX | WS_BORDER, 0, 0, 143, 10);
        // -1 is the customary id of a label that is never looked up; "To" below has an id of its
        // own.
        p.Item("STATIC", "From", -1, SS_LEFT | SS_NOPREFIX, 0, 15, 16, 8);
        p.Item("STATIC", "", 6545, SS_CENTER | SS_NOPREFIX | WS_BORDER, 18, 14, 40, 10);
        p.Item("STATIC", "To", 6588, SS_LEFT | SS_NOPREFIX, 89, 15, 10, 8);
        p.Item("STATIC", "", 6587, SS_CENTER | SS_NOPREFIX | WS_BORDER, 103, 14, 40, 10);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        SummaryPaneTemplate p(kObjectivesTemplate, 143, 247);
        p.Item("LISTBOX", "", 1195, WS_VSCROLL, 0, 0, 140, 156);
        // label, value: the value column starts at 60
        const struct {
            int label, value;
            const char* text;
        } rows[] = {{6498, 6499, "From"},       {6500, 6501, "To"},      {6502, 6503, "Occupation"},
                    {6504, 6505, "Completion"}, {6506, 6507, "APerFP"},  {6508, 6509, "Armour"},
                    {6510, 6511, "Bombard"},    {6512, 6513, "No of Units"}, {6514, 6515, "Kills"}};
        // Nine rows, 9 units apart, start 4 units below the list. The last one runs from 232 to
        // 240; a tenth would end at 249, past the page's 247.
        int y = 160;
        for (const auto& r : rows) {
            p.Item("STATIC", r.text, r.label, SS_LEFT | SS_NOPREFIX, 2, y, 54, 8);
            p.Item("STATIC", "-", r.value, SS_LEFT | SS_NOPREFIX, 60, y, 80, 8);
            y += 9;
        }
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        SummaryPaneTemplate p(kBriefingTemplate, 143, 247);
        p.Item("EDIT", "", 1263, ES_READONLY | ES_MULTILINE | WS_VSCROLL, 0, 0, 140, 245);
        m.dialogs.emplace(p.t.id, p.t);
    }
    {
        SummaryPaneTemplate p(kForceTreeTemplate, 143, 247);
        p.Item("SysTreeView32", "", 206, WS_VSCROLL, 0, 0, 140, 218);
        p.Item("STATIC", "Total Units", 6729, SS_LEFT | SS_NOPREFIX, 30, 221, 77, 8);
        p.Item("EDIT", "", 2439, ES_READONLY | ES_RIGHT, 113, 220, 26, 12);
        m.dialogs.emplace(p.t.id, p.t);
    }
    m.bitmaps[kCollapsedBox] = {8, 8, 24, [](platform::Image& i) { DrawTreeBox(i, true); }};
    m.bitmaps[kExpandedBox] = {8, 8, 24, [](platform::Image& i) { DrawTreeBox(i, false); }};
    m.bitmaps[kFGBitmap_ReinforcementUnits] = {18, 18, 24, DrawReinforcementToggle};
}

} // namespace summarypane
