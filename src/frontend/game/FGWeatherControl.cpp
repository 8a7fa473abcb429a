/*
 * Turns the scenario's current hour of weather into a small composed picture and a tooltip. The
 * document's minute notice reaches Update, which calls Refresh; there the hour is compared with
 * the one held, and a new hour replaces it before the visibility and the tooltip are worked out
 * again. Draw runs later from the held hour and blends shared pictures, which are read from disk
 * at the first drawing. Create attaches the control to the document and the destructor detaches
 * it.
 */
#include "frontend/game/FGWeatherControl.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "app/documents/Win32GameDocument.h"
#include "display/media/AlphaImage.h"
#include "ksui/frame/KSContainerControl.h"
#include "map/Map.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"

namespace {

// The words of the tooltip; a value past a list has no word.
const char* const kSunWords[] = {"Night", "Sunrise", "Dawn", "Day", "Dusk", "Sunset"};
const char* const kStrengthWords[] = {"Light", "Moderate", "Heavy"};
const char* const kBaseWords[] = {"cloud", "rain", "fog", "snow"};
const char* const kGroundWords[] = {"Normal", "Mud", "Quagmire", "Snow", "Ice"};
const char* const kPatternWords[] = {"Clear Pattern", "Rain Pattern", "Fog Pattern", "Late Rain Pattern",
                                     "Snow Pattern"};

// N is deduced from the list, so a list can grow without a separate bound to keep in step. A value
// outside it gives null, and the caller then leaves the whole line out: with three strengths, 2
// gives "Heavy" and 3 gives null.
template <std::size_t N>
const char* WordOf(const char* const (&words)[N], int value)
{
    return value >= 0 && value < static_cast<int>(N) ? words[value] : nullptr;
}

// The 22 pictures: four day and four night skies by cloud level, five grounds,
// and three strengths each of snow, fog and rain.
struct WeatherPictures {
    std::array<AlphaImage, 4> day;
    std::array<AlphaImage, 4> night;
    std::array<AlphaImage, 5> ground;
    std::array<AlphaImage, 3> snow;
    std::array<AlphaImage, 3> fog;
    std::array<AlphaImage, 3> rain;
    bool loaded = false;
};

WeatherPictures& TheWeatherPictures()
{
    static WeatherPictures pictures;
    return pictures;
}

// Colours and alpha come from two files, the second with an A before the extension, as in
// Day000.bmp and Day000A.bmp. Scaling follows a successful load; BlendLayer passes over a picture
// that does not have the size drawn, so a missing file costs one layer.
void LoadWeatherPicture(AlphaImage& image, const std::string& name, int width, int height)
{
    const std::string base = Win32ScenarioDocument::GetProgramFolder() + "/" +
                             platform::ToNativePath("Graphics\\Weather\\" + name);
    if (image.LoadPair(base + ".bmp", base + "A.bmp"))
        image.Resample(width, height);
}

void LoadWeatherPictures(int width, int height)
{
    WeatherPictures& p = TheWeatherPictures();
    if (p.loaded)
        return;
    // Set before the files are read, so a missing file is not looked for again at each repaint. It
    // also fixes the size: later calls return early and keep the pictures scaled to the first
    // caller's width and height.
    p.loaded = true;
    char name[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "Base\\Day%03d", i);
        LoadWeatherPicture(p.day[i], name, width, height);
        std::snprintf(name, sizeof name, "Base\\nght%03d", i);
        LoadWeatherPicture(p.night[i], name, width, height);
    }
    const char* const grounds[] = {"GndFine", "GndMud", "GndFld", "GndSnow", "GndIce"};
    for (int i = 0; i < 5; ++i)
        LoadWeatherPicture(p.ground[i], std::string("Ground\\") + grounds[i], width, height);
    for (int i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof name, "Sky\\Snow%03d", i + 1);
        LoadWeatherPicture(p.snow[i], name, width, height);
        std::snprintf(name, sizeof name, "Sky\\Fog%03d", i + 1);
        LoadWeatherPicture(p.fog[i], name, width, height);
        std::snprintf(name, sizeof name, "Sky\\Rain%03d", i + 1);
        LoadWeatherPicture(p.rain[i], name, width, height);
    }
}

// A layer that exists and fits.
void BlendLayer(AlphaImage& picture, const AlphaImage& layer)
{
    if (layer.GetWidth() == picture.GetWidth() && layer.GetHeight() == picture.GetHeight() && layer.GetCount() > 0)
        picture.BlendOver(layer);
}

std::string TwoDigits(int hour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", hour);
    return text;
}

} // namespace

FGWeatherControl::FGWeatherControl(Win32GameDocument& document) : m_document(document) {}

FGWeatherControl::~FGWeatherControl() { m_document.GameDocument::Detach(this); }

void FGWeatherControl::Create(int x, int y, KSContainerControl* parent)
{
    m_document.GameDocument::Attach(this);
    // Reading the hour first gives the control its state before it is placed; Refresh sees no
    // parent yet and skips the repaint.
    Refresh();
    KSControl::Create({x, y, x + 64, y + 64}, parent, "", static_cast<std::uint32_t>(-1));
}

void FGWeatherControl::Update(int code, void* argument)
{
    if (code == GameDocument::kMinuteCompletedAfter) {
        Refresh();
        return;
    }
    ZRObserver::Update(code, argument);
}

// Adding 49 and dividing in whole numbers drops the rest: 150 gives 199 / 100 = 1, so 100, while
// 151 gives 200 / 100 = 2, so 200.
int FGWeatherControl::RoundVisibility(int metres) { return (metres + 49) / 100 * 100; }

void FGWeatherControl::Refresh()
{
    // Taken before m_hour is overwritten, since the comparison at the end needs the former ground.
    // A held value outside 0 to 4 is not taken as a ground, so moving on from it does not rebuild
    // the map drawing.
    const int held = m_hour.groundType;
    const bool compareGround = held >= 0 && held <= 4;
    ScenScenario* scenario = m_document.GetScenario();
    ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    if (!region)
        return;
    const ScenHourlyWeather hour = region->GetCurrentConditions();
    if (hour == m_hour)
        return;
    m_hour = hour;

    const int light = ScenWeatherRegion::GetLightLevel(hour, region->GetMoonPhase());
    if (const Map* map = scenario->GetMap()) {
        // Both factors scale a range of 9999 metres, one for light and one for obscuration. The
        // shift drops the 12 fraction bits of the fixed-point value; two factors of one half give
        // 2499, which rounds to 2500. Without a map the former visibility stays.
        const CPodFloat a = map->GetLightVisibilityFactor(light);
        const CPodFloat b = map->GetWeatherVisibilityFactor(ScenWeatherRegion::GetObscuration(hour));
        const CPodFloat v = (a * 9999) * b;
        m_visibility = RoundVisibility(v.GetRaw() >> 12);
    }
    if (GetParent())
        Invalidate();
    m_toolTip = BuildToolTip(hour, scenario ? region->GetDayAt(scenario->GetCurrentTime()) : nullptr, m_visibility);

    if (compareGround && hour.groundType != held) {
        // the map's terrain is drawn for the ground
        m_document.InitialiseMapDrawing(true);
        m_document.InvalidateAllViews();
    }
}

std::string FGWeatherControl::BuildToolTip(const ScenHourlyWeather& r, const ScenDailyWeather* d, int visibility)
{
    std::string text;
    auto line = [&text](const std::string& part) {
        if (!text.empty())
            text += "\n";
        text += part;
    };
    if (const char* sun = WordOf(kSunWords, r.sunState))
        line(sun);
    if (r.strength == 0) {
        line("Clear skies");
    } else {
        const char* strength = WordOf(kStrengthWords, r.strength - 1);
        const char* base = WordOf(kBaseWords, r.baseType);
        if (strength && base)
            line(std::string(strength) + " " + base);
    }
    line("Temp: " + std::to_string(r.temperature) + "c");
    if (const char* ground = WordOf(kGroundWords, r.groundType))
        line(std::string("Ground: ") + ground);
    line("Visibility: " + std::to_string(visibility) + "m ");
    line("--------------------");
    if (d) {
        line("Sunrise: " + TwoDigits(d->GetSunriseHour()) + ":00");
        line("Sunset: " + TwoDigits(d->GetSunsetHour()) + ":00");
        if (const char* pattern = WordOf(kPatternWords, d->GetPattern()))
            line(pattern);
        line("Min Temp: " + std::to_string(d->GetMinTemperature()) + "c");
        line("Max Temp: " + std::to_string(d->GetMaxTemperature()) + "c");
    }
    return text;
}

void FGWeatherControl::Draw(platform::DeviceContext& dc)
{
    platform::Rect r = GetClientRect();
    dc.FrameRect(r, 0x000000);
    r = r.Inflate(-1, -1);
    LoadWeatherPictures(r.Width(), r.Height());
    WeatherPictures& p = TheWeatherPictures();

    // The sky's index is the strength only when the base is cloud. Rain of strength 2 has baseType
    // 1, so it takes sky 0 and the second rain picture; cloud of strength 3 takes sky 3 and no
    // rain, fog or snow.
    const int cloud = m_hour.baseType == 0 ? m_hour.strength : 0;
    const bool day = m_hour.lightType != 0 && m_hour.lightType != 3;
    AlphaImage picture;
    picture.Create(r.Width(), r.Height());
    if (cloud >= 0 && cloud < 4)
        BlendLayer(picture, day ? p.day[cloud] : p.night[cloud]);
    if (m_hour.groundType >= 0 && m_hour.groundType < 5)
        BlendLayer(picture, p.ground[m_hour.groundType]);
    if (m_hour.strength >= 1 && m_hour.strength <= 3) {
        const int s = m_hour.strength - 1;
        if (m_hour.baseType == 1)
            BlendLayer(picture, p.rain[s]);
        else if (m_hour.baseType == 2)
            BlendLayer(picture, p.fog[s]);
        else if (m_hour.baseType == 3)
            BlendLayer(picture, p.snow[s]);
    }
    platform::Image out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            // The pixel holds red, green and blue from bit 16 down. The byte above them is
            // dropped, as the blending is done and the copy to the screen is opaque.
            const std::uint32_t px = picture.GetPixel(x, y);
            out.SetColor(x, y, platform::RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
        }
    dc.BitBlt(r.left, r.top, r.Width(), r.Height(), out, 0, 0, platform::RasterOp::Copy);
}
