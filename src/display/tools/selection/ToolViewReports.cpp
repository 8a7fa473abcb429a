/*
 * Keeps the report ring and two indices into it, the newest entry and the current one, where -1
 * stands for none and must not reach the array. Adding moves the newest index forward. Paging
 * moves the current index, skips levels above the filter and then restamps the live reports so
 * that they run out one by one. Drawing lists the live slots first and then ages them by their
 * position in that list.
 */
#include "display/tools/selection/ToolViewReports.h"

bool ToolViewReport::Age(int32_t milliseconds)
{
    // A report that has already run out gives false, so true comes once per life, at the step that
    // takes it to 0 or below.
    if (!IsLive())
        return false;
    life -= milliseconds;
    return life <= 0;
}

void ToolViewReports::Add(const std::string& text, const ZRPoint<int32_t>& location, GameAnimForce* unit,
                          uint32_t colour, int32_t life, int32_t level)
{
    m_newest = m_newest < 0 ? 0 : After(m_newest);
    ToolViewReport& report = m_reports[m_newest];
    report.text = text;
    report.life = life;
    report.colour = colour;
    report.location = location;
    report.unit = unit;
    report.level = level;
}

bool ToolViewReports::ExpireAll()
{
    bool any = false;
    // Reports that ran out lose their text and unit too: a later step must not
    // bring back a report, or a unit, of a game that has gone.
    for (ToolViewReport& report : m_reports) {
        // Liveness has to be noted before the next line wipes the entry.
        any = any || report.IsLive();
        report = ToolViewReport();
    }
    m_newest = -1;
    m_current = -1;
    return any;
}

void ToolViewReports::Restamp()
{
    if (m_newest < 0 || !m_reports[m_newest].IsLive())
        return;
    int32_t life = kShowTime;
    // The slot after the newest is the oldest, so twelve steps from there end on the newest. Three
    // live reports get 15000, 16500 and 18000, whatever they had left.
    for (int i = After(m_newest), k = 0; k < kCapacity; i = After(i), ++k)
        if (m_reports[i].IsLive()) {
            m_reports[i].life = life;
            life += kStaggerTime;
        }
}

bool ToolViewReports::StepPrevious()
{
    if (m_newest < 0)
        return false;
    // A newest report that has run out is brought back first; stepping further back starts from
    // there.
    if (!m_reports[m_newest].IsLive()) {
        m_reports[m_newest].life = kShowTime;
        m_current = m_newest;
    } else {
        // Reaching the newest again means a full lap or no current report, and the step is
        // refused. With newest 3 and current 4, the candidate is 3.
        const int candidate = m_current >= 0 ? Before(m_current) : m_newest;
        ToolViewReport& report = m_reports[candidate];
        if (candidate != m_newest && !report.text.empty()) {
            // This only marks the report as live again; Restamp then sets its place in the
            // stagger.
            report.life = kShowTime;
            m_current = candidate;
        } else if (candidate != m_newest && report.IsLive()) {
            m_current = candidate;
        } else {
            return false;
        }
    }
    Restamp();
    return true;
}

bool ToolViewReports::Previous()
{
    // Each round steps one entry back, so twelve rounds reach every entry.
    for (int round = 0; round <= kCapacity; ++round) {
        if (!StepPrevious())
            return false;
        if (m_reports[m_current].level <= m_filter)
            return true;
        // The oldest slot is the end of the walk, as one more step back would land on the newest.
        if (m_current == After(m_newest))
            return false;
    }
    return false;
}

bool ToolViewReports::StepNext()
{
    if (m_newest < 0 || !m_reports[m_newest].IsLive())
        return false;
    // On the newest report each step retires the oldest other live one, and the newest itself goes
    // last. With 3, 4 and 5 live and 5 current, three steps end 3, 4 and 5 in turn.
    if (m_current == m_newest) {
        int oldest = -1;
        for (int i = After(m_newest); i != m_newest; i = After(i))
            if (m_reports[i].IsLive() && !m_reports[i].text.empty()) {
                oldest = i;
                break;
            }
        if (oldest >= 0) {
            m_reports[oldest].life = 0;
        } else {
            m_reports[m_newest].life = 0;
            m_current = -1;
        }
    } else if (m_current < 0) {
        for (int i = After(m_newest), k = 0; k < kCapacity; i = After(i), ++k)
            if (m_reports[i].IsLive() && !m_reports[i].text.empty()) {
                m_current = i;
                break;
            }
        if (m_current < 0)
            return false;
    } else {
        m_current = After(m_current);
    }
    Restamp();
    return true;
}

bool ToolViewReports::Next()
{
    for (int round = 0; round <= kCapacity; ++round) {
        if (!StepNext())
            return false;
        // The test for -1 must come first: StepNext succeeds with no current report when it has
        // just retired the newest.
        if (m_current < 0 || m_reports[m_current].level <= m_filter)
            return true;
        if (m_current == m_newest)
            return false;
    }
    return false;
}

bool ToolViewReports::ShowCurrent()
{
    if (m_newest < 0)
        return false;
    // Previous moves the current index even when it finds nothing under the filter, so the old
    // value is kept to be put back.
    const int before = m_current;
    ToolViewReport& newest = m_reports[m_newest];
    if (!newest.text.empty()) {
        if (!newest.IsLive())
            newest.life = kShowTime;
        m_current = m_newest;
    }
    if (m_current < 0)
        return false;
    if (m_reports[m_current].level <= m_filter)
        return true;
    if (Previous())
        return true;
    m_current = before;
    return false;
}

ToolViewReports::List ToolViewReports::ListVisible(int32_t level)
{
    List list;
    // An empty ring needs no case of its own: After(-1) is 0, and no slot is live.
    for (int i = After(m_newest), k = 0; k < kCapacity; i = After(i), ++k) {
        const ToolViewReport& report = m_reports[i];
        if (i == m_current) {
            if (report.IsLive())
                list.current = static_cast<int>(list.indices.size());
            else
                m_current = -1;
        }
        if (report.IsLive() && report.level <= level)
            list.indices.push_back(i);
    }
    return list;
}

bool ToolViewReports::AgeListed(const List& list, int position, int32_t milliseconds)
{
    if (position < 0 || position >= static_cast<int>(list.indices.size()))
        return false;
    // The list holds slot numbers, not reports, so it should be used up before another Add puts a
    // new report in one of them.
    const int index = list.indices[position];
    const bool ranOut = m_reports[index].Age(milliseconds);
    if (ranOut && index == m_current)
        m_current = -1;
    return ranOut;
}
