#pragma once
// CExternalControlServer: lets an outside control system drive the program over TCP. Once started
// from the main frame's command it listens on its port (on 127.0.0.1 unless "ControlServerAddress"
// in section "ExternalControl" of "Vemo.ini" names another address) and executes one short text
// command per received packet: "01" model file "," master file (open the model, load the master,
// start), "04" master file (load), "05" start, "06" stop. It answers nothing on the connection:
// failures, progress and the end of a run are reported to the control system's web application as
// HTTP form posts to the host that "kwt.cfg" names. Everything runs on the user-interface thread.
#include <functional>
#include <string>

#include "fw/String.h"
#include "fw/Types.h"

class CKorvexDoc;
class CMainFrame;

class CExternalControlServer {
public:
    enum : UINT {
        ID_CONTROL_SERVER_START = 41047,
        ID_CONTROL_SERVER_STOP = 41048,
        kCommunicationErrorString = 580,  // "KWT通信异常。"
        kStopCommandString = 581,         // "受到了终止命令。"
        kUndefinedCodeString = 582,       // "受到了没有定义的信息代码。\n"
        kNoModelString = 583,             // "失败于模型文件的读取，所以不能进行模拟开始命令。"
    };
    static constexpr int kDefaultPort = 700;
    static constexpr int kReceiveSize = 1024;
    static constexpr const char* kHostFile = "kwt.cfg";
    static constexpr const char* kSettingsSection = "ExternalControl";
    static constexpr const char* kAddressKey = "ControlServerAddress";

    explicit CExternalControlServer(CMainFrame& frame);
    ~CExternalControlServer();
    CExternalControlServer(const CExternalControlServer&) = delete;
    CExternalControlServer& operator=(const CExternalControlServer&) = delete;

    // Reads the host, marks the server running and listens on the port; 1 when listening. A
    // failure shows its message box captioned "Error" and answers 0 (still running until a stop).
    int Start(int port);
    // Closes the listening and the client socket; not running. Always 1.
    int Stop();
    BOOL IsRunning() const { return m_bRunning; }
    // The port the server listens on (the one the system chose for port 0), 0 when not listening.
    int GetListenPort() const;
    const CString& GetHost() const { return m_strHost; }
    int GetLastError() const { return m_nLastError; }

    // Accepts the waiting connection as the client socket (a previous one is closed).
    void AcceptClient();
    // Reads one packet of the socket and executes it; a peer that closed shows nothing.
    int ReceiveCommand(int socket);
    // Executes one received text (the part before the first ";" is the command).
    int ExecuteCommand(const std::string& text);

    // Reports to the control system (HTTP form posts to the host).
    void ReportFileNotFound(const CString& name);
    void ReportModelOpenFailed(const CString& name);
    void ReportMasterLoadFailed(const CString& name);
    // kind 0 arrival, 1 shipment, 2 inventory.
    void ReportProgress(const CString& userId, const CString& simulationCode, const CString& sokCode, int kind);
    // Posts the end of the run and stops it.
    void ReportSimulationEnd(const CString& userId, const CString& simulationCode, const CString& sokCode);

    int OpenModel(const CString& path);
    int LoadSimulationMaster(const CString& path);
    void StartSimulation();
    void StopSimulation();

    // The port the reports go to (the poster's 8080 unless a test names another).
    void SetReportPort(int port) { m_nReportPort = port; }

    // The application closes every document (asking about unsaved changes; false when one stays
    // open) and opens the model file in a window; false when it was not opened.
    std::function<bool(const CString& path)> openModel;

private:
    void ReadHostConfig();
    // Where the files a command names are looked for: the active model's folder, else the data
    // folder.
    CString CurrentFolder() const;
    CString InCurrentFolder(const CString& name) const;
    CKorvexDoc* ActiveDocument() const;
    void CloseSocket(int& socket, UINT& watch);
    void PostReport(const CString& messageCode, const CString& message);

    BOOL m_bRunning = FALSE;
    CMainFrame& m_frame;
    int m_hListenSocket = -1;
    int m_hClientSocket = -1;
    UINT m_nListenWatch = 0;
    UINT m_nClientWatch = 0;
    int m_nPort = 0;
    int m_nLastError = 0;
    CString m_strHost;
    int m_nReportPort = 8080;
};
