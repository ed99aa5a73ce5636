#pragma once
// Test support: a loopback peer for the host link, written with plain sockets; every wait and
// read is bounded in time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace loopback_peer {

using Clock = std::chrono::steady_clock;
inline constexpr int kWaitMs = 3000;

inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline sockaddr_in Loopback(int port, const char* address = "127.0.0.1") {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}

// One connection of the test peer; every read is bounded in time.
class PeerConnection {
public:
    explicit PeerConnection(int fd = -1) : m_fd(fd) {}
    ~PeerConnection() { Close(); }
    PeerConnection(PeerConnection&& o) noexcept : m_fd(o.m_fd), m_pending(std::move(o.m_pending)), m_closed(o.m_closed) { o.m_fd = -1; }
    PeerConnection& operator=(PeerConnection&& o) noexcept {
        if (this != &o) {
            Close();
            m_fd = o.m_fd;
            m_pending = std::move(o.m_pending);
            m_closed = o.m_closed;
            o.m_fd = -1;
        }
        return *this;
    }
    bool IsOpen() const { return m_fd >= 0; }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_pending.clear();
        m_closed = false;
    }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // The next block up to its NUL (the NUL not included); false on time-out or close.
    bool ReadBlock(std::string& block, int ms = kWaitMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const size_t nul = m_pending.find('\0');
            if (nul != std::string::npos) {
                block = m_pending.substr(0, nul);
                m_pending.erase(0, nul + 1);
                return true;
            }
            if (!ReadMore(end)) return false;
        }
    }
    // Exactly n bytes; false on time-out or close.
    bool ReadBytes(size_t n, std::string& out, int ms = kWaitMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (m_pending.size() < n)
            if (!ReadMore(end)) return false;
        out = m_pending.substr(0, n);
        m_pending.erase(0, n);
        return true;
    }
    // True when the other side closed the connection within the time; bytes read are kept.
    bool WaitClosed(int ms = kWaitMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (ReadMore(end)) {
        }
        return m_closed;
    }
    const std::string& Pending() const { return m_pending; }

private:
    bool ReadMore(Clock::time_point end) {
        if (m_fd < 0 || m_closed) return false;
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0) return false;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        m_pending.append(buffer, size_t(n));
        return true;
    }

    int m_fd;
    std::string m_pending;
    bool m_closed = false;
};

inline PeerConnection ConnectTo(int port, const char* address = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port, address);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return PeerConnection();
    }
    return PeerConnection(fd);
}

// A listening socket of the test peer on a port of the system's choosing.
class PeerListener {
public:
    PeerListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(0);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
        socklen_t length = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
    }
    ~PeerListener() { ::close(m_fd); }
    int Port() const { return m_port; }
    PeerConnection Accept(int ms = kWaitMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return PeerConnection();
        return PeerConnection(::accept(m_fd, nullptr, nullptr));
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A port nobody listens on (free a moment ago).
inline int UnusedPort() {
    PeerListener l;
    return l.Port();
}

inline std::string Text(size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += char('A' + (i * 11 + i / 26) % 26);
    return s;
}

inline std::string Header(int payload, const char* kind, int number) {
    char h[32];
    std::snprintf(h, sizeof h, "%03d%.3s%05d", payload, kind, number);
    return h;
}
} // namespace loopback_peer
