/*
 * Builds a picker from the files of a folder and keeps m_entries and the list box in the same
 * order, so that a line number serves as the index of its entry. FillList scans, sorts and then
 * shows the titles; it must run before a line can be chosen. Clicks reach OnSelectEntry through
 * ReceiveNotification, which records the path, enables OK and fills in the two texts. Each shown
 * text and the state of OK are also kept in fields, so they hold even when a control is absent.
 */
#include "session/game/GNNewSelectionDialog.h"

#include <algorithm>

#include "app/testing/FileTypes.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodDatabase.h"
#include "ksui/controls/KSListBoxControl.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/waitcursor.h"
#include "scenario/model/ScenarioSummary.h"
#include "session/game/GNSessionResources.h"

namespace {

constexpr int kScenarioFileType = 2;

// Changes only A to Z; bytes of accented or multibyte characters pass through as they are,
// whatever the locale.
unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// A strict ordering, as the sort requires: "alpha" comes before "Beta", and "Alpha" and "alpha"
// are equal, neither coming first.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerAscii(static_cast<unsigned char>(x)) < LowerAscii(static_cast<unsigned char>(y));
    });
}

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix)
{
    // Without this check the start of the comparison would lie before the beginning of a short
    // name. With suffix ".txt", "A.TXT" matches from its second character, while "txt" is refused
    // here.
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char x, char y) {
        return LowerAscii(static_cast<unsigned char>(x)) == LowerAscii(static_cast<unsigned char>(y));
    });
}

// Tied to a scope so that the wait cursor ends on every way out, an exception included.
struct WaitCursorScope {
    WaitCursorScope() { platform::BeginWaitCursor(); }
    ~WaitCursorScope() { platform::EndWaitCursor(); }
};

} // namespace

GNNewSelectionDialog::GNNewSelectionDialog(platform::Window* parent) : KSDialog(kTemplateId, parent)
{
    RegisterSessionResources();
}

bool GNNewSelectionDialog::CreateReplacementControl(std::uint32_t id, KSControl** replacement)
{
    return CreateSessionControl(kTemplateId, id, replacement);
}

// Null when the control is absent or is not a list box; callers test for it.
KSListBoxControl* GNNewSelectionDialog::GetList() { return dynamic_cast<KSListBoxControl*>(GetControl(kList)); }

void GNNewSelectionDialog::SetText(std::uint32_t id, std::string& field, const std::string& text)
{
    // The field is set first and without condition, so the getters answer even when there is no
    // control to show the text.
    field = text;
    if (KSControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void GNNewSelectionDialog::EnableOK(bool enable)
{
    m_okEnabled = enable;
    if (KSControl* ok = GetControl(platform::IDOK))
        ok->Enable(enable);
}

void GNNewSelectionDialog::OnInitDialog()
{
    KSDialog::OnInitDialog();
    {
        WaitCursorScope wait;
        FillList();
    }
    // FillList has just blanked both texts; the prompt must therefore be set after it, or it would
    // be wiped.
    EnableOK(false);
    SetText(kDescription, m_description, kNoScenario);
    SetText(kDuration, m_duration, "");
    NotifySessionDialogReady(*this);
}

void GNNewSelectionDialog::FillList()
{
    // The scan below looks for one file type only, so neither radio button is shown.
    for (std::uint32_t radio : {kScenariosRadio, kCampaignsRadio})
        if (KSControl* control = GetControl(radio))
            control->Show(false);
    EnableOK(false);
    SetText(kDescription, m_description, "");
    SetText(kDuration, m_duration, "");
    KSListBoxControl* list = GetList();
    if (list)
        list->DeleteAllItems();
    m_entries.clear();
    // An index from an earlier fill could point at a different entry, or past the end, once the
    // entries are replaced.
    m_selectedLine = -1;
    ScanScenarioFolder();
    // Sorting must come before the titles are added, since line numbers index m_entries. Being
    // stable, it leaves entries with equal titles in the order the folder gave them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const GNScenarioListEntry& a, const GNScenarioListEntry& b) {
                         return LessIgnoringCase(a.title, b.title);
                     });
    if (list)
        for (const GNScenarioListEntry& entry : m_entries)
            list->AddItem(entry.title.c_str());
}

void GNNewSelectionDialog::ScanScenarioFolder()
{
    // The listing of "." and the bare file names opened below depend on this being the current
    // directory; if the change fails, the list stays empty.
    CurrentDirectoryChanger changer(GetFileTypeDefaultFolder(kScenarioFileType));
    if (!changer.Succeeded())
        return;
    // Kept to build full paths, which remain valid when the current directory is another one.
    const std::string folder = GetCurrentDirectoryText();
    const std::string extension = GetFileTypeExtension(kScenarioFileType);
    for (const platform::FolderEntry& file : platform::ListFolder(".")) {
        if (file.isFolder || !EndsWithIgnoringCase(file.name, extension))
            continue;
        CPodDatabase database;
        // A file that cannot be opened is left out, and the scan goes on with the next.
        if (!database.Open(file.name.c_str(), CPodDatabase::kReadOnly))
            continue;
        ScenarioSummary summary;
        // An unreadable summary and one marked hidden are treated alike: the file gets no entry.
        if (!summary.Read(database) || summary.hiddenFromList != 0) {
            database.Close();
            continue;
        }
        GNScenarioListEntry entry;
        entry.path = folder + "/" + file.name;
        // A nameless scenario goes by its file name: "Night.abc" with the extension ".abc" gives
        // "Night". The suffix test above guarantees that the subtraction cannot go below zero.
        entry.title = summary.name.empty() ? file.name.substr(0, file.name.size() - extension.size()) : summary.name;
        entry.description = summary.briefing.empty() ? kNoDescription : summary.briefing;
        summary.duration.GetLongText(entry.durationText);
        m_entries.push_back(std::move(entry));
        database.Close();
    }
}

void GNNewSelectionDialog::OnSelectEntry(const GNScenarioListEntry& entry)
{
    m_chosenPath = entry.path;
    EnableOK(true);
    SetText(kDescription, m_description, entry.description);
    SetText(kDuration, m_duration, entry.durationText);
}

void GNNewSelectionDialog::ClickLine(int line)
{
    // Refuses lines without an entry, so a click on empty space keeps the present selection.
    if (line < 0 || line >= static_cast<int>(m_entries.size()))
        return;
    m_selectedLine = line;
    // The list box must be changed before the notification, whose handler reads the selection back
    // from it. Without a list box, the line set above stands.
    if (KSListBoxControl* list = GetList())
        list->SetSelectedItem(line);
    ReceiveNotification(kKSNotify_ListItemSelected, GetControl(kList));
}

void GNNewSelectionDialog::DoubleClickLine(int line)
{
    if (line < 0 || line >= static_cast<int>(m_entries.size()))
        return;
    if (line != m_selectedLine) {
        ClickLine(line);
        return;
    }
    ReceiveNotification(kKSNotify_ListItemDoubleClicked, GetControl(kList));
}

void GNNewSelectionDialog::ReceiveNotification(int code, KSControl* sender)
{
    // A null sender counts as the list, so that ClickLine and DoubleClickLine work without the
    // control.
    const bool fromList = !sender || sender->GetControlID() == kList;
    if (fromList && code == kKSNotify_ListItemSelected) {
        if (KSListBoxControl* list = GetList())
            m_selectedLine = list->GetSelectedItem();
        // The list box may report no selection, or a line beyond the entries; the index is tested
        // before use.
        if (m_selectedLine >= 0 && m_selectedLine < static_cast<int>(m_entries.size()))
            OnSelectEntry(m_entries[m_selectedLine]);
        return;
    }
    if (fromList && code == kKSNotify_ListItemDoubleClicked) {
        CloseOK();
        return;
    }
    KSDialog::ReceiveNotification(code, sender);
}

// Leaves keepOpen untouched once an entry has been selected, so the caller's own value decides.
void GNNewSelectionDialog::OnOK(bool& keepOpen)
{
    // Only Cancel ends the dialog while nothing is chosen.
    if (!m_okEnabled)
        keepOpen = true;
}
