#include "ksui/controls/KSComboBoxControl.h"

#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dialogs.h"

#include <cstdint>

bool KSComboBoxControl::CreateReplacementControl(platform::Window*, const std::string& className,
                                                 const std::string&, KSControl** replacement)
{
    if (className != "ComboBox")
        return false;
    *replacement = new KSComboBoxControl;
    return true;
}

void KSComboBoxControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    for (const std::string& entry : control.listStrings)
        items.push_back(entry);
    KSButtonControl::ReplaceControl(parent, control);
    UpdateButtonText();
}

void KSComboBoxControl::AddItem(const char* text) { items.emplace_back(text ? text : ""); }

void KSComboBoxControl::ClearAllItems()
{
    items.clear();
    if (current != -1) {
        current = -1;
        Invalidate();
    }
}

const char* KSComboBoxControl::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return "";
    return items[static_cast<std::size_t>(index)].c_str();
}

void KSComboBoxControl::SetCurrentOption(int index)
{
    if (index < -1 || index >= GetItemCount())
        index = -1;
    if (index == current)
        return;
    current = index;
    UpdateButtonText();
    if (GetParent())
        Invalidate();
}

void KSComboBoxControl::UpdateButtonText()
{
    if (current < 0 || current >= GetItemCount())
        SetControlText("-");
    else
        SetControlText(items[static_cast<std::size_t>(current)].c_str());
}

void KSComboBoxControl::Step(bool back)
{
    // on unsigned 32-bit numbers, so that from -1 a step back lands on n - 2
    const std::uint32_t n = static_cast<std::uint32_t>(items.size());
    if (n > 0)
        SetCurrentOption(static_cast<int>((static_cast<std::uint32_t>(current) + (back ? n - 1 : 1)) % n));
    else
        SetCurrentOption(-1);
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_ComboOptionChanged, this);
}

void KSComboBoxControl::OnButtonTriggeredLeftClick() { Step(false); }

void KSComboBoxControl::OnButtonTriggeredRightClick() { Step(true); }
