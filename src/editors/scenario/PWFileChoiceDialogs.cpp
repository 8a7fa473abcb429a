/*
 * Lets the user pick database files by title, either an establishment with a map or a map alone.
 * Each dialog fills its lists from disk as it opens and may finish at once, without waiting for
 * the user; on OK it turns the selected titles back into file names in its public members, which
 * the caller reads after DoModal. The templates at the end use the same item ids that the
 * constructors attach their list controls to.
 */
#include "editors/scenario/PWFileChoiceDialogs.h"
#include "editors/scenario/PlotwrightResources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

namespace st = platform::styles;

// Fills the list; false when it stays empty.
bool FillChoiceList(platform::ListBoxControl& list, const std::string& folder, const std::string& extension)
{
    for (const std::string& title : ListFileTitles(folder, extension))
        list.AddString(title);
    if (list.GetCount() == 0)
        return false;
    // The first title is selected from the start, so OK has a choice to return even if the user
    // never touches the list.
    list.SetCurSel(0);
    return true;
}

// Gives the bare file name without its folder, such as "North.hbp" for the title "North"; without
// a selection it gives an empty string, not a lone extension.
std::string ChosenFile(const platform::ListBoxControl& list, const std::string& extension)
{
    const int chosen = list.GetCurSel();
    return chosen < 0 ? std::string() : list.GetText(chosen) + extension;
}

} // namespace

// The extension includes its dot and is compared as exact text, so ".HBP" does not match ".hbp".
// Subfolders are not searched.
std::vector<std::string> ListFileTitles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> titles;
    std::error_code error;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == extension)
            titles.push_back(entry.path().stem().string());
    std::sort(titles.begin(), titles.end());
    return titles;
}

// Ties the members to the template's items by id, so that OnInitDialog can fill them.
NewScenarioDialog::NewScenarioDialog()
{
    AttachItem(kEstabList, m_estabs);
    AttachItem(kMapList, m_maps);
}

bool NewScenarioDialog::OnInitDialog()
{
    // Both lists are filled before either result is tested. Two establishments with one map keep
    // the dialog open; one of each accepts at once.
    const bool estabs = FillChoiceList(m_estabs, "Estabs", ".hbe");
    const bool maps = FillChoiceList(m_maps, "Maps", ".hbp");
    if (!estabs || !maps)
        EndDialog(platform::IDCANCEL);
    else if (m_estabs.GetCount() == 1 && m_maps.GetCount() == 1)
        OnOK();
    return true;
}

// Also called straight from OnInitDialog. The names are set here alone, so they stay empty after
// Cancel.
void NewScenarioDialog::OnOK()
{
    estabFileName = ChosenFile(m_estabs, ".hbe");
    mapFileName = ChosenFile(m_maps, ".hbp");
    EndDialog(platform::IDOK);
}

// The map list has the same id as in the other dialog; the two do not clash, since each id belongs
// to its own template.
NewMapDialog::NewMapDialog() { AttachItem(kMapList, m_maps); }

bool NewMapDialog::OnInitDialog()
{
    if (!FillChoiceList(m_maps, "Maps", ".hbp"))
        EndDialog(platform::IDCANCEL);
    else if (m_maps.GetCount() == 1)
        OnOK();
    return true;
}

// The caller compares this name with the scenario's present map, so choosing the same one is not
// refused here.
void NewMapDialog::OnOK()
{
    mapFileName = ChosenFile(m_maps, ".hbp");
    EndDialog(platform::IDOK);
}

void AddFileChoiceTemplates(platform::ResourceModule& module)
{
    // Rectangles give left, top, right and bottom: the OK button {130, 108, 184, 122} is 54 wide
    // and 14 high.
    platform::DialogTemplate scenario = platform::ModalDialogTemplate(NewScenarioDialog::kTemplate, "New Scenario", {0, 0, 250, 130});
    scenario.items.push_back(platform::DialogItem("STATIC", "Establishment", -1, st::SS_LEFT, {7, 7, 117, 17}));
    scenario.items.push_back(platform::DialogItem("LISTBOX", "", NewScenarioDialog::kEstabList, st::WS_BORDER | st::WS_VSCROLL | st::WS_TABSTOP,
                                        {7, 18, 117, 100}));
    scenario.items.push_back(platform::DialogItem("STATIC", "Map", -1, st::SS_LEFT, {130, 7, 243, 17}));
    scenario.items.push_back(platform::DialogItem("LISTBOX", "", NewScenarioDialog::kMapList, st::WS_BORDER | st::WS_VSCROLL | st::WS_TABSTOP,
                                        {130, 18, 243, 100}));
    scenario.items.push_back(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {130, 108, 184, 122}));
    scenario.items.push_back(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {189, 108, 243, 122}));
    // Filed under its id, the key that the caller passes to DoModal; an earlier entry with the
    // same id would be replaced.
    module.dialogs[scenario.id] = scenario;

    platform::DialogTemplate map = platform::ModalDialogTemplate(NewMapDialog::kTemplate, "Change Map", {0, 0, 160, 130});
    map.items.push_back(platform::DialogItem("STATIC", "Map", -1, st::SS_LEFT, {7, 7, 153, 17}));
    map.items.push_back(platform::DialogItem("LISTBOX", "", NewMapDialog::kMapList, st::WS_BORDER | st::WS_VSCROLL | st::WS_TABSTOP,
                                   {7, 18, 153, 100}));
    map.items.push_back(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {40, 108, 94, 122}));
    map.items.push_back(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {99, 108, 153, 122}));
    module.dialogs[map.id] = map;
}
