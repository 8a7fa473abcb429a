#pragma once
// A combo box: a left/right-click button whose caption is the current option;
// a left click steps forward, a right click back, wrapping. In its drop-down
// form the top of the control is the field and a click on it opens the list of
// options below it, over the rest of the control; a click on a row chooses it.
#include "ksui/controls/KSButtonControl.h"

#include "platform/text.h"

#include <string>
#include <vector>

class KSComboBoxControl : public KSLeftRightClickButtonControl {
public:
    // The current row of an open list.
    static constexpr platform::Color kListHighlight = 0x805020;

    static bool CreateReplacementControl(platform::Window* control, const std::string& className,
                                         const std::string& caption, KSControl** replacement);
    // The standard combo box's list becomes the options; its selection is not taken.
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void OnButtonTriggeredLeftClick() override;
    void OnButtonTriggeredRightClick() override;
    void Draw(platform::DeviceContext& dc) override;
    KSControl* GetControlFromPoint(platform::Point p) override;
    void OnLButtonDown(platform::Point p) override;
    void OnLButtonUp(platform::Point p) override;
    void OnLButtonMove(platform::Point p) override;
    void OnRButtonDown(platform::Point p) override;
    void OnRButtonUp(platform::Point p) override;
    void OnLoseFocus() override;

    // The drop-down form, with a field of that height (rows are as high); 0
    // goes back to the stepping button.
    void SetDropDownList(int fieldHeight);
    bool IsDropDownList() const { return fieldHeight > 0; }
    // Not owned; null draws with the context's font.
    void SetFont(const platform::LogFont* value) { font = value; }
    void OpenList();
    void CloseList();
    bool IsListOpen() const { return listOpen; }
    // The option under the point (control coordinates) of the open list, or -1.
    int ListItemAt(platform::Point p);
    platform::Rect GetFieldRect();
    platform::Rect GetListItemRect(int index);

    void AddItem(const char* text);
    // The caption keeps the old text until the next change.
    void ClearAllItems();
    // An empty text outside the list.
    const char* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(items.size()); }
    int GetCurrentOption() const { return current; }
    // An index outside the list is taken as none.
    void SetCurrentOption(int index);

protected:
    void UpdateButtonText();
    // A row of the list chosen: the option set and the parent told; nothing
    // when the option is already the current one.
    virtual void OnListItemChosen(int index);

private:
    void Step(bool back);

    std::vector<std::string> items;
    int current = -1;
    int fieldHeight = 0;
    bool listOpen = false;
    const platform::LogFont* font = nullptr;
};
