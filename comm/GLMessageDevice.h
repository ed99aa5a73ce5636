#pragma once
// CGLMessageDevice: the model's gateway to an outside host. Every message handed to it goes to the
// host in text form; every message from the host is delivered to the element it names (linking
// the two both ways when they were not yet), or handled by the device itself ("NEXT_DEVICE":
// entry space and loads entering the model; "MESSAGE_DEVICE" or its own name: timers and the
// list of linked elements). A load handed to it is reported to the host and leaves the model.
// The connection is a CThreadSocketCom as server, as client, or idle ("FILE").
#include <map>
#include <memory>

#include "core/GLElement.h"

class CMessage;
class CThreadSocketCom;

class CGLMessageDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLMessageDevice)
public:
    static constexpr const char* kNamePrefix = "MESSAGE_DEVICE_";
    static constexpr const char* kReceiveLockName = "RecieveMsg from Message Device";

    CGLMessageDevice();
    ~CGLMessageDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int Init() override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    void SetNextDevice(CGLElement* element) override;
    void AddNamedLink1(CGLElement* element) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void OnElementRenamed(const CString& oldName) override { RenameLink(oldName); }

    // ---- The device's own operations -----------------------------------------------------------
    virtual void RedrawViews();
    virtual void SerializeOldLayout(CArchive& ar);
    virtual int GetAutoConnectFlag() { return m_nAutoConnectFlag; }
    virtual void SetAutoConnectFlag(int flag) { m_nAutoConnectFlag = flag; }
    virtual int GetSendPortNo() { return m_nSendPortNo; }
    virtual void SetSendPortNo(int port) { m_nSendPortNo = port; }
    virtual int GetReceivePortNo() { return m_nReceivePortNo; }
    virtual void SetReceivePortNo(int port) { m_nReceivePortNo = port; }
    virtual CString GetServerName() { return m_strServerName; }
    virtual void SetServerName(CString name) { m_strServerName = name; }
    virtual CString GetDeviceType() { return m_strDeviceType; }
    virtual void SetDeviceType(CString type) { m_strDeviceType = type; }
    virtual void ApplyLoadParameters(const CMessage& message, CGLElement* load);
    virtual void FillLoadParameters(CGLElement* load, CMessage& message);
    virtual void CreateLoadFromHost(const CString& command, std::unique_ptr<CMessage> message);
    virtual void AnswerEntrySpace(std::unique_ptr<CMessage> message);
    virtual void TakeEntrySpace(std::unique_ptr<CMessage> message);

    // Stores the four values, replaces the communication object and starts it: "SERVERSOCKET"
    // listens, "CLIENTSOCKET" connects to the server name, any other type stays idle. Always 1.
    int Connect(const CString& deviceType, int sendPort, int receivePort, const CString& serverName);
    // Takes every complete message that arrived from the host and routes it.
    void PollReceived();
    // Delivers a message that came from the host.
    void RouteMessage(std::unique_ptr<CMessage> message);
    // Keeps a linked element under its current name after it was renamed from oldName.
    void RenameLink(const CString& oldName);

    CThreadSocketCom* GetCommunication() const { return m_pCom.get(); }
    float GetStoredEntrySpace() const { return m_fHostEntrySpace; }
    int IsEntrySpaceRequested() const { return m_nEntrySpaceRequested; }
    int GetTimerCount() const { return int(m_TimerMessages.size()); }

protected:
    void SetTimer(std::unique_ptr<CMessage> message);
    void AnswerDeviceList(std::unique_ptr<CMessage> message);
    void AdvanceTimers(float dt);
    void SerializeLinks(CArchive& ar);
    void SerializeSettings(CArchive& ar);
    // After a record was read: links back, the document, and the connection when asked for.
    void FinishLoading(CArchive& ar);

    float m_fHostEntrySpace = 0.0f;
    int m_nEntrySpaceRequested = 0;
    int m_nLayoutNumber = 1;
    CString m_strServerName = "127.0.0.1";
    CString m_strDeviceType = "SERVERSOCKET";
    int m_nSendPortNo = 10000;
    int m_nReceivePortNo = 10001;
    int m_nAutoConnectFlag = 0;
    std::unique_ptr<CThreadSocketCom> m_pCom;

public:
    // Timer name to its ReportTimer message.
    std::map<CString, std::unique_ptr<CMessage>> m_TimerMessages;
};
