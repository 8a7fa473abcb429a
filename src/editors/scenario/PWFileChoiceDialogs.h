#pragma once
// The two choices of database files: the establishment and map of a new
// scenario (dialog 1952) and a scenario's new map (dialog 1961). Each lists the
// titles of the files in its folders below the program folder, sorted; an empty
// list cancels the dialog at once, and a single choice in every list accepts it
// at once, without the user seeing it.
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/list_box.h"

// The titles (names without extension) of the folder's files with that extension, sorted.
std::vector<std::string> ListFileTitles(const std::string& folder, const std::string& extension);

class NewScenarioDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1952;
    static constexpr std::int32_t kEstabList = 1379;
    static constexpr std::int32_t kMapList = 1378;
    NewScenarioDialog();
    bool OnInitDialog() override;
    void OnOK() override;

    std::string estabFileName;
    std::string mapFileName;

private:
    platform::ListBoxControl m_estabs;
    platform::ListBoxControl m_maps;
};

class NewMapDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 1961;
    static constexpr std::int32_t kMapList = 1378;
    NewMapDialog();
    bool OnInitDialog() override;
    void OnOK() override;

    std::string mapFileName;

private:
    platform::ListBoxControl m_maps;
};

// Their templates.
void AddFileChoiceTemplates(platform::ResourceModule& module);
