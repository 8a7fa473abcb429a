#pragma once
// The network archives: a CPodArchive with the data version it was made with and
// no database of its own, so pointers resolve only in a database that a caller
// sets for one value with TransferObject. A message travels as its class id, the
// marker and its fields; received bytes become a message only through the registry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodPersistent.h"
#include "session/net/NetMessage.h"

class NetConnection;

class NetArchive : public CPodArchive {
public:
    // Connections write and read with a version above every stored one, so each
    // Serialise takes its newest layout.
    static constexpr int32_t kConnectionVersion = 999999;

    int32_t GetVersion() override { return m_version; }
    // Network text goes out as it is.
    void FilterText(std::string&) override {}

    NetConnection* GetConnection() const { return m_connection; }

    // Writes the holder's message, or reads one into the holder.
    virtual void TransferQueuedMessage(CPtr<NetMessage>& holder) { TransferMessage(holder); }
    // One whole message: class id, marker, fields. Reading throws
    // NetUnregisteredMessageException before the marker, NetDataErrorException for
    // a wrong marker and NetAbstractMessageException before any field.
    virtual void TransferMessage(CPtr<NetMessage>& message) = 0;

    // The registry that reading makes messages from: the program's unless set.
    void SetRegistry(const NetClassRegistry& registry) { m_registry = &registry; }

protected:
    NetArchive(bool storing, NetConnection* connection, int32_t version)
        : CPodArchive(storing), m_connection(connection), m_version(version)
    {
    }

    // The common halves of TransferMessage.
    void WriteWholeMessage(NetMessage& message);
    void ReadWholeMessage(CPtr<NetMessage>& message);

private:
    NetConnection* m_connection;
    int32_t m_version;
    const NetClassRegistry* m_registry = nullptr;
};

// Storing: each primitive goes straight to the connection's transport.
class NetWriteArchive : public NetArchive {
public:
    NetWriteArchive(NetConnection& connection, int32_t version) : NetArchive(true, &connection, version) {}

    void TransferBytes(void* buffer, int length) override;
    void TransferMessage(CPtr<NetMessage>& message) override;
};

// Storing into nothing: counts the bytes that a message would take on the wire.
class NetMeasureArchive : public NetArchive {
public:
    explicit NetMeasureArchive(int32_t version) : NetArchive(true, nullptr, version) {}

    void TransferBytes(void*, int length) override
    {
        if (length > 0)
            m_count += static_cast<size_t>(length);
    }
    void TransferMessage(CPtr<NetMessage>& message) override
    {
        if (message)
            WriteWholeMessage(*message);
    }
    void Measure(NetMessage& message) { WriteWholeMessage(message); }
    size_t GetCount() const { return m_count; }

private:
    size_t m_count = 0;
};

// The bytes of a message on the wire at a data version.
size_t MeasureNetMessage(NetMessage& message, int32_t version);
