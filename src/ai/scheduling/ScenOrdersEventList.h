#pragma once
// The orders events one pass of a headquarters' re-planning issues, in issue
// order, with the last one found for each receiver, so that a headquarters of
// many subordinates finds a subordinate's orders without walking them all.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CPodDatabase;
class ScenRealForce;
class ScenReceiveOrdersEvent;

class ScenOrdersEventList {
public:
    using Events = std::vector<ScenReceiveOrdersEvent*>;
    using const_iterator = Events::const_iterator;

    void push_back(ScenReceiveOrdersEvent* event) { m_events.push_back(event); }
    void clear();
    size_t size() const { return m_events.size(); }
    bool empty() const { return m_events.empty(); }
    ScenReceiveOrdersEvent* operator[](size_t index) const { return m_events[index]; }
    const_iterator begin() const { return m_events.begin(); }
    const_iterator end() const { return m_events.end(); }

    // The last event addressed to the unit, or null.
    ScenReceiveOrdersEvent* FindLast(const ScenRealForce* unit) const;

private:
    ScenReceiveOrdersEvent* Walk(const ScenRealForce* unit) const;
    void ForgetIndex() const;

    Events m_events;
    // Where each receiver's last event stands among the first m_indexed
    // events, as their receivers were found then; those found with none are
    // asked again at each search. It holds while the list only grows (it
    // cannot be changed otherwise), no event that had a receiver is given
    // another or read from storage (the events' rebind count), and the
    // entries of the searched unit's class keep their objects (that class's
    // object stamp in the unit's database): only such an entry can come to
    // hold the unit. Not stored.
    mutable std::unordered_map<const ScenRealForce*, size_t> m_last;
    mutable std::vector<size_t> m_without;
    mutable size_t m_indexed = 0;
    mutable uint64_t m_rebinds = 0;
    mutable const CPodDatabase* m_database = nullptr;
    mutable int32_t m_classNumber = 0;
    mutable uint64_t m_objectStamp = 0;
};
