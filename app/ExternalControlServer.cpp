/*
 * Turns text received over TCP into actions on the active document and posts the outcomes over
 * HTTP. Start opens the listening socket and has it watched; a readable event leads to
 * AcceptClient, which watches the client socket in turn, and its events run through ReceiveCommand
 * to ExecuteCommand. At most one client is held, and each socket is closed together with its
 * watch. The running flag gates starting and stopping a simulation, not the reports. The active
 * document is looked up anew for each step, because a command can replace it.
 */
#include "app/ExternalControlServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "comm/HttpMessagePoster.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/IniFile.h"
#include "fw/Path.h"
#include "fw/ui/SocketWatch.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kControlServerStrings[] = {
    {CExternalControlServer::kCommunicationErrorString, nullptr, "KWT通信异常。"},
    {CExternalControlServer::kStopCommandString, nullptr, "受到了终止命令。"},
    {CExternalControlServer::kUndefinedCodeString, nullptr, "受到了没有定义的信息代码。\n"},
    {CExternalControlServer::kNoModelString, nullptr, "失败于模型文件的读取，所以不能进行模拟开始命令。"},
};
const StringTableRegistrar kRegisterControlServerStrings(kControlServerStrings, std::size(kControlServerStrings));

// These two identify the failure reports sent through PostReport; progress and end reports carry
// the identifiers their caller passes.
constexpr const char* kUserId = "user_01";
constexpr const char* kSimulationCode = "simulation01";
// Indexed by the kind given to ReportProgress, so the order must stay in step with the word list
// in CDocumentWindows::SendControlMessage.
const char* const kProgressWords[] = {"arrival", "shipment", "inventory"};

// The decimal value of the first two characters: leading blanks skipped, reading stops at the
// first character that is no digit; 0 when there is none.
int CommandNumber(const std::string& command) {
    size_t at = 0;
    // Two characters at most, so digits that begin a file name are not taken into the code:
    // "017.dat" gives 1, " 5" gives 5 and "AB" gives 0, which no command uses.
    const size_t end = std::min<size_t>(2, command.size());
    while (at < end && (command[at] == ' ' || command[at] == '\t')) ++at;
    int number = 0;
    for (; at < end && command[at] >= '0' && command[at] <= '9'; ++at) number = number * 10 + (command[at] - '0');
    return number;
}

} // namespace

CExternalControlServer::CExternalControlServer(CMainFrame& frame) : m_frame(frame) {}

CExternalControlServer::~CExternalControlServer() {
    if (m_bRunning) Stop();
}

int CExternalControlServer::Start(int port) {
    m_nPort = port;
    // Starting again replaces whatever was open; on a first start both sockets are -1 and both
    // watches 0, and the calls do nothing.
    CloseSocket(m_hListenSocket, m_nListenWatch);
    CloseSocket(m_hClientSocket, m_nClientWatch);
    m_nLastError = 0;
    // The host is read once per start, from the folder of the model active at that moment; a
    // changed file counts from the next start.
    ReadHostConfig();
    m_bRunning = TRUE;
    // Non-blocking, so that accepting a connection that has vanished in the meantime cannot hold
    // up the user-interface thread.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        m_nLastError = errno;
        UiMessageBox("WSAAsyncSelect Error", MB_OK, "Error");
        return 0;
    }
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    CString address;
    const CIniFile ini(GetDefaultParametersPath().c_str());
    ini.ReadString(kSettingsSection, kAddressKey, address, "127.0.0.1");
    // The default given to ReadString may not cover a key that is present with an empty value, so
    // the empty case is caught here.
    if (address.IsEmpty()) address = "127.0.0.1";
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(port));
    // The range is tested before bind because the 16-bit conversion above wraps: 65536 would
    // become 0, which asks the system for a free port. The first condition that holds skips the
    // rest.
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        m_nLastError = errno;
        ::close(s);
        UiMessageBox("Bind Error", MB_OK, "Error");
        return 0;
    }
    if (::listen(s, 5) != 0) {
        // The error number is saved before close, which may overwrite it.
        m_nLastError = errno;
        ::close(s);
        UiMessageBox("Listen Error", MB_OK, "Error");
        return 0;
    }
    // The member takes the socket only once it listens, so after a failed start it is still -1 and
    // GetListenPort answers 0.
    m_hListenSocket = s;
    m_nListenWatch = GetSocketWatchHost().WatchSocket(s, kSocketReadable, [this](unsigned) { AcceptClient(); });
    return 1;
}

int CExternalControlServer::Stop() {
    CloseSocket(m_hListenSocket, m_nListenWatch);
    CloseSocket(m_hClientSocket, m_nClientWatch);
    m_bRunning = FALSE;
    return 1;
}

void CExternalControlServer::CloseSocket(int& socket, UINT& watch) {
    // The watch ends before the descriptor is closed, since the system may give the same number to
    // the next socket opened. Resetting both values makes a second call harmless.
    if (watch) GetSocketWatchHost().UnwatchSocket(watch);
    watch = 0;
    if (socket >= 0) {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    socket = -1;
}

int CExternalControlServer::GetListenPort() const {
    if (m_hListenSocket < 0) return 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // Asks the socket itself, because with port 0 the number is known only after bind.
    if (::getsockname(m_hListenSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

void CExternalControlServer::AcceptClient() {
    const int s = ::accept4(m_hListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) {
        // No connection is waiting any more or a signal interrupted the call; neither is an error,
        // and the listening socket stays watched.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        m_nLastError = errno;
        UiMessageBox(FormatString("socket recv ERROR %d", m_nLastError).c_str(), MB_OK, "ERROR");
        return;
    }
    // The newest connection wins: the former client is closed before its members are overwritten,
    // otherwise its descriptor and watch would be lost.
    CloseSocket(m_hClientSocket, m_nClientWatch);
    m_hClientSocket = s;
    // The socket is captured by value, so the handler reads the connection it was registered for
    // even if the member has changed.
    m_nClientWatch = GetSocketWatchHost().WatchSocket(s, kSocketReadable, [this, s](unsigned) { ReceiveCommand(s); });
}

int CExternalControlServer::ReceiveCommand(int socket) {
    char buffer[kReceiveSize];
    ssize_t n;
    do {
        // The accepted socket itself is blocking; MSG_DONTWAIT keeps this one read from waiting. A
        // read interrupted by a signal is repeated.
        n = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (n < 0) {
        m_nLastError = errno;
        // The members are cleared only when they still hold this socket, so a newer client is left
        // alone.
        if (socket == m_hClientSocket) CloseSocket(m_hClientSocket, m_nClientWatch);
        UiMessageBox(FormatString("socket recv ERROR %d", m_nLastError).c_str(), MB_OK, "ERROR");
        return 0;
    }
    if (n == 0) {
        // The peer closed the connection: nothing to tell.
        if (socket == m_hClientSocket) CloseSocket(m_hClientSocket, m_nClientWatch);
        return 0;
    }
    // The length is passed explicitly because the received bytes carry no terminating zero.
    return ExecuteCommand(std::string(buffer, size_t(n)));
}

int CExternalControlServer::ExecuteCommand(const std::string& text) {
    // Without a ";" find gives npos and the whole text is the command. With one, the rest is
    // dropped: "05;06" only starts.
    const std::string command = text.substr(0, text.find(';'));
    if (command.size() < 2) {
        UiMessageBox(kCommunicationErrorString);
        return 0;
    }
    switch (CommandNumber(command)) {
    case 1: {
        // In "01line.dat,master.csv" the comma is at 10, so the model is the 8 characters from 2,
        // "line.dat", and the master starts at 11. Without a comma the command is accepted and
        // does nothing.
        const size_t comma = command.find(',');
        if (command.size() <= 2 || comma == std::string::npos) return 1;
        const CString model(command.substr(2, comma - 2));
        const CString master(command.substr(comma + 1));
        const CString modelPath = InCurrentFolder(model);
        if (model.IsEmpty() || !fw::FileExists(modelPath)) {
            ReportFileNotFound(model);
            return 0;
        }
        // The master is looked for where the model was.
        const CString masterPath = master.IsEmpty() ? CString() : InCurrentFolder(master);
        // Opening changes the active document and with it the current folder, which is why the
        // master's path had to be built before this call.
        if (!OpenModel(modelPath)) {
            ReportModelOpenFailed(model);
            return 0;
        }
        // Tested only after the model is open: a missing master is reported and nothing starts,
        // but the new model stays open.
        if (master.IsEmpty() || !fw::FileExists(masterPath)) {
            ReportFileNotFound(master);
            return 0;
        }
        if (!LoadSimulationMaster(masterPath)) {
            ReportMasterLoadFailed(master);
            return 0;
        }
        StartSimulation();
        return 1;
    }
    // Codes 2 and 3 are accepted without any action; they do not reach the undefined-code message.
    case 2:
    case 3:
        return 1;
    case 4: {
        if (command.size() <= 2) return 1;
        const CString master(command.substr(2));
        // Here the folder is that of the model already open, since this command opens none.
        const CString masterPath = InCurrentFolder(master);
        if (!fw::FileExists(masterPath)) {
            ReportFileNotFound(master);
            return 0;
        }
        if (!LoadSimulationMaster(masterPath)) {
            ReportMasterLoadFailed(master);
            return 0;
        }
        return 1;
    }
    case 5:
        StartSimulation();
        return 1;
    case 6:
        StopSimulation();
        UiMessageBox(kStopCommandString);
        return 1;
    default:
        UiMessageBox(kUndefinedCodeString);
        return 0;
    }
}

// ---- Model, master and run --------------------------------------------------------------------------

CKorvexDoc* CExternalControlServer::ActiveDocument() const {
    // Null when no window is active; callers have to test for it.
    CChildFrame* child = m_frame.MDIGetActive();
    return child ? child->GetDocument() : nullptr;
}

CString CExternalControlServer::CurrentFolder() const { return ModelFolder(ActiveDocument()); }

CString CExternalControlServer::InCurrentFolder(const CString& name) const {
    // An empty name stays empty instead of becoming the folder itself, and an absolute path is
    // used as given.
    if (name.IsEmpty() || name.GetAt(0) == '/') return name;
    return fw::JoinPath(CurrentFolder(), name);
}

int CExternalControlServer::OpenModel(const CString& path) {
    // The callback is tested first, because calling an empty std::function throws; with none set
    // the model counts as not opened.
    return openModel && openModel(path) ? 1 : 0;
}

int CExternalControlServer::LoadSimulationMaster(const CString& path) {
    CKorvexDoc* doc = ActiveDocument();
    if (!doc) return 0;
    return doc->ReadSimulationDefinition(path) ? 1 : 0;
}

void CExternalControlServer::StartSimulation() {
    if (!m_bRunning) return;
    CKorvexDoc* doc = ActiveDocument();
    if (!doc) {
        UiMessageBox(kNoModelString);
        return;
    }
    // OnStartStop is called only while the document is idle, so a repeated start command leaves a
    // run in progress alone.
    if (!doc->IsRunning()) doc->OnStartStop();
}

void CExternalControlServer::StopSimulation() {
    if (!m_bRunning) return;
    if (CKorvexDoc* doc = ActiveDocument()) doc->StopWithError(TRUE);
}

// ---- Reports ------------------------------------------------------------------------------------------

void CExternalControlServer::ReadHostConfig() {
    // This default remains only when the file cannot be opened; otherwise the file's content
    // replaces it.
    m_strHost = "localhost";
    std::ifstream file(InCurrentFolder(kHostFile).c_str(), std::ios::binary);
    if (!file.is_open()) return;
    char bytes[1024];
    file.read(bytes, sizeof bytes);
    // A file shorter than the buffer puts the stream in a failed state, but gcount still gives the
    // number of bytes read. Content beyond 1024 bytes is ignored.
    std::string host(bytes, size_t(file.gcount()));
    // A site writes the name on a line of its own: the line break and trailing blanks go.
    while (!host.empty() && (host.back() == ' ' || host.back() == '\t' || host.back() == '\r' || host.back() == '\n'))
        host.pop_back();
    m_strHost = CString(std::move(host));
}

void CExternalControlServer::PostReport(const CString& messageCode, const CString& message) {
    CHttpMessagePoster poster(m_strHost);
    poster.m_nPort = m_nReportPort;
    poster.PostMessage(kUserId, kSimulationCode, messageCode, message);
}

void CExternalControlServer::ReportFileNotFound(const CString& name) { PostReport("MSG03", "0001," + name); }

void CExternalControlServer::ReportModelOpenFailed(const CString& name) { PostReport("MSG03", "0002" + name); }

void CExternalControlServer::ReportMasterLoadFailed(const CString& name) { PostReport("MSG03", "0003," + name); }

void CExternalControlServer::ReportProgress(const CString& userId, const CString& simulationCode,
                                            const CString& sokCode, int kind) {
    CHttpMessagePoster poster(m_strHost);
    poster.m_nPort = m_nReportPort;
    // A kind outside 0 to 2, such as the -1 of an unknown word, is still reported, with an empty
    // text.
    poster.PostMessageWithSok(userId, simulationCode, sokCode, "MSG01", kind >= 0 && kind <= 2 ? kProgressWords[kind] : "");
}

void CExternalControlServer::ReportSimulationEnd(const CString& userId, const CString& simulationCode,
                                                 const CString& sokCode) {
    CHttpMessagePoster poster(m_strHost);
    poster.m_nPort = m_nReportPort;
    poster.PostMessageWithSok(userId, simulationCode, sokCode, "MSG02", "0000");
    // Stops the active document after the post. If the server is not running this does nothing,
    // though the report has gone out.
    StopSimulation();
}
