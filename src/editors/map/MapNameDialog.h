#pragma once
// The Map Name command's dialog: the name under which the game lists the map.
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/dialog_host.h"

namespace platform {
struct ResourceModule;
}

class MapNameDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1950;
    static constexpr std::int32_t kNameEdit = 1376;
    static constexpr const char* kExplanation =
        "This is the name that will appear in the Scenario Selection dialog in the Game. If no name is entered the Map "
        "file name will be used instead.";

    explicit MapNameDialog(std::string name);

    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    platform::EditControl& NameEdit() { return m_edit; }
    // The name into the box; OK takes the box's text.
    bool OnInitDialog() override;
    void OnOK() override;

    std::string name;

private:
    platform::EditControl m_edit;
};

void AddMapNameDialogTemplate(platform::ResourceModule& module);
