#pragma once
// A unit as every subsystem sees it: real units and the other side's intelligence copies.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"

class ScenBaseForce : public CPodPersistent {
    POD_DECLARE_CLASS(ScenBaseForce)

public:
    ScenBaseForce();
    ~ScenBaseForce() override;

    void Serialise(CPodArchive& archive) override;

    int GetStatus() const { return status; }
    void SetStatus(int code);
    bool IsOnMap() const { return status == 0; }
    ZRPoint<int32_t> GetLocation() const { return location; }
    void SetLocation(const ZRPoint<int32_t>& point);
    CPodFloat GetFacing() const { return facing; }
    void SetFacing(CPodFloat angle);
    int32_t GetUnitFrontage() const { return frontage; }
    int32_t GetUnitDepth() const { return depth; }
    void SetUnitFrontage(int32_t value);
    void SetUnitDepth(int32_t value);

private:
    int32_t status = 4;
    ZRPoint<int32_t> location = ZRPoint<int32_t>::Null();
    CPodFloat facing;
    int32_t frontage = 300;
    int32_t depth = 300;
};
