/*
 * Shows a map's layers as a scrolling two-level tree with check boxes, and tells a notify window
 * about clicks. A visitor fills the row list, which belongs to the caller; rows are then addressed
 * by display number, counted through the expanded headers, and Locate turns such a number into a
 * header or item for selection and mouse hits. Changes to the rows, the expansion or the enabled
 * state go through UpdateScrollBar, which keeps the top row in range, and then repaint. Map key
 * images are held per map, and the current one supplies the item icons.
 */
#include "display/map/MapLayerCtrl.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "display/media/BetterBitmap.h"
#include "map/Map.h"
#include "map/MapLayers.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace {

struct MapLayerResources {
    platform::Image pattern{8, 8};
    platform::Image collapsed{9, 9};
    platform::Image expanded{9, 9};
    platform::LogFont font;
    std::string programFolder;
    // Tells a folder set on purpose, even an empty one, from none set; without it LoadMapKey asks
    // the platform.
    bool programFolderSet = false;
};

MapLayerResources& Resources()
{
    static MapLayerResources resources;
    return resources;
}

void DrawBox(platform::Image& image, bool plus)
{
    platform::DeviceContext dc(image);
    dc.FillRect({0, 0, 9, 9}, platform::RGB(255, 255, 255));
    dc.FrameRect({0, 0, 9, 9}, platform::RGB(128, 128, 128));
    dc.FillRect({2, 4, 7, 5}, platform::RGB(0, 0, 0));
    if (plus)
        dc.FillRect({4, 2, 5, 7}, platform::RGB(0, 0, 0));
}

// A tree line one pixel wide in the dotted pattern, which lies on the window's grid.
void LayerTreeLine(platform::DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const platform::Image& pattern = Resources().pattern;
    // The end coordinates are exclusive, but at least one pixel is drawn each way. A call with y0
    // equal to y1 thus gives a horizontal line: x from 9 to 19 fills columns 9 to 18.
    for (int32_t y = y0; y < std::max(y1, y0 + 1); ++y)
        for (int32_t x = x0; x < std::max(x1, x0 + 1); ++x)
            dc.SetPixel(x, y, pattern.GetColor(x & 7, y & 7));
}

} // namespace

// ---------------------------------------------------------------- finding the layers

void LayerFinder::VisitLayer(MapLayer& layer)
{
    LayerHeader header(layer.GetName(), layer.GetCode(), 1);
    // Inserted at the front, so layers visited as A, B, C are listed as C, B, A. It also makes
    // front() the layer visited last, on which AddItem relies.
    m_rows.insert(m_rows.begin(), std::move(header));
}

void LayerFinder::AddItem(const std::string& name, int32_t code)
{
    // Crossing points get no row, and a sublayer that comes before any layer has no header to go
    // under. The others keep their visiting order below the header.
    if (code == kCrossingPointCode || m_rows.empty())
        return;
    m_rows.front().items.emplace_back(name, code);
}

void LayerFinder::VisitAreaLayer(MapAreaLayer& layer) { AddItem(layer.GetName(), layer.GetCode()); }
void LayerFinder::VisitAltitudeLayer(MapAltitudeLayer& layer) { AddItem(layer.GetName(), layer.GetCode()); }
void LayerFinder::VisitLineLayer(MapLineLayer& layer) { AddItem(layer.GetName(), layer.GetCode()); }
void LayerFinder::VisitTextLayer(MapTextLayer& layer) { AddItem(layer.GetName(), layer.GetCode()); }

// ---------------------------------------------------------------- resources

bool MapLayerCtrl::RegisterWindowClass()
{
    MapLayerResources& res = Resources();
    {
        platform::DeviceContext dc(res.pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                dc.SetPixel(x, y, (x + y) % 2 ? platform::RGB(255, 255, 255) : platform::RGB(128, 128, 128));
    }
    // The plus marks a header that can be opened, the lone bar one that is already open.
    DrawBox(res.collapsed, true);
    DrawBox(res.expanded, false);
    res.font.faceName = "Arial";
    res.font.height = -10;
    return platform::RegisterWindowClass(kClassName, [] { return std::make_unique<MapLayerCtrl>(); });
}

const platform::Image& MapLayerCtrl::GetPattern() { return Resources().pattern; }
const platform::Image& MapLayerCtrl::GetCollapsedBox() { return Resources().collapsed; }
const platform::Image& MapLayerCtrl::GetExpandedBox() { return Resources().expanded; }
const platform::LogFont& MapLayerCtrl::GetRowFont() { return Resources().font; }

int MapLayerCtrl::GetColumnLeft(int column)
{
    // Dialog units through the platform's fixed base units: the same on every machine.
    static int lefts[LayerItem::kColumns] = {};
    static bool computed = false;
    if (!computed) {
        // Columns start at 90, 115, 140 and so on in dialog units; painting and HitTest both read
        // the result, so boxes and click areas stay together.
        for (int i = 0; i < LayerItem::kColumns; ++i)
            lefts[i] = platform::DialogUnitsToPixels({90 + 25 * i, 0, 90 + 25 * i, 0}, 8).left;
        computed = true;
    }
    return lefts[std::clamp(column, 0, LayerItem::kColumns - 1)];
}

void MapLayerCtrl::SetProgramFolder(const std::string& folder)
{
    // Shared by all controls of this class. Key images already loaded stay as they are.
    Resources().programFolder = folder;
    Resources().programFolderSet = true;
}

// ---------------------------------------------------------------- rows

void MapLayerCtrl::SetLayers(Map* map, LayerList* rows)
{
    // The list is borrowed, not copied: it has to live until another is set or ReleaseMap is
    // called. It is filled from the map only when empty, so a list used before keeps its checks
    // and expansion.
    m_rows = rows;
    if (m_rows && m_rows->empty() && map) {
        LayerFinder finder(*m_rows);
        map->Accept(finder);
    }
    UpdateScrollBar();
    RepaintAll();
}

void MapLayerCtrl::Enable()
{
    if (m_enabled)
        return;
    // Set before UpdateScrollBar, which reads it to decide whether a bar is wanted.
    m_enabled = true;
    UpdateScrollBar();
    RepaintAll();
}

void MapLayerCtrl::Disable()
{
    if (!m_enabled)
        return;
    m_enabled = false;
    UpdateScrollBar();
    RepaintAll();
}

void MapLayerCtrl::ExpandAll()
{
    if (m_rows)
        for (LayerHeader& header : *m_rows)
            header.expanded = 1;
    if (IsCreated()) {
        UpdateScrollBar();
        RepaintAll();
    }
}

// Counts display rows: an open header with 3 items and a closed one with 5 make 1 + 3 + 1 = 5.
int MapLayerCtrl::GetRowCount() const
{
    if (!m_rows)
        return 0;
    int count = 0;
    for (const LayerHeader& header : *m_rows)
        count += 1 + (header.expanded ? int(header.items.size()) : 0);
    return count;
}

// Walks the headers and uses up the row number on the way; item is -1 for a header. With an open
// header of 3 items followed by a closed one, row 2 is the first header's item 1, and row 4 is the
// second header. On false the outputs are left untouched.
bool MapLayerCtrl::Locate(int row, const LayerHeader*& header, int& item) const
{
    if (!m_rows || row < 0)
        return false;
    for (const LayerHeader& h : *m_rows) {
        if (row == 0) {
            header = &h;
            item = -1;
            return true;
        }
        --row;
        if (h.expanded) {
            if (row < int(h.items.size())) {
                header = &h;
                item = row;
                return true;
            }
            row -= int(h.items.size());
        }
    }
    return false;
}

LayerItem* MapLayerCtrl::FindRow(int row) const
{
    const LayerHeader* header = nullptr;
    int item = -1;
    if (!Locate(row, header, item))
        return nullptr;
    // The const comes from Locate's signature; the rows themselves are the caller's modifiable
    // list. The pointer is good only until that list is refilled or replaced.
    auto* h = const_cast<LayerHeader*>(header);
    return item < 0 ? static_cast<LayerItem*>(h) : &h->items[size_t(item)];
}

// Searches closed headers' items too, unlike the lookups by row. A header is compared before its
// items, and the first match wins.
LayerItem* MapLayerCtrl::FindCode(int32_t code) const
{
    if (!m_rows)
        return nullptr;
    for (LayerHeader& header : *m_rows) {
        if (header.code == code)
            return &header;
        for (LayerItem& item : header.items)
            if (item.code == code)
                return &item;
    }
    return nullptr;
}

void MapLayerCtrl::SelectCode(int32_t code)
{
    const int rows = GetRowCount();
    // Goes through display rows, so a code under a closed header is not found and the old
    // selection stays.
    for (int row = 0; row < rows; ++row)
        if (FindRow(row)->code == code) {
            m_selected = row;
            break;
        }
    RepaintAll();
}

int32_t MapLayerCtrl::GetSelectedCode() const
{
    const LayerHeader* header = nullptr;
    int item = -1;
    // A selected header counts as no selection here, as does a row number past the end; both give
    // 0.
    if (!Locate(m_selected, header, item) || item < 0)
        return 0;
    return header->items[size_t(item)].code;
}

bool MapLayerCtrl::GetSelected(LayerItem*& item) const
{
    item = FindRow(m_selected);
    return item != nullptr;
}

bool MapLayerCtrl::GetCheck(int32_t code, int column) const
{
    const LayerItem* item = FindCode(code);
    return item && column >= 0 && column < LayerItem::kColumns && item->checks[column] != 0;
}

void MapLayerCtrl::SetCheck(int32_t code, bool value, int column)
{
    // Neither repaints nor sends a notice, and an unknown code or column is ignored.
    LayerItem* item = FindCode(code);
    if (item && column >= 0 && column < LayerItem::kColumns)
        item->checks[column] = value ? 1 : 0;
}

void MapLayerCtrl::SetAllChecks(bool value)
{
    // Sets the first column alone; other columns keep their state. Without rows the notice is
    // still sent.
    if (m_rows)
        for (LayerHeader& header : *m_rows) {
            header.checks[0] = value ? 1 : 0;
            for (LayerItem& item : header.items)
                item.checks[0] = value ? 1 : 0;
        }
    RepaintAll();
    SendNotice(kChecksChanged);
}

// ---------------------------------------------------------------- scrolling

void MapLayerCtrl::UpdateScrollBar()
{
    const int32_t height = IsCreated() ? platform::GetClientRect(*this).Height() : 0;
    // Rounded up, so a partly visible row counts: a height of 100 with rows of 28 gives 4.
    const int visible = (height + kRowHeight - 1) / kRowHeight;
    const int rows = GetRowCount();
    // With 10 rows and 4 visible the range ends at 9 and the page is 4, so the top row can go to 9
    // - 4 + 1 = 6. When everything fits, both are 0 and the clamp below returns the top row to 0.
    if (m_enabled && visible < rows) {
        m_scrollMax = rows - 1;
        m_scrollPage = visible;
    } else {
        m_scrollMax = 0;
        m_scrollPage = 0;
    }
    // While disabled the top row is left alone, so enabling the control again can return to the
    // same place.
    if (m_enabled) {
        // The scroll bar holds its position inside its range.
        const int last = std::max(0, m_scrollMax - std::max(m_scrollPage, 1) + 1);
        m_topRow = std::clamp(m_topRow, 0, last);
    }
    // The bar lies over the right edge of the rows, as wide as the library's bars.
    const platform::Rect client = IsCreated() ? platform::GetClientRect(*this) : platform::Rect{};
    m_bar.SetWindow(this);
    m_bar.SetControlRect({client.right - KSScrollBarControl::GetDefaultWidth(), 0, client.right, client.bottom});
    const bool shown = m_scrollMax > 0;
    if (shown)
        m_bar.SetScrollParams(0, m_scrollMax + 1, m_scrollPage, 1, m_topRow);
    // A full repaint is needed only when the bar appears or goes, because it covers or uncovers
    // part of the rows.
    if (shown != m_bar.IsVisible()) {
        m_bar.Show(shown);
        RepaintAll();
    }
}

void MapLayerCtrl::OnVScroll(int code, int thumb)
{
    const int32_t height = IsCreated() ? platform::GetClientRect(*this).Height() : 0;
    // Rounded down, unlike in UpdateScrollBar, so a page step does not skip the row that was cut
    // off at the bottom. Height 100 gives 3, and 10 rows then end at top row 10 - 3 - 1 = 6.
    const int whole = height / kRowHeight;
    // Every row fits: the top row stays 0.
    const int last = std::max(0, GetRowCount() - whole - 1);
    int position = m_topRow;
    switch (code) {
    case kLineUp: position -= 1; break;
    case kLineDown: position += 1; break;
    case kPageUp: position -= whole; break;
    case kPageDown: position += whole; break;
    case kTop: position = 0; break;
    case kBottom: position = last; break;
    case kThumbPosition:
    case kThumbTrack: position = thumb; break;
    default: return;
    }
    // Covers the thumb position as well as the steps, so m_topRow never takes a value from the
    // message unchecked.
    position = std::clamp(position, 0, last);
    if (position == m_topRow)
        return;
    m_topRow = position;
    m_bar.SetScrollValue(position);
    RepaintAll();
}

// ---------------------------------------------------------------- map keys

std::unique_ptr<platform::Image> MapLayerCtrl::LoadMapKey(const std::string& folder)
{
    // The folder comes from a map file or a caller: a safe relative folder
    // below the program folder only.
    if (!Map::IsSafeGraphicsFolder(folder))
        return nullptr;
    const MapLayerResources& res = Resources();
    // The program folder is read at each load, so SetProgramFolder has to come before the keys
    // that need it.
    const std::string program = res.programFolderSet ? res.programFolder : platform::ProgramFolder();
    // The lookup ignores case because the name in the map may differ in case from the one on disk.
    const std::optional<std::string> path =
        platform::FindCaseInsensitive(program, platform::ToNativePath(folder + "\\Normal\\MapKey.bmp"));
    if (!path)
        return nullptr;
    auto bitmap = std::make_unique<BetterBitmap>();
    if (!bitmap->LoadFromFile(*path))
        return nullptr;
    return bitmap;
}

// A key belongs to a map by name and graphics folder together. The pointer goes stale when m_keys
// grows or shrinks.
MapLayerCtrl::MapKey* MapLayerCtrl::FindKey(const Map& map)
{
    for (MapKey& key : m_keys)
        if (key.mapName == map.GetName() && key.folder == map.GetGraphicsFolder())
            return &key;
    return nullptr;
}

void MapLayerCtrl::AddMapKey(const Map& map)
{
    std::unique_ptr<platform::Image> bitmap = LoadMapKey(map.GetGraphicsFolder());
    if (!bitmap)
        return;
    // m_currentKey points at the image and not at this element, so growth of the vector does not
    // disturb it. The new key is not made current; SelectMapKey does that.
    m_keys.push_back({std::move(bitmap), map.GetName(), map.GetGraphicsFolder()});
}

void MapLayerCtrl::SelectMapKey(const Map& map)
{
    const MapKey* key = FindKey(map);
    // A map without a key clears the current one, so its items are drawn without icons and not
    // with those of another map.
    m_currentKey = key ? key->bitmap.get() : nullptr;
}

void MapLayerCtrl::ReloadMapKey(const Map& map, const std::string& folder)
{
    MapKey* key = FindKey(map);
    if (!key) {
        AddMapKey(map);
        return;
    }
    // The assignment below destroys the old image, so a pointer to it has to go first.
    if (m_currentKey == key->bitmap.get())
        m_currentKey = nullptr;
    // May be null when the new folder has no usable image. The entry stays, and the current key
    // becomes null with it, which DrawItem takes as no icons.
    key->bitmap = LoadMapKey(folder);
    key->folder = folder;
    m_currentKey = key->bitmap.get();
}

void MapLayerCtrl::RemoveMapKey(const Map& map)
{
    MapKey* key = FindKey(map);
    if (!key)
        return;
    // Cleared before the erase destroys the image it may point to. Afterwards the first remaining
    // key becomes current, even if another one was current before.
    m_currentKey = nullptr;
    // FindKey gives a pointer into the vector; the difference turns it into the index that erase
    // needs.
    m_keys.erase(m_keys.begin() + (key - m_keys.data()));
    if (!m_keys.empty())
        m_currentKey = m_keys.front().bitmap.get();
}

void MapLayerCtrl::RebuildLayers(Map& map)
{
    if (!m_rows)
        return;
    // Built aside because the old rows are still needed: keep and GetSelectedCode look up their
    // state through m_rows.
    LayerList rebuilt;
    LayerFinder finder(rebuilt);
    map.Accept(finder);
    // Carries the checks of every column over by code. A layer that is new to the map finds no old
    // row and keeps the values it was made with.
    const auto keep = [this](LayerItem& item) {
        if (const LayerItem* old = FindCode(item.code))
            std::copy(std::begin(old->checks), std::end(old->checks), std::begin(item.checks));
    };
    for (LayerHeader& header : rebuilt) {
        keep(header);
        if (const LayerItem* old = FindCode(header.code))
            header.expanded = old->expanded;
        for (LayerItem& item : header.items)
            keep(item);
    }
    // Read before the rows are replaced. The row number is of no use afterwards, since added or
    // removed layers shift it, so the selection is found again by code.
    const int32_t selected = GetSelectedCode();
    *m_rows = std::move(rebuilt);
    m_selected = -1;
    // 0 means that no item was selected, or only a header; the selection then stays empty.
    if (selected != 0)
        SelectCode(selected);
    UpdateScrollBar();
    RepaintAll();
}

void MapLayerCtrl::ReleaseMap(const Map& map)
{
    RemoveMapKey(map);
    // Only the borrowed pointer is dropped. The caller's list keeps its rows and checks and can be
    // given back through SetLayers.
    m_rows = nullptr;
    m_selected = -1;
    UpdateScrollBar();
    RepaintAll();
}

// ---------------------------------------------------------------- the mouse

MapLayerCtrl::Hit MapLayerCtrl::HitTest(int32_t x, int32_t y) const
{
    Hit hit;
    // Division would round a small negative y to 0 and so hit the top row; -1 names the row before
    // it instead. With top row 3, y = 60 gives 2 + 3 = 5.
    hit.row = (y >= 0 ? y / kRowHeight : -1) + m_topRow;
    const LayerHeader* header = nullptr;
    int index = -1;
    if (!Locate(hit.row, header, index))
        return {};
    hit.item = index < 0 ? const_cast<LayerHeader*>(header)
                         : &const_cast<LayerHeader*>(header)->items[size_t(index)];
    const bool isHeader = index < 0;
    if (IsFiveColumn()) {
        // The check box columns are tried before the other parts, so a click inside one counts as
        // the box on headers and items alike.
        for (int i = 0; i < LayerItem::kColumns; ++i)
            if (x >= GetColumnLeft(i) && x < GetColumnLeft(i) + kCheckWidth) {
                hit.part = kCheckBox;
                hit.column = i;
                return hit;
            }
        if (isHeader)
            hit.part = x <= 16 ? kExpander : kLabel;
        else
            hit.part = x < GetColumnLeft(0) ? kNothing : kLabel;
        return hit;
    }
    // One-column layout: on a header x up to 16 is the expander, 17 to 30 the check box and the
    // rest the label. On an item, which sits further in, the box covers 23 to 35. These limits go
    // with the positions used in DrawHeader and DrawItem.
    if (isHeader)
        hit.part = x <= 16 ? kExpander : x > 30 ? kLabel : kCheckBox;
    else
        hit.part = x < 23 ? kNothing : x > 35 ? kLabel : kCheckBox;
    return hit;
}

void MapLayerCtrl::OnLButtonDown(int32_t x, int32_t y)
{
    if (!m_enabled)
        return;
    const Hit hit = HitTest(x, y);
    switch (hit.part) {
    case kExpander: {
        // The cast holds because HitTest reports an expander for header rows alone.
        auto* header = static_cast<LayerHeader*>(hit.item);
        header->expanded = header->expanded ? 0 : 1;
        // Opening or closing changes the row count, so the range and top row are put right before
        // the repaint.
        UpdateScrollBar();
        RepaintAll();
        break;
    }
    case kCheckBox: {
        int32_t& flag = hit.item->checks[hit.column];
        flag = flag ? 0 : 1;
        // Null for a plain item, which then changes alone. A header passes its new state to all
        // its items in that column, visible or not.
        if (auto* header = dynamic_cast<LayerHeader*>(hit.item))
            for (LayerItem& item : header->items)
                item.checks[hit.column] = flag;
        RepaintAll();
        // With several columns a changed box sends no notice, so the owner has to read the checks
        // itself.
        if (!IsFiveColumn())
            SendNotice(kChecksChanged);
        break;
    }
    case kLabel:
        if (IsFiveColumn())
            return;
        // The old row is marked while m_selected still names it; the new one is marked after the
        // switch.
        RepaintRow(m_selected);
        m_selected = hit.row;
        SendNotice(kSelectionChanged);
        break;
    default:
        return;
    }
    RepaintRow(hit.row);
}

void MapLayerCtrl::OnLButtonDblClk(int32_t x, int32_t y)
{
    // The second press of a quick pair arrives as a double click. Off a label it is handled as an
    // ordinary press, so two quick clicks on a box toggle it twice.
    if (IsFiveColumn() || !m_notifyWindow || HitTest(x, y).part != kLabel) {
        OnLButtonDown(x, y);
        return;
    }
    SendNotice(kLabelDoubleClicked);
}

void MapLayerCtrl::SendNotice(uint32_t code)
{
    if (m_notifyWindow)
        platform::SendMessage(m_notifyWindow, code, 0, 0);
}

void MapLayerCtrl::RepaintAll()
{
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, true);
}

void MapLayerCtrl::RepaintRow(int row)
{
    // -1 stands for no selection and has no band to repaint.
    if (!IsCreated() || row < 0)
        return;
    const platform::Rect client = platform::GetClientRect(*this);
    // Rows are placed relative to the top one: row 5 with top row 3 covers y 56 to 84 at a row
    // height of 28.
    const platform::Rect band{0, (row - m_topRow) * kRowHeight, client.right, (row - m_topRow + 1) * kRowHeight};
    platform::InvalidateRect(*this, &band, true);
}

namespace {
// A client point in the bar's own coordinates.
platform::Point LayerBarPoint(const KSControl& bar, platform::Point p)
{
    const platform::Rect& r = bar.GetControlRect();
    return {p.x - r.left, p.y - r.top};
}
} // namespace

platform::LResult MapLayerCtrl::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::LButtonDown: {
        const platform::Point p = platform::MousePoint(lParam);
        // The bar lies over the rows, so it gets the press first; otherwise the row beneath would
        // be toggled or selected.
        if (m_bar.IsVisible() && m_bar.GetControlRect().Contains(p)) {
            m_barPressed = true;
            // With the capture, moves and the release still arrive when the pointer leaves the
            // window during a drag.
            platform::SetCapture(*this);
            m_bar.OnLButtonDown(LayerBarPoint(m_bar, p));
            return 0;
        }
        OnLButtonDown(p.x, p.y);
        return 0;
    }
    case platform::msg::MouseMove:
        if (m_barPressed)
            m_bar.OnLButtonMove(LayerBarPoint(m_bar, platform::MousePoint(lParam)));
        return 0;
    case platform::msg::LButtonUp:
        // A release that did not start on the bar is ignored, as rows act on the press.
        if (m_barPressed) {
            m_barPressed = false;
            platform::ReleaseCapture();
            m_bar.OnLButtonUp(LayerBarPoint(m_bar, platform::MousePoint(lParam)));
        }
        return 0;
    case platform::msg::LButtonDblClk: {
        const platform::Point p = platform::MousePoint(lParam);
        if (m_bar.IsVisible() && m_bar.GetControlRect().Contains(p)) {
            m_bar.OnLButtonDown(LayerBarPoint(m_bar, p));
            return 0;
        }
        OnLButtonDblClk(p.x, p.y);
        return 0;
    }
    case kVScrollMessage:
        // The scroll code comes in the low word and the thumb position in the high word.
        OnVScroll(platform::LowWord(wParam), platform::HighWord(wParam));
        return 0;
    case platform::msg::Size: {
        // The base class handles the new size first; the bar is then placed by the client area
        // that results.
        const platform::LResult result = CustomCtrl::WindowProc(message, wParam, lParam);
        UpdateScrollBar();
        return result;
    }
    default:
        return CustomCtrl::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------- painting

void MapLayerCtrl::Paint(platform::DeviceContext& dc, const platform::Rect& client)
{
    dc.FillRect(client, platform::RGB(255, 255, 255));
    // A disabled control, or one without rows, shows a plain white field without a scroll bar.
    if (!m_enabled || !m_rows)
        return;
    dc.SelectFont(Resources().font);
    dc.SetBkMode(platform::BkMode::Transparent);
    int row = 0;
    int32_t y = 0;
    // row counts every display row, while y advances only for those drawn. Rows above the top one
    // are passed over without moving y, so an open header can be scrolled off while its items
    // still show.
    for (size_t h = 0; h < m_rows->size() && y < client.bottom; ++h) {
        const LayerHeader& header = (*m_rows)[h];
        const bool lastHeader = h + 1 == m_rows->size();
        if (row >= m_topRow) {
            DrawHeader(dc, header, lastHeader, y, row == m_selected);
            y += kRowHeight;
        }
        ++row;
        if (!header.expanded)
            continue;
        // row advances in the loop header, so items skipped by the continue are still counted and
        // the selected row stays matched.
        for (size_t i = 0; i < header.items.size() && y < client.bottom; ++i, ++row) {
            if (row < m_topRow)
                continue;
            DrawItem(dc, header.items[i], lastHeader, i + 1 == header.items.size(), y, row == m_selected);
            y += kRowHeight;
        }
    }
    // Painted last, over the right ends of the rows.
    m_bar.PaintAt(dc);
}

void MapLayerCtrl::DrawChecks(platform::DeviceContext& dc, const LayerItem& item, int32_t y, int32_t singleLeft)
{
    auto box = [&](int32_t left, bool ticked) {
        dc.FrameRect({left, y + 8, left + kCheckWidth, y + 20}, platform::RGB(0, 0, 0));
        if (ticked) {
            SelectedPen pen(dc, platform::PenStyle::Solid, 1, platform::RGB(0, 0, 0));
            dc.MoveTo(left, y + 8);
            dc.LineTo(left + 11, y + 19);
            dc.MoveTo(left + 11, y + 8);
            dc.LineTo(left, y + 19);
        }
    };
    // The item's left position applies to the one-column layout; the five-column boxes line up at
    // fixed columns for headers and items.
    if (IsFiveColumn())
        for (int i = 0; i < LayerItem::kColumns; ++i)
            box(GetColumnLeft(i), item.checks[i] != 0);
    else
        box(singleLeft, item.checks[0] != 0);
}

void MapLayerCtrl::DrawLabel(platform::DeviceContext& dc, const std::string& name, int32_t y, int32_t textLeft,
                             int32_t bandLeft, int32_t bandRight, bool selected)
{
    const platform::Size text = dc.GetTextExtent(name);
    // Centres the text on the middle of a 28-pixel row: a text height of 12 starts at y + 8.
    const int32_t top = y + 14 - text.cy / 2;
    const platform::Color previous = dc.GetTextColor();
    if (selected) {
        // bandRight is added to the text width and is not itself a coordinate. A 50-pixel header
        // name drawn at 36 with bandRight 41 gets a band ending at 91, 5 pixels past the text.
        dc.FillRect({bandLeft, top - 1, text.cx + bandRight, y + 14 + text.cy / 2 + 1},
                    platform::GetSysColor(platform::COLOR_HIGHLIGHT));
        dc.SetTextColor(platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT));
    }
    dc.TextOut(textLeft, top, name);
    // The rows share one device context, so the highlight colour would otherwise carry over to the
    // next row.
    dc.SetTextColor(previous);
}

void MapLayerCtrl::DrawHeader(platform::DeviceContext& dc, const LayerHeader& header, bool last, int32_t y,
                              bool selected)
{
    // Below the last header there is nothing to join, so its line stops at the middle of the row;
    // the others run on to the next row.
    LayerTreeLine(dc, 8, y, 8, last ? y + 14 : y + 28);
    if (header.expanded && !header.items.empty())
        LayerTreeLine(dc, 16, y + 14, 16, y + 28);
    LayerTreeLine(dc, 9, y + 14, 19, y + 14);
    const platform::Image& box = header.expanded ? Resources().expanded : Resources().collapsed;
    // The 9-pixel box at (4, y + 10) has its centre at (8, y + 14), where the tree lines meet. It
    // is drawn after them to cover the crossing.
    dc.BitBlt(4, y + 10, box.Width(), box.Height(), box, 0, 0, platform::RasterOp::Copy);
    DrawChecks(dc, header, y, 19);
    const bool five = IsFiveColumn();
    DrawLabel(dc, header.name, y, five ? 21 : 36, five ? 19 : 34, 41, selected);
}

void MapLayerCtrl::DrawItem(platform::DeviceContext& dc, const LayerItem& item, bool parentLast, bool last,
                            int32_t y, bool selected)
{
    // The outer line passes beside the items only when another header follows below.
    if (!parentLast)
        LayerTreeLine(dc, 8, y, 8, y + 28);
    LayerTreeLine(dc, 16, y, 16, last ? y + 14 : y + 28);
    LayerTreeLine(dc, 17, y + 14, 24, y + 14);
    DrawChecks(dc, item, y, 23);
    // The key image holds 8 icons to a row: code 19 takes column 3 of row 2. Negative codes have
    // no icon.
    if (!IsFiveColumn() && m_currentKey && item.code >= 0)
        dc.BitBlt(36, y, kIconSize, kIconSize, *m_currentKey, (item.code % 8) * kIconSize, (item.code / 8) * kIconSize,
                  platform::RasterOp::Copy);
    // The band edges are read only for a selected row, so the other call passes zeros. Unselected
    // names start at 33 in the five-column layout, where no icon is drawn.
    if (selected)
        DrawLabel(dc, item.name, y, 67, 65, 69, true);
    else
        DrawLabel(dc, item.name, y, IsFiveColumn() ? 33 : 67, 0, 0, false);
}
