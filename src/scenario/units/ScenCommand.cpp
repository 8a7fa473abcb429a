/*
 * Ties a headquarters unit, a side and a player together as a command, and links commands into a
 * hierarchy of superiors and subordinates. Each unit also points to its command, so changing or
 * deleting a command has to push the new link down the unit tree. SetCommandInTree does this from
 * the top down and stops at units leading another command; ReassignCommandInTree works from the
 * bottom up through units that still hold this one. Deletion hands subordinates and units to the
 * superior before the command leaves the database.
 */
#include "scenario/units/ScenCommand.h"

#include <cstring>
#include <set>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenPlayer.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenCommand, CPodPersistent)

namespace {

// Red goes in the lowest byte, so Rgb(255, 190, 0) packs to 0x00BEFF.
ZRColor Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return ZRColor(r | (g << 8) | (b << 16));
}

} // namespace

ScenCommand::ScenCommand() = default;

ScenCommand::~ScenCommand() = default;

// Saving and loading share this sequence, so its order is the stored layout: moving a line would
// make existing data load into the wrong fields.
void ScenCommand::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(m_hqUnit);
    archive.TransferObject(m_side);
    archive.TransferObject(m_player);
    archive.TransferObject(m_superior);
    archive.TransferObject(m_subordinates);
    archive.TransferObject(m_backgroundColour);
    archive.TransferObject(m_textColour);
    if (archive.IsLoading())
        ApplyLoadedColours();
}

// Replaces whatever colours were loaded for these two object IDs; other commands keep their stored
// ones.
void ScenCommand::ApplyLoadedColours()
{
    if (GetObjectID() == 961) {
        m_backgroundColour = Rgb(192, 192, 192);
        m_textColour = ZRColor();
    } else if (GetObjectID() == 960) {
        m_backgroundColour = Rgb(233, 176, 92);
        m_textColour = ZRColor();
    }
}

void ScenCommand::Delete()
{
    // Holds a reference so the object outlives its removal from the scenario and the database
    // while this method is still running.
    CPtr<ScenCommand> keep(this);
    ScenCommand* superior = GetSuperiorCommand();
    // A copy is walked so that relinking commands cannot disturb the loop.
    const CommandList subordinates = m_subordinates;
    for (const CPodIDPtr<ScenCommand>& entry : subordinates) {
        ScenCommand* subordinate = entry.Get();
        if (!subordinate || subordinate == this)
            continue;
        // A command recorded as its own superior counts as having none, otherwise the subordinates
        // would be attached to the command being deleted.
        if (superior && superior != this)
            superior->AddSubordinateCommand(subordinate);
        else
            subordinate->SetSuperiorCommand(nullptr);
    }
    if (superior && superior != this)
        superior->RemoveSubordinateCommand(this);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->RemoveCommand(this);
    if (ScenRealForce* hq = GetHQUnit())
        ReassignCommandInTree(hq, superior == this ? nullptr : superior);
    // Listeners are told after all links have moved but while the command is still in its
    // database.
    Notify(kNotifyCommandDeleted, this);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenCommand::GetHQUnit() const
{
    return m_hqUnit.Get();
}

const char* ScenCommand::GetHQName() const
{
    ScenRealForce* hq = GetHQUnit();
    return hq ? hq->GetName() : "No Force";
}

void ScenCommand::SetHQUnit(ScenRealForce* unit)
{
    ScenRealForce* current = GetHQUnit();
    if (current == unit)
        return;
    // The old tree must be cleared before the new one is set. If the new HQ lies below the old
    // one, the reverse order would wipe the command just given to it.
    if (current)
        SetCommandInTree(current, nullptr);
    m_hqUnit.Set(unit);
    if (unit) {
        SetCommandInTree(unit, this);
        ScenSide* side = unit->GetSide();
        m_side.Set(side);
        EstabSide* estabSide = side ? side->GetEstabSide() : nullptr;
        // Only a side named exactly "Axis" gets grey; another side, or none, gets the amber
        // colour. Clearing the HQ leaves the colour as it was.
        const bool axis = estabSide && std::strcmp(estabSide->GetName(), "Axis") == 0;
        m_backgroundColour = axis ? Rgb(192, 192, 192) : Rgb(255, 190, 0);
    } else {
        m_side.SetNull();
    }
    SetChanged();
}

ScenSide* ScenCommand::GetSide() const
{
    return m_side.Get();
}

void ScenCommand::SetSide(ScenSide* side)
{
    m_side.Set(side);
    SetChanged();
}

ScenPlayer* ScenCommand::GetPlayer() const
{
    return m_player.Get();
}

// Passing null asks whether the command has no player.
bool ScenCommand::HasPlayer(const ScenPlayer* player) const
{
    if (!player)
        return m_player.IsNull();
    return m_player == const_cast<ScenPlayer*>(player) || m_player.Get() == player;
}

void ScenCommand::SetPlayer(ScenPlayer* player)
{
    m_player.Set(player);
    SetChanged();
}

ScenCommand* ScenCommand::GetSuperiorCommand() const
{
    return m_superior.Get();
}

// Sets the upward link only. AddSubordinateCommand keeps both directions in step.
void ScenCommand::SetSuperiorCommand(ScenCommand* command)
{
    m_superior.Set(command);
    SetChanged();
}

void ScenCommand::AddSubordinateCommand(ScenCommand* command)
{
    if (!command)
        return;
    CPodIDPtr<ScenCommand> entry;
    entry.Set(command);
    m_subordinates.push_back(entry);
    command->SetSuperiorCommand(this);
    SetChanged();
}

// Takes out the first matching entry and leaves the removed command's own superior link untouched.
void ScenCommand::RemoveSubordinateCommand(ScenCommand* command)
{
    for (auto it = m_subordinates.begin(); it != m_subordinates.end(); ++it) {
        if (*it == command) {
            m_subordinates.erase(it);
            break;
        }
    }
    SetChanged();
}

bool ScenCommand::IsUnderDirectHumanControl() const
{
    ScenHumanPlayer* human = dynamic_cast<ScenHumanPlayer*>(GetPlayer());
    return human && human->GetStaffSupport() != ScenHumanPlayer::kTotalStaffManagement;
}

void ScenCommand::SetBackgroundColour(const ZRColor& colour)
{
    m_backgroundColour = colour;
    SetChanged();
}

void ScenCommand::SetTextColour(const ZRColor& colour)
{
    m_textColour = colour;
    SetChanged();
}

// The starting unit is always set, even if it leads another command. Below it, a unit that is the
// HQ of its own command is skipped with everything under it.
void ScenCommand::SetCommandInTree(ScenBaseForce* unit, ScenCommand* command)
{
    ScenRealForce* top = unit ? unit->AsReal() : nullptr;
    if (!top)
        return;
    std::set<const ScenRealForce*> seen;
    std::vector<ScenRealForce*> pending{top};
    while (!pending.empty()) {
        ScenRealForce* current = pending.back();
        pending.pop_back();
        if (!seen.insert(current).second)
            continue;
        current->SetCommand(command);
        const auto& subordinates = current->GetSubordinates();
        for (auto it = subordinates.rbegin(); it != subordinates.rend(); ++it) {
            ScenRealForce* subordinate = it->Get();
            if (!subordinate)
                continue;
            ScenCommand* own = subordinate->GetCommand();
            if (!own || own->GetHQUnit() != subordinate)
                pending.push_back(subordinate);
        }
    }
}

// Does nothing unless the top unit holds this command. A subordinate holding a different one is
// passed over together with its whole branch.
void ScenCommand::ReassignCommandInTree(ScenBaseForce* unit, ScenCommand* newCommand)
{
    ScenRealForce* top = unit ? unit->AsReal() : nullptr;
    if (!top)
        return;
    // Subordinates before their unit, each unit once.
    std::set<const ScenRealForce*> seen;
    // next is the index of the subordinate to try next, which lets the walk resume a unit after
    // finishing one of its branches.
    struct Frame {
        ScenRealForce* unit;
        size_t next;
    };
    std::vector<Frame> stack;
    if (top->GetCommand() == this && seen.insert(top).second)
        stack.push_back({top, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& subordinates = frame.unit->GetSubordinates();
        if (frame.next < subordinates.size()) {
            // The index advances before the push, because push_back may move the frames and leave
            // the reference invalid. The continue then fetches the top frame afresh.
            ScenRealForce* subordinate = subordinates[frame.next++].Get();
            if (subordinate && subordinate->GetCommand() == this && seen.insert(subordinate).second)
                stack.push_back({subordinate, 0});
            continue;
        }
        frame.unit->SetCommand(newCommand);
        stack.pop_back();
    }
}
