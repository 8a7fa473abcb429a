#pragma once
// The unit data pane: what the player reads of the selected unit, or of the
// selected units together. It applies to a real, enemy or destroyed unit, and
// hands a second pick of an own unit on the map on to the summary pane. So far
// it shows its header: the unit's name, its activity and its posture or fire
// status; for a destroyed unit how and when it was lost.
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "frontend/panes/FGDataSummaryPane.h"

class GameAnimForce;
class KSTextFieldControl;

class FGForceSummaryPane : public FGDataSummaryPane, public ZRObserver {
public:
    static constexpr uint32_t kNameId = 6586;
    static constexpr uint32_t kActivityId = 6585;
    static constexpr uint32_t kStatusId = 6584;

    FGForceSummaryPane() = default;
    ~FGForceSummaryPane() override;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override;
    // The N key of the map brings this pane up at once.
    void Update(int code, void* argument) override;
    void ShowGeneralTab();

    GameAnimForce* GetLastForce() const { return m_lastForce; }
    const std::string& GetHeaderText(uint32_t id) const;

    // An empty text for a code outside the list, which comes from a file.
    static const char* FireStatusText(int32_t code);
    // The first text, "Inactive", for a fate outside 0 to 2.
    static const char* FateText(int32_t fate);

private:
    KSTextFieldControl* m_name = nullptr;
    KSTextFieldControl* m_activity = nullptr;
    KSTextFieldControl* m_status = nullptr;
    GameAnimForce* m_lastForce = nullptr;
};
