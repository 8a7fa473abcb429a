#include "scenario/units/ScenCommand.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"

POD_IMPLEMENT_CLASS(ScenCommand, CPodPersistent)

ScenCommand::ScenCommand() = default;

ScenCommand::~ScenCommand() = default;

void ScenCommand::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
}
