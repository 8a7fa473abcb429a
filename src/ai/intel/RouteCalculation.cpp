/*
 * Answers the questions a route search puts to its request: whether the three legs join up, which
 * layer cell a point falls in, how exposed that cell is and how much the exposure slows the force.
 * Points become indices first, and the indices then fetch values; an index of -1 passes through
 * harmlessly as a value of 0. The exposure values in turn are weighed against m_ownStrength, so
 * that has to be set before the significance and speed methods mean anything. The 16-bit layers
 * and the control layer have separate geometries, and their indices must not be mixed.
 */
#include "ai/intel/RouteCalculation.h"

#include "map/MapMovementTable.h"

RouteCalculation::RouteCalculation()
    : m_startPoint(ZRPoint<int32_t>::Null()),
      m_startJoinPoint(ZRPoint<int32_t>::Null()),
      m_endPoint(ZRPoint<int32_t>::Null()),
      m_endJoinPoint(ZRPoint<int32_t>::Null())
{
}

void RouteCalculation::Reset()
{
    // Both lists are moved out before the assignment, which would otherwise empty them, and moved
    // back afterwards; their elements are not copied.
    std::vector<ZRPoint<int32_t>> via = std::move(m_viaPoints);
    std::vector<RouteExclusion> excluded = std::move(m_excludedPoints);
    *this = RouteCalculation();
    m_viaPoints = std::move(via);
    m_excludedPoints = std::move(excluded);
}

MapMovementTable* RouteCalculation::GetLegGrid(int kind) const
{
    switch (kind) {
    case 0: return m_startLegGrid;
    case 1: return m_mainLegGrid;
    case 2: return m_endLegGrid;
    default: return nullptr;
    }
}

// Strength 7 with divisor 2 gives 3.5, raw 14336, and is stored as 3.
void RouteCalculation::SetOwnStrength(int strength, CPodFloat divisor)
{
    // The raw quotient's whole part, truncated toward zero.
    m_ownStrength = (CPodFloat(strength) / divisor).GetRaw() / 4096;
}

namespace {

bool Connects(MapMovementTable* grid, const ZRPoint<int32_t>& a, const ZRPoint<int32_t>& b)
{
    return grid && grid->AreConnected(a, b);
}

int CellIndex(const ZRPoint<int32_t>& p, int width, int height, int cellSize)
{
    // Negative coordinates must be caught before the division, which truncates toward zero: -50 /
    // 100 would give 0 and pass for the first cell. The size test also covers a layer that was
    // never set, whose cell size is 0.
    if (cellSize <= 0 || p.GetX() < 0 || p.GetY() < 0) {
        return -1;
    }
    const int column = p.GetX() / cellSize;
    const int row = p.GetY() / cellSize;
    if (column >= width || row >= height) {
        return -1;
    }
    // At width 20 and cell size 100, the point (350, 250) gives 3 + 2 * 20 = 43.
    return column + row * width;
}

bool IsInLayer(int index, int width, int height)
{
    // The product is formed in 64 bits so that large dimensions cannot overflow an int.
    return index >= 0 && int64_t(index) < int64_t(width) * height;
}

// A 16-bit layer's value at an index; 0 without the layer or off it.
inline int LayerValue(const uint16_t* layer, int index, int width, int height)
{
    return layer && IsInLayer(index, width, height) ? int(layer[index]) : 0;
}

}  // namespace

// The start and end legs are tested only when they have a length, so their grids may be null if
// the point equals its join point. The main leg needs its grid in any case.
bool RouteCalculation::AreLegsConnected() const
{
    if (m_startPoint != m_startJoinPoint && !Connects(m_startLegGrid, m_startPoint, m_startJoinPoint)) {
        return false;
    }
    if (!Connects(m_mainLegGrid, m_startJoinPoint, m_endJoinPoint)) {
        return false;
    }
    if (m_endPoint != m_endJoinPoint && !Connects(m_endLegGrid, m_endJoinPoint, m_endPoint)) {
        return false;
    }
    return true;
}

int RouteCalculation::GetLayerIndex(const ZRPoint<int32_t>& p) const
{
    return CellIndex(p, m_layerWidth, m_layerHeight, m_layerCellSize);
}

int RouteCalculation::GetControlIndex(const ZRPoint<int32_t>& p) const
{
    return CellIndex(p, m_controlWidth, m_controlHeight, m_controlCellSize);
}

int RouteCalculation::GetExposure(int layerIndex) const
{
    return LayerValue(m_exposureLayer, layerIndex, m_layerWidth, m_layerHeight);
}

int RouteCalculation::GetOpposingCover(int layerIndex) const
{
    return LayerValue(m_opposingCoverLayer, layerIndex, m_layerWidth, m_layerHeight);
}

int RouteCalculation::GetExposureAt(int layerIndex, int controlIndex) const
{
    // Not through GetExposure: the search asks this of every cell it costs.
    int value = LayerValue(m_exposureLayer, layerIndex, m_layerWidth, m_layerHeight);
    // The penalty's shares are whole numbers: a penalty of 100 adds 100, 25 or 50, while one of 3
    // adds nothing for value 3 and 1 for value 4.
    if (m_controlLayer && IsInLayer(controlIndex, m_controlWidth, m_controlHeight)) {
        switch (m_controlLayer[controlIndex]) {
        case 2: value += m_controlPenalty; break;
        case 3: value += m_controlPenalty / 4; break;
        case 4: value += m_controlPenalty / 2; break;
        default: break;
        }
    }
    return value;
}

bool RouteCalculation::HasNoExposure() const
{
    if (m_exposureLayer && m_layerWidth > 0 && m_layerHeight > 0) {
        const size_t count = size_t(m_layerWidth) * size_t(m_layerHeight);
        // Whole blocks with no branch per value, so that the compiler reads
        // them in vectors: a quiet layer is read to its end, a layer under
        // fire only to its first block of fire.
        constexpr size_t kBlock = 256;
        size_t i = 0;
        // The index carries over to the loop below, which reads what does not fill a block: of 300
        // values, 256 are read here and 44 there. The OR of a block is zero only if each value in
        // it is.
        for (; i + kBlock <= count; i += kBlock) {
            uint16_t any = 0;
            for (size_t k = 0; k < kBlock; ++k) {
                any |= m_exposureLayer[i + k];
            }
            if (any != 0) {
                return false;
            }
        }
        uint16_t rest = 0;
        for (; i < count; ++i) {
            rest |= m_exposureLayer[i];
        }
        if (rest != 0) {
            return false;
        }
    }
    if (m_controlLayer && m_controlWidth > 0 && m_controlHeight > 0) {
        // The shares of GetExposureAt by control value.
        const bool adds[5] = {false, false, m_controlPenalty != 0, m_controlPenalty / 4 != 0,
                              m_controlPenalty / 2 != 0};
        const size_t count = size_t(m_controlWidth) * size_t(m_controlHeight);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t value = m_controlLayer[i];
            if (value < 5 && adds[value]) {
                return false;
            }
        }
    }
    return true;
}

bool RouteCalculation::IsSignificantExposure(int exposure) const
{
    if (exposure == 0) {
        return false;
    }
    const CPodFloat r = CPodFloat(m_ownStrength) / CPodFloat(exposure);
    // Strength 400 against exposure 100 gives 4, which is significant below 5.0 but not below 0.2.
    return r < (m_lowThreshold ? CPodFloat(0.2) : CPodFloat(5.0));
}

CPodFloat RouteCalculation::GetExposureSpeedFactor(int exposure) const
{
    if (exposure == 0) {
        return CPodFloat(1);
    }
    CPodFloat s = CPodFloat(m_ownStrength) / CPodFloat(exposure);
    Clamp(CPodFloat(0.33), s, CPodFloat(10.0));
    if (s < CPodFloat(1)) {
        // Stretches 0.33..1 to 0..1: strength 50 against exposure 100 gives s = 0.5 and t of about
        // 0.25.
        const CPodFloat t = (s - CPodFloat(0.33)) * (CPodFloat(1.0) / CPodFloat(0.67));
        return CPodFloat::Interpolate(t, CPodFloat(0.5), CPodFloat(0.7), 0);
    }
    // Measured from zero, so t starts at 0.1 for s = 1 and reaches 1 at s = 10.
    const CPodFloat t = s / 10;
    return CPodFloat::Interpolate(t, CPodFloat(0.7), CPodFloat(0.9), 0);
}

int RouteCalculation::GetSearchSpeedPercent(int exposure) const
{
    if (exposure == 0) {
        return 100;
    }
    // The ratio of GetExposureRatio in whole percent. Strength 100 against exposure 50 gives 20,
    // then 10000 / (500 + 100) = 16. The 64-bit product keeps a large strength from overflowing.
    int64_t v = int64_t(m_ownStrength) * 100 / exposure / 10;
    // The lower limit also keeps v from being zero in the division below.
    v = v < 10 ? 10 : (v > 10000 ? 10000 : v);
    return int(10000 / (10000 / v + 100));
}

CPodFloat RouteCalculation::GetExposureRatio(int exposure) const
{
    if (exposure == 0) {
        return CPodFloat(1);
    }
    CPodFloat r = CPodFloat(m_ownStrength) / CPodFloat(exposure) / CPodFloat(10);
    // The lower limit keeps 1 / r defined when the strength is 0; the result then is 1 / 11, about
    // 0.09.
    Clamp(CPodFloat(0.1), r, CPodFloat(100.0));
    return CPodFloat(1) / (CPodFloat(1) + CPodFloat(1) / r);
}
