#pragma once
// Network messages, their class descriptors and the program's registry of them.
// A message travels as its class id, the marker and its fields; a receiver makes
// the message only through the registry.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pod/PodPersistent.h"
#include "session/net/NetException.h"

class CPodArchive;
class NetClass;
class NetClassRegistry;
class NetConnection;

class NetMessage : public CReferenceCounter {
public:
    NetMessage() = default;
    ~NetMessage() override = default;

    virtual const NetClass& GetNetClass() const = 0;
    virtual void Serialise(CPodArchive& archive) = 0;

    int32_t GetClassId() const;
    // The connection it arrived on; none for a message made here.
    NetConnection* GetConnection() const { return m_connection; }
    void SetConnection(NetConnection* connection) { m_connection = connection; }

private:
    NetConnection* m_connection = nullptr;
};

class NetClass {
public:
    // An id of 0 or more enters the registry; local (negative) ids never do.
    NetClass(const char* name, int32_t id, int32_t parentId, NetClassRegistry& registry);
    NetClass(const NetClass&) = delete;
    NetClass& operator=(const NetClass&) = delete;
    virtual ~NetClass();

    // A new message with no reference yet, or null for an abstract class.
    virtual NetMessage* Create() const = 0;

    int32_t GetId() const { return m_id; }
    int32_t GetParentId() const { return m_parentId; }
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
    int32_t m_id;
    int32_t m_parentId;
    NetClassRegistry& m_registry;
};

class NetClassRegistry {
public:
    // With destroyWhenEmpty the registry deletes itself when its last class leaves.
    explicit NetClassRegistry(bool destroyWhenEmpty = false) : m_destroyWhenEmpty(destroyWhenEmpty) {}
    NetClassRegistry(const NetClassRegistry&) = delete;
    NetClassRegistry& operator=(const NetClassRegistry&) = delete;

    void Add(NetClass& descriptor);
    void Remove(NetClass& descriptor);
    bool IsRegistered(int32_t id) const;
    // Throws NetUnregisteredMessageException or NetAbstractMessageException.
    NetMessage* CreateMessage(int32_t id) const;

    size_t GetTableSize() const { return m_table.size(); }
    const NetClass* Find(int32_t id) const { return IsRegistered(id) ? m_table[static_cast<size_t>(id)] : nullptr; }
    int32_t GetCount() const { return m_count; }

private:
    bool m_destroyWhenEmpty;
    int32_t m_count = 0;
    std::vector<NetClass*> m_table;
};

// The program's registry, made on first use.
NetClassRegistry& GetNetClassRegistry();

// Refers to every message class of the program, so that none is left out of the
// link; run before the first connection (connections call it).
void RegisterNetMessageClasses();

class NetBadMessageIDException : public NetException {
public:
    int32_t GetId() const { return m_id; }

protected:
    NetBadMessageIDException(const char* text, int32_t id)
        : NetException(std::string(text) + "   Message ID " + std::to_string(id)), m_id(id)
    {
    }

private:
    int32_t m_id;
};

class NetUnregisteredMessageException : public NetBadMessageIDException {
public:
    explicit NetUnregisteredMessageException(int32_t id)
        : NetBadMessageIDException("An unknown network message was received:", id)
    {
    }
};

class NetAbstractMessageException : public NetBadMessageIDException {
public:
    explicit NetAbstractMessageException(int32_t id)
        : NetBadMessageIDException("An network message was received which cannot be created:", id)
    {
    }
};

// The descriptor of one message class T: T::kNetClassId, T::kNetParentId and
// T::kNetClassName, and whether T can be made on receipt.
template <class T, bool Creatable = true>
class NetClassImp : public NetClass {
public:
    NetClassImp() : NetClass(T::kNetClassName, T::kNetClassId, T::kNetParentId, GetNetClassRegistry()) {}
    explicit NetClassImp(NetClassRegistry& registry)
        : NetClass(T::kNetClassName, T::kNetClassId, T::kNetParentId, registry)
    {
    }

    NetMessage* Create() const override
    {
        if constexpr (Creatable)
            return new T;
        else
            return nullptr;
    }
};

// Versions of the hello handshake: major, minor and build in 8, 8 and 16 bits.
constexpr int32_t MakeGNVersion(int32_t major, int32_t minor, int32_t build)
{
    return major * (1 << 24) + minor * (1 << 16) + build;
}
extern const int32_t kGNVersion;
extern const int32_t kGNOldestVersion;

// The base of every message that is sent: it writes the marker before the fields.
class GNMessage : public NetMessage {
public:
    static constexpr int32_t kNetClassId = 1;
    static constexpr int32_t kNetParentId = 0;
    static constexpr const char* kNetClassName = "GNMessage";
    static constexpr uint32_t kMarker = 0xfeedcaff;
    static const NetClassImp<GNMessage, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;
};

// Local messages: never sent, never read.
class NetSystemMessage : public NetMessage {
public:
    static constexpr int32_t kNetClassId = -100;
    static constexpr int32_t kNetParentId = 0;
    static constexpr const char* kNetClassName = "NetSystemMessage";
    static const NetClassImp<NetSystemMessage, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive&) override {}
};

// Handed to a connection's owner when the connection has closed.
class NetDisconnectMessage : public NetSystemMessage {
public:
    static constexpr int32_t kNetClassId = -101;
    static constexpr int32_t kNetParentId = -100;
    static constexpr const char* kNetClassName = "NetDisconnectMessage";
    static const NetClassImp<NetDisconnectMessage, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive&) override {}
};
