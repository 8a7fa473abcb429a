/*
 * Frames a message as its class id followed by what its Serialise writes; reading checks the id
 * and then the marker before the registry creates an object whose Serialise takes the remaining
 * fields.
 */
#include "session/net/NetArchive.h"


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
