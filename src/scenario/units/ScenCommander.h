#pragma once
// The commander of a unit: a person with a name, a rank, a title, a biography, a
// portrait and five ratings.
#include <cstdint>
#include <string>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenRealForce;
class ZRImage;

class ScenCommander : public CPodPersistent {
    POD_DECLARE_CLASS(ScenCommander)

public:
    ScenCommander();
    ~ScenCommander() override;

    void Serialise(CPodArchive& archive) override;
    // Removes the commander from its database; no notification.
    virtual void Delete();

    const char* GetName() const { return m_name.c_str(); }
    void SetName(const char* name);
    int32_t GetRankIndex() const { return m_rankIndex; }
    void SetRankIndex(int32_t index);
    // Empty when the commander has no unit or the unit's service has no ranks.
    const char* GetRankFullName() const;
    const char* GetRankShortName() const;
    const char* GetTitle() const { return m_title.c_str(); }
    void SetTitle(const char* title);
    const char* GetBiography() const { return m_biography.c_str(); }
    void SetBiography(const char* biography);
    ScenRealForce* GetUnit() const;
    void SetUnit(ScenRealForce* unit);
    CPodFloat GetLeadership() const { return m_leadership; }
    void SetLeadership(CPodFloat value);
    CPodFloat GetAggression() const { return m_aggression; }
    void SetAggression(CPodFloat value);
    CPodFloat GetDetermination() const { return m_determination; }
    void SetDetermination(CPodFloat value);
    CPodFloat GetEfficiency() const { return m_efficiency; }
    void SetEfficiency(CPodFloat value);
    CPodFloat GetJudgement() const { return m_judgement; }
    void SetJudgement(CPodFloat value);
    ZRImage* GetPortrait() const;
    void SetPortrait(ZRImage* portrait);

    // Rank index, title and ratings; not the name, biography, portrait or unit.
    void CopyFrom(const ScenCommander& other);

private:
    std::string m_name;
    int32_t m_rankIndex = 0;
    std::string m_title;
    std::string m_biography;
    CPodIDPtr<ScenRealForce> m_unit;
    CPodFloat m_leadership{0.5};
    CPodFloat m_aggression{0.5};
    CPodFloat m_determination{0.5};
    CPodFloat m_efficiency{0.5};
    CPodFloat m_judgement{0.5};
    CPodIDPtr<ZRImage> m_portrait;
};
