#pragma once
// CGLKSVSocketDevice: the gateway through which the KSV line's host steers the KSV machines and any
// other element by name. Every text from the host becomes a device message delivered to the
// element it names (linking the two both ways the first time) or, when no element has that name,
// goes back to the host as "Error(<command>)"; every message handed to the device goes to the host.
// A host that subscribed to "ReportSimulationTime" gets the simulated time of day at the report
// interval, and the host can push the line's timings as an XML parameter file, line by line, which
// is loaded in the device's next step (or drawing).
//
// The link is a CThreadSocketCom2 as server, as client, or idle ("FILE"). Received texts wait in
// its queue until the device's step takes them, so nothing reaches an element while the model is
// being stepped elsewhere.
#include <cstdio>
#include <memory>

#include "core/GLElement.h"

class CMessage;
class CThreadSocketCom2;
class CXmlNode;

class CGLKSVSocketDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLKSVSocketDevice)
public:
    static constexpr const char* kTimeReportEvent = "ReportSimulationTime";
    // The parameter file the properties dialog loads when the settings name none.
    static constexpr const char* kDefaultParameterFile = "D:\\QTX\\XML\\Parameter.xml";
    // A transfer that grows past this is given up and its file deleted.
    static constexpr long kLongestTransfer = 16L << 20;

    CGLKSVSocketDevice();
    ~CGLKSVSocketDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void AddNamedLink1(CGLElement* element) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The report clock runs on through the passes the gateway slept.
    void CatchUpIdleSteps(float dt, long long passes) override;
    int EditProperties() override;
    void OnElementRenamed(const CString& oldName) override;

    // ---- The device's own operations -----------------------------------------------------------
    virtual void RedrawViews();
    // Sends the time report of a "ReportSimulationTime" subscription; other events: nothing.
    virtual void FireReportEvent(const CString& event, CGLElement* subject);
    virtual int GetAutoConnect() { return m_bAutoConnect; }
    virtual void SetAutoConnect(int flag) { m_bAutoConnect = flag; }
    virtual int GetSendPortNo() { return m_nSendPortNo; }
    virtual void SetSendPortNo(int port) { m_nSendPortNo = port; }
    virtual int GetReceivePortNo() { return m_nReceivePortNo; }
    virtual void SetReceivePortNo(int port) { m_nReceivePortNo = port; }
    virtual CString GetServerName() { return m_strServerName; }
    virtual void SetServerName(CString name) { m_strServerName = name; }
    virtual CString GetDeviceType() { return m_strDeviceType; }
    virtual void SetDeviceType(CString type) { m_strDeviceType = type; }
    // Operations the device's own message handling does not use.
    virtual void ApplyLoadValues(CGLElement* element, const CMessage& message);
    virtual void AddLoadByCommand(const CString& command, const CMessage& message);
    virtual void AnswerEntrySpace(std::unique_ptr<CMessage> message);
    virtual void StoreEntrySpace(const CMessage& message);

    // Stores the four values, replaces the communication object (its settings are read from the
    // work folder) and starts it: "SERVERSOCKET" listens, "CLIENTSOCKET" connects to the server
    // name, any other type stays idle. Always 1.
    int Connect(const CString& deviceType, int sendPort, int receivePort, const CString& serverName);
    // Takes every text that arrived from the host, in order, and delivers it.
    void PollReceived();
    // Delivers one message that came from the host.
    void DispatchIncoming(std::unique_ptr<CMessage> message);
    // Reads a device parameter file ("KSVMivra-ParameterFile") into the named elements; true when
    // the whole file was read. Failures are shown as message boxes.
    bool LoadParameterFile(const CString& path);
    // The parameter file the properties dialog loads: "ParameterFile" of the link's settings
    // ("COMM.INI", section "QTX"), kDefaultParameterFile when absent, through the path mapping.
    CString GetParameterFilePath() const;

    CThreadSocketCom2* GetCommunication() const { return m_pComm.get(); }
    float GetStoredEntrySpace() const { return m_fEntrySpace; }
    int IsLoadPending() const { return m_bLoadPending; }
    const CString& GetPendingFile() const { return m_strPendingFile; }
    const CString& GetTransferFile() const { return m_strTransferFile; }
    float GetReportInterval() { return GetFloatMember(); }
    void SetReportInterval(float seconds) { SetFloatMember(seconds); }

private:
    void StartTransfer();
    void AppendTransfer(const CString& line);
    void EndTransfer();
    void AbortTransfer(const char* why);
    void LoadPendingFile();
    void SerializeLinks(CArchive& ar);
    bool ReadParameterSection(const CXmlNode& section);
    void ReadDeviceParameters(const CXmlNode& device, CGLElement* element, const CString& className);

    float m_fEntrySpace = 0.0f;
    int m_bEntrySpaceFlag = 0;
    int m_nVersion = 1;
    CString m_strServerName = "127.0.0.1";
    CString m_strDeviceType = "SERVERSOCKET";
    int m_nSendPortNo = 10000;
    int m_nReceivePortNo = 10001;
    int m_bAutoConnect = 0;
    std::unique_ptr<CThreadSocketCom2> m_pComm;
    int m_bLoadPending = 0;
    CString m_strPendingFile;
    CString m_strTransferFile;
    std::FILE* m_transferFile = nullptr;
    long m_nTransferBytes = 0;
};
