#include "frontend/datawindows/Bezier.h"

#include <cstdlib>

#include "platform/dc.h"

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
    const CPodFloat rest = CPodFloat(1) - t;
    int64_t sumX = 0, sumY = 0;
    for (int j = 0; j <= n; ++j) {
        CPodFloat weight(1);
        for (int k = j + 1; k <= n; ++k) {
            weight = weight * k;
        }
        for (int k = 1; k <= n - j; ++k) {
            weight = weight / k;
        }
        CPodFloat tPower(1), restPower(1);
        for (int k = 0; k < j; ++k) {
            tPower = tPower * t;
        }
        for (int k = 0; k < n - j; ++k) {
            restPower = restPower * rest;
        }
        weight = weight * tPower * restPower;
        sumX += int64_t(points[size_t(j)].GetX()) * weight.GetRaw();
        sumY += int64_t(points[size_t(j)].GetY()) * weight.GetRaw();
    }
    return {int32_t(sumX >> 12), int32_t(sumY >> 12)};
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
        const ZRPoint<int32_t> curve[] = {m_output.back(), p.point, end};
        for (int k = 0; k <= 8; ++k) {
            m_output.push_back(Sample(curve, CPodFloat::Ratio(k, 8)));
        }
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
