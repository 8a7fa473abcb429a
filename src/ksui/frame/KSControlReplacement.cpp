#include "ksui/frame/KSControlReplacement.h"

#include "ksui/controls/KSButtonControl.h"
#include "ksui/controls/KSComboBoxControl.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/controls/KSSliderControl.h"
#include "ksui/controls/KSStaticControls.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "ksui/drawing/KSGraphControl.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

#include <string>

namespace {

KSSavedWindowParamSet* registeredLayouts = nullptr;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The library control for a standard control by its class and caption, the
// rows tried in order; null: the standard control is only destroyed.
KSControl* ChooseControl(const std::string& className, const std::string& caption, std::uint32_t style)
{
    namespace s = platform::styles;
    if (className == "Static") {
        if (StartsWith(caption, "PERCENTBAR:") || StartsWith(caption, "BAR:"))
            return new KSPercentageBarControl;
        if (StartsWith(caption, "CONTAINER:"))
            return new KSContainerControl;
        if (StartsWith(caption, "CBITMAP:"))
            return new KSImageControl;
        if (StartsWith(caption, "IMAGE:")) {
            // the strip takes names each ended by ";"; a single name may come without it
            std::string name = caption.substr(6);
            if (name.empty() || name.back() != ';')
                name += ';';
            return new KSBitmapControl(name.c_str());
        }
        if (StartsWith(caption, "GRAPH:"))
            return new KSGraphControl;
        return new KSStaticTextControl;
    }
    if (className == "Button") {
        switch (style & s::BS_TYPEMASK) {
        case s::BS_GROUPBOX:
            return new KSGroupBoxControl;
        case s::BS_AUTORADIOBUTTON:
            return new KSRadioButtonControl;
        case s::BS_AUTOCHECKBOX:
            return new KSCheckBoxControl;
        default:
            return new KSButtonControl;
        }
    }
    if (className == "ScrollBar")
        return new KSScrollBarControl;
    if (className == "SysTabControl32")
        return new KSTabControl;
    if (className == "ListBox")
        return new KSListBoxControl;
    if (className == "msctls_trackbar32")
        return new KSSliderControl;
    if (className == "ComboBox")
        return new KSComboBoxControl;
    if (className == "Edit")
        return new KSTextFieldControl;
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

platform::LResult KSFontSettingDummyDialog::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                       platform::LParam lParam)
{
    if (message == platform::msg::SetFont) {
        font = reinterpret_cast<platform::FontHandle>(wParam);
        return 0;
    }
    if (message == platform::msg::GetFont)
        return reinterpret_cast<platform::LResult>(font);
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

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
            control = ChooseControl(className, caption, child->Style());
        if (control)
            control->ReplaceControl(target, Describe(*child));
        platform::DestroyWindow(*child);
        child = next;
    }
}

bool KSControlReplacement::LoadControlsFromResource(std::uint32_t resourceId, KSContainerControl* target,
                                                    KSControlReplacement* replacement)
{
    KSFontSettingDummyDialog dialog;
    if (!dialog.CreateFromTemplate(static_cast<std::int32_t>(resourceId), nullptr))
        return false;
    platform::ShowWindow(dialog, platform::ShowState::Hidden);
    ReplaceWin32Controls(&dialog, resourceId, target, replacement);
    platform::DestroyWindow(dialog);
    return true;
}
