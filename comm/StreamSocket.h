#pragma once
// CStreamSocket: one non-blocking TCP connection served on the user-interface thread (the socket
// watch service, fw/ui/SocketWatch.h). It keeps a queue of buffers to send and a queue of buffers
// received and tells its owner everything that happens as a posted notification: the owner's
// message, wParam = channel id x 256 + code, lParam as the table below.
//
//   1 a queued buffer was sent completely (lParam: the data pointer given to Send)
//   2 a queued buffer was not sent: send error, time-out or close (lParam: its data pointer)
//   3 data arrived and was queued (lParam: the number of buffers waiting)
//   4 receive error
//   5 a connection waits on a listening socket
//   6 connected (an outgoing connect completed, or a connection was accepted into this object)
//   7 the connection closed, or the socket reported an error
//
// Operations answer 0 done, 1 no room, 2 socket error (GetLastError holds the cause), 3 not
// allowed in this state. A listening socket binds the listen address: 127.0.0.1 unless the owner
// names another.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fw/String.h"
#include "fw/Types.h"

class CStreamSocket {
public:
    enum Code : int {
        kSent = 1, kNotSent = 2, kReceived = 3, kReceiveError = 4, kConnectRequest = 5, kConnected = 6, kClosed = 7,
    };
    enum Result : int { kDone = 0, kNoRoom = 1, kSocketError = 2, kNotAllowed = 3 };
    // At most this many bytes are read per read event.
    static constexpr int kReadSize = 1000;

    using Owner = std::function<void(UINT message, uintptr_t wParam, intptr_t lParam)>;

    CStreamSocket(Owner owner, UINT message, int channelId);
    ~CStreamSocket();
    CStreamSocket(const CStreamSocket&) = delete;
    CStreamSocket& operator=(const CStreamSocket&) = delete;

    // Creates the socket: without a port an outgoing one; with a port (its decimal value, else the
    // port of the TCP service of that name) one listening on the listen address.
    int Create(const char* port = nullptr);
    // 3 for port 0 or a negative port, else Create with its decimal text.
    int Create(int port);
    // Starts connecting to the host (a dotted address or a name to look up): 0 when connected or
    // under way (the outcome comes as code 6 or 7).
    int Connect(const CString& host, int port);
    // Takes the waiting connection of this listening socket into target, which must be closed.
    int Accept(CStreamSocket& target);
    // Queues a copy of the data for sending; the data pointer identifies it in codes 1 and 2.
    int Send(int length, const char* data);
    // The oldest received buffer, taken out of the queue; none when nothing waits.
    std::optional<std::string> GetReceived();
    // Reports every queued send with code 2, drops what was received and closes the socket; 3
    // when no socket is open.
    int Close();
    void Reset(BOOL clearError);

    void SetSendTimeout(int ms) { m_nSendTimeout = ms; }
    void SetListenAddress(const CString& address) { m_strListenAddress = address; }
    int GetLastError() const { return m_nLastError; }
    int IsListening() const { return m_bListening; }
    int IsOpen() const { return m_hSocket >= 0; }
    // The local port the socket is bound to (0 when none).
    int GetLocalPort() const;
    size_t GetSendQueueLength() const { return m_sendQueue.size(); }

private:
    struct SendEntry {
        const char* token;
        std::string data;
    };
    void OnSocketEvent(unsigned events);
    bool OnReceive();
    void OnSend();
    void OnSendTimeout();
    void Notify(int code, intptr_t lParam);
    void Watch();
    void UpdateWatchedEvents();
    void StopSendTimer();
    void RecordError(int error) { m_nLastError = error; }
    void CloseHandle();

    Owner m_owner;
    UINT m_nMessage;
    int m_nChannelId;
    int m_hSocket = -1;
    int m_nLastError = 0;
    int m_bListening = 0;
    int m_bConnecting = 0;
    CString m_strListenAddress = "127.0.0.1";
    std::deque<SendEntry> m_sendQueue;
    std::deque<std::string> m_receiveQueue;
    int m_nSendTimeout = 0;
    size_t m_nSendOffset = 0;
    UINT m_nWatchId = 0;
    UINT m_nSendTimerId = 0;
    // Posted notifications of an object that is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
