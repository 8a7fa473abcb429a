#pragma once
// The controls through which the unit data pages show and edit a unit's
// deployment and its commander's rank. Each is created read-only; the editor's
// pages make them editable.
#include <cstdint>

#include "estab/EstabService.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/EnumComboBoxCtrl.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class EstabForce;

// The six deployment levels, "Undeployed" (0) to "Fortified" (5).
class DeploymentCtrl : public EnumComboBoxCtrl {
public:
    static constexpr uint32_t kItemCount = 6;
    static const EnumComboItem kItems[kItemCount];
    DeploymentCtrl() : EnumComboBoxCtrl(kItems, kItemCount) {}
    void PreSubclassWindow() override;
};

// Exchanges the field with the control's current value.
void DDX_Deployment(platform::DataExchange& exchange, int controlId, int32_t& value);

// The ranks of one service, in the service's order.
class RankComboBox : public platform::ComboBoxControl {
public:
    // A new service refills the list (its first rank selected); then the rank
    // index is selected, nothing when there is no service or the index is not
    // one of the service's ranks.
    void SetService(EstabService* service, int32_t rankIndex);
    EstabService* GetService() const { return m_service.Get(); }
    // The selected index, or -1 when nothing is selected.
    int32_t GetRank() const;
    void SetReadOnly(bool readOnly);
    void PreSubclassWindow() override;

private:
    CPodPtr<EstabService> m_service;
};

// The service is the establishment's (none without one). Saving stores the
// selected rank, and keeps the field when nothing is selected, so that a rank
// the list could not show is not lost as -1.
void DDX_Rank(platform::DataExchange& exchange, int controlId, EstabForce* estab, int32_t& rank);
