#include "comm/GLMessageDevice.h"

#include <GL/gl.h>

#include "comm/HostMessageRouting.h"
#include "comm/MessageDeviceDialog.h"
#include "comm/SocketDeviceSupport.h"
#include "comm/ThreadSocketCom.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLMessageDevice, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

bool StartsWith(const CString& text, const char* prefix) {
    const std::string& s = text.str();
    return s.rfind(prefix, 0) == 0;
}

std::unique_ptr<CMessage> NewDeviceMessage(const CString& command, const CString& gateway) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    message->SetSender("PREVIOUS_DEVICE");
    message->SetDestination("NEXT_DEVICE");
    message->SetGateway(gateway);
    return message;
}

} // namespace

CGLMessageDevice::CGLMessageDevice() { CGLMessageDevice::Init(); }

CGLMessageDevice::~CGLMessageDevice() = default;

int CGLMessageDevice::Init() {
    InitSocketDeviceLooks(*this);
    return 0;
}

CGLElement* CGLMessageDevice::CreateInstance() {
    auto* device = new CGLMessageDevice;
    NameSocketDeviceInstance(this, device, "CGLMessageDevice");
    return device;
}

// ---- Connection ------------------------------------------------------------------------------------

int CGLMessageDevice::Connect(const CString& deviceType, int sendPort, int receivePort, const CString& serverName) {
    m_strDeviceType = deviceType;
    m_nSendPortNo = sendPort;
    m_nReceivePortNo = receivePort;
    m_strServerName = serverName;
    m_pCom.reset();
    m_pCom = std::make_unique<CThreadSocketCom>(this);
    if (deviceType == "SERVERSOCKET") {
        m_pCom->Start(serverName, receivePort, sendPort, FALSE);
    } else if (deviceType == "CLIENTSOCKET") {
        if (m_pDocument) m_pDocument->LogEvent(0, 12, GetName(), " Create Client Socket. ");
        m_pCom->Start(serverName, receivePort, sendPort, TRUE);
    }
    WakeUp();
    return 1;
}

void CGLMessageDevice::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (m_pCom && message) m_pCom->AddSendText(message->ToText());
}

BOOL CGLMessageDevice::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Without a connection and timers nothing can arrive or fall due: Connect and SetTimer wake it.
    if (!m_pCom && m_TimerMessages.empty()) {
        FallAsleep(-1);
        return 1;
    }
    AdvanceTimers(dt);
    PollReceived();
    return 1;
}

void CGLMessageDevice::AdvanceTimers(float dt) {
    for (auto& [name, timer] : m_TimerMessages) {
        timer->AddRepeatElapsed(dt);
        if (!timer->IsRepeatDue()) continue;
        timer->ResetRepeatElapsed();
        if (m_pCom) m_pCom->AddSendText(timer->ToText());
    }
}

void CGLMessageDevice::PollReceived() {
    if (!m_pCom) return;
    for (std::unique_ptr<CMessage>& message : TakeReceivedMessages(*m_pCom)) RouteMessage(std::move(message));
}

// ---- Routing ----------------------------------------------------------------------------------------

void CGLMessageDevice::RouteMessage(std::unique_ptr<CMessage> message) {
    const CString destination = message->GetDestination();
    const CString command = message->GetCommand();
    message->SetGateway(GetName());
    if (DeliverToNamedElement(*this, message)) return;
    if (destination == "NEXT_DEVICE") {
        if (command == "GetValue") AnswerEntrySpace(std::move(message));
        else if (command == "Return(GetValue)") TakeEntrySpace(std::move(message));
        else if (command == "AddBox" || command == "AddPallet" || command == "AddCar")
            CreateLoadFromHost(command, std::move(message));
        return;
    }
    if (destination == "MESSAGE_DEVICE" || destination == GetName()) {
        if (command == "SetTimer") SetTimer(std::move(message));
        else if (command == "GetValue") AnswerDeviceList(std::move(message));
        return;
    }
    ReturnUnknownDevice(*this, std::move(message));
}

void CGLMessageDevice::SetTimer(std::unique_ptr<CMessage> message) {
    if (!message->GetValueObject("TimerName") || !message->GetValueObject("ElapseTime")) {
        message->SetCommand("Error(SetTimer)");
        message->SetString("ErrorInfo", "TimerName or ElapseTime Unknown");
        ReceiveMessage(std::move(message));
        return;
    }
    const CString name = message->GetString("TimerName");
    message->SetCommand("ReportTimer");
    message->SetSender(GetName());
    message->SetRepeatInterval(float(message->GetFloat("ElapseTime")));
    message->ResetRepeatElapsed();
    m_TimerMessages[name] = std::move(message);
    WakeUp();
}

void CGLMessageDevice::AnswerDeviceList(std::unique_ptr<CMessage> message) {
    if (CMessageValue* list = message->GetValueObject("ConnectDeviceNameList")) {
        list->SetTypeName("LIST");
        CString name;
        void* linked = nullptr;
        for (POSITION pos = m_mapNamed1.GetStartPosition(); pos;) {
            m_mapNamed1.GetNextAssoc(pos, name, linked);
            auto item = std::make_unique<CMessageValue>();
            item->SetString(name);
            list->AddListItem("DeviceName", std::move(item));
        }
    }
    message->SetCommand("Return(GetValue)");
    message->SetSender(GetName());
    ReceiveMessage(std::move(message));
}

void CGLMessageDevice::RenameLink(const CString& oldName) {
    void* linked = nullptr;
    if (!m_mapNamed1.Lookup(oldName, linked)) return;
    m_mapNamed1.RemoveKey(oldName);
    if (linked) AddNamedLink1(static_cast<CGLElement*>(linked));
}

void CGLMessageDevice::AddNamedLink1(CGLElement* element) {
    if (element) m_mapNamed1.SetAt(element->GetName(), element);
}

void CGLMessageDevice::SetNextDevice(CGLElement* element) {
    CGLElement::SetNextDevice(element);
    if (element) element->SetPreviousDevice(this);
}

// ---- Entry space ------------------------------------------------------------------------------------

float CGLMessageDevice::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    if (!m_nEntrySpaceRequested) {
        auto question = NewDeviceMessage("GetValue", GetName());
        question->SetVariable("EntrySpace");
        m_nEntrySpaceRequested = 1;
        ReceiveMessage(std::move(question));
    }
    return m_fHostEntrySpace;
}

void CGLMessageDevice::TakeEntrySpace(std::unique_ptr<CMessage> message) {
    m_fHostEntrySpace = float(message->GetFloat("EntrySpace"));
    m_nEntrySpaceRequested = 0;
}

void CGLMessageDevice::AnswerEntrySpace(std::unique_ptr<CMessage> message) {
    AnswerNextDeviceEntrySpace(*this, std::move(message));
}

// ---- Loads ------------------------------------------------------------------------------------------

BOOL CGLMessageDevice::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    const CString name = load->GetName();
    const char* command = StartsWith(name, "PALLET_") ? "AddPallet" : StartsWith(name, "CAR_") ? "AddCar" : "AddBox";
    auto message = NewDeviceMessage(command, GetName());
    FillLoadParameters(load, *message);
    m_fHostEntrySpace = 0.0f;
    ReceiveMessage(std::move(message));
    if (m_pDocument) m_pDocument->ScheduleDeletion(load);
    return 1;
}

namespace {

void FillTwelveParameters(CGLElement* load, CMessage& message) {
    message.SetString("ElementName", load->GetName());
    message.SetFloat("BoxLength", load->GetLength());
    message.SetFloat("BoxHeight", load->GetHeight());
    message.SetFloat("BoxWidth", load->GetWidth());
    message.SetFloat("Green", load->GetColor1Green());
    message.SetFloat("Blue", load->GetColor1Blue());
    message.SetFloat("Red", load->GetColor1Red());
    message.SetString("BarCode", load->GetBarcode());
    message.SetInt("Bank", load->GetBank());
    message.SetInt("Bay", load->GetBay());
    message.SetInt("Level", load->GetLevel());
    message.SetString("Destination", load->GetDestination());
}

} // namespace

void CGLMessageDevice::FillLoadParameters(CGLElement* load, CMessage& message) {
    FillTwelveParameters(load, message);
    if (!StartsWith(load->GetName(), "PALLET_")) return;
    CObList* carried = load->GetChildList();
    for (POSITION pos = carried->GetHeadPosition(); pos;) {
        auto* box = static_cast<CGLElement*>(carried->GetNext(pos));
        if (!box) continue;
        CMessage sub;
        sub.SetCommand("AddBox");
        sub.SetDestination("PALLET");
        FillTwelveParameters(box, sub);
        auto item = std::make_unique<CMessageValue>();
        item->SetSubMessage(&sub);
        message.AddListItem("AddBoxList", "AddBox", std::move(item));
    }
}

void CGLMessageDevice::ApplyLoadParameters(const CMessage& message, CGLElement* load) {
    ApplyMessageToElement(m_pDocument, load, message);
}

void CGLMessageDevice::CreateLoadFromHost(const CString& command, std::unique_ptr<CMessage> message) {
    CGLElement* load = CreateHostLoad(m_pDocument, command);
    if (!load) return;
    ApplyLoadParameters(*message, load);
    if (m_pNextDevice) m_pNextDevice->AcceptLoad(load);
}

// ---- Record -----------------------------------------------------------------------------------------

void CGLMessageDevice::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (!UsesCurrentRecordLayout(ar)) {
            SerializeOldLayout(ar);
            return;
        }
        CGLElement::Serialize(ar);
        m_nLayoutNumber = 1;
        ar << int32_t(m_nLayoutNumber);
        SerializeLinks(ar);
        SerializeSettings(ar);
        return;
    }
    Init();
    unsigned schema = ar.GetObjectSchema();
    if (schema == ~0u) schema = 2u;
    if (schema == 2) {
        CGLElement::Serialize(ar);
        if (UsesCurrentRecordLayout(ar)) {
            int32_t layout = 0;
            ar >> layout;  // read and not used
        }
        SerializeLinks(ar);
        SerializeSettings(ar);
    } else if (schema == 1) {
        SerializeLinks(ar);
        SerializeSettings(ar);
        CGLElement::Serialize(ar);
    } else {
        if (auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument)) doc->ShowMessageBox("Message Device Archive is Unknown Version");
        // The rest of the record cannot be found: stop the load here rather than misread the
        // elements after it.
        throw CArchiveException(CArchiveException::badSchema,
                                "unknown record version " + std::to_string(schema) + " of a message device");
    }
    FinishLoading(ar);
}

void CGLMessageDevice::SerializeOldLayout(CArchive& ar) {
    if (ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    SerializeLinks(ar);
    SerializeSettings(ar);
    if (ar.IsLoading()) FinishLoading(ar);
}

void CGLMessageDevice::SerializeLinks(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteNamedElementMap(ar, m_mapNamed1);
        return;
    }
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        CGLElement* linked = ar.ReadObjectOf<CGLElement>();
        m_mapNamed1.SetAt(name, linked);
    }
}

void CGLMessageDevice::SerializeSettings(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strServerName << m_strDeviceType << int32_t(m_nSendPortNo) << int32_t(m_nReceivePortNo)
           << int32_t(m_nAutoConnectFlag);
        return;
    }
    int32_t send = 0, receive = 0, autoConnect = 0;
    ar >> m_strServerName >> m_strDeviceType >> send >> receive >> autoConnect;
    m_nSendPortNo = send;
    m_nReceivePortNo = receive;
    m_nAutoConnectFlag = autoConnect;
}

void CGLMessageDevice::FinishLoading(CArchive& ar) {
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed1.GetStartPosition(); pos;) {
        m_mapNamed1.GetNextAssoc(pos, name, linked);
        if (linked) static_cast<CGLElement*>(linked)->AddNamedLink1(this);
    }
    if (auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument)) m_pDocument = doc;
    if (m_nAutoConnectFlag) Connect(m_strDeviceType, m_nSendPortNo, m_nReceivePortNo, m_strServerName);
}

// ---- Parameters, drawing --------------------------------------------------------------------------

void CGLMessageDevice::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveParameter(list, "Form");
    RemoveParameter(list, "Power");
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "AutoConnectFlag", &CGLMessageDevice::GetAutoConnectFlag, &CGLMessageDevice::SetAutoConnectFlag);
    AddIntParameter(list, "SendPortNo", &CGLMessageDevice::GetSendPortNo, &CGLMessageDevice::SetSendPortNo);
    AddIntParameter(list, "ReceivePortNo", &CGLMessageDevice::GetReceivePortNo, &CGLMessageDevice::SetReceivePortNo);
    AddStringParameter(list, "ServerName", &CGLMessageDevice::GetServerName, &CGLMessageDevice::SetServerName);
    AddStringParameter(list, "DeviceType", &CGLMessageDevice::GetDeviceType, &CGLMessageDevice::SetDeviceType);
}

void CGLMessageDevice::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kMessageDevicePopup);
}

int CGLMessageDevice::EditProperties() {
    for (;;) {
        CMessageDeviceDialog dialog(nullptr, this);
        FillSocketDialog(dialog, *this,
                         {m_strDeviceType, m_strServerName, m_nSendPortNo, m_nReceivePortNo, m_nAutoConnectFlag, 0});
        if (dialog.DoModal() != IDOK) return 0;
        if (!TakeSocketDialogNameAndLayers(*this, dialog)) continue;
        const SocketDialogValues values = ReadSocketDialog(dialog);
        m_nAutoConnectFlag = values.autoConnect;
        m_nSendPortNo = values.sendPort;
        m_nReceivePortNo = values.receivePort;
        m_strServerName = values.serverName;
        m_strDeviceType = values.deviceType;
        return 1;
    }
}

void CGLMessageDevice::RedrawViews() {
    if (m_pDocument) m_pDocument->RedrawAllViews();
}

void CGLMessageDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        DrawSocketDevicePyramids(*this, m_pCom && m_pCom->IsSendConnected(), m_pCom && m_pCom->IsReceiveConnected(),
                                 solid);
    }
    glPopMatrix();
}
