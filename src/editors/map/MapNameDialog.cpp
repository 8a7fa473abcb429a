/*
 * Shows a modal box that edits one map name: the caller's string goes in through the constructor,
 * into the edit box at start-up and back into the public member on OK, while
 * AddMapNameDialogTemplate must have put the layout in the resource module before DoModal can find
 * it.
 */
#include "editors/map/MapNameDialog.h"

#include "platform/dialogs.h"
#include "platform/resources.h"

namespace st = platform::styles;

MapNameDialog::MapNameDialog(std::string name) : name(std::move(name)) { AttachItem(kNameEdit, m_edit); }

bool MapNameDialog::OnInitDialog()
{
    m_edit.SetWindowText(name);
    return true;
}

void MapNameDialog::OnOK()
{
    // Read before the base OnOK ends the dialog. An empty box gives an empty name, which is
    // accepted here.
    name = m_edit.GetWindowText();
    platform::Dialog::OnOK();
}

void AddMapNameDialogTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(MapNameDialog::kTemplate, "Map Name", {0, 0, 240, 86});
    const auto add = [&t](const char* className, const char* text, std::int32_t id, std::uint32_t style,
                          platform::Rect box) {
        t.items.push_back(platform::DialogItem(className, text, id, style, box));
    };
    add("STATIC", "Map name:", -1, st::SS_LEFT, {7, 9, 50, 19});
    add("EDIT", "", MapNameDialog::kNameEdit, st::WS_BORDER | st::WS_TABSTOP, {52, 7, 233, 19});
    add("STATIC", MapNameDialog::kExplanation, -1, st::SS_LEFT, {7, 26, 233, 56});
    add("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {124, 65, 176, 79});
    add("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {181, 65, 233, 79});
    module.dialogs[t.id] = t;
}
