#pragma once
// CNSocketCom: fixed-format text records exchanged with an outside host over two TCP connections
// served on the user-interface thread (comm/StreamSocket.h): a receive channel on which it listens
// for the host, and a send channel on which it connects to the host. Every record is an
// 87-character header of fixed-width fields followed by the data text (and a carriage return with
// the CR flag). Records to send are queued and sent one at a time, each on a fresh send connection;
// received bytes are gathered until a whole record is there, split into their fields and handed to
// the owner.
//
// Settings: section "QTX" of "EMUMSG.INI" in the parent of the model's folder: "ServerPortRecvFrom",
// "LogDir" (".\"), "LogExpire" ("7") and "ListenAddress" (127.0.0.1, the receive channel's address).
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "fw/String.h"
#include "fw/Types.h"

class CEventLog;
class CGLElement;
class CStreamSocket;

class CNSocketCom {
public:
    static constexpr int kHeaderLength = 87;
    static constexpr int kTimeoutMs = 30000;    // send time-out, and the limit for a whole record
    static constexpr int kReconnectMs = 10000;  // a lost send connection is tried again after this
    // A record announcing more data than this, a negative length or a length field that is no
    // number is no record of the host: it is dropped and the receive connection closed.
    static constexpr int kLongestData = 1 << 20;
    // Notification messages of the two channels.
    static constexpr UINT kSendMessage = 0x401;
    static constexpr UINT kReceiveMessage = 0x402;

    // A record as delivered: fields 1 to 8 as they stand (blank padding kept), the data length and
    // record number as numbers, and the data.
    struct Record {
        CString fields[8];
        int dataLength = 0;
        int recordNumber = 0;
        CString data;
    };

    explicit CNSocketCom(CGLElement* owner);
    virtual ~CNSocketCom();
    CNSocketCom(const CNSocketCom&) = delete;
    CNSocketCom& operator=(const CNSocketCom&) = delete;

    // Stores the CR flag and the host, then starts the send connection and the receive listener.
    // The client flag changes nothing: the receive channel always listens and the send channel
    // always connects. Non-zero when started.
    int Create(const CString& hostName, int receivePort, int sendPort, BOOL client, BOOL withCR);
    virtual void SetWithCR(BOOL flag) { m_bWithCR = flag; }
    // Builds a record and queues it; a negative data length stands for the data's own length. The
    // length field always tells the bytes of data appended (the data is cut to a shorter length).
    virtual void SendRecord(const CString& field1, const CString& field2, const CString& field3,
                            const CString& field4, const CString& field5, const CString& field6,
                            const CString& field7, const CString& field8, int dataLength, int recordNumber,
                            const CString& data);
    // The record text SendRecord queues (without the carriage return), at the clock's time.
    static std::string BuildRecord(const CString& field1, const CString& field2, const CString& field3,
                                   const CString& field4, const CString& field5, const CString& field6,
                                   const CString& field7, const CString& field8, int dataLength,
                                   int recordNumber, const CString& data);

    // Whether Create ran: before it, queued records are never sent.
    int IsCreated() const { return m_bCreated; }
    int IsReceiveConnected() const { return m_bReceiveConnected; }
    int IsSendConnected() const { return m_bSendConnected; }
    int GetUserValue() const { return m_nUserValue; }
    void SetUserValue(int value) { m_nUserValue = value; }
    int GetReceivePort() const { return m_nReceivePort; }
    // The port the receive channel listens on (0 when it does not).
    int GetListeningPort() const;
    CEventLog& GetLog() { return *m_pLog; }
    size_t GetSendQueueLength() const { return m_sendQueue.size(); }
    int IsRecordInProgress() const { return m_bRecordInProgress; }

    // The owner's receive operation.
    std::function<void(const Record&)> onRecord;

private:
    void ReadSettings();
    void ListenChannel();
    void ConnectChannel();
    void CloseSendChannel();
    void QueueKick();
    void OnReceiveEvent(uintptr_t wParam, intptr_t lParam);
    void OnSendEvent(uintptr_t wParam, intptr_t lParam);
    void ProcessReceived();
    void OnReceiveState(const std::string& record);
    void DeliverRecord(const std::string& record);
    void OnSendState();
    void StartTimer(UINT& timer, int ms, std::function<void()> fire);
    void StopTimer(UINT& timer);
    void OnRecordTimeout();
    void AbandonRecord(const char* why);
    void RefuseReceived(const char* what);

    int m_nUserValue = 0;
    CGLElement* m_pOwner;
    CString m_strHostName;
    int m_nReceivePort = 0;
    int m_nSendPort = 0;
    int m_bReceiveConnected = 0;
    int m_bSendConnected = 0;
    std::unique_ptr<CStreamSocket> m_pReceiveListen, m_pReceiveSocket, m_pSendSocket;
    int m_bCreated = 0;
    int m_bSendBusy = 0;
    int m_bRecordInProgress = 0;
    std::deque<std::string> m_sendQueue;
    std::string m_strSending;      // the record being sent
    std::string m_strSendText;     // the text handed to the send socket
    std::string m_strReceived;     // the bytes gathered so far
    int m_nReceiveGuard = 0;
    BOOL m_bWithCR = FALSE;
    CString m_strListenAddress = "127.0.0.1";
    std::unique_ptr<CEventLog> m_pLog;
    UINT m_nRecordTimer = 0, m_nReceiveRetryTimer = 0, m_nReconnectTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
