#pragma once
// Headless session dialogs: a desk with a frame window, a profile in a folder of
// the test's own, and text fields that report changes as the library's do.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ksui/KSWindowTestSupport.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSNotification.h"
#include "platform/Profile.h"

namespace sessiontest {

// Stands for a text field: it keeps its text and tells its dialog of a change.
class FieldControl : public KSControl {
public:
    void Draw(platform::DeviceContext&) override {}
};

class SessionDesk : public kstest::Desk {
protected:
    void SetUp() override
    {
        kstest::Desk::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-session-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        saved = profile.GetPath();
        profile.SetPath(folder + "/profile.ini");
    }
    void TearDown() override
    {
        profile.SetPath(saved);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        kstest::Desk::TearDown();
    }
    // Types the text into the dialog's field, as the field would report it.
    static void Type(KSDialog& dialog, std::uint32_t id, const std::string& text)
    {
        KSControl* field = dialog.GetControl(id);
        if (!field) {
            field = new FieldControl;
            field->Create({0, 0, 10, 10}, &dialog, "", id);
        }
        field->SetControlText(text.c_str());
        dialog.ReceiveNotification(kKSNotify_TextChanged, field);
    }
    static void Enter(KSDialog& dialog, std::uint32_t id)
    {
        dialog.ReceiveNotification(kKSNotify_TextEnter, dialog.GetControl(id));
    }

    platform::Profile& profile = platform::GetApplicationProfile();
    std::string folder;
    std::string saved;
};

} // namespace sessiontest
