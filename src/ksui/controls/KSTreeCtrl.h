#pragma once
// The library's owner-drawn tree: items under an invisible root, one row each
// with connector lines, expanded and collapsed per item, scrolled both ways and
// with one selected item. Subclasses draw their own item content and act in the
// hooks; the tree itself notifies nobody.
#include "ksui/frame/KSContainerControl.h"

#include "platform/geom.h"
#include "platform/text.h"

#include <cstdint>
#include <list>
#include <string>

class KSScrollBarControl;
class KSScrollBarHorizontalControl;

class KSTreeCtrlItem {
public:
    using ChildList = std::list<KSTreeCtrlItem*>;
    using Iterator = ChildList::iterator;

    // Copies carry the child pointers too but own nothing.
    KSTreeCtrlItem() = default;
    KSTreeCtrlItem(const KSTreeCtrlItem&) = default;
    KSTreeCtrlItem& operator=(const KSTreeCtrlItem&) = default;

    std::string Text() const { return text; }
    void SetText(const std::string& value) { text = value; }
    platform::Color GetTextColor() const { return textColor; }
    void SetTextColor(platform::Color value) { textColor = value; }
    int Image() const { return image; }
    void SetImage(int value) { image = value; }
    bool IsExpanded() const { return expanded; }
    void SetExpanded(bool value) { expanded = value; }
    bool IsExpandable() const { return !children.empty(); }
    KSTreeCtrlItem* ParentItem() const { return parent; }
    int NumberOfChildren() const { return static_cast<int>(children.size()); }
    // 0 for the root, 1 for a top-level item.
    int CountParents() const;

    Iterator ChildItemsBegin() { return children.begin(); }
    Iterator ChildItemsEnd() { return children.end(); }
    Iterator FindChild(const KSTreeCtrlItem* child);
    // The parent must exist.
    Iterator PositionInParent();

    void InsertItem(KSTreeCtrlItem* child);
    // The item is not deleted.
    void RemoveItem(Iterator position);
    // The parent must exist.
    void RemoveFromParent();

    KSTreeCtrlItem* NextSibling() const;
    KSTreeCtrlItem* PreviousSibling() const;
    // Pre-order over everything below and after this item.
    KSTreeCtrlItem* NextItem() const;
    // The same, entering only expanded items.
    KSTreeCtrlItem* NextVisibleItem() const;
    // True when item is an ancestor at any level.
    bool IsChildOf(const KSTreeCtrlItem* item) const;

private:
    KSTreeCtrlItem* NextAfterBranch() const;

    std::string text;
    platform::Color textColor = 0;
    int image = 0;
    bool expanded = true;
    KSTreeCtrlItem* parent = nullptr;
    ChildList children;
};

class KSTreeCtrl : public KSContainerControl {
public:
    KSTreeCtrl();
    // Deletes every item.
    ~KSTreeCtrl() override;

    bool Create(const platform::Rect& rect, KSContainerControl* parent, std::uint32_t id);
    KSControl* GetControlFromPoint(platform::Point p) override;
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    // The whole tree, never only its children.
    void Redraw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonDblClick(platform::Point p) override;
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override;
    bool IsTransparent() override;

    virtual void ExpandItem(KSTreeCtrlItem* item);
    // Moves the first item up to item when it would be hidden.
    virtual void CollapseItem(KSTreeCtrlItem* item);
    virtual void ToggleItem(KSTreeCtrlItem* item);
    virtual void DrawItemContent(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item);
    // Hooks, empty here: the library calls only the selection and double-click ones.
    virtual void OnTreeChanged(KSTreeCtrlItem* item);
    virtual void OnSelectForce(KSTreeCtrlItem* item);
    virtual void OnDoubleClickForce(KSTreeCtrlItem* item);
    virtual void Initialise();

    KSTreeCtrlItem* RootItem() { return &root; }
    // parent must not be null: RootItem() for a top-level item.
    KSTreeCtrlItem* InsertItem(const std::string& text, KSTreeCtrlItem* parent, int image);
    void AddItem(KSTreeCtrlItem* item, KSTreeCtrlItem* parent);
    // Removes and deletes the item's branch. A first item inside it becomes the
    // first remaining top-level item, a selection inside it none.
    void RemoveItem(KSTreeCtrlItem* item);
    KSTreeCtrlItem* GetFirstItem() const { return firstItem; }

    void SetSelectedItem(KSTreeCtrlItem* item);
    // The first visible item of that text, else the first item, scrolled to the top.
    void SetSelectedItem(const std::string& text);
    // The first item of the item's text anywhere in the tree, without scrolling.
    void SetSelectedItemOnMap(KSTreeCtrlItem* item, bool unused);
    KSTreeCtrlItem* GetSelectedItem() const { return selected; }
    KSTreeCtrlItem GetSelectedItemValue() const;

    int GetScrollPosition() const;
    void SetScrollPosition(int position);
    void EnsureItemIsVisible(KSTreeCtrlItem* item);
    // The visible item whose row holds p; notes a click in an expander strip.
    KSTreeCtrlItem* GetItemFromPoint(platform::Point p);
    // Whether p belongs to the rows rather than to a scroll bar.
    KSTreeCtrlItem* HitTest(platform::Point p);
    int MeasureItem(KSTreeCtrlItem* item);
    bool WasExpanderHit() const { return expanderHit; }

    // Keeps the expanded flags of the top two levels, matched by text on restore.
    void PreserveStructure();
    void RestoreStructure();

    void DrawItem(platform::DeviceContext& dc, platform::Rect r, KSTreeCtrlItem* item, const platform::Rect& area);

    KSScrollBarControl* GetVerticalScrollBar() const { return vertical; }
    KSScrollBarHorizontalControl* GetHorizontalScrollBar() const { return horizontal; }

protected:
    void Clear(KSTreeCtrlItem* item);
    virtual KSTreeCtrlItem* CreateTreeItem();
    virtual void DestroyTreeItem(KSTreeCtrlItem* item);
    void PostNcDestroy();
    void DrawParentLine(platform::DeviceContext& dc, platform::Point from, platform::Point to);
    void DrawExpandButton(platform::DeviceContext& dc, platform::Point p, bool unused);
    void CreateFontA(platform::LogFont& font);
    int OnEraseBkgnd(platform::DeviceContext& dc);

private:
    void CreateScrollBars();
    void DestroyBranch(KSTreeCtrlItem* item);
    platform::Rect ListArea();
    // Scroll ranges from the visible rows, when they changed.
    void UpdateLayout();
    // The rows above the first visible row of that text, in pixels.
    int OffsetOfText(const std::string& text);
    void RestoreBranch(KSTreeCtrlItem* item);

    int rowHeight = 0;
    bool expanderHit = false;
    KSScrollBarControl* vertical = nullptr;
    KSScrollBarHorizontalControl* horizontal = nullptr;
    bool layoutValid = false;
    KSTreeCtrlItem root;
    std::list<KSTreeCtrlItem> preserved;
    KSTreeCtrlItem* selected = nullptr;
    KSTreeCtrlItem* firstItem = nullptr;
    bool preservedFirstExpanded = false;
    platform::LogFont font;
};
