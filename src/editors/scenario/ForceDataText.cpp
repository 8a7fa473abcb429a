/*
 * Writes a scenario's units as a tab-separated table and reads such a table back. Export walks
 * from each side's top force down through its subordinates, one line per unit. Import splits the
 * text into lines and fields, finds each unit by the id in the first field and passes the values
 * through a UnitDataRecord. The two directions are tied together by column position alone, so the
 * titles, the writer and the reader must keep the same order. The functions that show boxes are
 * thin wrappers around the ones that do the work.
 */
#include "editors/scenario/ForceDataText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/datawindows/UnitDataRecord.h"
#include "platform/dialogs.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// The writer must produce exactly this many values: 4 leading ones, 9 unit levels, 5 commander
// values and the staff quality make 19. Import skips a line with fewer.
constexpr int kForceDataColumns = 19;
constexpr std::size_t kReportedNames = 10;

// Import does not look at these texts; it drops the first line and goes by position. A column
// moved here must also move in WriteForceDataLine and in the levels table of ApplyForceDataText.
const char* const kForceDataTitles[kForceDataColumns] = {
    "ObjID",         "Name",          "Designation",       "Deploy-ment",  "Pers %",
    "Cohesion %",    "Freshness %",   "Morale %",          "Experience %", "Training %",
    "Fitness %",     "Aggro %",       "Stubbornness %",    "Cmdr Leadership %",
    "Cmdr Aggro %",  "Cmdr Determination %", "Cmdr Efficiency %", "Cmdr Judgement %", "Staff Quality %"};

// floor(100 p + 0.5) in fixed point.
int ForceDataPercent(CPodFloat p) { return (p * 100 + CPodFloat(0.5)).GetRaw() >> 12; }

void WriteForceDataLine(const ScenRealForce& unit, std::string& text)
{
    const ScenCommander* commander = unit.GetCommander();
    // A unit without a commander still writes five zeros, which keeps the staff quality in the
    // last column.
    auto commanderValue = [commander](CPodFloat (ScenCommander::*getter)() const) {
        return commander ? ForceDataPercent((commander->*getter)()) : 0;
    };
    const char* name = unit.GetName();
    const char* designation = unit.GetDesignation();
    std::vector<std::string> values{std::to_string(unit.GetObjectID()), name ? name : "",
                                    designation ? designation : "", std::to_string(unit.GetDeployment())};
    // Fatigue is written as freshness, its complement: a fatigue of 0.25 gives 0.75, which is 3072
    // in raw fixed point; times 100 plus a half is 309248, and shifted right by 12 that is 75.
    for (CPodFloat level : {unit.GetStrength(), unit.GetCohesion(), CPodFloat(1) - unit.GetFatigue(), unit.GetMorale(),
                            unit.GetExperience(), unit.GetTraining(), unit.GetFitness(), unit.GetAggression(),
                            unit.GetStubbornness()})
        values.push_back(std::to_string(ForceDataPercent(level)));
    for (auto getter : {&ScenCommander::GetLeadership, &ScenCommander::GetAggression, &ScenCommander::GetDetermination,
                        &ScenCommander::GetEfficiency, &ScenCommander::GetJudgement})
        values.push_back(std::to_string(commanderValue(getter)));
    values.push_back(std::to_string(ForceDataPercent(unit.GetStaffQuality(false))));
    // The tab after the last value adds no field on the way back, since SplitForceData drops an
    // empty last piece.
    for (const std::string& value : values)
        text += value + "\t";
    text += "\r\n";
}

// A unit's line comes before those of its subordinates, depth first. A subordinate reference that
// gives no unit is passed over.
void WriteForceDataTree(const ScenRealForce& unit, std::string& text)
{
    WriteForceDataLine(unit, text);
    for (auto it = unit.GetSubordinateIterator(); it != unit.GetSubordinateEnd(); ++it)
        if (const ScenRealForce* subordinate = it->Get())
            WriteForceDataTree(*subordinate, text);
}

// The pieces between separators; a last piece counts only when it is not empty.
std::vector<std::string> SplitForceData(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces between separators are kept, so an empty name does not shift the later columns:
    // "7", tab, tab, "A", tab gives the three pieces "7", "" and "A".
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

// Optional spaces, an optional minus, digits, optional spaces; within 32 bits.
bool ReadForceDataInteger(const std::string& field, int32_t& value)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (negative)
        ++i;
    const std::size_t digits = i;
    long long number = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        number = number * 10 + (field[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit number. The
        // bound lets 2147483648 through because it is valid with a minus; without one it is
        // refused below.
        if (number > (1LL << 31))
            return false;
        ++i;
    }
    // No digits at all, as in an empty field or a lone minus, is not a number.
    if (i == digits)
        return false;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i != field.size())
        return false;
    number = negative ? -number : number;
    if (number > std::numeric_limits<int32_t>::max())
        return false;
    // Written only on success, so a refused field leaves the caller's value as it was.
    value = static_cast<int32_t>(number);
    return true;
}

// A number as "%lf" reads it from the field's start, as a proportion of 100;
// one that is not finite or beyond the fixed point is not a number here.
bool ReadForceDataPercent(const std::string& field, CPodFloat& value)
{
    double number = 0;
    // Reading stops at the first character that does not belong to the number, so "75%" reads as
    // 75.
    if (std::sscanf(field.c_str(), "%lf", &number) != 1 || !std::isfinite(number))
        return false;
    // The raw value the number would have, worked out in double before the conversion: 75 gives
    // 0.75 * 4096 + 0.5 = 3072.5. A product that overflows to infinity fails the range test too.
    const double scaled = number / 100.0 * 4096.0 + 0.5;
    if (!(scaled > static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          scaled < static_cast<double>(std::numeric_limits<int32_t>::max())))
        return false;
    value = CPodFloat(number / 100.0);
    return true;
}

// The caller has already written the opening bracket and this closes it. Ten items are listed in
// full; with twelve, the first ten are followed by ", ...".
std::string ForceDataList(const std::vector<std::string>& items)
{
    std::string list;
    for (std::size_t i = 0; i < items.size() && i < kReportedNames; ++i)
        list += (i ? ", " : "") + items[i];
    return list + (items.size() <= kReportedNames ? ")\n" : ", ...)\n");
}

void ShowForceDataBox(const std::string& text, const char* caption)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = caption;
    box.flags = platform::MB_OK | platform::MB_ICONINFORMATION;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

} // namespace

std::string ForceDataText(ScenScenario& scenario)
{
    std::string text;
    for (int c = 0; c < kForceDataColumns; ++c)
        text += std::string(c ? "\t" : "") + kForceDataTitles[c];
    text += "\r\n";
    // A side that cannot be reached or has no top force adds no lines.
    for (const CPodIDPtr<ScenSide>& reference : scenario.GetSides())
        if (const ScenSide* side = reference.Get())
            if (const ScenRealForce* top = side->GetTopForce())
                WriteForceDataTree(*top, text);
    return text;
}

void ExportForceData(ScenScenario& scenario, std::string& text)
{
    text = ForceDataText(scenario);
    ShowForceDataBox("Force data has been exported", "Export Force Data");
}

// Each line after the title ends in exactly one of four groups: updated, lacking data, unknown id
// or badly formed. Lines are handled one at a time, so a bad one does not undo or stop the others.
// A unit named on two lines is updated twice and counted twice.
std::string ApplyForceDataText(ScenScenario& scenario, const std::string& text)
{
    CPodDatabase* database = scenario.GetDatabase();
    int updated = 0;
    int lacking = 0;
    std::vector<std::string> unknownIds;
    std::vector<std::string> badlyFormed;
    const std::vector<std::string> lines = SplitForceData(text, "\r\n");
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> fields = SplitForceData(lines[l], "\t");
        // A blank line in the middle of the text splits into no fields and is counted here as
        // well.
        if (fields.size() < static_cast<std::size_t>(kForceDataColumns)) {
            ++lacking;
            continue;
        }
        int32_t id = 0;
        ScenRealForce* unit = nullptr;
        if (database && ReadForceDataInteger(fields[0], id))
            unit = dynamic_cast<ScenRealForce*>(database->GetObject(PodClassNo::ScenRealForce, id));
        // An id that is not a number, one that finds nothing and one that finds no ScenRealForce
        // all end here, reported as it was typed.
        if (!unit) {
            unknownIds.push_back(fields[0]);
            continue;
        }
        UnitDataRecord record;
        record.Load(unit);
        // The snapshot must be taken between loading and the first assignment, so that
        // ApplyChanges can tell the imported values from the unit's own. What the table does not
        // hold keeps its loaded value.
        record.TakeSnapshot();
        record.name = fields[1];
        record.designation = fields[2];
        int32_t deployment = 0;
        bool readable = ReadForceDataInteger(fields[3], deployment);
        // In the order of the columns from the fifth on, so field f belongs to levels[f - 4]:
        // field 6, the freshness, goes to levels[2].
        CPodFloat* levels[] = {&record.strength,      &record.cohesion,     &record.freshness,
                               &record.morale,        &record.experience,   &record.training,
                               &record.fitness,       &record.aggression,   &record.stubbornness,
                               &record.leadership,    &record.commanderAggression, &record.determination,
                               &record.efficiency,    &record.judgement,    &record.staffQuality};
        // The read stands left of the && so that it still runs after an earlier field has failed.
        for (int f = 4; f < kForceDataColumns; ++f)
            readable = ReadForceDataPercent(fields[static_cast<std::size_t>(f)], *levels[f - 4]) && readable;
        // More fields than columns: a tab inside a name shifted them, so none can be trusted.
        if (fields.size() > static_cast<std::size_t>(kForceDataColumns))
            readable = false;
        // The deployment is an index from 0 to 5. Leaving here drops only the record; the unit is
        // not touched before Store.
        if (!readable || deployment < 0 || deployment > 5) {
            badlyFormed.push_back(fields[1]);
            continue;
        }
        record.deployment = deployment;
        record.ApplyChanges();
        record.Store();
        ++updated;
    }
    std::string report = "Import operation complete:\n\n" + std::to_string(updated) +
                         " force(s) were successfully updated.\n";
    if (lacking)
        report += "\n" + std::to_string(lacking) + " force(s) were skipped due to lack of data.\n";
    if (!unknownIds.empty())
        report += "\n" + std::to_string(unknownIds.size()) +
                  " force(s) were skipped due to unknown object IDs.\n(bad object IDs: " + ForceDataList(unknownIds);
    if (!badlyFormed.empty())
        report += "\n" + std::to_string(badlyFormed.size()) +
                  " force(s) were skipped due to badly formed data.\n(forces with badly formed data: " +
                  ForceDataList(badlyFormed);
    return report;
}

std::string ImportForceData(ScenScenario& scenario, const std::string& text)
{
    // The units are already changed when the box appears, so it only informs.
    const std::string report = ApplyForceDataText(scenario, text);
    ShowForceDataBox(report, "Import Force Data");
    return report;
}
