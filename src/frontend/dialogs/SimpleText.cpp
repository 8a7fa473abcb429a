/*
 * Turns coded strings into a column of text, picture and spacing items and scrolls it upwards
 * through a panel. Build creates the items, Layout then measures them and fixes the panel, and
 * after that Step moves the scroll position and Draw paints what is in view. Draw relies on the
 * panel and width that Layout stored, so the order matters. Items only point to the fonts and
 * pictures held by the SimpleText object.
 */
#include "frontend/dialogs/SimpleText.h"

#include "scenario/model/ScenarioSummary.h"


#include <cstdio>

#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace {

platform::LogFont ArialBold(std::int32_t pixels)
{
    platform::LogFont font;
    font.faceName = "Arial";
    font.weight = 700;
    // A negative height asks for the height of the characters themselves, as in a Windows LOGFONT;
    // a positive one would include the internal leading and give smaller letters.
    font.height = -pixels;
    return font;
}

// The program's own credits.
const char* const kGameCredits[] = {
    "hThe Game",
    " The simulation, its commanders and their plans",
    "hThe Front End",
    " The map, the side bar, the tool bars and the dialogs",
    "hThe Tools",
    " Plotwright, Chartwright and Rosterwright",
    "hBuilt On",
    " SDL2, cairo, libxml2 and libxslt",
    "-",
    " zlib, minizip and libsodium",
    "hScenario",
    " Valmoro Crossing, May 1944",
    "-",
    " Thank you for playing.",
    nullptr,
};

} // namespace

// Font and picture are borrowed and must outlive the item. A null font means the context's current
// font, and a negative colour its current text colour.
SimpleText_TextItem::SimpleText_TextItem(const platform::LogFont* font, std::int64_t colour, std::string text,
                                         int alignment, const platform::Image* picture)
    : m_font(font), m_colour(colour), m_text(std::move(text)), m_alignment(alignment), m_picture(picture)
{
}

std::uint32_t SimpleText_TextItem::Format() const
{
    // Without DT_NOPREFIX an ampersand in a line would be taken as an underline mark for the next
    // character.
    std::uint32_t format = platform::DT_WORDBREAK | platform::DT_NOPREFIX;
    if (m_alignment == kCentred)
        format |= platform::DT_CENTER;
    else if (m_alignment == kRight)
        format |= platform::DT_RIGHT;
    return format;
}

std::int32_t SimpleText_TextItem::Measure(platform::DeviceContext& dc, std::int32_t width)
{
    platform::Rect r{0, 0, width, 0};
    if (m_picture)
        r.left += m_picture->Width() + 2;
    const platform::LogFont previous = dc.GetFont();
    if (m_font)
        dc.SelectFont(*m_font);
    // DT_CALCRECT draws nothing; it extends the rectangle's bottom to the height of the wrapped
    // text, which started at 0.
    dc.DrawText(m_text, r, Format() | platform::DT_CALCRECT);
    dc.SelectFont(previous);
    std::int32_t height = r.Height();
    if (m_picture && m_picture->Height() > height)
        height = m_picture->Height();
    return height;
}

void SimpleText_TextItem::Draw(platform::DeviceContext& dc, std::int32_t width, std::int32_t left, std::int32_t top)
{
    platform::Rect r{left, top, left + width, top + 0x7FFF};
    // A centred picture 100 wide in a width of 310 starts 105 from the left. With another
    // alignment it stands at the left edge and the text begins 2 pixels after it.
    if (m_picture) {
        std::int32_t x = left;
        if (m_alignment == kCentred)
            x += (width - m_picture->Width()) / 2;
        else
            r.left += m_picture->Width() + 2;
        dc.BitBlt(x, top, m_picture->Width(), m_picture->Height(), *m_picture, 0, 0, platform::RasterOp::Copy);
    }
    const platform::LogFont previousFont = dc.GetFont();
    if (m_font)
        dc.SelectFont(*m_font);
    const bool coloured = m_colour >= 0;
    const platform::Color previousColour =
        coloured ? dc.SetTextColor(static_cast<platform::Color>(m_colour)) : platform::Color{0};
    // The rectangle is made very deep and DT_NOCLIP is set, so the text is cut only by the
    // context's own clip region, which SimpleText::Draw limits to the panel.
    dc.DrawText(m_text, r, Format() | platform::DT_NOCLIP);
    if (coloured)
        dc.SetTextColor(previousColour);
    // Items share one context, so the next one must find the font and colour as they were.
    dc.SelectFont(previousFont);
}

SimpleText::SimpleText() = default;
SimpleText::~SimpleText() = default;

const char* const* SimpleText::GameCredits() { return kGameCredits; }

void SimpleText::Build(const std::string& title, const std::string& subtitle)
{
    Build(title, subtitle, kGameCredits);
}

// Items are added without clearing earlier ones, so a SimpleText is built once, as its callers do.
void SimpleText::Build(const std::string& title, const std::string& subtitle, const char* const* credits)
{
    m_subHeadingFont = ArialBold(14);
    m_headingFont = ArialBold(16);
    char version[64];
    std::snprintf(version, sizeof version, "%sVersion %d.%d.%d", "", kProgramVersion.major, kProgramVersion.minor,
                  kProgramVersion.build);
    // A single space still measures one line high, so these ten lines push the title down the
    // panel.
    for (int i = 0; i < 10; ++i)
        AddLine(' ', " ");
    AddLine('H', title);
    AddLine('R', subtitle);
    AddLine(' ', version);
    for (int i = 0; i < 11; ++i)
        AddLine(' ', " ");
    m_pictureCount = 0;
    // The list ends at a null entry, and a null list leaves just the title block.
    for (const char* const* entry = credits; entry && *entry; ++entry) {
        const char* line = *entry;
        if (line[0] == '\0')
            continue;
        // The first character is a code, not text: "hThe Tools" gives an 8-pixel gap and then the
        // heading "The Tools". A '-' line follows the one before it without a gap.
        if (line[0] != '-')
            AddSeparator(8);
        AddLine(line[0], line + 1);
    }
}

const platform::Image* SimpleText::LoadPicture(const std::string& name, bool resource)
{
    // More pictures than slots are left out.
    if (m_pictureCount >= kPictureSlots)
        return nullptr;
    platform::Image& slot = m_pictures[m_pictureCount];
    bool loaded = false;
    if (resource) {
        loaded = platform::LoadBitmapResource(name, slot);
    } else {
        // A file that cannot be read counts as a missing picture and does not stop the rest of the
        // credits.
        try {
            slot = platform::ReadBmpFile(platform::ProgramFolder() + "/" + name);
            loaded = slot.Width() > 0;
        } catch (const std::exception&) {
            loaded = false;
        }
    }
    if (!loaded) {
        slot = platform::Image();
        return nullptr;
    }
    // The count moves on only after a successful load, so a slot whose load failed is used for the
    // next picture.
    return &m_pictures[m_pictureCount++];
}

void SimpleText::AddLine(char code, const std::string& text)
{
    using Item = SimpleText_TextItem;
    switch (code) {
    case ' ':
    case '-':
        m_items.push_back(std::make_unique<Item>(nullptr, kLineColour, text, Item::kCentred, nullptr));
        break;
    case 'H':
        m_items.push_back(
            std::make_unique<Item>(&m_headingFont, platform::RGB(255, 255, 255), text, Item::kCentred, nullptr));
        break;
    case 'h':
        m_items.push_back(
            std::make_unique<Item>(&m_subHeadingFont, platform::RGB(255, 255, 255), text, Item::kCentred, nullptr));
        break;
    case 'R':
        m_items.push_back(
            std::make_unique<Item>(&m_subHeadingFont, platform::RGB(255, 128, 128), text, Item::kCentred, nullptr));
        break;
    // 'b' names a bitmap file in the program's folder, 'r' a bitmap resource. If it does not load,
    // no item is added.
    case 'b':
    case 'r':
        if (const platform::Image* picture = LoadPicture(text, code == 'r'))
            m_items.push_back(std::make_unique<Item>(nullptr, -1, "", Item::kCentred, picture));
        break;
    // A line with an unknown code is dropped.
    default:
        break;
    }
}

void SimpleText::AddSeparator(std::int32_t height) { m_items.push_back(std::make_unique<SimpleText_Separator>(height)); }

void SimpleText::Layout(platform::DeviceContext& dc, const platform::Rect& panel)
{
    m_panel = panel;
    m_width = panel.Width();
    std::int32_t height = 0;
    for (const auto& item : m_items)
        height += item->Measure(dc, m_width);
    // The panel's height is added so that the panel stays empty for a while before the restart:
    // with a 297-pixel panel and 900 pixels of items, the last item leaves at scroll 900 and the
    // credits begin again after 1197.
    m_totalHeight = panel.Height() + height;
    // Negative positions are a pause: Step counts up through them while Draw shows the column at
    // its start.
    m_scroll = -kHoldSteps;
}

void SimpleText::Draw(platform::DeviceContext& dc)
{
    // Saving and restoring the context undoes the clip region, background mode and text colour set
    // below.
    const int saved = dc.SaveDC();
    const std::int32_t offset = m_scroll < 0 ? 0 : m_scroll;
    dc.IntersectClipRect(m_panel);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(kLineColour);
    const platform::Rect clip = dc.GetClipBox();
    std::int32_t row = 0;
    for (const auto& item : m_items) {
        // With the panel's top at 174, an item 500 pixels down the column stands at 274 once the
        // scroll is 400.
        const std::int32_t top = m_panel.top + row - offset;
        // Items run downwards, so once one starts below the panel the rest do too.
        if (top >= m_panel.bottom)
            break;
        // Measured even for items out of view, because the next item's position depends on it.
        const std::int32_t height = item->Measure(dc, m_width);
        const platform::Rect at{m_panel.left, top, m_panel.right, top + height};
        // Skips items that have scrolled off the top or lie outside the area being repainted.
        if (!at.Intersect(clip).IsEmpty())
            item->Draw(dc, m_width, m_panel.left, top);
        row += height;
    }
    dc.RestoreDC(saved);
}

void SimpleText::Step()
{
    // One pixel per step; past the total height it returns to the pause and the credits start
    // over.
    ++m_scroll;
    if (m_scroll > m_totalHeight)
        m_scroll = -kHoldSteps;
}
