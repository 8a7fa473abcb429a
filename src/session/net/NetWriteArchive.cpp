/*
 * Passes a message's bytes on to the connection as they are produced; a null message writes
 * nothing, and measuring runs the message through a counting archive instead.
 */
#include "session/net/NetArchive.h"

#include "session/net/NetConnection.h"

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
