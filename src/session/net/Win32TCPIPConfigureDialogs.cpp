/*
 * Builds the two TCP/IP settings dialogs from templates made in code and carries their values in
 * and out. OnInitDialog loads each field's history from the application profile, then puts the
 * current value into the field. Pressing OK goes through OnCommand to OnOK, which saves the
 * histories and parses the port; the base class sees the command only if that succeeds.
 * HistoryComboBox holds the list itself, while the edit text lives in the dialog and is reached by
 * control id.
 */
#include "session/net/Win32TCPIPConfigureDialogs.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Profile.h"

namespace {

using namespace platform::styles;

constexpr std::uint32_t kComboBoxDropDown = 0x0002u;
constexpr std::uint32_t kComboBoxAutoScroll = 0x0040u;
constexpr std::uint32_t kVerticalScroll = 0x00200000u;

platform::DialogItemTemplate TCPIPConfigureDialogsItem(std::string className, std::string text, int id, std::uint32_t style,
                                  platform::Rect box)
{
    platform::DialogItemTemplate item;
    item.className = std::move(className);
    item.text = std::move(text);
    item.id = id;
    // Each item is a visible child window, so callers pass only the styles in which the controls
    // differ.
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.box = box;
    return item;
}

platform::DialogItemTemplate Combo(int id, platform::Rect box)
{
    return TCPIPConfigureDialogsItem("COMBOBOX", "", id, kComboBoxDropDown | kComboBoxAutoScroll | kVerticalScroll | WS_TABSTOP, box);
}

platform::DialogTemplate MakeTemplate(int id, std::string caption, platform::Rect box)
{
    platform::DialogTemplate t;
    t.id = id;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = std::move(caption);
    t.box = box;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    return t;
}

} // namespace

// Keeps a reference to the dialog, which must outlive this object. The configure dialogs meet this
// by holding it as a member and passing the dialog of their own base class.
HistoryComboBox::HistoryComboBox(platform::TemplateDialog& dialog, int controlId, std::string section,
                                 std::string key)
    : m_dialog(dialog), m_controlId(controlId), m_section(std::move(section)), m_key(std::move(key))
{
}

// Adds to m_entries without clearing it, so a second call would double the list; the m_initialised
// flag of the dialogs prevents that. With no stored count the list stays empty and the edit field
// is not touched.
void HistoryComboBox::PreSubclassWindow()
{
    platform::Profile& profile = platform::GetApplicationProfile();
    const int count = profile.GetInt(m_section, m_key + ".Count", 0);
    for (int i = 0; i < count; ++i) {
        const std::string value = profile.GetString(m_section, m_key + ".Value" + std::to_string(i), "");
        AddString(value);
        if (i == 0)
            SetWindowText(value);
    }
}

// With "b" in the field and a list of a, b, c, the profile gets b, a, c and a count of 3. An empty
// field adds no entry of its own. m_entries does not change, so saving again after a refused OK
// starts from the same list.
void HistoryComboBox::SaveHistory()
{
    platform::Profile& profile = platform::GetApplicationProfile();
    const std::string current = GetWindowText();
    int n = 0;
    if (!current.empty())
        profile.WriteString(m_section, m_key + ".Value" + std::to_string(n++), current);
    for (const std::string& entry : m_entries)
        if (entry != current)
            profile.WriteString(m_section, m_key + ".Value" + std::to_string(n++), entry);
    // Strings stored beyond this count may remain in the profile, but loading stops at the count
    // and does not read them.
    profile.WriteInt(m_section, m_key + ".Count", n);
}

std::string HistoryComboBox::GetWindowText() const
{
    std::string text;
    m_dialog.GetItemText(m_controlId, text);
    return text;
}

void HistoryComboBox::SetWindowText(const std::string& text) { m_dialog.SetItemText(m_controlId, text); }

int HistoryComboBox::AddString(const std::string& text)
{
    m_entries.push_back(text);
    return GetCount() - 1;
}

// An index outside the list gives an empty string here, and SetCurSel ignores one.
std::string HistoryComboBox::GetLBText(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : std::string();
}

void HistoryComboBox::SetCurSel(int index)
{
    if (index >= 0 && index < GetCount())
        SetWindowText(m_entries[static_cast<size_t>(index)]);
}

// The whole text must be one decimal number, with white space allowed around it: " 42 " gives 42,
// while "42x" and "abc" are refused. On failure value is left unchanged.
bool ParseDialogInteger(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    // The cast is needed because isspace is undefined for negative char values other than EOF.
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    // Without this test a blank field would pass as 0.
    if (!*begin)
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // ERANGE catches what overflows a long, the comparisons what fits a long but not an int.
    // 3000000000 fails the first way where long has 32 bits and the second where it has 64.
    if (*end || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

void Win32TCPIPConfigureDialog::OnCommand(int id)
{
    // Cancel does not go through OnOK, so it neither saves the histories nor changes the values.
    if (id == platform::IDOK && !OnOK())
        return;
    TemplateDialogWindow::OnCommand(id);
}

// Writes port only when the text parses. Otherwise it shows a message under the dialog's own
// caption and returns false, which OnOK passes on to keep the dialog open.
bool Win32TCPIPConfigureDialog::ExchangePort(int& port)
{
    std::string text;
    Dialog().GetItemText(kPortControl, text);
    if (!ParseDialogInteger(text, port)) {
        platform::MessageBoxRequest box;
        box.text = kBadInteger;
        box.caption = Dialog().GetCaption();
        box.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        return false;
    }
    return true;
}

platform::DialogTemplate Win32TCPIPServerConfigureDialog::Template()
{
    platform::DialogTemplate t = MakeTemplate(kTemplateId, "Configure TCP/IP Server", {0, 0, 186, 62});
    t.items.push_back(TCPIPConfigureDialogsItem("STATIC", "Select the port to use:", -1, SS_LEFT, {7, 7, 120, 15}));
    // The height of a drop-down combo box includes its open list, so the bottom edge of 78 may lie
    // past the dialog's 62.
    t.items.push_back(Combo(kPortControl, {7, 18, 120, 78}));
    // Boxes are given as left, top, right, bottom: this button is 50 wide and 14 high, and ends 7
    // short of the dialog's right edge at 186.
    t.items.push_back(TCPIPConfigureDialogsItem("BUTTON", "OK", platform::IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {129, 7, 179, 21}));
    t.items.push_back(TCPIPConfigureDialogsItem("BUTTON", "Cancel", platform::IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {129, 24, 179, 38}));
    return t;
}

Win32TCPIPServerConfigureDialog::Win32TCPIPServerConfigureDialog()
    : Win32TCPIPConfigureDialog(Template()), m_portHistory(Dialog(), kPortControl, kSection, "ListenPort")
{
}

bool Win32TCPIPServerConfigureDialog::OnInitDialog()
{
    if (m_initialised)
        return true;
    m_initialised = true;
    m_portHistory.PreSubclassWindow();
    // Must follow PreSubclassWindow, which puts the newest history entry into the field; this
    // replaces it with m_port, 1944 unless changed.
    m_portHistory.SetWindowText(std::to_string(m_port));
    return true;
}

bool Win32TCPIPServerConfigureDialog::OnOK()
{
    m_portHistory.SaveHistory();
    return ExchangePort(m_port);
}

platform::DialogTemplate Win32TCPIPClientConfigureDialog::Template()
{
    platform::DialogTemplate t = MakeTemplate(kTemplateId, "Configure TCP/IP Client", {0, 0, 236, 62});
    t.items.push_back(TCPIPConfigureDialogsItem("STATIC", "Address of server:", -1, SS_LEFT, {7, 7, 120, 15}));
    t.items.push_back(Combo(kAddressControl, {7, 18, 120, 78}));
    t.items.push_back(TCPIPConfigureDialogsItem("STATIC", "Port", -1, SS_LEFT, {127, 7, 170, 15}));
    t.items.push_back(Combo(kPortControl, {127, 18, 170, 78}));
    t.items.push_back(TCPIPConfigureDialogsItem("BUTTON", "OK", platform::IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, {179, 7, 229, 21}));
    t.items.push_back(TCPIPConfigureDialogsItem("BUTTON", "Cancel", platform::IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {179, 24, 229, 38}));
    return t;
}

// The client's port history has its own key, so ports connected to do not mix with the ports
// listened on that the server dialog stores.
Win32TCPIPClientConfigureDialog::Win32TCPIPClientConfigureDialog()
    : Win32TCPIPConfigureDialog(Template()),
      m_addressHistory(Dialog(), kAddressControl, kSection, "RemoteAddress"),
      m_portHistory(Dialog(), kPortControl, kSection, "RemotePort")
{
}

bool Win32TCPIPClientConfigureDialog::OnInitDialog()
{
    if (m_initialised)
        return true;
    m_initialised = true;
    m_addressHistory.PreSubclassWindow();
    m_portHistory.PreSubclassWindow();
    // As in the server dialog, the current values go in after the histories have been loaded, or
    // the newest entries would replace them.
    m_addressHistory.SetWindowText(m_address);
    m_portHistory.SetWindowText(std::to_string(m_port));
    return true;
}

bool Win32TCPIPClientConfigureDialog::OnOK()
{
    m_addressHistory.SaveHistory();
    m_portHistory.SaveHistory();
    int port = m_port;
    if (!ExchangePort(port))
        return false;
    // Reached only with a valid port, so the address and the port change together or not at all.
    m_address = m_addressHistory.GetWindowText();
    m_port = port;
    return true;
}
