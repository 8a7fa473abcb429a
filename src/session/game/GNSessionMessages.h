#pragma once
// The game session's own messages: log-in, users, chat, the set-up of a game,
// the minute stepping, the game speed and passwords. Each is the envelope
// (class id, marker) and its fields, in one routine for both directions.
#include <cstdint>
#include <string>

#include "foundation/base/ZRDateTime.h"
#include "session/game/GNGameSettings.h"
#include "session/game/GNSyncSignature.h"
#include "session/net/GNFileSpec.h"
#include "session/net/NetMessage.h"

class ScenHumanPlayer;

#define GN_SESSION_MESSAGE(Name, Id)                                \
public:                                                             \
    static constexpr int32_t kNetClassId = Id;                      \
    static constexpr int32_t kNetParentId = 1;                      \
    static constexpr const char* kNetClassName = #Name;             \
    static const NetClassImp<Name> s_netClass;                      \
    const NetClass& GetNetClass() const override { return s_netClass; }

class GNClientHelloMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNClientHelloMessage, 10)
    static constexpr uint32_t kProgramId = 0x4B534131;  // "KSA1"

    void Serialise(CPodArchive& archive) override;

    uint32_t programId = kProgramId;
    uint32_t version = static_cast<uint32_t>(kGNVersion);
    uint32_t oldestVersion = static_cast<uint32_t>(kGNOldestVersion);
    std::string playerName;
};

class GNClientAcceptedMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNClientAcceptedMessage, 11)
    void Serialise(CPodArchive& archive) override;

    uint32_t userId = 0;
};

class GNClientRejectedMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNClientRejectedMessage, 12)
    void Serialise(CPodArchive& archive) override;

    std::string reason;
};

class GNUserUpdateMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNUserUpdateMessage, 13)
    void Serialise(CPodArchive& archive) override;

    uint32_t userId = 0;
    // 0 logging in, 1 logged in, 2 gone.
    int32_t state = 0;
    std::string name;
};

class GNChatMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNChatMessage, 25)
    static constexpr int32_t kEverybody = -2;

    void Serialise(CPodArchive& archive) override;

    uint32_t senderId = 0;
    int32_t recipient = kEverybody;
    std::string text;
};

class GNScenarioDetailsMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNScenarioDetailsMessage, 30)
    void Serialise(CPodArchive& archive) override;

    GNFileSpec fileSpec;
    bool savedGame = false;
    uint32_t selectionNumber = 0;
    GNScenarioDetails details;
    GNScenarioOptions options;
};

class GNScenarioAckMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNScenarioAckMessage, 31)
    void Serialise(CPodArchive& archive) override;

    uint32_t selectionNumber = 0;
    bool hasFile = false;
};

class GNUpdatePlayerMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNUpdatePlayerMessage, 32)
    GNUpdatePlayerMessage() = default;
    // A whole copy, the in-memory flag with it.
    GNUpdatePlayerMessage(const GNUpdatePlayerMessage& other);

    void Serialise(CPodArchive& archive) override;

    uint32_t selectionNumber = 0;
    uint32_t userId = 0;
    int32_t commandId = -1;
    uint32_t staffSupport = 0;
    uint32_t playerOption = 2;
    // In memory only: false in every received copy.
    bool hasFile = false;
};

class GNGameSetupLockMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNGameSetupLockMessage, 33)
    void Serialise(CPodArchive& archive) override;

    bool locked = true;
};

class GNDownloadOrDieMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNDownloadOrDieMessage, 34)
};

class GNStartGameMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNStartGameMessage, 35)
    void Serialise(CPodArchive& archive) override;

    int32_t startStamp = 0;
};

class GNTweakScenarioMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNTweakScenarioMessage, 36)
    void Serialise(CPodArchive& archive) override;

    GNScenarioOptions options;
};

class GNChangeCommandMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNChangeCommandMessage, 37)
    void Serialise(CPodArchive& archive) override;

    uint32_t selectionNumber = 0;
    uint32_t userId = 0;
};

class GNStepNextMinuteMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNStepNextMinuteMessage, 50)
};

class GNStartingNextMinuteMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNStartingNextMinuteMessage, 51)
    void Serialise(CPodArchive& archive) override;

    GNSyncSignature signature;
    // The scenario clock at the end of the finished minute.
    ZRDateTime clock;
};

class GNChangeGameSpeedMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNChangeGameSpeedMessage, 52)
    void Serialise(CPodArchive& archive) override;

    uint32_t userId = 0;
    // 0 paused, 1 to 4 the running speeds.
    int32_t speed = 0;
};

// The player travels as class number and object id and is looked up only when
// asked for, in the current game's scenario, on the thread that uses it. The
// host keeps every player's stored form and hands each back only to its own
// player's machine.
class GNNewPasswordMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNNewPasswordMessage, 53)
    void Serialise(CPodArchive& archive) override;

    void SetPlayer(const ScenHumanPlayer* player);
    // The human player of that id in the current game, or null.
    ScenHumanPlayer* GetPlayer() const;

    int32_t playerClass = -255;
    int32_t playerId = -1;
    // The protected form, never the entry.
    std::string password;
};

// The host's check of a saved game's password: it asks the machine of the
// player to prove the password (ScenPasswordForm.h) with the stored form's
// setting, never its hash, and a fresh challenge; the answer is the proof; the
// result says whether the host took it.
class GNPasswordChallengeMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNPasswordChallengeMessage, 54)
    void Serialise(CPodArchive& archive) override;

    int32_t playerClass = -255;
    int32_t playerId = -1;
    std::string setting;
    std::string challenge;
};

class GNPasswordAnswerMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNPasswordAnswerMessage, 55)
    void Serialise(CPodArchive& archive) override;

    int32_t playerClass = -255;
    int32_t playerId = -1;
    std::string proof;
};

class GNPasswordResultMessage : public GNMessage {
    GN_SESSION_MESSAGE(GNPasswordResultMessage, 56)
    static constexpr int32_t kAccepted = 0;
    // Another challenge follows, after a delay.
    static constexpr int32_t kWrong = 1;
    // Too many wrong answers: the host closes the connection.
    static constexpr int32_t kRefused = 2;

    void Serialise(CPodArchive& archive) override;

    int32_t playerClass = -255;
    int32_t playerId = -1;
    int32_t result = kWrong;
};

#undef GN_SESSION_MESSAGE

// Names every session message class so that each stays in the link and in the
// registry.
void RegisterGNSessionMessageClasses();
