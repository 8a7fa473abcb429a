#pragma once
// How many air flights one side has on each day of the scenario: a grid of
// one row per day. The grid is the edit window that a save commits.
#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/GridCtrl.h"
#include "foundation/pod/PodPointers.h"
#include "platform/dialog_host.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScenSide;
class ScenAirAvailability;

namespace platform {
struct ResourceModule;
}

class AirAvailabilityCtrl : public GridCtrl, public DataEditWindow {
public:
    explicit AirAvailabilityCtrl(ScenSide* side) : side(side) {}

    // The flight count the editor shows of a day, and the two counts it sets.
    static std::int32_t GetFlights(const ScenAirAvailability& day);
    static void SetFlights(ScenAirAvailability& day, std::int32_t flights);

    // Each changed row's flights into both counts of the day of the same
    // index; the side is marked changed, as its list has no change count.
    bool CommitEdits() override;
    // One row per day of the side's list.
    void Fill();

protected:
    void OnCreated() override;

private:
    CPodPtr<ScenSide> side;
    // each row's flights as last shown or stored, to tell the rows edited
    std::vector<std::int32_t> shownFlights;
};

class AirAvailabilityWindow : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 2040;
    static constexpr std::int32_t kGridPlaceholder = 1839;

    // The modeless window for the side, or null when it could not be made.
    static AirAvailabilityWindow* Create(ScenSide* side, platform::Window* parent);

    ScenSide* GetSide() const { return side.Get(); }
    AirAvailabilityCtrl* GetGrid() const { return grid.get(); }

    bool OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;

private:
    explicit AirAvailabilityWindow(ScenSide* side) : side(side) {}

    CPodPtr<ScenSide> side;
    std::unique_ptr<AirAvailabilityCtrl> grid;
};

void AddAirAvailabilityTemplate(platform::ResourceModule& module);
