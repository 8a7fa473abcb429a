// A peer's messages into the receiving end of a file transfer, its files in a
// folder of their own. Whatever the peer sends, nothing may appear outside that
// folder, nothing larger than the cap, and nothing that is not a plain file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "session/game/GNMemoryNetArchive.h"
#include "session/net/GNFileTransfer.h"
#include "session/net/NetConnection.h"

namespace {

// A connection that only counts what the receiver sends back: no threads.
class FuzzConnection : public NetServerConnection {
public:
    void Send(NetMessage*) override { ++acks; }
    void CloseTransport() override {}
    void WriteBytes(const uint8_t*, size_t) override {}
    int acks = 0;
};

struct Folders {
    Folders()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halberd-fuzz-receive-XXXXXX";
        root = mkdtemp(pattern.data());
        in = root + "/in";
        mkdir(in.c_str(), 0700);
    }
    // Each input leaves the folder empty.
    ~Folders()
    {
        rmdir(in.c_str());
        rmdir(root.c_str());
    }
    std::string root, in;
};

const Folders& GetFolders()
{
    static Folders folders;
    return folders;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Only plain files, under the cap, in the folder; the root holds the folder alone.
void CheckAndClear(const Folders& f)
{
    const auto top = Entries(f.root);
    if (top.size() != 1 || top[0] != "in")
        std::abort();
    for (const std::string& name : Entries(f.in)) {
        const std::string path = f.in + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<uint64_t>(st.st_size) > GNFileReceive::kMaxFileBytes)
            std::abort();
        unlink(path.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Folders& folders = GetFolders();
    RegisterNetMessageClasses();
    RegisterFileTransferMessageClasses();
    {
        FuzzConnection connection;
        std::unique_ptr<GNFileReceive> receive;
        GNMemoryInputNetReadArchive in(data, size, NetArchive::kConnectionVersion);
        for (int i = 0; i < 10000; ++i) {
            CPtr<NetMessage> message;
            try {
                in.TransferMessage(message);
            } catch (const std::exception&) {
                break;
            }
            if (!message)
                break;
            message->SetConnection(&connection);
            if (!receive) {
                auto* header = dynamic_cast<GNFileHeaderMessage*>(message.Get());
                // as the set-up does: a receiver for each begin header
                if (header && header->state == GNFileHeaderMessage::kBegin)
                    receive = std::make_unique<GNFileReceive>(*header, folders.in);
                continue;
            }
            receive->HandleMessage(*message);
            if (receive->IsFinished()) {
                CheckAndClear(folders);
                receive.reset();
            }
        }
    }
    CheckAndClear(folders);
    return 0;
}
