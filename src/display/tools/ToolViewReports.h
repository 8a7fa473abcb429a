#pragma once
// The short text reports shown over the map: a ring of the last twelve, each
// with the milliseconds it has left to show, the newest, an optional
// highlighted entry and a level filter. The game view guards it with its
// reports lock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRGeometry.h"

class GameAnimForce;

struct ToolViewReport {
    std::string text;
    // 0 when gone.
    int32_t timeLeft = 0;
    uint32_t colour = 0;
    ZRPoint<int32_t> point;
    GameAnimForce* unit = nullptr;
    int32_t level = 0;
};

class ToolViewReports {
public:
    static constexpr int kCapacity = 12;
    static constexpr int32_t kShowTime = 15000;

    // Overwrites the oldest entry; the new one becomes the newest.
    void Add(const std::string& text, uint32_t colour, const ZRPoint<int32_t>& point, GameAnimForce* unit,
             int32_t level);
    // Entries with time left whose level is not above the given one, oldest first.
    std::vector<ToolViewReport*> GetVisible(int32_t level);
    void SetFilter(int32_t level) { m_filter = level; }
    int32_t GetFilter() const { return m_filter; }
    // Texts cleared, no newest, no highlight.
    void Clear();
    // False when the newest has gone or there is none.
    bool HighlightNewest();
    ToolViewReport* GetHighlighted();
    bool IsHighlighted(const ToolViewReport* report) const;

private:
    std::array<ToolViewReport, kCapacity> m_entries{};
    int m_newest = -1;
    int m_highlighted = -1;
    int32_t m_filter = 3;
};
