#pragma once
// The display record of one objective: what the victory condition that a side
// holds for one of its scenario tasks shows on the map and in the scenario
// tab. A task snapshot owns at most one and fills it at every refresh.
#include <cstdint>
#include <string>

class GameAnimTaskData;
class ScenTask;

class GameAnimObjectiveData {
public:
    explicit GameAnimObjectiveData(GameAnimTaskData* owner) : m_owner(owner) {}
    GameAnimObjectiveData(const GameAnimObjectiveData&) = default;
    GameAnimObjectiveData& operator=(const GameAnimObjectiveData&) = default;
    virtual ~GameAnimObjectiveData() = default;

    // Every field from the task's side's victory condition for it; a task
    // without one shows its type's name, zeros, not achieved and group -1.
    void Fill(const ScenTask& task);

    GameAnimTaskData* GetOwner() const { return m_owner; }
    const std::string& GetDescription() const { return m_description; }
    int32_t GetEarnedOccupationPoints() const { return m_earnedOccupationPoints; }
    int32_t GetEarnedCompletionPoints() const { return m_earnedCompletionPoints; }
    int32_t GetAPerFirepowerPresent() const { return m_aPerFirepowerPresent; }
    int32_t GetArmourPresent() const { return m_armourPresent; }
    int32_t GetBombardPresent() const { return m_bombardPresent; }
    int32_t GetUnitsPresent() const { return m_unitsPresent; }
    int32_t GetPossibleOccupationPoints() const { return m_possibleOccupationPoints; }
    int32_t GetPossibleCompletionPoints() const { return m_possibleCompletionPoints; }
    int32_t GetAPerFirepowerRequired() const { return m_aPerFirepowerRequired; }
    int32_t GetArmourRequired() const { return m_armourRequired; }
    int32_t GetBombardRequired() const { return m_bombardRequired; }
    int32_t GetAreaRadius() const { return m_areaRadius; }
    bool IsAchieved() const { return m_achieved; }
    int32_t GetGroup() const { return m_group; }
    int32_t GetEarnedPoints() const { return m_earnedOccupationPoints + m_earnedCompletionPoints; }
    int32_t GetPossiblePoints() const { return m_possibleOccupationPoints + m_possibleCompletionPoints; }

private:
    GameAnimTaskData* m_owner;
    std::string m_description;
    int32_t m_earnedOccupationPoints = 0;
    int32_t m_earnedCompletionPoints = 0;
    int32_t m_aPerFirepowerPresent = 0;
    int32_t m_armourPresent = 0;
    int32_t m_bombardPresent = 0;
    int32_t m_unitsPresent = 0;
    int32_t m_possibleOccupationPoints = 0;
    int32_t m_possibleCompletionPoints = 0;
    int32_t m_aPerFirepowerRequired = 0;
    int32_t m_armourRequired = 0;
    int32_t m_bombardRequired = 0;
    int32_t m_areaRadius = 0;
    bool m_achieved = false;
    int32_t m_group = 0;
};
