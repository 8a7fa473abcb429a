#include "ksui/controls/KSTreeCtrl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"

#include "platform/dc.h"
#include "platform/image.h"

#include <algorithm>

namespace {

constexpr int kTreeCtrlRowExtra = 4;
constexpr int kIndent = 13;
constexpr int kExpanderWidth = 8;
constexpr int kExpandedWidth = 26;
constexpr int kHitStep = 24 + 7;

// What measures when no drawing is under way.
struct TreeCtrlScreenDC {
    platform::Image image{1, 1};
    platform::DeviceContext dc{image};
};

} // namespace

// ---- items ----

int KSTreeCtrlItem::CountParents() const
{
    int n = 0;
    for (const KSTreeCtrlItem* p = parent; p; p = p->parent)
        ++n;
    return n;
}

KSTreeCtrlItem::Iterator KSTreeCtrlItem::FindChild(const KSTreeCtrlItem* child)
{
    return std::find(children.begin(), children.end(), child);
}

KSTreeCtrlItem::Iterator KSTreeCtrlItem::PositionInParent() { return parent->FindChild(this); }

void KSTreeCtrlItem::InsertItem(KSTreeCtrlItem* child)
{
    child->parent = this;
    children.push_back(child);
}

void KSTreeCtrlItem::RemoveItem(Iterator position) { children.erase(position); }

void KSTreeCtrlItem::RemoveFromParent() { parent->RemoveItem(PositionInParent()); }

KSTreeCtrlItem* KSTreeCtrlItem::NextSibling() const
{
    if (!parent)
        return nullptr;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    if (it == parent->children.end() || ++it == parent->children.end())
        return nullptr;
    return *it;
}

KSTreeCtrlItem* KSTreeCtrlItem::PreviousSibling() const
{
    if (!parent)
        return nullptr;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    if (it == parent->children.begin() || it == parent->children.end())
        return nullptr;
    return *--it;
}

KSTreeCtrlItem* KSTreeCtrlItem::NextAfterBranch() const
{
    for (const KSTreeCtrlItem* a = this; a; a = a->parent)
        if (KSTreeCtrlItem* next = a->NextSibling())
            return next;
    return nullptr;
}

KSTreeCtrlItem* KSTreeCtrlItem::NextItem() const
{
    return children.empty() ? NextAfterBranch() : children.front();
}

KSTreeCtrlItem* KSTreeCtrlItem::NextVisibleItem() const
{
    return children.empty() || !expanded ? NextAfterBranch() : children.front();
}

bool KSTreeCtrlItem::IsChildOf(const KSTreeCtrlItem* item) const
{
    for (const KSTreeCtrlItem* p = parent; p; p = p->parent)
        if (p == item)
            return true;
    return false;
}

// ---- the tree ----

KSTreeCtrl::KSTreeCtrl()
{
    font.height = 14;
    font.weight = 400;
    font.faceName = "Microsoft Sans Serif";
    TreeCtrlScreenDC screen;
    screen.dc.SelectFont(font);
    platform::Rect r{0, 0, 0, 0};
    screen.dc.DrawText("Dummy Text", r,
                       platform::DT_CALCRECT | platform::DT_NOPREFIX | platform::DT_SINGLELINE | platform::DT_VCENTER);
    rowHeight = std::max(r.Height(), 10) + 2;
}

KSTreeCtrl::~KSTreeCtrl()
{
    while (root.NumberOfChildren() > 0) {
        KSTreeCtrlItem* child = *root.ChildItemsBegin();
        child->RemoveFromParent();
        DestroyBranch(child);
    }
}

bool KSTreeCtrl::Create(const platform::Rect& rect, KSContainerControl* parent, std::uint32_t id)
{
    firstItem = nullptr;
    KSControl::Create(rect, parent, "Tree", id);
    CreateScrollBars();
    return true;
}

void KSTreeCtrl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    firstItem = nullptr;
    KSControl::ReplaceControl(parent, control);
    CreateScrollBars();
}

void KSTreeCtrl::CreateScrollBars()
{
    const platform::Rect c = GetClientRect();
    const platform::Rect s = c.Offset(c.left, c.top).Inflate(-1, -1);
    vertical = new KSScrollBarControl;
    vertical->Create({s.right - KSScrollBarControl::GetDefaultWidth(), s.top, s.right,
                      s.bottom - KSScrollBarHorizontalControl::GetDefaultHeight()},
                     this);
    layoutValid = false;
    horizontal = new KSScrollBarHorizontalControl;
    horizontal->Create({s.left, s.bottom - KSScrollBarHorizontalControl::GetDefaultHeight(),
                        s.right - KSScrollBarControl::GetDefaultWidth(), s.bottom},
                       this);
    layoutValid = false;
}

bool KSTreeCtrl::IsTransparent() { return false; }

void KSTreeCtrl::Redraw(platform::DeviceContext& dc) { KSControl::Redraw(dc); }

platform::Rect KSTreeCtrl::ListArea()
{
    platform::Rect a = GetClientRect().Inflate(-1, -1);
    a.right -= KSScrollBarControl::GetDefaultWidth();
    a.bottom -= KSScrollBarHorizontalControl::GetDefaultHeight();
    return a;
}

int KSTreeCtrl::MeasureItem(KSTreeCtrlItem*) { return rowHeight; }

KSTreeCtrlItem* KSTreeCtrl::InsertItem(const std::string& text, KSTreeCtrlItem* parent, int image)
{
    KSTreeCtrlItem* item = CreateTreeItem();
    item->SetText(text);
    item->SetImage(image);
    AddItem(item, parent);
    return item;
}

void KSTreeCtrl::AddItem(KSTreeCtrlItem* item, KSTreeCtrlItem* parent)
{
    parent->InsertItem(item);
    if (!firstItem)
        firstItem = item;
    layoutValid = false;
    Invalidate();
}

void KSTreeCtrl::RemoveItem(KSTreeCtrlItem* item)
{
    if (!item || !item->ParentItem())
        return;
    // nothing may point into the branch once it is deleted
    const bool holdsFirst = firstItem && (firstItem == item || firstItem->IsChildOf(item));
    if (selected && (selected == item || selected->IsChildOf(item)))
        selected = nullptr;
    item->RemoveFromParent();
    if (holdsFirst)
        firstItem = root.NumberOfChildren() > 0 ? *root.ChildItemsBegin() : nullptr;
    DestroyBranch(item);
    layoutValid = false;
    Invalidate();
}

void KSTreeCtrl::DestroyBranch(KSTreeCtrlItem* item)
{
    for (auto it = item->ChildItemsBegin(); it != item->ChildItemsEnd(); ++it)
        DestroyBranch(*it);
    DestroyTreeItem(item);
}

void KSTreeCtrl::Clear(KSTreeCtrlItem* item)
{
    while (item->NumberOfChildren() > 0) {
        KSTreeCtrlItem* child = *item->ChildItemsBegin();
        child->RemoveFromParent();
        DestroyBranch(child);
    }
    firstItem = nullptr;
    selected = nullptr;
    layoutValid = false;
    Invalidate();
}

KSTreeCtrlItem* KSTreeCtrl::CreateTreeItem() { return new KSTreeCtrlItem; }

void KSTreeCtrl::DestroyTreeItem(KSTreeCtrlItem* item) { delete item; }

void KSTreeCtrl::PostNcDestroy()
{
    Clear(&root);
    Destroy();
}

void KSTreeCtrl::ExpandItem(KSTreeCtrlItem* item)
{
    if (item->IsExpanded() || !item->IsExpandable())
        return;
    item->SetExpanded(true);
    layoutValid = false;
    Invalidate();
}

void KSTreeCtrl::CollapseItem(KSTreeCtrlItem* item)
{
    if (!item->IsExpanded())
        return;
    if (firstItem && firstItem->IsChildOf(item))
        firstItem = item;
    item->SetExpanded(false);
    layoutValid = false;
    Invalidate();
}

void KSTreeCtrl::ToggleItem(KSTreeCtrlItem* item)
{
    if (item->IsExpanded())
        CollapseItem(item);
    else
        ExpandItem(item);
}

void KSTreeCtrl::OnTreeChanged(KSTreeCtrlItem*) {}
void KSTreeCtrl::OnSelectForce(KSTreeCtrlItem*) {}
void KSTreeCtrl::OnDoubleClickForce(KSTreeCtrlItem*) {}
void KSTreeCtrl::Initialise() {}

void KSTreeCtrl::SetSelectedItem(KSTreeCtrlItem* item)
{
    selected = item;
    Invalidate();
}

KSTreeCtrlItem KSTreeCtrl::GetSelectedItemValue() const { return selected ? *selected : KSTreeCtrlItem(); }

int KSTreeCtrl::OffsetOfText(const std::string& text)
{
    int y = 0;
    for (KSTreeCtrlItem* i = firstItem; i && i->Text() != text; i = i->NextVisibleItem())
        y += MeasureItem(i) + kTreeCtrlRowExtra;
    return y;
}

void KSTreeCtrl::SetSelectedItem(const std::string& text)
{
    KSTreeCtrlItem* found = firstItem;
    for (KSTreeCtrlItem* i = firstItem; i; i = i->NextVisibleItem())
        if (i->Text() == text) {
            found = i;
            break;
        }
    // an empty tree has nothing to select
    SetScrollPosition(found ? OffsetOfText(found->Text()) : 0);
    selected = found;
    Invalidate();
}

void KSTreeCtrl::SetSelectedItemOnMap(KSTreeCtrlItem* item, bool)
{
    selected = nullptr;
    if (item)
        for (KSTreeCtrlItem* i = firstItem; i; i = i->NextItem())
            if (i->Text() == item->Text()) {
                selected = i;
                break;
            }
    Invalidate();
}

int KSTreeCtrl::GetScrollPosition() const { return vertical ? vertical->GetScrollValue() : 0; }

void KSTreeCtrl::SetScrollPosition(int position)
{
    if (!vertical)
        return;
    // rows added or opened since the last drawing would otherwise be clamped to the old range
    UpdateLayout();
    vertical->SetScrollValue(position);
    Invalidate();
}

void KSTreeCtrl::EnsureItemIsVisible(KSTreeCtrlItem* item)
{
    if (!item || !vertical)
        return;
    for (KSTreeCtrlItem* a = item->ParentItem(); a; a = a->ParentItem())
        ExpandItem(a);
    const int pitch = MeasureItem(firstItem) + kTreeCtrlRowExtra;
    const int y = OffsetOfText(item->Text());
    const int pos = std::max(y - pitch, 0);
    const int view = GetClientRect().Height() - 2 - KSScrollBarHorizontalControl::GetDefaultHeight();
    const int s = GetScrollPosition();
    if (pos < s || pos + pitch > s + view - pitch)
        SetScrollPosition(pos);
}

KSTreeCtrlItem* KSTreeCtrl::GetItemFromPoint(platform::Point p)
{
    UpdateLayout();
    const int width = GetClientRect().Inflate(-1, -1).Width() - KSScrollBarControl::GetDefaultWidth();
    platform::Rect row{0, -GetScrollPosition(), width, -GetScrollPosition()};
    for (KSTreeCtrlItem* i = firstItem; i; i = i->NextVisibleItem()) {
        int d = i->CountParents();
        if (d == 1)
            d = 0;
        if (p.x >= kIndent * d && p.x < kIndent * d + kExpanderWidth)
            expanderHit = true;
        row.bottom += MeasureItem(i) + kTreeCtrlRowExtra;
        if (row.Contains(p))
            return i;
        row.top = row.bottom;
    }
    return nullptr;
}

KSTreeCtrlItem* KSTreeCtrl::HitTest(platform::Point p)
{
    if (!firstItem || !vertical || !horizontal)
        return nullptr;
    if (p.x > vertical->GetControlRect().left || p.y > horizontal->GetControlRect().top)
        return nullptr;
    int y = 0;
    for (KSTreeCtrlItem* i = firstItem; i; i = i->NextVisibleItem()) {
        y += kHitStep;
        if (y > p.y)
            return i;
    }
    return nullptr;
}

KSControl* KSTreeCtrl::GetControlFromPoint(platform::Point p)
{
    // the hit test looks at rows only, not at whether the point is in the tree at all
    if (!KSControl::GetControlFromPoint(p))
        return nullptr;
    if (HitTest(p))
        return this;
    return KSContainerControl::GetControlFromPoint(p);
}

void KSTreeCtrl::OnLButtonDown(platform::Point p)
{
    expanderHit = false;
    KSTreeCtrlItem* item = GetItemFromPoint(p);
    SetSelectedItem(item);
    OnSelectForce(item);
    if (expanderHit && item)
        ToggleItem(item);
}

void KSTreeCtrl::OnLButtonDblClick(platform::Point p)
{
    expanderHit = false;
    KSTreeCtrlItem* item = GetItemFromPoint(p);
    SetSelectedItem(item);
    if (expanderHit && item)
        ToggleItem(item);
    else
        OnDoubleClickForce(item);
}

void KSTreeCtrl::OnMouseWheel(platform::Point p, MouseWheelDirectionType direction)
{
    if (!vertical)
        return;
    UpdateLayout();
    vertical->OnMouseWheel(p, direction);
}

void KSTreeCtrl::UpdateLayout()
{
    if (layoutValid || !vertical || !horizontal)
        return;
    const int v = vertical->GetScrollValue();
    const int hv = horizontal->GetScrollValue();
    const int pitch = MeasureItem(firstItem) + kTreeCtrlRowExtra;
    const platform::Rect a = ListArea();
    int width = a.Width();
    int height = 0;
    for (KSTreeCtrlItem* i = firstItem; i; i = i->NextVisibleItem()) {
        height += pitch;
        if (i->IsExpandable() && i->IsExpanded())
            width += kExpandedWidth;
    }
    height = std::max(height, a.Height());
    vertical->SetScrollParams(0, height, a.Height(), pitch, v);
    horizontal->SetScrollParams(0, width, a.Width(), 15, hv);
    layoutValid = true;
}

void KSTreeCtrl::Draw(platform::DeviceContext& dc)
{
    platform::LogFont stock;
    CreateFontA(stock);
    const platform::LogFont previous = dc.SelectFont(stock);
    const platform::Rect c = GetClientRect();
    dc.Draw3dRect(c, 0x102020, 0x102020);
    KSGraphics::DrawPanelBackground(&dc, c.Inflate(-1, -1));
    UpdateLayout();
    const platform::Rect a = ListArea();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(a);
    dc.SetTextColor(0xC0FFFF);
    dc.SetBkMode(platform::BkMode::Transparent);
    const int hv = horizontal ? horizontal->GetScrollValue() : 0;
    platform::Rect row{-hv, -GetScrollPosition(), -hv + a.Width(), -GetScrollPosition()};
    for (KSTreeCtrlItem* i = firstItem; i; i = i->NextVisibleItem()) {
        const int pitch = MeasureItem(i) + kTreeCtrlRowExtra;
        row.bottom += pitch;
        // the connectors reach about a row above and below; beyond that all is clipped away
        if (row.bottom + pitch > a.top && row.top - pitch < a.bottom)
            DrawItem(dc, {row.left + 1, row.top + 2, row.right - 1, row.bottom - 2}, i, a);
        else if (row.top - pitch >= a.bottom)
            break;
        row.top = row.bottom;
    }
    dc.RestoreDC(saved);
    KSContainerControl::Draw(dc);
    dc.SelectFont(previous);
}

void KSTreeCtrl::DrawItem(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item,
                          const platform::Rect& area)
{
    if (item == selected)
        dc.FillRect({r.left - 1, r.top - 2, area.right + 1, r.bottom + 2}, 0x000000);
    const int d = item->CountParents();
    if (d >= 2)
        r.left += kIndent * d;
    const int h = r.Height();
    const int h2 = h / 2;
    const platform::Point p{r.left - 14, r.top};
    DrawParentLine(dc, {p.x + 4, p.y + h2}, {p.x + 28, p.y + h2});
    const int above = item->PreviousSibling() ? h2 + 3 : h2 + 1;
    DrawParentLine(dc, {p.x + 4, p.y - above}, {p.x + 4, p.y + h2});
    platform::Point q{p.x - 9, p.y - (h2 + 1)};
    for (KSTreeCtrlItem* a = item->ParentItem(); a; a = a->ParentItem()) {
        if (a->NextSibling())
            DrawParentLine(dc, q, {q.x, q.y + h + 3});
        q.x -= kIndent;
    }
    DrawItemContent(dc, r, item);
}

void KSTreeCtrl::DrawItemContent(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item)
{
    const platform::LogFont previous = dc.SelectFont(font);
    dc.DrawText(item->Text(), r, platform::DT_CENTER | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
    dc.SelectFont(previous);
}

void KSTreeCtrl::DrawParentLine(platform::DeviceContext& dc, platform::Point from, platform::Point to)
{
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

void KSTreeCtrl::DrawExpandButton(platform::DeviceContext& dc, platform::Point p, bool)
{
    dc.FillRect({p.x, p.y, p.x + 5, p.y + 5}, 0x000000);
}

void KSTreeCtrl::CreateFontA(platform::LogFont& result) { result = platform::GetStockFont(platform::ANSI_VAR_FONT); }

int KSTreeCtrl::OnEraseBkgnd(platform::DeviceContext& dc)
{
    dc.FillRect(GetClientRect(), 0x00FFFFFF);
    return 1;
}

void KSTreeCtrl::PreserveStructure()
{
    if (!firstItem)
        return;
    preservedFirstExpanded = firstItem->IsExpanded();
    preserved.clear();
    for (KSTreeCtrlItem* s = firstItem; s; s = s->NextSibling()) {
        preserved.push_back(*s);
        for (auto it = s->ChildItemsBegin(); it != s->ChildItemsEnd(); ++it)
            preserved.push_back(**it);
    }
}

void KSTreeCtrl::RestoreBranch(KSTreeCtrlItem* item)
{
    for (const KSTreeCtrlItem& copy : preserved)
        if (copy.Text() == item->Text()) {
            item->SetExpanded(copy.IsExpanded());
            break;
        }
    for (auto it = item->ChildItemsBegin(); it != item->ChildItemsEnd(); ++it)
        RestoreBranch(*it);
}

void KSTreeCtrl::RestoreStructure()
{
    if (!firstItem)
        return;
    firstItem->SetExpanded(preservedFirstExpanded);
    for (KSTreeCtrlItem* s = firstItem; s; s = s->NextSibling())
        RestoreBranch(s);
    layoutValid = false;
    Invalidate();
}
