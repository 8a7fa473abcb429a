#include "ksui/frame/KSControlReplacement.h"

#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/message.h"

#include <string>

namespace {

KSSavedWindowParamSet* registeredLayouts = nullptr;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The library control for a standard control by its class and caption. Only
// containers are made so far; every other control is only destroyed.
KSControl* ChooseControl(const std::string& className, const std::string& caption)
{
    if (className == "Static" && StartsWith(caption, "CONTAINER:"))
        return new KSContainerControl;
    return nullptr;
}

platform::DialogControl Describe(platform::Window& child)
{
    platform::DialogControl d;
    d.item.className = child.ClassName().substr(0, 49);
    d.item.text = child.Text();
    d.item.id = child.Id();
    d.item.style = child.Style();
    if (!platform::IsWindowEnabled(child.Handle()))
        d.item.style |= platform::styles::WS_DISABLED;
    d.item.exStyle = child.ExStyle();
    d.rect = platform::GetWindowPlacement(child).normal;
    d.text = child.Text();
    d.visible = (child.Style() & platform::styles::WS_VISIBLE) != 0;
    if (d.item.className == "ComboBox") {
        const auto count = platform::SendMessage(child.Handle(), platform::msg::CbGetCount, 0, 0);
        for (platform::LResult i = 0; i < count; ++i) {
            std::string entry;
            platform::SendMessage(child.Handle(), platform::msg::CbGetLbText, static_cast<platform::WParam>(i),
                                  reinterpret_cast<platform::LParam>(&entry));
            d.listStrings.push_back(entry);
        }
    }
    return d;
}

} // namespace

bool KSControlReplacement::CreateReplacementControl(platform::Window*, KSControl**) { return false; }

void KSControlReplacement::RegisterSavedWindowParams(KSSavedWindowParamSet* set) { registeredLayouts = set; }

KSSavedWindowParamSet* KSControlReplacement::GetSavedWindowParams() { return registeredLayouts; }

void KSControlReplacement::ReplaceWin32Controls(platform::Window* dialog, std::uint32_t resourceId,
                                                KSContainerControl* target, KSControlReplacement* replacement)
{
    if (!dialog)
        return;
    if (registeredLayouts && resourceId != 0)
        registeredLayouts->LoadParamsForWindow(resourceId, *dialog);
    for (platform::Window* child = dialog->FirstChild(); child;) {
        platform::Window* next = child->NextSibling();
        std::string className = child->ClassName().substr(0, 49);
        std::string caption = child->Text();
        KSControl* control = nullptr;
        bool answered = target && target->CreateReplacementControl(static_cast<std::uint32_t>(child->Id()), &control);
        if (!answered && replacement)
            answered = replacement->CreateReplacementControl(child, &control);
        if (!answered)
            control = ChooseControl(className, caption);
        if (control)
            control->ReplaceControl(target, Describe(*child));
        platform::DestroyWindow(*child);
        child = next;
    }
}

bool KSControlReplacement::LoadControlsFromResource(std::uint32_t resourceId, KSContainerControl* target,
                                                    KSControlReplacement* replacement)
{
    platform::Dialog dialog;
    if (!dialog.CreateFromTemplate(static_cast<std::int32_t>(resourceId), nullptr))
        return false;
    platform::ShowWindow(dialog, platform::ShowState::Hidden);
    ReplaceWin32Controls(&dialog, resourceId, target, replacement);
    platform::DestroyWindow(dialog);
    return true;
}
