#pragma once
// The scenario editor in a test: a program folder of its own holding copies of
// the built establishments, maps and scenarios (the built demo is never
// edited), the application started headless on it with the scripted prompter,
// commands sent by id or by keys through the accelerators, and the desktop
// written to PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/Win32ScenarioDocument.h"
#include "app/testing/FPDataDump.h"
#include "app/views/Win32ScenarioView.h"
#include "editors/scenario/PWApplication.h"
#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "foundation/base/ZRApplication.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/Profile.h"
#include "support/TemporaryFolder.h"

#ifndef HALBERD_PROGRAM_DIR
#error "the session copies the built program folder"
#endif

namespace testsupport {

class PlotwrightSession {
public:
    // The folders given are copied from the built program folder; others are made empty.
    explicit PlotwrightSession(std::vector<std::string> copied = {"Estabs", "Maps", "Scenarios", "Graphics"})
        : folder("plotwright")
    {
        namespace fs = std::filesystem;
        PreparePlotwrightProcess();
        const fs::path built = HALBERD_PROGRAM_DIR;
        for (const char* name : {"Estabs", "Maps", "Scenarios", "Graphics", "Dump", "Force Lists"}) {
            fs::create_directories(fs::path(folder.path) / name);
            if (std::find(copied.begin(), copied.end(), name) != copied.end())
                fs::copy(built / name, fs::path(folder.path) / name, fs::copy_options::recursive);
        }
        startFolder = fs::current_path().string();
        services.program = (fs::path(folder.path) / "Plotwright").string();
        ZRApplication::SetServices(&services);
        previousProfile = platform::GetApplicationProfile().GetPath();
        platform::GetApplicationProfile().SetPath(folder.path + "/profile.ini");
        Win32ScenarioDocument::SetProgramFolder(folder.path);
        FPDataDump::SetBaseFolder(folder.path);
        previousPrompter = platform::SetPrompter(&prompter);
        platform::SetScreenSize({1280, 1024});
    }
    ~PlotwrightSession()
    {
        Stop();
        platform::SetPrompter(previousPrompter);
        ZRApplication::SetServices(nullptr);
        Win32ScenarioDocument::SetProgramFolder("");
        FPDataDump::SetBaseFolder("");
        platform::GetApplicationProfile().SetPath(previousProfile);
        std::error_code ignored;
        std::filesystem::current_path(startFolder, ignored);
    }

    std::string Path(const std::string& relative) const { return folder.path + "/" + relative; }
    std::string Demo() const { return Path("Scenarios/Valmoro.hbs"); }

    // The application's start-up with these command-line arguments.
    bool Start(const std::vector<std::string>& arguments = {}, std::unique_ptr<PWApplication> app = nullptr)
    {
        application = app ? std::move(app) : std::make_unique<PWApplication>();
        application->SetCommandLine(arguments);
        const bool started = application->InitInstance();
        Pump();
        return started;
    }
    void Stop()
    {
        if (!application)
            return;
        application->ExitInstance();
        application.reset();
        Pump();
    }

    // The command as the frame takes it from a menu.
    void Command(int id)
    {
        ASSERT_NE(Frame(), nullptr);
        platform::SendMessage(Frame()->Handle(), platform::msg::Command, static_cast<platform::WParam>(id), 0);
        Pump();
    }
    // Every message waiting, then every paint.
    void Pump()
    {
        platform::Message message;
        for (int i = 0; i < 10000 && platform::PeekMessage(message, true); ++i) {
            if (message.message == platform::msg::Quit) {
                quit = true;
                continue;
            }
            // keys become the frame's commands through its accelerators, as in the program's loop
            if (application && application->PreTranslateMessage(message))
                continue;
            platform::DispatchMessage(message);
        }
    }
    bool SaveDesktop(const std::string& name)
    {
        if (Document() && Document()->GetViewFrame() && Document()->GetViewFrame()->GetView()) {
            platform::Window& view = *Document()->GetViewFrame()->GetView();
            platform::InvalidateRect(view, nullptr, false);
            platform::UpdateWindow(view);
        }
        // Beside the other tests' pictures, in the build tree the tests run in.
        const std::string output = std::filesystem::absolute(startFolder + "/test-output").string();
        std::filesystem::create_directories(output);
        return platform::SaveDesktopPng(output + "/" + name);
    }

    PWApplication* App() const { return application.get(); }
    PWMainAppWindow* Frame() const { return application ? application->GetFrame() : nullptr; }
    Win32PlotwrightDocument* Document() const { return application ? application->GetDocument() : nullptr; }

    class Services : public ZRApplicationServices {
    public:
        std::string GetProgramFilePath() override { return program; }
        void ShowMessage(const std::string& caption, const std::string& text) override
        {
            platform::MessageBoxRequest box;
            box.caption = caption;
            box.text = text;
            platform::ShowMessageBox(box);
        }
        std::string program;
    };

    TemporaryFolder folder;
    Services services;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<PWApplication> application;
    std::string startFolder;
    std::string previousProfile;
    platform::Prompter* previousPrompter = nullptr;
    bool quit = false;
};

} // namespace testsupport
