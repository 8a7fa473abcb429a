#pragma once
// An objective that scores victory points for one side, tied to one of the
// side's tasks.
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"

class ScenSide;
class ScenTask;

class ScenVictoryCondition : public CPodPersistent {
    POD_DECLARE_CLASS(ScenVictoryCondition)

public:
    ScenVictoryCondition();
    ~ScenVictoryCondition() override;

    void Serialise(CPodArchive& archive) override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);

    int32_t GetCompletionPoints() const { return m_completionPoints; }
    void SetCompletionPoints(int32_t points);
    int32_t GetOccupationPoints() const { return m_occupationPoints; }
    void SetOccupationPoints(int32_t points);
    int32_t GetExitedCount() const { return m_exitedCount; }
    void SetExitedCount(int32_t count);
    bool IsLinked() const { return m_linked; }
    void SetLinked(bool linked);
    int32_t GetLinkGroup() const { return m_linkGroup; }
    void SetLinkGroup(int32_t group);
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& description);

private:
    CPodIDPtr<ScenSide> m_side;
    CPodIDPtr<ScenTask> m_task;
    int32_t m_completionPoints = 0;
    int32_t m_occupationPoints = 0;
    int32_t m_exitPersonnelTarget = 0;
    int32_t m_exitArmourTarget = 0;
    int32_t m_exitBombardTarget = 0;
    int32_t m_exitedCount = 0;
    int32_t m_exitedPersonnel = 0;
    int32_t m_exitedArmour = 0;
    int32_t m_exitedBombard = 0;
    CPodFloat m_completionEarned;
    CPodFloat m_occupationEarned;
    bool m_linked = false;
    int32_t m_linkGroup = 0;
    bool m_achieved = false;
    bool m_completionAwarded = false;
    ZRDuration m_occupiedTime;
    std::string m_description;
    bool m_autoEnd = false;
    bool m_countedThisPass = false;
    ZRDateTime m_achievedTime{0};
};
