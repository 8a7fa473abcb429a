#pragma once
// The display's snapshot of a unit, copied from the unit whenever it changed.
// The model reads back only what a contact showed: its deployment and its
// movement class.
#include <cstdint>

class GameAnimForceData {
public:
    GameAnimForceData() = default;
    GameAnimForceData(const GameAnimForceData&) = default;
    GameAnimForceData& operator=(const GameAnimForceData&) = default;
    virtual ~GameAnimForceData() = default;

    // 0 Undeployed .. 5 Fortified.
    int32_t GetDeployment() const { return m_deployment; }
    void SetDeployment(int32_t deployment) { m_deployment = deployment; }
    // 1 (foot) until the unit's own class is copied.
    int32_t GetMovementClass() const { return m_movementClass; }
    void SetMovementClass(int32_t movementClass) { m_movementClass = movementClass; }

private:
    int32_t m_deployment = 0;
    int32_t m_movementClass = 1;
};
