#pragma once
// The side bar's weather picture: the current hour of the scenario's weather
// composed from a day or night sky, the ground and any rain, fog or snow, with
// the hour and the day described in its tooltip. A change of ground redraws
// the map, whose terrain colours follow it.
#include <string>

#include "foundation/base/ZRObserver.h"
#include "ksui/frame/KSControl.h"
#include "scenario/model/ScenWeatherRegion.h"

class KSContainerControl;
class Win32GameDocument;

class FGWeatherControl : public KSControl, public ZRObserver {
public:
    explicit FGWeatherControl(Win32GameDocument& document);
    ~FGWeatherControl() override;
    void Create(int x, int y, KSContainerControl* parent);

    // The current hour read and, when it differs from the held one, taken.
    void Refresh();
    void Draw(platform::DeviceContext& dc) override;
    const char* GetToolTipText() override { return m_toolTip.c_str(); }
    void Update(int code, void* argument) override;

    const ScenHourlyWeather& GetHour() const { return m_hour; }
    int GetVisibility() const { return m_visibility; }
    // Metres to the nearest hundred, a half rounding down.
    static int RoundVisibility(int metres);
    // The lines of the tooltip for an hour and its day.
    static std::string BuildToolTip(const ScenHourlyWeather& hour, const ScenDailyWeather* day, int visibility);

private:
    Win32GameDocument& m_document;
    ScenHourlyWeather m_hour;
    int m_visibility = 0;
    std::string m_toolTip;
};
