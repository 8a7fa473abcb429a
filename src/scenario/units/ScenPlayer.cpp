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
    archive.Transfer(name);
    archive.TransferObject(command);
}

void ScenPlayer::Delete()
{
    CPtr<ScenPlayer> self(GetReferenceCount() > 0 ? this : nullptr);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenPlayer::SetName(const std::string& text)
{
    name = text;
    SetChanged();
}

ScenCommand* ScenPlayer::GetCommand() const { return command.Get(); }
