/*
 * Turns the shipment lines held in memory into orders for the linked floor controllers, at most
 * one order per step. InitializeFromFiles must succeed first: it checks the links, loads the lines
 * and puts the step into its start state. UpdateStep then moves a single current line, kept in
 * members, from ReadNextLine through HandLineOver to SendOrder; a line that cannot go yet stays
 * there and holds back those behind it. The current and released batch texts decide when sending
 * stops, and SetShiwakeCode2 wakes the controller to go on.
 */
#include "custom/pradol/PradolPickingController2.h"

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolPickingController2, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolPickingController2::CPradolPickingController2() { CPradolPickingController2::Init(); }

CPradolPickingController2::~CPradolPickingController2() = default;

int CPradolPickingController2::Init() {
    CPradolController::Init();
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetColor1(0.8f, 0.8f, 0.0f);
    m_nPC2Version = kRecordVersion;
    m_pBatchController = nullptr;
    return 0;
}

void CPradolPickingController2::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, kRecordVersion); }

int CPradolPickingController2::EditProperties() {
    return EditElementSheet("Picking Controller2", "PickingController2", {});
}

// ---- Links ----------------------------------------------------------------------------------------

BOOL CPradolPickingController2::CheckLinks() {
    // Cleared first, so a repeated check does not keep a stock controller that is no longer
    // linked. With several linked, the first one met is used.
    m_pStockController = nullptr;
    bool floors = false;
    ForEachLinkedElement(m_mapNamed2, [this, &floors](CGLElement* element) {
        if (auto* stocks = DynamicDownCast<CPradolStockController>(element)) {
            if (!m_pStockController) m_pStockController = stocks;
        } else if (DynamicDownCast<CPradolFloorController>(element)) {
            floors = true;
        }
    });
    const char* error = nullptr;
    if (!m_pStockController) error = "ストックコントローラに接続されていません";
    else if (!floors) error = "フロアマネージャーに接続されていません";
    if (!error) return TRUE;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextError(error));
    return FALSE;
}

void CPradolPickingController2::ShareBatchController() {
    for (CPradolFloorController* floor : LinkedElementsOf<CPradolFloorController>(m_mapNamed2))
        floor->SetBatchController(m_pBatchController);
}

bool CPradolPickingController2::ForgetDevice(CGLElement* element) {
    if (!element || element == this) return false;
    // Each holder is cleared whatever the earlier ones gave, because |= evaluates its right side
    // even when held is already true; one element may sit both in the name map and in a pointer.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    held |= ForgetLink(m_pInitiator, element);
    held |= ForgetLink(m_pStockController, element);
    held |= ForgetLink(m_pBatchController, element);
    if (held) WakeUp();
    return held;
}

void CPradolPickingController2::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

// ---- The shipment file ----------------------------------------------------------------------------

BOOL CPradolPickingController2::InitializeFromFiles(CPradolController* initiator) {
    // A finished or waiting controller is asleep and would not step again without this.
    WakeUp();
    m_pInitiator = initiator;
    // Two equal texts mean that no new batch has been released, so the first line read waits for
    // SetShiwakeCode2.
    m_strCurrentBatch = "No Batch";
    m_strReleasedBatch = "No Batch";
    if (!CheckLinks()) return FALSE;
    const CString path = GetKyakusakiSyuko();
    m_OrderLines.clear();
    m_nNextLine = 0;
    bool readError = false;
    // An empty path counts as a file that did not open; the state is then left as it was.
    m_bFileOpen = !path.IsEmpty() && ReadPradolTextLines(m_pDocument, path, m_OrderLines, readError);
    if (!m_bFileOpen) {
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextFileNotOpen(path));
        return FALSE;
    }
    ShareBatchController();
    m_nState = kStart;
    return TRUE;
}

// Comment lines and lines whose product the master does not know are passed over without an event.
// Columns count from 0: batch, area, track, store, denpyo, code, count. A missing column reads as
// empty text. At the end the lines are released and the file is marked closed, so further calls
// return FALSE at once.
BOOL CPradolPickingController2::ReadNextLine() {
    while (m_bFileOpen && m_nNextLine < m_OrderLines.size()) {
        const CString& line = m_OrderLines[m_nNextLine++];
        if (line.Left(2) == "//") continue;
        const std::vector<CString> columns = SplitPradolColumns(line);
        auto column = [&columns](size_t i) { return i < columns.size() ? columns[i] : CString(); };
        if (!thePradolProductMaster.FindProduct(column(5))) continue;
        m_strBatch = column(0);
        m_strArea = column(1);
        m_strTrack = column(2);
        m_strStore = column(3);
        m_strDenpyo = column(4);
        m_strCode = column(5);
        m_nCount = ReadLeadingNumber(column(6));
        return TRUE;
    }
    m_bFileOpen = false;
    m_OrderLines.clear();
    m_nNextLine = 0;
    return FALSE;
}

// ---- Floors ---------------------------------------------------------------------------------------

BOOL CPradolPickingController2::IsFloorFree(int floor) {
    // A number without a controller counts as free, so the line reaches SendOrder, which then
    // reports that it has no receiver.
    for (CPradolFloorController* controller : LinkedElementsOf<CPradolFloorController>(m_mapNamed2))
        if (controller->GetFloorId() == floor && controller->GetOrderCount() >= kFloorOrderLimit) return FALSE;
    return TRUE;
}

BOOL CPradolPickingController2::SendOrder(int floor) {
    for (CPradolFloorController* controller : LinkedElementsOf<CPradolFloorController>(m_mapNamed2)) {
        if (controller->GetFloorId() != floor) continue;
        std::unique_ptr<CMessage> message = CreateMessage("SET_ORDER");
        message->SetString("BATCH", m_strBatch);
        message->SetString("AREA", m_strArea);
        message->SetString("TRACK", m_strTrack);
        message->SetString("STORE", m_strStore);
        message->SetString("DENPYO", m_strDenpyo);
        message->SetString("CODE", m_strCode);
        message->SetInt("COUNT", m_nCount);
        controller->AddJob(std::move(message));
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this,
                                         GetName() + " order to " + controller->GetName() + ", Batch=" + m_strBatch +
                                             ", Area=" + m_strArea + ", Track=" + m_strTrack + ", Store=" + m_strStore +
                                             ", Code=" + m_strCode + FormatString(", Box=%03d", m_nCount));
        return TRUE;
    }
    return FALSE;
}

void CPradolPickingController2::SendFinish(int all) {
    for (CPradolFloorController* controller : LinkedElementsOf<CPradolFloorController>(m_mapNamed2)) {
        std::unique_ptr<CMessage> message = CreateMessage("SET_FINISH");
        message->SetInt("ALL", all ? 1 : 0);
        controller->AddJob(std::move(message));
    }
}

// ---- The step -------------------------------------------------------------------------------------

bool CPradolPickingController2::HandLineOver() {
    CPradolStock* stock = m_pStockController ? m_pStockController->FindEntry(m_strCode) : nullptr;
    if (!stock) {
        LogDeviceEvent(nullptr, "Error:" + m_strCode + "がストックにロケーション設定なし");
        m_nState = kSendLine;
        return false;
    }
    const int floor = stock->GetFloorId();
    if (!IsFloorFree(floor)) {
        m_nState = kSendLine;
        return false;
    }
    // A line whose floor has no controller is dropped.
    m_nState = kReadLine;
    return !SendOrder(floor);
}

// Loops only over dropped lines, which cost no step. With batch A current and lines A, B to come,
// one step sends A; the next reads B, sends SET_FINISH with ALL=0, tells the batch controller and
// waits with B still as the current line.
void CPradolPickingController2::ReadAndSend(bool suppressNotice) {
    for (;;) {
        if (!ReadNextLine()) {
            SendFinish(1);
            m_nState = kFinished;
            return;
        }
        if (m_strBatch != m_strCurrentBatch) {
            if (!suppressNotice) {
                SendFinish(0);
                if (m_pBatchController) m_pBatchController->SetPickingDone(1);
            }
            m_nState = kWaitBatch;
            return;
        }
        if (!HandLineOver()) return;
    }
}

BOOL CPradolPickingController2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CPradolController::UpdateStep(dt, logFlag, source)) return 0;
    switch (m_nState) {
    case kStart:
        // Repeated because the batch controller may have been set after InitializeFromFiles.
        ShareBatchController();
        m_nState = kReadLine;
        ReadAndSend(true);
        break;
    case kReadLine:
        ReadAndSend(false);
        break;
    case kSendLine:
        if (HandLineOver()) ReadAndSend(false);
        break;
    // The line that caused the wait is already read, so it is handed over before anything more is
    // read; reading first would lose it.
    case kWaitBatch:
        if (m_strReleasedBatch != m_strCurrentBatch) {
            m_strCurrentBatch = m_strReleasedBatch;
            m_nState = kReadLine;
            if (HandLineOver()) ReadAndSend(false);
        }
        break;
    default:
        break;
    }
    // Waiting for a release or finished: nothing to do until the batch controller or a new start.
    if (m_nState == kFinished || (m_nState == kWaitBatch && m_strReleasedBatch == m_strCurrentBatch)) FallAsleep();
    return 1;
}
