/*
 * Stores the coordinate types, converts between displacements and polar offsets, rotates points
 * and classifies directions. The negations in GetAngle and in the polar GetX and GetY are two
 * halves of one angle convention and must change together. The heading tests rest on the same
 * convention, through a polar offset turned into a point.
 */
#include "foundation/base/ZRGeometry.h"

#include "foundation/pod/PodArchive.h"

namespace {

// The local copy lets one path serve both directions: storing writes the raw word and sets it back
// unchanged, loading replaces it.
void TransferRaw(CPodArchive& archive, CPodFloat& value) {
    int32_t raw = value.GetRaw();
    archive.Transfer(raw);
    value.SetRaw(raw);
}

} // namespace

void ZRSize<int32_t>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    archive.Transfer(m_x);
    archive.Transfer(m_y);
}

void ZRPoint<int32_t>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    archive.Transfer(m_x);
    archive.Transfer(m_y);
}

// Each corner goes through its own Serialise: left, top, right, bottom.
void ZRRect<int32_t>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    archive.TransferObject(m_topLeft);
    archive.TransferObject(m_bottomRight);
}

void ZRPolarCoord<int32_t>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    TransferRaw(archive, m_angle);
    archive.Transfer(m_distance);
}

void ZRSize<CPodFloat>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    TransferRaw(archive, m_x);
    TransferRaw(archive, m_y);
}

void ZRPoint<CPodFloat>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    TransferRaw(archive, m_x);
    TransferRaw(archive, m_y);
}

void ZRPolarCoord<CPodFloat>::Serialise(CPodArchive& archive) {
    CPodStorable::Serialise(archive);
    TransferRaw(archive, m_angle);
    TransferRaw(archive, m_distance);
}

CPodFloat ZRSize<int32_t>::GetAngle() const noexcept {
    // Undoes x = -sine(a) * d, y = -cosine(a) * d: (0, -5) becomes Atan2(0, 5), angle 0, and (-5,
    // 0) becomes Atan2(5, 0), a quarter turn.
    return CPodFloat::Atan2(CPodFloat(zrgeom::Neg(m_x)), CPodFloat(zrgeom::Neg(m_y)));
}

ZRPolarCoord<int32_t>::ZRPolarCoord(const ZRSize<int32_t>& s) noexcept {
    // No angle is computed for the zero size: its direction is undefined.
    if (s.GetX() == 0 && s.GetY() == 0) return;
    m_angle = s.GetAngle();
    m_distance = s.GetLength();
}

int32_t ZRPolarCoord<int32_t>::GetX() const noexcept {
    // Rounding down turns a product of -0.25 into -1, so converting to polar and back can shift a
    // point by a unit.
    return CPodFloatToInt(-CPodFloat::Sine(m_angle) * m_distance);
}

int32_t ZRPolarCoord<int32_t>::GetY() const noexcept {
    return CPodFloatToInt(-CPodFloat::Cosine(m_angle) * m_distance);
}

void ZRPoint<int32_t>::Rotate(CPodFloat angle) noexcept {
    // Rounding happens once, after the fixed-point rotation; repeated small turns still add up
    // their rounding.
    ZRPoint<CPodFloat> p{CPodFloat(m_x), CPodFloat(m_y)};
    p.Rotate(angle);
    m_x = CPodFloatToInt(p.GetX());
    m_y = CPodFloatToInt(p.GetY());
}

void ZRPoint<CPodFloat>::Rotate(CPodFloat angle) noexcept {
    const CPodFloat c = CPodFloat::Cosine(angle);
    const CPodFloat s = CPodFloat::Sine(angle);
    // Both old coordinates are needed for both results, and m_x is overwritten first. A quarter
    // turn takes (0, -1) to about (1, 0).
    const CPodFloat x = m_x;
    const CPodFloat y = m_y;
    m_x = c * x - s * y;
    m_y = c * y + s * x;
}

// The strict comparisons send ties to the y-axis side: (3, -3) is octant 1, (5, -2) is octant 2.
// The zero size falls through to 0.
int ZRSize<CPodFloat>::GetOctant() const noexcept {
    const CPodFloat zero;
    if (m_x > zero) {
        if (m_y > zero) return m_x > m_y ? 3 : 4;
        return m_x > -m_y ? 2 : 1;
    }
    if (m_y > zero) return -m_x > m_y ? 6 : 5;
    return -m_x > -m_y ? 7 : 0;
}

int ZRSize<CPodFloat>::GetDirectionCode() const noexcept {
    return OctantToDirectionCode(GetOctant());
}

int OctantToDirectionCode(int octant) noexcept {
    switch (octant) {
    case 0:
    case 1: return 0;
    case 2:
    case 3: return 2;
    case 4:
    case 5: return 3;
    case 6:
    case 7: return 1;
    default: return 0;
    }
}

namespace {

int32_t HeadingDot(CPodFloat heading, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) noexcept {
    // A step of 1000 units along the heading stands in for a unit vector, so the result is about
    // 1000 x distance x cosine. Heading 0 from (0, 0) to (0, -5) gives -1000 x -5 = 5000.
    const ZRPoint<int32_t> v(ZRPolarCoord<int32_t>(heading, 1000));
    const ZRSize<int32_t> d = to - from;
    return zrgeom::Add(zrgeom::Mul(v.GetX(), d.GetX()), zrgeom::Mul(v.GetY(), d.GetY()));
}

} // namespace

bool IsTargetAhead(CPodFloat heading, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) noexcept {
    // A target exactly to the side, or at the same point, gives 0 and is not ahead.
    return HeadingDot(heading, from, to) > 0;
}

CPodFloat CosBearingToTarget(CPodFloat heading, const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to) noexcept {
    const int32_t dot = HeadingDot(heading, from, to);
    const int32_t distance = from.DistanceTo(to);
    // Equal points have no bearing; the quotient would divide by zero.
    if (distance == 0) return CPodFloat();
    // Dividing by the distance first brings the value down to about -1000..1000, which CPodFloat
    // can hold: 5000 / 5 = 1000, and the last division makes it 1.
    const int64_t n = static_cast<int64_t>(dot) / distance;  // wraps in the one case INT_MIN / -1
    return CPodFloat(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)))) / 1000;
}
