/*
 * Accepts loopback connections one at a time on a background thread, collects each request until
 * its body is complete, answers it and stores it. The constructor binds the socket and learns the
 * port before the thread starts, so the port is ready as soon as the object exists. The stored
 * requests are shared between the server thread and the test under a mutex, and the destructor
 * stops the thread before closing the socket.
 */
#pragma once
// Test support: an HTTP listener on a loopback port of the system's choosing, served by a thread
// of its own. It answers every request with "200 OK" and keeps each request's line, headers and
// body.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestListener {
public:
    struct Request {
        std::string line;     // "POST /path HTTP/1.1"
        std::string headers;  // the header lines, CR LF after each
        std::string body;
    };

    HttpTestListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 8);
        // Binding with port 0 leaves the choice to the system, so the real port has to be read
        // back from the socket.
        socklen_t length = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~HttpTestListener() {
        // The order matters: the flag ends the loop, the join waits for it, and only then is the
        // descriptor closed, since the thread still polls it. A connection being read can hold the
        // join up for about 3 seconds.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int Port() const { return m_port; }
    // Hands out a copy made under the lock, so the caller can go through it while the thread adds
    // more.
    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }
    // Waits until at least n requests arrived (bounded); the requests.
    std::vector<Request> WaitFor(size_t n, int ms = 3000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Requests().size() < n && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // After a time-out this holds fewer than n requests, so the caller has to check the size.
        return Requests();
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The short time-out lets the loop look at the stop flag about every 20 ms when no
            // client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            std::string in;
            Request request;
            bool whole = false;
            // Bounds the whole request, so a silent client cannot block the thread for good.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!whole && std::chrono::steady_clock::now() < end) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                char buffer[4096];
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                in.append(buffer, size_t(n));
                const size_t head = in.find("\r\n\r\n");
                if (head == std::string::npos) continue;
                const size_t lineEnd = in.find("\r\n");
                request.line = in.substr(0, lineEnd);
                // Keeps the last header's CR LF but not the blank line. For "POST / HTTP/1.1", "A:
                // b" and a blank line, lineEnd is 15 and head 21, giving 6 characters from 17.
                // With no headers head equals lineEnd and the result is empty.
                request.headers = in.substr(lineEnd + 2, head + 2 - (lineEnd + 2));
                size_t length = 0;
                const size_t at = Lower(request.headers).find("content-length:");
                // Lower-casing keeps positions, so the offset found fits the original text; 15 is
                // the length of "content-length:". Without that header the body counts as empty.
                if (at != std::string::npos) length = size_t(std::atoi(request.headers.c_str() + at + 15));
                if (in.size() >= head + 4 + length) {
                    request.body = in.substr(head + 4, length);
                    whole = true;
                }
            }
            // A request cut short by a close or the time limit is neither answered nor stored.
            if (whole) {
                static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(c, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
                // The answer goes out first, so a client may have it before the request is listed;
                // WaitFor covers that gap.
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(request);
            }
            ::close(c);
        }
    }
    static std::string Lower(std::string s) {
        for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<Request> m_requests;
    std::thread m_thread;
};
