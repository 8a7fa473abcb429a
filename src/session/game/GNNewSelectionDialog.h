#pragma once
// The choice of a scenario for a new game among the scenario files of the
// scenario folder: each listed by its title, with the selected one's
// description and duration shown.
#include <string>
#include <vector>

#include "ksui/frame/KSDialog.h"

struct GNScenarioListEntry {
    std::string path;
    std::string title;
    std::string description;
    std::string durationText;
};

class GNNewSelectionDialog : public KSDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1984;
    static constexpr std::uint32_t kDescription = 1514;
    static constexpr std::uint32_t kList = 1548;
    static constexpr std::uint32_t kDuration = 1554;
    static constexpr std::uint32_t kScenariosRadio = 1561;
    static constexpr std::uint32_t kCampaignsRadio = 1562;
    static constexpr const char* kNoScenario = "No scenario chosen.";
    static constexpr const char* kNoDescription = "No description available.";

    explicit GNNewSelectionDialog(platform::Window* parent);

    void GetChosenPath(std::string& path) const { path = m_chosenPath; }
    int GetChosenKind() const { return m_chosenKind; }

    // The entries in list order, and what the dialog shows.
    const std::vector<GNScenarioListEntry>& GetEntries() const { return m_entries; }
    const std::string& GetDescriptionText() const { return m_description; }
    const std::string& GetDurationText() const { return m_duration; }
    bool IsOKEnabled() const { return m_okEnabled; }

    // What the list box reports: a click on a line selects it (1601); a double
    // click on the selected line (1602) chooses it, and on any other line only
    // selects it.
    void ClickLine(int line);
    void DoubleClickLine(int line);
    int GetSelectedLine() const { return m_selectedLine; }

    void OnInitDialog() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnOK(bool& keepOpen) override;
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;

    void FillList();
    void ScanScenarioFolder();
    void OnSelectEntry(const GNScenarioListEntry& entry);

private:
    class KSListBoxControl* GetList();
    void SetText(std::uint32_t id, std::string& field, const std::string& text);
    void EnableOK(bool enable);

    int m_chosenKind = 0;
    std::vector<GNScenarioListEntry> m_entries;
    std::string m_chosenPath;
    std::string m_description;
    std::string m_duration;
    int m_selectedLine = -1;
    bool m_okEnabled = false;
};
