/*
 * Builds, alters and prepares scenarios for the editor, working directly on the objects in the
 * open databases. PrepareForEditing runs InitialiseAfterOpen, then builds the animation objects,
 * then fills the plan from the selected side; the selection made in the first step is what the
 * last one reads. Both saves pass through PrepareForSave, which changes the live scenario before
 * the base class writes it. The plan works on the side that GetPlayerSide reports, so the map
 * tools' selection decides where edits go.
 */
#include "app/documents/PlotwrightDocument.h"

#include <cctype>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/orders/GamePlan.h"
#include "app/orders/GameTask.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimGameTaskHandler.h"
#include "display/animation/GameAnimObjectBuilder.h"
#include "display/tools/selection/ToolSelections.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/system.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailyAirEvent.h"

namespace {

constexpr int kEditingSeed = 131313;
// Matches the span of a new scenario, 17 to 27 September, and sets the days of weather and of air
// availability.
constexpr int kDays = 10;

ZRDateTime Midnight(int year, int month, int day)
{
    ZRCalendar calendar{};
    calendar.year = static_cast<int16_t>(year);
    calendar.month = static_cast<int16_t>(month);
    calendar.day = static_cast<int16_t>(day);
    return ZRDateTime(calendar);
}

// Collects the objects before the caller touches any, so a loop over the result may delete or add
// objects without disturbing a database iterator. Null entries are left out.
template <class T>
std::vector<CPtr<T>> AllOf(CPodDatabase& database)
{
    std::vector<CPtr<T>> objects;
    for (CPodClassIterator<T> it(database); !it.AtEnd(); it.Next())
        if (T* object = it.Current())
            objects.emplace_back(object);
    return objects;
}

// The local CPtr ends with the function, so the returned pointer is good only because the database
// keeps the object.
template <class T>
T* AddNew(CPodDatabase& database)
{
    CPtr<T> object(new T());
    database.Add(object.Get());
    return object.Get();
}

}  // namespace

void PlotwrightDocument::InitialiseAfterOpen()
{
    InitialiseOpenedScenario();
    CPodDatabase& database = *GetScenarioDatabase();
    // Selecting the first side gives GetPlayerSide an answer straight after opening; without sides
    // the selection is left as it was.
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next())
        if (ScenSide* side = it.Current()) {
            ToolSelections::GetInstance().Select(side, ToolSelectedObject::kSide);
            break;
        }
    SetDisplayAllPlan(true);
    ZRRandom::SetFlag(true);
    // The fixed seed restarts the same random sequence at every opening, and it is set before the
    // units are reset so that any draw made there comes from it.
    ZRRandom::SetSeed(kEditingSeed);
    for (const CPtr<ScenRealForce>& force : AllOf<ScenRealForce>(database))
        force->ResetForEditing();
}

bool PlotwrightDocument::Save()
{
    // The clean-up acts on the open scenario, not on a copy: tasks it deletes are gone from the
    // editor too, even if the write then fails.
    PrepareForSave();
    return ScenarioDocument::Save();
}

bool PlotwrightDocument::SaveAs(const std::string& fileName)
{
    PrepareForSave();
    return ScenarioDocument::SaveAs(fileName);
}

// Null without map tools, so callers test the result before using it.
ScenSide* PlotwrightDocument::GetPlayerSide() const
{
    return ToolSelections::HasInstance() ? ToolSelections::GetInstance().GetSelectedSide() : nullptr;
}

ZRRect<int32_t> PlotwrightDocument::GetDisplayExtent()
{
    const Map* map = GetMap();
    if (!map)
        return ZRRect<int32_t>();
    return ZRRect<int32_t>(0, 0, map->GetSize().GetX(), map->GetSize().GetY());
}

// Order matters: the root and its weather region come first, then the two file names, the opened
// databases and the map, and only then the sides, whose control grids are sized from the map.
bool PlotwrightDocument::CreateNewScenario()
{
    std::string estabFile;
    std::string mapFile;
    // Cancelling the first choice skips the second. Nothing has been added to the scenario
    // database at this point.
    if (!ChooseEstabFile(estabFile) || !ChooseMapFile(mapFile)) {
        SetDatabasesUsable(false);
        return false;
    }
    ZRWorkingWindowDisplay::SetStatus("Creating new Scenario.");
    CPodDatabase& database = *GetScenarioDatabase();
    // GetScenario looks the root up as object 1 of its class, so this expects a database that
    // holds no scenario yet.
    ScenScenario* scenario = AddNew<ScenScenario>(database);
    scenario->SetName("Untitled");
    scenario->ShiftTimes(Midnight(1944, 9, 17), Midnight(1944, 9, 27));

    ScenWeatherRegion* region = AddNew<ScenWeatherRegion>(database);
    region->SetName("Untitled");
    scenario->AddWeatherRegion(region);
    region->SetDayCount(kDays);
    scenario->SetDefaultWeatherRegion(region);

    scenario->SetEstabFileName(estabFile);
    scenario->SetMapFileName(mapFile);
    // The repairs of an opened scenario expect sides: a new one only opens
    // the two databases and binds the map.
    if (!OpenEstabDatabase() || !OpenMapDatabase() || !GetMap()) {
        // The scenario and its region are already in the database here and are not taken out
        // again; the caller must not go on with it.
        SetDatabasesUsable(false);
        return false;
    }
    scenario->AttachMap(GetMap());
    ZRWorkingWindowDisplay::SetStatus("Creating Sides.");

    std::vector<ScenSide*> sides;
    for (const CPtr<EstabSide>& estabSide : AllOf<EstabSide>(*GetEstabDatabase())) {
        ScenSide* side = AddNew<ScenSide>(database);
        side->SetWholeSideForceGroup(AddNew<ScenForceGroup>(database));
        side->SetOnMapForceGroup(AddNew<ScenForceGroup>(database));
        side->SetEstabSide(estabSide.Get());
        if (const Map* map = GetMap())
            side->ResizeControlGrid(*map);
        side->UpdateMinute();
        scenario->AddSide(side);
        side->SetAirAvailabilityDays(kDays);
        side->RebuildEstabPickLists();
        side->SetDefaultDebriefing();
        // The first day's air event runs as the scenario starts.
        ScenDailyAirEvent* air = AddNew<ScenDailyAirEvent>(database);
        air->SetTime(scenario->GetStartTime() - ZRDuration(1));
        air->SetSide(side);
        air->SetDay(1);
        scenario->ScheduleEvent(air);
        sides.push_back(side);
    }
    // A second pass, because every side must exist before it can be named as an opponent. Two
    // sides A and B give A the opponent B and B the opponent A.
    for (ScenSide* side : sides)
        for (ScenSide* other : sides)
            if (other != side)
                side->SetOpposingSide(other);

    ZRWorkingWindowDisplay::SetStatus("Opening Map Database.");
    scenario->RemoveInvalidCrossings();
    return true;
}

// Without a scenario nothing is prepared, yet the save itself still goes ahead.
void PlotwrightDocument::PrepareForSave()
{
    ScenScenario* scenario = GetScenario();
    if (!scenario)
        return;
    CPodDatabase& database = *GetScenarioDatabase();
    // With the clock at T, a contact on the map is stamped T + 1 and one off the map T + 1 + 2880,
    // so both times lie ahead of the saved clock.
    const ZRDateTime seen = scenario->GetCurrentTime() + ZRDuration(1);
    for (const CPtr<ScenIntelEnemyForce>& contact : AllOf<ScenIntelEnemyForce>(database))
        contact->SetLastSeenTime(contact->IsOnMap() ? seen : seen + ZRDuration(2 * 24 * 60));

    std::vector<ScenSide*> sides;
    for (const CPtr<ScenSide>& side : AllOf<ScenSide>(database))
        sides.push_back(side.Get());
    // A task that no side lists is deleted. This comes before the fitting below, which then deals
    // only with tasks that stay.
    for (const CPtr<ScenTask>& task : AllOf<ScenTask>(database)) {
        bool listed = false;
        for (ScenSide* side : sides)
            for (const CPodIDPtr<ScenTask>& entry : side->GetTaskList())
                listed = listed || entry.Get() == task.Get();
        if (!listed)
            task->Delete();
    }
    for (ScenSide* side : sides)
        side->FitTasksToScenarioTimes();
    for (const CPtr<ScenRealForce>& force : AllOf<ScenRealForce>(database))
        force->ResetForEditing();
    scenario->SetName("");
    // Written last so that the summary describes the scenario after the deletions and resets
    // above.
    ScenarioSummary summary;
    summary.FillFrom(*scenario);
    summary.Write(database);
}

// Everything that points into the old map, the cached pointer, the scenario's link and the
// crossing points, is dropped before the map database closes; the rest is rebuilt from the new
// map.
bool PlotwrightDocument::ChangeMap(const std::string& mapFileName)
{
    ScenScenario* scenario = GetScenario();
    // Only a file directly below the maps folder.
    if (!scenario || !platform::IsSafePathComponent(mapFileName))
        return false;
    scenario->SetMapFileName(mapFileName);
    ClearMap();
    scenario->AttachMap(nullptr);
    CPodDatabase& database = *GetScenarioDatabase();
    for (const CPtr<ScenCrossingPoint>& crossing : AllOf<ScenCrossingPoint>(database))
        crossing->Delete();
    GetMapDatabase()->Close();
    // A failure is not rolled back: the scenario already carries the new file name and has lost
    // its crossings and its map.
    if (!OpenMapDatabase())
        return false;
    scenario->AttachMap(GetMap());
    // Scenario tasks without a counterpart in the plan are passed over; the others are copied
    // afresh and announced as edited.
    if (GamePlan* plan = GetGamePlan())
        for (const CPtr<ScenTask>& task : AllOf<ScenTask>(database))
            if (GameTask* game = plan->FindTaskForScenTask(*task)) {
                game->SetFromScenTask(*task);
                game->NotifyEdited();
            }
    if (GameAnimGameTaskHandler* handler = GetGameTaskHandler())
        handler->RefreshGameTasks();
    // The symbols of units on the new map stand still at their places.
    const auto place = [](ScenBaseForce& unit) {
        if (GameAnimForce* anim = unit.GetAnimForce(); anim && unit.IsOnMap())
            anim->SetMovement(unit.GetLocation(), unit.GetLocation());
    };
    for (const CPtr<ScenRealForce>& force : AllOf<ScenRealForce>(database))
        place(*force);
    for (const CPtr<ScenIntelEnemyForce>& contact : AllOf<ScenIntelEnemyForce>(database))
        place(*contact);
    return true;
}

void PlotwrightDocument::BuildAnimationObjects()
{
    GameAnimObjectBuilder builder(GetScenario());
    builder.BuildForScenario();
}

// Observers are told last, when the command is already in the scenario and has its headquarters.
// Null means there was no scenario and no notice.
ScenCommand* PlotwrightDocument::AddCommand(ScenRealForce* force)
{
    ScenScenario* scenario = GetScenario();
    if (!scenario)
        return nullptr;
    ScenCommand* command = AddNew<ScenCommand>(*GetScenarioDatabase());
    scenario->AddCommand(command);
    command->SetHQUnit(force);
    Notify(kCommandAdded, command);
    return command;
}

bool PlotwrightDocument::PrepareForEditing()
{
    // Only ZRException and its descendants, GameStartupException among them, become false; others
    // reach the caller. Steps finished before the failure are not undone.
    try {
        InitialiseAfterOpen();
        BuildAnimationObjects();
        if (GamePlan* plan = GetGamePlan())
            if (ScenSide* side = GetPlayerSide())
                plan->RefreshFromSide(*side);
    } catch (const ZRException&) {
        return false;
    }
    return true;
}

// The opposite direction to the refresh in PrepareForEditing: the plan is written into the side.
// Without a plan or a selected side nothing happens.
void PlotwrightDocument::ApplyPlanToSelectedSide()
{
    if (GamePlan* plan = GetGamePlan())
        if (ScenSide* side = GetPlayerSide())
            plan->ApplyToSide(*side);
}

void PlotwrightDocument::CountWords(int& count)
{
    std::string text;
    CPodDatabase& database = *GetScenarioDatabase();
    for (const CPtr<ScenRealForce>& force : AllOf<ScenRealForce>(database)) {
        text += force->GetName();
        // The spaces keep the last word of one text from joining the first of the next.
        text += ' ';
        text += force->GetHistoryText();
        text += ' ';
        if (const ScenCommander* commander = force->GetCommander())
            text += commander->GetName();
        text += ' ';
    }
    for (const CPtr<ScenVictoryCondition>& condition : AllOf<ScenVictoryCondition>(database)) {
        text += condition->GetDescription();
        text += ' ';
    }
    // Any value passed in is replaced. A word is counted where a non-space follows a space or the
    // start, so "A Coy  held" gives 3 despite the double space, and empty text gives 0.
    count = 0;
    bool inWord = false;
    for (const char c : text) {
        // The cast is needed because isspace is undefined for negative values, which accented
        // letters can have in a plain char.
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inWord)
            ++count;
        inWord = !space;
    }
}
