#pragma once
// The display's record of one unit's animation, as the model sees it: a task
// step tells it that the unit starts its next move, a contact's ageing reads
// back what its snapshot showed and sets what the unit is doing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimObject.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "display/animation/GameAnimTask.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"

class EstabForce;
class GameAnimManager;
class ZRMapViewOptions;
class ScenBaseForce;
class ScenTask;

// A unit's symbol is what the player selects on the map. It hears its unit:
// deleted it dies, out of play or off the map it leaves the selection, and a
// status set, an arrival or an edit is read back.
class GameAnimForce : public GameAnimObject, public ZRObserver {
    GameAnimForceData m_data;
    int32_t m_motionState = -1;
    ScenBaseForce* m_force = nullptr;
    // A unit freed on another thread whose queued notices are still to come:
    // compared with their argument, never read.
    ScenBaseForce* m_freedForce = nullptr;
    // (-1, -1) until the symbol is first placed.
    ZRPoint<int32_t> m_movementStart{-1, -1};
    ZRPoint<int32_t> m_movementEnd{-1, -1};
    CPodFloat m_movementFraction{0.0};
    // The markers of the unit's current mission, held only while it is selected.
    std::vector<CPtr<GameAnimTask>> m_tasks;
    std::shared_ptr<std::atomic<GameAnimForce*>> m_link = std::make_shared<std::atomic<GameAnimForce*>>(this);

    // The tasks of the unit's current mission that its markers show.
    std::vector<ScenTask*> GetShownMissionTasks() const;
    bool HoldsOnlyShownTasks(const std::vector<ScenTask*>& shown) const;

public:
    // A link to this record that may outlive it: it reads null once the record
    // is gone. What holds a record without owning it (the tracers of its
    // fire) holds the link.
    using Link = std::shared_ptr<const std::atomic<GameAnimForce*>>;
    Link GetLink() const { return m_link; }

    // The symbol sizes of the view's two size options, in pixels.
    static constexpr int32_t kSymbolWidth = 36;
    static constexpr int32_t kSymbolHeight = 33;
    static constexpr int32_t kSmallSymbolSize = 24;

    GameAnimForce() : m_data(this) {}
    // Stores itself in the unit, takes the manager's next serial and reads the unit.
    GameAnimForce(ScenBaseForce* unit, GameAnimManager* manager);
    GameAnimForce(const GameAnimForce&) = delete;
    GameAnimForce& operator=(const GameAnimForce&) = delete;
    // Clears the unit's pointer to this record when it still points here.
    ~GameAnimForce() override;

    // The platform's form of the record, which draws; the game library installs
    // it. Without one Create makes nothing and answers null.
    using Factory = GameAnimForce* (*)(ScenBaseForce* unit, GameAnimManager* manager);
    static void SetFactory(Factory factory);
    static GameAnimForce* Create(ScenBaseForce* unit, GameAnimManager* manager);

    // A pass that steps many records, scattered across the heap, asks ahead
    // for what StepUpdate reads first: the record, then (once the record is
    // in) its unit.
    void PrefetchRecord() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_force);
        __builtin_prefetch(&m_tasks);
    }
    void PrefetchUnit() const;
    // Steps the records in order, each a few records after asking for it.
    template <class Iterator> static void StepEach(Iterator begin, Iterator end);

    // a + floor((b - a) * t + 0.5) in 32-bit integers, t in 4096ths.
    static int32_t InterpolateCoordinate(int32_t a, int32_t b, CPodFloat t);

    // The unit the record stands for; the display sets it when it makes the record.
    ScenBaseForce* GetForce() const { return m_force; }
    void SetForce(ScenBaseForce* force) { m_force = force; }
    GameAnimForceData& GetData() { return m_data; }
    const GameAnimForceData& GetData() const { return m_data; }
    // -1 until set; the activity kind (0 moving, 1 firing, 2 other), 4 off the map.
    int32_t GetMotionState() const { return m_motionState; }
    // Under the manager's lock: the game event thread sets it while the
    // interface may be drawing the unit.
    void SetMotionState(int32_t state);
    // Shows or hides the symbol under the manager's lock, for the same reason.
    void SetShown(bool shown);

    // The step the symbol glides along, in map units.
    void SetMovement(const ZRPoint<int32_t>& start, const ZRPoint<int32_t>& end)
    {
        m_movementStart = start;
        m_movementEnd = end;
    }
    const ZRPoint<int32_t>& GetMovementStart() const { return m_movementStart; }
    const ZRPoint<int32_t>& GetMovementEnd() const { return m_movementEnd; }
    // The part of the step done, at most 1.
    CPodFloat GetMovementFraction() const;
    void SetMovementFraction(CPodFloat fraction) { m_movementFraction = fraction; }
    // Where the symbol is drawn now, in map units: along the step by the fraction.
    ZRPoint<int32_t> GetDisplayPosition() const;

    // Re-reads the snapshot when the unit says something shown of it changed,
    // then clears that flag. Without force, a running game leaves the snapshot
    // of a unit off the map as it was.
    virtual void UpdateFromUnit(ScenBaseForce& unit, bool force);
    // Re-reads the unit and puts the symbol at the unit's location, at rest.
    void ResetFromUnit();

    // Clears the step's progress and, unless the record is ending or has no
    // unit, re-reads the unit's activity, location and next location.
    virtual void BeginMove();
    // Where the unit's step takes it: a move event's destination, else the
    // unit's next location.
    static ZRPoint<int32_t> NextStepPoint(const ScenBaseForce& unit);

    // The held markers of the unit's current tasks.
    const std::vector<CPtr<GameAnimTask>>& GetTasks() const { return m_tasks; }
    void SetTasks(std::vector<CPtr<GameAnimTask>> tasks) { m_tasks = std::move(tasks); }
    // The held markers put in order of their starts.
    void SortTasks();
    // Holds a marker for each task of the unit's current mission that runs
    // now or later and is no Hold, drops the others, and reads them again in
    // order of their starts, each first leg from the tasks that end before it.
    void UpdateTasks();
    // The way-points of each held marker, the markers in their held order.
    std::vector<std::vector<GameAnimWayPoint*>> GetCurrentTaskWayPoints() const;

    // Whether the view's unit filter lets the unit be drawn.
    bool MatchesFilter(const ZRMapViewOptions& options) const;
    // Whether the view's enemy display draws this contact as a marker in place
    // of its symbol: at 1 every contact not seen in the last minutes, at 2 every
    // one older than an hour. A real unit never.
    bool ShowsAsMarker(const ZRMapViewOptions& options) const;
    // The symbol centred on the display position, when the unit is on the map
    // and passes the filter; a contact's marker instead, as the view says. The
    // symbols draw in pass 0 only, the markers in pass 1 only.
    void DrawUnit(GameAnimRefreshContext& context);
    // The held markers of the unit's own tasks, and the player's orders for it.
    void DrawTasks(GameAnimRefreshContext& context);
    void DrawGameTasks(GameAnimRefreshContext& context);
    // The selected unit's footprint and the rings of its weapons' reach: those
    // of the task being placed with the new-task tool, else those the view's
    // range option asks for, the largest first, equal ones stepped inwards.
    void DrawRangeDisplay(GameAnimRefreshContext& context);
    struct RangeCircle {
        int32_t kind;
        int32_t radius; // map units
        ZRColor colour;
    };
    // The rings of a range option (0 all, 1 anti-personnel, 2 anti-armour,
    // 3 bombardment, 4 none), in drawing order; q is added to fire ranges.
    static std::vector<RangeCircle> CollectRangeCircles(const EstabForce& type, int32_t rings, int32_t quarter,
                                                        bool canBombard);
    // Largest first, equal radii by kind, highest first.
    static void SortRangeCircles(std::vector<RangeCircle>& circles);
    // The radius each sorted ring is drawn at: one equal to the ring before it,
    // or to where that was drawn, goes the step inside it.
    static std::vector<int32_t> DrawnRangeRadii(const std::vector<RangeCircle>& circles, int32_t step);
    // The editor shows real units as their enemies see them.
    static bool IsEditorIntelView();
    // The pass in which the contacts' handler is drawing: 1 while it puts the
    // markers under the symbols, 0 otherwise. Set only under the manager's lock.
    static void SetDrawPass(bool markers);
    static bool GetDrawPass();

    // Draws the unit unless the view hides units or the unit is selected.
    bool Refresh(GameAnimRefreshContext& context) override;
    // Advances the glide and follows the unit onto and off the map.
    void StepUpdate() override;
    // The step where nobody sees the symbol: only the snapshot's refresh of a
    // unit on the map is kept, as the game reads back what it leaves.
    void StepUnwatched();
    // The unit's notices: 91001 kills the record; 91002 and 91003 leave the
    // selection and set the snapshot's status 1 or 4; 91004 resets from the
    // unit; 91005 sets status 0; 92001 (edited in its data window) resets and
    // re-reads it. The unit's end forgets it.
    void Update(int code, void* argument) override;
    void MinuteUpdate() override {}

    // The drawing operations of the platform's form; here they draw nothing.
    // DrawSymbol draws with the context's draw offset at the symbol's top-left corner.
    virtual void DrawSymbol(GameAnimRefreshContext& context, bool colourFilter)
    {
        (void)context;
        (void)colourFilter;
    }
    // The eliminated unit's small marker at the unit's own location, whatever
    // the symbol's glide says.
    virtual void DrawSymbolAtUnit(GameAnimRefreshContext& context, bool selected)
    {
        (void)context;
        (void)selected;
    }
    // The outline that stands for a contact whose symbol is not shown, centred
    // on the display position.
    virtual void DrawMarker(GameAnimRefreshContext& context) { (void)context; }
};

// Reads every animated unit of the manager back from its unit, at rest where
// the unit stands: after the player changed a command's colours.
class GameAnimForceUpdater : public GameAnimObjectVisitor {
public:
    void Visit(GameAnimObject& object) override;
    static void RefreshAllUnits(GameAnimManager& manager);
};

template <class Iterator> void GameAnimForce::StepEach(Iterator begin, Iterator end)
{
    // Unwatched, a record's step reads only its unit's two flags: the pass
    // asks nothing ahead and tests the mode once.
    if (GameAnimForceData::IsUnwatched()) {
        for (Iterator it = begin; it != end; ++it)
            (*it)->StepUnwatched();
        return;
    }
    constexpr int kRecordAhead = 16, kUnitAhead = 8;
    Iterator record = begin, unit = begin;
    for (int i = 0; i < kRecordAhead && record != end; ++i, ++record)
        (*record)->PrefetchRecord();
    for (int i = 0; i < kUnitAhead && unit != end; ++i, ++unit)
        (*unit)->PrefetchUnit();
    for (Iterator it = begin; it != end; ++it) {
        if (record != end)
            (*record++)->PrefetchRecord();
        if (unit != end)
            (*unit++)->PrefetchUnit();
        (*it)->StepUpdate();
    }
}
