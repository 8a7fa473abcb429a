/*
 * Collects the figures of one attack option in plain fields that the planning code writes and
 * reads back. No setter touches another field, so whoever changes a phase must also bring the
 * totals, times and score into line. Reset defines the starting state and runs on construction,
 * which lets an object be reused for the next candidate. Reject marks an option as unusable but
 * leaves its routes, times and tasks readable.
 */
#pragma once
// One way of carrying out an attack, as the attack doctrine works it out: the
// route to the objective, the forming-up point (FUP) on it, the advance, FUP
// and assault phases with their durations, starts and exposures, and the
// option's totals, score and rejection. A plain value: never stored, never
// shared; candidates live by value in the caller's vector.
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

// A forward declaration is enough for the pointers here; the source file includes the full type.
class ScenTask;

class AttackOption {
public:
    using TaskVector = std::vector<CPodPtr<ScenTask>>;

    // Reset gives a value to the fields below that have no initialiser of their own.
    AttackOption() { Reset(); }
    // Declaring the copy operations and the destructor means no move operations are generated.
    // When a vector of options grows, it therefore copies each one, with its three routes and its
    // task list. The copy has its own list, but the pointers in it refer to the same tasks.
    AttackOption(const AttackOption&) = default;
    AttackOption& operator=(const AttackOption&) = default;
    ~AttackOption() = default;

    // Every member back to its fresh value: route type 2 (Avoidance), zero
    // times, the null point as FUP, empty routes and task list.
    void Reset();

    int32_t GetIndex() const { return m_index; }
    // Stored, not summed: after SetAssaultExposure(5) this still returns what SetTotalExposure
    // last set.
    int32_t GetTotalExposure() const { return m_totalExposure; }
    ZRDuration GetTotalDuration() const { return m_totalDuration; }
    bool IsRejected() const { return m_rejected; }
    int32_t GetReason() const { return m_reason; }
    ZRDuration GetTimeShortfall() const { return m_timeShortfall; }
    // Gives direct access to the member, so changes take effect in place and leave the totals as
    // they were. The reference dies with the option, and also when a vector holding the option
    // reallocates.
    FPRouteOutput& GetFullRoute() { return m_fullRoute; }
    const FPRouteOutput& GetFullRoute() const { return m_fullRoute; }
    int32_t GetRouteType() const { return m_routeType; }
    CPodFloat GetScore() const { return m_score; }
    TaskVector& GetTasks() { return m_tasks; }
    const TaskVector& GetTasks() const { return m_tasks; }
    ZRDateTime GetStartTime() const { return m_startTime; }
    FPRouteOutput& GetAssaultRoute() { return m_assaultRoute; }
    const FPRouteOutput& GetAssaultRoute() const { return m_assaultRoute; }
    int32_t GetAssaultExposure() const { return m_assaultExposure; }
    ZRDuration GetAssaultDuration() const { return m_assaultDuration; }
    ZRDateTime GetHHour() const { return m_hHour; }
    ZRPoint<int32_t> GetFupLocation() const { return m_fupLocation; }
    int32_t GetFupExposure() const { return m_fupExposure; }
    ZRDuration GetFupDuration() const { return m_fupDuration; }
    ZRDateTime GetFupArrival() const { return m_fupArrival; }
    FPRouteOutput& GetAdvanceRoute() { return m_advanceRoute; }
    const FPRouteOutput& GetAdvanceRoute() const { return m_advanceRoute; }
    int32_t GetAdvanceExposure() const { return m_advanceExposure; }
    ZRDuration GetAdvanceDuration() const { return m_advanceDuration; }
    ZRDateTime GetAdvanceStart() const { return m_advanceStart; }
    ZRDuration GetPreparationDuration() const { return m_preparationDuration; }

    void SetIndex(int32_t v) { m_index = v; }
    void SetTotalExposure(int32_t v) { m_totalExposure = v; }
    void SetTotalDuration(ZRDuration v) { m_totalDuration = v; }
    // Changes the flag alone. SetRejected(false) after a rejection leaves the old reason in place,
    // so check IsRejected before using GetReason.
    void SetRejected(bool v) { m_rejected = v; }
    void SetReason(int32_t v) { m_reason = v; }
    void SetTimeShortfall(ZRDuration v) { m_timeShortfall = v; }
    void SetFullRoute(const FPRouteOutput& v) { m_fullRoute = v; }
    void SetRouteType(int32_t v) { m_routeType = v; }
    void SetScore(CPodFloat v) { m_score = v; }
    // Replaces the whole list, whereas AddTask appends to it.
    void SetTasks(const TaskVector& v) { m_tasks = v; }
    void SetStartTime(ZRDateTime v) { m_startTime = v; }
    void SetAssaultRoute(const FPRouteOutput& v) { m_assaultRoute = v; }
    void SetAssaultExposure(int32_t v) { m_assaultExposure = v; }
    void SetAssaultDuration(ZRDuration v) { m_assaultDuration = v; }
    void SetHHour(ZRDateTime v) { m_hHour = v; }
    void SetFupLocation(const ZRPoint<int32_t>& v) { m_fupLocation = v; }
    void SetFupExposure(int32_t v) { m_fupExposure = v; }
    void SetFupDuration(ZRDuration v) { m_fupDuration = v; }
    void SetFupArrival(ZRDateTime v) { m_fupArrival = v; }
    void SetAdvanceRoute(const FPRouteOutput& v) { m_advanceRoute = v; }
    void SetAdvanceExposure(int32_t v) { m_advanceExposure = v; }
    void SetAdvanceDuration(ZRDuration v) { m_advanceDuration = v; }
    void SetAdvanceStart(ZRDateTime v) { m_advanceStart = v; }
    void SetPreparationDuration(ZRDuration v) { m_preparationDuration = v; }

    // Rejects the option with the abandon reason.
    void Reject(int32_t reason)
    {
        // The last call wins: Reject(3) followed by Reject(5) leaves 5 as the reason.
        m_rejected = true;
        m_reason = reason;
    }
    // The reference keeps the task loaded.
    void AddTask(ScenTask* task);
    int GetTaskCount() const { return static_cast<int>(m_tasks.size()); }
    // Counts the legs of the full route; the assault and advance routes are not added in.
    int32_t GetRouteLegTotal() const;

private:
    // The initialisers here repeat values that Reset assigns, so a changed default has to be
    // changed in both places.
    int32_t m_index = 0;
    int32_t m_totalExposure = 0;
    ZRDuration m_totalDuration;
    bool m_rejected = false;
    int32_t m_reason = 0;
    ZRDuration m_timeShortfall;
    // The full, assault and advance routes are separate objects. Setting one does not cut or
    // extend the others.
    FPRouteOutput m_fullRoute;
    int32_t m_routeType = 2;
    CPodFloat m_score;
    TaskVector m_tasks;
    ZRDateTime m_startTime;
    FPRouteOutput m_assaultRoute;
    int32_t m_assaultExposure = 0;
    ZRDuration m_assaultDuration;
    ZRDateTime m_hHour;
    // Holds the null point until a location is set, so test for that before using it as a
    // position.
    ZRPoint<int32_t> m_fupLocation;
    int32_t m_fupExposure = 0;
    ZRDuration m_fupDuration;
    ZRDateTime m_fupArrival;
    FPRouteOutput m_advanceRoute;
    int32_t m_advanceExposure = 0;
    ZRDuration m_advanceDuration;
    ZRDateTime m_advanceStart;
    ZRDuration m_preparationDuration;
};
