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
    name = m_edit.GetWindowText();
    platform::Dialog::OnOK();
}

void AddMapNameDialogTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t;
    t.id = MapNameDialog::kTemplate;
    t.style = st::WS_POPUP | st::WS_CAPTION | st::WS_SYSMENU | st::DS_MODALFRAME | st::DS_SETFONT | st::DS_CENTER;
    t.caption = "Map Name";
    t.box = {0, 0, 240, 86};
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    const auto add = [&t](const char* className, const char* text, std::int32_t id, std::uint32_t style,
                          platform::Rect box) {
        platform::DialogItemTemplate item;
        item.className = className;
        item.text = text;
        item.id = id;
        item.style = st::WS_CHILD | st::WS_VISIBLE | style;
        item.box = box;
        t.items.push_back(std::move(item));
    };
    add("STATIC", "Map name:", -1, st::SS_LEFT, {7, 9, 50, 19});
    add("EDIT", "", MapNameDialog::kNameEdit, st::WS_BORDER | st::WS_TABSTOP, {52, 7, 233, 19});
    add("STATIC", MapNameDialog::kExplanation, -1, st::SS_LEFT, {7, 26, 233, 56});
    add("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {124, 65, 176, 79});
    add("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {181, 65, 233, 79});
    module.dialogs[t.id] = t;
}
