#pragma once
// The supply schedule day by day: a side's record says whether its supply is
// restricted that day and its priority share; an entry point's record whether
// it delivers that day.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenSide;
class ScenSupplyEntryPoint;

class ScenDailySupplyPriority : public CPodPersistent {
    POD_DECLARE_CLASS(ScenDailySupplyPriority)

public:
    ScenDailySupplyPriority();
    ~ScenDailySupplyPriority() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    ScenSide* GetSide() const;
    int32_t GetDay() const { return m_day; }
    bool IsRestricted() const { return m_restricted; }
    CPodFloat GetPriority() const { return m_priority; }
    void SetSide(ScenSide* side);
    void SetDay(int32_t day);
    void SetRestricted(bool restricted);
    void SetPriority(CPodFloat priority);
    void CopyFrom(const ScenDailySupplyPriority& other);

private:
    CPodIDPtr<ScenSide> m_side;
    int32_t m_day = 1;
    bool m_restricted = false;
    CPodFloat m_priority{1.0};
};

class ScenDailySEPPriority : public CPodPersistent {
    POD_DECLARE_CLASS(ScenDailySEPPriority)

public:
    ScenDailySEPPriority();
    ~ScenDailySEPPriority() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    ScenSupplyEntryPoint* GetEntryPoint() const;
    int32_t GetDay() const { return m_day; }
    // 0 when the entry point is closed on the day; otherwise also its weight in
    // the split of the day's supplies among the entry points.
    int32_t GetOpen() const { return m_open; }
    void SetEntryPoint(ScenSupplyEntryPoint* entryPoint);
    void SetDay(int32_t day);
    void SetOpen(int32_t open);
    // Does not mark the record changed.
    void CopyFrom(const ScenDailySEPPriority& other);

private:
    CPodIDPtr<ScenSupplyEntryPoint> m_entryPoint;
    int32_t m_day = 1;
    int32_t m_open = 1;
};
