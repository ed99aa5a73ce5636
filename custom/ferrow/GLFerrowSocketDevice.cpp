/*
 * Connects the model to a socket partner: arriving records are logged and passed to an element
 * linked under kLinkName, and outgoing ones are logged and sent. Connect stores the settings and
 * builds a new socket object whose callback leads to ReceiveRecord; SendSocketData needs that
 * socket to be created first. Mode, host, ports, auto connect and the CR flag get defaults in
 * Init, are kept by Serialize and are edited in EditProperties. A loaded device with auto connect
 * set opens its connection at the end of loading.
 */
#include "custom/ferrow/GLFerrowSocketDevice.h"

#include <GL/gl.h>

#include "comm/MessageDeviceDialog.h"
#include "comm/NSocketCom.h"
#include "comm/SocketDeviceSupport.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLFerrowSocketDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The pop-up of the socket devices in the element context menus.
constexpr int kSocketDevicePopup = 51;

// "(sender -> receiver),Employee:...,Data:data", the part the send and receive lines share.
CString RecordLogText(const CString& sender, const CString& receiver, const CString& employee, const CString& area,
                      const CString& kind, const CString& status, const CString& subKind, const CString& code,
                      int dataLength, int recordCount, const CString& data) {
    // The numbers are padded with blanks to 8 and 4 places so that log lines align; longer numbers
    // are not cut.
    return "(" + sender + " -> " + receiver + "),Employee:" + employee + ",Area:" + area + "," + kind + "," + status +
           "," + subKind + ",Cmd:" + code + ",DataLength:" + FormatString("%8d", dataLength) +
           ",RecordNo:" + FormatString("%4d", recordCount) + ",Data:" + data;
}

CString WithoutTrailingBlanks(CString text) {
    text.TrimRight(' ');
    return text;
}

} // namespace

CGLFerrowSocketDevice::CGLFerrowSocketDevice() { CGLFerrowSocketDevice::Init(); }

CGLFerrowSocketDevice::CGLFerrowSocketDevice(float x, float y, float z, const CString& name, int number,
                                             CKorvexDoc* document) {
    // The defaults come first, so they cannot overwrite the position, name and number given by the
    // caller.
    CGLFerrowSocketDevice::Init();
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

// The socket's callback holds this device, so the socket is destroyed while the members and the
// base class are still whole.
CGLFerrowSocketDevice::~CGLFerrowSocketDevice() { m_pSocket.reset(); }

int CGLFerrowSocketDevice::Init() {
    m_nVersion = 2;
    m_strHost = "127.0.0.1";
    m_strMode = "CLIENTSOCKET";
    m_nSendPort = 10001;
    m_nReceivePort = 10002;
    m_bAutoConnect = 0;
    m_bWithCR = 0;
    InitSocketDeviceLooks(*this);
    return 0;
}

CGLElement* CGLFerrowSocketDevice::CreateInstance() {
    auto* device = new CGLFerrowSocketDevice;
    NameSocketDeviceInstance(this, device, "CGLFerrowSocketDevice");
    return device;
}

BOOL CGLFerrowSocketDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // The device has no work of its own in a step, since records come in through the socket's
    // callback.
    FallAsleep(-1);
    return 1;
}

// ---- Records ----------------------------------------------------------------------------------------

int CGLFerrowSocketDevice::Connect(const CString& mode, int sendPort, int receivePort, const CString& host,
                                   int withCR) {
    // While loading, mode and host refer to m_strMode and m_strHost themselves. Each member is
    // therefore assigned only from its own parameter, and neither may be cleared before its last
    // use below.
    m_nReceivePort = receivePort;
    m_nSendPort = sendPort;
    m_strHost = host;
    m_strMode = mode;
    m_bWithCR = withCR;
    // The user value is read before the old socket goes, so it survives a reconnect; a first
    // connection starts with 0.
    const int userValue = m_pSocket ? m_pSocket->GetUserValue() : 0;
    m_pSocket.reset();
    m_pSocket = std::make_unique<CNSocketCom>(this);
    m_pSocket->SetUserValue(userValue);
    // The callback is set before Create, so a record that arrives right after opening finds its
    // receiver. The fields are passed on in the order sender, receiver, employee, area, kind,
    // status, subKind, code.
    m_pSocket->onRecord = [this](const CNSocketCom::Record& r) {
        ReceiveRecord(r.fields[0], r.fields[1], r.fields[2], r.fields[3], r.fields[4], r.fields[5], r.fields[6],
                      r.fields[7], r.dataLength, r.recordNumber, r.data);
    };
    if (mode == "CLIENTSOCKET") {
        if (m_pDocument) m_pDocument->LogElementEvent(0, 12, this, LogTextCreateClientSocket());
        // Create takes the receive port before the send port, the reverse of Connect. Both are
        // plain ints, so the compiler would not notice a swap.
        m_pSocket->Create(host, receivePort, sendPort, TRUE, withCR);
    } else if (mode == "SERVERSOCKET") {
        m_pSocket->Create(host, receivePort, sendPort, FALSE, withCR);
    }
    // 1 means that the settings were taken, not that a partner is connected. A mode other than the
    // two above leaves the new socket uncreated, and SendSocketData then returns 0.
    return 1;
}

int CGLFerrowSocketDevice::SendSocketData(CString sender, CString receiver, CString employee, CString area,
                                          CString kind, CString status, CString subKind, CString code, int dataLength,
                                          int recordCount, CString data) {
    // Logged before the socket is checked, so a record that is not sent appears in the log too.
    if (m_pDocument)
        m_pDocument->LogElementEvent(0, 12, this,
                                     " Send Data " + RecordLogText(sender, receiver, employee, area, kind, status,
                                                                   subKind, code, dataLength, recordCount, data));
    // A socket object never opened would keep the record for ever: it is not sent.
    if (!m_pSocket || !m_pSocket->IsCreated()) return 0;
    m_pSocket->SendRecord(sender, receiver, employee, area, kind, status, subKind, code, dataLength, recordCount, data);
    return 1;
}

int CGLFerrowSocketDevice::ReceiveRecord(CString sender, CString receiver, CString employee, CString area,
                                         CString kind, CString status, CString subKind, CString code, int dataLength,
                                         int recordCount, CString data) {
    if (m_pDocument)
        m_pDocument->LogElementEvent(0, 12, this,
                                     " Recieve Data " + RecordLogText(sender, receiver, employee, area, kind, status,
                                                                      subKind, code, dataLength, recordCount, data));
    POSITION pos = FindControlLink2(kLinkName);
    if (!pos) return 0;
    CGLElement* target = nullptr;
    // With a single link the area is not compared, and that element gets each record. With several
    // links the area has to name the element.
    if (CountControlLinks2(kLinkName) == 1) {
        target = GetNextControlLinkElement(kLinkName, pos);
    } else {
        const CString wanted = WithoutTrailingBlanks(area);
        while (pos && !target) {
            CGLElement* linked = GetNextControlLinkElement(kLinkName, pos);
            // Trailing blanks are removed on both sides, so a padded area "ST01  " finds the
            // element "ST01". The first match ends the search, and null links are skipped.
            if (linked && WithoutTrailingBlanks(linked->GetName()) == wanted) target = linked;
        }
    }
    if (!target) return 0;
    // The target's answer is returned as it is; 0 from the lines above means that no target was
    // found.
    return target->ReceiveTerminalRequest(sender, receiver, employee, area, kind, status, subKind, code, dataLength,
                                          recordCount, data);
}

// ---- Record -----------------------------------------------------------------------------------------

void CGLFerrowSocketDevice::Serialize(CArchive& ar) {
    auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument);
    if (!UsesCurrentRecordLayout(ar)) {
        // Older files hold the element's own record only.
        if (ar.IsLoading()) Init();
        CGLElement::Serialize(ar);
        if (ar.IsLoading() && doc) m_pDocument = doc;
        return;
    }
    if (ar.IsStoring()) {
        CGLElement::Serialize(ar);
        m_nVersion = 2;
        // The order and the 32-bit widths from here on are the file format. A new field belongs at
        // the end, with a higher version and a matching check when reading.
        ar << int32_t(m_nVersion);
        WriteNamedElementMap(ar, m_mapNamed1);
        ar << m_strHost << m_strMode << int32_t(m_nSendPort) << int32_t(m_nReceivePort) << int32_t(m_bAutoConnect)
           << int32_t(m_bWithCR);
        return;
    }
    // Init runs before the reads, so the values from the file replace the defaults and not the
    // other way round.
    Init();
    CGLElement::Serialize(ar);
    int32_t version = 0, send = 0, receive = 0, autoConnect = 0, withCR = 0;
    ar >> version;
    ReadNamedElementMap1(ar, this);
    ar >> m_strHost >> m_strMode >> send >> receive >> autoConnect;
    // A version 1 record ends after the auto connect flag. Reading on would take bytes of whatever
    // follows in the archive, so withCR stays 0.
    if (version >= 2) ar >> withCR;
    m_nSendPort = send;
    m_nReceivePort = receive;
    m_bAutoConnect = autoConnect;
    m_bWithCR = withCR;
    if (doc) m_pDocument = doc;
    // This comes last because Connect needs all the settings read above and the document for its
    // log entry.
    if (m_bAutoConnect) Connect(m_strMode, m_nSendPort, m_nReceivePort, m_strHost, m_bWithCR);
}

// ---- Menu, properties, drawing --------------------------------------------------------------------

void CGLFerrowSocketDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kSocketDevicePopup);
}

int CGLFerrowSocketDevice::EditProperties() {
    // If the name or layers are not accepted, a new dialog opens, filled again from the stored
    // settings.
    for (;;) {
        CMessageDeviceDialog dialog(nullptr, this);
        FillSocketDialog(dialog, *this, {m_strMode, m_strHost, m_nSendPort, m_nReceivePort, m_bAutoConnect, m_bWithCR});
        // Connecting from the dialog stores its mode, host, ports and CR flag at once, so they
        // remain even if the dialog is then cancelled. Auto connect is stored only on OK.
        dialog.onConnect = [this](CMessageDeviceDialog& d) {
            const SocketDialogValues shown = ReadSocketDialog(d);
            Connect(shown.deviceType, shown.sendPort, shown.receivePort, shown.serverName, shown.withCR);
        };
        if (dialog.DoModal() != IDOK) return 1;
        if (!TakeSocketDialogNameAndLayers(*this, dialog)) continue;
        const SocketDialogValues values = ReadSocketDialog(dialog);
        // OK stores the values without touching an open socket, which keeps its old settings until
        // the next Connect.
        m_bAutoConnect = values.autoConnect;
        m_nSendPort = values.sendPort;
        m_nReceivePort = values.receivePort;
        m_strHost = values.serverName;
        m_strMode = values.deviceType;
        m_bWithCR = values.withCR;
        return 1;
    }
}

void CGLFerrowSocketDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        // The null check comes first in both tests: a device that never connected has no socket
        // and is drawn as unconnected in both directions.
        DrawSocketDevicePyramids(*this, m_pSocket && m_pSocket->IsSendConnected(),
                                 m_pSocket && m_pSocket->IsReceiveConnected(), solid);
    }
    glPopMatrix();
}
