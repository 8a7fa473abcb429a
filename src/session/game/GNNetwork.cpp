#include "session/game/GNNetwork.h"

#include "app/documents/GameDocument.h"
#include "session/game/GNMemoryNetArchive.h"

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
    if (TheNetwork() == this)
        TheNetwork() = nullptr;
}

void GNNetwork::Stop()
{
    std::deque<CPtr<GNAction>> released;
    {
        ThreadResourceLock lock(m_actionLock, ThreadLockWait::Unstoppable);
        released.swap(m_actions);
    }
}

void GNNetwork::QueueAction(const CPtr<GNAction>& action)
{
    if (!action)
        return;
    ThreadResourceLock lock(m_actionLock, true);
    m_actions.push_back(action);
}

CPtr<GNAction> GNNetwork::PopNextAction()
{
    ThreadResourceLock lock(m_actionLock, true);
    if (m_actions.empty())
        return CPtr<GNAction>();
    CPtr<GNAction> action = m_actions.front();
    m_actions.pop_front();
    return action;
}

size_t GNNetwork::GetQueuedActionCount()
{
    ThreadResourceLock lock(m_actionLock, true);
    return m_actions.size();
}

GNSinglePlayerNetwork::GNSinglePlayerNetwork(bool savedGame) : m_savedGame(savedGame) { RegisterGNActionClasses(); }

GNSinglePlayerNetwork::~GNSinglePlayerNetwork()
{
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

CPtr<GNAction> GNSinglePlayerNetwork::Clone(GNAction& action)
{
    std::vector<uint8_t> buffer;
    {
        // Written as a whole message would be, without taking a reference to
        // the caller's object.
        GNMemoryOutputNetWriteArchive out(buffer);
        int32_t id = action.GetClassId();
        out.Transfer(id);
        action.Serialise(out);
    }
    GNMemoryInputNetReadArchive in(buffer);
    CPtr<NetMessage> message;
    in.TransferMessage(message);
    return CPtr<GNAction>(dynamic_cast<GNAction*>(message.Get()));
}
