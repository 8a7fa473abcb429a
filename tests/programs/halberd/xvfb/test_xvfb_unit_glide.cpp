// The demo played by the computer at speed 2 on a real X server of 1024 x 768.
// The run's log gives the fresh map view and where the player's units stand,
// then at the end of every minute where those that moved stand; the test maps
// those places to the screen as the view does and looks for each symbol's
// framed command strip there. The first shot shows the units' symbols at
// their logged places; over the next seconds a marching unit's symbol stands
// on its logged way, between the minutes' places, and in some shots strictly
// between two of them: it glides over the sub-steps instead of jumping from
// one minute's place to the next. The screenshots are
// test-output/xvfb-unit-glide-{first,gliding,later}.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef HALBERD_XVFB
// The program's headers before the X server's, whose macros would rewrite them.
#include "platform/image.h"
#include "programs/halberd/xvfb/ProgramPlayer.h"
#include "support/PlayersMapLog.h"
#endif

#ifdef HALBERD_XVFB
namespace {

namespace fs = std::filesystem;
using platform::Image;
using testsupport::PlayersMapLog;

struct GlidePixel {
    int x = 0, y = 0;
    bool operator==(const GlidePixel&) const = default;
};

// The large symbol is drawn with its top-left corner 18, 16 up and left of the
// unit's screen point; its command strip runs from 2, 24 inside it, under the
// frame's dark edge and right of its black rim. The strip's first seven
// pixels and its bottom-left one are clear of the glyphs drawn on it.
bool GlideSymbolAt(const Image& shot, GlidePixel p)
{
    const int left = p.x - 16, top = p.y + 8;
    if (left < 2 || top < 2 || left + 8 >= xvfbtest::kGameScreenWidth || top + 7 >= xvfbtest::kGameScreenHeight)
        return false;
    const std::uint32_t strip = xvfbtest::Rgb(shot, left, top);
    for (int dx = 1; dx < 7; ++dx)
        if (xvfbtest::Rgb(shot, left + dx, top) != strip)
            return false;
    return xvfbtest::Rgb(shot, left, top + 6) == strip && xvfbtest::Rgb(shot, left - 1, top) != strip &&
           xvfbtest::Rgb(shot, left, top - 1) != strip && xvfbtest::Rgb(shot, left - 2, top) == 0x000000 &&
           strip != 0x000000;
}

GlidePixel GlideOnScreen(const PlayersMapLog& map, const PlayersMapLog::Place& place)
{
    const auto p = map.OnScreen(place.x, place.y);
    return {p.x, p.y};
}

double GlideDistanceToSegment(GlidePixel p, GlidePixel a, GlidePixel b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

int GlideSpan(GlidePixel a, GlidePixel b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

std::string ReadGlideLog(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SaveGlideShot(const Image& image, const std::string& name)
{
    EXPECT_TRUE(platform::WritePngFile(image, fs::absolute("test-output").string() + "/xvfb-unit-glide-" + name + ".png"));
}

// Where one shot found a unit's symbol near the last place logged before the
// shot (its index in the unit's track).
struct GlideSighting {
    int shot = 0;
    std::string name;
    size_t placeIndex = 0;
    std::vector<GlidePixel> symbols;
};

// A sighting's symbol on the unit's way: on the segment from the logged
// place to the next one (the symbol runs ahead to its move's destination), or
// from the one before (the frame may predate the log's line). The model
// moves a unit once a minute, so a symbol strictly between two minutes'
// places stands where no minute's end put the unit: it glides.
struct GlideVerdict {
    bool onWay = false;
    bool between = false;
    GlidePixel at;
};

std::optional<GlideVerdict> JudgeGlide(const PlayersMapLog& map, const GlideSighting& seen)
{
    const std::vector<PlayersMapLog::Place>& track = map.tracks.at(seen.name);
    if (seen.placeIndex + 1 >= track.size())
        return std::nullopt; // its next place is not logged yet
    const GlidePixel here = GlideOnScreen(map, track[seen.placeIndex]);
    const GlidePixel next = GlideOnScreen(map, track[seen.placeIndex + 1]);
    const GlidePixel before = seen.placeIndex > 0 ? GlideOnScreen(map, track[seen.placeIndex - 1]) : here;
    GlideVerdict verdict;
    for (const GlidePixel& p : seen.symbols) {
        const double ahead = GlideDistanceToSegment(p, here, next);
        if (ahead <= 1.5 || GlideDistanceToSegment(p, before, here) <= 1.5) {
            verdict.onWay = true;
            verdict.at = p;
            if (ahead <= 1.0 && GlideSpan(p, here) >= 1 && GlideSpan(p, next) >= 1) {
                verdict.between = true;
                return verdict;
            }
        }
    }
    return verdict;
}

} // namespace
#endif

TEST(HalberdXvfbUnitGlide, TheUnitsSymbolsStandAtTheirLoggedPlacesAndAMarchingOneGlidesBetweenTheMinutes)
{
#ifndef HALBERD_XVFB
    GTEST_SKIP() << "Xvfb or XTest is not installed";
#else
    fs::create_directories("test-output");
    xvfbtest::GameProgramFolder program("xvfb-unit-glide-program");
    xvfbtest::XServer server(xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    xvfbtest::ProgramPlayer player(x, server.display, xvfbtest::kGameScreenWidth, xvfbtest::kGameScreenHeight);
    ASSERT_TRUE(player.Start(program.path, (program.path / "config").string(), {},
                             {"HALBERD_TEST_RUN=scenario=Scenarios/Valmoro.hbs;minutes=600;speed=2;seed=1;log=run.log"}));
    player.Move(xvfbtest::kGameScreenWidth - 2, xvfbtest::kGameScreenHeight - 2);
    const fs::path log = program.path / "run.log";

    PlayersMapLog map;
    for (int i = 0; i < 240 && !map.Read(ReadGlideLog(log)); ++i)
        player.Pause(250);
    ASSERT_GE(map.zoom, 0) << "the log gives the map view\n" << ReadGlideLog(log);
    ASSERT_FALSE(map.battalions.empty()) << ReadGlideLog(log);

    // The first shot once the map is drawn: the units in view that no minute
    // has moved yet stand at their logged start places.
    const auto symbolsAtStart = [&](const Image& shot) {
        int shown = 0;
        for (const auto& [name, track] : map.tracks)
            if (track.size() == 1 && map.InView(map.OnScreen(track[0].x, track[0].y), 20))
                shown += GlideSymbolAt(shot, GlideOnScreen(map, track[0])) ? 1 : 0;
        return shown;
    };
    Image first;
    int shownAtStart = 0;
    for (int i = 0; i < 240 && shownAtStart < 3 && player.Running(); ++i) {
        first = player.Shot();
        map.Read(ReadGlideLog(log));
        shownAtStart = symbolsAtStart(first);
        if (shownAtStart < 3)
            player.Pause(250);
    }
    SaveGlideShot(first, "first");
    ASSERT_GE(shownAtStart, 3) << "the units' symbols at their logged places";

    // Shots as the computer marches: for every unit, the symbols found round
    // the last place logged before the shot, judged once its next place is
    // logged. A name that two units share is left out.
    std::vector<GlideSighting> sightings;
    std::map<std::string, int> onWay;
    std::optional<Image> gliding;
    std::map<int, Image> recent;
    std::string glider;
    GlidePixel glidedAt;
    Image later = first;
    int shot = 0;
    for (const auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::seconds(90) && player.Running() &&
         (!gliding || shot < 10);
         ++shot) {
        map.Read(ReadGlideLog(log));
        const PlayersMapLog logged = map;
        const Image image = player.Shot();
        later = image;
        // A unit logs a place a minute while it marches: older shots wait for
        // nothing more.
        recent.emplace(shot, image);
        recent.erase(recent.begin(), recent.lower_bound(shot - 30));
        std::erase_if(sightings, [&](const GlideSighting& seen) { return seen.shot < shot - 30; });
        for (const auto& [name, track] : logged.tracks) {
            if (track.size() > 1 && track[1].minute == 0)
                continue;
            const GlidePixel here = GlideOnScreen(logged, track.back());
            if (!logged.InView(logged.OnScreen(track.back().x, track.back().y), 30))
                continue;
            GlideSighting seen{shot, name, track.size() - 1, {}};
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx)
                    if (GlideSymbolAt(image, {here.x + dx, here.y + dy}))
                        seen.symbols.push_back({here.x + dx, here.y + dy});
            if (track.size() > 1 || !seen.symbols.empty())
                sightings.push_back(seen);
        }
        map.Read(ReadGlideLog(log));
        for (auto it = sightings.begin(); it != sightings.end();) {
            const std::optional<GlideVerdict> verdict = JudgeGlide(map, *it);
            if (!verdict) {
                ++it;
                continue;
            }
            if (verdict->onWay) {
                ++onWay[it->name];
                if (verdict->between && !gliding) {
                    gliding = recent.at(it->shot);
                    glider = it->name;
                    glidedAt = verdict->at;
                }
            }
            it = sightings.erase(it);
        }
        player.Pause(150);
    }
    SaveGlideShot(later, "later");
    if (!gliding) {
        std::ostringstream tracks;
        int listed = 0;
        for (const auto& [name, places] : map.tracks)
            if (places.size() > 1 && ++listed <= 20) {
                tracks << name << " (" << onWay[name] << " on its way):";
                for (const PlayersMapLog::Place& place : places)
                    tracks << " " << place.minute << ":" << GlideOnScreen(map, place).x << ","
                           << GlideOnScreen(map, place).y;
                tracks << "\n";
            }
        FAIL() << "no unit's symbol was seen between two minutes' places"
               << (player.Running() ? "" : "; the program had ended") << " in " << shot << " shots\n"
               << tracks.str();
    }
    SaveGlideShot(*gliding, "gliding");
    const std::vector<PlayersMapLog::Place>& track = map.tracks.at(glider);
    std::cout << glider << " glided, seen at " << glidedAt.x << "," << glidedAt.y << " on its way "
              << onWay[glider] << " times; its logged places:";
    for (const PlayersMapLog::Place& place : track)
        std::cout << " " << place.minute << ":" << GlideOnScreen(map, place).x << "," << GlideOnScreen(map, place).y;
    std::cout << "\n";
    EXPECT_GE(onWay[glider], 2) << "the glider's symbol follows its way in several shots";
    EXPECT_GE(track.size(), 2u);

    EXPECT_TRUE(player.Running());
    player.Stop();
    XCloseDisplay(x);
#endif
}
