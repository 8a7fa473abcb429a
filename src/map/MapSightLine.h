#pragma once
// Sight lines over a terrain table: the point-to-point visibility, the
// visibility profile the line-of-sight tool draws, and the sampling of a line
// into cell steps. The terrain table's own operations call these with itself
// wrapped in a small terrain view; the view type T answers:
//
//   using Layer = ...;
//   int GetCellSize() const;  int GetMeanStepLength() const;
//   CPodFloat GetLightVisibilityFactor(int light) const;     // light 6 reads 1.0
//   CPodFloat GetWeatherVisibilityFactor(int weather) const; // stored 0 reads 0.01
//   bool IsInVisibilityTable(const ZRPoint<int32_t>&, const ZRPoint<int32_t>&) const;
//   SightCell<Layer> GetSightCell(const ZRPoint<int32_t>&) const;
//   int GetObstacleHeight(const Layer&);
//   CPodFloat GetVisibilityReduction(const Layer&, int column);
//   int GetLayerCode(const Layer&);
//   int GetGroupCode(const Layer&);  // code of the layer's parent group
#include <climits>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRRandom.h"
#include "map/CellDivider.h"
#include "map/LineOfSightRequest.h"
#include "map/TerrainCodes.h"

// The decoded view of one cell that a sight line reads: its height and its
// dominant area, vegetation and line layers (null when none).
template <class Layer>
struct SightCell {
    int height = 0;
    const Layer* area = nullptr;
    const Layer* vegetation = nullptr;
    const Layer* line = nullptr;
};

namespace SightLine {

// A view whose cells a line between two points on its table can read by
// index from packed words: bits 0 to 10 the height, the rest (from bit 11)
// the codes GetCodeLayers decodes. A word still 0 is not yet packed, and
// ReadSightWord packs it; the words stay where they are meanwhile. The
// figures of the codes' layers are read by code (a 6-bit field of the
// codes) from GetCodeFigures, taken once a line, or, for an entry not kept,
// from ReadCodeFigures: they are those of GetCodeLayers' layers.
template <class T>
concept HasSightWords = requires(const T& terrain, const ZRPoint<int32_t>& p, int index, uint32_t codes) {
    { terrain.IsOnTable(p) } -> std::same_as<bool>;
    { terrain.GetColumns() } -> std::same_as<int>;
    { terrain.GetSightWords() } -> std::same_as<const uint32_t*>;
    { terrain.ReadSightWord(index) } -> std::same_as<uint32_t>;
    { terrain.GetCodeLayers(codes) } -> std::same_as<SightCell<typename T::Layer>>;
    { terrain.GetSightHeight(p) } -> std::same_as<int>;  // GetSightCell's height
    { terrain.GetCodeFigures() } -> std::same_as<const SightCodeFigures*>;
    { terrain.ReadCodeFigures(index) } -> std::same_as<const SightCodeFigures&>;
};

// The code that hides a target standing in the cell.
template <class T>
int GetHidingCode(const T& terrain, const SightCell<typename T::Layer>& cell)
{
    int hiding = 0;
    if (cell.area) hiding = terrain.GetGroupCode(*cell.area);
    if (hiding != TerrainCode::kUrban && cell.vegetation) hiding = terrain.GetLayerCode(*cell.vegetation);
    return hiding;
}

// The height and hiding code of the cell under the point. A view that reads
// a point's packed word (0 off the table) and a code's layer is spared the
// cell's line layer and, under an urban area, its vegetation.
template <class T>
void ReadHidingCell(const T& terrain, const ZRPoint<int32_t>& p, int& height, int& hiding)
{
    if constexpr (requires(uint32_t codes) {
                      { terrain.GetSightWordAt(p) } -> std::same_as<uint32_t>;
                      terrain.GetCodeLayer(int(codes));
                  }) {
        const uint32_t word = terrain.GetSightWordAt(p);
        height = int(word & 0x7FF);
        hiding = 0;
        if (word == 0) return;
        const uint32_t codes = word >> 11;
        if (const auto* area = terrain.GetCodeLayer(int(codes & 0x3F))) hiding = terrain.GetGroupCode(*area);
        if (hiding == TerrainCode::kUrban) return;
        if (const auto* vegetation = terrain.GetCodeLayer(int(codes >> 6 & 0x3F)))
            hiding = terrain.GetLayerCode(*vegetation);
    } else {
        const auto cell = terrain.GetSightCell(p);
        height = cell.height;
        hiding = GetHidingCode(terrain, cell);
    }
}

template <class T>
int GetBaseVisualRange(const T& terrain, const LineOfSightRequest& request)
{
    return GetBaseRangeFor(GetHidingCode(terrain, terrain.GetSightCell(request.target)), request.targetState);
}

template <class T>
int GetRange(const T& terrain, const LineOfSightRequest& request, CPodFloat light)
{
    return GetEffectiveRange(GetBaseVisualRange(terrain, request), light,
                             terrain.GetWeatherVisibilityFactor(request.weather));
}

// The figures of the reach test under the light and weather codes.
template <class T>
SightReach GetSightReach(const T& terrain, int lightCode, int weatherCode)
{
    const CPodFloat light = terrain.GetLightVisibilityFactor(lightCode);
    const CPodFloat weather = terrain.GetWeatherVisibilityFactor(weatherCode);
    SightReach figures;
    figures.cap = GetEffectiveRange(kRangeCap, light, weather);
    return figures;
}

// The range of a target in the last state under the code that hides it: no
// base range passes the cap's own base, so the lesser of the base and the cap
// is the effective range under the light and weather.
inline int MostExposedRange(int hiding, const SightReach& figures)
{
    const int base = GetBaseRangeFor(hiding, kMostExposedState);
    return base < figures.cap ? base : figures.cap;
}

// Whether the target lies beyond the reach of the sight line whatever its
// own state: the base ranges are greatest for a target in the last state, so
// GetVisibility then gives none. Reads the points of the request and the
// figures of its light and weather only, so that a caller may ask before
// working out the target's classes.
// A line it does not settle before reading the target's cell leaves the cell
// in kept, when given, for GetVisibility.
template <class T>
bool IsBeyondEveryRange(const T& terrain, const LineOfSightRequest& request, int observerRadius, int targetRadius,
                        const SightReach& figures, SightTargetCell* kept = nullptr)
{
    const int32_t dx = request.target.GetX() - request.observer.GetX();
    const int32_t dy = request.target.GetY() - request.observer.GetY();
    if (dx == 0 && dy == 0) return false;
    // The range is at most the light's and weather's cap: a distance certainly
    // beyond it, with room for the rounding of the fixed-point distance, needs
    // neither the target's cell nor the distance itself. A line certainly
    // within the shortest range is not settled before the cell either: it is
    // within the target's range as well, which the test below finds, and the
    // line takes the cell up. Far beyond any map the fixed-point distance
    // wraps, so such lines take the exact test.
    const int cap = figures.cap;
    constexpr int32_t kExactFar = 1 << 18;
    const bool plain = dx > -kExactFar && dx < kExactFar && dy > -kExactFar && dy < kExactFar;
    const int64_t square = plain ? int64_t(dx) * dx + int64_t(dy) * dy : 0;
    if (plain) {
        const int64_t far = int64_t(observerRadius) + targetRadius + cap;
        const int64_t outside = far + far / 1000 + 8;
        if (far >= 0 && square > outside * outside) return true;
    }
    // GetRange of the target in the last state. No base range passes the
    // cap's own base, so the lesser of the base and the cap is the effective
    // range under the light and weather.
    int height = 0;
    int hiding = 0;
    ReadHidingCell(terrain, request.target, height, hiding);
    if (kept) *kept = SightTargetCell{request.target, height, hiding, true};
    const int range = MostExposedRange(hiding, figures);
    // The same room settles nearly every line but those at the very edge of
    // the reach without the root; a reach past the plain extent takes the
    // exact test, as its fixed-point figure may wrap.
    const int64_t reach = int64_t(observerRadius) + range + targetRadius;
    if (plain && reach >= 0 && reach < kExactFar) {
        const int64_t outside = reach + reach / 1000 + 8;
        if (square > outside * outside) return true;
        const int64_t inside = reach - reach / 1000 - 8;
        if (inside > 0 && square < inside * inside) return false;
    }
    return CPodFloat::Hypot(CPodFloat(dx), CPodFloat(dy)) > CPodFloat(observerRadius + range + targetRadius);
}

// What a run of steps over cells of the same codes reads of their layers,
// worked out once per run for a line of n steps. A step at height
// floor(H / n) over ground g hits a layer of obstacle height o when
// o >= floor(H / n) - g - kClearance, that is when H - g n < (o + kClearance
// + 1) n: the limits hold those right-hand sides (INT64_MIN for no layer,
// which nothing is below), the lower and the higher of the area's and the
// vegetation's. A step below both hits both layers, one below the higher
// only that limit's layer. The losses are the sums GetVisibility's step takes
// away one by one, which wrap as the raw figures do, so that a step loses
// exactly the same.
struct SightStepRun {
    int64_t lower = INT64_MIN;
    int64_t higher = INT64_MIN;
    int64_t urbanLimit = INT64_MIN;  // the area's when it is of the urban group
    CPodFloat belowNone, belowHigher, belowBoth;
};

// The run's figures for steps before the target's zone, or in it, from the
// figures of the layers of its codes (the word shifted right 11); at is the
// column's index in the figures.
template <HasSightWords T>
SightStepRun GetStepRun(const T& terrain, const SightCodeFigures* figures, uint32_t codes, int n, int at, bool inZone)
{
    const auto read = [&](uint32_t code) -> const SightCodeFigures& {
        const SightCodeFigures& kept = figures[code];
        return kept.kept ? kept : terrain.ReadCodeFigures(int(code));
    };
    const SightCodeFigures& areaLayer = read(codes & 0x3F);
    const SightCodeFigures& vegetationLayer = read(codes >> 6 & 0x3F);
    const int64_t areaLimit = areaLayer.present ? areaLayer.limit * n : INT64_MIN;
    const int64_t vegetationLimit = vegetationLayer.present ? vegetationLayer.limit * n : INT64_MIN;
    const CPodFloat p1 = areaLayer.reduction[at];
    const CPodFloat p2 = vegetationLayer.reduction[at];
    const bool areaUrban = areaLayer.urban;
    CPodFloat none, area = p1, vegetation = p2, both = p1 + p2 / 2;
    if (inZone) {
        const SightCodeFigures& lineLayer = read(codes >> 12 & 0x3F);
        if (lineLayer.present) {
            none = lineLayer.reduction[at];
            const CPodFloat q1 = p1 / (areaUrban ? 2 : 5);
            const CPodFloat q2 = p2 / 5;
            area = none + q1;
            vegetation = none + q2;
            both = none + q1 + q2 / 2;
        }
    }
    SightStepRun r;
    const bool areaHigher = areaLimit > vegetationLimit;
    r.higher = areaHigher ? areaLimit : vegetationLimit;
    r.lower = areaHigher ? vegetationLimit : areaLimit;
    if (areaUrban) r.urbanLimit = areaLimit;
    r.belowNone = none;
    r.belowHigher = areaHigher ? area : vegetation;
    r.belowBoth = both;
    return r;
}

// GetVisibility's steps start to end of a line between two points on the
// table, read from the packed words. The step's point is the accumulators'
// quotient by n, and its cell the quotient by n c (floor(floor(a / n) / c)
// = floor(a / (n c)) for a >= 0), so one multiply gives each of column and
// row; the height is compared by the height accumulator itself (see
// SightStepRun). byCell divides by n c; the caller has made sure that its
// bound cannot be passed.
template <HasSightWords T>
CPodFloat WalkSightWords(const T& terrain, CPodFloat v, int start, int end, int targetZone, int n, int column,
                         CPodFloat rangeLoss, int64_t accX, int64_t accY, int64_t accH, int32_t dx, int32_t dy,
                         int dh, const StepDivider byCell)
{
    const uint32_t* const words = terrain.GetSightWords();
    const size_t columns = size_t(terrain.GetColumns());
    const SightCodeFigures* const figures = terrain.GetCodeFigures();
    const int at = column >= 0 && column < SightCodeFigures::kColumns ? column : SightCodeFigures::kOtherColumn;
    // Once the line has passed below the ground every later step pays the
    // masking penalty too: the steps before that test for it, those after
    // do not.
    bool masked = false;
    int urban = 0;
    int j = start;
    // The steps before the target's zone, then those in it.
    for (int zone = 0; zone < 2; ++zone) {
        const int to = zone == 0 && targetZone <= end ? targetZone - 1 : end;
        while (j <= to) {
            // A new run of codes: its layers' figures read once (nothing
            // they depend on changes over a line). The steps of the run call
            // out for nothing, so that they keep their figures in registers.
            const size_t first = size_t(byCell.Divide(uint64_t(accX))) + size_t(byCell.Divide(uint64_t(accY))) * columns;
            uint32_t word = words[first];
            if (word == 0) word = terrain.ReadSightWord(int(first));
            // A later step's word less base is its height while it has the
            // run's codes, and above 0x7FF otherwise (a word not yet packed,
            // 0, has no codes).
            const uint32_t base = word & ~uint32_t(0x7FF);
            const SightStepRun run = GetStepRun(terrain, figures, word >> 11, n, at, zone != 0);
            // The step's height, and the steps after it that the zone holds.
            uint32_t height = word - base;
            int left = to - j;
            // The run's steps; a run of an urban area's cells also counts
            // those under its layer. Its figures are copied in and out, so
            // that the steps keep them in registers. A step below the ground
            // before the line is masked ends the walk before it changes
            // anything, so that the masked walk takes the step up again.
            enum class End { kRun, kCut, kMasked };
            const auto walk = [&](auto layersRun, auto urbanRun, auto maskedRun) {
                // The layers of the run, 0 to 2: no step is below the limit of
                // a layer the run has not.
                constexpr int kLayers = decltype(layersRun)::value;
                constexpr bool kUrbanRun = decltype(urbanRun)::value;
                constexpr bool kMaskedRun = decltype(maskedRun)::value;
                // Each step's whole loss, the step's and its hit's, as one
                // sum: the figures wrap, so taking it away equals taking the
                // two away one after the other.
                const CPodFloat stepLoss = kMaskedRun ? kMaskingPenalty + rangeLoss : rangeLoss;
                const CPodFloat none = stepLoss + run.belowNone, high = stepLoss + run.belowHigher,
                                both = stepLoss + run.belowBoth;
                const int64_t lower = run.lower, higher = run.higher, urbanLimit = run.urbanLimit;
                const int64_t stepX = dx, stepY = dy, stepH = dh, count = n;
                const uint32_t* const cells = words;
                const size_t width = columns;
                const uint32_t codes = base;
                CPodFloat seen = v;
                int64_t x = accX, y = accY, h = accH;
                uint32_t g = height;
                int u = urban, steps = left;
                End ended = End::kRun;
                for (;;) {
                    const int64_t above = h - int64_t(g) * count;
                    if constexpr (!kMaskedRun) {
                        if (above < 0) {
                            ended = End::kMasked;
                            break;
                        }
                    }
                    x += stepX;
                    y += stepY;
                    h += stepH;
                    if constexpr (kUrbanRun) {
                        if (above < urbanLimit && ++u > kMaxUrbanCells) {
                            ended = End::kCut;
                            break;
                        }
                    }
                    CPodFloat loss = none;
                    if constexpr (kLayers > 0) loss = above < higher ? high : loss;
                    if constexpr (kLayers > 1) loss = above < lower ? both : loss;
                    seen -= loss;
                    if (seen <= kCutOff) {
                        ended = End::kCut;
                        break;
                    }
                    if (steps == 0) {
                        j = to + 1;
                        break;
                    }
                    --steps;
                    g = cells[size_t(byCell.Divide(uint64_t(x))) + size_t(byCell.Divide(uint64_t(y))) * width] - codes;
                    if (g > 0x7FF) {
                        j = to - steps;
                        break;
                    }
                }
                v = seen;
                accX = x;
                accY = y;
                accH = h;
                height = g;
                left = steps;
                urban = u;
                return ended;
            };
            // The lower limit stands below the higher (or both at INT64_MIN),
            // and an urban area's is one of them.
            const int layers = run.higher == INT64_MIN ? 0 : run.lower == INT64_MIN ? 1 : 2;
            const bool urbanRun = run.urbanLimit != INT64_MIN;
            const auto walkRun = [&](auto maskedRun) {
                using Layers0 = std::integral_constant<int, 0>;
                using Layers1 = std::integral_constant<int, 1>;
                using Layers2 = std::integral_constant<int, 2>;
                if (layers == 0) return walk(Layers0(), std::false_type(), maskedRun);
                if (layers == 1)
                    return urbanRun ? walk(Layers1(), std::true_type(), maskedRun)
                                    : walk(Layers1(), std::false_type(), maskedRun);
                return urbanRun ? walk(Layers2(), std::true_type(), maskedRun)
                                : walk(Layers2(), std::false_type(), maskedRun);
            };
            End ended = End::kMasked;
            if (!masked) {
                ended = walkRun(std::false_type());
                masked = ended == End::kMasked;
            }
            if (ended == End::kMasked) ended = walkRun(std::true_type());
            if (ended == End::kCut) return CPodFloat();
        }
    }
    return v;
}

template <class T>
bool IsBeyondEveryRange(const T& terrain, const LineOfSightRequest& request, int observerRadius, int targetRadius,
                        SightTargetCell* kept = nullptr)
{
    return IsBeyondEveryRange(terrain, request, observerRadius, targetRadius,
                              GetSightReach(terrain, request.light, request.weather), kept);
}

// With a target cell IsBeyondEveryRange kept for this request's target point,
// the cell is not read again.
template <class T>
CPodFloat GetVisibility(const T& terrain, const LineOfSightRequest& request, int observerRadius,
                        int targetRadius, const SightTargetCell* kept = nullptr)
{
    const CPodFloat light = terrain.GetLightVisibilityFactor(request.light);
    // The target's cell is read once, for its range and its height.
    int targetHeight = 0;
    int hiding = 0;
    if (kept && kept->known && kept->target == request.target) {
        targetHeight = kept->height;
        hiding = kept->hiding;
    } else {
        const auto cell = terrain.GetSightCell(request.target);
        targetHeight = cell.height;
        hiding = GetHidingCode(terrain, cell);
    }
    const int range = GetEffectiveRange(GetBaseRangeFor(hiding, request.targetState), light,
                                        terrain.GetWeatherVisibilityFactor(request.weather));
    const int32_t dx = request.target.GetX() - request.observer.GetX();
    const int32_t dy = request.target.GetY() - request.observer.GetY();
    if (dx == 0 && dy == 0) return light;

    const CPodFloat hypot = CPodFloat::Hypot(CPodFloat(dx), CPodFloat(dy));
    if (hypot > CPodFloat(observerRadius + range + targetRadius)) return CPodFloat();
    if (!terrain.IsInVisibilityTable(request.observer, request.target)) return CPodFloat();

    const int c = terrain.GetCellSize();
    if (c <= 0) return CPodFloat();
    const int distance = CPodFloatToInt(hypot);
    int n = (c / 2 + distance) / c;
    if (n == 0) n = 1;

    int h1 = 0;
    if constexpr (HasSightWords<T>) {
        h1 = terrain.GetSightHeight(request.observer);
    } else {
        h1 = terrain.GetSightCell(request.observer).height;
    }
    const int h2 = targetHeight;
    const int eye = h1 + kEyeHeight;
    const int dh = h2 - eye;
    // 64-bit accumulators: coordinate times step count can pass 2^31 on a
    // large map with small cells.
    int64_t accH = int64_t(eye) * n;
    int64_t accX = int64_t(request.observer.GetX()) * n;
    int64_t accY = int64_t(request.observer.GetY()) * n;

    CPodFloat v = light;
    const CPodFloat rangeLoss = CPodFloat::Ratio(c, range);
    CPodFloat masking;

    const int s = terrain.GetMeanStepLength();
    if (s <= 0) return light;
    const int first = (observerRadius + s - 1) / s;
    const int last = n - (targetRadius + s / 2) / s;
    if (first > last) return light;

    const int targetZone = request.targetFormation == kRoadColumn ? last - 2 : INT_MAX;
    const int start = first > 0 ? first : 0;
    const int end = last < n ? last : n;
    accH += int64_t(dh) * start;
    accX += int64_t(dx) * start;
    accY += int64_t(dy) * start;
    int urban = 0;
    const int column = request.column;

    // Every step lies between the two ends, so with both on the table the
    // steps need not be tested one by one, and no accumulator can go negative;
    // with a coordinate times n times n c below 2^64 (on any map but a huge
    // one) the quotients by n c take a multiply each.
    if constexpr (HasSightWords<T>) {
        if (terrain.IsOnTable(request.observer) && terrain.IsOnTable(request.target)) {
            const uint64_t cellSteps = uint64_t(n) * uint64_t(c);
            const int32_t x = request.observer.GetX() > request.target.GetX() ? request.observer.GetX()
                                                                                : request.target.GetX();
            const int32_t y = request.observer.GetY() > request.target.GetY() ? request.observer.GetY()
                                                                                : request.target.GetY();
            const uint64_t top = uint64_t(x > y ? x : y) * uint64_t(n);
            if (cellSteps >= 2 && cellSteps <= UINT32_MAX && top <= UINT64_MAX / cellSteps)
                return WalkSightWords(terrain, v, start, end, targetZone, n, column, rangeLoss, accX, accY, accH,
                                      dx, dy, dh, StepDivider(uint32_t(cellSteps)));
        }
    }

    for (int j = start; j <= end; ++j) {
        const auto cell = terrain.GetSightCell(ZRPoint<int32_t>(int32_t(accX / n), int32_t(accY / n)));
        const int h = int(accH / n);
        const int g = cell.height;
        const int clearance = h - g - kClearance;
        accX += dx;
        accY += dy;
        accH += dh;

        CPodFloat p1, p2;
        bool hit1 = false, hit2 = false;
        bool areaUrban = false;
        if (cell.area && terrain.GetObstacleHeight(*cell.area) >= clearance) {
            hit1 = true;
            p1 = terrain.GetVisibilityReduction(*cell.area, column);
            areaUrban = terrain.GetGroupCode(*cell.area) == TerrainCode::kUrban;
            if (areaUrban && ++urban > kMaxUrbanCells) return CPodFloat();
        }
        if (cell.vegetation && terrain.GetObstacleHeight(*cell.vegetation) >= clearance) {
            hit2 = true;
            p2 = terrain.GetVisibilityReduction(*cell.vegetation, column);
        }
        // Once the line has passed below the ground every later step pays.
        if (g > h) masking = kMaskingPenalty;
        v -= masking;
        v -= rangeLoss;
        if (j >= targetZone && cell.line) {
            v -= terrain.GetVisibilityReduction(*cell.line, column);
            if (hit1) p1 /= areaUrban ? 2 : 5;
            if (hit2) p2 /= 5;
        }
        if (hit1) {
            v -= p1;
            p2 /= 2;
        }
        v -= p2;
        if (v <= kCutOff) return CPodFloat();
    }
    return v;
}

// One draw per call, whatever the visibility.
template <class T>
bool IsVisible(const T& terrain, const LineOfSightRequest& request, int observerRadius, int targetRadius)
{
    const CPodFloat v = GetVisibility(terrain, request, observerRadius, targetRadius);
    return v >= ZRRandom::Draw();
}

// The sample points from p to q, one per cell step, the last replaced by q;
// returns the height step per sample. The points vector grows as the line
// needs, so no line is too long for it.
template <class T>
CPodFloat SampleSightLine(const T& terrain, const ZRPoint<int32_t>& p, const ZRPoint<int32_t>& q,
                          std::vector<ZRPoint<int32_t>>& points)
{
    points.clear();
    if (p == q) {
        points.push_back(p);
        points.push_back(q);
        return CPodFloat();
    }
    const int c = terrain.GetCellSize();
    const CPodFloat steps = CPodFloat::Ratio(p.DistanceTo(q), c);
    const CPodFloat sx = CPodFloat(q.GetX() - p.GetX()) / steps;
    const CPodFloat sy = CPodFloat(q.GetY() - p.GetY()) / steps;
    points.push_back(p);
    CPodFloat x(p.GetX()), y(p.GetY());
    for (int i = 0; CPodFloat(i) < steps; ++i) {
        x += sx;
        y += sy;
        points.push_back(ZRPoint<int32_t>(CPodFloatToInt(x), CPodFloatToInt(y)));
    }
    points.back() = q;
    const int hp = terrain.GetSightCell(p).height;
    const int hq = terrain.GetSightCell(q).height;
    return CPodFloat(hq - (hp + kEyeHeight)) / int(points.size());
}

// For display: the visibility at each sample, each multiplied by the light
// factor once more. Out of range leaves the vector untouched.
template <class T>
void GetVisibilityProfile(const T& terrain, const LineOfSightRequest& request,
                          std::vector<VisibilityProfilePoint>& out, int observerRadius, int targetRadius)
{
    const CPodFloat light = terrain.GetLightVisibilityFactor(request.light);
    const int range = GetRange(terrain, request, light);
    if (request.observer.IsFartherThan(request.target, observerRadius + range + targetRadius)) return;

    thread_local std::vector<ZRPoint<int32_t>> points;
    const CPodFloat dh = SampleSightLine(terrain, request.observer, request.target, points);
    const int count = int(points.size());
    CPodFloat v = light;
    CPodFloat masking;
    CPodFloat h = CPodFloat(terrain.GetSightCell(points[0]).height + kEyeHeight);
    const CPodFloat rangeLoss = CPodFloat::Ratio(terrain.GetCellSize(), range);
    out.clear();

    const int s = terrain.GetMeanStepLength();
    if (s <= 0) return;
    const int first = (observerRadius + s - 1) / s;
    const int last = count - (targetRadius + s / 2) / s - 1;
    if (last < first) {
        for (const auto& p : points) out.push_back({p, light});
        return;
    }
    const int column = request.column;
    int urban = 0;
    for (int i = 0; i < count; ++i) {
        if (i < first) {
            h += dh;
            out.push_back({points[i], CPodFloat(1)});
            continue;
        }
        if (i > last) {
            out.push_back({points[i], v * light});
            continue;
        }
        h += dh;
        const auto cell = terrain.GetSightCell(points[i]);
        const bool areaUrban = cell.area && terrain.GetGroupCode(*cell.area) == TerrainCode::kUrban;
        if (areaUrban && ++urban > kMaxUrbanCells) return;
        if (CPodFloat(cell.height) > h) masking = kMaskingPenalty;
        v -= masking;
        v -= rangeLoss;
        if (cell.line && request.targetFormation == kRoadColumn && i >= last - 2) {
            v -= terrain.GetVisibilityReduction(*cell.line, column);
            if (cell.area) v -= terrain.GetVisibilityReduction(*cell.area, column) / (areaUrban ? 2 : 5);
            if (cell.vegetation) v -= terrain.GetVisibilityReduction(*cell.vegetation, column) / (cell.area ? 10 : 5);
        } else {
            if (cell.area) v -= terrain.GetVisibilityReduction(*cell.area, column);
            if (cell.vegetation) {
                CPodFloat p2 = terrain.GetVisibilityReduction(*cell.vegetation, column);
                if (cell.area) p2 /= 2;
                v -= p2;
            }
        }
        if (v <= kCutOff) return;
        out.push_back({points[i], v * light});
    }
}

}  // namespace SightLine
