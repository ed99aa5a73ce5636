#pragma once
// Text messages to and from an outside host over two TCP connections, a receive connection and a
// send connection, each served by a worker thread of its own with blocking socket calls: as server
// (listening, by default on 127.0.0.1 only) or as client (connecting to the host). Nothing here
// blocks the caller's thread.
//
// An outgoing message is numbered, queued and sent block by block (comm/SocketBlockSplitter.h),
// each block waiting for the peer's acknowledgement (any reply holding a byte other than NUL). Each
// incoming block is checked, acknowledged with "A" and NUL and joined into a whole message
// (comm/SocketBlockAssembler.h), which waits in the receive queue for the owner.
//
// Settings: section "QTX" of "COMM.INI" in the model's folder: "ServerPortRecvFrom", "LogDir"
// (".\"), "LogExpire" ("7"), "WorkDir" and "ListenAddress" ("127.0.0.1").
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "comm/SocketBlockSplitter.h"
#include "fw/String.h"
#include "fw/Types.h"

class CEventLog;
class CGLElement;

class CThreadSocketCom {
public:
    // The two connections.
    enum Channel { RECEIVE_CHANNEL = 0, SEND_CHANNEL = 1 };

    explicit CThreadSocketCom(CGLElement* owner);
    // The same with the folder the settings file is read from.
    CThreadSocketCom(CGLElement* owner, const CString& settingsFolder);
    virtual ~CThreadSocketCom();
    CThreadSocketCom(const CThreadSocketCom&) = delete;
    CThreadSocketCom& operator=(const CThreadSocketCom&) = delete;

    // Clears both connected flags and starts the worker threads: as client, connects to the host
    // on both ports; as server, listens on both ports. A started object is stopped first (its
    // queues and the block still to be sent are kept). Always 1.
    int Start(const CString& hostName, int receivePort, int sendPort, BOOL client);
    // Queues a message text (11 blanks are put in front of it for its header).
    void AddSendText(const CString& text);
    // Queues a message that begins with its 11-character header; a blank number (position 6) is
    // replaced by the next message number.
    void AddSendQue(const CString& message);
    // Takes the oldest completed incoming message, still beginning with its 11-character header;
    // none when no message waits.
    std::optional<CString> RemoveRecieveQue();

    int IsReceiveConnected() const { return m_bReceiveConnected.load(); }
    int IsSendConnected() const { return m_bSendConnected.load(); }

    CGLElement* GetOwner() const { return m_pOwner; }
    CEventLog& GetLog() { return *m_pLog; }
    // The ports as recorded (a port 0 to listen on is replaced by the one the system chose).
    int GetReceivePort() const { return m_nReceivePort.load(); }
    int GetSendPort() const { return m_nSendPort.load(); }
    const CString& GetWorkDir() const { return m_strWorkDir; }
    const CString& GetListenAddress() const { return m_strListenAddress; }

protected:
    // The highest message number; the next one is 0.
    virtual int GetHighestMessageNumber() const { return 99999; }
    // Called by the receive thread right after a completed message was queued.
    virtual void OnMessageQueued() {}
    // Shuts every socket down, stops and joins every worker thread. A derived class whose
    // OnMessageQueued uses its own members calls it first in its destructor.
    void StopThreads();

    int m_nMessageNumber = 1;

private:
    int Listen(int port, Channel channel);
    int Connect(int port, Channel channel);
    void ReadSettings(const CString& folder);

    void ServerThread(Channel channel);
    void ClientThread(Channel channel);
    // Serve one connection until it is lost or the object stops, then close it.
    void Serve(Channel channel, int socket);
    void ServeReceive(int socket);
    void ServeSend(int socket);
    std::atomic<int>& SocketOf(Channel c) { return c == RECEIVE_CHANNEL ? m_hReceiveSocket : m_hSendSocket; }
    std::atomic<int>& ListenSocketOf(Channel c) { return c == RECEIVE_CHANNEL ? m_hReceiveListenSocket : m_hSendListenSocket; }
    std::atomic<int>& ConnectedOf(Channel c) { return c == RECEIVE_CHANNEL ? m_bReceiveConnected : m_bSendConnected; }
    std::atomic<int>& PortOf(Channel c) { return c == RECEIVE_CHANNEL ? m_nReceivePort : m_nSendPort; }
    std::thread& ThreadOf(Channel c) { return c == RECEIVE_CHANNEL ? m_receiveThread : m_sendThread; }
    // Takes a socket for a channel; false when the object is stopping (the socket is closed).
    bool AdoptSocket(std::atomic<int>& slot, int socket);
    void CloseSocket(std::atomic<int>& slot);
    bool Stopping() const { return m_bStop.load(); }
    // The send event: set, reset and waited for (an auto-reset event; stopping wakes it too).
    void SetSendEvent();
    void ResetSendEvent();
    void WaitSendEvent();

    std::mutex m_eventLock;
    std::condition_variable m_eventSignal;
    bool m_bSendEvent = false;

    CGLElement* m_pOwner;
    std::unique_ptr<CEventLog> m_pLog;
    CString m_strHostName;
    CString m_strListenAddress = "127.0.0.1";
    CString m_strWorkDir;

    // The sockets, -1 when there is none. Changed under m_socketLock so that stopping never acts
    // on a handle a thread has already closed.
    std::mutex m_socketLock;
    std::atomic<int> m_hReceiveSocket{-1}, m_hReceiveListenSocket{-1}, m_hSendSocket{-1},
        m_hSendListenSocket{-1};
    std::atomic<int> m_nSendPort{0}, m_nReceivePort{0};
    std::atomic<int> m_bReceiveConnected{0}, m_bSendConnected{0};

    std::mutex m_sendQueueLock;
    std::deque<std::string> m_sendQueue;
    CSocketBlockSplitter m_splitter;   // send thread only

    std::mutex m_receiveQueueLock;
    std::deque<std::string> m_receiveQueue;

    std::atomic<bool> m_bStop{false};
    std::thread m_receiveThread, m_sendThread;
};
