// Messages read from a peer's bytes as a connection's reader reads them, cut into
// deliveries where the input says, over every class of the registry. Any damage
// must end in an exception, never a crash, a hang or unbounded memory.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pod/PodBlob.h"
#include "session/game/GNActions.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/net/NetMessage.h"
#include "session/net/NetReadArchive.h"

namespace {

// Until the program has messages with every kind of field, this one has them.
class FuzzMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 250;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "FuzzMessage";
    static const NetClassImp<FuzzMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override
    {
        GNMessage::Serialise(archive);
        archive.Transfer(number);
        archive.TransferAsByte(small);
        archive.Transfer(text);
        int32_t count = static_cast<int32_t>(items.size());
        archive.TransferCount(count, 4);
        if (archive.IsLoading())
            items.assign(static_cast<size_t>(count), 0);
        for (int32_t& item : items)
            archive.Transfer(item);
        archive.TransferObject(blob);
        CPodPersistent* pointer = nullptr;
        archive.TransferPointer(pointer);
    }

    int32_t number = 0;
    int32_t small = 0;
    std::string text;
    std::vector<int32_t> items;
    CPodBlob blob;
};
const NetClassImp<FuzzMessage> FuzzMessage::s_netClass;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterNetMessageClasses();
    RegisterGNActionClasses();
    NetReadArchive in(nullptr, NetArchive::kConnectionVersion);
    in.SetWaiting(false);
    // Each delivery is a length byte and that many bytes.
    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        in.Append(data + at + 1, length);
        at += 1 + length;
    }
    for (;;) {
        CPtr<NetMessage> message;
        try {
            in.TransferQueuedMessage(message);
        } catch (const std::exception&) {
            break;
        }
        // what was read goes out again as a connection writes it
        std::vector<uint8_t> bytes;
        GNMemoryOutputNetWriteArchive out(bytes, NetArchive::kConnectionVersion);
        out.TransferMessage(message);
    }
    return 0;
}
