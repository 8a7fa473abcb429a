/*
 * Keeps a player's link to its command in step with the command's link back. SetCommand and Delete
 * both release a command only while HasPlayer confirms that it still names this player.
 */
#include "scenario/units/ScenPlayer.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenCommand.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenPlayer, CPodPersistent)

ScenPlayer::ScenPlayer() = default;

ScenPlayer::~ScenPlayer() = default;

void ScenPlayer::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(m_name);
    archive.TransferObject(m_command);
}

void ScenPlayer::Delete()
{
    ScenCommand* command = GetCommand();
    // A command that has meanwhile gone to another player keeps that player.
    if (command && command->HasPlayer(this))
        command->SetPlayer(nullptr);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenPlayer::SetName(const std::string& name)
{
    m_name = name;
    SetChanged();
}

ScenCommand* ScenPlayer::GetCommand() const
{
    return m_command.Get();
}

void ScenPlayer::SetCommand(ScenCommand* command)
{
    ScenCommand* current = GetCommand();
    // Setting the same command again touches neither side and marks no change.
    if (current == command)
        return;
    // The old command loses its player only when that player is this one.
    if (current && current->HasPlayer(this))
        current->SetPlayer(nullptr);
    if (command)
        command->SetPlayer(this);
    m_command.Set(command);
    SetChanged();
}
