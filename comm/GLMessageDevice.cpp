#include "comm/GLMessageDevice.h"

#include <GL/gl.h>

#include <mutex>

#include "comm/MessageDeviceDialog.h"
#include "comm/NamedProcessLock.h"
#include "comm/ThreadSocketCom.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLMessageDevice, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

// The header every block of the host link begins with; the device drops it from each text.
constexpr int kBlockHeaderLength = 11;
// The undo record of a property change.
constexpr int kPropertyUndo = 8;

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
    SetDimensions(0.2f, 0.2f, 0.2f);
    m_fColor1R = 0.2f, m_fColor1G = 0.6f, m_fColor1B = 0.7f;
    m_fColor2R = 0.8f, m_fColor2G = 0.8f, m_fColor2B = 0.2f;
    return 0;
}

CGLElement* CGLMessageDevice::CreateInstance() {
    auto* device = new CGLMessageDevice;
    NameNewInstance(device, "CGLMessageDevice", kNamePrefix);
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
    std::lock_guard<std::mutex> lock(NamedProcessLock(kReceiveLockName));
    while (std::optional<CString> text = m_pCom->RemoveRecieveQue()) {
        const std::string& s = text->str();
        auto message = std::make_unique<CMessage>();
        // A text that does not read completely is routed with what was read.
        message->FromBytes(s.size() > size_t(kBlockHeaderLength) ? std::string_view(s).substr(kBlockHeaderLength)
                                                                 : std::string_view());
        RouteMessage(std::move(message));
    }
}

// ---- Routing ----------------------------------------------------------------------------------------

void CGLMessageDevice::RouteMessage(std::unique_ptr<CMessage> message) {
    const CString destination = message->GetDestination();
    const CString command = message->GetCommand();
    message->SetGateway(GetName());
    void* linked = nullptr;
    if (m_mapNamed1.Lookup(destination, linked) && linked) {
        static_cast<CGLElement*>(linked)->ReceiveMessage(std::move(message));
        return;
    }
    if (CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(destination) : nullptr) {
        if (element != this) {
            AddNamedLink1(element);
            element->AddNamedLink1(this);
            element->ReceiveMessage(std::move(message));
            return;
        }
    }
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
    message->SetCommand("Error(" + command + ")");
    message->SetString("ErrorInfo", "UnknownDevice");
    ReceiveMessage(std::move(message));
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
    if (m_pNextDevice && message->GetValueObject("EntrySpace"))
        message->SetFloat("EntrySpace", m_pNextDevice->GetEntrySpace(this, nullptr));
    message->SetCommand("Return(GetValue)");
    message->SetSender("NEXT_DEVICE");
    ReceiveMessage(std::move(message));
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
    if (!m_pDocument) return;
    CGLElement* load = nullptr;
    if (command == "AddBox") load = m_pDocument->CreateBox();
    else if (command == "AddPallet") load = m_pDocument->CreatePallet();
    else if (command == "AddCar") load = m_pDocument->CreateCar();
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
        dialog.m_strElementName = GetName();
        dialog.m_strServerName = m_strServerName;
        dialog.m_strDeviceType = m_strDeviceType;
        dialog.m_nSendPortNo = m_nSendPortNo;
        dialog.m_nReceivePortNo = m_nReceivePortNo;
        dialog.m_nAutoConnectFlag = m_nAutoConnectFlag;
        dialog.m_bVisible = m_bVisible;
        dialog.SetLayerMask(GetLayerMask());
        if (dialog.DoModal() != IDOK) return 0;
        if (m_pDocument) m_pDocument->BeginUndo();
        SetVisible(dialog.m_bVisible);
        SetLayerMask(dialog.GetLayerMask());
        const CString oldName = GetName();
        bool conflict = false;
        if (dialog.m_strElementName != oldName) {
            SetDeviceNameEx(dialog.m_strElementName, FALSE);
            conflict = m_pDocument && m_pDocument->IsDuplicateElement(this);
            SetDeviceNameEx(oldName, FALSE);
            if (conflict) {
                UiMessageBox("Name conflict. New name will not be accepted.");
            } else {
                if (m_pDocument) m_pDocument->RecordUndo(this, kPropertyUndo);
                SetDeviceNameEx(dialog.m_strElementName, FALSE);
                if (m_pDocument) {
                    m_pDocument->RemoveNameFromCache(oldName);
                    m_pDocument->NotifyElementRenamed(oldName);
                }
            }
        }
        if (conflict) {
            if (m_pDocument) m_pDocument->EndUndo();
            continue;
        }
        m_nAutoConnectFlag = dialog.m_nAutoConnectFlag;
        m_nSendPortNo = dialog.m_nSendPortNo;
        m_nReceivePortNo = dialog.m_nReceivePortNo;
        m_strServerName = dialog.m_strServerName;
        m_strDeviceType = dialog.m_strDeviceType;
        if (m_pDocument) m_pDocument->EndUndo();
        return 1;
    }
}

void CGLMessageDevice::RedrawViews() {
    if (m_pDocument) m_pDocument->RedrawAllViews();
}

namespace {

void DrawPyramid(float l, float lift, int solid) {
    const float c1[3] = {-0.8660254f * l, lift, 0.5f * l}, c2[3] = {0.8660254f * l, lift, 0.5f * l},
                c3[3] = {0.0f, lift, -l}, apex[3] = {0.0f, lift + 1.4142135f * l, 0.0f};
    glBegin(solid ? GL_TRIANGLE_STRIP : GL_LINE_STRIP);
    for (const float* p : {c1, apex, c2, c3, c1, apex}) glVertex3fv(p);
    glEnd();
    if (solid) return;
    glBegin(GL_LINES);
    for (const float* p : {c1, c2, c3, apex}) glVertex3fv(p);
    glEnd();
}

} // namespace

void CGLMessageDevice::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        const bool sendUp = m_pCom && m_pCom->IsSendConnected();
        const bool receiveUp = m_pCom && m_pCom->IsReceiveConnected();
        if (sendUp) SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        else SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawPyramid(m_fLength, 0.0f, solid);
        if (receiveUp) SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        else SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawPyramid(m_fLength, m_fLength, solid);
    }
    glPopMatrix();
}
