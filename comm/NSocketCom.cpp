#include "comm/NSocketCom.h"

#include <cstdio>
#include <cstdlib>

#include "comm/CommLinkSettings.h"
#include "comm/StreamSocket.h"
#include "core/log/EventLog.h"
#include "fw/CodePage.h"
#include "fw/DateTime.h"
#include "fw/ui/UiHost.h"

namespace {

constexpr const char* kSettingsFile = "../EMUMSG.INI";
// The send kick's wParam.
constexpr uintptr_t kKick = 100;

// "%-Ns" of a text in the system code page: cut to the width on a whole character, blank padded.
std::string Field(const CString& text, size_t width) {
    std::string bytes = fw::ToSystem(fw::CutToSystemBytes(text.view(), width));
    bytes.resize(width, ' ');
    return bytes;
}

CString Shown(std::string_view bytes) { return CString(fw::FromSystemKeepingBytes(bytes)); }

int Code(uintptr_t wParam) { return int(wParam & 0xFF); }

// The header's data length ("%8d": blanks, then decimal digits); -1 for anything else.
long ParseDataLength(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i == field.size()) return -1;
    long value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return -1;
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

} // namespace

CNSocketCom::CNSocketCom(CGLElement* owner) : m_pOwner(owner) { ReadSettings(); }

CNSocketCom::~CNSocketCom() {
    StopTimer(m_nRecordTimer);
    StopTimer(m_nReceiveRetryTimer);
    StopTimer(m_nReconnectTimer);
    m_pSendSocket.reset();
    m_pReceiveSocket.reset();
    m_pReceiveListen.reset();
}

// The settings file lies in the parent of the model's folder.
void CNSocketCom::ReadSettings() {
    CommLinkSettings settings = ReadCommLinkSettings(m_pOwner, kSettingsFile);
    m_nReceivePort = settings.receivePort;
    m_strListenAddress = settings.listenAddress;
    m_pLog = std::move(settings.log);
}

int CNSocketCom::Create(const CString& hostName, int receivePort, int sendPort, BOOL /*client*/, BOOL withCR) {
    m_bCreated = 1;
    m_bWithCR = withCR;
    m_strHostName = hostName.Left(67);
    m_nReceivePort = receivePort;
    m_nSendPort = sendPort;
    CloseSendChannel();
    m_pReceiveSocket.reset();
    m_pReceiveListen.reset();
    m_bReceiveConnected = 0;
    StopTimer(m_nReceiveRetryTimer);
    StopTimer(m_nReconnectTimer);
    ConnectChannel();
    ListenChannel();
    return 1;
}

int CNSocketCom::GetListeningPort() const { return m_pReceiveListen ? m_pReceiveListen->GetLocalPort() : 0; }

// ---- Channels --------------------------------------------------------------------------------------

void CNSocketCom::ListenChannel() {
    m_pReceiveListen = std::make_unique<CStreamSocket>(
        [this](UINT, uintptr_t w, intptr_t l) { OnReceiveEvent(w, l); }, kReceiveMessage, 0);
    m_pReceiveListen->SetSendTimeout(kTimeoutMs);
    m_pReceiveListen->SetListenAddress(m_strListenAddress);
    if (m_pReceiveListen->Create(m_nReceivePort) == CStreamSocket::kDone) {
        m_pLog->WriteInfo("Stream created (to recv)");
    } else {
        m_pLog->WriteError("Recv: Stream creation failed (for recv)");
        m_pReceiveListen.reset();
    }
}

void CNSocketCom::ConnectChannel() {
    m_pSendSocket = std::make_unique<CStreamSocket>([this](UINT, uintptr_t w, intptr_t l) { OnSendEvent(w, l); },
                                                    kSendMessage, 0);
    m_pSendSocket->SetSendTimeout(kTimeoutMs);
    if (m_pSendSocket->Create() != CStreamSocket::kDone) {
        m_pLog->WriteError("Send: Stream creation failed");
        m_pSendSocket.reset();
        return;
    }
    if (m_pSendSocket->Connect(m_strHostName, m_nSendPort) != CStreamSocket::kDone) {
        // Refused at once: as a close, tried again later.
        m_pLog->WriteError("Send: Stream connect attempt failed");
        CloseSendChannel();
        StartTimer(m_nReconnectTimer, kReconnectMs, [this] {
            StopTimer(m_nReconnectTimer);
            ConnectChannel();
        });
        return;
    }
    m_pLog->WriteInfo("Stream connect attempt made");
}

void CNSocketCom::CloseSendChannel() {
    if (m_pSendSocket) m_pSendSocket->Close();
    m_pSendSocket.reset();
    m_bSendConnected = 0;
}

// ---- Sending -----------------------------------------------------------------------------------------

std::string CNSocketCom::BuildRecord(const CString& field1, const CString& field2, const CString& field3,
                                     const CString& field4, const CString& field5, const CString& field6,
                                     const CString& field7, const CString& field8, int dataLength,
                                     int recordNumber, const CString& data) {
    std::string bytes = fw::ToSystem(data.view());
    if (dataLength >= 0 && size_t(dataLength) < bytes.size())
        bytes = fw::ToSystem(fw::CutToSystemBytes(data.view(), size_t(dataLength)));
    std::string record = Field(field1, 9) + Field(field2, 9) + Field(field3, 8) + Field(field4, 9);
    record += fw::GetClock().Now().Format("%Y%m%d%H%M%S").str();
    char counters[16];
    std::snprintf(counters, sizeof counters, "O%3d%3d", 1, 1);
    record += counters;
    record += Field(field5, 8) + Field(field6, 1) + Field(field7, 2) + Field(field8, 8);
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%8d%4d", int(bytes.size()), recordNumber);
    record += numbers;
    return record + bytes;
}

void CNSocketCom::SendRecord(const CString& field1, const CString& field2, const CString& field3,
                             const CString& field4, const CString& field5, const CString& field6,
                             const CString& field7, const CString& field8, int dataLength, int recordNumber,
                             const CString& data) {
    m_sendQueue.push_back(
        BuildRecord(field1, field2, field3, field4, field5, field6, field7, field8, dataLength, recordNumber, data));
    QueueKick();
}

void CNSocketCom::QueueKick() {
    std::weak_ptr<bool> alive = m_alive;
    GetUiHost().Post([this, alive] {
        if (alive.lock()) OnSendEvent(kKick, 0);
    });
}

void CNSocketCom::OnSendEvent(uintptr_t wParam, intptr_t /*lParam*/) {
    if (wParam == kKick) {
        if (m_bSendBusy || !m_bSendConnected || !m_pSendSocket || m_sendQueue.empty()) return;
        m_strSending = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        m_strSendText = m_strSending + (m_bWithCR ? "\r" : "");
        m_bSendBusy = 1;
        m_pSendSocket->Send(int(m_strSendText.size()), m_strSendText.data());
        return;
    }
    switch (Code(wParam)) {
    case CStreamSocket::kSent:
        m_pLog->WriteTraffic('S', 's', FALSE, Shown(m_strSendText));
        OnSendState();
        m_bSendBusy = 0;
        break;
    case CStreamSocket::kNotSent:
        m_pLog->WriteTraffic('S', 's', TRUE, Shown(m_strSendText));
        m_strSending.clear();
        m_bSendBusy = 0;
        [[fallthrough]];
    case CStreamSocket::kClosed:
        m_pLog->WriteTraffic('S', ' ', TRUE, "Client closed connection");
        CloseSendChannel();
        StartTimer(m_nReconnectTimer, kReconnectMs, [this] {
            StopTimer(m_nReconnectTimer);
            ConnectChannel();
        });
        break;
    case CStreamSocket::kConnected:
        if (!m_bSendConnected) {
            m_bSendConnected = 1;
            QueueKick();
        }
        break;
    default:
        break;
    }
}

// Each record travels on a connection of its own: the one it went on closes and a new one starts.
void CNSocketCom::OnSendState() {
    if (!m_bSendConnected) return;
    m_strSending.clear();
    CloseSendChannel();
    ConnectChannel();
}

// ---- Receiving ---------------------------------------------------------------------------------------

void CNSocketCom::OnReceiveEvent(uintptr_t wParam, intptr_t lParam) {
    switch (Code(wParam)) {
    case CStreamSocket::kReceived: {
        if (!m_pReceiveSocket) return;
        if (m_nReceiveGuard) {
            std::weak_ptr<bool> alive = m_alive;
            GetUiHost().Post([this, alive, wParam, lParam] {
                if (alive.lock()) OnReceiveEvent(wParam, lParam);
            });
            return;
        }
        std::optional<std::string> buffer = m_pReceiveSocket->GetReceived();
        if (!buffer) return;
        m_nReceiveGuard = 1;
        m_pLog->WriteTraffic('R', 'r', FALSE, Shown(*buffer));
        if (!m_bRecordInProgress) {
            m_strReceived = std::move(*buffer);
            m_bRecordInProgress = 1;
            StartTimer(m_nRecordTimer, kTimeoutMs, [this] { OnRecordTimeout(); });
        } else {
            m_strReceived += *buffer;
        }
        ProcessReceived();
        m_nReceiveGuard = 0;
        break;
    }
    case CStreamSocket::kReceiveError:
        AbandonRecord("Read error/timeout");
        break;
    case CStreamSocket::kConnectRequest: {
        if (!m_pReceiveListen) return;
        if (m_pReceiveSocket) m_pReceiveSocket->Close();
        m_pReceiveSocket = std::make_unique<CStreamSocket>(
            [this](UINT, uintptr_t w, intptr_t l) { OnReceiveEvent(w, l); }, kReceiveMessage, 0);
        m_pReceiveSocket->SetSendTimeout(kTimeoutMs);
        m_pReceiveListen->Accept(*m_pReceiveSocket);
        m_pLog->WriteTraffic('R', ' ', FALSE, "Connected to client");
        break;
    }
    case CStreamSocket::kConnected:
        m_bReceiveConnected = 1;
        break;
    case CStreamSocket::kClosed: {
        m_pLog->WriteTraffic('R', ' ', TRUE, "Client closed connection");
        const int was = m_bReceiveConnected;
        if (m_pReceiveSocket) m_pReceiveSocket->Close();
        m_pReceiveSocket.reset();
        m_bReceiveConnected = 0;
        if (!was) StartTimer(m_nReceiveRetryTimer, kReconnectMs, [this] { StopTimer(m_nReceiveRetryTimer); });
        break;
    }
    default:
        break;
    }
}

// Hands over every whole record gathered; a remainder waits for more.
void CNSocketCom::ProcessReceived() {
    while (m_strReceived.size() >= size_t(kHeaderLength)) {
        const long dataLength = ParseDataLength(std::string_view(m_strReceived).substr(75, 8));
        if (dataLength < 0) {
            RefuseReceived("no length");
            return;
        }
        if (dataLength > kLongestData) {
            // No host sends that much: the connection is out of step or not the host's.
            RefuseReceived(FormatString("%ld bytes", dataLength).c_str());
            return;
        }
        const long length = long(kHeaderLength) + dataLength + (m_bWithCR ? 1 : 0);
        if (m_strReceived.size() < size_t(length)) return;
        StopTimer(m_nRecordTimer);
        const std::string record = m_strReceived.substr(0, size_t(length));
        if (m_strReceived.size() == size_t(length)) {
            m_strReceived.clear();
            m_bRecordInProgress = 0;
            OnReceiveState(record);
            return;
        }
        m_strReceived.erase(0, size_t(length));
        OnReceiveState(record);
    }
}

void CNSocketCom::OnReceiveState(const std::string& record) {
    if (m_bReceiveConnected) DeliverRecord(record);
}

void CNSocketCom::DeliverRecord(const std::string& bytes) {
    static constexpr size_t kAt[8] = {0, 9, 18, 26, 56, 64, 65, 67};
    static constexpr size_t kWidth[8] = {9, 9, 8, 9, 8, 1, 2, 8};
    Record record;
    for (int i = 0; i < 8; ++i) record.fields[i] = Shown(std::string_view(bytes).substr(kAt[i], kWidth[i]));
    record.dataLength = std::atoi(bytes.substr(75, 8).c_str());
    record.recordNumber = std::atoi(bytes.substr(83, 4).c_str());
    const size_t length = record.dataLength > 0 ? size_t(record.dataLength) : 0;
    record.data = Shown(std::string_view(bytes).substr(kHeaderLength, length));
    m_pLog->WriteInfo(FormatString("RecieveData %s %s %s %s %s %s ", record.fields[0].c_str(), record.fields[1].c_str(),
                                   record.fields[2].c_str(), record.fields[3].c_str(), record.fields[7].c_str(),
                                   record.data.c_str()));
    if (onRecord) onRecord(record);
}

void CNSocketCom::OnRecordTimeout() {
    StopTimer(m_nRecordTimer);
    OnReceiveEvent(CStreamSocket::kReceiveError, 0);
}

// A header that announces no readable length: everything gathered is dropped and the receive
// connection closed, since later bytes could not be framed either.
void CNSocketCom::RefuseReceived(const char* what) {
    m_pLog->WriteError(FormatString("Recv: record of %s refused", what));
    m_strReceived.clear();
    m_bRecordInProgress = 0;
    StopTimer(m_nRecordTimer);
    if (m_pReceiveSocket) m_pReceiveSocket->Close();
    m_pReceiveSocket.reset();
    m_bReceiveConnected = 0;
}

// A record that does not complete is given up: its bytes would misframe every later record.
void CNSocketCom::AbandonRecord(const char* why) {
    m_pLog->WriteTraffic('R', 'r', TRUE, why);
    m_strReceived.clear();
    m_bRecordInProgress = 0;
}

// ---- Timers ------------------------------------------------------------------------------------------

void CNSocketCom::StartTimer(UINT& timer, int ms, std::function<void()> fire) {
    StopTimer(timer);
    timer = GetUiHost().StartTimer(UINT(ms), std::move(fire));
}

void CNSocketCom::StopTimer(UINT& timer) {
    if (timer) GetUiHost().StopTimer(timer);
    timer = 0;
}
