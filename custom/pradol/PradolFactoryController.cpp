/*
 * Plays a receipt file against the simulation clock and turns each line into pallets and carrying
 * work. InitializeFromFiles resolves the links and reads the file; from then on UpdateStep moves
 * the state from kReadLine to kWaitForTime and back, until the lines run out and it becomes kIdle.
 * ServeLine sends the part source one CREATE_PART job a pallet and queues the carrying for a
 * worker. Answers run the other way: ReceiveMessage stores them and ProcessMessage handles one a
 * step, putting new commands at the head of the reporting worker's queue.
 */
#include "custom/pradol/PradolFactoryController.h"

#include "core/CollectionRoutines.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolFactoryController, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolFactoryController::CPradolFactoryController() { CPradolFactoryController::Init(); }

// The controller base removes the held load and tells the parent.
CPradolFactoryController::~CPradolFactoryController() { DeleteCommandMessages(this, m_MessageList, FALSE); }

int CPradolFactoryController::Init() {
    CPradolController::Init();
    m_nRecordVersion = kRecordVersion;
    m_nReceiptState = kIdle;
    m_nReceiptTime = 0;
    m_fElapsed = 0.0f;
    m_Line = CPradolReceiptLine();
    return 0;
}

void CPradolFactoryController::Serialize(CArchive& ar) { SerializeElementVersionAndLinks(ar, m_nRecordVersion); }

// The two texts stand in the order of enum Form: 0 is the normal form, 1 the enhancement.
int CPradolFactoryController::EditProperties() {
    return EditElementSheet("Factory Controller", "FactoryController", {"通常功能", "扩展功能"});
}

void CPradolFactoryController::Copy(CGLElement* target) {
    UiMessageBox("CPradolFactoryController::Copy() not implemented!");
}

// The list holds raw pointers, so ownership passes to it here; ProcessMessage takes it back one
// message at a time and the destructor deletes the rest. The wake-up is needed because an idle
// controller sleeps and would not reach the message.
void CPradolFactoryController::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    m_MessageList.AddTail(message.release());
    WakeUp();
}

void CPradolFactoryController::LogError(int kind, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, kind, this, text);
}

// ---- Links and file -----------------------------------------------------------------------------

BOOL CPradolFactoryController::ConnectDevices() {
    // Cleared first, so that a device unlinked since the last run does not stay in use.
    m_pPartSource = nullptr;
    m_pStockController = nullptr;
    m_pFloorStorage = nullptr;
    CString error;
    VisitLinkedElements(m_mapNamed2, [&](CGLElement* element) {
        if (auto* source = DynamicDownCast<CPradolPartSource>(element)) {
            m_pPartSource = source;
            if (!source->GetNextDevice()) error = "パートソースの次にコンベアが接続されていません";
        } else if (auto* stock = DynamicDownCast<CPradolStockController>(element)) {
            m_pStockController = stock;
        } else if (auto* floor = DynamicDownCast<CPradolHiraokiController>(element)) {
            m_pFloorStorage = floor;
        }
        return error.IsEmpty();
    });
    // The checks run while no error is set, so the first one found is the one logged. A missing
    // stock controller is no error here: ServeLine copes with a null one.
    if (error.IsEmpty() && GetForm() == kEnhancement && !m_pFloorStorage)
        error = "平置きコントローラが接続されていません";
    if (error.IsEmpty() && !m_pPartSource) error = "パートソースが接続されていません";
    if (error.IsEmpty()) return TRUE;
    LogError(EVENT_SYSTEM_MSG, " Error! " + error + ".");
    return FALSE;
}

// Needs ConnectDevices to have run, since the part source gives the name its second half: "in.txt"
// with a source called "PS1" becomes "in_PS1.txt", and "in" becomes "in_PS1".
CString CPradolFactoryController::ReceiptFileName() const {
    const CString file = GetDataFile(kKojyoNyuko);
    const CString source = m_pPartSource ? m_pPartSource->GetName() : CString();
    const int dot = file.Find('.');
    if (dot < 0) return file + "_" + source;
    return file.Left(dot) + "_" + source + file.Mid(dot);
}

BOOL CPradolFactoryController::InitializeFromFiles(CPradolController* initiator) {
    m_pCaller = initiator;
    if (!ConnectDevices()) return FALSE;
    const CString path = ReceiptFileName();
    m_Lines.clear();
    m_nNextLine = 0;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, m_Lines, readError)) {
        LogError(EVENT_FILE_OPEN, LogTextFileNotOpen(path));
        return FALSE;
    }
    // A line the reading broke off at ends the receipts.
    m_nReceiptState = kReadLine;
    // Receipt times are compared with the time since this point, so a new run has to start again
    // from 0.
    m_fElapsed = 0.0f;
    WakeUp();
    return TRUE;
}

// ---- Run ----------------------------------------------------------------------------------------------

void CPradolFactoryController::ReadNextLine() {
    // The index moves on before the line is parsed, so an unusable line is passed over and not
    // tried again.
    while (m_nNextLine < m_Lines.size()) {
        if (ParsePradolReceiptLine(m_Lines[m_nNextLine++], m_Line, true)) {
            m_nReceiptTime = m_Line.m_nTime;
            m_nReceiptState = kWaitForTime;
            return;
        }
    }
    m_Lines.clear();
    m_nNextLine = 0;
    m_nReceiptState = kIdle;
}

// Walks down the line and stops one device short of its end. With A, B, C and then a worker it
// returns C; with A, B, C and nothing after them it returns B; a single device is returned itself.
CGLElement* CPradolFactoryController::FindPickPoint() const {
    if (!m_pPartSource) return nullptr;
    CGLElement* point = m_pPartSource->GetNextDevice();
    while (point) {
        CGLElement* next = point->GetNextDevice();
        if (!next || DynamicDownCast<CPradolMan>(next) || !next->GetNextDevice()) break;
        point = next;
    }
    return point;
}

// True means that the line is done with, false that UpdateStep keeps it and tries it again. The
// false returns all stand before the first AddJob, so a repeated line does not make its pallets
// twice.
bool CPradolFactoryController::ServeLine() {
    CPradolProduct* product = thePradolProductMaster.FindProduct(m_Line.m_strCode);
    if (!product) return true;  // an unknown product is dropped
    CPradolStock* stock = nullptr;
    if (m_pStockController && !(stock = m_pStockController->FindEntry(m_Line.m_strCode))) {
        LogError(EVENT_SYSTEM_MSG, " ERROR! No Stock. ");
        return false;
    }
    if (!m_pPartSource) {
        LogError(EVENT_SYSTEM_MSG, " ERROR! No PartSource. ");
        return false;
    }
    if (!m_pPartSource->GetNextDevice()) {
        LogError(EVENT_SYSTEM_MSG, " ERROR! No NextDevice For PartSource. ");
        return false;
    }
    // The pallet size is counted in pieces: m_nPerCase 12 and m_nPerPallet 40 give 480.
    const std::vector<int> pallets = CutIntoPallets(m_Line.m_nCount, product->m_nPerCase * product->m_nPerPallet, true);
    if (pallets.empty() && m_Line.m_nCount > 0) {
        // Pack sizes of 0 give no pallet size: the line cannot be cut.
        LogError(EVENT_SYSTEM_MSG, " ERROR! No Pallet Size: " + m_Line.m_strCode + ". ");
        return true;
    }
    CGLElement* pickPoint = FindPickPoint();
    for (int pieces : pallets) {
        int place = 0;
        // Searched anew for each pallet, because the work queued at the end of this loop changes
        // who is least busy.
        CPradolMan* worker = FindLeastBusyWorker(place);
        if (!worker && m_pStockController) {
            LogError(EVENT_SYSTEM_MSG, " Not Man. ");
            break;
        }
        auto request = CreateMessage("CREATE_PART");
        request->SetString("CODE", m_Line.m_strCode);
        request->SetInt("TIME", m_nReceiptTime);
        request->SetInt("COUNT", pieces);
        request->SetString("WHNAME", m_Line.m_strWarehouseName);
        request->SetInt("BANK", m_Line.m_nBank);
        request->SetInt("BAY", m_Line.m_nBay);
        request->SetInt("LEVEL", m_Line.m_nLevel);
        m_pPartSource->AddJob(std::move(request));
        // Built from the line's own values, since the request has been moved to the part source.
        LogDeviceEvent(m_pPartSource, FormatString(",CREATE_PART,%s,%d,%d", m_Line.m_strCode.c_str(), m_nReceiptTime,
                                                   pieces));
        if (worker && (m_pStockController || m_pFloorStorage)) QueueReceiptWork(worker, pickPoint, stock, place);
    }
    return true;
}

void CPradolFactoryController::QueueReceiptWork(CGLElement* worker, CGLElement* pickPoint, CGLElement* stock,
                                                int place) {
    const CString point = pickPoint ? pickPoint->GetName() : CString();
    if (GetForm() == kEnhancement) {
        SendLoad(worker, point, kComment);
        // The code travels with the report, and ProcessMessage finds the floor place by it.
        SendWorkEnd(worker, m_Line.m_strCode);
        return;
    }
    // Without a stock entry the worker would have nowhere to take the pallet.
    if (!stock) return;
    SendLoad(worker, point, kComment);
    SendAskUnload(worker, stock->GetName(), kComment, 0);
    SendPositionCommand(worker, "GOTO_POS", float(place), 0.0f, 0.0f, kComment);
    SendLoad(worker, point, kComment);
}

bool CPradolFactoryController::ProcessMessage() {
    // The message leaves the list before it is checked, so one that cannot be answered is dropped
    // and does not hold up those behind it.
    std::unique_ptr<CMessage> message(static_cast<CMessage*>(PopListHead(m_MessageList)));
    if (!message || message->GetCommand() != "WORK_END" || !m_pDocument) return false;
    CGLElement* sender = m_pDocument->FindElementByName(message->GetSender());
    const CString code = message->GetString("Param");
    if (!sender) return false;
    auto* worker = DynamicDownCast<CPradolMan>(sender);
    if (!worker) {
        // Only a customer worker's queue takes commands at its head.
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     " WORK_END from " + sender->GetName() + " is not from a picking man. ");
        return false;
    }
    if (!m_pFloorStorage) return false;
    int reverse = 0, isCart = 0;
    CGLElement* place = m_pFloorStorage->FindStockForCode(code, 2, reverse, isCart);
    if (!place) {
        LogError(EVENT_SYSTEM_MSG, " ERROR! No Stock. ");
        return false;
    }
    // Both commands go in at the head of the queue, so they are given in reverse: the worker
    // unloads first and walks to its position afterwards.
    InsertPositionCommand(worker, "GOTO_POS", 1.0f, 0.0f, 0.0f, kComment);
    InsertAskUnload(worker, place->GetName(), kComment, 0);
    return true;
}

BOOL CPradolFactoryController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    // Reached just with the power on, so the receipt clock stands still while the controller is
    // switched off.
    m_fElapsed += dt;
    if (m_nReceiptState == kReadLine) ReadNextLine();
    if (m_nReceiptState == kWaitForTime && float(m_nReceiptTime) <= m_fElapsed) {
        // A line served or dropped: the next is read at the next step (an unknown product at once).
        while (m_nReceiptState == kWaitForTime && float(m_nReceiptTime) <= m_fElapsed) {
            if (!thePradolProductMaster.FindProduct(m_Line.m_strCode)) {
                ReadNextLine();
                continue;
            }
            // A line that could not be served leaves the state at kWaitForTime and is due again at
            // the next step. After a served one the loop ends, so two known products with the same
            // time are served on two successive steps.
            if (ServeLine()) m_nReceiptState = kReadLine;
            break;
        }
    }
    if (m_MessageList.IsEmpty()) {
        // Nothing left to play and nothing to answer: a message wakes the controller.
        if (m_nReceiptState == kIdle) FallAsleep();
        return 0;
    }
    return ProcessMessage() ? 1 : 0;
}

// ---- Removal ------------------------------------------------------------------------------------------

bool CPradolFactoryController::ForgetDevice(CGLElement* element) {
    // The device pointers kept by this class are listed here; a new one has to be added, or it
    // would outlive its element.
    return ForgetLinkedElement(element, m_pCaller, m_pStockController, m_pPartSource, m_pFloorStorage);
}

void CPradolFactoryController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
