#pragma once
// The short text reports shown over the map: a ring of the last twelve, each
// with the milliseconds it has left to show, the newest, the one the player
// stepped to and a level filter. There is one ring for the program; the game
// view guards it with its reports lock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"

class GameAnimForce;

struct ToolViewReport {
    // Empty text: an empty report.
    std::string text;
    // Milliseconds still to show; live while above 0.
    int32_t life = 0;
    uint32_t colour = 0;
    ZRPoint<int32_t> location;
    GameAnimForce* unit = nullptr;
    int32_t level = 0;

    bool IsLive() const { return life > 0; }
    // True when the report has just run out.
    bool Age(int32_t milliseconds);
};

class ToolViewReports {
public:
    static constexpr int kCapacity = 12;
    static constexpr int32_t kShowTime = 15000;
    // After a step the live reports go one after another this far apart.
    static constexpr int32_t kStaggerTime = 1500;

    // The live reports at or below a level, in ring order (oldest first), and
    // the position of the current report among them (-1 when not listed).
    struct List {
        std::vector<int> indices;
        int current = -1;
    };

    // Overwrites the entry after the newest, which becomes the newest.
    void Add(const std::string& text, const ZRPoint<int32_t>& location, GameAnimForce* unit, uint32_t colour,
             int32_t life, int32_t level);
    // Every report gone, no newest, no current; true when one was live.
    bool ExpireAll();
    // Page Up, Page Down and the jump to the latest: true when the current
    // report changed so that the views must update.
    bool Previous();
    bool Next();
    bool ShowCurrent();
    void SetFilterLevel(int32_t level) { m_filter = level; }
    int32_t GetFilterLevel() const { return m_filter; }

    // A current report found run out is dropped.
    List ListVisible(int32_t level);
    // True when the listed report has just run out; a current one is dropped then.
    bool AgeListed(const List& list, int position, int32_t milliseconds);

    ToolViewReport& At(int index) { return m_reports[index]; }
    const ToolViewReport& At(int index) const { return m_reports[index]; }
    // -1 while none.
    int GetNewest() const { return m_newest; }
    int GetCurrent() const { return m_current; }
    ToolViewReport* GetCurrentReport() { return m_current >= 0 ? &m_reports[m_current] : nullptr; }

private:
    static int After(int index) { return (index + 1) % kCapacity; }
    static int Before(int index) { return (index + kCapacity - 1) % kCapacity; }
    // New lives 15000, 16500, ... for the live reports, oldest first.
    void Restamp();
    bool StepPrevious();
    bool StepNext();

    std::array<ToolViewReport, kCapacity> m_reports{};
    int m_newest = -1;
    int m_current = -1;
    int32_t m_filter = 3;
};
