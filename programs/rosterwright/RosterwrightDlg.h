#pragma once
// Rosterwright's user interface: the main dialog, which holds at most one
// establishment context and runs every command on it, the wait box shown
// around a long step, and the about box.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXMLLogger.h"
#include "platform/dialog_window.h"

#include <cstdint>
#include <memory>
#include <string>

// The framework's name of the program: its message boxes carry it.
inline constexpr const char* kRosterwrightName = "Rosterwright";

// A modeless box with a message, centred over its parent and drawn at once, for
// as long as it lives.
class RWWaitDlg : public platform::TemplateDialogWindow {
public:
    RWWaitDlg(const std::string& message, const platform::DialogWindow* parent);
    ~RWWaitDlg() override;
    bool OnInitDialog() override;

private:
    std::string m_message;
};

class CAboutDlg : public platform::TemplateDialogWindow {
public:
    CAboutDlg();
};

class CRosterwrightDlg : public platform::TemplateDialogWindow, public EstabXMLLogger {
public:
    CRosterwrightDlg();
    ~CRosterwrightDlg() override;

    bool OnInitDialog() override;
    // The log control gets the line and "\r\n".
    void WriteLine(const std::string& text) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

    EstabContext* GetContext() const { return m_context.get(); }
    // What the check boxes select; images always.
    ExportOptions GetExportOptions();
    void UpdateControls();

protected:
    void OnCommand(int id) override;
    // Minimised, the dialog shows its icon in the middle of its client area.
    void Paint(platform::DeviceContext& dc) override;

private:
    void OnNewEstab();
    void OnOpenEstab();
    void OnSaveEstabAs();
    void OnExportXML();
    void OnImportXML();
    void OnExportHTML();
    void OnExportEXA();
    void OnImportEXA();
    void OnRemoveBlankPictures();
    void OnFixBombardCapability();
    void OnAll();
    void OnEquipment();
    // Steps 3 and 4 of an import: the run with its log, and the message.
    void Import(const std::string& text, EstabImageMap& images);
    // A file dialog without a starting name; false when cancelled.
    bool AskForFile(bool save, const char* extension, const char* filter, std::string& path);
    void Message(const std::string& text, std::uint32_t icon);
    // Runs a command's body; a failure shows its message.
    template <class Body>
    void Guarded(Body&& body);

    platform::IconHandle m_hIcon = 0;
    platform::IconHandle m_hSmallIcon = 0;
    std::unique_ptr<EstabContext> m_context;
    std::uint32_t m_lastLogPaint = 0;
};

// Runs the main dialog modally without a parent. Without a display chosen yet
// it takes the environment's (and gives it back afterwards); without any it
// prints a line to standard error and answers false. The main window is the
// application's while it runs when asked.
bool RunRosterwrightDialog(bool asMainWindow);
