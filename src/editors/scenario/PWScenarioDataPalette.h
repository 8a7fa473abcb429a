#pragma once
// The "Scenario" page of the side bar: the template flag, the description,
// the commands, the start, end and duration, the establishment file and the
// map button. It edits a copy and writes it into the scenario when the open
// edit windows are committed (before every save); "Apply Timings" moves the
// scenario's times at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/scenario/DataEditWindow.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/CommandListBox.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class ScenScenario;
class ScenWeatherRegion;

namespace platform {
struct ResourceModule;
}

class PWScenarioDataPalette : public platform::Dialog, public DataEditWindow {
public:
    static constexpr std::int32_t kTemplate = 1953;
    static constexpr int kNameLabel = 1399, kNameEdit = 1867, kTemplateCheck = 1403, kDescription = 1581;
    static constexpr int kCommands = 1813, kStart = 1591, kEnd = 1592, kDuration = 1587;
    static constexpr int kApplyTimings = 1400, kMapButton = 1814, kEstabFile = 1404;
    static constexpr platform::Color kInvalidText = platform::RGB(255, 0, 0);

    // The copy of the scenario's settings that the page edits.
    struct Settings {
        std::uint8_t hiddenFromList = 0;
        std::string description;
        ZRDateTime start;
        ZRDateTime end;
        ZRDuration duration;
        CommandListBox::CommandList commands;
        std::vector<CPodPtr<ScenWeatherRegion>> weatherRegions;
        ScenScenario* scenario = nullptr;
        ZRDateTime previousStart;
        ZRDateTime previousEnd;
        ZRDuration previousDuration;
    };

    // Filled from the current scenario.
    PWScenarioDataPalette();
    ~PWScenarioDataPalette() override;

    // The page under the parent, its name fields hidden; false when it cannot be made.
    bool Create(platform::Window& parent);

    const Settings& GetSettings() const { return m_settings; }
    bool IsStartValid() const { return m_startValid; }
    bool IsEndValid() const { return m_endValid; }
    bool IsDurationValid() const { return m_durationValid; }
    CommandListBox& GetCommandList() { return m_commandList; }

    // Whether the timings changed: a new start or end sets the duration (an
    // end not after the start changes nothing), else a new duration the end.
    static bool RecomputeTimings(Settings& settings);

    // Reads the page and writes the copy into the scenario; false, with a
    // box naming the field, while a timing does not read or the end is not
    // after the start.
    bool CommitEdits() override;
    // "Apply Timings": the scenario's times move to the page's start and end.
    void ApplyTimings();

    void DoDataExchange(platform::DataExchange& exchange) override;
    bool OnInitDialog() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void SetPreviousTimings();
    void OnTimingEdited();
    void WriteBack();
    // The end must lie after the start as well as read.
    void CheckTimingOrder();
    void RefreshTimingState(bool startWas, bool endWas, bool durationWas);

    Settings m_settings;
    bool m_startValid = true;
    bool m_endValid = true;
    bool m_durationValid = true;
    CommandListBox m_commandList;
};

void AddScenarioDataPaletteTemplate(platform::ResourceModule& module);
