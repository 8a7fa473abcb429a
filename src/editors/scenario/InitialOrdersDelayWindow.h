#pragma once
// One side's initial orders delay: the modifier of the time orders take to
// reach units, eased back to normal over a period from the start. Its values
// reach the side only through OK.
#include "foundation/pod/PodPointers.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

#include <cstdint>
#include <optional>

class ScenSide;
class CPodFloat;

namespace platform {
struct ResourceModule;
}

class InitialOrdersDelayWindow : public platform::Dialog {
public:
    static constexpr std::int32_t kTemplate = 2489;
    static constexpr std::int32_t kModifier = 6724;
    static constexpr std::int32_t kPeriod = 6725;

    // The modeless window for the side, or null when it could not be made.
    static InitialOrdersDelayWindow* Create(ScenSide* side, platform::Window* parent);

    ScenSide* GetSide() const { return side.Get(); }
    platform::EditControl& ModifierEdit() { return modifier; }
    platform::EditControl& PeriodEdit() { return period; }

    // The modifier as a whole percent of normal, rounded; and back, when the
    // fixed point can hold it.
    static std::int32_t ModifierPercent(const CPodFloat& factor);
    static std::optional<CPodFloat> FactorOfPercent(std::int32_t percent);

    bool OnInitDialog() override;
    // Stores both values and closes; a value that does not fit is refused,
    // its edit shows the stored value again and the window stays.
    void OnOK() override;
    void PostNcDestroy() override;

private:
    explicit InitialOrdersDelayWindow(ScenSide* side);
    void ShowStored(bool showModifier, bool showPeriod);

    CPodPtr<ScenSide> side;
    platform::EditControl modifier;
    platform::EditControl period;
};

void AddInitialOrdersDelayTemplate(platform::ResourceModule& module);
