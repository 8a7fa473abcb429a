/*
 * Draws data series as stacked columns, side-by-side columns or lines, with axes, title and
 * legend, and lets a click select a series. The first Draw after a change of data runs Initialise,
 * which measures the texts and stores the whole layout in content coordinates. ContentRect then
 * places that content on the control according to the scroll bars, and a click is converted back
 * the same way. The DrawOrTest methods serve both painting and hit testing, so what is clicked
 * matches what is drawn. Pens, legend places and scales exist only after a layout that found data,
 * which hasData records.
 */
#include "ksui/drawing/KSGraphControl.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSNotification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr platform::Color kInk = 0x102020;
constexpr platform::Color kTickInk = 0xC0FFFF;

platform::LogFont ArialFont(int height, int weight)
{
    platform::LogFont f;
    f.height = height;
    f.weight = weight;
    f.faceName = "Arial";
    return f;
}

// Leaves the font selected in the device context. With DT_CALCRECT the text is not drawn; the
// rectangle at (0, 0) is just grown to its size.
platform::Rect Measure(platform::DeviceContext& dc, const platform::LogFont& font, const std::string& text)
{
    dc.SelectFont(font);
    platform::Rect r{0, 0, 0, 0};
    dc.DrawText(text, r, platform::DT_CALCRECT);
    return r;
}

// Measures in the font already selected, so the caller must select the tick font first. An empty
// range, from above to, gives an empty rectangle.
platform::Rect Widest(platform::DeviceContext& dc, int from, int to, float unit)
{
    platform::Rect best{0, 0, 0, 0};
    bool first = true;
    for (int k = from; k <= to; ++k) {
        platform::Rect r{0, 0, 0, 0};
        dc.DrawText(KSGraphControl::TickText(k, unit), r, platform::DT_CALCRECT);
        if (first || r.Width() > best.Width())
            best = r;
        first = false;
    }
    return best;
}

// The right and bottom edges are outside, so a point on the border between two adjoining columns
// belongs to one of them.
bool Inside(const platform::Rect& r, platform::Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A linear search that needs no order among the points. Of several points with the same x the
// first counts, and null means the series has no value there.
const DATAPOINT* FirstWithX(const KSGraphControlDataSeries& s, int x)
{
    for (const DATAPOINT& p : s.GetPoints())
        if (p.x == x)
            return &p;
    return nullptr;
}

// Hatch lines in the ink over the series colour, on the device's 8-pixel grid.
bool HatchAt(int style, int x, int y)
{
    // The remainder of a negative number is negative in C++, hence the second step: y = -3 gives
    // -3, then 5, and the pattern runs on unbroken across zero.
    const int h = ((y % 8) + 8) % 8;
    const int v = ((x % 8) + 8) % 8;
    const int f = (((x - y) % 8) + 8) % 8;
    const int b = (((x + y) % 8) + 8) % 8;
    switch (style) {
    case 0: return h == 0;
    case 1: return v == 0;
    case 2: return f == 0;
    case 3: return b == 0;
    case 4: return h == 0 || v == 0;
    default: return f == 0 || b == 0;
    }
}

} // namespace

const platform::Color KSGraphControl::m_kSeriesClrList[8] = {0x010170, 0x8C734A, 0x104A31, 0x7DC6C6,
                                                             0xB3AF4A, 0x6E44A9, 0x3DB659, 0x1478B6};

KSGraphControl::KSGraphControl()
    : axisPen{platform::PenStyle::Solid, m_kAxiiWidth, kInk},
      columnPen{platform::PenStyle::Solid, 1, kInk},
      activeColumnPen{platform::PenStyle::Solid, 2, kInk},
      titleFont(ArialFont(14, 700)),
      labelFont(ArialFont(12, 900)),
      legendFont(ArialFont(12, 400)),
      tickFont(ArialFont(10, 400))
{
}

KSGraphControl::~KSGraphControl() = default;

void KSGraphControl::Create(const platform::Rect& rect, KSContainerControl* parent, const char* text,
                            std::uint32_t id)
{
    KSControl::Create(rect, parent, text, id);
}

void KSGraphControl::ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control)
{
    KSControl::ReplaceControl(parent, control);
}

bool KSGraphControl::IsTransparent() { return false; }

void KSGraphControl::Redraw(platform::DeviceContext& dc) { KSControl::Redraw(dc); }

// Clearing yUnit makes the next Initialise choose the scales again, which it does only when yUnit
// is 0. When a layout is already pending, adding the series is enough.
void KSGraphControl::AddDataSeries(const KSGraphControlDataSeries& s)
{
    series.push_back(s);
    // its pens and brush are made by the layout, so lay out again
    if (!needsLayout) {
        needsLayout = true;
        yUnit = 0.0f;
        Invalidate();
    }
}

// Ignored while there is no laid-out data. The column style can have a longer axis than the
// others, so the scroll bars are set again before repainting.
void KSGraphControl::SetStyle(eGraphCtlStyle value)
{
    if (!hasData)
        return;
    style = value;
    SetScrollParameters();
    Invalidate();
}

// The index is only compared with series numbers, so -1, or a number no series has, highlights
// none. Unlike a click, this does not notify the parent.
void KSGraphControl::SetActiveSeries(int index)
{
    activeSeries = index;
    Invalidate();
}

// The scroll position is read afresh by ContentRect on each Draw, so a repaint is all that
// scrolling needs.
void KSGraphControl::ReceiveNotification(int code, KSControl*)
{
    if (code == kKSNotify_VerticalScroll || code == kKSNotify_HorizontalScroll)
        Invalidate();
}

// Compares the value with its whole part: 20 passes, 0.5 does not. The value must fit in an int.
bool KSGraphControl::IsInt(float value) { return value == static_cast<float>(static_cast<int>(value)); }

// The format follows the unit, not the product, so the numbers of one axis look alike: with a unit
// of 0.5, k = 2 gives "1.0" and k = 3 gives "1.5", while a unit of 20 gives "40" and "60".
std::string KSGraphControl::TickText(int k, float unit)
{
    char text[16];
    if (IsInt(unit))
        std::snprintf(text, sizeof text, "%i", static_cast<int>(static_cast<float>(k) * unit));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(static_cast<float>(k) * unit));
    return text;
}

// Finds the tick unit that divides x into about count steps and sets count to the steps needed to
// pass x. Needs x above 0 for the logarithm. With x = 250 and count = 5 the scale is 100 and s is
// 2.5; the candidate 0.5 gives exactly 5 steps, so the unit is 50, count becomes 6 and the axis
// ends at 300.
float KSGraphControl::SuitableMajorUnits(float x, int& count)
{
    int e = 0;
    // From 1 up to 100 the value is used unscaled. Elsewhere the cast drops the fraction of the
    // logarithm: 250 gives 2, and 0.03 gives -1, so s is 0.3.
    if (!(x >= 1.0f && x < 100.0f))
        e = static_cast<int>(std::log10(x));
    const float scale = std::pow(10.0f, static_cast<float>(e));
    const float s = x / scale;
    static const float candidates[] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f};
    // The wanted count is kept apart because the loop overwrites count with each better candidate.
    const float n = static_cast<float>(count);
    float best = 20.0f;
    // the quotients keep extended precision, as the scale has always been chosen:
    // 1 / 0.2 then falls just below 5
    for (float c : candidates) {
        const double q = static_cast<double>(s) / static_cast<double>(c);
        if (std::fabs(static_cast<double>(n) - static_cast<double>(s) / static_cast<double>(best)) >
            std::fabs(static_cast<double>(n) - q)) {
            // The candidates descend and the comparison is strict, so on a tie the larger unit
            // stays. Adding 1 to the whole part puts the axis top above x even when x is an exact
            // multiple of the unit.
            best = c;
            count = static_cast<int>(q) + 1;
        }
    }
    return scale * best;
}

// The fraction is dropped, so a distance of 5.9 counts as 5 when compared with the click
// tolerance.
int KSGraphControl::Distance2D(platform::Point a, platform::Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Distance from p to the segment from a to b, not to the endless line through them. For a = (0,
// 0), b = (10, 0) and p = (4, 3), t is 0.4, the nearest point is (4, 0) and the result is 3.
int KSGraphControl::Distance2D(platform::Point a, platform::Point b, platform::Point p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    // Both ends on one pixel would mean a division by zero below, so the segment is treated as a
    // point.
    if (dd == 0.0)
        return Distance2D(p, a);
    const double t = (dx * (p.x - a.x) + dy * (p.y - a.y)) / dd;
    platform::Point nearest = a;
    if (t >= 1.0)
        nearest = b;
    else if (t > 0.0)
        nearest = {a.x + static_cast<int>(t * dx), a.y + static_cast<int>(t * dy)};
    return Distance2D(p, nearest);
}

// Computes everything Draw and the hit tests rely on, in an order where later steps use earlier
// results: largest values, scales, text sizes, axes, column widths, legend, and last the scroll
// bars, which need the finished content size. It returns early with hasData false when there is
// nothing to plot, and Draw then shows its message instead. It needs a device context because the
// layout depends on measured text.
void KSGraphControl::Initialise(platform::DeviceContext& dc)
{
    hasData = false;
    const KSGraphControlDataSeries* firstWith = nullptr;
    for (const auto& s : series)
        if (!s.GetPoints().empty()) {
            firstWith = &s;
            break;
        }
    if (!firstWith)
        return;
    // Starting from a real point rather than from 0 keeps the maximum true for data that is all
    // negative, which the test below then turns away.
    largestX = firstWith->GetPoints().front().x;
    largestY = firstWith->GetPoints().front().y;

    seriesPens.clear();
    activeSeriesPens.clear();
    seriesHatches.clear();
    // Colours repeat after 8 series and hatches after 6, so a pair of the two comes back only
    // after 24: series 8 has the colour of series 0 but hatch 2.
    for (std::size_t i = 0; i < series.size(); ++i) {
        const platform::Color c = m_kSeriesClrList[i % 8];
        seriesPens.push_back({platform::PenStyle::Solid, 1, c});
        activeSeriesPens.push_back({platform::PenStyle::Solid, 2, c});
        seriesHatches.push_back(static_cast<int>(i % 6));
    }
    for (const auto& s : series)
        for (const DATAPOINT& p : s.GetPoints()) {
            largestX = std::max(largestX, p.x);
            largestY = std::max(largestY, p.y);
        }
    // the scales take the logarithm of the largest value and divide by it and by
    // the largest category: without a positive value or a category there is no graph
    if (!(largestY > 0.0f) || largestX < 1)
        return;
    hasData = true;

    // The total is compared after each series is added, so the highest point of a stack counts
    // even if a negative value later lowers it. A point with a repeated x adds nothing, just as it
    // is not drawn in the stack.
    largestStackedTotal = largestY;
    for (int x = 0; x <= largestX; ++x) {
        float total = 0.0f;
        for (const auto& s : series) {
            if (const DATAPOINT* p = FirstWithX(s, x))
                total += p->y;
            largestStackedTotal = std::max(largestStackedTotal, total);
        }
    }

    xUnit = 1.0f;
    xTickCount = static_cast<int>(static_cast<float>(largestX) / xUnit);
    // Stacked columns reach higher than single values, so they get a scale of their own. Both
    // scales are kept until AddDataSeries clears yUnit.
    if (yUnit == 0.0f) {
        yTickCount = m_kGraphCtlTargetGridLines;
        yUnit = SuitableMajorUnits(largestY, yTickCount);
        yTop = static_cast<float>(yTickCount) * yUnit;
        stackedTickCount = m_kGraphCtlTargetGridLines;
        stackedUnit = SuitableMajorUnits(largestStackedTotal, stackedTickCount);
        stackedTop = static_cast<float>(stackedTickCount) * stackedUnit;
    }

    // From here on rectangles and points are in content coordinates, with (0, 0) at the top left
    // of the whole graph; ContentRect gives the shift to the control.
    titleRect = Measure(dc, titleFont, title).Inflate(2, 2).Offset(0, 3);
    xLabelRect = Measure(dc, labelFont, xLabel);
    yLabelRect = Measure(dc, labelFont, yLabel).Offset(2, 0);
    // Widest measures in the selected font, and the label font is still selected at this point.
    dc.SelectFont(tickFont);
    xTickRect = Widest(dc, 1, xTickCount, xUnit);
    yTickRect = Widest(dc, 0, yTickCount, yUnit);
    stackedTickRect = Widest(dc, 0, stackedTickCount, stackedUnit);

    if (titleRect.Height() > 0)
        yLabelRect = yLabelRect.Offset(0, titleRect.Height() - 3);
    // Keeps the axis label's right edge clear of the tick numbers. With a label 20 wide and
    // numbers 30 wide, the label moves from 2..22 to 12..32, and the axis then stands at x = 35.
    if (yLabelRect.Width() < yTickRect.Width())
        yLabelRect = yLabelRect.Offset(yTickRect.Width() - yLabelRect.Width(), 0);

    const int a = std::max(yTickRect.Width(), yLabelRect.right);
    yAxisTop = {a + 3, yLabelRect.bottom};
    origin = {yAxisTop.x, yAxisTop.y + m_kYAxisLength};
    xAxisEnd = {origin.x + m_kXAxisLength, origin.y};
    xLabelRect = xLabelRect.Offset(xAxisEnd.x - 3, xAxisEnd.y);
    xTickRect = {xTickRect.left, origin.y + 2, xTickRect.right, origin.y + 2 + xTickRect.Height()};
    // Moves a rectangle so that it ends at the given edge and keeps its width; the tick numbers
    // thus end 2 pixels left of the axis.
    auto rightAt = [](platform::Rect r, int right) { return platform::Rect{right - r.Width(), r.top, right, r.bottom}; };
    yTickRect = rightAt(yTickRect, origin.x - 2);
    stackedTickRect = rightAt(stackedTickRect, origin.x - 2);

    // The tick counts are at least 1 here: largestX below 1 has returned above, and
    // SuitableMajorUnits adds 1 to the step count. Four categories get 40 pixels each, and six
    // vertical steps 35.
    xSpacing = 160.0f / static_cast<float>(xTickCount);
    ySpacing = 210.0f / static_cast<float>(yTickCount);
    stackedSpacing = 210.0f / static_cast<float>(stackedTickCount);

    {
        const int w = titleRect.Width();
        const int centre = origin.x + 80;
        titleRect.left = centre - w / 2;
        titleRect.right = centre + w / 2;
    }

    const int n = static_cast<int>(series.size());
    // The usable share of a category, less the 2-pixel gaps between its n columns, divided among
    // them. With one series DrawOrTestColumns takes its width from xSpacing instead.
    columnWidth = (xSpacing * m_kXUsablePcntC - static_cast<float>(2 * n - 2)) / static_cast<float>(n);
    if (n < 2) {
        columnXSpacing = xSpacing;
        columnAxisLength = m_kXAxisLength;
    } else if (columnWidth < static_cast<float>(m_kMinimumColumnWidth)) {
        columnWidth = static_cast<float>(m_kMinimumColumnWidth);
        // When columns would get too narrow the axis grows instead. The group of columns and gaps
        // fills three quarters of a category: 3 series need 15 + 4 = 19 pixels, so a category is
        // about 25.3 wide.
        columnXSpacing = static_cast<float>(5 * n + 2 * n - 2) * 4.0f / 3.0f;
        columnAxisLength = static_cast<int>(static_cast<float>(xTickCount) * columnXSpacing + 10.0f);
    } else {
        columnAxisLength = m_kXAxisLength;
        columnXSpacing = xSpacing;
    }
    columnXAxisEnd = {origin.x + columnAxisLength, origin.y};
    columnXLabelRect = xLabelRect.Offset(columnAxisLength - m_kXAxisLength, 0);

    // W becomes the width the legend is arranged in: from the axis to the end of the x label, or
    // more if a series name with its key needs it.
    int W = std::max(xLabelRect.right, xAxisEnd.x) - origin.x;
    legendTexts.clear();
    legendKeys.assign(series.size(), platform::Rect{});
    for (const auto& s : series) {
        legendTexts.push_back(Measure(dc, labelFont, s.GetName()));
        W = std::max(W, legendTexts.back().Width() + 23);
    }
    const int firstHeight = legendTexts.front().Height();
    const int rowHeight = std::max(firstHeight, m_kLegendKeyHeight);
    // Centres the name on its key; negative when the text is taller than the key, which moves the
    // text up.
    const int dy = (m_kLegendKeyHeight - firstHeight) / 2;
    auto place = [&](std::size_t i, int c, int y) {
        legendKeys[i] = {c + 3, y, c + 23, y + 10};
        legendTexts[i] = legendTexts[i].Offset(c + 26, y + dy);
    };
    // Fills the legend row by row, t being the row and i the next series, with three entries to a
    // row if they fit, else two, else one. With W = 180 and names 25, 30 and 35 wide, the needs
    // are 54, 53 and 58, all below 60, so the entries start at 0, 60 and 120. The count left is
    // tested before g looks ahead, which keeps the index inside legendTexts.
    for (std::size_t i = 0, t = 0; i < series.size(); ++t) {
        const int y = (rowHeight + 3) * static_cast<int>(t) + 3;
        const std::size_t left = series.size() - i - 1;
        const int f = legendTexts[i].Width() + 29;
        auto g = [&](std::size_t j) { return legendTexts[j].Width() + 23; };
        if (f < W / 3 && left >= 2) {
            if (g(i + 1) < W / 3 && g(i + 2) < W / 3) {
                place(i, 0, y);
                place(i + 1, W / 3, y);
                place(i + 2, (2 * W) / 3, y);
                i += 3;
            } else if (g(i + 1) < W / 2) {
                place(i, 0, y);
                place(i + 1, W / 2, y);
                i += 2;
            } else {
                place(i, 0, y);
                i += 1;
            }
        } else if (f < W / 2 && left >= 1 && g(i + 1) < W / 2) {
            place(i, 0, y);
            place(i + 1, W / 2, y);
            i += 2;
        } else {
            place(i, 0, y);
            i += 1;
        }
    }
    platform::Rect lr{0, 0, 0, 0};
    for (const auto& r : legendTexts) {
        lr.right = std::max(lr.right, r.right);
        lr.bottom = std::max(lr.bottom, r.bottom);
    }
    if (firstHeight < 10)
        lr.bottom += (firstHeight - 10) / 2;
    lr.right += 3;
    lr.bottom += 3;
    // Centres the legend under its axis, or starts it at the origin when it is not narrower than
    // the axis. With an axis of 160 and a legend of 100 it begins 30 pixels right of the origin.
    auto placeLegend = [&](platform::Rect r, platform::Point end, const platform::Rect& label) {
        const int span = end.x - origin.x;
        const int left = r.Width() < span ? origin.x + span / 2 - r.Width() / 2 : origin.x;
        return r.Offset(left, label.bottom + 6);
    };
    legendRect = placeLegend(lr, xAxisEnd, xLabelRect);
    columnLegendRect = placeLegend(lr, columnXAxisEnd, columnXLabelRect);

    // One height serves both layouts, since the column layout differs from the common one only
    // horizontally.
    contentWidthCommon = std::max(legendRect.right, xLabelRect.right);
    contentWidthColumn = std::max(columnLegendRect.right, columnXLabelRect.right);
    contentHeight = legendRect.bottom;

    const platform::Rect c = GetClientRect().Inflate(-1, -1);
    // A bar takes 14 pixels from the other direction and can so make the second bar necessary. In
    // an area of 300 by 200, content of 310 by 190 needs the horizontal bar, which leaves a height
    // of 186, and so the vertical one too.
    auto needs = [&](int width, bool& h, bool& v) {
        if (c.Width() < width) {
            h = true;
            v = c.Height() - 14 < contentHeight;
        } else {
            v = c.Height() < contentHeight;
            h = v && c.Width() - 14 < width;
        }
    };
    needs(contentWidthCommon, hNeedCommon, vNeedCommon);
    needs(contentWidthColumn, hNeedColumn, vNeedColumn);
    // A bar is made once, if either layout needs it, and then kept; SetScrollParameters shows or
    // hides it as the style changes.
    if ((hNeedCommon || hNeedColumn) && !hBar)
        CreateHorizontalScrollBar();
    if ((vNeedCommon || vNeedColumn) && !vBar)
        CreateVerticalScrollBar();
    SetScrollParameters();
}

void KSGraphControl::CreateHorizontalScrollBar()
{
    const platform::Rect c = GetClientRect().Inflate(-1, -1);
    hBar = new KSScrollBarHorizontalControl;
    hBar->Create({c.left, c.bottom - 14, c.right, c.bottom}, this);
}

void KSGraphControl::CreateVerticalScrollBar()
{
    const platform::Rect c = GetClientRect().Inflate(-1, -1);
    vBar = new KSScrollBarControl;
    vBar->Create({c.right - 14, c.top, c.right, c.bottom}, this);
}

// Scroll values are percentages of the content, so the bars work on 0 to 100 whatever its size. If
// 150 of 200 pixels are visible, the page is 75 and a line step 12.
void KSGraphControl::SetScrollParameters()
{
    if (!hasData || !(hNeedCommon || hNeedColumn || vNeedCommon || vNeedColumn))
        return;
    const platform::Rect c = GetClientRect().Inflate(-1, -1);
    const int visibleWidth = c.right - (NeedsVertical() ? 14 : 0);
    int bottom = c.bottom;
    auto lineOf = [](int page) { return page / 6 <= 1 ? 1 : page / 6; };
    if (NeedsHorizontal() && hBar) {
        hBar->Show(true);
        // The horizontal bar is placed first because it raises bottom, where the vertical bar has
        // to end.
        bottom -= 14;
        hBar->SetControlRect({c.left, bottom, c.left + visibleWidth, bottom + 14});
        const int page = visibleWidth * 100 / ContentWidth();
        hBar->SetScrollParams(0, 100, page, lineOf(page), hBar->GetScrollValue());
    } else if (hBar) {
        // A bar no longer needed goes back to 0 before it is hidden, so it does not reappear at an
        // old position.
        hBar->SetScrollValue(0);
        hBar->Show(false);
    }
    if (NeedsVertical() && vBar) {
        vBar->Show(true);
        vBar->SetControlRect({visibleWidth, c.top, c.right, bottom});
        const int page = bottom * 100 / contentHeight;
        vBar->SetScrollParams(0, 100, page, lineOf(page), vBar->GetScrollValue());
    } else if (vBar) {
        vBar->SetScrollValue(0);
        vBar->Show(false);
    }
}

int KSGraphControl::GetHorizScrollValue() { return NeedsHorizontal() && hBar ? hBar->GetScrollValue() : 0; }
int KSGraphControl::GetVertScrollValue() { return NeedsVertical() && vBar ? vBar->GetScrollValue() : 0; }

// The area inside the frame and clear of the bars. Draw clips to it and OnLButtonDown ignores
// clicks outside it.
platform::Rect KSGraphControl::GetInternalRect()
{
    platform::Rect i = GetClientRect().Inflate(-1, -1);
    if (NeedsHorizontal())
        i.bottom -= 14;
    if (NeedsVertical())
        i.right -= 14;
    return i;
}

// Turns the percentages into pixels: content 400 wide at a scroll value of 25 moves 100 to the
// left. The result may begin left of and above the control.
platform::Rect KSGraphControl::ContentRect()
{
    const platform::Rect i = GetClientRect().Inflate(-1, -1);
    const int h = static_cast<int>(static_cast<float>(ContentWidth()) * GetHorizScrollValue() / 100.0f);
    const int v = static_cast<int>(static_cast<float>(contentHeight) * GetVertScrollValue() / 100.0f);
    const int left = i.left - h, top = i.top - v;
    return {left, top, left + ContentWidth(), top + contentHeight};
}

// A point lies in the middle of its category, at a height in proportion to yTop. With a spacing of
// 40, x = 2 is 60 pixels right of the origin, and half of yTop is 105 above it.
platform::Point KSGraphControl::LinePoint(int x, float y) const
{
    return {static_cast<int>(static_cast<float>(origin.x) + (static_cast<float>(x) - 0.5f) * xSpacing),
            static_cast<int>(static_cast<float>(origin.y) - y / yTop * 210.0f)};
}

// Shrinks the caller's rectangle by the frame it draws.
void KSGraphControl::DrawGraphBackground(platform::DeviceContext& dc, platform::Rect& r)
{
    dc.Draw3dRect(r, kInk, kInk);
    r = r.Inflate(-1, -1);
    KSGraphics::DrawPanelBackground(&dc, r);
}

void KSGraphControl::Draw(platform::DeviceContext& dc)
{
    if (needsLayout) {
        needsLayout = false;
        Initialise(dc);
    }
    const int saved = dc.SaveDC();
    platform::Rect r = GetClientRect();
    if (!hasData) {
        DrawGraphBackground(dc, r);
        const platform::Rect m = Measure(dc, labelFont, "- No Data -");
        dc.SetBkMode(platform::BkMode::Transparent);
        platform::Rect at{(r.Width() - m.Width()) / 2, (r.Height() - m.Height()) / 2, 0, 0};
        at.right = at.left + m.Width();
        at.bottom = at.top + m.Height();
        dc.DrawText("- No Data -", at, 0);
        dc.RestoreDC(saved);
        return;
    }
    DrawGraphBackground(dc, r);
    // Keeps scrolled content off the frame and the scroll bars.
    dc.IntersectClipRect(GetInternalRect());
    platform::Rect content = ContentRect();
    dc.SetBkMode(platform::BkMode::Transparent);
    // The order sets what covers what: the area first, the series on it, then the axes over the
    // feet of the columns.
    DrawSeriesBackground(dc, content);
    DrawSeries(dc, content);
    DrawAxii(dc, content);
    if (!title.empty())
        DrawTitle(dc, content);
    DrawLegend(dc, content);
    dc.RestoreDC(saved);
    // Runs after RestoreDC so that the base class draws without the clip to the graph area.
    KSContainerControl::Draw(dc);
}

void KSGraphControl::DrawSeriesBackground(platform::DeviceContext& dc, platform::Rect& r)
{
    const platform::Point end = CommonLayout() ? xAxisEnd : columnXAxisEnd;
    dc.FillRect(platform::Rect{yAxisTop.x, yAxisTop.y, end.x, end.y}.Offset(r.left, r.top).Inflate(-1, -1),
                m_kClrAreaBkg);
}

void KSGraphControl::DrawAxii(platform::DeviceContext& dc, platform::Rect& r)
{
    const platform::Point o{r.left, r.top};
    dc.SetTextColor(kTickInk);
    dc.SelectFont(labelFont);
    platform::Rect t = yLabelRect.Offset(o.x, o.y);
    dc.DrawText(yLabel, t, 0);
    t = (CommonLayout() ? xLabelRect : columnXLabelRect).Offset(o.x, o.y);
    dc.DrawText(xLabel, t, 0);
    const platform::Point end = CommonLayout() ? xAxisEnd : columnXAxisEnd;
    dc.SelectPen(axisPen);
    dc.MoveTo(yAxisTop.x + o.x, yAxisTop.y + o.y);
    dc.LineTo(origin.x + o.x, origin.y + o.y);
    dc.LineTo(end.x + o.x, end.y + o.y);

    dc.SelectFont(tickFont);
    const bool stacked = style == kGraphStyle_StackedColumns;
    const int count = stacked ? stackedTickCount : yTickCount;
    const float spacing = stacked ? stackedSpacing : ySpacing;
    const float unit = stacked ? stackedUnit : yUnit;
    const platform::Rect tick = (stacked ? stackedTickRect : yTickRect).Offset(o.x, o.y);
    for (int k = 0; k <= count; ++k) {
        // Computed from k rather than added up, so dropped fractions do not accumulate along the
        // axis.
        const int y = static_cast<int>(static_cast<float>(origin.y + o.y) - static_cast<float>(k) * spacing);
        if (k > 0) {
            dc.MoveTo(origin.x + o.x, y);
            dc.LineTo(origin.x + o.x + 2, y);
        }
        platform::Rect at{tick.left, y - tick.Height() / 2, tick.right, y + tick.Height() / 2};
        dc.DrawText(TickText(k, unit), at, platform::DT_RIGHT);
    }
    const float S = style == kGraphStyle_Columns ? columnXSpacing : xSpacing;
    const int half = xTickRect.Width() / 2;
    // The mark closes a category while its number stands in the middle: with a spacing of 40, mark
    // 1 is at 40 and the number 1 is centred on 20.
    for (int k = 1; k <= xTickCount; ++k) {
        const int x = static_cast<int>(static_cast<float>(origin.x + o.x) + static_cast<float>(k) * S);
        dc.MoveTo(x, origin.y + o.y);
        dc.LineTo(x, origin.y + o.y - 3);
        const float mid = static_cast<float>(origin.x + o.x) + (static_cast<float>(k) - 0.5f) * S;
        platform::Rect at{static_cast<int>(mid - static_cast<float>(half)), xTickRect.top + o.y,
                          static_cast<int>(mid + static_cast<float>(half)), xTickRect.bottom + o.y};
        dc.DrawText(TickText(k, xUnit), at, platform::DT_CENTER);
    }
}

void KSGraphControl::DrawTitle(platform::DeviceContext& dc, platform::Rect& r)
{
    // The rectangle was made 2 pixels larger than the text on each side; the two Inflate calls
    // take that back, one for the frame and one for the margin.
    platform::Rect t = titleRect.Offset(r.left, r.top);
    dc.FrameRect(t, kInk);
    t = t.Inflate(-1, -1);
    dc.FillRect(t, m_kClrAreaBkg);
    t = t.Inflate(-1, -1);
    dc.SelectFont(titleFont);
    dc.SetTextColor(kInk);
    dc.DrawText(title, t, 0);
}

void KSGraphControl::DrawLegend(platform::DeviceContext& dc, platform::Rect& r)
{
    platform::Rect l = (CommonLayout() ? legendRect : columnLegendRect).Offset(r.left, r.top);
    dc.FillRect(l, m_kClrAreaBkg);
    dc.FrameRect(l, kInk);
    dc.SetTextColor(kInk);
    DrawOrTestLegend(&dc, &l, nullptr);
}

void KSGraphControl::FillColumn(platform::DeviceContext& dc, const platform::Rect& column, int s)
{
    const platform::Color colour = m_kSeriesClrList[s % 8];
    dc.FillRect(column, colour);
    // The hatch is worked out in device coordinates, so its lines continue from one column to the
    // next wherever each column starts.
    const platform::Point shift{dc.GetViewportOrigin().x - dc.GetWindowOrigin().x,
                                dc.GetViewportOrigin().y - dc.GetWindowOrigin().y};
    const int hatch = s < static_cast<int>(seriesHatches.size()) ? seriesHatches[static_cast<std::size_t>(s)] : s % 6;
    for (int y = column.top; y < column.bottom; ++y)
        for (int x = column.left; x < column.right; ++x)
            if (HatchAt(hatch, x + shift.x, y + shift.y))
                dc.SetPixel(x, y, kInk);
}

// The bottom side stays open, as the axis or the column below closes it.
void KSGraphControl::OutlineColumn(platform::DeviceContext& dc, const platform::Rect& c, bool active)
{
    dc.SelectPen(active ? activeColumnPen : columnPen);
    dc.MoveTo(c.left, c.bottom);
    dc.LineTo(c.left, c.top);
    dc.LineTo(c.right, c.top);
    dc.LineTo(c.right, c.bottom);
}

// With p set it tests and returns the series whose key or name holds the point, or -1; otherwise
// it draws and returns -1. r is needed either way and must be in the same coordinates as the
// drawing or the point. legendKeys and legendTexts have one entry per series from the layout.
int KSGraphControl::DrawOrTestLegend(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        const platform::Rect key = legendKeys[i].Offset(r->left, r->top);
        platform::Rect text = legendTexts[i].Offset(r->left, r->top);
        if (p) {
            if (Inside(key, *p) || Inside(text, *p))
                return static_cast<int>(i);
            continue;
        }
        if (!dc)
            continue;
        const bool active = static_cast<int>(i) == activeSeries;
        if (style == kGraphStyle_Lines) {
            dc->SelectPen(active ? activeSeriesPens[i] : seriesPens[i]);
            const int my = (key.top + key.bottom) / 2;
            const int mx = (key.left + key.right) / 2;
            dc->MoveTo(key.left, my);
            dc->LineTo(key.right, my);
            dc->Ellipse({mx - 3, my - 3, mx + 3, my + 3});
        } else {
            dc->SetBkColor(m_kSeriesClrList[i % 8]);
            FillColumn(*dc, key, static_cast<int>(i));
        }
        if (active) {
            dc->SelectFont(labelFont);
            platform::Rect edge = key;
            dc->DrawEdge(edge, platform::BDR_RAISEDOUTER, platform::BF_RECT);
        } else {
            dc->SelectFont(legendFont);
            dc->FrameRect(key, kInk);
        }
        dc->DrawText(series[i].GetName(), text, 0);
    }
    return -1;
}

int KSGraphControl::DrawOrTestStackedColumns(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p)
{
    // A hit test gets its point in content coordinates already, so the shift applies only to
    // drawing, and r may be null without a dc.
    const platform::Point o = dc ? platform::Point{origin.x + r->left, origin.y + r->top} : origin;
    for (int x = 1; x <= largestX; ++x) {
        const float mid = static_cast<float>(o.x) + (static_cast<float>(x) - 0.5f) * xSpacing;
        const int left = static_cast<int>(mid - xSpacing / 3.0f);
        const int right = static_cast<int>(mid + xSpacing / 3.0f);
        float base = static_cast<float>(o.y);
        for (std::size_t s = 0; s < series.size(); ++s) {
            const DATAPOINT* point = FirstWithX(series[s], x);
            if (!point || point->y == 0.0f)
                continue;
            // Each column stands on the one before. With stackedTop = 300, values of 100 and 50
            // take 70 and then 35 pixels. base stays a float, so the bottom of a column truncates
            // to the same pixel as the top of the one below, without a gap.
            const float top = base - point->y / stackedTop * 210.0f;
            const platform::Rect column{left, static_cast<int>(top), right, static_cast<int>(base)};
            if (p) {
                if (Inside(column, *p))
                    return static_cast<int>(s);
            } else if (dc) {
                dc->SetBkColor(m_kSeriesClrList[s % 8]);
                FillColumn(*dc, column, static_cast<int>(s));
                OutlineColumn(*dc, column, static_cast<int>(s) == activeSeries);
            }
            base = top;
        }
    }
    return -1;
}

// The points must ascend in x from 1 without repeats: next moves on only at a match, so a point
// out of order would hold back the rest of its series.
int KSGraphControl::DrawOrTestColumns(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p)
{
    const platform::Point o = dc ? platform::Point{origin.x + r->left, origin.y + r->top} : origin;
    const int n = static_cast<int>(series.size());
    for (int s = 0; s < n; ++s) {
        const auto& points = series[static_cast<std::size_t>(s)].GetPoints();
        std::size_t next = 0;
        for (int x = 1; x <= largestX && next < points.size(); ++x) {
            if (points[next].x != x)
                continue;
            const float y = points[next++].y;
            int left, right;
            if (n < 2) {
                const float mid = static_cast<float>(o.x) + (static_cast<float>(x) - 0.5f) * xSpacing;
                left = static_cast<int>(mid - xSpacing / 3.0f);
                right = static_cast<int>(mid + xSpacing / 3.0f);
            } else {
                // The group begins an eighth into its category, 5 pixels for a spacing of 40.
                // Further columns follow at their width plus the 2-pixel gap allowed for in
                // Initialise.
                const float a = static_cast<float>(o.x) + (static_cast<float>(x) - 0.875f) * columnXSpacing;
                const float l = a + static_cast<float>(s) * (columnWidth + 2.0f);
                left = static_cast<int>(l);
                right = static_cast<int>(l + columnWidth);
            }
            const int top = static_cast<int>(static_cast<float>(o.y) - y / yTop * 210.0f);
            const platform::Rect column{left, top, right, o.y};
            if (p) {
                if (Inside(column, *p))
                    return s;
            } else if (dc) {
                dc->SetBkColor(m_kSeriesClrList[s % 8]);
                FillColumn(*dc, column, s);
                OutlineColumn(*dc, column, s == activeSeries);
            }
        }
    }
    return -1;
}

// Needs the points in ascending x as DrawOrTestColumns does. When lines lie close together, a test
// returns the first series within the tolerance.
int KSGraphControl::DrawOrTestLines(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p)
{
    const platform::Point shift = dc ? platform::Point{r->left, r->top} : platform::Point{0, 0};
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (dc)
            dc->SelectPen(static_cast<int>(i) == activeSeries ? activeSeriesPens[i] : seriesPens[i]);
        const auto& points = series[i].GetPoints();
        std::size_t next = 0;
        bool unbroken = false;
        platform::Point previous{0, 0};
        for (int x = 1; x <= largestX && next < points.size(); ++x) {
            if (points[next].x != x) {
                // A category without a point breaks the line; the next point then starts a new
                // piece and is tested by its marker alone.
                unbroken = false;
                continue;
            }
            platform::Point q = LinePoint(x, points[next++].y);
            q = {q.x + shift.x, q.y + shift.y};
            if (p) {
                const int d = unbroken ? Distance2D(previous, q, *p) : Distance2D(q, *p);
                if (d <= m_kLineTestSensitivity)
                    return static_cast<int>(i);
            } else if (dc) {
                if (unbroken) {
                    dc->MoveTo(previous.x, previous.y);
                    dc->LineTo(q.x, q.y);
                }
                dc->Ellipse({q.x - 3, q.y - 3, q.x + 3, q.y + 3});
            }
            previous = q;
            unbroken = true;
        }
    }
    return -1;
}

void KSGraphControl::DrawSeries(platform::DeviceContext& dc, platform::Rect& r)
{
    switch (style) {
    case kGraphStyle_StackedColumns: DrawOrTestStackedColumns(&dc, &r, nullptr); break;
    case kGraphStyle_Columns: DrawOrTestColumns(&dc, &r, nullptr); break;
    case kGraphStyle_Lines: DrawOrTestLines(&dc, &r, nullptr); break;
    }
}

// Must choose the same method for a style as DrawSeries, or clicks would be tested against a shape
// that is not on screen.
int KSGraphControl::DataSeriesHitTest(platform::Point& p)
{
    switch (style) {
    case kGraphStyle_StackedColumns: return DrawOrTestStackedColumns(nullptr, nullptr, &p);
    case kGraphStyle_Columns: return DrawOrTestColumns(nullptr, nullptr, &p);
    case kGraphStyle_Lines: return DrawOrTestLines(nullptr, nullptr, &p);
    }
    return -1;
}

int KSGraphControl::LegendHitTest(platform::Point& p)
{
    platform::Rect l = CommonLayout() ? legendRect : columnLegendRect;
    if (!Inside(l, p))
        return -1;
    return DrawOrTestLegend(nullptr, &l, &p);
}

void KSGraphControl::OnLButtonDown(platform::Point p)
{
    if (!hasData || !Inside(GetInternalRect(), p))
        return;
    const platform::Rect content = ContentRect();
    // Undoes the shift Draw applies, so the point can be compared with the stored layout. The
    // series are tried before the legend.
    platform::Point q{p.x - content.left, p.y - content.top};
    int hit = DataSeriesHitTest(q);
    if (hit == -1)
        hit = LegendHitTest(q);
    // A click on empty space clears an existing selection and notifies the parent as well; only
    // with nothing selected and nothing hit does it have no effect.
    if (activeSeries == -1 && hit == -1)
        return;
    // Set before the notification, so a parent that asks for the active series in its handler gets
    // the new one, or -1.
    activeSeries = hit;
    if (GetParent())
        GetParent()->ReceiveNotification(kKSNotify_GraphSeriesSelected, this);
    Invalidate();
}
