#include "frontend/datawindows/Bezier.h"

#include <array>
#include <cstdlib>

#include "platform/dc.h"

namespace {

// The raw weight of point j of a curve of degree n at t: the binomial
// coefficient built up from 1.0 by whole-number steps, then the powers of t
// and 1 - t by repeated multiplication, each step rounded as the fixed point
// rounds it.
int32_t Weight(int n, int j, CPodFloat t)
{
    CPodFloat weight(1);
    for (int k = j + 1; k <= n; ++k) {
        weight = weight * k;
    }
    for (int k = 1; k <= n - j; ++k) {
        weight = weight / k;
    }
    const CPodFloat rest = CPodFloat(1) - t;
    CPodFloat tPower(1), restPower(1);
    for (int k = 0; k < j; ++k) {
        tPower = tPower * t;
    }
    for (int k = 0; k < n - j; ++k) {
        restPower = restPower * rest;
    }
    return (weight * tPower * restPower).GetRaw();
}

// The weights of the three points of a quadratic segment at t = k / 8, made
// once by the same steps as every other sample.
using WeightTriple = std::array<int64_t, 3>;
const std::array<WeightTriple, Bezier::kSamplesPerSegment>& SegmentWeights()
{
    static const auto table = [] {
        std::array<WeightTriple, Bezier::kSamplesPerSegment> weights{};
        for (int k = 0; k < Bezier::kSamplesPerSegment; ++k) {
            const CPodFloat t = CPodFloat::Ratio(k, Bezier::kSamplesPerSegment - 1);
            for (int j = 0; j < 3; ++j) {
                weights[size_t(k)][size_t(j)] = Weight(2, j, t);
            }
        }
        return weights;
    }();
    return table;
}

// Coordinates times raw weights are summed in 64 bits: a point of a damaged map
// may lie near the ends of the 32-bit range. The arithmetic shift rounds
// towards minus infinity.
ZRPoint<int32_t> Shifted(int64_t sumX, int64_t sumY)
{
    return {int32_t(sumX >> 12), int32_t(sumY >> 12)};
}

} // namespace

void Bezier::Clear()
{
    m_output.clear();
    m_input.clear();
}

void Bezier::Reserve(int n)
{
    if (n <= 0) {
        return;
    }
    m_input.reserve(size_t(n));
    m_output.reserve(size_t(n) * 5 / 4);
}

void Bezier::AddPoint(const ZRPoint<int32_t>& point, bool control)
{
    if (m_input.size() > 2) {
        InputPoint& last = m_input.back();
        if (std::abs(int64_t(point.GetX()) - last.point.GetX()) < 4 &&
            std::abs(int64_t(point.GetY()) - last.point.GetY()) < 4) {
            last.control = control;
        }
    }
    m_input.push_back({point, control});
}

ZRPoint<int32_t> Bezier::Sample(std::span<const ZRPoint<int32_t>> points, CPodFloat t)
{
    if (points.empty()) {
        return {};
    }
    const int n = int(points.size()) - 1;
    int64_t sumX = 0, sumY = 0;
    for (int j = 0; j <= n; ++j) {
        const int64_t weight = Weight(n, j, t);
        sumX += int64_t(points[size_t(j)].GetX()) * weight;
        sumY += int64_t(points[size_t(j)].GetY()) * weight;
    }
    return Shifted(sumX, sumY);
}

void Bezier::AppendSegment(const ZRPoint<int32_t>& start, const ZRPoint<int32_t>& control,
                           const ZRPoint<int32_t>& end)
{
    const int64_t xs[3] = {start.GetX(), control.GetX(), end.GetX()};
    const int64_t ys[3] = {start.GetY(), control.GetY(), end.GetY()};
    for (const WeightTriple& w : SegmentWeights()) {
        m_output.push_back(Shifted(xs[0] * w[0] + xs[1] * w[1] + xs[2] * w[2],
                                   ys[0] * w[0] + ys[1] * w[1] + ys[2] * w[2]));
    }
}

void Bezier::Finish()
{
    if (m_input.empty()) {
        return;
    }
    const size_t n = m_input.size();
    // the last point's successor wraps round to the first
    m_input.push_back(m_input.front());
    for (size_t i = 0; i < n; ++i) {
        const InputPoint& p = m_input[i];
        if (!p.control) {
            m_output.push_back(p.point);
            continue;
        }
        const InputPoint& next = m_input[i + 1];
        ZRPoint<int32_t> end = next.point;
        if (next.control) {
            end = ZRPoint<int32_t>(int32_t((int64_t(p.point.GetX()) + next.point.GetX()) / 2),
                                   int32_t((int64_t(p.point.GetY()) + next.point.GetY()) / 2));
        }
        if (m_output.empty()) {
            m_output.push_back(end);
            continue;
        }
        const ZRPoint<int32_t> start = m_output.back();
        AppendSegment(start, p.point, end);
    }
    m_input.clear();
}

void Win32Bezier::Draw(platform::DeviceContext& dc) const
{
    std::vector<platform::Point> points;
    points.reserve(m_output.size());
    for (const ZRPoint<int32_t>& p : m_output) {
        points.push_back({p.GetX(), p.GetY()});
    }
    dc.Polyline(points);
}
