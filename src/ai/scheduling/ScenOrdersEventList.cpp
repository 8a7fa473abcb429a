/*
 * Finds the last orders event for a unit, by a backward walk in short lists and through an index
 * built on demand in longer ones. FindLast extends the index by the events appended since the
 * previous search and discards it when the stamps it was built under have moved. If they move
 * during the building itself, it falls back to the walk.
 */
#include "ai/scheduling/ScenOrdersEventList.h"

#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"

void ScenOrdersEventList::clear()
{
    m_events.clear();
    ForgetIndex();
}

void ScenOrdersEventList::ForgetIndex() const
{
    m_last.clear();
    m_without.clear();
    m_indexed = 0;
    m_database = nullptr;
}

ScenReceiveOrdersEvent* ScenOrdersEventList::Walk(const ScenRealForce* unit) const
{
    // Runs from the back, so the first hit is the event issued last.
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
        if (*it && (*it)->GetReceiver() == unit)
            return *it;
    return nullptr;
}

ScenReceiveOrdersEvent* ScenOrdersEventList::FindLast(const ScenRealForce* unit) const
{
    // Short lists are walked: an index would cost more than it saves.
    constexpr size_t kIndexFrom = 16;
    const CPodDatabase* database = unit ? unit->GetDatabase() : nullptr;
    if (!database || m_events.size() < kIndexFrom)
        return Walk(unit);
    const int32_t classNumber = unit->GetClassNumber();
    const uint64_t rebinds = ScenReceiveOrdersEvent::GetReceiverRebinds();
    const uint64_t stamp = database->GetObjectStamp(classNumber);
    if (m_database != database || m_classNumber != classNumber || m_rebinds != rebinds || m_objectStamp != stamp)
        ForgetIndex();
    if (m_indexed < m_events.size()) {
        for (size_t i = m_indexed; i < m_events.size(); ++i) {
            const ScenRealForce* receiver = m_events[i] ? m_events[i]->GetReceiver() : nullptr;
            // A later event overwrites the position of an earlier one, so the map ends up with
            // each receiver's last.
            if (receiver)
                m_last[receiver] = i;
            else
                m_without.push_back(i);
        }
        m_indexed = m_events.size();
        // Following a reference may load its target, and a load may move the stamp.
        if (database->GetObjectStamp(classNumber) != stamp || ScenReceiveOrdersEvent::GetReceiverRebinds() != rebinds) {
            ForgetIndex();
            return Walk(unit);
        }
        m_database = database;
        m_classNumber = classNumber;
        m_rebinds = rebinds;
        m_objectStamp = stamp;
    }
    size_t found = SIZE_MAX;
    if (const auto it = m_last.find(unit); it != m_last.end())
        found = it->second;
    // Events without a known receiver are asked again, but only those behind the hit. With a hit
    // at 12 and such events at 5 and 15, only 15 is asked; if it now names the unit, it wins.
    for (auto it = m_without.rbegin(); it != m_without.rend() && (found == SIZE_MAX || *it > found); ++it)
        if (m_events[*it] && m_events[*it]->GetReceiver() == unit) {
            found = *it;
            break;
        }
    return found == SIZE_MAX ? nullptr : m_events[found];
}
