#pragma once
// The pane of a selected crossing point: what stands there, whether it is
// primed for demolition and how far engineers have come with the next bridge.
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "frontend/panes/FGDataSummaryPane.h"

class FGCrossingPointPane : public FGDataSummaryPane {
public:
    static constexpr uint32_t kTemplate = 1934;
    static constexpr uint32_t kKindId = 1257;
    static constexpr uint32_t kPrimedId = 1259;
    static constexpr uint32_t kPrimedBarId = 1261;
    static constexpr uint32_t kConstructionId = 1260;
    static constexpr uint32_t kConstructionBarId = 1262;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override;
    // value and start are fractions; -1 leaves the start mark off
    void SetBar(uint32_t id, CPodFloat value, CPodFloat start);
    const std::string& GetKindText() const;
    const std::string& GetPrimedText() const;
};
