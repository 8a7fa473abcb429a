#pragma once
// The drop-down list through which the data windows and the editors choose
// one value of an enumeration. A subclass hands it a constant table of values
// and names; the list shows the items in table order, can hide single items,
// keeps blank separator rows (value -1) that cannot be chosen, and stays
// readable while it is read-only. What a row shows is worked out from its
// position among the visible items; the rows themselves hold placeholders.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/controls.h"

struct EnumComboItem {
    int32_t value;
    const char* name;
};

class EnumComboBoxCtrl : public platform::ComboBoxControl {
public:
    static constexpr int32_t kSeparator = -1;
    static constexpr int32_t kDefaultItemHeight = 11;
    static constexpr int32_t kDefaultSeparatorHeight = 5;
    static constexpr int32_t kDefaultSelectionFieldHeight = 10;

    // The table stays the caller's; the current value is its first item's.
    EnumComboBoxCtrl(const EnumComboItem* items, uint32_t count);
    ~EnumComboBoxCtrl() override;

    // Makes the value current and, with a window, selects its row (none when
    // it is hidden or absent).
    void SetValue(int32_t value);
    int32_t GetValue() const { return m_value; }
    // Hiding deletes the item's row, showing adds one at the end of the list;
    // the current value stays.
    void SetItemHidden(int32_t value, bool hidden);
    bool IsItemHidden(int32_t value) const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    // Heights reported for rows added later.
    void SetItemHeight(int32_t pixels) { m_itemHeight = pixels; }
    void SetSeparatorHeight(int32_t pixels) { m_separatorHeight = pixels; }
    // Applied to the selection field at once when the window exists.
    void SetSelectionFieldHeight(int32_t pixels);

    // The value of the n-th visible item, or -1.
    int32_t GetValueAt(int position) const;
    // The position of the first visible item of the value that is no separator, or -1.
    int GetVisiblePosition(int32_t value) const;
    // The table index of the first item of the value that is no separator, or -1.
    int GetTableIndex(int32_t value) const;

    virtual void DrawItem(const platform::DrawItemStruct& draw);
    virtual void MeasureItem(platform::MeasureItemStruct& measure);
    // The name of the item at the position, one line, centred vertically,
    // left-aligned; nothing for a separator or a position with no visible item.
    virtual void DrawItemContent(platform::DeviceContext& dc, int position, const platform::Rect& rect);

    void PreSubclassWindow() override;
    platform::LResult WindowProc(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    const EnumComboItem* GetItems() const { return m_items; }
    uint32_t GetItemCount() const { return m_count; }
    // The table index of the n-th visible item, or -1.
    int GetIndexAt(int position) const;

private:
    void OnSelectionChange();
    void PaintReadOnly();

    int32_t m_value;
    uint32_t m_count;
    const EnumComboItem* m_items;
    std::unique_ptr<uint8_t[]> m_hidden;
    int32_t m_itemHeight = kDefaultItemHeight;
    int32_t m_separatorHeight = kDefaultSeparatorHeight;
    int32_t m_selectionFieldHeight = kDefaultSelectionFieldHeight;
};

// Loading sets the control of that id to the value; saving reads its value.
void DDX_EnumCombo(platform::DataExchange& exchange, int controlId, int32_t& value);

template <typename Enum>
    requires std::is_enum_v<Enum>
void DDX_EnumCombo(platform::DataExchange& exchange, int controlId, Enum& value)
{
    int32_t stored = static_cast<int32_t>(value);
    DDX_EnumCombo(exchange, controlId, stored);
    value = static_cast<Enum>(stored);
}
