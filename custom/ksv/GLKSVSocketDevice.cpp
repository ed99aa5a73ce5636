/*
 * Links the model's elements to a host over a socket. Texts wait in the link's queue until
 * UpdateStep polls them; DispatchIncoming then passes each message to the element it names, or
 * handles it here when it names this device. Time reports take the way out through ReceiveMessage,
 * which turns a message into text for the link. A parameter transfer collects lines in a temporary
 * file, and its path becomes the pending file that the next UpdateStep or Draw loads. With neither
 * link nor subscriber the device falls asleep, so Connect and EndTransfer have to wake it.
 */
#include "custom/ksv/GLKSVSocketDevice.h"

#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "comm/CommLinkSettings.h"
#include "comm/HostMessageRouting.h"
#include "comm/MessageDeviceDialog.h"
#include "comm/SocketDeviceSupport.h"
#include "comm/ThreadSocketCom2.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/GLElementCommands.h"
#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/NamedElementMapRecord.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/IniFile.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLKSVSocketDevice, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The pop-up of the socket devices in the element context menus.
constexpr int kSocketDevicePopup = 51;
constexpr const char* kSettingsFile = "COMM.INI";

} // namespace

// The qualified call says openly what happens anyway: while this constructor runs, an Init
// overridden in a derived class is not reached.
CGLKSVSocketDevice::CGLKSVSocketDevice() { CGLKSVSocketDevice::Init(); }

CGLKSVSocketDevice::~CGLKSVSocketDevice() {
    // The link's threads end before the device goes.
    m_pComm.reset();
    if (m_transferFile) std::fclose(m_transferFile);
}

// Runs in the constructor and again in Serialize before a record is read, so it must stay
// repeatable. It leaves the link, a running transfer and a pending load alone.
int CGLKSVSocketDevice::Init() {
    m_fEntrySpace = 0.0f;
    m_bEntrySpaceFlag = 0;
    m_nVersion = 1;
    m_strServerName = "127.0.0.1";
    m_strDeviceType = "SERVERSOCKET";
    m_nSendPortNo = 10000;
    m_nReceivePortNo = 10001;
    m_bAutoConnect = 0;
    InitSocketDeviceLooks(*this);
    // The time report: elapsed time and interval.
    SetHoldTime(0.0f);
    // The base class's float member serves as the report interval in seconds; GetReportInterval
    // and SetReportInterval work on the same value.
    SetFloatMember(60.0f);
    return 0;
}

CGLElement* CGLKSVSocketDevice::CreateInstance() {
    auto* device = new CGLKSVSocketDevice;
    NameSocketDeviceInstance(this, device, "CGLKSVSocketDevice");
    return device;
}

// ---- Connection ------------------------------------------------------------------------------------

int CGLKSVSocketDevice::Connect(const CString& deviceType, int sendPort, int receivePort, const CString& serverName) {
    m_strDeviceType = deviceType;
    m_nSendPortNo = sendPort;
    m_nReceivePortNo = receivePort;
    m_strServerName = serverName;
    // The old link is destroyed before the new one is constructed; a plain assignment would let
    // both exist for a moment.
    m_pComm.reset();
    // No receive hook: texts wait in the link's queue for the device's step.
    m_pComm = std::make_unique<CThreadSocketCom2>(this, nullptr, GetCommLinkFolder(this));
    // Any other type gets a link object that is not started. Since m_pComm is then set, UpdateStep
    // keeps the device awake all the same.
    if (deviceType == "SERVERSOCKET") {
        // Start takes the receive port before the send port, the reverse of Connect's own
        // parameter order.
        m_pComm->Start(m_strServerName, m_nReceivePortNo, m_nSendPortNo, FALSE);
    } else if (deviceType == "CLIENTSOCKET") {
        if (m_pDocument) m_pDocument->LogElementEvent(0, 12, this, LogTextCreateClientSocket());
        m_pComm->Start(m_strServerName, m_nReceivePortNo, m_nSendPortNo, TRUE);
    }
    // The device may have fallen asleep for want of a link; without this call the new link's queue
    // would not be polled.
    WakeUp();
    return 1;
}

// The message ends here and its text alone goes on to the link. Without a link it is dropped
// silently, which is why callers need not test for one.
void CGLKSVSocketDevice::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (m_pComm && message) m_pComm->AddSendText(message->ToText());
}

BOOL CGLKSVSocketDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Comes before polling, so a file whose transfer ended in the last step is read before newer
    // messages are delivered.
    if (m_bLoadPending) LoadPendingFile();
    float elapsed = GetHoldTime() + dt;
    // The clock restarts at 0 and drops the excess: with an interval of 60, 59.75 + 0.5 = 60.25
    // fires the report and leaves 0, not 0.25. An interval of 0 fires in each step.
    // CatchUpIdleSteps has to follow the same rule.
    if (elapsed >= GetFloatMember()) {
        FireReportEvent(kTimeReportEvent, nullptr);
        elapsed = 0.0f;
    }
    SetHoldTime(elapsed);
    // Without a link nothing arrives and nobody subscribed: Connect wakes the device, and the
    // report clock catches up with the passes it slept.
    if (!m_pComm && m_lstUnique1.IsEmpty()) {
        FallAsleep(-1);
        return 1;
    }
    PollReceived();
    return 1;
}

void CGLKSVSocketDevice::CatchUpIdleSteps(float dt, long long passes) {
    // Asleep the gateway has no link and nobody subscribed, so a report falling due reaches no one;
    // the report clock runs on as it does awake.
    const float interval = GetFloatMember();
    float elapsed = GetHoldTime();
    // Added up pass by pass because the restart at 0 rules out a simple remainder. With dt 25 and
    // interval 60 the clock goes 25, 50, 75 and so 0, then 25: four passes give 25, while 100
    // modulo 60 would give 40.
    for (long long i = 0; i < passes; ++i) {
        elapsed += dt;
        if (elapsed >= interval) elapsed = 0.0f;
    }
    SetHoldTime(elapsed);
}

void CGLKSVSocketDevice::PollReceived() {
    if (!m_pComm) return;
    // Ownership of each message moves into DispatchIncoming, which also copes with a null entry.
    for (std::unique_ptr<CMessage>& message : TakeReceivedMessages(*m_pComm)) DispatchIncoming(std::move(message));
}

// ---- Delivery ---------------------------------------------------------------------------------------

void CGLKSVSocketDevice::DispatchIncoming(std::unique_ptr<CMessage> message) {
    if (!message) return;
    // Set before the routing, so a delivered message and one returned as undeliverable both carry
    // this gateway's name.
    message->SetGateway(GetName());
    const CString command = message->GetCommand();
    if (message->GetDestination() != GetName()) {
        // DeliverToNamedElement gets the pointer itself, not a moved one: when it reports failure,
        // the message is still needed for the answer to the host.
        if (!DeliverToNamedElement(*this, message)) ReturnUnknownDevice(*this, std::move(message));
        return;
    }
    if (command == "SetReportEvent") {
        // A subscription to any other event is dropped without an answer.
        if (message->GetReportEventName() == kTimeReportEvent) AddUnique1(message);
    } else if (command == "StartSetParameters") {
        StartTransfer();
    } else if (command == "SetParametersDate") {
        // AppendTransfer and EndTransfer use the file unchecked, so this test is their
        // precondition. After an aborted transfer it also discards the remaining lines and the end
        // command until a new StartSetParameters arrives.
        if (m_transferFile) AppendTransfer(message->GetString("Parameters"));
    } else if (command == "EndSetParameters") {
        if (m_transferFile) EndTransfer();
    }
}

void CGLKSVSocketDevice::FireReportEvent(const CString& event, CGLElement* /*subject*/) {
    if (event != kTimeReportEvent) return;
    CMessage* subscription = nullptr;
    // The search stops at the first matching subscription, so one report goes out per call.
    for (CObject* o : m_lstUnique1)
        if (static_cast<CMessage*>(o)->GetReportEventName() == event) {
            subscription = static_cast<CMessage*>(o);
            break;
        }
    if (!subscription) return;
    // The time is written into the stored subscription first, so that the copy made below carries
    // it. A subscription without this value is still reported, just without a time.
    if (CMessageValue* value = subscription->GetValueObject("SimulationTime")) {
        // The clock text "%H:%M:%S".
        const std::string clock = m_pDocument ? m_pDocument->GetTimeText().str() : std::string("00:00:00");
        // Reads two digits at a fixed position; a text too short for them counts as 0. "01:02:03"
        // gives 1 * 3600 + 2 * 60 + 3 = 3723 seconds.
        auto part = [&](size_t at) { return clock.size() >= at + 2 ? std::atoi(clock.substr(at, 2).c_str()) : 0; };
        value->SetInt(part(0) * 3600 + part(3) * 60 + part(6));
    }
    // ReceiveMessage consumes what it is given, so a copy is sent and the subscription stays in
    // the list for the next interval.
    std::unique_ptr<CMessage> report = subscription->Copy();
    report->SetCommand("ReportEvent");
    report->SetSender(GetName());
    ReceiveMessage(std::move(report));
}

void CGLKSVSocketDevice::AddNamedLink1(CGLElement* element) {
    if (element) m_mapNamed1.SetAt(element->GetName(), element);
}

// Keeps the map's keys equal to the current names. The element must already bear its new name when
// this is called, because AddNamedLink1 takes the key from GetName.
void CGLKSVSocketDevice::OnElementRenamed(const CString& oldName) {
    void* linked = nullptr;
    if (!m_mapNamed1.Lookup(oldName, linked)) return;
    m_mapNamed1.RemoveKey(oldName);
    if (linked) AddNamedLink1(static_cast<CGLElement*>(linked));
}

// ---- Parameter transfer ---------------------------------------------------------------------------

// A new file of its own in the temporary folder, "sip" + six characters + ".xlm", created
// exclusively (an existing name, a link among them, is never opened).
void CGLKSVSocketDevice::StartTransfer() {
    // One transfer runs at a time: the unfinished one is closed and its file deleted, so lines of
    // two transfers cannot mix.
    if (m_transferFile) AbortTransfer("a new transfer started");
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string name = error ? std::string() : (folder / "sipXXXXXX.xlm").string();
    // The 4 is the length of the suffix ".xlm". mkstemps replaces the six X in the buffer itself,
    // so name holds the real path afterwards. Without a temporary folder name is empty and fd
    // becomes -1, which leads to the failure branch below.
    const int fd = name.empty() ? -1 : ::mkstemps(name.data(), 4);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        // Here the file was created but fdopen failed, so both the descriptor and the file on disk
        // have to be cleared away.
        if (fd >= 0) {
            ::close(fd);
            std::filesystem::remove(name, error);
        }
        m_strTransferFile.Empty();
        if (m_pDocument) m_pDocument->LogElementEvent(1, 5, this, LogTextNotSpecified());
        return;
    }
    // A non-null m_transferFile is the mark of a running transfer that DispatchIncoming tests.
    m_transferFile = file;
    m_strTransferFile = CString(name);
    m_nTransferBytes = 0;
}

void CGLKSVSocketDevice::AppendTransfer(const CString& line) {
    const std::string bytes = fw::ToSystem(line.view()) + "\r\n";
    // Checked before writing, so the file does not grow past the limit; reaching it exactly is
    // allowed. The line end counts too: "abc" adds 5 bytes.
    if (m_nTransferBytes + long(bytes.size()) > kLongestTransfer) {
        AbortTransfer("longer than 16 MiB");
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_transferFile) != bytes.size()) {
        AbortTransfer("not written");
        return;
    }
    m_nTransferBytes += long(bytes.size());
}

void CGLKSVSocketDevice::EndTransfer() {
    // fclose writes out what is still buffered, so a full disk may show up only here although each
    // fwrite succeeded. The pointer is invalid after the call whatever its result, hence the reset
    // before the test.
    const bool written = std::fclose(m_transferFile) == 0;
    m_transferFile = nullptr;
    if (!written) {
        std::error_code error;
        std::filesystem::remove(m_strTransferFile.str(), error);
        if (m_pDocument)
            m_pDocument->LogElementEvent(1, 5, this, " Parameter file not written: " + m_strTransferFile);
        m_strTransferFile.Empty();
        return;
    }
    // The path moves on to the pending slot, so a new transfer can start without touching the
    // finished file.
    m_strPendingFile = m_strTransferFile;
    m_bLoadPending = 1;
    m_strTransferFile.Empty();
    // UpdateStep does the loading, and a sleeping device would not reach it.
    WakeUp();
}

// Needs an open transfer file. The path is cleared last because both the removal and the log text
// use it.
void CGLKSVSocketDevice::AbortTransfer(const char* why) {
    std::fclose(m_transferFile);
    m_transferFile = nullptr;
    std::error_code error;
    std::filesystem::remove(m_strTransferFile.str(), error);
    if (m_pDocument)
        m_pDocument->LogElementEvent(1, 5, this, FormatString(" Parameter transfer given up (%s): %s", why,
                                                              m_strTransferFile.c_str()));
    m_strTransferFile.Empty();
    m_nTransferBytes = 0;
}

void CGLKSVSocketDevice::LoadPendingFile() {
    const CString path = m_strPendingFile;
    // Flag and path are cleared before loading: the load can show message boxes, and a step or
    // drawing during one must not start the same load again. A failed load is not retried.
    m_bLoadPending = 0;
    m_strPendingFile.Empty();
    LoadParameterFile(path);
}

CString CGLKSVSocketDevice::GetParameterFilePath() const {
    // The link's settings file and a parameter file it names without a folder lie in the model's
    // folder.
    const CIniFile ini(ModelFilePath(m_pDocument, kSettingsFile).c_str());
    CString path;
    ini.ReadString("QTX", "ParameterFile", path, kDefaultParameterFile);
    // An entry that is present but empty is treated like a missing one.
    if (path.IsEmpty()) path = kDefaultParameterFile;
    return ModelFilePath(m_pDocument, path);
}

// ---- Operations the message handling does not use -----------------------------------------------

void CGLKSVSocketDevice::ApplyLoadValues(CGLElement* element, const CMessage& message) {
    if (element) ApplyMessageToElement(m_pDocument, element, message);
}

void CGLKSVSocketDevice::AddLoadByCommand(const CString& command, const CMessage& message) {
    CGLElement* load = CreateHostLoad(m_pDocument, command);
    if (!load) return;
    // The load gets its values before it is handed on, so the next device accepts it complete.
    ApplyLoadValues(load, message);
    if (m_pNextDevice) m_pNextDevice->AcceptLoad(load);
}

void CGLKSVSocketDevice::AnswerEntrySpace(std::unique_ptr<CMessage> message) {
    if (message) AnswerNextDeviceEntrySpace(*this, std::move(message));
}

void CGLKSVSocketDevice::StoreEntrySpace(const CMessage& message) {
    m_fEntrySpace = float(message.GetFloat("EntrySpace"));
    m_bEntrySpaceFlag = 0;
}

// ---- Record -----------------------------------------------------------------------------------------

void CGLKSVSocketDevice::Serialize(CArchive& ar) {
    // Both branches must keep the same order and widths: base record, version, named links, the
    // two strings, then three 32-bit integers. A field added to one side alone would shift all
    // that follows.
    if (ar.IsStoring()) {
        CGLElement::Serialize(ar);
        m_nVersion = 1;
        ar << int32_t(m_nVersion);
        WriteNamedElementMap(ar, m_mapNamed1);
        ar << m_strServerName << m_strDeviceType << int32_t(m_nSendPortNo) << int32_t(m_nReceivePortNo)
           << int32_t(m_bAutoConnect);
        return;
    }
    // Must precede the base class's read, or the defaults would overwrite what the record
    // supplies. Fields without a place in the record, such as the entry space, start from these
    // defaults.
    Init();
    CGLElement::Serialize(ar);
    int32_t version = 0;
    ar >> version;  // read and not kept
    ReadNamedElementMap1(ar, this);
    int32_t send = 0, receive = 0, autoConnect = 0;
    ar >> m_strServerName >> m_strDeviceType >> send >> receive >> autoConnect;
    m_nSendPortNo = send;
    m_nReceivePortNo = receive;
    m_bAutoConnect = autoConnect;
    if (auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument)) m_pDocument = doc;
    // Comes last, since Connect needs the restored settings and uses the document for its log
    // entry.
    if (m_bAutoConnect) Connect(m_strDeviceType, m_nSendPortNo, m_nReceivePortNo, m_strServerName);
}

// ---- Parameters, menu, properties, drawing --------------------------------------------------------

void CGLKSVSocketDevice::BuildParameterList(CPtrList* list) {
    // The base list has to be built first, as the removals below act on its entries.
    CGLElement::BuildParameterList(list);
    RemoveParameter(list, "Form");
    RemoveColor3Parameters(list);
    RemoveParameter(list, "Power");
    AddBoolParameter(list, "AutoConnectFlag", &CGLKSVSocketDevice::GetAutoConnect, &CGLKSVSocketDevice::SetAutoConnect);
    // Setting a port, name or type through the list merely stores it; a running link keeps its
    // values until the next Connect.
    AddIntParameter(list, "SendPortNo", &CGLKSVSocketDevice::GetSendPortNo, &CGLKSVSocketDevice::SetSendPortNo);
    AddIntParameter(list, "ReceivePortNo", &CGLKSVSocketDevice::GetReceivePortNo,
                    &CGLKSVSocketDevice::SetReceivePortNo);
    AddStringParameter(list, "ServerName", &CGLKSVSocketDevice::GetServerName, &CGLKSVSocketDevice::SetServerName);
    AddStringParameter(list, "DeviceType", &CGLKSVSocketDevice::GetDeviceType, &CGLKSVSocketDevice::SetDeviceType);
}

void CGLKSVSocketDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kSocketDevicePopup);
}

int CGLKSVSocketDevice::EditProperties() {
    int result = 0;
    for (;;) {
        CMessageDeviceDialog dialog(nullptr, this);
        FillSocketDialog(dialog, *this,
                         {m_strDeviceType, m_strServerName, m_nSendPortNo, m_nReceivePortNo, m_bAutoConnect, 0});
        // Connecting from within the dialog stores type, ports and server name at once, so they
        // remain even if the dialog is then cancelled. Confirming with OK, in turn, stores the
        // values without connecting.
        dialog.onConnect = [this](CMessageDeviceDialog& d) {
            const SocketDialogValues shown = ReadSocketDialog(d);
            Connect(shown.deviceType, shown.sendPort, shown.receivePort, shown.serverName);
        };
        if (dialog.DoModal() != IDOK) break;
        // When the name or layers are not accepted, a fresh dialog opens, filled again from the
        // device's stored values.
        if (!TakeSocketDialogNameAndLayers(*this, dialog)) continue;
        const SocketDialogValues values = ReadSocketDialog(dialog);
        m_bAutoConnect = values.autoConnect;
        m_nSendPortNo = values.sendPort;
        m_nReceivePortNo = values.receivePort;
        m_strServerName = values.serverName;
        m_strDeviceType = values.deviceType;
        result = 1;
        break;
    }
    // The default parameter file is read whether the dialog was confirmed or not.
    LoadParameterFile(GetParameterFilePath());
    return result;
}

void CGLKSVSocketDevice::RedrawViews() {
    if (m_pDocument) m_pDocument->RedrawAllViews();
}

void CGLKSVSocketDevice::Draw(DrawingView* view, int showAll, int solid) {
    // Lets a transferred file take effect on drawing too, when no step comes first.
    if (m_bLoadPending) LoadPendingFile();
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // In OpenGL's selection mode this name identifies the shapes drawn next, so a pick can be
        // traced back to the element.
        glLoadName(GLuint(GetElementNumber()));
        DrawSocketDevicePyramids(*this, m_pComm && m_pComm->IsSendConnected(),
                                 m_pComm && m_pComm->IsReceiveConnected(), solid);
    }
    // Runs whatever the prologue returned, so the prologue must leave a matrix pushed in both
    // cases.
    glPopMatrix();
}
