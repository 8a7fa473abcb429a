// A side's account of the battle: kills, objective and kill points, the victory
// status against the opposing side, and surrender.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/testing/TestRunHarness.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/SideEndGameSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReport.h"

namespace {

constexpr int32_t kDestroyedStatus = 1;
// Counted down by one minute for each call of UpdateSurrenderOffer, so an offer stands for 60
// calls.
constexpr uint32_t kSurrenderOfferMinutes = 60;

// The band thresholds are the fixed-point conversions of 0.5, 0.15, -0.5 and
// -0.15, which round the negative ones toward zero.
constexpr CPodFloat kDecisiveVictoryAbove = CPodFloat::FromRaw(2048);
constexpr CPodFloat kMarginalVictoryAbove = CPodFloat::FromRaw(614);
constexpr CPodFloat kDecisiveDefeatBelow = CPodFloat::FromRaw(-2047);
constexpr CPodFloat kMarginalDefeatBelow = CPodFloat::FromRaw(-613);

// Point and personnel sums are built in 64 bits and cut to the 32-bit limits here, so a huge total
// stops at the limit instead of wrapping round to the other sign.
int32_t VictoryClamp32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A fraction of a full victory from a whole percentage (a x 100 / full),
// at most 1.0.
CPodFloat PercentFraction(int64_t percent)
{
    if (percent >= 100)
        return CPodFloat(1.0);
    // The lower bound keeps the cast to int in range. Negative percentages stay negative: -20
    // gives about -0.2.
    return CPodFloat(static_cast<int>(std::max<int64_t>(percent, -100000))) / 100;
}

} // namespace

// ------------------------------------------------------------- kill accounting

void ScenSide::ClearKillCounts()
{
    m_enemyMenKilled = 0;
    m_enemyAFVsDestroyed = 0;
    m_enemyGunsDestroyed = 0;
    SetChanged();
}

// Counts the opposing side's destroyed units by how they were lost. The end-game summary asks for
// 0 as destroyed by fire, 1 as surrendered and 2 as disbanded. Without an opposing side the count
// is 0.
int ScenSide::CountEnemyUnitsLost(int lossKind) const
{
    const ScenSide* enemy = GetOpposingSide();
    if (!enemy)
        return 0;
    int count = 0;
    for (const CPodIDPtr<ScenRealForce>& entry : enemy->GetForces()) {
        const ScenRealForce* force = entry.Get();
        if (force && force->GetStatus() == kDestroyedStatus && force->GetFate() == lossKind)
            ++count;
    }
    return count;
}

// ------------------------------------------------------ kill target and points

void ScenSide::SetKillTargetFraction(CPodFloat fraction)
{
    m_killTargetFraction = fraction;
    SetChanged();
}

void ScenSide::SetKillPoints(int32_t points)
{
    m_killPoints = points;
    SetChanged();
}

void ScenSide::SetEnemyMenTotal(int32_t men)
{
    m_enemyMenTotal = men;
    SetChanged();
}

void ScenSide::SetObjectivePointsMaximum(int32_t points)
{
    m_objectivePointsMaximum = points;
    SetChanged();
}

void ScenSide::SetFullVictoryPoints(int32_t points)
{
    m_fullVictoryPoints = points;
    SetChanged();
}

// A value of 0 or more means that the kill target is still in the old form; the next read of the
// target or its points converts it and sets this back to -1.
void ScenSide::SetLegacyPointsPerKill(int32_t points)
{
    m_legacyPointsPerKill = points;
    SetChanged();
}

// Not const because reading may first convert the old form of the kill target.
CPodFloat ScenSide::GetKillTargetFraction()
{
    if (m_legacyPointsPerKill >= 0)
        UpdateEnemyMenTotal();
    return m_killTargetFraction;
}

int32_t ScenSide::GetKillPoints()
{
    if (m_legacyPointsPerKill >= 0)
        UpdateEnemyMenTotal();
    return m_killPoints;
}

// Recounts the enemy's men and, if needed, converts the old kill target. Until then
// m_enemyMenTotal holds the number of men to be killed. With 500 there, 2 points per kill and 2000
// men counted, the target becomes 500/2000 = 0.25 and the kill points 500 x 2 = 1000.
void ScenSide::UpdateEnemyMenTotal()
{
    int64_t men = 0;
    if (const ScenSide* enemy = GetOpposingSide()) {
        for (const CPodIDPtr<ScenRealForce>& entry : enemy->GetForces()) {
            const ScenRealForce* force = entry.Get();
            if (!force)
                continue;
            const int32_t status = force->GetStatus();
            // A force with a parent counts whatever its status, so units already destroyed stay in
            // the total. One without a parent counts only with status 0 or 2.
            if (force->GetParentForce() || status == 0 || status == 2)
                men += force->GetPersonnel();
        }
    }
    const int32_t total = VictoryClamp32(men);
    if (m_legacyPointsPerKill >= 0) {
        if (m_legacyPointsPerKill == 0 || m_enemyMenTotal == 0) {
            m_killTargetFraction = CPodFloat();
            m_killPoints = 0;
        } else {
            // An enemy with no men leaves the whole of it to kill.
            m_killTargetFraction =
                total <= 0 ? CPodFloat(1.0) : std::min(CPodFloat(1.0), CPodFloat::Ratio(m_enemyMenTotal, total));
            m_killPoints = VictoryClamp32(int64_t(m_enemyMenTotal) * m_legacyPointsPerKill);
        }
        // Marks the conversion as done. A second one would take the real total stored below for
        // the number of men to be killed.
        m_legacyPointsPerKill = -1;
        SetChanged();
    }
    // Must come last, since the conversion above still reads the old value.
    m_enemyMenTotal = total;
}

// Kill points earned in proportion to the target, up to the full amount. With 250 of 2000 men
// killed and a target of 0.25, the share is 0.125, half the target is reached, and 1000 points
// yield 500.
int ScenSide::GetKillPointsAchieved()
{
    // These two reads come before m_enemyMenTotal is used, because they may convert the old form
    // and replace that total.
    const CPodFloat target = GetKillTargetFraction();
    const int32_t points = GetKillPoints();
    // No enemy men: nothing to measure the kills against.
    if (target <= CPodFloat() || points <= 0 || m_enemyMenTotal <= 0)
        return 0;
    const CPodFloat share = CPodFloat::Ratio(m_enemyMenKilled, m_enemyMenTotal);
    const CPodFloat reached = std::min(share / target, CPodFloat(1.0));
    // The raw value has 12 fraction bits, so 0.5 is 2048, and 2048 x 1000 shifted right by 12 is
    // 500. The product is taken in 64 bits so that large point values don't overflow.
    return VictoryClamp32((int64_t(reached.GetRaw()) * points) >> 12);
}

int ScenSide::GetPointsAchieved()
{
    return VictoryClamp32(int64_t(GetKillPointsAchieved()) + m_objectivePointsAchieved);
}

int ScenSide::GetPointsCurrent()
{
    return VictoryClamp32(int64_t(GetKillPointsAchieved()) + m_objectivePointsCurrent);
}

int ScenSide::GetPointsMaximum()
{
    return VictoryClamp32(int64_t(m_objectivePointsMaximum) + GetKillPoints());
}

// A stored 0 means that no figure was set, and all the points to be had are then needed for a full
// victory.
int ScenSide::GetFullVictoryPoints()
{
    return m_fullVictoryPoints != 0 ? m_fullVictoryPoints : GetPointsMaximum();
}

void ScenSide::ComputeObjectivePointsMaximum()
{
    // A link group scores once in play, so it may count only once here too, or
    // a side whose full victory is the maximum could never reach it.
    ClearLinkCounts();
    int64_t sum = 0;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* condition = entry.Get();
        if (!condition || (condition->IsLinked() && !MayCountLinked(condition)))
            continue;
        sum += condition->GetCompletionPoints();
        // Negative occupation points are left out, since they can't raise the maximum: 100 for
        // completion and -20 for occupation give 100.
        if (condition->GetOccupationPoints() > 0)
            sum += condition->GetOccupationPoints();
        if (condition->IsLinked())
            condition->SetCountedThisPass(true);
    }
    ClearLinkCounts();
    SetObjectivePointsMaximum(VictoryClamp32(sum));
}

// -------------------------------------------------------- evaluation, status

void ScenSide::EvaluateVictoryConditions()
{
    ClearLinkCounts();
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions)
        if (ScenVictoryCondition* condition = entry.Get())
            condition->Update();
    // The scoring pass must start with no link group marked as counted, whatever happened during
    // the updates.
    ClearLinkCounts();
    int64_t achieved = 0;
    int64_t current = 0;
    for (const CPodIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* condition = entry.Get();
        if (!condition)
            continue;
        // A link group scores once: through its first member in list order.
        if (condition->IsLinked() && !MayCountLinked(condition))
            continue;
        achieved += condition->GetPointsAchieved();
        current += condition->GetPointsCurrent();
        if (condition->IsLinked())
            condition->SetCountedThisPass(true);
    }
    ClearLinkCounts();
    // The totals replace the former ones, so evaluating twice doesn't count points twice.
    m_objectivePointsAchieved = VictoryClamp32(achieved);
    m_objectivePointsCurrent = VictoryClamp32(current);
    SetChanged();
}

// Gives the side's share of a full victory, as achieved and as things stand now. Surrender or
// elimination overrides the points, and the own side is tested first: if both sides are out, this
// one still gets 0.
void ScenSide::ComputeVictoryFractions(CPodFloat& achieved, CPodFloat& current, int& percent)
{
    const int full = GetFullVictoryPoints();
    const int points = GetPointsAchieved();
    ScenSide* enemy = GetOpposingSide();
    if (m_surrenderState == kSurrendered || IsEliminated()) {
        achieved = current = CPodFloat();
        percent = 0;
        return;
    }
    if (enemy && (enemy->GetSurrenderState() == kSurrendered || enemy->IsEliminated())) {
        achieved = current = CPodFloat(1.0);
        percent = 100;
        return;
    }
    // With no points to be won there is nothing to divide by, so the share is 0.
    if (full == 0) {
        achieved = current = CPodFloat();
        percent = 0;
        return;
    }
    // Whole percent, with the rest dropped: 30 of 80 points give 37, and the fraction is made from
    // that 37. The figure is capped at 100 but may be negative.
    const int64_t achievedPercent = int64_t(points) * 100 / full;
    percent = static_cast<int>(std::min<int64_t>(100, achievedPercent));
    achieved = PercentFraction(achievedPercent);
    // An offer that is still open changes only the current share, as it may yet lapse; the
    // achieved one keeps following the points.
    if (m_surrenderState == kSurrenderOffered)
        current = CPodFloat();
    else if (enemy && enemy->GetSurrenderState() == kSurrenderOffered)
        current = CPodFloat(1.0);
    else
        current = PercentFraction(int64_t(GetPointsCurrent()) * 100 / full);
}

void ScenSide::UpdateStrengthStatus()
{
    ScenSide* enemy = GetOpposingSide();
    if (!enemy)
        return;
    CPodFloat ownAchieved, ownCurrent, enemyAchieved, enemyCurrent;
    int percent = 0;
    ComputeVictoryFractions(ownAchieved, ownCurrent, percent);
    enemy->ComputeVictoryFractions(enemyAchieved, enemyCurrent, percent);
    m_victoryStatus = ownAchieved - enemyAchieved;
    m_currentVictoryStatus = ownCurrent - enemyCurrent;
    SetChanged();
    // Sent after both figures are stored, so that a listener reads the new ones.
    Notify(kVictoryStatusUpdated, this);
}

// The outer bands are tested before the inner ones, since a decisive status would pass the
// marginal test too. The comparisons are strict: exactly 0.5 is still a marginal victory.
int ScenSide::GetResultForStatus(CPodFloat status)
{
    if (status > kDecisiveVictoryAbove)
        return kDecisiveVictory;
    if (status > kMarginalVictoryAbove)
        return kMarginalVictory;
    if (status < kDecisiveDefeatBelow)
        return kDecisiveDefeat;
    if (status < kMarginalDefeatBelow)
        return kMarginalDefeat;
    return kDraw;
}

int ScenSide::GetVictoryResult() const
{
    return GetResultForStatus(m_victoryStatus);
}

int ScenSide::GetCurrentVictoryResult() const
{
    return GetResultForStatus(m_currentVictoryStatus);
}

const char* ScenSide::GetVictoryResultLabel(int result)
{
    // Indexed by the result constants, so the order here must follow theirs. A value outside the
    // list gives an empty text.
    static const char* const kLabels[] = {"Decisive Victory", "Marginal Victory", "Draw", "Marginal Defeat",
                                          "Decisive Defeat"};
    return result >= 0 && result <= kDecisiveDefeat ? kLabels[result] : "";
}

void ScenSide::GetDebriefing(std::string& text, std::string& signature) const
{
    signature = m_commanderName + "\n" + m_commanderTitle;
    switch (GetVictoryResult()) {
    case kDecisiveVictory:
        text = m_decisiveVictoryText;
        break;
    case kMarginalVictory:
        text = m_marginalVictoryText;
        break;
    case kMarginalDefeat:
        text = m_marginalDefeatText;
        break;
    case kDecisiveDefeat:
        text = m_decisiveDefeatText;
        break;
    // A draw takes the stalemate text.
    default:
        text = m_stalemateText;
        break;
    }
}

// The result text comes from the status stored by UpdateStrengthStatus, which should therefore
// have run before, while the percentage is worked out afresh here.
void ScenSide::FillEndGameSummary(SideEndGameSummary& summary)
{
    summary.sideName = GetName();
    summary.resultText = GetVictoryResultLabel(GetVictoryResult());
    CPodFloat achieved, current;
    int percent = 0;
    ComputeVictoryFractions(achieved, current, percent);
    summary.victoryPercent = percent;
    summary.menKilled = m_enemyMenKilled;
    summary.afvsDestroyed = m_enemyAFVsDestroyed;
    summary.gunsDestroyed = m_enemyGunsDestroyed;
    summary.unitsDestroyedByFire = CountEnemyUnitsLost(0);
    summary.unitsSurrendered = CountEnemyUnitsLost(1);
    summary.unitsDisbanded = CountEnemyUnitsLost(2);
}

// ------------------------------------------------------------------ surrender

void ScenSide::OfferSurrender()
{
    const ScenSide* enemy = GetOpposingSide();
    const ScenRealForce* enemyTop = enemy ? enemy->GetTopForce() : nullptr;
    // Only an enemy led directly by a human player can answer an offer. Otherwise, or without an
    // enemy top force, the surrender takes effect at once.
    if (!enemyTop || !enemyTop->IsUnderDirectHumanControl()) {
        Surrender();
        return;
    }
    // Set anew with each offer, so a repeated offer runs for the full 60 minutes again.
    m_surrenderCountdown = ZRDuration(kSurrenderOfferMinutes);
    m_surrenderState = kSurrenderOffered;
    SetChanged();
    Notify(kSurrenderStateChanged, this);
    TestRunHarness::GetInstance().CountEvent(TestRunHarness::kSurrenderOffer);
    if (ScenRealForce* top = GetTopForce())
        ScenReport::ReportSurrenderOffered(top);
}

void ScenSide::Surrender()
{
    m_surrenderState = kSurrendered;
    TestRunHarness::GetInstance().CountEvent(TestRunHarness::kSurrenderAccept);
    // The game is marked as over before the notification, so listeners already find it ended.
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->SetGameOver();
    Notify(kSurrenderStateChanged, this);
    SetChanged();
}

// Expects one call per game minute, as each call takes off one minute. On the call that brings the
// countdown to 0 the offer lapses, and the side is back to not surrendering and may offer again.
void ScenSide::UpdateSurrenderOffer()
{
    if (m_surrenderState == kSurrenderOffered) {
        m_surrenderCountdown -= ZRDuration(1);
        if (m_surrenderCountdown.GetMinutes() == 0) {
            m_surrenderState = kNoSurrender;
            if (ScenRealForce* top = GetTopForce())
                ScenReport::ReportSurrenderExpired(top);
            Notify(kSurrenderStateChanged, this);
            TestRunHarness::GetInstance().CountEvent(TestRunHarness::kSurrenderTimeout);
        }
    } else {
        // With no offer open, including after a surrender, the countdown is held at zero.
        m_surrenderCountdown = ZRDuration();
    }
    SetChanged();
}
