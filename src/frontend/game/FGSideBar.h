#pragma once
// The 238-pixel column at the left of the game window: the strategic map at
// the top left, the game clock and the speed buttons in the column to its
// right, and below them the tool palette and the data summary.
// It turns the speed buttons' requests into game speeds and passes the
// commands of its buttons on to the game window.
#include <cstdint>

#include "ksui/frame/KSChildWindow.h"
#include "platform/text.h"

class FGGameSpeedControl;
class FGVictoryMeterControl;
class FGZoomLevelControl;
class FGWeatherControl;
class FGGameTimeControl;
class FGStratMapControl;
class FGDataSummaryControl;
class FGToolPalette;
class Win32GameDocument;

// A cell of the right-hand column of the tool palette's tabs, rows 0 to 3.
platform::Rect GetToolCellRect(int row);
platform::Size GetToolCellSize(int row);

class FGSideBar : public KSChildWindow {
public:
    static constexpr int kWidth = 238;
    static constexpr std::uint32_t kRightClickCommand = 1465;

    explicit FGSideBar(Win32GameDocument& document);

    // The host 10 pixels wide; the game window gives it its width.
    bool Create(platform::Window* parent);
    void OnInitChildWindow() override;
    void ReceiveNotification(int code, KSControl* sender) override;
    void OnRButtonDown(platform::Point p) override;

    FGStratMapControl* GetStratMap() const { return m_stratMap; }
    FGGameTimeControl* GetTimeControl() const { return m_time; }
    FGGameSpeedControl* GetSpeedControl() const { return m_speed; }
    FGVictoryMeterControl* GetVictoryMeter() const { return m_victory; }
    FGZoomLevelControl* GetZoomControl() const { return m_zoom; }
    FGWeatherControl* GetWeatherControl() const { return m_weather; }
    FGDataSummaryControl* GetDataSummary() const { return m_dataSummary; }
    FGToolPalette* GetToolPalette() const { return m_toolPalette; }
    const platform::LogFont& GetFont() const { return m_font; }

private:
    void SendCommand(std::uint32_t id);

    Win32GameDocument& m_document;
    platform::LogFont m_font;
    FGStratMapControl* m_stratMap = nullptr;
    FGGameTimeControl* m_time = nullptr;
    FGGameSpeedControl* m_speed = nullptr;
    FGVictoryMeterControl* m_victory = nullptr;
    FGZoomLevelControl* m_zoom = nullptr;
    FGWeatherControl* m_weather = nullptr;
    FGDataSummaryControl* m_dataSummary = nullptr;
    FGToolPalette* m_toolPalette = nullptr;
};
