#pragma once
// How a formation type spreads a body of men and how it fights: one record per
// formation type in an establishment database.
#include <cstdint>

#include "estab/ZRFormationType.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPersistent.h"

enum EstabSecurityRating : int32_t {
    kSecurityMax = 0,
    kSecurityNormal = 1,
    kSecurityMin = 2,
};

// Index of the per-direction fields.
enum EstabFormationDirection : int32_t {
    kDirectionFront = 0,
    kDirectionLeft = 1,
    kDirectionRight = 2,
    kDirectionRear = 3,
};

class EstabFormationEffects : public CPodPersistent {
    POD_DECLARE_CLASS(EstabFormationEffects)

public:
    static constexpr int kDirectionCount = 4;

    EstabFormationEffects();

    void Serialise(CPodArchive& archive) override;
    // Takes the record out of its database.
    virtual void Delete();

    int GetFormationType() const { return m_formationType; }
    CPodFloat GetMovingCohesionLevel() const { return m_movingCohesionLevel; }
    CPodFloat GetFrontagePerMan() const { return m_frontagePerMan; }
    CPodFloat GetDepthPerMan() const { return m_depthPerMan; }
    CPodFloat GetFiringPercentage(int direction) const { return m_firingPercentage[direction]; }
    CPodFloat GetTargetPercentage(int direction) const { return m_targetPercentage[direction]; }
    int GetSecurity(int direction) const { return m_security[direction]; }

    void SetFormationType(int formationType);
    void SetMovingCohesionLevel(CPodFloat level);
    void SetFrontagePerMan(CPodFloat frontage);
    void SetDepthPerMan(CPodFloat depth);
    void SetFiringPercentage(int direction, CPodFloat percentage);
    void SetTargetPercentage(int direction, CPodFloat percentage);
    void SetSecurity(int direction, int rating);

    // 0.5 + 0.5 x the level clamped to [0, 1].
    CPodFloat ComputeMovingCohesionFactor() const;
    // Per man of a body of `men`; closed up (fullSpacing false) is 0.6 of it.
    CPodFloat ComputeFrontagePerMan(int men, bool fullSpacing) const;
    CPodFloat ComputeDepthPerMan(int men, bool fullSpacing) const;
    // The whole extent of a body of `men`: men x the per-man value, taken in 64 bits
    // so that large bodies keep their size.
    int32_t GetFrontage(int men, bool fullSpacing) const;
    int32_t GetDepth(int men, bool fullSpacing) const;

private:
    int32_t m_formationType = kFormationUnspecified;
    CPodFloat m_movingCohesionLevel;
    CPodFloat m_frontagePerMan;
    CPodFloat m_depthPerMan;
    CPodFloat m_firingPercentage[kDirectionCount];
    CPodFloat m_targetPercentage[kDirectionCount];
    int32_t m_security[kDirectionCount];
};

// The frontage and the depth of a body of `men` in the formation, in metres:
// men x the per-man value, in fixed point as the order displays use it.
CPodFloat FormationExtentForMen(const EstabFormationEffects& effects, int men, bool fullSpacing);
CPodFloat FormationDepthForMen(const EstabFormationEffects& effects, int men, bool fullSpacing);

