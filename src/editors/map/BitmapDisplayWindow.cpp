/*
 * Shows map tables as pictures of one pixel a cell, stretched over a child window. A paint that
 * finds no kept picture has the derived class render one, so Refresh only drops the picture and
 * asks for a paint. The movement table turns mouse and key input into hovered, marked and tabbed
 * region numbers, which its next render reads for the colours. The height table renders from its
 * map and then lets go of it. Both derived windows tell the document when they are destroyed.
 */
#include "editors/map/BitmapDisplayWindow.h"

#include <algorithm>

#include "display/media/BetterBitmap.h"
#include "display/media/DIB.h"
#include "editors/map/ChartwrightDoc.h"
#include "map/MapLayers.h"
#include "map/MapMovementTable.h"
#include "map/MapTerrainTable.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/waitcursor.h"

namespace st = platform::styles;
namespace msg = platform::msg;

// ------------------------------------------------------------------- base

BitmapDisplayWindow::BitmapDisplayWindow(std::string className) : platform::MdiChildFrame(std::move(className)) {}

// The window may already be gone, since Close destroys it while the object lives on, hence the
// test.
BitmapDisplayWindow::~BitmapDisplayWindow()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool BitmapDisplayWindow::Create(std::int32_t width, std::int32_t height, const std::string& title,
                                 platform::MdiClient& parent)
{
    m_width = width;
    m_height = height;
    const std::uint32_t style = st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION | st::WS_SYSMENU | st::WS_THICKFRAME;
    if (!platform::CreateWindowEx(*this, 0, title, style, {0, 0, 10, 10}, &parent, 0))
        return false;
    // the client area exactly the picture's size inside the caption and edges
    platform::MoveWindow(*this, {0, 0, width + 2 * kBorder, height + 2 * kBorder + kCaptionHeight}, true);
    ActivateFrame();
    return true;
}

// May be called before Create: there is then no window to invalidate, and the first paint renders
// anyway. The background is not erased, since the new picture covers it.
void BitmapDisplayWindow::Refresh()
{
    m_picture = platform::Image();
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

// Multiplies before the integer division, so no precision is lost early. With 100 cells shown over
// 300 pixels, offset 150 gives cell 50 and offset 299 gives 99. Points outside the area are not
// rejected, so callers test the result against the grid.
bool BitmapDisplayWindow::ClientToPicture(platform::Point& point) const
{
    const platform::Rect area = PictureArea();
    if (area.Width() <= 0 || area.Height() <= 0)
        return false;
    point = {(point.x - area.left) * m_width / area.Width(), (point.y - area.top) * m_height / area.Height()};
    return true;
}

void BitmapDisplayWindow::OnPaint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    if (m_picture.IsEmpty() && CreateScreenCompatibleBitmap(m_picture, dc, m_width, m_height)) {
        platform::DeviceContext memory(m_picture);
        RenderBitmap(memory);
    }
    const platform::Rect area = PictureArea();
    if (!m_picture.IsEmpty() && !area.IsEmpty())
        StretchBitmap(dc, m_picture, area);
    DrawFrame(dc);
    platform::EndPaint(*this, paint);
}

platform::LResult BitmapDisplayWindow::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                  platform::LParam lParam)
{
    switch (message) {
    case msg::Paint: OnPaint(); return 0;
    case msg::EraseBkgnd: return 1;
    case msg::Close:
        // the document keeps the object until it closes; the window goes now
        platform::DestroyWindow(*this);
        return 0;
    case msg::Size: {
        const platform::LResult result = platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        platform::InvalidateRect(*this, nullptr, false);
        return result;
    }
    default: return platform::MdiChildFrame::WindowProc(message, wParam, lParam);
    }
}

// The code gives t to the first colour and 1 - t to the second. With t 0.25 the factors are b = 64
// and a = 192, so a first channel of 255 and a second of 100 give (19200 + 16320) / 256 = 138.75,
// cut to 138.
platform::Color Blend(platform::Color first, platform::Color second, float t)
{
    const float a = float((1.0f - t) * 256.0f);
    const float b = float(t * 256.0f);
    auto channel = [&](std::uint8_t f, std::uint8_t s) {
        return static_cast<std::uint8_t>(static_cast<int>((a * float(s) + b * float(f)) / 256.0f));
    };
    return platform::RGB(channel(platform::GetRValue(first), platform::GetRValue(second)),
                         channel(platform::GetGValue(first), platform::GetGValue(second)),
                         channel(platform::GetBValue(first), platform::GetBValue(second)));
}

// --------------------------------------------------------- movement table

MoveTableWindow::MoveTableWindow() : BitmapDisplayWindow("ChartwrightMoveTable") {}

// The base destructor may still destroy the window, but by then virtual calls no longer reach this
// class's WindowProc, so its Destroy case cannot tell the document. It is told here instead.
MoveTableWindow::~MoveTableWindow()
{
    if (m_document)
        m_document->ForgetChildWindow(this);
}

bool MoveTableWindow::Create(CChartwrightDoc& document, int movementClass, Map& map, platform::MdiClient& parent,
                             int gridKind)
{
    MapMovementTable* grid = map.GetTerrainTable().HasCells()
                                 ? map.GetTerrainTable().GetMovementGrid(movementClass, gridKind)
                                 : nullptr;
    if (!grid || !grid->IsValid() || movementClass < 0 || movementClass > 7)
        return false;
    m_document = &document;
    m_map = &map;
    m_movementClass = movementClass;
    m_gridKind = gridKind;
    m_grid = grid;
    m_regions = std::make_unique<MapMovementRegions>(*grid);
    std::string title = std::string("Movement table - ") + kClassNames[movementClass];
    if (gridKind == 1)
        title += " - no crossings.";
    return BitmapDisplayWindow::Create(grid->GetColumns(), grid->GetRows(), title, parent);
}

int MoveTableWindow::GetRegion(int column, int row) const
{
    if (!m_grid || !m_grid->IsInTable(column, row))
        return 0;
    return m_regions->GetLabel(column + row * m_grid->GetColumns());
}

int MoveTableWindow::RegionAtClient(platform::Point point) const
{
    if (!m_grid || !ClientToPicture(point) || !m_grid->IsInTable(point.x, point.y))
        return -1;
    const int region = GetRegion(point.x, point.y);
    return region == 0 ? -1 : region;
}

bool MoveTableWindow::RenderBitmap(platform::DeviceContext& dc)
{
    if (!m_grid)
        return false;
    const int columns = m_grid->GetColumns(), rows = m_grid->GetRows();
    DIBSection section;
    if (!section.Create(columns, rows, 24))
        return false;
    platform::DeviceContext cells(section.GetBitmap());
    // Starts inside out, so the first matching cell sets all four edges through min and max. If no
    // cell matches, right stays -1 and the frame below is skipped.
    platform::Rect tab{columns, rows, -1, -1};
    const platform::Color white = platform::RGB(255, 255, 255);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int v = m_grid->GetValue(column, row);
            // Value 0 is white; from 1 on the grey darkens with the value, so 1 gives 198, 50
            // gives 100 and 100 gives 0. The mask keeps the result in one byte.
            const int g = v == 0 ? 255 : (200 - 2 * v) & 0xFF;
            const int r = GetRegion(column, row) & 0xFFFF;
            // OnTab stops at this number, so it finds no region to step to until the first render
            // has run.
            m_maxRegion = std::max(m_maxRegion, r);
            if (r == m_tabRegion)
                tab = {std::min(tab.left, column), std::min(tab.top, row), std::max(tab.right, column + 1),
                       std::max(tab.bottom, row + 1)};
            platform::Color colour = m_shade && v != 0 ? platform::RGB((g + 255) / 2, g / 2, g / 2)
                                                       : platform::RGB(g, g, g);
            if (IsMarked(r))
                colour = Blend(platform::RGB(0, 0, 255), platform::RGB(g, g, g), 0.2f);
            // The -1 for no hover never matches, since r is masked to 0..65535. A cell whose eight
            // neighbours share its region is lightened; cells on the region's rim or the grid's
            // edge turn black as an outline.
            if (r == m_hovered) {
                bool inside = column > 0 && row > 0 && column < columns - 1 && row < rows - 1;
                for (int dy = -1; inside && dy <= 1; ++dy)
                    for (int dx = -1; inside && dx <= 1; ++dx)
                        inside = GetRegion(column + dx, row + dy) == r;
                colour = inside ? Blend(white, colour, 0.2f) : platform::RGB(0, 0, 0);
            }
            cells.SetPixel(column, row, colour);
        }
    dc.BitBlt(0, 0, columns, rows, cells, 0, 0, platform::RasterOp::Copy);
    // Drawn after the copy so that no cell covers it: two nested frames, 4 and 5 pixels outside
    // the region's bounds, make a line two pixels thick.
    if (tab.left <= tab.right && tab.right > 0) {
        const platform::Color red = platform::RGB(255, 0, 0);
        platform::Rect frame = tab.Inflate(4, 4);
        dc.FrameRect(frame, red);
        dc.FrameRect(frame.Inflate(1, 1), red);
    }
    return true;
}

// Refresh renders the entire grid again, so it runs only when the region under the mouse changes.
// Leave tracking is asked for again on each move, because Windows ends a request once it has sent
// the leave message.
void MoveTableWindow::OnMouseMove(platform::Point point)
{
    const int region = RegionAtClient(point);
    if (region != m_hovered) {
        m_hovered = region;
        Refresh();
    }
    if (region != -1 && IsCreated())
        platform::TrackMouseLeave(*this);
}

void MoveTableWindow::OnMouseLeave()
{
    if (m_hovered != -1) {
        m_hovered = -1;
        Refresh();
    }
}

void MoveTableWindow::OnLeftClick(platform::Point point)
{
    platform::Point cell = point;
    if (!m_grid || !ClientToPicture(cell))
        return;
    const int region = GetRegion(cell.x, cell.y);
    if (region == 0)
        return;
    // The vector grows only as far as the clicked number: region 3 on an empty vector makes 4
    // entries. IsMarked takes numbers past the end as unmarked.
    if (int(m_marked.size()) < region + 1)
        m_marked.resize(size_t(region) + 1, false);
    m_marked[size_t(region)] = !m_marked[size_t(region)];
    Refresh();
}

void MoveTableWindow::OnRightClick()
{
    m_shade = !m_shade;
    Refresh();
}

// Steps from no region to 1, then upwards past marked ones, and after the last back to none. With
// a highest region of 5, region 2 current and 3 marked, Tab picks 4; from 5 it goes to -1.
void MoveTableWindow::OnTab()
{
    int next = m_tabRegion == -1 ? 1 : m_tabRegion + 1;
    while (next <= m_maxRegion && IsMarked(next))
        ++next;
    if (next > m_maxRegion)
        next = -1;
    if (next != m_tabRegion) {
        m_tabRegion = next;
        Refresh();
    }
}

platform::LResult MoveTableWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    const platform::Rect area = PictureArea();
    const platform::Point point = platform::MousePoint(lParam);
    switch (message) {
    case msg::Destroy:
        if (m_document)
            m_document->ForgetChildWindow(this);
        return BitmapDisplayWindow::WindowProc(message, wParam, lParam);
    case msg::MouseMove: OnMouseMove(point); return 0;
    case msg::MouseLeave: OnMouseLeave(); return 0;
    case msg::LButtonDown:
    // In Windows a double click message replaces the second button press, so it counts as a click
    // too; otherwise a quick pair would toggle only once.
    case msg::LButtonDblClk:
        if (area.Contains(point))
            OnLeftClick(point);
        else
            return BitmapDisplayWindow::WindowProc(message, wParam, lParam);
        return 0;
    case msg::RButtonDown:
    case msg::RButtonDblClk: OnRightClick(); return 0;
    case msg::KeyDown:
        if (wParam == platform::vk::Tab) {
            OnTab();
            return 0;
        }
        return BitmapDisplayWindow::WindowProc(message, wParam, lParam);
    default: return BitmapDisplayWindow::WindowProc(message, wParam, lParam);
    }
}

// ------------------------------------------------------------ spot heights

SpotHeightWindow::SpotHeightWindow() : BitmapDisplayWindow("ChartwrightSpotHeights") {}

SpotHeightWindow::~SpotHeightWindow()
{
    if (m_document)
        m_document->ForgetChildWindow(this);
}

bool SpotHeightWindow::Create(CChartwrightDoc& document, Map& map, platform::MdiClient& parent)
{
    const MapTerrainTable& table = map.GetTerrainTable();
    if (!table.HasCells())
        return false;
    m_document = &document;
    m_map = &map;
    return BitmapDisplayWindow::Create(table.GetColumns(), table.GetRows(), kTitle, parent);
}

// c is the height as a whole percentage of the top, so 50 of 200 gives 25 and the colour 205, 180,
// 130. At 100 the colour is 80, 30, 17.
platform::Color SpotHeightWindow::HeightColour(int height, int topHeight)
{
    const int c = topHeight == 0 ? 0 : height * 100 / topHeight;
    return platform::RGB(static_cast<std::uint8_t>((246 - 5 * c / 3) & 0xFF), static_cast<std::uint8_t>((230 - 2 * c) & 0xFF),
                         static_cast<std::uint8_t>((167 - 3 * c / 2) & 0xFF));
}

bool SpotHeightWindow::RenderBitmap(platform::DeviceContext& dc)
{
    Map* map = m_map.Get();
    if (!map)
        return false;
    // Without an altitude layer under this code the top height is 0, and HeightColour then gives
    // each cell the sand colour.
    const auto* top = dynamic_cast<const MapAltitudeLayer*>(map->GetLayer(40));
    const int topHeight = top ? top->GetHeight() : 0;
    const MapTerrainTable& table = map->GetTerrainTable();
    for (int row = 0; row < table.GetRows(); ++row)
        for (int column = 0; column < table.GetColumns(); ++column)
            dc.SetPixel(column, row, HeightColour(table.GetHeight(column, row), topHeight));
    // the picture is never drawn again
    m_map = nullptr;
    return true;
}

platform::LResult SpotHeightWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == msg::Destroy && m_document)
        m_document->ForgetChildWindow(this);
    return BitmapDisplayWindow::WindowProc(message, wParam, lParam);
}
