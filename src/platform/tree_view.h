#pragma once
// "SysTreeView32": a tree of text items, each with a word of data, drawn with
// lines and expand buttons, an optional picture and state picture from image
// lists, a selection, and a vertical scroll by rows.
#include "platform/controls.h"
#include "platform/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace styles {
constexpr std::uint32_t TVS_HASBUTTONS = 0x0001u;
constexpr std::uint32_t TVS_HASLINES = 0x0002u;
constexpr std::uint32_t TVS_LINESATROOT = 0x0004u;
constexpr std::uint32_t TVS_DISABLEDRAGDROP = 0x0010u;
constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x0020u;
} // namespace styles

// Pictures of one size side by side in a strip; the transparent colour lets
// what is under them show.
struct TreeImageList {
    Image strip;
    std::int32_t cellWidth = 16;
    Color transparent = RGB(255, 0, 255);
    int Count() const { return cellWidth > 0 ? strip.Width() / cellWidth : 0; }
};

class TreeViewControl : public DialogItemWindow {
public:
    using Item = std::uint32_t; // 0: none, or the root when a parent is asked for
    static constexpr Item kRoot = 0;
    static constexpr Item kFirst = 0xFFFF0001u; // insert before the first child
    static constexpr Item kLast = 0xFFFF0002u;  // after the last
    // Expand's action.
    static constexpr int TVE_COLLAPSE = 1, TVE_EXPAND = 2, TVE_TOGGLE = 3;
    // Where a hit test lands.
    static constexpr std::uint32_t TVHT_NOWHERE = 0x0001, TVHT_ONITEMICON = 0x0002, TVHT_ONITEMLABEL = 0x0004,
                                   TVHT_ONITEMINDENT = 0x0008, TVHT_ONITEMBUTTON = 0x0010,
                                   TVHT_ONITEMRIGHT = 0x0020, TVHT_ONITEMSTATEICON = 0x0040,
                                   TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
    // The image lists.
    static constexpr int TVSIL_NORMAL = 0, TVSIL_STATE = 2;
    // The command notification sent to the parent when the selection changes.
    static constexpr int TVN_SELCHANGED = 2;
    // Between one level and the next.
    static constexpr std::int32_t kIndent = 19;

    TreeViewControl();

    // The new item, or 0 when the parent or the place is not an item.
    Item InsertItem(const std::string& text, Item parent = kRoot, Item after = kLast);
    // The item with everything under it.
    bool DeleteItem(Item item);
    void DeleteAllItems();
    int GetCount() const;

    std::string GetItemText(Item item) const;
    bool SetItemText(Item item, const std::string& text);
    std::intptr_t GetItemData(Item item) const;
    bool SetItemData(Item item, std::intptr_t data);
    // Picture indices in the normal list, -1 for none; the state picture in the state list.
    bool SetItemImage(Item item, int image, int selectedImage);
    bool SetItemStateImage(Item item, int image);
    // Shown with the control's pictures; the list stays the caller's.
    const TreeImageList* SetImageList(const TreeImageList* list, int which);

    Item GetRootItem() const;
    Item GetChildItem(Item item) const;
    Item GetNextSiblingItem(Item item) const;
    Item GetParentItem(Item item) const;
    Item GetPrevSiblingItem(Item item) const;
    bool ItemHasChildren(Item item) const;

    bool Expand(Item item, int action);
    bool IsExpanded(Item item) const;
    Item GetSelectedItem() const { return selected; }
    // Selects the item (0: none), opens its parents, brings it into view and tells the parent.
    bool SelectItem(Item item);
    // Opens the item's parents and scrolls it into view.
    bool EnsureVisible(Item item);
    // The item drawn as the place a drag would drop (0: none).
    bool SelectDropTarget(Item item);
    Item GetDropHilightItem() const { return dropTarget; }
    // The selected look of an item, apart from the selection itself.
    static constexpr std::uint32_t TVIS_SELECTED = 0x0002u;
    bool SetItemState(Item item, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(Item item, std::uint32_t mask) const;

    // The item on whose row the point lies (client coordinates), and where on it.
    Item HitTest(Point p, std::uint32_t* flags = nullptr) const;
    // The row across the control, or the label only; false for an item not in view.
    bool GetItemRect(Item item, Rect& rect, bool labelOnly) const;
    std::int32_t GetRowHeight() const;
    // The first row shown, counted among the rows that open parents show.
    int GetScrollRow() const { return top; }
    void SetScrollRow(int row);
    // Rows that fit in the client area.
    int GetVisibleCount() const;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

    void Paint(DeviceContext& dc) override;
    bool PaintsItself() const override { return true; }

protected:
    // A press: the button opens or closes, a row is selected.
    virtual void OnLeftDown(Point p);
    // Before the selection moves to the item (0: none); the item is selected after it.
    virtual void OnSelectionChanging(Item item) { (void)item; }

private:
    struct Node {
        std::string text;
        std::intptr_t data = 0;
        Item parent = 0;
        std::vector<Item> children;
        bool expanded = false;
        bool alive = false;
        bool stateSelected = false;
        int image = -1, selectedImage = -1, stateImage = -1;
    };
    struct Row {
        Item item;
        int level;
    };
    Node* Find(Item item);
    const Node* Find(Item item) const;
    std::vector<Row> VisibleRows() const;
    void AddRows(const std::vector<Item>& items, int level, std::vector<Row>& rows) const;
    int RowOf(Item item) const;
    std::int32_t Border() const;
    // Where the parts of a row at this level begin: the button's middle, the state picture, the picture, the label.
    struct RowLayout {
        std::int32_t buttonMiddle, stateLeft, imageLeft, labelLeft, labelRight;
    };
    RowLayout Layout(const Row& row) const;
    void DrawPicture(DeviceContext& dc, const TreeImageList* list, int index, std::int32_t x, std::int32_t y) const;
    void KeyDown(std::uint16_t key);

    std::vector<Node> nodes{Node{}}; // entry 0 is the invisible root
    Item selected = 0;
    Item dropTarget = 0;
    int top = 0;
    const TreeImageList* images = nullptr;
    const TreeImageList* stateImages = nullptr;
};

} // namespace platform
