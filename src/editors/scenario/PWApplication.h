#pragma once
// The scenario editor's application: start-up, the one scenario document it
// may hold, and the File commands (new, open, close, save, save as, recent
// files) with the about box.
#include <memory>
#include <string>
#include <vector>

#include "display/tools/Win32ToolApplication.h"
#include "foundation/base/ZRException.h"

class PWMainAppWindow;
class Win32PlotwrightDocument;

class FPNewScenarioFailure : public ZRException {
public:
    FPNewScenarioFailure() : ZRException("Failed while creating a new scenario") {}
};

class PWApplication : public Win32ToolApplication {
public:
    static constexpr const char* kTitle = "Plotwright for Halberd";
    static constexpr const char* kRecentSection = "Recent File List";

    PWApplication();
    ~PWApplication() override;
    static PWApplication* GetInstance();

    // The scenario named on the command line, if any; a relative name is taken
    // from the folder the program started in.
    void SetCommandLine(const std::vector<std::string>& arguments);

    // The exit code of the message loop when the harness takes an exception.
    static constexpr int kHandledExceptionCode = 220;

    bool InitInstance() override;
    // The message loop inside the test-run harness's exception guard.
    int Run() override;
    int ExitInstance() override;
    std::string GetApplicationName() const override { return kTitle; }

    Win32PlotwrightDocument* GetDocument() const { return m_document.get(); }
    PWMainAppWindow* GetFrame() const { return m_frame.get(); }
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }

    bool IsCommandEnabled(int id) const;
    bool OnCommand(int id);

    // Each false when it did not happen.
    bool NewScenario();
    bool OpenScenario();
    bool OpenScenarioFile(const std::string& path, const char* caption = "Open");
    // Closes the scenario, asking to save a modified one; false when it stays open.
    bool CloseScenario();
    bool Save();
    bool SaveAs();
    // The scenario's map, chosen in dialog 1961, replaced when it differs; the
    // chosen map is checked before anything changes.
    bool ChangeMap();
    // The recent file as under Open, after closing the open one.
    bool OpenDocumentFile(const std::string& path);
    // The frame's closing: Close first; the program ends when nothing stays open.
    void OnFrameClose();

protected:
    // The main frame, not yet created.
    virtual std::unique_ptr<PWMainAppWindow> CreateFrame();

private:
    void Attach();
    void TearDown();
    // After a save: the scenario's faults reported, as the game will refuse them.
    void ReportValidation();
    void AddRecentFile(const std::string& path);
    void LoadRecentFiles();
    void StoreRecentFiles();

    std::unique_ptr<PWMainAppWindow> m_frame;
    std::unique_ptr<Win32PlotwrightDocument> m_document;
    std::vector<std::string> m_recentFiles;
    std::string m_commandLineFile;
};

// What the editor's process sets up before its application starts: the stored
// classes, the resource modules (the editor's own first), the accelerators,
// the window factory and the silent animation. Once per process.
void PreparePlotwrightProcess();
