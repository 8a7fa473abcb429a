#pragma once
// A combo box without a drop-down: a left/right-click button whose caption is
// the current option; a left click steps forward, a right click back, wrapping.
#include "ksui/controls/KSButtonControl.h"

#include <string>
#include <vector>

class KSComboBoxControl : public KSLeftRightClickButtonControl {
public:
    static bool CreateReplacementControl(platform::Window* control, const std::string& className,
                                         const std::string& caption, KSControl** replacement);
    // The standard combo box's list becomes the options; its selection is not taken.
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void OnButtonTriggeredLeftClick() override;
    void OnButtonTriggeredRightClick() override;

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

private:
    void Step(bool back);

    std::vector<std::string> items;
    int current = -1;
};
