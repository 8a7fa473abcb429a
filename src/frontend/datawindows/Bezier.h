#pragma once
// Curves through control points: a run of control points between corner
// points becomes quadratic Bezier segments sampled at nine points each, in
// fixed point, so that every machine draws the same polyline. The map's lines
// and areas and the task arrows fill one per shape and draw its output.
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

namespace platform {
class DeviceContext;
}

class Bezier {
public:
    struct InputPoint {
        ZRPoint<int32_t> point;
        bool control = false;
    };

    // Samples of one quadratic segment: t = k / 8 for k = 0 to 8.
    static constexpr int kSamplesPerSegment = 9;

    Bezier() = default;
    virtual ~Bezier() = default;

    // Empties the input and the output.
    void Clear();
    // Room for n input points and n * 5 / 4 output points.
    void Reserve(int n);
    // Appends a point. A fourth or later point less than 4 units from the last
    // one in both coordinates first gives that one its control flag.
    void AddPoint(const ZRPoint<int32_t>& point, bool control);
    // Turns the input into output points, appended to the output, and empties
    // the input; nothing without input.
    void Finish();

    // The output polyline, which the drawing classes read (an area fills it).
    const std::vector<ZRPoint<int32_t>>& GetPoints() const { return m_output; }
    int GetPointCount() const { return int(m_output.size()); }
    const std::vector<InputPoint>& GetInput() const { return m_input; }

    // The point of the Bezier curve of degree points.size() - 1 at t, in fixed
    // point: binomial weights times powers of t and 1 - t, coordinates summed
    // with the raw weights and shifted back down (towards minus infinity).
    static ZRPoint<int32_t> Sample(std::span<const ZRPoint<int32_t>> points, CPodFloat t);

protected:
    // The nine samples from start through the control point to end.
    void AppendSegment(const ZRPoint<int32_t>& start, const ZRPoint<int32_t>& control, const ZRPoint<int32_t>& end);

    std::vector<ZRPoint<int32_t>> m_output;
    std::vector<InputPoint> m_input;
};

class Win32Bezier : public Bezier {
public:
    // One polyline through the output points with the context's current pen.
    void Draw(platform::DeviceContext& dc) const;
};
