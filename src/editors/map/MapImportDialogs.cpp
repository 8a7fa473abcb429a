/*
 * Lets the user pick one of several open maps to import from, and for objects also an offset and a
 * base layer. The caller passes the candidate documents, OnInitDialog lists their titles, and OnOK
 * turns the selected row back into a document pointer in `chosen`. Nothing is imported here: the
 * caller reads the public fields after the dialog closes. The documents are held by plain pointer
 * and not owned, so they must stay alive while the dialog is used.
 */
#include "editors/map/MapImportDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "editors/map/ChartwrightDoc.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace st = platform::styles;

namespace {

// Clears the list first, so opening the dialog again doesn't double the titles. Row i must stay
// candidate i, because ChosenOf uses the row number as an index.
void FillWithTitles(platform::ListBoxControl& list, const std::vector<CChartwrightDoc*>& candidates)
{
    list.ResetContent();
    for (CChartwrightDoc* document : candidates)
        list.AddString(document->GetTitle());
}

// No selection gives a negative row, which becomes null.
CChartwrightDoc* ChosenOf(const platform::ListBoxControl& list, const std::vector<CChartwrightDoc*>& candidates)
{
    const int selected = list.GetCurSel();
    return selected >= 0 && selected < int(candidates.size()) ? candidates[size_t(selected)] : nullptr;
}

// Whole metres as typed, 0 for none; false for anything else.
bool ReadMetres(const std::string& text, std::int32_t& value)
{
    if (text.empty()) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12m", "5 " and a box of only spaces all fail here, while
    // leading spaces and a sign pass. The limits of one million either way are included. `value`
    // stays as it was on failure.
    if (errno != 0 || *end != '\0' || read < -1000000 || read > 1000000)
        return false;
    value = static_cast<std::int32_t>(read);
    return true;
}

} // namespace

ImportMapObjects::ImportMapObjects(std::vector<CChartwrightDoc*> documents) : candidates(std::move(documents))
{
    AttachItem(kList, m_list);
    AttachItem(kOffsetX, m_x);
    AttachItem(kOffsetY, m_y);
    AttachItem(kBaseLayer, m_base);
}

bool ImportMapObjects::OnInitDialog()
{
    FillWithTitles(m_list, candidates);
    m_x.SetWindowText(std::to_string(offsetX));
    m_y.SetWindowText(std::to_string(offsetY));
    m_base.SetValue(baseLayer);
    return true;
}

// Both offsets are read into locals before any field is set, so bad input leaves the earlier
// results alone and the dialog open. An empty box means 0, but other text that is no number is
// refused with the message.
void ImportMapObjects::OnOK()
{
    std::int32_t x = 0, y = 0;
    if (!ReadMetres(m_x.GetWindowText(), x) || !ReadMetres(m_y.GetWindowText(), y)) {
        platform::MessageBoxRequest box;
        box.text = "Please enter a whole number of metres.";
        box.caption = CChartwrightDoc::kCaption;
        box.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        return;
    }
    // May be null, as OK is accepted with nothing selected; the caller has to check.
    chosen = ChosenOf(m_list, candidates);
    offsetX = x;
    offsetY = y;
    // A read-only box leaves `baseLayer` at the value the caller gave it.
    if (!m_base.IsReadOnly())
        baseLayer = m_base.GetValue();
    platform::Dialog::OnOK();
}

ImportLayerData::ImportLayerData(std::vector<CChartwrightDoc*> documents) : candidates(std::move(documents))
{
    AttachItem(kList, m_list);
}

bool ImportLayerData::OnInitDialog()
{
    FillWithTitles(m_list, candidates);
    return true;
}

// OK without a selection closes the dialog with `chosen` null. Cancel doesn't come through here
// and leaves `chosen` as it was.
void ImportLayerData::OnOK()
{
    chosen = ChosenOf(m_list, candidates);
    platform::Dialog::OnOK();
}

// Builds both templates and stores each under the id its dialog's DoModal uses. The list id 1372
// occurs in both, which is fine because they are separate dialogs.
void AddImportDialogTemplates(platform::ResourceModule& module)
{
    auto add = [](platform::DialogTemplate& t, const char* className, const char* text, std::int32_t id,
                  std::uint32_t style, platform::Rect box) {
        t.items.push_back(platform::DialogItem(className, text, id, style, box));
    };
    platform::DialogTemplate objects = platform::ModalDialogTemplate(ImportMapObjects::kTemplate, "Select Map to Import", {0, 0, 220, 150});
    add(objects, "STATIC", "Maps open:", -1, st::SS_LEFT, {7, 7, 150, 16});
    add(objects, "LISTBOX", "", ImportMapObjects::kList, st::WS_BORDER | st::WS_VSCROLL | st::WS_TABSTOP, {7, 18, 150, 80});
    add(objects, "STATIC", "Position at: X", -1, st::SS_LEFT, {7, 89, 60, 99});
    add(objects, "EDIT", "", ImportMapObjects::kOffsetX, st::WS_BORDER | st::WS_TABSTOP, {62, 87, 110, 99});
    add(objects, "STATIC", "Y", -1, st::SS_LEFT, {116, 89, 124, 99});
    add(objects, "EDIT", "", ImportMapObjects::kOffsetY, st::WS_BORDER | st::WS_TABSTOP, {126, 87, 174, 99});
    add(objects, "STATIC", "Base Layer To:", -1, st::SS_LEFT, {7, 109, 60, 119});
    add(objects, "COMBOBOX", "", ImportMapObjects::kBaseLayer,
        st::CBS_DROPDOWNLIST | st::CBS_OWNERDRAWVARIABLE | st::WS_VSCROLL | st::WS_TABSTOP, {62, 107, 150, 190});
    add(objects, "BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {160, 18, 212, 32});
    add(objects, "BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {160, 36, 212, 50});
    module.dialogs[objects.id] = objects;

    platform::DialogTemplate data = platform::ModalDialogTemplate(ImportLayerData::kTemplate, "Select Map Data to Import", {0, 0, 220, 96});
    add(data, "STATIC", "Maps open:", -1, st::SS_LEFT, {7, 7, 150, 16});
    add(data, "LISTBOX", "", ImportLayerData::kList, st::WS_BORDER | st::WS_VSCROLL | st::WS_TABSTOP, {7, 18, 150, 88});
    add(data, "BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {160, 18, 212, 32});
    add(data, "BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {160, 36, 212, 50});
    module.dialogs[data.id] = data;
}
