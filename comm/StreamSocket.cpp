#include "comm/StreamSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "fw/ui/SocketWatch.h"
#include "fw/ui/UiHost.h"

namespace {

// The port of a text: its decimal value, else the port of the TCP service of that name; 0 when
// neither gives one.
int PortOf(const char* text) {
    const int port = std::atoi(text);
    if (port != 0) return port;
    servent* service = ::getservbyname(text, "tcp");
    return service ? ntohs(uint16_t(service->s_port)) : 0;
}

// The IPv4 address of a host: a dotted address, else the first address the name resolves to.
bool AddressOf(const CString& host, in_addr& address) {
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

} // namespace

CStreamSocket::CStreamSocket(Owner owner, UINT message, int channelId)
    : m_owner(std::move(owner)), m_nMessage(message), m_nChannelId(channelId) {
    Reset(TRUE);
}

CStreamSocket::~CStreamSocket() {
    StopSendTimer();
    CloseHandle();
}

void CStreamSocket::Reset(BOOL clearError) {
    m_hSocket = -1;
    m_bListening = 0;
    m_bConnecting = 0;
    if (clearError) m_nLastError = 0;
}

int CStreamSocket::Create(int port) {
    if (port <= 0) return kNotAllowed;
    return Create(std::to_string(port).c_str());
}

int CStreamSocket::Create(const char* port) {
    if (IsOpen()) return kNotAllowed;
    Reset(TRUE);
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        RecordError(errno);
        return kSocketError;
    }
    m_hSocket = s;
    if (port) {
        m_bListening = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        const int number = PortOf(port);
        address.sin_port = htons(uint16_t(number));
        const int on = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        int error = 0;
        if (number <= 0 || number > 65535 || ::inet_pton(AF_INET, m_strListenAddress.c_str(), &address.sin_addr) != 1)
            error = EINVAL;
        else if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 3) != 0)
            error = errno;
        if (error) {
            RecordError(error);
            CloseHandle();
            Reset(FALSE);
            return kSocketError;
        }
    }
    Watch();
    return kDone;
}

int CStreamSocket::Connect(const CString& host, int port) {
    if (!IsOpen() || m_bListening) return kNotAllowed;
    if (port <= 0 || port > 65535) {
        RecordError(EINVAL);
        return kSocketError;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    if (!AddressOf(host, address.sin_addr)) {
        RecordError(EHOSTUNREACH);
        return kSocketError;
    }
    if (::connect(m_hSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        Notify(kConnected, 0);
        return kDone;
    }
    if (errno != EINPROGRESS) {
        RecordError(errno);
        return kSocketError;
    }
    m_bConnecting = 1;
    UpdateWatchedEvents();
    return kDone;
}

int CStreamSocket::Accept(CStreamSocket& target) {
    if (!m_bListening || !IsOpen() || target.IsOpen()) return kNotAllowed;
    target.Reset(TRUE);
    const int s = ::accept4(m_hSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // The next connection request is told again.
    UpdateWatchedEvents();
    if (s < 0) {
        RecordError(errno);
        target.RecordError(errno);
        return kSocketError;
    }
    target.m_hSocket = s;
    target.Watch();
    target.Notify(kConnected, 0);
    return kDone;
}

int CStreamSocket::Send(int length, const char* data) {
    if (!IsOpen() || m_bListening) return kNotAllowed;
    if (length < 0 || (length > 0 && !data)) return kNoRoom;
    m_sendQueue.push_back(SendEntry{data, std::string(data ? data : "", size_t(length))});
    if (m_nSendTimeout > 0) {
        StopSendTimer();
        m_nSendTimerId = GetUiHost().StartTimer(UINT(m_nSendTimeout), [this] { OnSendTimeout(); });
    }
    UpdateWatchedEvents();
    return kDone;
}

std::optional<std::string> CStreamSocket::GetReceived() {
    if (m_receiveQueue.empty()) return std::nullopt;
    std::string buffer = std::move(m_receiveQueue.front());
    m_receiveQueue.pop_front();
    return buffer;
}

int CStreamSocket::Close() {
    if (!IsOpen()) return kNotAllowed;
    for (const SendEntry& entry : m_sendQueue) Notify(kNotSent, reinterpret_cast<intptr_t>(entry.token));
    m_sendQueue.clear();
    m_nSendOffset = 0;
    m_receiveQueue.clear();
    StopSendTimer();
    CloseHandle();
    Reset(FALSE);
    return kDone;
}

int CStreamSocket::GetLocalPort() const {
    if (!IsOpen()) return 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// ---- Events ----------------------------------------------------------------------------------------

void CStreamSocket::Watch() {
    if (m_nWatchId || !IsOpen()) return;
    m_nWatchId = GetSocketWatchHost().WatchSocket(m_hSocket, kSocketReadable, [this](unsigned events) {
        OnSocketEvent(events);
    });
    UpdateWatchedEvents();
}

void CStreamSocket::UpdateWatchedEvents() {
    if (!m_nWatchId) return;
    unsigned events = kSocketReadable;
    if (m_bConnecting || (!m_bListening && !m_sendQueue.empty())) events |= kSocketWritable;
    GetSocketWatchHost().SetWatchedEvents(m_nWatchId, events);
}

void CStreamSocket::CloseHandle() {
    if (m_nWatchId) GetSocketWatchHost().UnwatchSocket(m_nWatchId);
    m_nWatchId = 0;
    if (m_hSocket >= 0) ::close(m_hSocket);
    m_hSocket = -1;
}

void CStreamSocket::OnSocketEvent(unsigned events) {
    if (m_bConnecting) {
        if (!(events & (kSocketWritable | kSocketReadable))) return;
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &error, &length);
        m_bConnecting = 0;
        if (error) {
            RecordError(error);
            // Nothing more comes from this socket until the owner closes it.
            GetSocketWatchHost().SetWatchedEvents(m_nWatchId, 0);
            Notify(kClosed, 0);
            return;
        }
        Notify(kConnected, 0);
        UpdateWatchedEvents();
        return;
    }
    if (m_bListening) {
        if (!(events & kSocketReadable)) return;
        // Told once: the owner's Accept asks for the next one.
        GetSocketWatchHost().SetWatchedEvents(m_nWatchId, 0);
        Notify(kConnectRequest, 0);
        return;
    }
    if ((events & kSocketReadable) && !OnReceive()) return;
    if ((events & kSocketWritable) && IsOpen()) OnSend();
}

// Reads what arrived; false when the connection ended (told as code 7; the socket is then left
// alone until the owner closes it).
bool CStreamSocket::OnReceive() {
    char buffer[kReadSize];
    const ssize_t n = ::recv(m_hSocket, buffer, sizeof buffer, 0);
    if (n > 0) {
        m_receiveQueue.emplace_back(buffer, size_t(n));
        Notify(kReceived, intptr_t(m_receiveQueue.size()));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (n < 0) {
        RecordError(errno);
        Notify(kReceiveError, 0);
    }
    GetSocketWatchHost().SetWatchedEvents(m_nWatchId, 0);
    Notify(kClosed, 0);
    return false;
}

void CStreamSocket::OnSend() {
    if (m_sendQueue.empty()) {
        UpdateWatchedEvents();
        return;
    }
    SendEntry& entry = m_sendQueue.front();
    const size_t left = entry.data.size() - m_nSendOffset;
    const ssize_t n = left ? ::send(m_hSocket, entry.data.data() + m_nSendOffset, left, MSG_NOSIGNAL | MSG_DONTWAIT) : 0;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n < 0 || size_t(n) == left) {
        if (n < 0) RecordError(errno);
        Notify(n < 0 ? kNotSent : kSent, reinterpret_cast<intptr_t>(entry.token));
        m_sendQueue.pop_front();
        m_nSendOffset = 0;
        StopSendTimer();
    } else {
        m_nSendOffset += size_t(n);
    }
    UpdateWatchedEvents();
}

void CStreamSocket::OnSendTimeout() {
    StopSendTimer();
    for (const SendEntry& entry : m_sendQueue) Notify(kNotSent, reinterpret_cast<intptr_t>(entry.token));
    m_sendQueue.clear();
    m_nSendOffset = 0;
    UpdateWatchedEvents();
}

void CStreamSocket::StopSendTimer() {
    if (m_nSendTimerId) GetUiHost().StopTimer(m_nSendTimerId);
    m_nSendTimerId = 0;
}

void CStreamSocket::Notify(int code, intptr_t lParam) {
    if (!m_owner) return;
    std::weak_ptr<bool> alive = m_alive;
    Owner owner = m_owner;
    const UINT message = m_nMessage;
    const uintptr_t wParam = uintptr_t(m_nChannelId) * 256u + uintptr_t(code);
    GetUiHost().Post([alive, owner, message, wParam, lParam] {
        if (alive.lock()) owner(message, wParam, lParam);
    });
}
