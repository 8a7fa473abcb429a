/*
 * Holds an edit's text to what a filter accepts, and builds on that an edit that closes itself and
 * reports its result once. Keystrokes are checked by IsValidChar, then the resulting text by
 * IsValidText when the change notification comes back; a refused text gives way to lastText, the
 * last one recorded. Enter, loss of focus and destruction all go through EndOnce, where the commit
 * flag lets only the first of them report. Escape clears that flag, so the edit closes unreported.
 */
#include "editors/scenario/InPlaceEdit.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/sound.h"

#include <algorithm>

namespace {

void RefusalBeep() { platform::Beep(1000, 50); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool EditFilter::IsValidChar(char) const { return true; }

bool EditFilter::IsValidText(const std::string& text) const
{
    return std::all_of(text.begin(), text.end(), [this](char c) { return IsValidChar(c); });
}

// IsValidChar stays permissive here, so a typed letter does reach the edit and is taken back by
// FilteredEdit::TextChanged. A maxDigits of 0 means no limit; with 9, a tenth digit is refused.
bool UnsignedEditFilter::IsValidText(const std::string& text) const
{
    if (maxDigits > 0 && text.size() > maxDigits)
        return false;
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// The empty text, "." and "5." all pass, as states on the way to a number; a sign does not.
bool FloatEditFilter::IsValidText(const std::string& text) const
{
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return false;
            point = true;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

FilteredEdit::FilteredEdit(std::unique_ptr<EditFilter> filter)
    : filter(filter ? std::move(filter) : std::make_unique<EditFilter>())
{
}

void FilteredEdit::SetFilter(std::unique_ptr<EditFilter> newFilter)
{
    filter = newFilter ? std::move(newFilter) : std::make_unique<EditFilter>();
}

bool FilteredEdit::SetText(const std::string& text)
{
    if (!filter->IsValidText(text))
        return false;
    lastText = text;
    SetWindowText(text);
    return true;
}

void FilteredEdit::PreSubclassWindow() { lastText = GetWindowText(); }

void FilteredEdit::OnChar(std::uint8_t character)
{
    // Control characters such as backspace skip the filter here; the text they produce is checked
    // in TextChanged.
    const bool printable = character >= 0x20 && character != 0x7F;
    if (printable && !filter->IsValidChar(static_cast<char>(character))) {
        RefusalBeep();
        return;
    }
    platform::EditControl::OnChar(character);
}

void FilteredEdit::TextChanged()
{
    const std::string now = GetWindowText();
    if (filter->IsValidText(now)) {
        lastText = now;
        return;
    }
    // The caret goes to where the refused text first departs from the old one: with "12.5" held
    // and "12..5" refused, three characters agree, so it lands at 3.
    const std::string restored = lastText;
    const std::size_t shorter = std::min(now.size(), restored.size());
    std::size_t differ = 0;
    while (differ < shorter && now[differ] == restored[differ])
        ++differ;
    SetWindowText(restored);
    RefusalBeep();
    SetSel(static_cast<int>(differ), static_cast<int>(differ));
}

platform::LResult FilteredEdit::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Reflect + platform::msg::Command &&
        platform::HighWord(wParam) == platform::EN_CHANGE) {
        TextChanged();
        return 1; // the edit's own business
    }
    return platform::EditControl::WindowProc(message, wParam, lParam);
}

bool InPlaceEdit::Create(const platform::Rect& rect, const std::string& text, platform::Window* parent,
                         std::uint32_t extraStyles)
{
    namespace styles = platform::styles;
    const platform::Rect at{rect.left + 4, rect.top, rect.right, rect.bottom};
    if (!platform::CreateControlWindow(*this, 0, "", styles::WS_CHILD | styles::WS_VISIBLE | styles::WS_BORDER | extraStyles,
                                       at, parent, kControlId))
        return false;
    if (parent) {
        const auto font = static_cast<platform::FontHandle>(
            reinterpret_cast<const platform::LogFont*>(platform::SendMessage(parent->Handle(), platform::msg::GetFont)));
        platform::SendMessage(Handle(), platform::msg::SetFont, reinterpret_cast<platform::WParam>(font), 0);
    }
    SetText(text);
    SetSel(0, -1);
    platform::SetFocus(this);
    commit = true;
    return true;
}

void InPlaceEdit::OnEndEdit()
{
    if (Parent())
        platform::SendMessage(Parent()->Handle(), platform::msg::Command,
                              platform::CommandWParam(kControlId, kEndEditCode), static_cast<platform::LParam>(Handle()));
}

void InPlaceEdit::EndOnce()
{
    if (!commit)
        return;
    // Cleared before the call, because a focus change or destruction while the parent handles the
    // message would come back here and report twice.
    commit = false;
    OnEndEdit();
}

void InPlaceEdit::Close()
{
    if (closing || !IsCreated())
        return;
    // Destroying the window can take its focus, which leads back here through KillFocus; the flag
    // stops a second destruction. The object must outlive the call, since the flag is written
    // afterwards.
    closing = true;
    platform::DestroyWindow(*this);
    closing = false;
}

void InPlaceEdit::OnChar(std::uint8_t character)
{
    if (character == '\r' || character == 0x1B) {
        commit = character == '\r';
        EndOnce();
        Close();
        return;
    }
    FilteredEdit::OnChar(character);
}

platform::LResult InPlaceEdit::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case platform::msg::GetDlgCode:
        // Otherwise a dialog's keyboard handling would take Enter and Escape for itself, and
        // OnChar would not see them.
        return FilteredEdit::WindowProc(message, wParam, lParam) | platform::DLGC_WANTALLKEYS;
    case platform::msg::KillFocus: {
        const platform::LResult answer = FilteredEdit::WindowProc(message, wParam, lParam);
        EndOnce();
        Close();
        return answer;
    }
    case platform::msg::Destroy:
        // Covers a window destroyed from outside while still being edited; it runs before the base
        // handling, while the text can still be read.
        EndOnce();
        break;
    default:
        break;
    }
    return FilteredEdit::WindowProc(message, wParam, lParam);
}
