/*
 * Stores the figures of one formation type and works out from them how much ground a body of men
 * covers. SpacingPerMan gives the room per man, the Compute methods apply the closing-up factor,
 * and GetFrontage and GetDepth multiply by the men to get whole numbers. The two free functions do
 * the same multiplication but stay in fixed point. Each setter marks the record as changed, even
 * when the value is the same.
 */
#include "estab/EstabFormationEffects.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"

POD_IMPLEMENT_CLASS(EstabFormationEffects, CPodPersistent)

namespace {
// Closing up a formation keeps 0.6 of its spacing.
constexpr CPodFloat kClosedUp = CPodFloat(0.6);
// CPodFloat counts in steps of 1/4096, so 0.6 is 2457.6 steps, rounded to 2458. The check stops
// the build if the conversion ever rounds differently, which would shift the computed extents.
static_assert(kClosedUp.GetRaw() == 2458);
constexpr CPodFloat kSpacingDivisor = CPodFloat(1.5);
static_assert(kSpacingDivisor.GetRaw() == 6144);

// Steps 1 to 4 of the spacing rule: the mean of 27 x sqrt(men) and
// 6 x men^(3/4), shared out per man and scaled by the record's per-man figure.
CPodFloat SpacingPerMan(int men, CPodFloat perMan)
{
    // An empty body takes no room (the rule divides by the number of men).
    if (men <= 0)
        return CPodFloat();
    // ISqrt(750) supplies the 27 of the rule. With 256 men, a is 27 x 16 = 432.
    const int a = static_cast<int>(ISqrt(750) * ISqrt(men));
    const CPodLongFloat l(men);
    // The fourth root; dividing the men by it gives men^(3/4). For 256 men that is 256 / 4 = 64,
    // and b becomes 384.
    const CPodLongFloat r = CPodLongFloat::Sqrt(CPodLongFloat::Sqrt(l));
    const CPodLongFloat q = l / r;
    const CPodLongFloat g = q * CPodLongFloat(6);
    const int b = g.ToInt();
    // Integer halving drops an odd half. For 256 men, m is 408, or 1.59375 per man; a per-man
    // figure of 5.0 and the divisor 1.5 turn that into 5.3125.
    const int m = (a + b) / 2;
    CPodFloat f = CPodFloat(m) / CPodFloat(men);
    f = f * perMan;
    f = f / kSpacingDivisor;
    return f;
}
} // namespace

// The security ratings are set explicitly because zero would mean kSecurityMax.
EstabFormationEffects::EstabFormationEffects()
    : m_movingCohesionLevel(0.5), m_frontagePerMan(5.0), m_depthPerMan(5.0),
      m_security{kSecurityNormal, kSecurityNormal, kSecurityNormal, kSecurityNormal}
{
}

void EstabFormationEffects::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferAsByte(m_formationType);
    archive.Transfer(m_movingCohesionLevel);
    archive.Transfer(m_frontagePerMan);
    archive.Transfer(m_depthPerMan);
    // The three values of one direction are stored together, front first, so the arrays cannot be
    // transferred one after another without changing the record layout.
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        archive.Transfer(m_firingPercentage[direction]);
        archive.Transfer(m_targetPercentage[direction]);
        archive.TransferAsByte(m_security[direction]);
    }
}

void EstabFormationEffects::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void EstabFormationEffects::SetFormationType(int formationType)
{
    m_formationType = formationType;
    SetChanged();
}

void EstabFormationEffects::SetMovingCohesionLevel(CPodFloat level)
{
    m_movingCohesionLevel = level;
    SetChanged();
}

void EstabFormationEffects::SetFrontagePerMan(CPodFloat frontage)
{
    m_frontagePerMan = frontage;
    SetChanged();
}

void EstabFormationEffects::SetDepthPerMan(CPodFloat depth)
{
    m_depthPerMan = depth;
    SetChanged();
}

void EstabFormationEffects::SetFiringPercentage(int direction, CPodFloat percentage)
{
    m_firingPercentage[direction] = percentage;
    SetChanged();
}

void EstabFormationEffects::SetTargetPercentage(int direction, CPodFloat percentage)
{
    m_targetPercentage[direction] = percentage;
    SetChanged();
}

void EstabFormationEffects::SetSecurity(int direction, int rating)
{
    m_security[direction] = rating;
    SetChanged();
}

CPodFloat EstabFormationEffects::ComputeMovingCohesionFactor() const
{
    // The default level of 0.5 gives a factor of 0.75.
    return CPodFloat::Interpolate(m_movingCohesionLevel, CPodFloat(0.5), CPodFloat(1.0), 0);
}

CPodFloat EstabFormationEffects::ComputeFrontagePerMan(int men, bool fullSpacing) const
{
    CPodFloat f = SpacingPerMan(men, m_frontagePerMan);
    if (!fullSpacing)
        f = f * kClosedUp;
    return f;
}

CPodFloat EstabFormationEffects::ComputeDepthPerMan(int men, bool fullSpacing) const
{
    // A road column is as deep per man whatever its length.
    CPodFloat f = m_formationType == kFormationRoadColumn ? m_depthPerMan : SpacingPerMan(men, m_depthPerMan);
    // Closing up applies to a road column too: a depth of 5.0 becomes about 3.0.
    if (!fullSpacing)
        f = f * kClosedUp;
    return f;
}

namespace {

int32_t WholeExtent(int men, CPodFloat perMan)
{
    // The raw value has 12 fraction bits, so the fraction is dropped only after multiplying: 256
    // men at 5.3125 (raw 21760) give 5570560 >> 12 = 1360.
    const int64_t whole = (static_cast<int64_t>(men) * perMan.GetRaw()) >> 12;
    return whole > INT32_MAX ? INT32_MAX : whole < INT32_MIN ? INT32_MIN : static_cast<int32_t>(whole);
}

} // namespace

int32_t EstabFormationEffects::GetFrontage(int men, bool fullSpacing) const
{
    return WholeExtent(men, ComputeFrontagePerMan(men, fullSpacing));
}

int32_t EstabFormationEffects::GetDepth(int men, bool fullSpacing) const
{
    return WholeExtent(men, ComputeDepthPerMan(men, fullSpacing));
}

CPodFloat FormationExtentForMen(const EstabFormationEffects& effects, int men, bool fullSpacing)
{
    // Keeps the fraction that GetFrontage drops, and has no clamp to the 32-bit integer range.
    return effects.ComputeFrontagePerMan(men, fullSpacing) * men;
}

CPodFloat FormationDepthForMen(const EstabFormationEffects& effects, int men, bool fullSpacing)
{
    return effects.ComputeDepthPerMan(men, fullSpacing) * men;
}
