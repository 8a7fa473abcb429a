#pragma once
// The scenario editor's document: the editor's scenario document joined with
// its Windows side, as the editor opens, creates, titles and saves a scenario.
#include <string>

#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "app/views/Win32ScenarioViewFrame.h"
#include "foundation/base/ZRException.h"

namespace platform {
class Window;
}

class FPCantOpenScenarioException : public ZRException {
public:
    FPCantOpenScenarioException() : ZRException("Can't open the scenario file") {}
};

class PlotwrightLoadException : public ZRException {
public:
    explicit PlotwrightLoadException(std::string message) : ZRException(std::move(message)) {}
};

class FPPlotwrightInitFailedException : public ZRException {
public:
    FPPlotwrightInitFailedException() : ZRException("Couldn't initialise the Plotwright") {}
};

// The frame of the editor's map view: it holds a Win32PlotwrightView.
class Win32PlotwrightViewFrame : public Win32ScenarioViewFrame {
public:
    Win32ScenarioView* CreateView() override;
};

class Win32PlotwrightDocument : public PlotwrightDocument, public Win32ScenarioDocument {
public:
    static constexpr const char* kNotAScenario = "This file is not a valid Halberd scenario!";

    Win32PlotwrightDocument() = default;
    ~Win32PlotwrightDocument() override;

    static Win32PlotwrightDocument* GetCurrent()
    {
        return dynamic_cast<Win32PlotwrightDocument*>(ScenarioDocument::GetCurrent());
    }

    // Empties the database and makes a new scenario on the two files.
    bool SetNewScenarioFiles(const std::string& estabFileName, const std::string& mapFileName);
    // Read/write, else read-only; the summary, the index, every object and the
    // store's integrity checked; the databases it names opened and bound. A file
    // refused is left as it was, and the reason thrown.
    void Open(const std::string& path);
    void FinishInitialisation();

    bool IsWritable() const;
    bool IsOpenReadOnly() const;
    bool IsModified() const;

    void Close() override;
    // Under a new name; a new scenario leaves its scratch file for it.
    bool SaveAs(const std::string& fileName) override;
    bool OpenMapDatabase() override;
    bool OpenEstabDatabase() override;
    void ApplyMapSettings() override;
    bool GetEstabFileName(std::string& fileName) const;
    bool GetMapFileName(std::string& fileName) const;
    bool ChooseEstabFile(std::string& fileName) override { return GetEstabFileName(fileName) && !fileName.empty(); }
    bool ChooseMapFile(std::string& fileName) override { return GetMapFileName(fileName) && !fileName.empty(); }
    void Update(int code, void* argument) override;

    // The base title, then " (Read Only)" and " (Modified)" as they apply.
    void GetTitle(std::string& title) override;

    // The map view frame inside the main frame; false when it cannot be made.
    bool OpenViewFrame(platform::Window& mainFrame);
    Win32PlotwrightViewFrame* GetViewFrame() const { return m_viewFrame; }
    void CloseViewFrame();

    // The scenario's forces to and from the clipboard's tab-separated text.
    void ExportForcesToText(std::string& text);
    void ImportForcesFromText(const std::string& text);

private:
    void RemoveScratchFile();

    // A new scenario lives in a scratch file of this process until it is saved under a name.
    std::string m_scratchFile;
    std::string m_estabFileName;
    std::string m_mapFileName;
    Win32PlotwrightViewFrame* m_viewFrame = nullptr;
};
