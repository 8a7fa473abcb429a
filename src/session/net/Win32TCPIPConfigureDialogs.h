#pragma once
// The two small dialogs that ask for the TCP/IP settings: the port to listen
// on, and the host's address and port. Each field remembers the values entered
// before, most recent first, in the application profile. The game's own set-up
// dialogs set these values; these two are for a transport configured alone.
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/resources.h"

// A drop-down combo box with an edit field whose list is kept in the profile:
// an integer "<key>.Count" and strings "<key>.Value0", "<key>.Value1", ...
class HistoryComboBox {
public:
    HistoryComboBox(platform::TemplateDialog& dialog, int controlId, std::string section, std::string key);

    // Fills the list from the profile when the dialog attaches the control; the
    // first entry also becomes the edit field's text.
    void PreSubclassWindow();
    // The edit field's text first, then the list without its copies.
    void SaveHistory();

    std::string GetWindowText() const;
    void SetWindowText(const std::string& text);
    int AddString(const std::string& text);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    std::string GetLBText(int index) const;
    // Picking an entry of the list puts it into the edit field.
    void SetCurSel(int index);

private:
    platform::TemplateDialog& m_dialog;
    int m_controlId;
    std::string m_section;
    std::string m_key;
    std::vector<std::string> m_entries;
};

// Parses a whole number as the dialogs' integer fields take it; false when the
// text is not one (the field keeps the dialog open).
bool ParseDialogInteger(const std::string& text, int& value);

class Win32TCPIPConfigureDialog : public platform::TemplateDialogWindow {
public:
    static constexpr int kPortControl = 1874;
    static constexpr int kAddressControl = 1875;
    static constexpr const char* kSection = "TCP/IP";
    static constexpr const char* kBadInteger = "Please enter an integer.";

    using platform::TemplateDialogWindow::TemplateDialogWindow;

    // Attaches the controls and puts the field values into them, once; DoModal
    // does it unless it has been done.
    bool OnInitDialog() override = 0;

protected:
    void OnCommand(int id) override;
    // Saves the histories and exchanges the values; false keeps the dialog open.
    virtual bool OnOK() = 0;
    bool ExchangePort(int& port);

    bool m_initialised = false;
};

class Win32TCPIPServerConfigureDialog : public Win32TCPIPConfigureDialog {
public:
    static constexpr int kTemplateId = 2044;
    static platform::DialogTemplate Template();

    Win32TCPIPServerConfigureDialog();
    bool OnInitDialog() override;

    int GetPort() const { return m_port; }
    HistoryComboBox& GetPortHistory() { return m_portHistory; }

protected:
    bool OnOK() override;

private:
    int m_port = 1944;
    HistoryComboBox m_portHistory;
};

class Win32TCPIPClientConfigureDialog : public Win32TCPIPConfigureDialog {
public:
    static constexpr int kTemplateId = 2045;
    static platform::DialogTemplate Template();

    Win32TCPIPClientConfigureDialog();
    bool OnInitDialog() override;

    const std::string& GetAddress() const { return m_address; }
    int GetPort() const { return m_port; }
    HistoryComboBox& GetAddressHistory() { return m_addressHistory; }
    HistoryComboBox& GetPortHistory() { return m_portHistory; }

protected:
    bool OnOK() override;

private:
    std::string m_address = "localhost";
    int m_port = 1944;
    HistoryComboBox m_addressHistory;
    HistoryComboBox m_portHistory;
};
