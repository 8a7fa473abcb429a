/*
 * Moves the fields of the session's messages to and from an archive and holds the class object of
 * each message type. A Serialise lets GNMessage handle the envelope first and then transfers its
 * own fields one after another, so the order of the calls is the layout both peers must share. A
 * message without fields of its own has only its class object here. The password messages name a
 * player by two numbers, which GNNewPasswordMessage can also take from a player object and look up
 * again in the current game.
 */
#include "session/game/GNSessionMessages.h"

#include "ai/scheduling/ScenHumanPlayer.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

// GN_SESSION_MESSAGE only declares s_netClass, and GetNetClass returns a reference to it, so each
// message class needs exactly one definition. A new message takes a line here and an entry in
// RegisterGNSessionMessageClasses.
const NetClassImp<GNClientHelloMessage> GNClientHelloMessage::s_netClass;
const NetClassImp<GNClientAcceptedMessage> GNClientAcceptedMessage::s_netClass;
const NetClassImp<GNClientRejectedMessage> GNClientRejectedMessage::s_netClass;
const NetClassImp<GNUserUpdateMessage> GNUserUpdateMessage::s_netClass;
const NetClassImp<GNChatMessage> GNChatMessage::s_netClass;
const NetClassImp<GNScenarioDetailsMessage> GNScenarioDetailsMessage::s_netClass;
const NetClassImp<GNScenarioAckMessage> GNScenarioAckMessage::s_netClass;
const NetClassImp<GNUpdatePlayerMessage> GNUpdatePlayerMessage::s_netClass;
const NetClassImp<GNGameSetupLockMessage> GNGameSetupLockMessage::s_netClass;
const NetClassImp<GNDownloadOrDieMessage> GNDownloadOrDieMessage::s_netClass;
const NetClassImp<GNStartGameMessage> GNStartGameMessage::s_netClass;
const NetClassImp<GNTweakScenarioMessage> GNTweakScenarioMessage::s_netClass;
const NetClassImp<GNChangeCommandMessage> GNChangeCommandMessage::s_netClass;
const NetClassImp<GNStepNextMinuteMessage> GNStepNextMinuteMessage::s_netClass;
const NetClassImp<GNStartingNextMinuteMessage> GNStartingNextMinuteMessage::s_netClass;
const NetClassImp<GNChangeGameSpeedMessage> GNChangeGameSpeedMessage::s_netClass;
const NetClassImp<GNNewPasswordMessage> GNNewPasswordMessage::s_netClass;
const NetClassImp<GNPasswordChallengeMessage> GNPasswordChallengeMessage::s_netClass;
const NetClassImp<GNPasswordAnswerMessage> GNPasswordAnswerMessage::s_netClass;
const NetClassImp<GNPasswordResultMessage> GNPasswordResultMessage::s_netClass;

void GNClientHelloMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(programId);
    archive.Transfer(version);
    archive.Transfer(oldestVersion);
    archive.Transfer(playerName);
}

void GNClientAcceptedMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(userId);
}

void GNClientRejectedMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(reason);
}

void GNUserUpdateMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(userId);
    // An int32_t in memory but a byte in the archive; the states 0 to 2 fit.
    archive.TransferAsByte(state);
    archive.Transfer(name);
}

void GNChatMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(senderId);
    archive.Transfer(recipient);
    archive.Transfer(text);
}

void GNScenarioDetailsMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    // The file spec, details and options write themselves, so a field added to one of those types
    // changes the layout of this message too.
    fileSpec.Serialise(archive);
    archive.Transfer(savedGame);
    archive.Transfer(selectionNumber);
    details.Serialise(archive);
    options.Serialise(archive);
}

void GNScenarioAckMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(selectionNumber);
    archive.Transfer(hasFile);
}

// The base is default-constructed, not copied, so the copy starts with a fresh envelope. A field
// added to the class must be added to this list as well, or the copy silently gets its default, as
// playerOption would become 2.
GNUpdatePlayerMessage::GNUpdatePlayerMessage(const GNUpdatePlayerMessage& other)
    : GNMessage(),
      selectionNumber(other.selectionNumber),
      userId(other.userId),
      commandId(other.commandId),
      staffSupport(other.staffSupport),
      playerOption(other.playerOption),
      hasFile(other.hasFile)
{
}

void GNUpdatePlayerMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(selectionNumber);
    archive.Transfer(userId);
    archive.Transfer(commandId);
    archive.Transfer(staffSupport);
    archive.Transfer(playerOption);
    // The flag is not transferred. Clearing it on loading stops an object that held true before
    // from keeping it; saving leaves the sender's own value alone.
    if (archive.IsLoading())
        hasFile = false;
}

void GNGameSetupLockMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(locked);
}

void GNStartGameMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(startStamp);
}

void GNTweakScenarioMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    options.Serialise(archive);
}

void GNChangeCommandMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    // No command is named, only the user and the choice of file the request belongs to, so the
    // receiver has to work out the new command.
    archive.Transfer(selectionNumber);
    archive.Transfer(userId);
}

void GNStartingNextMinuteMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    // The signature is written field by field here, so a field added to GNSyncSignature does not
    // travel until it gets its own line.
    archive.Transfer(signature.seed);
    archive.Transfer(signature.objectCount);
    archive.Transfer(signature.eventCount);
    clock.Serialise(archive);
}

void GNChangeGameSpeedMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(userId);
    archive.TransferAsByte(speed);
}

void GNNewPasswordMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(playerClass);
    archive.Transfer(playerId);
    archive.Transfer(password);
}

// A null player stores -255 and -1, the values a new message starts with, so this also clears a
// player set earlier.
void GNNewPasswordMessage::SetPlayer(const ScenHumanPlayer* player)
{
    playerClass = player ? player->GetClass().GetNumber() : -255;
    playerId = player ? player->GetObjectID() : -1;
}

ScenHumanPlayer* GNNewPasswordMessage::GetPlayer() const
{
    const ScenScenario* scenario = ScenScenario::Get();
    CPodDatabase* database = scenario ? scenario->GetDatabase() : nullptr;
    // The numbers may come from a peer, so the class is checked before the database is asked. The
    // cast then turns an object of another type into null.
    if (!database || playerClass != PodClassNo::ScenHumanPlayer)
        return nullptr;
    return dynamic_cast<ScenHumanPlayer*>(database->GetObject(playerClass, playerId));
}

// The class number and object id lead the challenge, the answer and the result alike, so each step
// says by itself which player it concerns.
void GNPasswordChallengeMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(playerClass);
    archive.Transfer(playerId);
    archive.Transfer(setting);
    archive.Transfer(challenge);
}

void GNPasswordAnswerMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(playerClass);
    archive.Transfer(playerId);
    archive.Transfer(proof);
}

void GNPasswordResultMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(playerClass);
    archive.Transfer(playerId);
    // Sent as a byte, which holds 0 to 2. The field starts as kWrong, so a result nobody filled in
    // does not read as accepted.
    archive.TransferAsByte(result);
}

void RegisterGNSessionMessageClasses()
{
    // The array is never read; taking the addresses is what refers to the class objects, and the
    // cast to void below quiets the unused-variable warning.
    static const NetClass* const classes[] = {
        &GNClientHelloMessage::s_netClass,        &GNClientAcceptedMessage::s_netClass,
        &GNClientRejectedMessage::s_netClass,     &GNUserUpdateMessage::s_netClass,
        &GNChatMessage::s_netClass,               &GNScenarioDetailsMessage::s_netClass,
        &GNScenarioAckMessage::s_netClass,        &GNUpdatePlayerMessage::s_netClass,
        &GNGameSetupLockMessage::s_netClass,      &GNDownloadOrDieMessage::s_netClass,
        &GNStartGameMessage::s_netClass,          &GNTweakScenarioMessage::s_netClass,
        &GNChangeCommandMessage::s_netClass,      &GNStepNextMinuteMessage::s_netClass,
        &GNStartingNextMinuteMessage::s_netClass, &GNChangeGameSpeedMessage::s_netClass,
        &GNNewPasswordMessage::s_netClass,       &GNPasswordChallengeMessage::s_netClass,
        &GNPasswordAnswerMessage::s_netClass,    &GNPasswordResultMessage::s_netClass,
    };
    (void)classes;
}
