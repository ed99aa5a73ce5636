#include "comm/ThreadSocketCom.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/CommLinkSettings.h"
#include "comm/SocketBlockAssembler.h"
#include "core/log/EventLog.h"
#include "fw/CodePage.h"

namespace {

constexpr const char* kSettingsFile = "COMM.INI";
constexpr int kReadSize = 1024;

char ChannelLetter(CThreadSocketCom::Channel channel) {
    return channel == CThreadSocketCom::RECEIVE_CHANNEL ? 'R' : 'S';
}

// Wire bytes as a log line shows them.
CString Shown(std::string_view bytes) {
    return CString(fw::FromSystemKeepingBytes(bytes));
}

ssize_t ReadSome(int socket, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::recv(socket, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// Sends every byte; answers how many were sent.
size_t SendAll(int socket, const char* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += size_t(n);
    }
    return sent;
}

int AcceptOne(int listenSocket) {
    for (;;) {
        const int s = ::accept(listenSocket, nullptr, nullptr);
        if (s < 0 && errno == EINTR) continue;
        return s;
    }
}

} // namespace

CThreadSocketCom::CThreadSocketCom(CGLElement* owner) : CThreadSocketCom(owner, GetCommLinkFolder(owner)) {}

CThreadSocketCom::CThreadSocketCom(CGLElement* owner, const CString& settingsFolder) : m_pOwner(owner) {
    ReadSettings(settingsFolder);
}

CThreadSocketCom::~CThreadSocketCom() {
    StopThreads();
}

void CThreadSocketCom::ReadSettings(const CString& folder) {
    CommLinkSettings settings = ReadCommLinkSettings(kSettingsFile, folder);
    m_nReceivePort = settings.receivePort;
    m_strWorkDir = settings.workDir;
    m_strListenAddress = settings.listenAddress;
    m_pLog = std::move(settings.log);
}

int CThreadSocketCom::Start(const CString& hostName, int receivePort, int sendPort, BOOL client) {
    StopThreads();
    m_bStop = false;
    m_bReceiveConnected = 0;
    m_bSendConnected = 0;
    if (client) {
        m_strHostName = hostName.Left(63);
        Connect(receivePort, RECEIVE_CHANNEL);
        Connect(sendPort, SEND_CHANNEL);
    } else {
        Listen(receivePort, RECEIVE_CHANNEL);
        Listen(sendPort, SEND_CHANNEL);
    }
    return 1;
}

void CThreadSocketCom::AddSendText(const CString& text) {
    AddSendQue(CString(' ', 11) + CString(fw::ToSystem(text.view())));
}

void CThreadSocketCom::AddSendQue(const CString& message) {
    std::string bytes = message.str();
    if (bytes.size() < size_t(CSocketBlockSplitter::kHeaderLength))
        bytes.resize(CSocketBlockSplitter::kHeaderLength, ' ');
    {
        std::lock_guard<std::mutex> lock(m_sendQueueLock);
        if (bytes[6] == ' ') {
            m_nMessageNumber = m_nMessageNumber >= GetHighestMessageNumber() ? 0 : m_nMessageNumber + 1;
            char number[16];
            std::snprintf(number, sizeof number, "%05d", m_nMessageNumber);
            bytes.replace(6, 5, number, 5);
        }
        m_sendQueue.push_back(std::move(bytes));
    }
    SetSendEvent();
}

std::optional<CString> CThreadSocketCom::RemoveRecieveQue() {
    std::string message;
    {
        std::lock_guard<std::mutex> lock(m_receiveQueueLock);
        if (m_receiveQueue.empty()) return std::nullopt;
        message = std::move(m_receiveQueue.front());
        m_receiveQueue.pop_front();
    }
    return CString(fw::FromSystemKeepingBytes(message));
}

// ---------------------------------------------------------------------------------------------
// Sockets and threads

bool CThreadSocketCom::AdoptSocket(std::atomic<int>& slot, int socket) {
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (Stopping()) {
        ::close(socket);
        return false;
    }
    slot = socket;
    return true;
}

void CThreadSocketCom::CloseSocket(std::atomic<int>& slot) {
    std::lock_guard<std::mutex> lock(m_socketLock);
    const int s = slot.exchange(-1);
    if (s >= 0) ::close(s);
}

void CThreadSocketCom::StopThreads() {
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        m_bStop = true;
        // Shutting down unblocks the threads' accept and read; the threads close what they hold.
        for (std::atomic<int>* slot : {&m_hReceiveSocket, &m_hReceiveListenSocket, &m_hSendSocket, &m_hSendListenSocket}) {
            const int s = slot->load();
            if (s >= 0) ::shutdown(s, SHUT_RDWR);
        }
    }
    SetSendEvent();
    if (m_receiveThread.joinable()) m_receiveThread.join();
    if (m_sendThread.joinable()) m_sendThread.join();
    for (std::atomic<int>* slot : {&m_hReceiveSocket, &m_hReceiveListenSocket, &m_hSendSocket, &m_hSendListenSocket})
        CloseSocket(*slot);
    m_bReceiveConnected = 0;
    m_bSendConnected = 0;
}

void CThreadSocketCom::SetSendEvent() {
    {
        std::lock_guard<std::mutex> lock(m_eventLock);
        m_bSendEvent = true;
    }
    m_eventSignal.notify_all();
}

void CThreadSocketCom::ResetSendEvent() {
    std::lock_guard<std::mutex> lock(m_eventLock);
    m_bSendEvent = false;
}

void CThreadSocketCom::WaitSendEvent() {
    std::unique_lock<std::mutex> lock(m_eventLock);
    m_eventSignal.wait(lock, [this] { return m_bSendEvent || Stopping(); });
    m_bSendEvent = false;
}

int CThreadSocketCom::Listen(int port, Channel channel) {
    PortOf(channel) = port;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    bool bound = ::inet_pton(AF_INET, m_strListenAddress.c_str(), &address.sin_addr) == 1 &&
                 ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(s, 1) == 0;
    if (bound && port == 0) {
        // The system chose the port: record the one peers reach.
        socklen_t length = sizeof address;
        if (::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            PortOf(channel) = ntohs(address.sin_port);
    }
    if (!bound) {
        // The thread's accept fails at once and the channel stays unconnected.
        m_pLog->WriteTraffic(ChannelLetter(channel), ' ', TRUE,
                             FormatString("Listen on %s port %d failed", m_strListenAddress.c_str(), port));
    }
    AdoptSocket(ListenSocketOf(channel), s);
    if (channel == SEND_CHANNEL) ResetSendEvent();
    ThreadOf(channel) = std::thread(&CThreadSocketCom::ServerThread, this, channel);
    return 1;
}

int CThreadSocketCom::Connect(int port, Channel channel) {
    PortOf(channel) = port;
    const char letter = ChannelLetter(channel);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(m_strHostName.c_str(), nullptr, &hints, &found) == 0 && found) {
        address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    } else {
        if (found) ::freeaddrinfo(found);
        address.sin_addr.s_addr = ::inet_addr(m_strHostName.c_str());
    }
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    m_pLog->WriteTraffic(letter, ' ', FALSE, "Trying to Connected to client");
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return 0;
    }
    if (!AdoptSocket(SocketOf(channel), s)) return 0;
    ConnectedOf(channel) = 1;
    m_pLog->WriteTraffic(letter, ' ', FALSE, "Connected to srver");
    m_pLog->WriteInfo(FormatString(" Port NO=%d", port));
    if (channel == SEND_CHANNEL) ResetSendEvent();
    ThreadOf(channel) = std::thread(&CThreadSocketCom::ClientThread, this, channel);
    return 1;
}

// Server: accepts a connection, serves it until it is lost and accepts the next one.
void CThreadSocketCom::ServerThread(Channel channel) {
    while (!Stopping()) {
        const int s = AcceptOne(ListenSocketOf(channel).load());
        if (s < 0 || !AdoptSocket(SocketOf(channel), s)) break;
        ConnectedOf(channel) = 1;
        m_pLog->WriteTraffic(ChannelLetter(channel), ' ', FALSE, "Connected to client");
        m_pLog->WriteInfo(FormatString(" Port NO=%d", PortOf(channel).load()));
        Serve(channel, s);
    }
}

// Client: serves the connected socket until it is lost; nothing connects again.
void CThreadSocketCom::ClientThread(Channel channel) {
    Serve(channel, SocketOf(channel).load());
}

void CThreadSocketCom::Serve(Channel channel, int socket) {
    if (channel == RECEIVE_CHANNEL)
        ServeReceive(socket);
    else
        ServeSend(socket);
    ConnectedOf(channel) = 0;
    CloseSocket(SocketOf(channel));
}

void CThreadSocketCom::ServeReceive(int socket) {
    CSocketBlockAssembler assembler;
    char buffer[kReadSize];
    while (!Stopping()) {
        const ssize_t n = ReadSome(socket, buffer, sizeof buffer);
        if (n <= 0) return;
        m_pLog->WriteTraffic('R', 'r', FALSE, Shown(std::string_view(buffer, size_t(n))));
        assembler.Append(std::string_view(buffer, size_t(n)));
        for (;;) {
            const CSocketBlockAssembler::Step step = assembler.Next();
            if (step == CSocketBlockAssembler::Step::NeedMore) break;
            if (step == CSocketBlockAssembler::Step::Refused) {
                m_pLog->WriteTraffic('R', ' ', TRUE, Shown(assembler.GetBlock()));
                return;
            }
            static constexpr char kAck[2] = {'A', '\0'};
            if (SendAll(socket, kAck, sizeof kAck) < sizeof kAck) {
                m_pLog->WriteInfo("Recieve Ack Write Error!");
                return;
            }
            m_pLog->WriteTraffic('R', 's', FALSE, "A");
            std::string message;
            if (assembler.TakeMessage(message)) {
                {
                    std::lock_guard<std::mutex> lock(m_receiveQueueLock);
                    m_receiveQueue.push_back(std::move(message));
                }
                OnMessageQueued();
            }
        }
    }
}

void CThreadSocketCom::ServeSend(int socket) {
    const auto takeMessage = [this](std::string& out) {
        std::lock_guard<std::mutex> lock(m_sendQueueLock);
        if (m_sendQueue.empty()) return false;
        out = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        return true;
    };
    char reply[kReadSize];
    while (!Stopping()) {
        // The queue is looked at before every wait, so a message queued at any moment is seen; a
        // block left unacknowledged by a lost connection goes first.
        if (!m_splitter.NextBlock(takeMessage)) {
            WaitSendEvent();
            continue;
        }
        const std::string& block = m_splitter.GetCurrentBlock();
        // The block with its NUL.
        if (SendAll(socket, block.c_str(), block.size() + 1) < block.size() + 1) return;
        m_pLog->WriteTraffic('S', 's', FALSE, Shown(block));
        // The reply acknowledges when it holds a byte other than NUL; NUL bytes (the end of an
        // earlier "A" and NUL that arrived apart) are passed over.
        bool acknowledged = false;
        while (!acknowledged) {
            const ssize_t n = ReadSome(socket, reply, sizeof reply);
            if (n <= 0 || Stopping()) return;
            m_pLog->WriteTraffic('S', 'r', FALSE, Shown(std::string_view(reply, size_t(n))));
            for (ssize_t i = 0; i < n && !acknowledged; ++i) acknowledged = reply[i] != '\0';
        }
        m_splitter.Acknowledged();
    }
}
