/*
 * Shows and edits a side's initial orders delay: a modifier typed as a percentage but stored as a
 * fixed-point factor with 4096 to the whole, and a period in minutes. Opening fills both fields
 * from the side. OK reads them back and writes to the side only when both are usable; otherwise it
 * restores the stored value in each refused field and stays open. The window is allocated with new
 * and deletes itself in PostNcDestroy, so its creator must not delete it.
 */
#include "editors/scenario/InitialOrdersDelayWindow.h"
#include "editors/scenario/PlotwrightResources.h"

#include "display/media/text/TextConversions.h"
#include "editors/scenario/SideDataWindows.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDuration.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/desktop.h"
#include "scenario/model/ScenSide.h"

#include <cstdlib>
#include <limits>

namespace st = platform::styles;

namespace {

// A whole number typed in an edit; the empty text is 0, a text that is no
// 32-bit number is nothing.
std::optional<std::int32_t> ReadWholeNumber(const platform::EditControl& edit)
{
    const std::string& text = edit.GetWindowText();
    // Spaces alone count as empty too, so a cleared Modifier field is accepted as 0 percent, not
    // refused.
    if (text.find_first_not_of(' ') == std::string::npos)
        return 0;
    std::int32_t value = 0;
    if (!TextToInt(text.c_str(), value))
        return std::nullopt;
    return value;
}

} // namespace

InitialOrdersDelayWindow::InitialOrdersDelayWindow(ScenSide* side) : side(side)
{
    AttachItem(kModifier, modifier);
    AttachItem(kPeriod, period);
}

InitialOrdersDelayWindow* InitialOrdersDelayWindow::Create(ScenSide* side, platform::Window* parent)
{
    return side ? ShowSideWindowFromTemplate(new InitialOrdersDelayWindow(side), parent) : nullptr;
}

// Rounds to the nearest percent, halves away from zero, because plain division would often show
// one too few. 33 percent is 1351.68 in 4096ths; from raw 1351, 135100 + 2048 = 137148, and
// dividing by 4096 gives 33, where 135100 alone would give 32. The product needs 64 bits from raw
// 21474837 upwards.
std::int32_t InitialOrdersDelayWindow::ModifierPercent(const CPodFloat& factor)
{
    const std::int64_t scaled = static_cast<std::int64_t>(factor.GetRaw()) * 100;
    const std::int64_t half = scaled < 0 ? -2048 : 2048;
    return static_cast<std::int32_t>((scaled + half) / 4096);
}

// The range is tested in 64 bits before the factor is built: 52428799 percent is the largest that
// passes, as 52428800 gives 2147483648, one above the 32-bit maximum.
std::optional<CPodFloat> InitialOrdersDelayWindow::FactorOfPercent(std::int32_t percent)
{
    const std::int64_t raw = static_cast<std::int64_t>(percent) * 4096 / 100;
    if (raw > std::numeric_limits<std::int32_t>::max() || raw < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return CPodFloat::Ratio(percent, 100);
}

void InitialOrdersDelayWindow::ShowStored(bool showModifier, bool showPeriod)
{
    if (!GetSide())
        return;
    if (showModifier)
        modifier.SetWindowText(IntToText(ModifierPercent(GetSide()->GetStoredInitialOrdersDelayFactor())));
    if (showPeriod)
        period.SetWindowText(IntToText(static_cast<std::int32_t>(GetSide()->GetInitialOrdersDelayPeriod().GetMinutes())));
}

bool InitialOrdersDelayWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // A null name is shown as empty, since appending a null character pointer to a std::string is
    // undefined.
    if (GetSide())
        SetText(std::string("Initial Orders Delay - ") + (GetSide()->GetName() ? GetSide()->GetName() : ""));
    ShowStored(true, true);
    return true;
}

void InitialOrdersDelayWindow::OnOK()
{
    ScenSide* owner = GetSide();
    if (!owner) {
        platform::DestroyWindow(*this);
        return;
    }
    // a value beyond the fixed point or a negative minute count would wrap into a wrong delay
    std::optional<CPodFloat> factor;
    if (const std::optional<std::int32_t> percent = ReadWholeNumber(modifier))
        factor = FactorOfPercent(*percent);
    const std::optional<std::int32_t> minutes = ReadWholeNumber(period);
    const bool periodFits = minutes && *minutes >= 0;
    // Both values are judged before either is written, so a refusal leaves the side as it was.
    if (!factor || !periodFits) {
        // With 150 and -5 entered, only Period returns to its stored value; the 150 stays for the
        // next try.
        ShowStored(!factor, !periodFits);
        return;
    }
    owner->SetInitialOrdersDelayFactor(*factor);
    owner->SetInitialOrdersDelayPeriod(ZRDuration(static_cast<std::uint32_t>(*minutes)));
    platform::DestroyWindow(*this);
}

void InitialOrdersDelayWindow::PostNcDestroy()
{
    // The window leaves the registry before it is freed, so that no dangling pointer stays behind
    // there. No member may be touched after the delete.
    SideWindowRegistry::Of(SideWindowKind::InitialOrdersDelay).Remove(this);
    delete this;
}

void AddInitialOrdersDelayTemplate(platform::ResourceModule& module)
{
    // The order in which the items are added is also the tab order: Modifier, Period, OK, Cancel.
    platform::DialogTemplate t = platform::ModalDialogTemplate(InitialOrdersDelayWindow::kTemplate, "Initial Orders Delay", {0, 0, 281, 113});
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    add(platform::DialogItem("STATIC",
                  "Use this to set the initial orders delay modifier and period. The default modifier is 100. "
                  "Setting a value of 200 will double the orders delay while a value of 50 will halve it. The "
                  "default period is 0 minutes meaning no initial orders delay applies.",
                  -1, st::SS_LEFT, {7, 7, 274, 40}));
    add(platform::DialogItem("STATIC", "Modifier", -1, st::SS_LEFT, {7, 47, 50, 57}));
    // ES_NUMBER keeps other characters from being typed but not from being pasted, so OnOK still
    // has to check the text.
    add(platform::DialogItem("EDIT", "", InitialOrdersDelayWindow::kModifier,
                  st::WS_BORDER | st::WS_TABSTOP | st::ES_RIGHT | st::ES_NUMBER, {52, 45, 100, 57}));
    add(platform::DialogItem("STATIC", "Period", -1, st::SS_LEFT, {120, 47, 150, 57}));
    add(platform::DialogItem("EDIT", "", InitialOrdersDelayWindow::kPeriod,
                  st::WS_BORDER | st::WS_TABSTOP | st::ES_RIGHT | st::ES_NUMBER, {152, 45, 200, 57}));
    add(platform::DialogItem("STATIC", "minutes", -1, st::SS_LEFT, {204, 47, 240, 57}));
    add(platform::DialogItem("STATIC",
                  "Setting a value of 120 means that an initial orders delay will apply for the first two hours. "
                  "The value will start at whatever the modifier is set to and gravitate towards the default "
                  "modifier of 100.",
                  -1, st::SS_LEFT, {7, 64, 274, 88}));
    add(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {166, 93, 218, 107}));
    add(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {222, 93, 274, 107}));
    module.dialogs[t.id] = t;
}
