/*
 * Holds the program's one current session, its locked action queue, the halt after a lost
 * connection and the whole single-player session. Actions are copied through the message encoding,
 * queued under the lock and popped by the game loop without waiting. A lost connection either ends
 * and saves the game at once or leaves a mark that the game thread turns into a main-thread event
 * when its granted minutes run out. Single-player start runs in a fixed order: choose, load,
 * prepare, apply.
 */
#include "session/game/GNNetwork.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/documents/GameDocument.h"
#include "app/documents/GameSpeedManager.h"
#include "app/documents/Win32GameDocument.h"
#include "app/testing/FileTypes.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRAlert.h"
#include "foundation/base/NetEventQueue.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "frontend/FGSaveInProgress.h"
#include "scenario/model/ScenScenario.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/game/GNNewSelectionDialog.h"
#include "session/game/GNSendOrdersAction.h"
#include "session/game/GNSessionMessages.h"

namespace {

GNNetwork*& TheNetwork()
{
    static GNNetwork* network = nullptr;
    return network;
}

} // namespace

GNNetwork* GetGameNetwork() { return TheNetwork(); }

GNNetwork::GNNetwork() { TheNetwork() = this; }

GNNetwork::~GNNetwork()
{
    // Queued halt events hold a reference to this session, so they must go before it does.
    NetEventQueue::RemoveEvents(this);
    // A session created later has already taken the place and must stay registered.
    if (TheNetwork() == this)
        TheNetwork() = nullptr;
}

std::string GNNetwork::GetLostConnectionSavePath() const
{
    if (!m_lostConnectionSavePath.empty())
        return m_lostConnectionSavePath;
    return (std::filesystem::path(Win32ScenarioDocument::GetProgramFolder()) / "Saved Games" / "Connection Lost.hbg")
        .string();
}

// Carries a pending halt from the game thread to the main thread, reading the document and text
// from the session when it is dispatched.
class GNNetwork::HaltEvent : public NetEvent {
public:
    explicit HaltEvent(GNNetwork& network) : m_network(network) {}
    void Dispatch() override
    {
        GameDocument* document = m_network.m_haltDocument;
        m_network.m_haltDocument = nullptr;
        // Nothing when the document has gone meanwhile (the player left).
        if (document && m_network.HasGameDocument() && m_network.GetGameDocument() == document)
            m_network.HaltAndSave(*document, m_network.m_haltText);
    }
    // Compares addresses as GNNetwork, the same type the destructor passes to RemoveEvents.
    bool Concerns(void* argument) const override { return argument == &m_network; }

private:
    GNNetwork& m_network;
};

bool GNNetwork::EndGameAfterLostConnection(GameDocument& document, const char* text)
{
    // A halt already pending counts as handled, so a second report of the loss neither replaces it
    // nor saves twice.
    if (document.IsGameEnded() || document.IsClosing() || m_haltDocument)
        return true;
    const ScenScenario* scenario = document.GetScenario();
    if (document.IsGameRunning() && scenario && !scenario->IsGameOver() && HasGrantedMinutes()) {
        // Document and text are stored before the atomic flag is raised, because the flag is what
        // lets the game thread post the event that reads them.
        m_haltDocument = &document;
        m_haltText = text;
        m_halting = true;
        // The lost machine's last speed, or a pause, would hold the game.
        if (GameSpeedManager* speeds = document.GetSpeedManager())
            speeds->SetEverySpeed(GameSpeedManager::kMaxSpeed);
        return true;
    }
    return HaltAndSave(document, text);
}

void GNNetwork::OnGrantsUsed()
{
    // The exchange lets one caller through: if the game thread asks for a minute three times
    // without a grant, only the first posts an event.
    if (m_halting.exchange(false))
        NetEventQueue::Post(std::make_unique<HaltEvent>(*this));
}

bool GNNetwork::HaltAndSave(GameDocument& document, const char* text)
{
    // Tested again because the game may have ended between the posting of the event and its
    // dispatch.
    if (document.IsGameEnded() || document.IsClosing())
        return true;
    // The end pauses the local game and waits until the game thread has taken
    // the pause, so the save below sees no minute half run.
    document.EndGame(text);
    // A player who is leaving gets no save, and this counts as success.
    if (document.IsPlayerLeaving())
        return true;
    FGSaveInProgress::Scope saving;
    const std::string path = GetLostConnectionSavePath();
    // A failure to create the folder is not reported here; the save's own result decides.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Cleared so that an earlier, unrelated error cannot supply the text of the warning.
    errno = 0;
    if (document.SaveGame(path))
        return true;
    ZRWarning warning(std::string("Failed trying to save game: ") + std::strerror(errno));
    return false;
}

void GNNetwork::Stop()
{
    // Declared outside the locked block, so the actions are released after the lock is given up.
    std::deque<CPtr<GNAction>> released;
    {
        ThreadResourceLock lock(m_actionLock, ThreadLockWait::Unstoppable);
        released.swap(m_actions);
        m_actionCount.store(0, std::memory_order_release);
    }
}

void GNNetwork::QueueAction(const CPtr<GNAction>& action)
{
    if (!action)
        return;
    ThreadResourceLock lock(m_actionLock, true);
    m_actions.push_back(action);
    // Updated under the lock with every change to the list, since PopNextAction reads the count
    // without it.
    m_actionCount.store(m_actions.size(), std::memory_order_release);
}

CPtr<GNAction> GNNetwork::PopNextAction()
{
    if (m_actionCount.load(std::memory_order_acquire) == 0)
        return CPtr<GNAction>();
    // Built without taking the lock; TryLock with a zero wait then takes it or gives up at once.
    ThreadResourceLock lock(m_actionLock, false);
    if (!lock.TryLock(0))
        return CPtr<GNAction>();
    CPtr<GNAction> action;
    // Tested again because Stop may have emptied the list after the count was read.
    if (!m_actions.empty()) {
        action = m_actions.front();
        m_actions.pop_front();
        m_actionCount.store(m_actions.size(), std::memory_order_release);
    }
    return action;
}

size_t GNNetwork::GetQueuedActionCount()
{
    ThreadResourceLock lock(m_actionLock, true);
    return m_actions.size();
}

namespace {

SavedGameFileChooser& SavedGameChooser()
{
    static SavedGameFileChooser chooser = &ChooseFileToOpen;
    return chooser;
}

constexpr int kSavedGameFileKind = 3;

} // namespace

void SetSavedGameFileChooser(SavedGameFileChooser chooser) { SavedGameChooser() = std::move(chooser); }

bool ChooseGameFile(bool savedGame, std::string& path)
{
    // A reference to the shared flag, so each assignment below also publishes the result: it stays
    // set after a successful choice and blocks another chooser until the caller clears it.
    bool& chosen = GameFileChosenFlag();
    if (chosen)
        return false;
    if (savedGame) {
        path.clear();
        const SavedGameFileChooser& chooser = SavedGameChooser();
        chosen = chooser && chooser(path, "Choose a saved game to play", kSavedGameFileKind);
        return chosen;
    }
    GNNewSelectionDialog dialog(nullptr);
    chosen = dialog.DoModal();
    if (chosen)
        dialog.GetChosenPath(path);
    return chosen;
}

GNSinglePlayerNetwork::GNSinglePlayerNetwork(bool savedGame)
{
    m_settings.multiplayer = false;
    m_settings.savedGame = savedGame;
    RegisterGNActionClasses();
    RegisterGNSessionMessageClasses();
}

bool GNSinglePlayerNetwork::ChooseGame(std::string& path)
{
    if (m_hasPreset) {
        path = m_presetFile;
        return true;
    }
    return ChooseGameFile(m_settings.savedGame, path);
}

bool GNSinglePlayerNetwork::Start()
{
    try {
        std::string path;
        const bool chosen = ChooseGame(path);
        // Cleared whatever the answer, or the next ChooseGameFile would return false without
        // asking.
        GameFileChosenFlag() = false;
        if (!chosen)
            return false;
        TestRunHarness::GetInstance().OnScenarioChosen(path);
        {
            // The block closes the working window before any set-up dialog appears.
            ZRWorkingWindowDisplay working("Halberd", "Loading scenario...");
            m_document.reset();
            if (m_settings.savedGame)
                m_document = CreateGameDocumentForSavedGame(path, m_settings.multiplayer ? 2 : 1);
            else
                m_document = CreateGameDocumentForScenario(path);
        }
        ScenScenario* scenario = m_document ? m_document->GetScenario() : nullptr;
        if (!scenario)
            throw ZRException("The scenario could not be opened.");
        // A cancelled dialog throws the silent exception, which ends in the handler below: false,
        // with no message.
        GNGameSettings::PrepareSinglePlayer(*scenario, m_settings);
        // Saved after the dialog, so the player's choice becomes the default of the next new game.
        if (!m_settings.savedGame)
            m_settings.options.SaveOrdersDelay();
        m_settings.Apply(*m_document);
        return true;
    } catch (const ZRException& failure) {
        if (!failure.IsSilent())
            ZRAlert alert(failure.what());
        return false;
    }
}

GNSinglePlayerNetwork::~GNSinglePlayerNetwork()
{
    // A running game is stopped before its document is deleted.
    if (m_document && m_document->IsGameRunning())
        m_document->StopGame();
    m_document.reset();
}

void GNSinglePlayerNetwork::Stop()
{
    GNNetwork::Stop();
    if (!m_document)
        return;
    if (m_document->IsGameRunning())
        m_document->StopGame();
    m_document.reset();
}

void GNSinglePlayerNetwork::SubmitAction(GNAction& action)
{
    if (CPtr<GNAction> copy = Clone(action))
        QueueAction(copy);
}

void GNSinglePlayerNetwork::SetGameDocument(std::unique_ptr<GameDocument> document)
{
    m_document = std::move(document);
}

CPtr<GNAction> GNSinglePlayerNetwork::Clone(GNAction& action, int32_t version)
{
    std::vector<uint8_t> buffer;
    {
        // Written as a whole message would be, without taking a reference to
        // the caller's object.
        GNMemoryOutputNetWriteArchive out(buffer, version);
        // The class id goes first, then the content: the layout TransferMessage expects when it
        // builds the new object.
        int32_t id = action.GetClassId();
        out.Transfer(id);
        action.Serialise(out);
    }
    GNMemoryInputNetReadArchive in(buffer, version);
    CPtr<NetMessage> message;
    in.TransferMessage(message);
    // Null when the object read back is not an action, in which case SubmitAction queues nothing.
    return CPtr<GNAction>(dynamic_cast<GNAction*>(message.Get()));
}
