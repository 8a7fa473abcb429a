#pragma once
// The map editor in a test: a document over a copy of the built demo map (the
// built file is never edited) or its source, in a folder of the test's own that
// is also the program folder and the current folder, boxes and file dialogs
// answered by the scripted prompter, and one headless view with its draw tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWDrawState.h"
#include "map/MapRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "support/MapDigest.h"
#include "support/TemporaryFolder.h"

#ifndef HALBERD_PROGRAM_DIR
#error "the session copies the built map"
#endif

namespace testsupport {

class MapEditorSession {
public:
    MapEditorSession() : folder("chartwright")
    {
        namespace fs = std::filesystem;
        RegisterFoundationClasses();
        RegisterMapClasses();
        const fs::path built = HALBERD_PROGRAM_DIR;
        fs::create_directories(fs::path(folder.path) / "Maps");
        fs::copy_file(built / "Maps" / "Valmoro.hbp", Path("Maps/Valmoro.hbp"));
        // The graphics folders as the program has them, without their pictures.
        for (const auto& entry : fs::recursive_directory_iterator(built / "Graphics"))
            if (entry.is_directory())
                fs::create_directories(fs::path(folder.path) / fs::relative(entry.path(), built));
        startFolder = fs::current_path().string();
        fs::current_path(folder.path);
        CChartwrightDoc::SetProgramFolder(folder.path);
        previousPrompter = platform::SetPrompter(&prompter);
    }
    ~MapEditorSession()
    {
        Close();
        platform::SetPrompter(previousPrompter);
        CChartwrightDoc::SetProgramFolder("");
        std::error_code ignored;
        std::filesystem::current_path(startFolder, ignored);
    }

    std::string Path(const std::string& relative) const { return folder.path + "/" + relative; }
    std::string Demo() const { return Path("Maps/Valmoro.hbp"); }
    static std::string DemoSource() { return std::string(HALBERD_SOURCE_DIR) + "/data/maps/Valmoro.xml"; }

    // A new document on the file; false when it refused the file.
    bool Open(const std::string& path)
    {
        Close();
        document = std::make_unique<CChartwrightDoc>();
        const bool opened = document->OnOpenDocument(path);
        view = std::make_unique<CChartwrightView>(*document);
        tool = &view->GetDrawState();
        return opened;
    }
    void Close()
    {
        tool = nullptr;
        view.reset();
        document.reset();
    }
    // Closed and opened again from its file.
    bool Reopen()
    {
        const std::string path = document->GetPathName();
        return Open(path);
    }
    MapDigest Digest() { return ComputeMapDigest(document->GetDatabase()); }
    // The layer of the code made the tool's current layer.
    MapContainer* UseLayer(int code)
    {
        MapContainer* layer = document->GetMap()->GetLayer(code);
        tool->SetCurrentLayer(layer);
        return layer;
    }

    TemporaryFolder folder;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<CChartwrightDoc> document;
    std::unique_ptr<CChartwrightView> view;
    CWDrawState* tool = nullptr;

private:
    std::string startFolder;
    platform::Prompter* previousPrompter = nullptr;
};

// Plays the user of the next modal dialog from a timer: types into the edit
// box of the id and presses the button.
class DialogPlayer : public platform::Window {
public:
    DialogPlayer(std::string caption, int editId, std::string typed, int button)
        : platform::Window("DialogPlayer"), caption(std::move(caption)), editId(editId), typed(std::move(typed)),
          button(button)
    {
        EXPECT_TRUE(platform::CreateWindowEx(*this, 0, "", platform::styles::WS_POPUP, {0, 0, 1, 1}, nullptr, 0));
        platform::SetTimer(Handle(), 1, 1);
    }
    ~DialogPlayer() override { platform::DestroyWindow(*this); }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message != platform::msg::Timer)
            return platform::Window::WindowProc(message, wParam, lParam);
        for (platform::Window* window : platform::GetTopLevelWindows())
            if (window->Text() == caption && window->IsCreated()) {
                for (platform::Window* child : window->Children())
                    if (auto* edit = dynamic_cast<platform::EditControl*>(child); edit && child->Id() == editId) {
                        shown = edit->GetWindowText();
                        edit->SetWindowText(typed);
                    }
                platform::KillTimer(Handle(), 1);
                platform::PostMessage(window->Handle(), platform::msg::Command, platform::WParam(button), 0);
                break;
            }
        return 0;
    }
    std::string caption;
    int editId;
    std::string typed;
    int button;
    std::string shown;
};

} // namespace testsupport
