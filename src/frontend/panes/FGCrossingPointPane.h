#pragma once
// The pane of a selected crossing point. So far it shows the crossing's kind
// and whether it is primed for demolition.
#include <cstdint>
#include <string>

#include "frontend/panes/FGDataSummaryPane.h"

class KSTextFieldControl;

class FGCrossingPointPane : public FGDataSummaryPane {
public:
    static constexpr uint32_t kKindId = 1257;
    static constexpr uint32_t kPrimedId = 1259;

    void Create(FGDataSummaryControl* parent, int32_t paneId);
    bool UpdatePane() override;
    const std::string& GetKindText() const;
    const std::string& GetPrimedText() const;

private:
    KSTextFieldControl* m_kind = nullptr;
    KSTextFieldControl* m_primed = nullptr;
};
