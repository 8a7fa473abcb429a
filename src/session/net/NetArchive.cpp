#include "session/net/NetArchive.h"

#include "session/net/NetConnection.h"

void NetArchive::WriteWholeMessage(NetMessage& message)
{
    int32_t id = message.GetClassId();
    Transfer(id);
    message.Serialise(*this);
}

void NetArchive::ReadWholeMessage(CPtr<NetMessage>& message)
{
    const NetClassRegistry& registry = m_registry ? *m_registry : GetNetClassRegistry();
    int32_t id = 0;
    Transfer(id);
    if (!registry.IsRegistered(id))
        throw NetUnregisteredMessageException(id);
    uint32_t marker = 0;
    Transfer(marker);
    if (marker != GNMessage::kMarker)
        throw NetDataErrorException();
    // Held before its fields are read, so a failing field releases it.
    message = registry.CreateMessage(id);
    message->Serialise(*this);
}

void NetWriteArchive::TransferBytes(void* buffer, int length)
{
    if (length > 0)
        GetConnection()->WriteBytes(static_cast<const uint8_t*>(buffer), static_cast<size_t>(length));
}

void NetWriteArchive::TransferMessage(CPtr<NetMessage>& message)
{
    if (message)
        WriteWholeMessage(*message);
}

size_t MeasureNetMessage(NetMessage& message, int32_t version)
{
    NetMeasureArchive archive(version);
    archive.Measure(message);
    return archive.GetCount();
}
