/*
 * Moves one file over a connection. SendFile announces it with a begin header and fills the window
 * of ten chunks; while the file is open, acknowledgements reaching OnMessage pull out more, and
 * the end header follows the last chunk. The receiver writes to a temporary file, acknowledges
 * chunks, and links the file to its real name when the end header comes. On both sides a negative
 * m_fd means that nothing is open.
 */
#include "session/net/GNFileTransfer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodArchive.h"
#include "platform/system.h"
#include "session/net/NetConnection.h"
#include "session/net/NetException.h"

const NetClassImp<GNFileTransferMessage, false> GNFileTransferMessage::s_netClass;
const NetClassImp<GNFileHeaderMessage> GNFileHeaderMessage::s_netClass;
const NetClassImp<GNFileChunkMessage> GNFileChunkMessage::s_netClass;
const NetClassImp<GNFileAckMessage> GNFileAckMessage::s_netClass;
const NetClassImp<GNFileCancelMessage> GNFileCancelMessage::s_netClass;
const NetClassImp<GNFileRequestMessage> GNFileRequestMessage::s_netClass;

void RegisterFileTransferMessageClasses()
{
    static const NetClass* const classes[] = {
        &GNFileRequestMessage::s_netClass, &GNFileTransferMessage::s_netClass, &GNFileHeaderMessage::s_netClass,
        &GNFileChunkMessage::s_netClass,   &GNFileAckMessage::s_netClass,      &GNFileCancelMessage::s_netClass,
    };
    (void)classes;
}

void GNFileTransferMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(transferId);
}

void GNFileHeaderMessage::Serialise(CPodArchive& archive)
{
    GNFileTransferMessage::Serialise(archive);
    archive.Transfer(state);
    archive.Transfer(kind);
    archive.Transfer(fileName);
}

void GNFileChunkMessage::Serialise(CPodArchive& archive)
{
    GNFileTransferMessage::Serialise(archive);
    archive.TransferObject(data);
    // 128 bytes pass and 129 throw; on the reader thread the exception ends reading for the whole
    // connection.
    if (archive.IsLoading() && data.GetSize() > kMaxBytes)
        throw NetDataErrorException();
}

void GNFileRequestMessage::Serialise(CPodArchive& archive)
{
    GNMessage::Serialise(archive);
    archive.Transfer(kind);
    archive.Transfer(fileName);
}

bool GNFileTransferHook::HandleMessage(NetMessage& message)
{
    if (message.GetConnection() != m_connection)
        return false;
    if (auto* transfer = dynamic_cast<GNFileTransferMessage*>(&message); transfer && transfer->transferId != m_transferId)
        return false;
    return NetMessageHandler::HandleMessage(message);
}

namespace {

// Each program counts from 0, so a send and a receive on one connection can share an id. They stay
// apart because the sender acts on acknowledgements and the receiver on headers and chunks.
int32_t g_nextTransferId = 0;

template <class T>
CPtr<T> MakeTransferMessage(int32_t id)
{
    CPtr<T> m(new T);
    m->transferId = id;
    return m;
}

} // namespace

GNFileSend::GNFileSend(NetConnection* connection) : GNFileTransferHook(connection, g_nextTransferId++) {}

GNFileSend::~GNFileSend() { CloseFile(); }

void GNFileSend::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void GNFileSend::SendFile(const std::string& path)
{
    m_fd = platform::OpenRegularFile(platform::ToNativePath(path));
    if (m_fd < 0) {
        Finish();
        return;
    }
    CPtr<GNFileHeaderMessage> header = MakeTransferMessage<GNFileHeaderMessage>(m_transferId);
    header->state = GNFileHeaderMessage::kBegin;
    header->kind = GNFileHeaderMessage::kKindFile;
    std::string title;
    header->fileName = GetFileTitle(path, title) ? title : path;
    m_connection->Send(header.Get());
    while (SendNextChunk()) {
    }
}

bool GNFileSend::SendNextChunk()
{
    // The window is tested first, so the end header waits for room too: with 10 sent and 0
    // acknowledged nothing goes, and the first acknowledgement (10 < 11) lets one message out.
    if (m_sent >= m_acknowledged + kWindow || m_fd < 0)
        return false;
    if (m_atEnd) {
        CloseFile();
        CPtr<GNFileHeaderMessage> header = MakeTransferMessage<GNFileHeaderMessage>(m_transferId);
        header->state = GNFileHeaderMessage::kEnd;
        header->kind = GNFileHeaderMessage::kKindFile;
        m_connection->Send(header.Get());
        return false;
    }
    uint8_t buffer[GNFileChunkMessage::kMaxBytes];
    size_t got = 0;
    // A read may return less than asked, so the loop fills the buffer and only the last chunk is
    // short: 300 bytes go as 128, 128 and 44. A file of 256 bytes ends with an empty third chunk,
    // and an empty file sends one empty chunk, whose acknowledgement completes the send.
    while (got < sizeof buffer) {
        const ssize_t n = ::read(m_fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // the end, or a file that cannot be read further: what there was is sent
            m_atEnd = true;
            break;
        }
        got += static_cast<size_t>(n);
    }
    CPtr<GNFileChunkMessage> chunk = MakeTransferMessage<GNFileChunkMessage>(m_transferId);
    chunk->data.Set(buffer, static_cast<uint32_t>(got));
    m_connection->Send(chunk.Get());
    // Headers are not counted, because the receiver acknowledges chunks only.
    ++m_sent;
    return true;
}

bool GNFileSend::OnMessage(NetMessage& message)
{
    if (message.GetClassId() == GNFileAckMessage::kNetClassId) {
        ++m_acknowledged;
        // An open file still has chunks or its end header to send; once it is closed, the send is
        // complete when the two counts meet.
        if (m_fd >= 0) {
            while (SendNextChunk()) {
            }
        } else if (m_acknowledged == m_sent && !IsFinished()) {
            Notify(kFileSent, this);
            Finish();
        }
        return true;
    }
    if (message.GetClassId() == NetDisconnectMessage::kNetClassId)
        Finish();
    return false;
}

namespace {

// Every temporary file of a receive in a folder: what a killed program left is
// recognised by its lock being free.
std::string TemporaryPattern(const std::string& folder) { return folder + "/.received-XXXXXX"; }

// The parameter is unsigned so that bytes from 128 up, as in UTF-8 names, pass the first test
// instead of turning negative.
bool IsPlainNameCharacter(unsigned char c)
{
    return c >= 32 && c != 127 && c != '*' && c != '?' && c != '"' && c != '<' && c != '>' && c != '|';
}

} // namespace

// Scans back to the last separator or colon, so "C:dir/a.txt" gives "a.txt", then takes or refuses
// that part without repairing it: ".a", "a.txt." and "a?b" give an empty string, as does a name
// over 200 bytes.
std::string GNFileReceive::SafeFileName(const std::string& name)
{
    size_t start = name.size();
    while (start > 0 && !platform::IsPathSeparator(name[start - 1]) && name[start - 1] != ':')
        --start;
    std::string last = name.substr(start);
    if (!platform::IsSafePathComponent(last) || last.size() > 200)
        return {};
    for (unsigned char c : last)
        if (!IsPlainNameCharacter(c))
            return {};
    // names that only blanks and dots tell apart, or hidden ones
    if (last.front() == '.' || last.back() == ' ' || last.back() == '.')
        return {};
    return last;
}

GNFileReceive::GNFileReceive(const GNFileHeaderMessage& beginHeader, std::string folder)
    : GNFileTransferHook(beginHeader.GetConnection(), beginHeader.transferId), m_folder(std::move(folder))
{
    if (m_folder.empty())
        m_folder = platform::GetCurrentDirectory();
    // one file per connection: a peer that sends more gets nothing written
    if (m_connection && !m_connection->TakeFileTransfer())
        m_failed = true;
    else
        Open(beginHeader.fileName);
}

GNFileReceive::~GNFileReceive() { Discard(); }

// May be called repeatedly. After a successful Complete it removes only the temporary name; the
// data stays under the target name that link gave it.
void GNFileReceive::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void GNFileReceive::Open(const std::string& name)
{
    Discard();
    m_bytes = 0;
    m_target.clear();
    const std::string safe = SafeFileName(name);
    // A name that is none, or a file that is there already (in any letter case), is not written.
    m_failed = safe.empty() || m_folder.empty() || platform::FindCaseInsensitive(m_folder, safe).has_value();
    if (m_failed)
        return;
    platform::RemoveStaleTemporaries(TemporaryPattern(m_folder));
    std::string pattern = TemporaryPattern(m_folder);
    m_fd = platform::CreateLockedTemporary(pattern);
    if (m_fd < 0) {
        m_failed = true;
        return;
    }
    // Recorded only once the file exists, so Discard unlinks nothing that was not created here.
    m_temporary = pattern;
    m_target = m_folder + "/" + safe;
}

bool GNFileReceive::Complete()
{
    if (m_failed || m_fd < 0)
        return false;
    // Both calls run even if the flush fails, so the descriptor is closed once and Discard finds
    // -1. The name is then looked up again, since a file may have appeared after Open; for folder
    // "in" and target "in/a.txt" it starts at position 3. On failure the caller's Discard removes
    // the temporary.
    const bool flushed = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!flushed || !closed)
        return false;
    // appears whole and replaces nothing: the link fails when the name is taken
    if (platform::FindCaseInsensitive(m_folder, m_target.substr(m_folder.size() + 1)).has_value() ||
        ::link(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    m_receivedPath = m_target;
    return true;
}

bool GNFileReceive::OnMessage(NetMessage& message)
{
    if (auto* header = dynamic_cast<GNFileHeaderMessage*>(&message)) {
        if (header->state == GNFileHeaderMessage::kBegin && !m_failed) {
            Open(header->fileName);
        } else if (header->state != GNFileHeaderMessage::kBegin) {
            // Any state but begin ends the transfer, and only kEnd tries to complete it; a state
            // of 1 drops the data.
            const bool whole = header->state == GNFileHeaderMessage::kEnd && Complete();
            Discard();
            Finish();
            if (whole)
                Notify(kFileReceived, this);
        }
        return true;
    }
    if (auto* chunk = dynamic_cast<GNFileChunkMessage*>(&message)) {
        const uint32_t size = chunk->data.GetSize();
        // The total may reach the cap exactly: 524288 full chunks make 64 MiB and pass, one byte
        // more fails. The chunk size is tested here too because a chunk from an in-process peer
        // has not been through Serialise.
        if (size > GNFileChunkMessage::kMaxBytes || m_bytes + size > m_maxBytes) {
            m_failed = true;
            Discard();
        }
        if (!m_failed && m_fd >= 0 && size > 0) {
            const uint8_t* p = chunk->data.GetData();
            size_t left = size;
            while (left > 0) {
                const ssize_t n = ::write(m_fd, p, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    m_failed = true;
                    Discard();
                    break;
                }
                p += n;
                left -= static_cast<size_t>(n);
            }
            m_bytes += size;
        }
        // Sent even for a dropped chunk, so the sender's window keeps moving up to the end header.
        // kFileSent therefore says that the chunks were taken in, not that the file was kept.
        m_connection->Send(MakeTransferMessage<GNFileAckMessage>(m_transferId).Get());
        return true;
    }
    // A partial file is left for the destructor to remove.
    if (message.GetClassId() == NetDisconnectMessage::kNetClassId)
        Finish();
    return false;
}
