#pragma once
// A file sent over a connection in numbered pieces of at most 128 bytes that the
// receiver acknowledges one by one, with at most ten unacknowledged. Both ends
// are message hooks bound to one connection and one transfer id, on the main
// thread. The receiver acts on what a peer sends, so it trusts nothing of it: one
// plain file name in its folder, a file of bounded size that appears only once
// whole, and never over a file that is there already.
#include <cstdint>
#include <string>

#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodBlob.h"
#include "session/net/NetHandler.h"
#include "session/net/NetMessage.h"

class NetConnection;

// Keeps the file-transfer classes in the link; connections call it.
void RegisterFileTransferMessageClasses();

class GNFileTransferMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 41;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "GNFileTransferMessage";
    static const NetClassImp<GNFileTransferMessage, false> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;

    int32_t transferId = 0;
};

class GNFileHeaderMessage : public GNFileTransferMessage {
public:
    static constexpr int32_t kNetClassId = 42;
    static constexpr int32_t kNetParentId = 41;
    static constexpr const char* kNetClassName = "GNFileHeaderMessage";
    static const NetClassImp<GNFileHeaderMessage> s_netClass;
    static constexpr uint8_t kBegin = 0;
    static constexpr uint8_t kEnd = 2;
    static constexpr uint8_t kKindFile = 2;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;

    uint8_t state = kBegin;
    uint8_t kind = kKindFile;
    std::string fileName;
};

class GNFileChunkMessage : public GNFileTransferMessage {
public:
    static constexpr int32_t kNetClassId = 43;
    static constexpr int32_t kNetParentId = 41;
    static constexpr const char* kNetClassName = "GNFileChunkMessage";
    static const NetClassImp<GNFileChunkMessage> s_netClass;
    static constexpr uint32_t kMaxBytes = 128;

    const NetClass& GetNetClass() const override { return s_netClass; }
    // A longer chunk read from a peer is invalid data.
    void Serialise(CPodArchive& archive) override;

    CPodBlob data;
};

class GNFileAckMessage : public GNFileTransferMessage {
public:
    static constexpr int32_t kNetClassId = 44;
    static constexpr int32_t kNetParentId = 41;
    static constexpr const char* kNetClassName = "GNFileAckMessage";
    static const NetClassImp<GNFileAckMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
};

class GNFileCancelMessage : public GNFileTransferMessage {
public:
    static constexpr int32_t kNetClassId = 45;
    static constexpr int32_t kNetParentId = 41;
    static constexpr const char* kNetClassName = "GNFileCancelMessage";
    static const NetClassImp<GNFileCancelMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
};

class GNFileRequestMessage : public GNMessage {
public:
    static constexpr int32_t kNetClassId = 40;
    static constexpr int32_t kNetParentId = 1;
    static constexpr const char* kNetClassName = "GNFileRequestMessage";
    static const NetClassImp<GNFileRequestMessage> s_netClass;

    const NetClass& GetNetClass() const override { return s_netClass; }
    void Serialise(CPodArchive& archive) override;

    uint8_t kind = 0;
    std::string fileName;
};

// What the two hooks share: they see only their connection's messages, and of
// the transfer messages only those of their own transfer.
class GNFileTransferHook : public NetMessageHook, public ZRSubject {
public:
    GNFileTransferHook(NetConnection* connection, int32_t transferId)
        : m_connection(connection), m_transferId(transferId)
    {
    }
    bool HandleMessage(NetMessage& message) override;

    NetConnection* GetConnection() const { return m_connection; }
    int32_t GetTransferId() const { return m_transferId; }

protected:
    NetConnection* m_connection;
    int32_t m_transferId;
};

class GNFileSend : public GNFileTransferHook {
public:
    static constexpr int kFileSent = 89001;
    static constexpr int32_t kWindow = 10;

    // Takes the next transfer id of the program.
    explicit GNFileSend(NetConnection* connection);
    ~GNFileSend() override;

    // Starts sending; a file that cannot be opened ends the send silently.
    void SendFile(const std::string& path);
    bool SendNextChunk();
    bool OnMessage(NetMessage& message) override;

    int32_t GetSentCount() const { return m_sent; }
    int32_t GetAcknowledgedCount() const { return m_acknowledged; }

private:
    void CloseFile();

    int m_fd = -1;
    bool m_atEnd = false;
    int32_t m_sent = 0;
    int32_t m_acknowledged = 0;
};

class GNFileReceive : public GNFileTransferHook {
public:
    static constexpr int kFileReceived = 89003;
    // A larger file is not taken.
    static constexpr uint64_t kMaxFileBytes = 64ull << 20;

    // Opens the target in the folder (the current folder when empty).
    explicit GNFileReceive(const GNFileHeaderMessage& beginHeader, std::string folder = {});
    // A file not received whole leaves nothing behind.
    ~GNFileReceive() override;

    bool OnMessage(NetMessage& message) override;

    // The one file name a peer's name may become, or empty when it is none: its
    // last component (folders and drive dropped), a plain name.
    static std::string SafeFileName(const std::string& name);

    // Tests and the fuzz target lower the cap.
    void SetMaxFileBytes(uint64_t bytes) { m_maxBytes = bytes; }

    // The file written whole, once the end header has come.
    const std::string& GetReceivedPath() const { return m_receivedPath; }

private:
    void Open(const std::string& name);
    void Discard();
    bool Complete();

    std::string m_folder;
    std::string m_target;
    std::string m_temporary;
    std::string m_receivedPath;
    int m_fd = -1;
    uint64_t m_bytes = 0;
    uint64_t m_maxBytes = kMaxFileBytes;
    bool m_failed = false;
};
