/*
 * Keeps a tree in one flat vector and shows it as a scrolled list of rows. An item is an index
 * into that vector; entry 0 is the root that holds the top-level items, and a deleted entry stays
 * as a dead slot. Drawing, hit tests, scrolling and keys work on the list that VisibleRows builds
 * from the open items, and Layout gives the x positions that Paint and HitTest share. WindowProc
 * turns mouse and key messages into Expand, SelectItem and SetScrollRow. Code that shortens the
 * row list calls SetScrollRow(top) afterwards, which pulls the first row back into range.
 */
#include "platform/tree_view.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {

namespace {

// Pixels on each side of the middle one: 4 + 1 + 4 = 9.
constexpr std::int32_t kTreeButtonHalf = 4; // the expand button is 9 by 9
constexpr std::int32_t kTreeStateWidth = 16;
constexpr std::int32_t kTreeLabelPad = 2;
constexpr int kTreeWheelRows = 3;

} // namespace

TreeViewControl::TreeViewControl() : DialogItemWindow("SysTreeView32") { nodes[0].alive = true; }

// Null for 0, so the root is never found here; code that accepts the root tests for it separately.
// The pointer goes into the vector, so an insertion can leave it dangling.
TreeViewControl::Node* TreeViewControl::Find(Item item)
{
    return item > 0 && item < nodes.size() && nodes[item].alive ? &nodes[item] : nullptr;
}

const TreeViewControl::Node* TreeViewControl::Find(Item item) const
{
    return item > 0 && item < nodes.size() && nodes[item].alive ? &nodes[item] : nullptr;
}

// Fails with 0 before anything is changed when the parent is dead or `after` is not one of its
// children.
TreeViewControl::Item TreeViewControl::InsertItem(const std::string& text, Item parent, Item after)
{
    if (parent != kRoot && !Find(parent))
        return 0;
    std::vector<Item>& siblings = nodes[parent].children;
    auto at = siblings.end();
    if (after == kFirst)
        at = siblings.begin();
    else if (after != kLast) {
        at = std::find(siblings.begin(), siblings.end(), after);
        if (at == siblings.end())
            return 0;
        // vector::insert places before the iterator, so one step on puts the new item right behind
        // `after`.
        ++at;
    }
    Node node;
    node.text = text;
    node.parent = parent;
    node.alive = true;
    // The next index is the handle. Slots of deleted items are not filled again, so an old handle
    // cannot come to mean a new item until DeleteAllItems restarts the count at 1.
    const Item item = static_cast<Item>(nodes.size());
    siblings.insert(at, item); // before the push, which may move the vector
    nodes.push_back(std::move(node));
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return item;
}

bool TreeViewControl::DeleteItem(Item item)
{
    Node* node = Find(item);
    if (!node)
        return false;
    // The item must leave its parent's list while its own parent field is still intact; the loop
    // below wipes it.
    std::erase(nodes[node->parent].children, item);
    // A work list that grows while it is walked: each entry adds its children, so the whole
    // subtree is reached without recursion. The loop goes by index because the insertions may move
    // the list.
    std::vector<Item> gone{item};
    for (std::size_t i = 0; i < gone.size(); ++i) {
        Node& n = nodes[gone[i]];
        gone.insert(gone.end(), n.children.begin(), n.children.end());
        // A fresh node has alive false, which makes Find refuse the handle; its text and child
        // list go too, so the children had to be copied first.
        n = Node{};
    }
    // The selection or drop target may lie deep in the removed subtree, so the whole list is
    // searched and not just the item.
    if (std::find(gone.begin(), gone.end(), selected) != gone.end())
        selected = 0;
    if (std::find(gone.begin(), gone.end(), dropTarget) != gone.end())
        dropTarget = 0;
    // Fewer rows may remain than the scroll position assumes.
    SetScrollRow(top);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

void TreeViewControl::DeleteAllItems()
{
    // Handles start again at 1 after this, so those kept from before must be dropped by the
    // caller.
    nodes.assign(1, Node{});
    nodes[0].alive = true;
    selected = 0;
    dropTarget = 0;
    top = 0;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

int TreeViewControl::GetCount() const
{
    // Starts behind the root and skips the dead slots, so the result can be smaller than the
    // vector.
    return static_cast<int>(std::count_if(nodes.begin() + 1, nodes.end(), [](const Node& n) { return n.alive; }));
}

std::string TreeViewControl::GetItemText(Item item) const
{
    const Node* node = Find(item);
    return node ? node->text : std::string();
}

bool TreeViewControl::SetItemText(Item item, const std::string& text)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->text = text;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

std::intptr_t TreeViewControl::GetItemData(Item item) const
{
    const Node* node = Find(item);
    return node ? node->data : 0;
}

bool TreeViewControl::SetItemData(Item item, std::intptr_t data)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->data = data;
    return true;
}

bool TreeViewControl::SetItemImage(Item item, int image, int selectedImage)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->image = image;
    node->selectedImage = selectedImage;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

bool TreeViewControl::SetItemStateImage(Item item, int image)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->stateImage = image;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

// Any value other than TVSIL_STATE means the normal list. Only the pointer is kept, so the list
// must outlive its use here; null takes the pictures away. The former list is returned.
const TreeImageList* TreeViewControl::SetImageList(const TreeImageList* list, int which)
{
    const TreeImageList*& slot = which == TVSIL_STATE ? stateImages : images;
    const TreeImageList* before = slot;
    slot = list;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return before;
}

TreeViewControl::Item TreeViewControl::GetRootItem() const
{
    return nodes[0].children.empty() ? 0 : nodes[0].children.front();
}

TreeViewControl::Item TreeViewControl::GetChildItem(Item item) const
{
    // The root is allowed here, unlike in Find, and gives the first top-level item.
    if (item != kRoot && !Find(item))
        return 0;
    return nodes[item].children.empty() ? 0 : nodes[item].children.front();
}

TreeViewControl::Item TreeViewControl::GetNextSiblingItem(Item item) const
{
    const Node* node = Find(item);
    if (!node)
        return 0;
    const std::vector<Item>& siblings = nodes[node->parent].children;
    const auto at = std::find(siblings.begin(), siblings.end(), item);
    return at == siblings.end() || at + 1 == siblings.end() ? 0 : *(at + 1);
}

TreeViewControl::Item TreeViewControl::GetPrevSiblingItem(Item item) const
{
    const Node* node = Find(item);
    if (!node)
        return 0;
    const std::vector<Item>& siblings = nodes[node->parent].children;
    const auto at = std::find(siblings.begin(), siblings.end(), item);
    return at == siblings.end() || at == siblings.begin() ? 0 : *(at - 1);
}

// A top-level item gives 0, the same answer as for an item that does not exist.
TreeViewControl::Item TreeViewControl::GetParentItem(Item item) const
{
    const Node* node = Find(item);
    return node ? node->parent : 0;
}

bool TreeViewControl::ItemHasChildren(Item item) const
{
    const Node* node = Find(item);
    return node && !node->children.empty();
}

bool TreeViewControl::Expand(Item item, int action)
{
    Node* node = Find(item);
    if (!node || action < TVE_COLLAPSE || action > TVE_TOGGLE)
        return false;
    // Toggle opens a closed item and closes an open one; the other two actions set the state
    // whatever it was.
    const bool open = action == TVE_EXPAND || (action == TVE_TOGGLE && !node->expanded);
    node->expanded = open;
    // a closed parent's selected child gives the selection to the parent
    if (!open)
        for (Item up = selected; up; up = nodes[up].parent)
            if (nodes[up].parent == item) {
                // The walk up finds any depth: with C selected in A > B > C, closing A goes from C
                // to B, sees that B's parent is A, and selects A. Without this the selection would
                // sit on an item that has no row.
                selected = item;
                break;
            }
    // Closing removes rows, so the first row may now be past the last allowed one.
    SetScrollRow(top);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

bool TreeViewControl::IsExpanded(Item item) const
{
    const Node* node = Find(item);
    return node && node->expanded;
}

// Choosing the item already selected still scrolls and repaints, but neither calls
// OnSelectionChanging nor notifies the parent.
bool TreeViewControl::SelectItem(Item item)
{
    if (item && !Find(item))
        return false;
    const bool changed = item != selected;
    // Runs while `selected` still holds the old item, so an override can read both the old one and
    // the new.
    if (changed)
        OnSelectionChanging(item);
    // The virtual call above may have deleted the item, so it is looked up again before it is
    // stored.
    if (item && !Find(item))
        return false;
    selected = item;
    if (item)
        EnsureVisible(item);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    // Comes last, so a parent that asks in reply sees the new selection already in place.
    if (changed && IsCreated())
        NotifyParent(*this, TVN_SELCHANGED);
    return true;
}

bool TreeViewControl::EnsureVisible(Item item)
{
    if (!Find(item))
        return false;
    // The parents must be open before RowOf is asked, because it knows only the rows that open
    // parents show.
    for (Item up = nodes[item].parent; up; up = nodes[up].parent)
        nodes[up].expanded = true;
    const int row = RowOf(item);
    // A window not yet created, or lower than one row, reports 0 rows; counting it as 1 keeps the
    // sums below meaningful.
    const int fit = std::max(1, GetVisibleCount());
    // Scrolls no further than needed. With 5 rows fitting and row 3 on top, row 12 is beyond 3 +
    // 5, so the top becomes 12 - 5 + 1 = 8 and the item is the last full row.
    if (row < top)
        SetScrollRow(row);
    else if (row >= top + fit)
        SetScrollRow(row - fit + 1);
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
    return true;
}

bool TreeViewControl::SelectDropTarget(Item item)
{
    if (item && !Find(item))
        return false;
    if (item != dropTarget && IsCreated())
        InvalidateRect(*this, nullptr, true);
    dropTarget = item;
    return true;
}

bool TreeViewControl::SetItemState(Item item, std::uint32_t state, std::uint32_t mask)
{
    Node* node = Find(item);
    if (!node)
        return false;
    // Only the selected bit is kept; other bits in the mask are ignored, and without this bit in
    // the mask the item stays as it is.
    if (mask & TVIS_SELECTED) {
        const bool on = (state & TVIS_SELECTED) != 0;
        if (on != node->stateSelected && IsCreated())
            InvalidateRect(*this, nullptr, true);
        node->stateSelected = on;
    }
    return true;
}

std::uint32_t TreeViewControl::GetItemState(Item item, std::uint32_t mask) const
{
    const Node* node = Find(item);
    return node && node->stateSelected ? (TVIS_SELECTED & mask) : 0;
}

// Goes depth first, each item before its children, which is the order on screen. A closed item
// hides its whole subtree, even where items further down are marked expanded.
void TreeViewControl::AddRows(const std::vector<Item>& items, int level, std::vector<Row>& rows) const
{
    for (Item item : items) {
        rows.push_back({item, level});
        if (nodes[item].expanded)
            AddRows(nodes[item].children, level + 1, rows);
    }
}

// Built anew on each call, so a list held across an expand, insert or delete is out of date. The
// index in it is the row number that `top` counts in.
std::vector<TreeViewControl::Row> TreeViewControl::VisibleRows() const
{
    std::vector<Row> rows;
    AddRows(nodes[0].children, 0, rows);
    return rows;
}

int TreeViewControl::RowOf(Item item) const
{
    const std::vector<Row> rows = VisibleRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == item)
            return static_cast<int>(i);
    // Not only for unknown items: one under a closed parent has no row either.
    return -1;
}

// The client edge wins when both styles are set.
std::int32_t TreeViewControl::Border() const
{
    if (ExStyle() & styles::WS_EX_CLIENTEDGE)
        return 2;
    return (Style() & styles::WS_BORDER) ? 1 : 0;
}

// The tallest of text, pictures and state pictures decides for all rows. The floor of 2 * 4 + 3 =
// 11 leaves a pixel above and below the 9-pixel button, and keeps the height above zero for the
// divisions that use it.
std::int32_t TreeViewControl::GetRowHeight() const
{
    std::int32_t height = GetTextEngine().GetMetrics(WindowFont(*this)).height + 2;
    if (images)
        height = std::max(height, images->strip.Height());
    if (stateImages)
        height = std::max(height, stateImages->strip.Height());
    return std::max<std::int32_t>(height, 2 * kTreeButtonHalf + 3);
}

int TreeViewControl::GetVisibleCount() const
{
    if (!IsCreated())
        return 0;
    // Counts whole rows only: a client height of 100 with a border of 2 and rows of 18 gives 96 /
    // 18 = 5.
    return std::max<std::int32_t>(0, GetClientRect(*this).Height() - 2 * Border()) / GetRowHeight();
}

void TreeViewControl::SetScrollRow(int row)
{
    const int rows = static_cast<int>(VisibleRows().size());
    // The last full page is the limit: 20 rows with 5 fitting stop at 15, and a list that fits
    // entirely stays at 0.
    const int last = std::max(0, rows - std::max(1, GetVisibleCount()));
    const int clamped = std::clamp(row, 0, last);
    if (clamped == top)
        return;
    top = clamped;
    if (IsCreated())
        InvalidateRect(*this, nullptr, true);
}

// With lines at the root, a border of 2 and level 1, the start is 2 + 2 * 19 = 40 and the button's
// middle 40 - 9 = 31. Without them a level 0 button would fall outside the left edge, so Paint and
// HitTest both leave it out.
TreeViewControl::RowLayout TreeViewControl::Layout(const Row& row) const
{
    const bool rootLines = (Style() & styles::TVS_LINESATROOT) != 0;
    const std::int32_t start = Border() + (row.level + (rootLines ? 1 : 0)) * kIndent;
    RowLayout l{};
    l.buttonMiddle = start - kIndent / 2;
    l.stateLeft = start;
    const Node& node = nodes[row.item];
    std::int32_t x = start;
    // State pictures take room only in rows that have one, while the normal list below takes its
    // width in every row, so labels stay aligned even where an item has no picture.
    if (stateImages && node.stateImage >= 0)
        x += kTreeStateWidth;
    l.imageLeft = x;
    if (images)
        x += images->cellWidth + 1;
    l.labelLeft = x;
    l.labelRight = x + GetTextEngine().MeasureLine(WindowFont(*this), node.text).cx + 2 * kTreeLabelPad;
    return l;
}

TreeViewControl::Item TreeViewControl::HitTest(Point p, std::uint32_t* flags) const
{
    std::uint32_t where = TVHT_NOWHERE;
    Item found = 0;
    const Rect client = GetClientRect(*this);
    const std::vector<Row> rows = VisibleRows();
    const std::int32_t height = GetRowHeight();
    // The division below rounds toward zero, so without the border test a point just above the
    // first row would count as being on it.
    if (client.Contains(p) && p.y >= Border()) {
        const int index = top + (p.y - Border()) / height;
        if (index >= 0 && index < static_cast<int>(rows.size())) {
            const Row& row = rows[static_cast<std::size_t>(index)];
            const RowLayout l = Layout(row);
            found = row.item;
            // The same conditions under which Paint draws the button, so a button that is not
            // drawn cannot be hit.
            const bool hasButton = (Style() & styles::TVS_HASBUTTONS) && !nodes[row.item].children.empty() &&
                                   (row.level > 0 || (Style() & styles::TVS_LINESATROOT));
            // Tested before the indent because the button lies inside it. The later tests run from
            // left to right, each relying on the ones before having failed.
            if (hasButton && std::abs(p.x - l.buttonMiddle) <= kTreeButtonHalf &&
                std::abs(p.y - (Border() + (index - top) * height + height / 2)) <= kTreeButtonHalf)
                where = TVHT_ONITEMBUTTON;
            else if (p.x < l.stateLeft)
                where = TVHT_ONITEMINDENT;
            else if (p.x < l.imageLeft)
                where = TVHT_ONITEMSTATEICON;
            else if (p.x < l.labelLeft)
                where = TVHT_ONITEMICON;
            else if (p.x < l.labelRight)
                where = TVHT_ONITEMLABEL;
            else
                where = TVHT_ONITEMRIGHT;
        }
    }
    if (flags)
        *flags = where;
    return found;
}

// A last row that is only partly shown counts as not in view, and `rect` is left untouched on
// false.
bool TreeViewControl::GetItemRect(Item item, Rect& rect, bool labelOnly) const
{
    const int row = RowOf(item);
    if (row < 0 || row < top || row >= top + std::max(1, GetVisibleCount()))
        return false;
    const std::int32_t y = Border() + (row - top) * GetRowHeight();
    const Rect client = GetClientRect(*this);
    if (!labelOnly) {
        rect = {client.left + Border(), y, client.right - Border(), y + GetRowHeight()};
        return true;
    }
    const RowLayout l = Layout(VisibleRows()[static_cast<std::size_t>(row)]);
    rect = {l.labelLeft, y, l.labelRight, y + GetRowHeight()};
    return true;
}

// An index of -1 or past the strip draws nothing. Cell 2 of a strip with 16-pixel cells is copied
// from x 32 to 48.
void TreeViewControl::DrawPicture(DeviceContext& dc, const TreeImageList* list, int index, std::int32_t x,
                                  std::int32_t y) const
{
    if (!list || index < 0 || index >= list->Count())
        return;
    const std::int32_t h = list->strip.Height();
    dc.TransparentBlt({x, y, x + list->cellWidth, y + h}, list->strip,
                      {index * list->cellWidth, 0, (index + 1) * list->cellWidth, h}, list->transparent);
}

void TreeViewControl::Paint(DeviceContext& dc)
{
    const Rect client = GetClientRect(*this);
    dc.FillRect(client, GetSysColor(COLOR_WINDOW));
    const std::int32_t b = Border();
    if (b == 2) {
        Rect edge = client;
        dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    } else if (b == 1) {
        dc.FrameRect(client, GetSysColor(COLOR_WINDOWTEXT));
    }
    const Rect inside = client.Inflate(-b, -b);
    // The saved state is put back at the end, so the clip, font and colours set here do not leak
    // to the caller. The border is drawn before the clip, which would cut it off.
    dc.SaveDC();
    dc.IntersectClipRect(inside);
    dc.SelectFont(WindowFont(*this));
    dc.SetBkMode(BkMode::Transparent);
    const std::vector<Row> rows = VisibleRows();
    const std::int32_t height = GetRowHeight();
    const bool focused = GetFocus() == this;
    const bool showSelection = focused || (Style() & styles::TVS_SHOWSELALWAYS) != 0;
    const bool lines = (Style() & styles::TVS_HASLINES) != 0;
    const bool buttons = (Style() & styles::TVS_HASBUTTONS) != 0;
    const bool rootLines = (Style() & styles::TVS_LINESATROOT) != 0;
    const Color lineColour = GetSysColor(COLOR_3DSHADOW);
    // a line across or down, every other pixel
    const auto dotted = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        // The parity of x + y and not a count from the start decides, so pieces drawn by
        // neighbouring rows join without a break in the pattern.
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::int32_t y = y0; y <= y1; ++y)
                if (((x + y) & 1) == 0)
                    dc.SetPixel(x, y, lineColour);
    };
    // the last child of each parent ends its vertical line at its own row
    const auto isLast = [&](Item item) {
        const std::vector<Item>& siblings = nodes[nodes[item].parent].children;
        return !siblings.empty() && siblings.back() == item;
    };
    for (int index = top; index < static_cast<int>(rows.size()); ++index) {
        // Rows start at the scroll position; the one cut by the lower edge is still drawn, and the
        // clip trims it.
        const std::int32_t y = b + (index - top) * height;
        if (y >= inside.bottom)
            break;
        const Row& row = rows[static_cast<std::size_t>(index)];
        const Node& node = nodes[row.item];
        const RowLayout l = Layout(row);
        const std::int32_t middle = y + height / 2;
        const bool drawnAtLevel = row.level > 0 || rootLines;
        if (lines && drawnAtLevel) {
            dotted(l.buttonMiddle, middle, l.stateLeft - 1, middle);
            dotted(l.buttonMiddle, y, l.buttonMiddle, isLast(row.item) ? middle : y + height - 1);
            // the lines of the ancestors that still have children below
            Item up = node.parent;
            // Level and ancestor climb together, one column to the left per step. A row at level 2
            // draws columns 1 and 0 with lines at the root, only column 1 without them.
            for (int level = row.level - 1; level >= (rootLines ? 0 : 1) && up; --level, up = nodes[up].parent)
                if (!isLast(up)) {
                    // The formula Layout uses for the button's middle, so the line runs straight
                    // through the ancestor's button column.
                    const std::int32_t x = b + (level + (rootLines ? 1 : 0)) * kIndent - kIndent / 2;
                    dotted(x, y, x, y + height - 1);
                }
        }
        if (buttons && drawnAtLevel && !node.children.empty()) {
            const Rect box{l.buttonMiddle - kTreeButtonHalf, middle - kTreeButtonHalf, l.buttonMiddle + kTreeButtonHalf + 1,
                           middle + kTreeButtonHalf + 1};
            // Filled first to blank the dotted lines that cross behind the button.
            dc.FillRect(box, GetSysColor(COLOR_WINDOW));
            dc.FrameRect(box, lineColour);
            dc.FillRect({box.left + 2, middle, box.right - 2, middle + 1}, GetSysColor(COLOR_WINDOWTEXT));
            // The bar across is there in both states; the upright one turns the minus into a plus
            // for a closed item.
            if (!node.expanded)
                dc.FillRect({l.buttonMiddle, box.top + 2, l.buttonMiddle + 1, box.bottom - 2},
                            GetSysColor(COLOR_WINDOWTEXT));
        }
        // The drop target is marked even without focus, when the selection may be hidden.
        const bool isSelected =
            (showSelection && (row.item == selected || node.stateSelected)) || row.item == dropTarget;
        if (stateImages && node.stateImage >= 0)
            DrawPicture(dc, stateImages, node.stateImage, l.stateLeft, y + (height - stateImages->strip.Height()) / 2);
        if (images)
            DrawPicture(dc, images, isSelected && node.selectedImage >= 0 ? node.selectedImage : node.image,
                        l.imageLeft, y + (height - images->strip.Height()) / 2);
        const Rect label{l.labelLeft, y, l.labelRight, y + height};
        if (isSelected)
            dc.FillRect(label, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        // Must follow the same focus test as the fill above, since highlight text is meant for the
        // highlight colour only.
        dc.SetTextColor(GetSysColor(isSelected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        Rect text{label.left + kTreeLabelPad, y, label.right, y + height};
        dc.DrawText(node.text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    dc.RestoreDC(-1);
}

void TreeViewControl::OnLeftDown(Point p)
{
    // Any press takes the focus, even one on empty space that hits no item.
    if (GetFocus() != this)
        SetFocus(this);
    std::uint32_t where = 0;
    const Item item = HitTest(p, &where);
    if (!item)
        return;
    // A press in the indent beside the button does neither.
    if (where == TVHT_ONITEMBUTTON)
        Expand(item, TVE_TOGGLE);
    else if (where & (TVHT_ONITEM | TVHT_ONITEMRIGHT))
        SelectItem(item);
}

void TreeViewControl::KeyDown(std::uint16_t key)
{
    const std::vector<Row> rows = VisibleRows();
    if (rows.empty())
        return;
    // With nothing selected the row is -1, so Down and Up both go to row 0, while Left and Right
    // leave it at -1 and select nothing.
    int row = selected ? RowOf(selected) : -1;
    switch (key) {
    case vk::Down: row = std::min(static_cast<int>(rows.size()) - 1, row + 1); break;
    case vk::Up: row = std::max(0, row - 1); break;
    case vk::Home: row = 0; break;
    case vk::End: row = static_cast<int>(rows.size()) - 1; break;
    case vk::Right:
        if (selected && ItemHasChildren(selected) && !IsExpanded(selected)) {
            Expand(selected, TVE_EXPAND);
            // Returns because `rows` was built before the item opened and no longer matches.
            return;
        }
        break;
    case vk::Left:
        if (selected && IsExpanded(selected)) {
            Expand(selected, TVE_COLLAPSE);
            return;
        }
        // A top-level item has parent 0 and keeps its own row, so Left only brings it back into
        // view.
        if (selected && nodes[selected].parent)
            row = RowOf(nodes[selected].parent);
        break;
    default: return;
    }
    if (row >= 0)
        SelectItem(rows[static_cast<std::size_t>(row)].item);
}

LResult TreeViewControl::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown:
        OnLeftDown(MousePoint(lParam));
        return 0;
    case msg::LButtonDblClk: {
        std::uint32_t where = 0;
        // TVHT_ONITEM covers the picture, state picture and label, so a double click on the
        // button, the indent or the space to the right does nothing here.
        if (const Item item = HitTest(MousePoint(lParam), &where); item && (where & TVHT_ONITEM))
            Expand(item, TVE_TOGGLE);
        return 0;
    }
    case msg::KeyDown:
        KeyDown(static_cast<std::uint16_t>(wParam));
        return 0;
    case msg::MouseWheel: {
        // The high word is signed: a positive turn, away from the user, scrolls up. Only its sign
        // counts, so each message moves three rows, held in range by SetScrollRow.
        const auto delta = static_cast<std::int16_t>(HighWord(wParam));
        SetScrollRow(top + (delta > 0 ? -kTreeWheelRows : kTreeWheelRows));
        return 0;
    }
    case msg::SetFocus:
    case msg::KillFocus:
        // The selection changes colour, or disappears without TVS_SHOWSELALWAYS, when the focus
        // comes or goes.
        InvalidateRect(*this, nullptr, true);
        return 0;
    default:
        return DialogItemWindow::WindowProc(message, wParam, lParam);
    }
}

} // namespace platform
