/*
 * Turns picking orders into command queues for the linked workers. InitializeFromFiles connects
 * the devices, reads the pick mode and delivery tables and sets the workers' modes. AddJob then
 * collects order messages; UpdateStep takes one at a time and DispatchOrder chooses stock entry
 * and worker, after which PickIntoOricons or PickIntoCages queues the picks and DeliverVoucher
 * sends a full or closed load off by the delivery table. The order fields, the "_save" fields and
 * the picked counters are shared by these methods; the counters follow what has been queued, not
 * what the worker has already done.
 */
#include "custom/pradol/PradolFloorController.h"

#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolFloorController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The ids must match those that EditProperties passes to the sheet builder.
const StringTableEntry kSheetStrings[] = {
    {12284, "IDS_ORICON_BOX_LIMIT", "周转箱的中号捆包箱数"},
    {12285, "IDS_PICKING_LIMIT", "笼车装箱数"},
    {12287, "IDS_TARGET_MAN", "对象作业员"},
    {12288, "IDS_SIMPLE2", "简易"},
    {12289, "IDS_FORKLIFT2", "叉车"},
    {11589, "IDS_CAR", "平板车"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Workers with this pick mode collect into oricons when a cart location is set; the others collect
// into cages. The value comes from the first column of the pick mode table.
constexpr int kOriconPickMode = 2;
constexpr int kCartForm = 2;
// Start value of the search for the shortest queue, meant to lie above a real queue length so that
// the first suitable worker beats it.
constexpr int kBusiest = 999999;

// Rounds up: 25 pieces at 12 a case give (25 + 11) / 12 = 3, and 24 give 2. The divisor must be
// above 0, which PickIntoCages checks beforehand.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The number of the three characters that begin `back` characters before the end of the name.
int NumberBeforeEnd(const CString& name, int back) { return ReadLeadingNumber(name.Mid(name.GetLength() - back, 3)); }

// Counts from the back of the queue: with three commands queued, fromEnd 0 reads index 2 and
// fromEnd 1 reads index 1. A queue too short gives an empty text, which matches none of the
// command names compared here.
CString LastCommandOf(CPradolMan* worker, int fromEnd) {
    const int n = worker->GetQueueLength();
    CMessage* message = n > fromEnd ? worker->GetQueuedCommand(n - 1 - fromEnd) : nullptr;
    return message ? message->GetCommand() : CString();
}

// Whether the worker's load stays with it: it holds one and no delivery of it is queued or under way.
bool KeepsLoad(CPradolMan* worker) {
    if (!worker->GetLoad()) return false;
    if (LastCommandOf(worker, 0) == "DELIVER") return false;
    // With nothing queued, the command under way decides whether the load is already leaving.
    return !(worker->GetQueueLength() == 0 && worker->GetCurrentCommand() == "DELIVER");
}

}  // namespace

CPradolFloorController::CPradolFloorController() { CPradolFloorController::Init(); }

CPradolFloorController::~CPradolFloorController() = default;

int CPradolFloorController::Init() {
    CPradolController::Init();
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetColor1(0.8f, 0.8f, 0.0f);
    m_fSpare7 = 5.0f;  // the cycle time
    m_nFCVersion = kRecordVersion;
    return 0;
}

// ---- Record and sheet -----------------------------------------------------------------------------

void CPradolFloorController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The current version is written even for an element loaded from an older record, because
        // the fields below follow the current layout. Reading must keep the same order.
        ar << int32_t(kRecordVersion) << int32_t(m_nFloorId);
        SerializeNamedObjectMap(ar, m_mapNamed2, this);
        ar << int32_t(m_nTargetManKind) << int32_t(m_nOriconBoxLimit) << int32_t(m_nPickingLimit);
        return;
    }
    int32_t version = 0, value = 0;
    ar >> version >> value;
    m_nFloorId = value;
    SerializeNamedObjectMap(ar, m_mapNamed2, this);
    // Values for records that end before these fields. Each version added one at the end: a
    // version 2 record brings the worker kind and keeps the limits 12 and 30, version 3 adds the
    // oricon limit and version 4 the picking limit.
    m_nTargetManKind = kSimple;
    m_nOriconBoxLimit = 12;
    m_nPickingLimit = 30;
    if (version > 1) {
        ar >> value;
        m_nTargetManKind = value;
    }
    if (version > 2) {
        ar >> value;
        m_nOriconBoxLimit = value;
    }
    if (version > 3) {
        ar >> value;
        m_nPickingLimit = value;
    }
    m_nFCVersion = kRecordVersion;
    SetDocument(DynamicDownCast<CKorvexDoc>(ar.m_pDocument));
}

int CPradolFloorController::EditProperties() {
    return OpenElementSheet(this, "Floor Controller", "FloorController", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter1(12223, "IDS_FLOORID", &m_nFloorId);
        b.SetParameter2(12284, "IDS_ORICON_BOX_LIMIT", &m_nOriconBoxLimit);
        b.SetParameter3(12285, "IDS_PICKING_LIMIT", &m_nPickingLimit);
        // DispatchOrder compares the chosen kind with a worker's form when it looks for one.
        b.SetSelect1With3(&m_nTargetManKind, 12287, "IDS_TARGET_MAN", 12288, "IDS_SIMPLE2", 12289, "IDS_FORKLIFT2",
                          11589, "IDS_CAR");
    });
}

void CPradolFloorController::LogEvent(int level, int kind, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, kind, this, text);
}

// ---- Links ----------------------------------------------------------------------------------------

BOOL CPradolFloorController::ConnectDevices() {
    // The sorter is not cleared here; InitializeFromFiles does that before the call, so a sorter
    // no longer linked does not stay in use.
    m_pStockController = nullptr;
    m_pPartSource = nullptr;
    m_pCageConveyor = nullptr;
    ForEachLinkedElement(m_mapNamed2, [this](CGLElement* element) {
        if (auto* stocks = DynamicDownCast<CPradolStockController>(element)) {
            m_pStockController = stocks;
        } else if (auto* source = DynamicDownCast<CPradolPartSource>(element)) {
            m_pPartSource = source;
            source->SetAutoMode(1);
            CGLElement* next = source->GetNextDevice();
            // Workers fetch their cages from this conveyor, so another kind of device after the
            // part source counts as none and ends in the error below.
            m_pCageConveyor = next && DynamicDownCast<CGLConveyer>(next) ? next : nullptr;
        } else if (auto* sorter = DynamicDownCast<CGLShootShiwake>(element)) {
            // The sorter is optional: without it no error is raised and FindDeliveryLocation
            // leaves out the chute test.
            m_pSorter = sorter;
        }
    });
    const char* error = nullptr;
    if (!m_pStockController) error = "ストックコントローラに接続されていません";
    else if (!m_pPartSource) error = "パートソースに接続されていません";
    else if (!m_pCageConveyor) error = "パートソースの次にコンベアが接続されていません";
    if (!error) return TRUE;
    LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, LogTextError(error));
    return FALSE;
}

bool CPradolFloorController::ForgetDevice(CGLElement* element) {
    if (!element || element == this) return false;
    // The results are joined with |=, which does not stop at the first hit, so an element held in
    // several places is dropped from each of them.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    held |= ForgetLink(m_pInitiator, element);
    held |= ForgetLink(m_pStockController, element);
    held |= ForgetLink(m_pStock, element);
    held |= ForgetLink(m_pCageConveyor, element);
    held |= ForgetLink(m_pPartSource, element);
    held |= ForgetLink(m_pBatchController, element);
    held |= ForgetLink(m_pSorter, element);
    held |= ForgetLink(m_pMan, element);
    // The table rows stay and just lose the pointer, so code that uses a row has to expect null
    // devices.
    for (auto& location : m_DeliveryTable) {
        held |= ForgetLink(location->m_pConveyor, element);
        held |= ForgetLink(location->m_pKarioki, element);
        held |= ForgetLink(location->m_pOriconSupply, element);
    }
    if (held) WakeUp();
    return held;
}

void CPradolFloorController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

// ---- Initialisation and tables ----------------------------------------------------------------------

BOOL CPradolFloorController::InitializeFromFiles(CPradolController* initiator) {
    WakeUp();
    m_pStock = nullptr;
    m_pMan = nullptr;
    m_pSorter = nullptr;
    m_nOrderState = kWaitFirstOrder;
    m_sTrack_save.Empty();
    m_sDenNo_save.Empty();
    // Must come before AssignPickModes, which works on the linked workers, and after the sorter
    // has been cleared above.
    if (!ConnectDevices()) return FALSE;
    std::vector<CString> entries;
    if (!ReadBatchDataList(entries)) return FALSE;
    m_pInitiator = initiator;
    if (!initiator) return FALSE;
    ClearPickModeTable();
    // Entry 4 of the batch data list names the pick mode table and entry 5 the delivery table;
    // ReadBatchDataList has made sure that both exist.
    if (!ReadPickModeTable(entries[4])) return FALSE;
    ClearDeliveryTable();
    if (!ReadDeliveryTable(entries[5])) return FALSE;
    // Needs the pick mode table, so it follows the reading.
    AssignPickModes();
    return TRUE;
}

BOOL CPradolFloorController::ReadBatchDataList(std::vector<CString>& entries) {
    return ReadPradolBatchDataList(GetBatchData(), entries, m_pDocument, this) && entries.size() > 5;
}

namespace {

// The table's lines less the comments (a blank line is a row of empty columns); false (after the
// file-open event) when the file cannot be read.
bool ReadTableLines(const CString& path, std::vector<std::vector<CString>>& rows, CKorvexDoc* document,
                    CGLElement* source) {
    // An empty path fails without an event; a file that cannot be read is logged.
    if (path.IsEmpty()) return false;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(document, path, lines, readError)) {
        if (document) document->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, source, LogTextFileNotOpen(path));
        return false;
    }
    for (const CString& line : lines) {
        if (line.Left(2) == "//") continue;
        rows.push_back(SplitPradolColumns(line));
    }
    return true;
}

// A row may be shorter than the table is wide: a missing column reads as an empty text instead of
// running past the end.
CString Column(const std::vector<CString>& row, size_t i) { return i < row.size() ? row[i] : CString(); }
int NumberColumn(const std::vector<CString>& row, size_t i) { return ReadLeadingNumber(Column(row, i)); }

}  // namespace

void CPradolFloorController::ClearDeliveryTable() {
    // Points into a row that the table owns, so it has to go before the rows do.
    m_pCartLocation = nullptr;
    m_DeliveryTable.clear();
}

BOOL CPradolFloorController::ReadDeliveryTable(const CString& path) {
    std::vector<std::vector<CString>> rows;
    if (!ReadTableLines(path, rows, m_pDocument, this)) return FALSE;
    auto find = [this](const CString& name) -> CGLElement* {
        return name.IsEmpty() || !m_pDocument ? nullptr : m_pDocument->FindElementByName(name);
    };
    // Columns: conveyor, Karioki and oricon supply by name, then floor, area and level. A row with
    // an empty device name is kept with a null pointer. The order of the rows matters, since
    // FindDeliveryLocation takes the first that fits.
    for (const auto& row : rows) {
        auto location = std::make_unique<CPradolDeliveryLocation>();
        location->m_pConveyor = find(Column(row, 0));
        location->m_pKarioki = find(Column(row, 1));
        location->m_pOriconSupply = find(Column(row, 2));
        location->m_nFloor = NumberColumn(row, 3);
        location->m_nArea = NumberColumn(row, 4);
        location->m_nLevel = NumberColumn(row, 5);
        m_DeliveryTable.push_back(std::move(location));
    }
    return TRUE;
}

void CPradolFloorController::ClearPickModeTable() { m_PickModeTable.clear(); }

BOOL CPradolFloorController::ReadPickModeTable(const CString& path) {
    std::vector<std::vector<CString>> rows;
    if (!ReadTableLines(path, rows, m_pDocument, this)) return FALSE;
    // Columns: mode, floor, area, level. Rows are appended, so the caller clears the table first.
    for (const auto& row : rows) {
        auto entry = std::make_unique<CPradolPickModeEntry>();
        entry->m_nMode = NumberColumn(row, 0);
        entry->m_nFloor = NumberColumn(row, 1);
        entry->m_nArea = NumberColumn(row, 2);
        entry->m_nLevel = NumberColumn(row, 3);
        m_PickModeTable.push_back(std::move(entry));
    }
    return TRUE;
}

// The first row for the place wins when there are several; a place without a row gets mode 1,
// which means picking into cages.
int CPradolFloorController::GetPickMode(int floor, int area, int level) {
    for (const auto& entry : m_PickModeTable)
        if (entry->m_nFloor == floor && entry->m_nArea == area && entry->m_nLevel == level) return entry->m_nMode;
    return 1;
}

void CPradolFloorController::AssignPickModes() {
    for (CPradolMan* worker : LinkedElementsOf<CPradolMan>(m_mapNamed2)) {
        worker->SetPickMode(GetPickMode(worker->GetFloorId(), worker->GetAreaId(), worker->GetLevelId()));
        // The worker hands a pallet it must drop to this controller.
        worker->SetFloorController(this);
    }
}

void CPradolFloorController::SetDeliveryConveyorPower(int on) {
    for (const auto& location : m_DeliveryTable)
        if (location->m_pConveyor) location->m_pConveyor->SetPower(on);
}

CPradolDeliveryLocation* CPradolFloorController::FindDeliveryLocation(int floor, int area, int level,
                                                                      const CString& batch, const CString& store,
                                                                      const CString& areaCode) {
    // Callers get null for a missing batch controller, for an order to which the sorter gives no
    // chute, and when no row fits.
    if (!m_pBatchController) return nullptr;
    int chute = 0;
    if (m_pSorter) {
        const CString answer = m_pSorter->GetChuteForOrder(batch, store, areaCode, 0);
        if (answer.IsEmpty()) return nullptr;
        chute = ReadLeadingNumber(answer);
    }
    for (const auto& location : m_DeliveryTable) {
        if (location->m_nFloor != floor || location->m_nArea != area || location->m_nLevel != level) continue;
        // With no chute to compare, or no conveyor whose name could be read, the first row for the
        // place is taken.
        if (!location->m_pConveyor || chute < 1) return location.get();
        // A conveyor named "...lll-hhh" serves the chutes lll to hhh.
        const CString name = location->m_pConveyor->GetName();
        // For "CV001-012" the text 7 from the end gives 1 and the text 3 from the end gives 12, so
        // chutes 1 to 12 fit. The length check keeps the start of the first number inside the
        // name.
        if (name.GetLength() > 6 && NumberBeforeEnd(name, 7) <= chute && chute <= NumberBeforeEnd(name, 3))
            return location.get();
    }
    return nullptr;
}

int CPradolFloorController::GetCurrentBatchNo() {
    return m_pBatchController ? ReadLeadingNumber(m_pBatchController->GetReferenceBatch()) : 0;
}

// ---- Workers ----------------------------------------------------------------------------------------

CPradolMan* CPradolFloorController::FindFreePradolMan(int* index, int kind, int floor, int area, int level,
                                                      int entry) {
    CPradolMan* chosen = nullptr;
    int fewest = kBusiest, position = 0;
    for (CPradolMan* worker : LinkedElementsOf<CPradolMan>(m_mapNamed2)) {
        // Counted before the filters, so the index is the worker's one-based place among all
        // linked workers, not among the suitable ones.
        ++position;
        // A kind of -1 accepts each form, and a negative entry accepts each entry.
        if (!worker->GetPower() || (kind != -1 && worker->GetForm() != kind)) continue;
        if (worker->GetFloorId() != floor || worker->GetAreaId() != area || worker->GetLevelId() != level) continue;
        if (entry >= 0 && worker->GetEntryId() != entry) continue;
        // Ties go to the worker found first: queue lengths 3, 1 and 1 choose the second one, with
        // index 2. If nobody fits, the index is left as it was.
        if (worker->GetQueueLength() >= fewest) continue;
        chosen = worker;
        fewest = worker->GetQueueLength();
        if (index) *index = position;
    }
    return chosen;
}

CPradolMan* CPradolFloorController::FindFreePradolMan(int* index, int kind, int floor, int area, int level) {
    return FindFreePradolMan(index, kind, floor, area, level, -1);
}

// A worker whose last queued command is a walk to a position counts as idle too, even with other
// commands still before it.
BOOL CPradolFloorController::IsManIdle(CPradolMan* worker) {
    return worker && (worker->GetQueueLength() == 0 || LastCommandOf(worker, 0) == "GOTO_POS");
}

BOOL CPradolFloorController::IsManPicking(CPradolMan* worker) {
    if (!worker) return FALSE;
    const CString last = LastCommandOf(worker, 0);
    return last == "ASK_PICKUP" || last == "DO_PICKUP";
}

// With an empty queue the answer is whether the hands are empty. Otherwise the queue must end in a
// walk that follows an unloading, queued or under way, and the worker must still hold a pallet
// with a count above 0.
BOOL CPradolFloorController::IsManUnloadingPallet(CPradolMan* worker) {
    if (!worker) return FALSE;
    if (worker->GetQueueLength() == 0) return worker->GetLoad() == nullptr;
    if (LastCommandOf(worker, 0) != "GOTO_POS") return FALSE;
    const CString before = LastCommandOf(worker, 1);
    if (before != "ASK_UNLOAD" && before != "DO_UNLOAD" && worker->GetCurrentCommand() != "DO_UNLOAD") return FALSE;
    auto* pallet = DynamicDownCast<CPradolPallet>(worker->GetLoad());
    return pallet && pallet->GetCount() > 0;
}

BOOL CPradolFloorController::ThrowPallet(CGLElement* pallet, CGLElement* holder) {
    if (!pallet || !holder || !DynamicDownCast<CPradolPallet>(pallet)) return FALSE;
    // The holder lets go before the deletion is scheduled, so it keeps no pointer to the pallet.
    // The deletion is left to the document because the event below still reads the pallet's name.
    holder->RemoveReference(pallet);
    if (pallet->GetParent() == holder) pallet->SetParent(nullptr);
    if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, " Throw Pallet " + holder->GetName() + "'s " + pallet->GetName());
    return TRUE;
}

// ---- Worker commands --------------------------------------------------------------------------------

void CPradolFloorController::SendDeliver(CGLElement* worker, const CString& device, const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage("DELIVER");
    message->SetString("Device", device);
    message->SetString("Comment", comment);
    message->SetInt("BATCHNO", m_nBatchNo);
    QueueWorkCommand(worker, std::move(message), " Add Deliver Message to ");
}

void CPradolFloorController::SendLoadOrikon(CGLElement* worker, const CString& device, const CString& comment) {
    std::unique_ptr<CMessage> message = CreateMessage("LOAD_ORIKON");
    message->SetString("Device", device);
    message->SetString("Comment", comment);
    QueueWorkCommand(worker, std::move(message), " Add Load Orikon Message to ");
}

// Sends the current order's identity for the goods just picked, so it is queued straight after
// each ASK_PICKUP.
void CPradolFloorController::SendSetBarDest(CPradolMan* worker, const CString& comment) {
    if (!worker) return;
    std::unique_ptr<CMessage> message = CreateMessage("SET_BARDEST");
    message->SetString("Code", m_pBatchController ? m_pBatchController->GetBarDestination(m_sArea, m_sStore)
                                                  : CString());
    message->SetString("BatchNo", m_sBatch);
    message->SetString("AreaCode", m_sArea);
    message->SetString("TrackCode", m_sTrack);
    message->SetString("StoreCode", m_sStore);
    message->SetString("DenNo", m_sDenNo);
    message->SetString("Comment", comment);
    // Logged before AddOrder, which takes the message away.
    LogWorkCommand(worker, *message);
    worker->AddOrder(std::move(message));
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Set Bar Dest Message to " + worker->GetName() + ".");
}

bool CPradolFloorController::DeliverVoucher(CPradolMan* worker, int /*index*/, const CString& track,
                                            const CString& voucher) {
    // Without a stock entry there is no floor, area or level by which to look up a destination.
    if (!worker || !m_pStock) return false;
    CString batch, store, area;
    if (auto* pallet = DynamicDownCast<CPradolPallet>(worker->GetLoad())) {
        // The codes come from the load, because the current order may already belong to the next
        // voucher when the old one is closed.
        batch = pallet->GetBatchText();
        store = pallet->GetStoreCode();
        area = pallet->GetAreaCode();
    } else if (worker == m_pMan && m_bManHasCage) {
        // The cage this controller queued for the worker is not in its hands yet: it goes where
        // the current order goes.
        batch = m_sBatch;
        store = m_sStore;
        area = m_sArea;
    } else {
        return false;
    }
    // When DispatchOrder closes a voucher, m_pStock is still the entry of the order before, as it
    // is looked up again only afterwards.
    CPradolDeliveryLocation* location =
        FindDeliveryLocation(m_pStock->GetFloorId(), m_pStock->GetAreaId(), m_pStock->GetLevelId(), batch, store, area);
    if (!location) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Information. ");
        return false;
    }
    CGLElement* target = nullptr;
    // A released batch goes straight to the conveyor. One not yet released goes to the Karioki,
    // and to the conveyor if the row has no Karioki.
    if (m_pBatchController && m_pBatchController->IsReleased()) {
        target = location->m_pConveyor;
        if (!target) {
            LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Conveyer. ");
            return false;
        }
    } else {
        target = location->m_pKarioki;
        if (!target) {
            LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Karioki. ");
            target = location->m_pConveyor;
        }
        if (!target) {
            LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Conveyer and Karioki. ");
            return false;
        }
    }
    SendDeliver(worker, target->GetName(), track + "/" + voucher);
    return true;
}

// Unlike DeliverVoucher, this looks up the place by the worker's own floor, area and level and
// goes to the conveyor whether or not the batch is released. Workers without a pallet are passed
// over.
void CPradolFloorController::DeliverAllCarts() {
    for (CPradolMan* worker : LinkedElementsOf<CPradolMan>(m_mapNamed2)) {
        auto* pallet = DynamicDownCast<CPradolPallet>(worker->GetLoad());
        if (!pallet) continue;
        CPradolDeliveryLocation* location =
            FindDeliveryLocation(worker->GetFloorId(), worker->GetAreaId(), worker->GetLevelId(),
                                 pallet->GetBatchText(), pallet->GetStoreCode(), pallet->GetAreaCode());
        if (!location) LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Information. ");
        else if (!location->m_pConveyor) LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Deliver Conveyer. ");
        else SendDeliver(worker, location->m_pConveyor->GetName(), CString());
    }
}

// ---- Orders -----------------------------------------------------------------------------------------

void CPradolFloorController::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    // UpdateStep lets the controller sleep while no orders are waiting, so a new one has to wake
    // it.
    WakeUp();
    m_OrderList.push_back(std::move(message));
}

// Leaves the "_save" fields alone: they still name the previous voucher, which DispatchOrder has
// to close.
void CPradolFloorController::TakeOrder(CMessage& message) {
    m_sBatch = message.GetString("BATCH");
    m_sArea = message.GetString("AREA");
    m_sTrack = message.GetString("TRACK");
    m_sStore = message.GetString("STORE");
    m_sDenNo = message.GetString("DENPYO");
    m_sCode = message.GetString("CODE");
    m_nCount = message.GetInt("COUNT");
}

BOOL CPradolFloorController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CPradolController::UpdateStep(dt, logFlag, source)) return 0;
    BOOL result = 1;
    if (m_nOrderState == kWaitFirstOrder || m_nOrderState == kWaitNextOrder) {
        if (!m_OrderList.empty()) {
            // One message is taken a step, and a command that does not suit the state is dropped
            // with it.
            std::unique_ptr<CMessage> message = std::move(m_OrderList.front());
            m_OrderList.pop_front();
            const CString command = message->GetCommand();
            if (command == "SET_ORDER") {
                TakeOrder(*message);
                if (m_nOrderState == kWaitFirstOrder) {
                    // The first track is noted at once, so the first order does not lose a step to
                    // the track check in DispatchOrder.
                    m_sTrack_save = m_sTrack;
                    m_bManHasCage = 0;
                }
                m_nOrderState = kDispatch;
            } else if (command == "SET_FINISH" && m_nOrderState == kWaitNextOrder) {
                const int all = message->GetInt("ALL");
                if (m_pMan) {
                    bool delivered = false;
                    // For a cart worker every linked worker's pallet is sent off, and the flag and
                    // counter below stay as they are.
                    if (m_pMan->GetForm() == kCartForm) DeliverAllCarts();
                    else if (m_bManHasCage) delivered = DeliverVoucher(m_pMan, m_nManIndex, m_sTrack_save, m_sDenNo_save);
                    // The delivered cart or oricon is closed: the next voucher does not send it again.
                    if (delivered) m_bManHasCage = 0, m_nOriconPicked = 0;
                }
                // A nonzero ALL ends the run: no further order is taken until InitializeFromFiles
                // sets the state back.
                if (all) m_nOrderState = kFinished;
            }
        }
    } else if (m_nOrderState == kDispatch) {
        // False leaves the state at kDispatch, so the same order is tried again at the next step.
        if (DispatchOrder(result)) m_nOrderState = kWaitNextOrder;
    }
    const bool waiting = m_nOrderState == kWaitFirstOrder || m_nOrderState == kWaitNextOrder;
    // Sleeps while waiting with an empty list or once finished. An order in kDispatch keeps the
    // controller awake, since a queue that empties does not call it.
    if ((waiting && m_OrderList.empty()) || (!waiting && m_nOrderState != kDispatch)) FallAsleep();
    return result;
}

bool CPradolFloorController::DispatchOrder(BOOL& stepResult) {
    // A new track is only noted on the step it is first seen.
    if (m_sTrack != m_sTrack_save) {
        m_sTrack_save = m_sTrack;
        // Emptied so that the order counts as a new voucher even if its number equals that of the
        // track before.
        m_sDenNo_save.Empty();
        return false;
    }
    const bool newVoucher = m_sDenNo != m_sDenNo_save;
    if (newVoucher && m_pMan) {
        // The previous voucher is closed (once: its cart or oricon then counts as sent).
        if (m_pMan->GetPickMode() == kOriconPickMode) {
            // The count is reset before the delivery, because this method may fail further down
            // and run again for the same voucher.
            const int picked = m_nOriconPicked;
            m_nOriconPicked = 0;
            if (picked > 0) DeliverVoucher(m_pMan, m_nManIndex, m_sTrack_save, m_sDenNo_save);
        } else if (m_bManHasCage) {
            DeliverVoucher(m_pMan, m_nManIndex, m_sTrack_save, m_sDenNo_save);
            m_bManHasCage = 0;
        }
    }
    if (!m_sBatch.IsEmpty()) m_nBatchNo = ReadLeadingNumber(m_sBatch);
    // Looked up after the old voucher is closed, since DeliverVoucher still needs the previous
    // entry.
    m_pStock = m_pStockController ? m_pStockController->FindEntry(m_sCode) : nullptr;
    if (!m_pStock) {
        LogDeviceEvent(nullptr, "Error:" + m_sCode + "がストックにロケーション設定なし");
        return false;
    }
    const int floor = m_pStock->GetFloorId(), area = m_pStock->GetAreaId(), level = m_pStock->GetLevelId();
    if (newVoucher) {
        if (m_nTargetManKind == kCart) {
            m_pCartLocation = FindDeliveryLocation(floor, area, level, m_sBatch, m_sStore, m_sArea);
            if (!m_pCartLocation) {
                LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " ERROR! No Orikon Supply Conveyer. ");
                stepResult = 0;
                return false;
            }
            // Carts are divided by entry: if the conveyor's name begins its range at 51 and the
            // sorter's first KVT chute is 50, the cart must have entry 2. Without a sorter, or
            // with a range that begins no later than that chute, it is entry 1.
            int entry = 1;
            if (CGLElement* conveyor = m_pCartLocation->m_pConveyor; conveyor && m_pSorter) {
                const CString name = conveyor->GetName();
                if (name.GetLength() >= 8 && NumberBeforeEnd(name, 7) > m_pSorter->GetFirstKvtChute()) entry = 2;
            }
            m_pMan = FindFreePradolMan(&m_nManIndex, kCart, floor, area, level, entry);
        } else {
            m_pMan = FindFreePradolMan(&m_nManIndex, m_nTargetManKind, floor, area, level);
        }
        if (!m_pMan) {
            LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " Not Man. ");
            return false;
        }
        m_pMan->SetFloorController(this);
        // A pallet already in hand takes over the new voucher's codes, because the delivery reads
        // store and area from the load.
        if (auto* pallet = DynamicDownCast<CPradolPallet>(m_pMan->GetLoad())) {
            pallet->SetShiwakeCode2(m_sBatch);
            pallet->SetStoreCode(m_sStore);
            pallet->SetAreaCode(m_sArea);
        }
        // Noted once a worker is found: after a failed search the voucher still counts as new and
        // the search is repeated.
        m_sDenNo_save = m_sDenNo;
        // A load on its way to delivery is not the new voucher's cage.
        m_bManHasCage = KeepsLoad(m_pMan) ? 1 : 0;
        m_nCagePicked = 0;
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG,
                 GetName() + " FindFreePradolMan " + m_pMan->GetName() +
                     FormatString(" FloorID=%d AreaID=%d LevelID=%d", m_pMan->GetFloorId(), m_pMan->GetAreaId(),
                                  m_pMan->GetLevelId()) +
                     " m_sDenNo_save=" + m_sDenNo_save);
    }
    // A full queue holds the order back. The voucher is already noted, so the next attempt keeps
    // the same worker and comes straight back to this test.
    if (!m_pMan || m_pMan->GetQueueLength() >= kQueueLimit) return false;
    m_sOrderPath = m_sTrack + "/" + m_sDenNo;
    if (m_pMan->GetPickMode() == kOriconPickMode && m_pCartLocation) PickIntoOricons(m_pMan);
    else PickIntoCages(m_pMan);
    // The order is done with even if PickIntoCages refused its product, so one bad code does not
    // block the orders behind it.
    return true;
}

// Splits the order over oricons; m_nOriconPicked carries an open one on to the next order of the
// voucher, and 0 means that none is open. With a limit of 12, an order of 30 gives picks of 12, 12
// and 6, the first two delivered. A following order of 8 adds 6 to the open oricon, delivers it
// and starts another with 2.
void CPradolFloorController::PickIntoOricons(CPradolMan* worker) {
    // A limit below one box would never fill an oricon.
    const int limit = std::max(m_nOriconBoxLimit, 1);
    const CString supply = m_pCartLocation->m_pOriconSupply ? m_pCartLocation->m_pOriconSupply->GetName() : CString();
    int rest = m_nCount;
    while (rest > 0) {
        if (m_nOriconPicked == 0) SendLoadOrikon(worker, supply, m_sOrderPath);
        int n = 0;
        // An oricon that becomes exactly full takes the other branch and is delivered at once.
        if (m_nOriconPicked + rest < limit) {
            n = rest;
            m_nOriconPicked += rest;
            rest = 0;
        } else {
            n = limit - m_nOriconPicked;
            m_nOriconPicked = 0;
            rest -= n;
        }
        SendAskPickup(worker, m_pStock->GetName(), m_sCode, n, m_sOrderPath, 0);
        SendSetBarDest(worker, m_sDenNo);
        // The counter is 0 here just when the pick has filled the oricon.
        if (m_nOriconPicked == 0) DeliverVoucher(worker, m_nManIndex, m_sTrack, m_sDenNo);
    }
}

bool CPradolFloorController::PickIntoCages(CPradolMan* worker) {
    CPradolProduct* product = thePradolProductMaster.FindProduct(m_sCode);
    if (!product) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, LogTextError(m_sCode + " is not in the product master"));
        return false;
    }
    const int perCase = product->m_nPerCase;
    // Both sizes end up as divisors below, so 0 has to be refused first.
    if (product->m_nPerCage <= 0 || perCase <= 0) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, LogTextError(m_sCode + " pack size 0"));
        return false;
    }
    // A limit below one case would never fill a cart.
    const int limit = std::max(m_nPickingLimit, 1);
    const int fullCage = product->m_nPerCage * perCase;
    const CString stock = m_pStock->GetName();
    const CString cageConveyor = m_pCageConveyor ? m_pCageConveyor->GetName() : CString();
    const bool cartWorker = worker->GetForm() == kCartForm;
    // Queues the fetching of a cage once: the flag stays set until the cage is delivered. Cart
    // workers do not fetch one.
    auto loadCage = [&] {
        if (m_bManHasCage || cartWorker) return;
        m_bManHasCage = 1;
        SendLoad(worker, cageConveyor, m_sOrderPath);
    };
    // The order is cut by full cages, the odd part first: with 10 a case and 20 cases a cage, 450
    // pieces become loads of 50, 200 and 200.
    const int loads = m_nCount > 0 ? CeilDiv(m_nCount, fullCage) : 0;
    for (int i = 0; i < loads; ++i) {
        int pieces = fullCage;
        if (i == 0 && m_nCount % fullCage != 0) pieces = m_nCount % fullCage;
        int cases = CeilDiv(pieces, perCase);
        // Fills the cage up to the limit and carries the rest over. With limit 30, 25 cases in the
        // cage and 20 to come, 5 cases are picked, the cage is delivered, and the other 15 go into
        // a new one.
        while (m_nCagePicked + cases > limit) {
            // A full cage stays with the worker until more cases need room or the voucher is
            // closed, so one filled exactly by the last order is not sent from here.
            if (m_nCagePicked >= limit) {
                m_nCagePicked = 0;
                DeliverVoucher(worker, m_nManIndex, m_sTrack, m_sDenNo);
                m_bManHasCage = 0;
            }
            loadCage();
            const int space = limit - m_nCagePicked;
            if (space >= cases) break;
            m_nCagePicked = limit;
            cases -= space;
            // Whole cases only. As the space is smaller than the cases to come, the part is less
            // than the pieces, so something is left for the pick after the loop, including an
            // opened last case.
            const int part = space * perCase;
            SendAskPickup(worker, stock, m_sCode, part, m_sOrderPath, 0);
            SendSetBarDest(worker, m_sDenNo);
            pieces -= part;
        }
        // Needed when the load fitted at once and the loop was not entered; otherwise the cage is
        // already queued and this does nothing.
        loadCage();
        SendAskPickup(worker, stock, m_sCode, pieces, m_sOrderPath, 0);
        SendSetBarDest(worker, m_sDenNo);
        m_nCagePicked += cases;
    }
    return true;
}
