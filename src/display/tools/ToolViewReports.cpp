/*
 * Keeps timed reports in a fixed ring, where m_newest is the slot written last and -1 means that
 * it is empty. Reports that have run out stay in their slots and are skipped by the readers. The
 * pointers handed out lead into the ring itself, so a later Add can change what they show.
 */
#include "display/tools/ToolViewReports.h"

void ToolViewReports::Add(const std::string& text, uint32_t colour, const ZRPoint<int32_t>& point,
                          GameAnimForce* unit, int32_t level)
{
    // From -1 the first report goes into slot 0, and after slot 11 the index wraps to 0 again.
    m_newest = (m_newest + 1) % kCapacity;
    // The highlight is a slot number; left alone, it would pass to the new report.
    if (m_highlighted == m_newest)
        m_highlighted = -1;
    ToolViewReport& entry = m_entries[m_newest];
    entry.text = text;
    entry.timeLeft = kShowTime;
    entry.colour = colour;
    entry.point = point;
    entry.unit = unit;
    entry.level = level;
}

std::vector<ToolViewReport*> ToolViewReports::GetVisible(int32_t level)
{
    std::vector<ToolViewReport*> visible;
    if (m_newest < 0)
        return visible;
    // The slot after the newest is the oldest: with the newest in 3, the order is 4 to 11, then 0
    // to 3.
    for (int i = 1; i <= kCapacity; ++i) {
        ToolViewReport& entry = m_entries[(m_newest + i) % kCapacity];
        if (entry.timeLeft > 0 && entry.level <= level)
            visible.push_back(&entry);
    }
    return visible;
}

void ToolViewReports::Clear()
{
    for (ToolViewReport& entry : m_entries)
        entry = ToolViewReport();
    m_newest = -1;
    m_highlighted = -1;
}

bool ToolViewReports::HighlightNewest()
{
    if (m_newest < 0 || m_entries[m_newest].timeLeft <= 0)
        return false;
    m_highlighted = m_newest;
    return true;
}

ToolViewReport* ToolViewReports::GetHighlighted()
{
    return m_highlighted >= 0 && m_entries[m_highlighted].timeLeft > 0 ? &m_entries[m_highlighted] : nullptr;
}

bool ToolViewReports::IsHighlighted(const ToolViewReport* report) const
{
    return m_highlighted >= 0 && report == &m_entries[m_highlighted];
}
