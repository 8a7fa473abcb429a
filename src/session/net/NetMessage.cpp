/*
 * Keeps the table that turns a message class id into a new message, and the descriptors that fill
 * it. A descriptor enters the table in its constructor and leaves it in its destructor, so for the
 * static ones this happens at program start and exit. CreateMessage then looks up the id and calls
 * the descriptor's Create.
 */
#include "session/net/NetMessage.h"

#include "foundation/pod/PodArchive.h"

namespace {
// Zero before any constructor runs, so the first class to register makes it.
NetClassRegistry* g_registry = nullptr;
} // namespace

// 4 * 16777216 + 1 * 65536 + 235 = 67174635.
const int32_t kGNVersion = MakeGNVersion(4, 1, 235);
const int32_t kGNOldestVersion = MakeGNVersion(4, 1, 235);

// None of these three can be created by id: GNMessage has id 1 and is registered, but its Create
// gives null; the other two have negative ids and stay out of the table.
const NetClassImp<GNMessage, false> GNMessage::s_netClass;
const NetClassImp<NetSystemMessage, false> NetSystemMessage::s_netClass;
const NetClassImp<NetDisconnectMessage, false> NetDisconnectMessage::s_netClass;

int32_t NetMessage::GetClassId() const { return GetNetClass().GetId(); }

void GNMessage::Serialise(CPodArchive& archive)
{
    // Loading reads nothing: the reader took the marker before making the message.
    if (archive.IsStoring()) {
        uint32_t marker = kMarker;
        archive.Transfer(marker);
    }
}

NetClass::NetClass(const char* name, int32_t id, int32_t parentId, NetClassRegistry& registry)
    : m_name(name), m_id(id), m_parentId(parentId), m_registry(registry)
{
    // Add just stores the address. Create must not be called from here, as the derived descriptor
    // is not yet constructed.
    if (m_id >= 0)
        m_registry.Add(*this);
}

NetClass::~NetClass()
{
    if (m_id >= 0)
        m_registry.Remove(*this);
}

void NetClassRegistry::Add(NetClass& descriptor)
{
    const size_t id = static_cast<size_t>(descriptor.GetId());
    // Grows with room to spare: id 1 in an empty table makes 11 slots, 0 to 10, with null in the
    // unused ones.
    if (id >= m_table.size())
        m_table.resize(id + 10, nullptr);
    m_table[id] = &descriptor;
    ++m_count;
}

void NetClassRegistry::Remove(NetClass& descriptor)
{
    const size_t id = static_cast<size_t>(descriptor.GetId());
    if (id < m_table.size() && m_table[id] == &descriptor) {
        m_table[id] = nullptr;
        if (--m_count == 0 && m_destroyWhenEmpty) {
            // Cleared before the delete, so a later GetNetClassRegistry makes a new registry
            // instead of returning a dead one. Nothing may touch a member after the delete.
            if (g_registry == this)
                g_registry = nullptr;
            delete this;
        }
    }
}

bool NetClassRegistry::IsRegistered(int32_t id) const
{
    return id >= 0 && static_cast<size_t>(id) < m_table.size() && m_table[static_cast<size_t>(id)] != nullptr;
}

NetMessage* NetClassRegistry::CreateMessage(int32_t id) const
{
    if (!IsRegistered(id))
        throw NetUnregisteredMessageException(id);
    NetMessage* message = m_table[static_cast<size_t>(id)]->Create();
    if (!message)
        throw NetAbstractMessageException(id);
    return message;
}

NetClassRegistry& GetNetClassRegistry()
{
    if (!g_registry)
        g_registry = new NetClassRegistry(true);
    return *g_registry;
}

void RegisterNetMessageClasses()
{
    // Each class of the program is named here; naming it keeps its descriptor,
    // and with it the class, in the link.
    static const NetClass* const classes[] = {
        &NetDisconnectMessage::s_netClass,
        &NetSystemMessage::s_netClass,
        &GNMessage::s_netClass,
    };
    (void)classes;
}
