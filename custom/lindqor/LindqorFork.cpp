// CLindqorFork: creation defaults, the command list and script, the start of each command, the
// run state and the start and done lines.
#include "custom/lindqor/LindqorFork.h"

#include "core/GLElementCommands.h"
#include "core/InstructionKeywordTable.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/lindqor/LindqorStock.h"

KX_IMPLEMENT_SERIAL(CLindqorFork, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr float kDefaultScale = 0.63f;
constexpr float kDefaultForkSpeed = 1.3f;
constexpr float kDefaultPalletMoveSpeed = 1.1f;
constexpr float kLowestForkHeight = 2.0f;

}  // namespace

CLindqorFork::CLindqorFork() { CLindqorFork::Init(); }

int CLindqorFork::Init() {
    m_nVersion = kRecordVersion;
    SetLength(1.3f);
    SetWidth(1.2f);
    SetHeight(0.3f);
    m_nState = kIdle;
    m_fUserValue2 = kDefaultScale;
    m_nSpareValue = 0;
    SetSpeed(1.1f);
    m_bScriptRead = 0;
    SetColor1(0.5f, 0.9f, 1.0f);
    SetColor2(0.7f, 0.5f, 0.5f);
    SetColor3Red(0.2f);
    SetColor3Green(0.3f);
    SetColor3Blue(0.3f);
    m_fCarriedHeight = 0;
    m_fTargetX = m_fTargetY = m_fTargetZ = 0;
    m_fPickTime = m_fDeliverTime = 1.0f;
    m_fForkSpeed = kDefaultForkSpeed;
    m_fPalletMoveSpeed = kDefaultPalletMoveSpeed;
    m_fReach = 0;
    m_fForkHeight = kLowestForkHeight;
    m_fLift = 0;
    m_GotoAction.SetAgent(this);
    m_GotoAction.StartDirectGoTo(GetYRotation(), GetX(), GetZ(), GetX(), GetZ());
    m_strCurrentStock = "";
    ResetRunState();
    m_strDataFileName = ".\\pradol_man1.dat";
    return 0;
}

void CLindqorFork::DeleteCommands() {
    while (!m_lstCommands.IsEmpty()) delete static_cast<CMessage*>(m_lstCommands.RemoveHead());
}

CMessage* CLindqorFork::GetCommandAt(int index) {
    POSITION pos = m_lstCommands.FindIndex(index);
    return pos ? static_cast<CMessage*>(m_lstCommands.GetAt(pos)) : nullptr;
}

void CLindqorFork::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    m_lstCommands.AddTail(message.release());
    WakeUp();
}

BOOL CLindqorFork::Reset() {
    CGLElement::Reset();
    FinishCommand();
    DeleteCommandMessages(this, m_lstCommands, TRUE);
    return 1;
}

// ---- Run state ------------------------------------------------------------------------------------

void CLindqorFork::ResetRunState() {
    m_strCommand = m_strTargetDevice = m_strSpare1 = m_strSpare2 = "";
    m_nCapacity = 1;
    m_nCount = 0;
    m_fWaitTime = m_fWaited = 0;
    m_fReach = 0;
    m_strComment = "";
    m_GotoAction.SetReverse(0);
    m_GotoAction.SetSpeed(GetSpeed());
    m_GotoAction.GetTurnAction().SetSpeed(GetSpeed());
    if (GetUserValue2() <= 0.0f) m_fUserValue2 = kDefaultScale;
    if (m_fForkSpeed <= 0.0f) m_fForkSpeed = kDefaultForkSpeed;
    if (m_fPalletMoveSpeed <= 0.0f) m_fPalletMoveSpeed = kDefaultPalletMoveSpeed;
    if (m_fForkHeight < kLowestForkHeight) m_fForkHeight = kLowestForkHeight;
    m_bFloorChange = 0;
    m_nTargetFloor = 0;
    m_ClimbAction.Clear();
}

void CLindqorFork::FinishCommand() {
    m_nState = kIdle;
    ResetRunState();
    DetachFromPreviousDevice();
    DisconnectNextDevice(m_pNextDevice);
}

// ---- Log lines ------------------------------------------------------------------------------------

void CLindqorFork::LogEvent(int level, int type, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, type, this, text);
}

void CLindqorFork::RefuseCommand(const CString& keyword) {
    LogEvent(EVENT_LEVEL_ERROR, EVENT_CMD_UNDEFINED, "Command error [" + keyword + "].");
}

CString CLindqorFork::FormatLogPrefix(const CString& kind, const CString& comment) {
    return GetName() + ", " + kind + ", " + comment + ", ";
}

void CLindqorFork::LogCommandStart(CMessage& message) {
    const CString kind = message.GetCommand() == "WAIT" ? "W" : message.GetInt("Retry") == 1 ? "R" : "S";
    CString text;
    LookupByObjectKey(CommandDefinitionTable(), text, &message);
    if (m_pDocument) m_pDocument->ShowMessage(FormatLogPrefix(kind, message.GetString("Comment")) + text);
}

void CLindqorFork::LogCommandDone() {
    if (m_pDocument) m_pDocument->ShowMessage(FormatLogPrefix("C", m_strComment) + m_strCommand);
}

// ---- Targets --------------------------------------------------------------------------------------

int CLindqorFork::QueueFloorChange(CGLElement* target, std::unique_ptr<CMessage>& message) {
    if (!m_FloorMoveManager.PlanFloorChange(this, target, message.get(), m_lstCommands)) return 0;
    message.release();  // the list holds it behind the stairway trip
    m_bFloorChange = 1;
    return 1;
}

CGLElement* CLindqorFork::FindTargetDevice(std::unique_ptr<CMessage>& message) {
    const CString name = message->GetString("Device");
    CGLElement* device = name.IsEmpty() || !m_pDocument ? nullptr : m_pDocument->FindElementByName(name);
    if (!device || QueueFloorChange(device, message)) return nullptr;
    m_strTargetDevice = name;
    m_nState = kConnectAndGo;
    return device;
}

CLindqorStock* CLindqorFork::FindStock(const CString& name) {
    if (name.IsEmpty() || !m_pDocument) return nullptr;
    return DynamicDownCast<CLindqorStock>(m_pDocument->FindElementByName(name));
}

CLindqorStock* CLindqorFork::FindStockByParameter(std::unique_ptr<CMessage>& message, const CString& parameter) {
    const CString name = message->GetString(parameter);
    CLindqorStock* stock = FindStock(name);
    if (!stock || QueueFloorChange(stock, message)) return nullptr;
    m_strTargetDevice = name;
    return stock;
}

// ---- Command start --------------------------------------------------------------------------------

std::unique_ptr<CMessage> CLindqorFork::FetchNextCommand() {
    if (!m_bScriptRead) {
        LogElementParameters(this);
        LoadCommandFile(this, m_strDataFileName, m_lstCommands, TRUE);
        m_bScriptRead = 1;
    }
    if (m_lstCommands.IsEmpty()) return nullptr;
    std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_lstCommands.RemoveHead()));
    LogCommandStart(*message);
    return message;
}

int CLindqorFork::StartNextCommand() {
    std::unique_ptr<CMessage> message = FetchNextCommand();
    if (!message) return 0;
    const CString keyword = message->GetCommand();
    m_strCommand = keyword;
    m_strComment = message->GetString("Comment");
    if (m_FloorMoveManager.HandleCommand(this, keyword, message.get())) return 0;
    auto error = [&]() {
        // A command put back behind a stairway trip is the list's again: it runs after the trip.
        if (m_bFloorChange) return 0;
        message.reset();
        RefuseCommand(keyword);
        return 0;
    };
    if (keyword == "POWER_ON" || keyword == "POWER_OFF") {
        SetPower(keyword == "POWER_ON" ? 1 : 0);
        return 0;
    }
    if (!GetPower()) return 0;
    if (keyword == "GOTO" || keyword == "GOTOB") {
        if (keyword == "GOTOB") m_GotoAction.SetReverse(1);
        CGLElement* device = FindTargetDevice(message);
        if (!device) return error();
        GoToDevice(device);
        return 1;
    }
    if (keyword == "GOTO_FLOOR_THROUGH_STAIRWAY") {
        float x = 0, y = 0, z = 0;
        if (PrepareStairwayMove(this, message.get(), m_strTargetDevice, m_nTargetFloor, x, y, z, m_ClimbAction) < 0)
            return error();
        StartGoToAndFace(x, y, z, x, y, z);
        return 1;
    }
    if (keyword == "PICKUP" || keyword == "DELIVER") return FindTargetDevice(message) ? 1 : error();
    if (keyword == "PICKUP_RACK") {
        if (GetLoad() || !m_lstChildren.IsEmpty()) return error();
        CLindqorStock* stock = FindStockByParameter(message, "Device");
        if (!stock) return error();
        m_nBay = message->GetInt("Bay");
        m_nLevel = message->GetInt("Level");
        if (m_nBay == 0) {
            CGLElement* first = stock->GetFirstStoredLoad();
            if (!first) return 0;  // nothing stored: the command ends quietly
            m_nBay = first->GetBay();
            m_nLevel = first->GetLevel();
        }
        GoToStockLocation(stock);
        return 1;
    }
    if (keyword == "DELIVER_RACK") {
        if (!GetLoad()) {
            if (m_lstChildren.IsEmpty()) return error();
            auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            SetLoad(load);
        }
        CLindqorStock* stock = FindStockByParameter(message, "Device");
        if (!stock) return error();
        int bank = 1;
        m_nBay = message->GetInt("Bay");
        m_nLevel = message->GetInt("Level");
        if (m_nBay == 0) stock->GetCraneDestination(&bank, &m_nBay, &m_nLevel);
        GetLoad()->SetBankBayLevel(1, m_nBay, m_nLevel);
        GoToStockLocation(stock);
        return 1;
    }
    if (keyword == "WAIT") {
        m_fWaitTime = float(message->GetFloat("Seconds"));
        m_nState = kWaiting;
        return 1;
    }
    RefuseCommand(keyword);
    m_strCommand = "";
    return 0;
}
