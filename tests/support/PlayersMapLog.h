#pragma once
// The player's map as a test run logs it when the game window shows: the
// fresh map view's zoom, the screen point of its map pixel (0, 0) and its
// client rect on the screen, and where his battalions and other units stand;
// then, at the end of every minute, where those that moved in it stand. A script finds a unit's
// screen point from them as the view draws it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct PlayersMapLog {
    struct Battalion {
        std::string name;
        int x = 0, y = 0;
    };
    struct ScreenPoint {
        int x = 0, y = 0;
    };

    // A unit's place from the end of a minute on (minute 0: its start).
    struct Place {
        int minute = 0;
        int x = 0, y = 0;
    };

    int zoom = -1;
    int scrollX = 0, scrollY = 0;
    int originX = 0, originY = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<Battalion> battalions;
    // Each unit's places, its start first, by its name.
    std::map<std::string, std::vector<Place>> tracks;
    // The last minute that moved a unit.
    int lastMinute = 0;

    // False until the log holds the view's line.
    bool Read(const std::string& log)
    {
        zoom = -1;
        battalions.clear();
        tracks.clear();
        lastMinute = 0;
        // A line still being written is left for the next read.
        std::istringstream lines(log.substr(0, log.rfind('\n') + 1));
        for (std::string line; std::getline(lines, line);) {
            const std::string view = ": The map view shows zoom ";
            const std::string unit = ": Battalion ";
            const std::string minute = ": Minute ";
            const std::string moved = ", unit ";
            const std::string other = ": Unit ";
            if (const std::size_t at = line.find(minute), from = line.find(moved);
                at != std::string::npos && from != std::string::npos && from > at) {
                Place place;
                const std::size_t cut = line.rfind(" at ");
                if (std::sscanf(line.c_str() + at + minute.size(), "%d", &place.minute) != 1 ||
                    cut == std::string::npos || cut < from + moved.size() ||
                    std::sscanf(line.c_str() + cut + 4, "%d,%d", &place.x, &place.y) != 2)
                    continue;
                tracks[line.substr(from + moved.size(), cut - from - moved.size())].push_back(place);
                lastMinute = std::max(lastMinute, place.minute);
                continue;
            }
            if (const std::size_t at = line.find(view); at != std::string::npos) {
                if (std::sscanf(line.c_str() + at + view.size(),
                                "%d, scroll %d,%d, its map origin at screen %d,%d, its client %d,%d to %d,%d", &zoom,
                                &scrollX, &scrollY, &originX, &originY, &left, &top, &right, &bottom) != 9)
                    zoom = -1;
            } else if (const std::size_t from = line.find(other); from != std::string::npos) {
                Place place;
                const std::size_t cut = line.rfind(" at ");
                if (cut != std::string::npos && cut >= from + other.size() &&
                    std::sscanf(line.c_str() + cut + 4, "%d,%d", &place.x, &place.y) == 2)
                    tracks[line.substr(from + other.size(), cut - from - other.size())].push_back(place);
            } else if (const std::size_t from = line.find(unit); from != std::string::npos) {
                const std::size_t cut = line.rfind(" at ");
                Battalion battalion;
                if (cut == std::string::npos || cut < from + unit.size() ||
                    std::sscanf(line.c_str() + cut + 4, "%d,%d", &battalion.x, &battalion.y) != 2)
                    continue;
                battalion.name = line.substr(from + unit.size(), cut - from - unit.size());
                battalions.push_back(battalion);
                tracks[battalion.name].push_back({0, battalion.x, battalion.y});
            }
        }
        return zoom >= 0;
    }

    // The map point's place on the screen: shifted down by the zoom, then
    // moved to the view's map origin.
    ScreenPoint OnScreen(int x, int y) const { return {(x >> zoom) + originX, (y >> zoom) + originY}; }

    bool InView(ScreenPoint p, int margin) const
    {
        return p.x >= left + margin && p.y >= top + margin && p.x < right - margin && p.y < bottom - margin;
    }

    // The first battalion that shows in the view with the point `metres` north
    // of it (toward the top of the map) in the view too; null when none does.
    const Battalion* WithRoomAhead(int metres, int margin) const
    {
        for (const Battalion& battalion : battalions)
            if (InView(OnScreen(battalion.x, battalion.y), margin) &&
                InView(OnScreen(battalion.x, battalion.y - metres), margin))
                return &battalion;
        return nullptr;
    }
};

} // namespace testsupport
