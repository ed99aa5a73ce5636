#pragma once
// CGLFerrowSocketDevice: the model's link to the Ferrow host, fixed-width text records over TCP
// (CNSocketCom). Elements that talk to the host hand the device the fields of a record
// (SendSocketData); records from the host go to the element linked to the device as
// "SocketDeviceConnect", or with several such links to the one named like the record's area.
#include <memory>

#include "core/GLElement.h"

class CNSocketCom;

class CGLFerrowSocketDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLFerrowSocketDevice)
public:
    static constexpr const char* kLinkName = "SocketDeviceConnect";

    CGLFerrowSocketDevice();
    CGLFerrowSocketDevice(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLFerrowSocketDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    // Nothing happens in the step: the sockets are served by the host's event loop.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // Logs the record and queues it on the socket object: 1 queued; 0 without a socket object
    // or before the object was opened (no connect, or a mode that is neither socket mode).
    int SendSocketData(CString sender, CString receiver, CString employee, CString area, CString kind,
                       CString status, CString subKind, CString code, int dataLength, int recordCount,
                       CString data) override;

    // ---- The device's own operations -----------------------------------------------------------
    // A record from the host: logged, then handed to the linked element (ReceiveTerminalRequest);
    // its answer, or 0 when no element takes it.
    virtual int ReceiveRecord(CString sender, CString receiver, CString employee, CString area, CString kind,
                              CString status, CString subKind, CString code, int dataLength, int recordCount,
                              CString data);

    // Stores the settings and replaces the socket object: "CLIENTSOCKET" and "SERVERSOCKET" open
    // it (send connection to the host, receive listener), any other mode leaves it unopened.
    // Always 1.
    int Connect(const CString& mode, int sendPort, int receivePort, const CString& host, int withCR);

    CNSocketCom* GetSocket() const { return m_pSocket.get(); }
    const CString& GetHost() const { return m_strHost; }
    const CString& GetMode() const { return m_strMode; }
    int GetSendPort() const { return m_nSendPort; }
    int GetReceivePort() const { return m_nReceivePort; }
    int GetAutoConnect() const { return m_bAutoConnect; }
    int GetWithCR() const { return m_bWithCR; }
    void SetHost(const CString& host) { m_strHost = host; }
    void SetMode(const CString& mode) { m_strMode = mode; }
    void SetSendPort(int port) { m_nSendPort = port; }
    void SetReceivePort(int port) { m_nReceivePort = port; }
    void SetAutoConnect(int flag) { m_bAutoConnect = flag; }
    void SetWithCR(int flag) { m_bWithCR = flag; }

private:
    int m_nVersion = 2;
    CString m_strHost = "127.0.0.1";
    CString m_strMode = "CLIENTSOCKET";
    int m_nSendPort = 10001;
    int m_nReceivePort = 10002;
    int m_bAutoConnect = 0;
    std::unique_ptr<CNSocketCom> m_pSocket;
    int m_bWithCR = 0;
};
