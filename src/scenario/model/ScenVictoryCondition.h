#pragma once
// An objective that scores victory points for one side, tied to one of the
// side's tasks.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class ScenMissionPlan;
class ScenScenario;
class ScenSide;
class ScenTask;
class ScenRealForce;

class ScenVictoryCondition : public CPodPersistent {
    POD_DECLARE_CLASS(ScenVictoryCondition)

public:
    ScenVictoryCondition();
    ~ScenVictoryCondition() override;

    void Serialise(CPodArchive& archive) override;
    // Leaves its side's list, then its database.
    virtual void Delete();
    // Files before data version 68 stored occupation points per minute; the
    // post-load step turns them into totals over the task's window.
    static void ConvertOldOccupationPoints(CPodDatabase& database, ScenScenario& scenario, int32_t dataVersion);

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);

    int32_t GetCompletionPoints() const { return m_completionPoints; }
    void SetCompletionPoints(int32_t points);
    int32_t GetOccupationPoints() const { return m_occupationPoints; }
    void SetOccupationPoints(int32_t points);
    int32_t GetExitPersonnelTarget() const { return m_exitPersonnelTarget; }
    int32_t GetExitArmourTarget() const { return m_exitArmourTarget; }
    int32_t GetExitBombardTarget() const { return m_exitBombardTarget; }
    void SetExitPersonnelTarget(int32_t value);
    void SetExitArmourTarget(int32_t value);
    void SetExitBombardTarget(int32_t value);
    int32_t GetExitedCount() const { return m_exitedCount; }
    void SetExitedCount(int32_t count);
    int32_t GetExitedPersonnel() const { return m_exitedPersonnel; }
    int32_t GetExitedArmour() const { return m_exitedArmour; }
    int32_t GetExitedBombard() const { return m_exitedBombard; }
    void SetExitedPersonnel(int32_t value);
    void SetExitedArmour(int32_t value);
    void SetExitedBombard(int32_t value);
    CPodFloat GetCompletionEarned() const { return m_completionEarned; }
    CPodFloat GetOccupationEarned() const { return m_occupationEarned; }
    void SetCompletionEarned(CPodFloat value);
    void SetOccupationEarned(CPodFloat value);
    bool IsLinked() const { return m_linked; }
    void SetLinked(bool linked);
    int32_t GetLinkGroup() const { return m_linkGroup; }
    void SetLinkGroup(int32_t group);
    bool IsAchieved() const { return m_achieved; }
    bool IsCompletionAwarded() const { return m_completionAwarded; }
    ZRDuration GetOccupiedTime() const { return m_occupiedTime; }
    // Scratch flag of the side's evaluation pass; not stored, no change mark.
    bool IsCountedThisPass() const { return m_countedThisPass; }
    void SetCountedThisPass(bool counted) { m_countedThisPass = counted; }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& description);
    bool IsAutoEnd() const { return m_autoEnd; }
    void SetAutoEnd(bool autoEnd);
    ZRDateTime GetAchievedTime() const { return m_achievedTime; }
    void SetAchievedTime(const ZRDateTime& time);

    // Completion plus occupation points above 0.
    bool HasPoints() const;
    bool IsExit() const;
    // The objective's window in minutes: (end + 1) - max(start, objective
    // time); 0 or less when the objective time lies after the end.
    int64_t GetWindowMinutes() const;

    // The minute's evaluation of a held or an exit objective.
    void Update();
    void EvaluateHold();
    void EvaluateExit();
    int GetPointsAchieved() const;
    int GetOccupationPointsAchieved() const;
    int GetCompletionPointsAchieved() const;
    int GetPointsCurrent() const;
    int GetPointsRemaining() const;
    int GetOccupationPointsRemaining() const;
    // The mission plans working towards the objective.
    void CollectObjectivePlans(std::vector<ScenMissionPlan*>& plans) const;

private:
    // The re-plan of the side's computer staff after the objective changed
    // hands: the first qualifying plan schedules a re-plan of the whole side.
    void RequestReplan(ScenRealForce* root, const std::vector<ScenMissionPlan*>& plans, bool anyCurrentPlan,
                       bool lost, int control, bool allAbandoned);
    void ReportChange(ScenRealForce* root, bool achieved);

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
