#pragma once
// The Weather command's dialog: the probabilities of the generated weather
// types and, in a grid, the day-by-day weather of the scenario's region.
#include "editors/scenario/GridCtrl.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"
#include "scenario/model/ScenWeatherRegion.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
struct ResourceModule;
}

// One row per day of the region: day, pattern, ground, sunrise, sunset and
// the two temperatures.
class PWWeatherPatternGridCtrl : public GridCtrl {
public:
    static constexpr int kColumns = 7;

    explicit PWWeatherPatternGridCtrl(ScenWeatherRegion& region) : region(region) {}

    // Writes the rows into the region's days; true when an hour had to be
    // brought within its bounds (the warning has been shown then).
    bool CommitToRegion();

    // An hour typed as "0730", "7:30" or "7.30"; 0 for a text that is not one.
    static int ReadHourText(const std::string& text);
    static std::string HourText(int hour);

protected:
    void OnCreated() override;

private:
    std::string CellText(int column, int row) const;

    ScenWeatherRegion& region;
};

class PWWeatherDialog : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 2544;
    static constexpr std::int32_t kTypeCombo = 2510;
    static constexpr std::int32_t kGridPlaceholder = 1396;
    static constexpr std::array<std::int32_t, 6> kProbabilityEdits{1386, 1388, 1391, 1393, 1395, 1387};
    static constexpr int kDialogTypes = 3; // the fourth, historical, is the grid's
    // The largest probability the fixed point holds.
    static constexpr double kLargestProbability = 524287.0;

    explicit PWWeatherDialog(ScenWeatherRegion& region);

    int DoModal(platform::Window* parent) { return platform::Dialog::DoModal(kTemplate, parent); }
    PWWeatherPatternGridCtrl* GetGrid() const { return grid.get(); }
    platform::ComboBoxControl& TypeCombo() { return typeCombo; }
    platform::EditControl& ProbabilityEdit(int position) { return edits[static_cast<std::size_t>(position)]; }
    const WeatherPatternWeights& GetRow(int type) const { return rows[static_cast<std::size_t>(type)]; }

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    ScenWeatherRegion& region;
    std::unique_ptr<PWWeatherPatternGridCtrl> grid;
    std::array<WeatherPatternWeights, ScenWeatherRegion::kModes> rows{};
    platform::ComboBoxControl typeCombo;
    std::array<platform::EditControl, 6> edits;
};

void AddWeatherDialogTemplate(platform::ResourceModule& module);
