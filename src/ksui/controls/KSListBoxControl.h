#pragma once
// The owner-drawn list: text items with a data word and a visibility flag, one
// selected item, pixel-exact scrolling by a scroll bar of its own. Subclasses
// change the look through the four item hooks.
#include "ksui/frame/KSContainerControl.h"

#include <cstdint>
#include <string>
#include <vector>

class KSScrollBarControl;

class KSListBoxControl : public KSContainerControl {
public:
    void Create(const platform::Rect& rect, KSContainerControl* parent, const char* text, std::uint32_t id) override;
    // The standard list box's entries are not taken.
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    // The whole list box, never only its children.
    void Redraw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonDblClick(platform::Point p) override;
    void OnMouseWheel(platform::Point p, MouseWheelDirectionType direction) override;
    bool IsTransparent() override;

    // r is the item's content rectangle.
    virtual void DrawItem(platform::DeviceContext& dc, const platform::Rect& r, int index);
    virtual void DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index);
    // One line of the context's font, measured once for every item.
    virtual int GetItemHeight(platform::DeviceContext& dc, int index);
    virtual int GetVisibleItemWidth();

    void AddItem(const char* text);
    // Before index (0 to the count); the selection is not moved.
    void InsertItem(int index, const char* text);
    void DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(items.size()); }
    // Outside the list: an empty text, data 0, not visible, and nothing changes.
    const char* GetItemText(int index) const;
    std::uint32_t GetItemData(int index) const;
    void SetItemData(int index, std::uint32_t data);
    bool IsItemVisible(int index) const;
    void ShowItem(int index, bool visible);
    void ShowAll(bool visible);
    int GetLastVisible() const;

    int GetSelectedItem() const { return selected; }
    // An index outside the list leaves no selection.
    void SetSelectedItem(int index);

    int GetScrollPosition() const;
    void SetScrollPosition(int position);
    void ScrollToItem(int index);
    void ScrollToEnd();
    bool IsScrolling() const;
    // The visible item whose row holds the point, or -1.
    int GetItemFromPoint(platform::Point p);
    KSScrollBarControl* GetScrollBar() const { return scrollBar; }

private:
    struct Item {
        std::string text;
        std::uint32_t data = 0;
        bool visible = true;
    };

    void CreateScrollBar();
    platform::Rect ListArea();
    void UpdateLayout(platform::DeviceContext& dc);
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }

    KSScrollBarControl* scrollBar = nullptr;
    bool layoutValid = false;
    int itemHeight = -1;
    std::vector<Item> items;
    int selected = -1;
};
