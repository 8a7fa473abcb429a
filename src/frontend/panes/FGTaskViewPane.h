#pragma once
// The pane of a selected order that the player cannot edit, a unit's own task
// or one of the other side's seen through its marks: the task's type,
// formation, times, speed, route, levels, extent and facing, read-only.
#include <cstdint>
#include <string>

#include "frontend/panes/FGDataSummaryPane.h"

class FGAngleControl;

class FGTaskViewPane : public FGDataSummaryPane {
public:
    static constexpr std::uint32_t kTemplate = 1910;
    static constexpr std::uint32_t kTitleId = 1588;
    static constexpr std::uint32_t kAutoFacingId = 1222;
    static constexpr std::uint32_t kFacingDialId = 1681;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override;
    bool UpdatePane() override;

    std::string GetFieldText(std::uint32_t id);
    FGAngleControl* GetFacingDial() const { return m_dial; }

    // Empty for a code outside each list, which comes from a saved game.
    static const char* FormationName(int32_t code);
    static const char* RouteName(int32_t code);
    static const char* MoveName(int32_t code);
    static const char* RateOfFireName(int32_t code);

private:
    void SetField(std::uint32_t id, const std::string& text);

    FGAngleControl* m_dial = nullptr;
};
