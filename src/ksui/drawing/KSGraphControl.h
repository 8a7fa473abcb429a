/*
 * Holds data series and draws them in one of three styles, keeping the whole geometry as members
 * so that drawing and clicks can work from the same numbers. Two sets of layout values exist side
 * by side: one shared by stacked columns and lines, one for side-by-side columns, and the current
 * style decides which set the private helpers read. Series and labels are stored as given, while
 * needsLayout marks when the geometry has to be worked out. Until that has happened the layout
 * values are zero and the scroll bar pointers are null.
 */
#pragma once
// A graph of data series as stacked columns, side-by-side columns or lines, with
// a title, axis labels, numbered axes, a legend and scroll bars when it is larger
// than the control. It lays itself out once, at its first drawing. A click on a
// column, a line or a legend entry makes that series the active one.
#include "ksui/frame/KSContainerControl.h"

#include "platform/dc.h"
#include "platform/text.h"

#include <cstdint>
#include <string>
#include <vector>

class KSScrollBarControl;
class KSScrollBarHorizontalControl;

struct DATAPOINT {
    std::int32_t x = 0; // the category: 1, 2, 3 ...
    float y = 0.0f;
};

class KSGraphControlDataSeries {
public:
    void SetName(const std::string& value) { name = value; }
    // A null pointer becomes an empty name, because building a std::string from null is undefined
    // behaviour.
    void SetName(const char* value) { name = value ? value : ""; }
    std::string GetName() const { return name; }
    void AddDataPoint(const DATAPOINT& p) { points.push_back(p); }
    // Points are kept in the order of the calls; nothing here sorts them, checks the category or
    // merges two points with the same x.
    void AddDataPoint(int x, float y) { points.push_back({x, y}); }
    // Refers to the series' own vector, so references to its elements may dangle after a later
    // AddDataPoint makes the vector grow.
    const std::vector<DATAPOINT>& GetPoints() const { return points; }

private:
    std::string name;
    std::vector<DATAPOINT> points;
};

enum eGraphCtlStyle : int {
    kGraphStyle_StackedColumns = 0,
    kGraphStyle_Columns = 1,
    kGraphStyle_Lines = 2,
};


class KSGraphControl : public KSContainerControl {
public:
    static constexpr int m_kXAxisLength = 170;
    static constexpr int m_kYAxisLength = 220;
    static constexpr int m_kLegendKeyWidth = 20;
    static constexpr int m_kLegendKeyHeight = 10;
    static constexpr int m_kAxiiWidth = 2;
    static constexpr int m_kGraphCtlTargetGridLines = 7;
    static constexpr int m_kSpacer = 3;
    static constexpr int m_kSingleColumnSpacer = 2;
    static constexpr platform::Color m_kClrAreaBkg = 0x627D87;
    static constexpr int m_kMinimumColumnWidth = 5;
    static constexpr int m_kLineTestSensitivity = 3;
    // A fraction, not a percentage: 0.875 of a length of 170 is 148.75.
    static constexpr float m_kXUsablePcntC = 0.875f;
    static constexpr int m_kSeriesClrListSz = 8;
    // The size is written out here and again in m_kSeriesClrListSz, so both must change together.
    // Valid indexes are 0 to 7; a series index beyond that has to be reduced before it is used
    // here.
    static const platform::Color m_kSeriesClrList[8];

    KSGraphControl();
    ~KSGraphControl() override;
    void Create(const platform::Rect& rect, KSContainerControl* parent, const char* text, std::uint32_t id) override;
    void ReplaceControl(KSContainerControl* parent, const platform::DialogControl& control) override;
    void Draw(platform::DeviceContext& dc) override;
    void Redraw(platform::DeviceContext& dc) override;
    void OnLButtonDown(platform::Point p) override;
    void ReceiveNotification(int code, KSControl* sender) override;
    bool IsTransparent() override;
    virtual platform::Rect GetInternalRect();

    // A series added after the first drawing lays the graph out again at the next one.
    void AddDataSeries(const KSGraphControlDataSeries& series);
    // The title and axis label setters only store text. They leave needsLayout alone, so a text
    // changed after the first drawing does not by itself cause a new layout.
    void SetTitle(const std::string& text) { title = text; }
    void SetXAxisLabel(const std::string& text) { xLabel = text; }
    void SetYAxisLabel(const std::string& text) { yLabel = text; }
    std::string GetTitle() const { return title; }
    std::string GetXAxisLabel() const { return xLabel; }
    std::string GetYAxisLabel() const { return yLabel; }
    // Only once laid out with data; before that the style stays.
    void SetStyle(eGraphCtlStyle value);
    eGraphCtlStyle GetStyle() const { return style; }
    void SetActiveSeries(int index);
    // -1 is the initial value and names no series, so check for it before using the result as an
    // index.
    int GetActiveSeries() const { return activeSeries; }

    static float SuitableMajorUnits(float largest, int& count);
    static int Distance2D(platform::Point a, platform::Point b);
    static int Distance2D(platform::Point a, platform::Point b, platform::Point p);
    static bool IsInt(float value);
    // "%i" for a whole unit, else "%.1f", of k units.
    static std::string TickText(int k, float unit);

    bool HasData() const { return hasData; }
    const std::vector<KSGraphControlDataSeries>& GetDataSeries() const { return series; }
    // This and the other layout getters return their initial zeros until a layout has run, so do
    // not divide by a unit or a spacing before then.
    float GetYUnit() const { return yUnit; }
    int GetYTickCount() const { return yTickCount; }
    float GetStackedUnit() const { return stackedUnit; }
    int GetStackedTickCount() const { return stackedTickCount; }
    int GetColumnAxisLength() const { return columnAxisLength; }
    float GetColumnWidth() const { return columnWidth; }
    platform::Point GetOrigin() const { return origin; }
    float GetXSpacing() const { return xSpacing; }
    // Returns legendRect in every style; the separate rectangle columnLegendRect has no getter.
    // GetXSpacing likewise returns xSpacing and not columnXSpacing.
    const platform::Rect& GetLegendRect() const { return legendRect; }
    const std::vector<platform::Rect>& GetLegendKeyRects() const { return legendKeys; }
    // Where a line's point for this category and value lies, in content coordinates.
    platform::Point LinePoint(int x, float y) const;
    // Null as long as no vertical bar has been created, so callers must test it; the same holds
    // for GetHorizontalBar.
    KSScrollBarControl* GetVerticalBar() const { return vBar; }
    KSScrollBarHorizontalControl* GetHorizontalBar() const { return hBar; }

private:
    void Initialise(platform::DeviceContext& dc);
    void CreateVerticalScrollBar();
    void CreateHorizontalScrollBar();
    void SetScrollParameters();
    int GetHorizScrollValue();
    int GetVertScrollValue();
    platform::Rect ContentRect();
    int DataSeriesHitTest(platform::Point& p);
    int LegendHitTest(platform::Point& p);
    void DrawGraphBackground(platform::DeviceContext& dc, platform::Rect& r);
    void DrawTitle(platform::DeviceContext& dc, platform::Rect& r);
    void DrawLegend(platform::DeviceContext& dc, platform::Rect& r);
    void DrawAxii(platform::DeviceContext& dc, platform::Rect& r);
    void DrawSeriesBackground(platform::DeviceContext& dc, platform::Rect& r);
    void DrawSeries(platform::DeviceContext& dc, platform::Rect& r);
    int DrawOrTestLegend(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p);
    int DrawOrTestStackedColumns(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p);
    int DrawOrTestColumns(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p);
    int DrawOrTestLines(platform::DeviceContext* dc, platform::Rect* r, platform::Point* p);
    void FillColumn(platform::DeviceContext& dc, const platform::Rect& column, int series);
    void OutlineColumn(platform::DeviceContext& dc, const platform::Rect& column, bool active);
    // Decided by exclusion: a style added to the enum would use the common geometry unless this
    // test is changed too.
    bool CommonLayout() const { return style != kGraphStyle_Columns; }
    // Both sets of flags are stored, so after a change of style this answers for the new style
    // without a fresh layout.
    bool NeedsHorizontal() const { return CommonLayout() ? hNeedCommon : hNeedColumn; }
    bool NeedsVertical() const { return CommonLayout() ? vNeedCommon : vNeedColumn; }
    // Only the width depends on the style; contentHeight is a single value for both sets.
    int ContentWidth() const { return CommonLayout() ? contentWidthCommon : contentWidthColumn; }

    // Starts true so that the first drawing finds the layout still to be done.
    bool needsLayout = true;
    int columnAxisLength = 0;
    KSScrollBarControl* vBar = nullptr;
    KSScrollBarHorizontalControl* hBar = nullptr;
    platform::Pen axisPen, columnPen, activeColumnPen;
    platform::LogFont titleFont, labelFont, legendFont, tickFont;
    std::vector<platform::Pen> seriesPens, activeSeriesPens;
    std::vector<int> seriesHatches;
    std::string title, xLabel, yLabel;
    eGraphCtlStyle style = kGraphStyle_StackedColumns;
    float xUnit = 0.0f, yUnit = 0.0f, yTop = 0.0f;
    int xTickCount = 0, yTickCount = 0;
    bool hNeedCommon = false, hNeedColumn = false, vNeedCommon = false, vNeedColumn = false;
    int contentWidthCommon = 0, contentWidthColumn = 0, contentHeight = 0;
    platform::Rect titleRect, xLabelRect, columnXLabelRect, yLabelRect, yTickRect, xTickRect;
    platform::Point xAxisEnd, columnXAxisEnd, yAxisTop, origin;
    float xSpacing = 0.0f, columnXSpacing = 0.0f, ySpacing = 0.0f;
    float columnWidth = 0.0f;
    platform::Rect legendRect, columnLegendRect;
    std::vector<platform::Rect> legendKeys, legendTexts;
    bool hasData = false;
    int activeSeries = -1;
    std::vector<KSGraphControlDataSeries> series;
    int largestX = 0;
    float largestY = 0.0f;
    // Stacked columns need a scale of their own because a stack reaches the sum of its series:
    // values 3 and 4 in one category need an axis up to 7, where lines or single columns need only
    // 4.
    float stackedTop = 0.0f, stackedUnit = 0.0f;
    int stackedTickCount = 0;
    platform::Rect stackedTickRect;
    float largestStackedTotal = 0.0f;
    float stackedSpacing = 0.0f;
};
