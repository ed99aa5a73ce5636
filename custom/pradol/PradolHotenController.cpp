/*
 * Plays a plan of timed receipt or shipment lines against the elapsed time and turns them into
 * pallets and worker jobs at the truck berths. InitializeFromFiles checks the links and loads the
 * plan; then UpdateStep serves messages, reads a line, waits for its time and serves it. Lines of
 * the same time share one job and one berth, which StartJob picks. Receipts create pallets at the
 * berth's source, and a worker is sent for them when a message asks for one; shipments send the
 * workers straight to the stock. Requests that find no worker wait in a list of their own.
 */
#include "custom/pradol/PradolHotenController.h"

#include <cstdlib>

#include "core/CollectionRoutines.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolLinkedWorkers.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "custom/pradol/PradolTrackController.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolHotenController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// Two separate meanings share the value 2: the first is compared with the kind in m_KubunTable,
// the second is passed to FindStockForCode. Keep them apart when one changes.
constexpr int kCageKind = 2;
constexpr int kFloorReceiptKind = 2;  // the floor-storage place of a receipt
// The reverse flag of unloading into a stock: its loading position is "Reverse" or "Both".
int ReverseForUnload(CGLElement* stock) {
    auto* s = DynamicDownCast<CPradolStock>(stock);
    return s && (s->GetLoadingPosition() == 1 || s->GetLoadingPosition() == 2) ? 1 : 0;
}
// Position 2 reverses unloading but not loading, so a stock with position 2 gives 1 above and 0
// here. An element that is no CPradolStock gives 0 in both.
int ReverseForLoad(CGLElement* stock) {
    auto* s = DynamicDownCast<CPradolStock>(stock);
    return s && s->GetLoadingPosition() == 1 ? 1 : 0;
}
}  // namespace

CPradolHotenController::CPradolHotenController() { CPradolHotenController::Init(); }

// The controller base removes the held load and tells the parent.
CPradolHotenController::~CPradolHotenController() {
    // Both lists hold raw pointers whose ownership was passed to them with release(), so they have
    // to be emptied here.
    DeleteCommandMessages(this, m_MessageList, FALSE);
    DeleteCommandMessages(this, m_WaitingRequests, FALSE);
}

int CPradolHotenController::Init() {
    CPradolController::Init();
    m_nRecordVersion = kRecordVersion;
    m_bFileOpen = 0;
    m_fElapsed = 0.0f;
    m_nLineState = kReadLine;
    m_nLineTime = 0;
    m_Line = CPradolReceiptLine();
    m_nJobTime = -1;
    m_nJobCount = 0;
    m_bMixLoad = 0;
    m_pMixMessage.reset();
    m_fMixCapacity = 0.0f;
    m_fLastCapacity = -1.0f;
    m_fMixVolume = 0.0f;
    return 0;
}

void CPradolHotenController::Serialize(CArchive& ar) {
    const int version = SerializeElementVersionAndLinks(ar, kRecordVersion);
    if (ar.IsStoring()) {
        ar << int32_t(m_bMixLoad);
        return;
    }
    int32_t mix = 0;
    // Records up to version 1 do not hold the flag; reading it from them would take the bytes that
    // follow. They load with mixed loading off.
    if (version > 1) ar >> mix;
    m_bMixLoad = mix;
}

int CPradolHotenController::EditProperties() {
    return EditElementSheet("Transfer Controller", "TransferController", {"Nyuko", "Syuko"},
                            [this](CParameterSheetBuilder& b) { b.SetFormCheck3(0, "混载", &m_bMixLoad); });
}

void CPradolHotenController::QueueMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    // Messages are just queued here and served one per step by ProcessMessages. WakeUp is needed
    // because UpdateStep falls asleep at the end of the plan.
    m_MessageList.AddTail(message.release());
    WakeUp();
}

void CPradolHotenController::ReceiveMessage(std::unique_ptr<CMessage> message) { QueueMessage(std::move(message)); }

void CPradolHotenController::AddJob(std::unique_ptr<CMessage> message) { QueueMessage(std::move(message)); }

void CPradolHotenController::LogError(int kind, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, kind, this, text);
}

CString CPradolHotenController::JobComment() const {
    const CString prefix = m_nForm == kShipments ? "HOTEN_SYUKO_" : "HOTEN_NYUKO_";
    // Adding 100000 and keeping five digits pads with zeros: receipt job 7 gives 100007, then
    // 00007, so HOTEN_NYUKO_00007. From job 100000 on the digits repeat.
    return prefix + FormatString("%d", m_nJobCount + 100000).Right(5);
}

// ---- Links and files ----------------------------------------------------------------------------

BOOL CPradolHotenController::ConnectDevices() {
    m_pStockController = nullptr;
    m_pFloorStorage = nullptr;
    bool berth = false, worker = false;
    CString error;
    // A track controller is reset as it is met, and the lambda returns false once an error is set.
    // If several stock controllers or floor storages are linked, the last one met is kept.
    VisitLinkedElements(m_mapNamed2, [&](CGLElement* element) {
        if (auto* floor = DynamicDownCast<CPradolHiraokiController>(element)) {
            m_pFloorStorage = floor;
        } else if (auto* stock = DynamicDownCast<CPradolStockController>(element)) {
            m_pStockController = stock;
        } else if (auto* track = DynamicDownCast<CPradolTrackController>(element)) {
            if (!track->Reset()) error = "トラックコントローラが初期化できません";
            berth = true;
        } else if (DynamicDownCast<CPradolMan>(element)) {
            worker = true;
        }
        return error.IsEmpty();
    });
    // Each check runs only while no error is set, so the first problem is the one logged. Either a
    // stock controller or a floor storage will do; a berth and a worker are required.
    if (error.IsEmpty() && !m_pStockController && !m_pFloorStorage) error = "ストックコントローラに接続されていません";
    if (error.IsEmpty() && !berth) error = "トラックコントローラが接続されていません";
    if (error.IsEmpty() && !worker) error = "作業員が接続されていません";
    if (error.IsEmpty()) return TRUE;
    LogError(EVENT_SYSTEM_MSG, " Error! " + error + ".");
    return FALSE;
}

BOOL CPradolHotenController::ReadKubunTable(const CString& path) {
    m_KubunTable.clear();
    // No path is not an error: the table stays empty, GetReceiptKind answers -1 and receipts are
    // cut by pallet size.
    if (path.IsEmpty()) return TRUE;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError)) {
        LogError(EVENT_FILE_OPEN, LogTextFileNotOpen(path));
        return FALSE;
    }
    for (const CString& line : lines) {
        if (line.IsEmpty() || line.Left(2) == "//") continue;
        const std::vector<CString> fields = SplitPradolColumns(line);
        auto number = [&](size_t k) { return k < fields.size() ? std::atoi(fields[k].c_str()) : 0; };
        m_KubunTable.push_back(KubunRecord{number(0), number(1), number(2)});
    }
    return TRUE;
}

BOOL CPradolHotenController::InitializeFromFiles(CPradolController* initiator) {
    m_pCaller = initiator;
    if (!ConnectDevices()) return FALSE;
    const CString path = GetDataFile(GetForm() == kShipments ? kHotenSyuko : kHotenNyuko);
    m_Lines.clear();
    m_nNextLine = 0;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, m_Lines, readError)) {
        LogError(EVENT_FILE_OPEN, LogTextFileNotOpen(path));
        m_bFileOpen = 0;
        return FALSE;
    }
    m_bFileOpen = 1;
    if (GetForm() != kShipments && !ReadKubunTable(GetDataFile(kNyukoKubun))) return FALSE;
    m_nLineState = kReadLine;
    m_fElapsed = 0.0f;
    m_nJobTime = -1;
    m_nJobCount = 0;
    m_pMixMessage.reset();
    m_fMixVolume = 0.0f;
    m_fLastCapacity = -1.0f;
    m_pBerth = nullptr;
    m_pBerthSource = nullptr;
    m_pBerthUnload = nullptr;
    m_pBerthLine = nullptr;
    WakeUp();
    return TRUE;
}

// ---- Lookups ------------------------------------------------------------------------------------------

int CPradolHotenController::GetReceiptKind(CGLElement* stock) const {
    auto* s = DynamicDownCast<CPradolStock>(stock);
    if (!s) return -1;
    for (const KubunRecord& record : m_KubunTable)
        if (record.m_nFloor == s->GetFloorId() && record.m_nArea == s->GetAreaId()) return record.m_nKind;
    return -1;
}

CPradolMan* CPradolHotenController::FindFreeMan(int* index, int form) {
    int number = 0;
    CPradolMan* chosen = FindLeastBusyLinkedPradolMan(m_mapNamed2, number, [form](CPradolMan* worker) {
        return !worker->IsPowerOff() && (form < 0 || worker->GetForm() == form);
    });
    if (chosen && index) *index = number;
    return chosen;
}

CGLConveyer* CPradolHotenController::FindTransferConveyor() {
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* conveyor = DynamicDownCast<CGLConveyer>(static_cast<CGLElement*>(value));
        if (!conveyor) continue;
        CGLElement* next = conveyor->GetNextDevice();
        if (DynamicDownCast<CGLInputSection>(next) || DynamicDownCast<CGLCageStation>(next)) return conveyor;
    }
    return nullptr;
}

CGLElement* CPradolHotenController::FindStockFor(const CString& code, int* reverse) {
    // A stock controller has priority over a floor storage, and only the floor storage branch
    // writes *reverse, so callers set it beforehand. With neither linked the result is this
    // controller itself, which is not null and lets ServeLine go on.
    if (m_pStockController) return m_pStockController->FindEntry(code);
    if (m_pFloorStorage) {
        int placeReverse = 0, isCart = 0;
        CGLElement* place = m_pFloorStorage->FindStockForCode(code, kFloorReceiptKind, placeReverse, isCart);
        if (reverse) *reverse = placeReverse;
        return place;
    }
    return this;
}

// ---- Worker work --------------------------------------------------------------------------------------

void CPradolHotenController::ReceiptWork(CGLElement* worker, CGLElement* source, CGLElement* stock, int index,
                                         const CString& code) {
    const CString comment = JobComment();
    SendLoad(worker, source ? source->GetName() : CString(), comment);
    // With a floor storage alone, the worker gets no target yet. The end of the work comes back as
    // WORK_END, and ServeWorkEnd then looks up the place and puts the unload into the worker's
    // queue.
    if (!m_pStockController && m_pFloorStorage) {
        SendWorkEnd(worker, code);
        return;
    }
    SendAskUnload(worker, stock ? stock->GetName() : CString(), comment, ReverseForUnload(stock));
    SendPositionCommand(worker, "GOTO_POS", float(index), 0.0f, 0.0f, comment);
}

void CPradolHotenController::TransferWork(CGLElement* worker, CGLElement* source, CGLElement* conveyor) {
    const CString comment = JobComment();
    SendLoad(worker, source ? source->GetName() : CString(), comment);
    SendUnload(worker, conveyor ? conveyor->GetName() : CString(), comment);
}

void CPradolHotenController::ShipmentWork(CGLElement* worker, CGLElement* unloadPlace, CGLElement* stock,
                                          const CString& code, int pieces, int index) {
    const CString comment = JobComment();
    SendAskLoad(worker, stock ? stock->GetName() : CString(), code, pieces, comment, ReverseForLoad(stock));
    SendUnload(worker, unloadPlace ? unloadPlace->GetName() : CString(), comment);
    SendPositionCommand(worker, "GOTO_POS", float(index), 0.0f, 0.0f, comment);
}

// ---- Lines ----------------------------------------------------------------------------------------------

bool CPradolHotenController::ReadNextLine() {
    while (m_nNextLine < m_Lines.size()) {
        const CString& text = m_Lines[m_nNextLine++];
        // Every field after the time may be missing.
        if (text.IsEmpty() || text.Left(2) == "//") continue;
        CString padded = text;
        for (int tabs = int(SplitPradolColumns(text).size()); tabs < 3; ++tabs) padded += "\t";
        ParsePradolReceiptLine(padded, m_Line, false);
        m_nLineTime = m_Line.m_nTime;
        m_nLineState = kWaitForTime;
        if (m_bMixLoad) {
            // In mixed mode the warehouse name column carries the pallet capacity. Text that is no
            // number gives 0, and ServeLine then treats the line as an ordinary receipt.
            m_fMixCapacity = float(std::atof(m_Line.m_strWarehouseName.c_str()));
            // A pallet begun under another capacity is closed before this line adds to it, so the
            // comparison must come before m_fLastCapacity is updated.
            if (m_pMixMessage && m_fMixCapacity != m_fLastCapacity) SendPendingMix();
            m_fLastCapacity = m_fMixCapacity;
        }
        return true;
    }
    m_Lines.clear();
    m_nNextLine = 0;
    m_bFileOpen = 0;
    return false;
}

void CPradolHotenController::SendPendingMix() {
    if (!m_pMixMessage) return;
    // The berth source takes over the message. Without a source it is discarded, and the next part
    // begins a new one.
    if (m_pBerthSource) m_pBerthSource->AddJob(std::move(m_pMixMessage));
    m_pMixMessage.reset();
}

bool CPradolHotenController::StartJob() {
    // Must come first: the pending pallet belongs to the previous berth, and m_pBerthSource is
    // cleared a few lines below.
    SendPendingMix();
    ++m_nJobCount;
    m_pBerth = nullptr;
    m_pBerthSource = nullptr;
    m_pBerthUnload = nullptr;
    m_pBerthLine = nullptr;
    CPradolTrackController* chosen = nullptr;
    CGLElement* line = nullptr;
    CGLElement* unload = nullptr;
    ForEachLinkedElement(m_mapNamed2, [&](CGLElement* element) {
        auto* berth = DynamicDownCast<CPradolTrackController>(element);
        CGLElement* berthLine = nullptr;
        CGLElement* berthUnload = nullptr;
        if (!berth || !berth->IsReady(&berthLine, &berthUnload)) return;
        // Of the ready berths the least used one is taken, and a tie keeps the one met first: with
        // counts 3, 2, 2 it is the second.
        if (chosen && berth->GetUseCount() >= chosen->GetUseCount()) return;
        chosen = berth;
        line = berthLine;
        unload = berthUnload;
    });
    if (!chosen) return false;
    chosen->SetUseCount(chosen->GetUseCount() + 1);
    m_pBerth = chosen;
    m_pBerthSource = chosen->GetPartSource();
    m_pBerthUnload = unload;
    m_pBerthLine = line;
    chosen->Arrive(GetForm() == kShipments ? CPradolTrackController::kDeparture : CPradolTrackController::kArrival,
                   m_nJobCount);
    // The job is open: the line's other pallets and the lines of the same time stay with this berth.
    m_nJobTime = m_nLineTime;
    return true;
}

bool CPradolHotenController::ServeLine(CPradolProduct& product) {
    // False leaves the line in kWaitForTime, and UpdateStep offers it again in the next step. A
    // line with the time of the open job joins it and keeps its berth.
    if (m_nLineTime != m_nJobTime && !StartJob()) return false;
    int reverse = 0;
    CGLElement* stock = FindStockFor(m_Line.m_strCode, &reverse);
    // The job is already open at this point and its time is noted, so a retry for the missing
    // stock does not take a second berth.
    if (!stock) return false;
    const CString& code = m_Line.m_strCode;
    if (GetForm() == kShipments) {
        const std::vector<int> pallets = CutIntoPallets(m_Line.m_nCount, product.m_nPerCase * product.m_nPerPallet, false);
        if (pallets.empty() && m_Line.m_nCount > 0)
            LogError(EVENT_SYSTEM_MSG, " ERROR! No Pallet Size: " + code + ". ");
        for (int pieces : pallets) {
            int index = 0;
            CPradolMan* worker = FindFreeMan(&index, -1);
            if (!worker) {
                LogError(EVENT_SYSTEM_MSG, " Not Man. ");
                break;
            }
            ShipmentWork(worker, m_pBerthUnload, stock, code, pieces, index);
            if (m_pBerth) m_pBerth->AddPendingPallets(1);
        }
    } else if (m_bMixLoad && m_fMixCapacity > 0.0f) {
        MixLoad(product);
    } else {
        const int kind = GetReceiptKind(stock);
        // The unit is counted in pieces: with 12 pieces per case, 20 cases per cage and 40 per
        // pallet it is 240 for a cage and 480 for a pallet.
        const int unit = product.m_nPerCase * (kind == kCageKind ? product.m_nPerCage : product.m_nPerPallet);
        const std::vector<int> pallets = CutIntoPallets(m_Line.m_nCount, unit, true);
        if (pallets.empty() && m_Line.m_nCount > 0)
            LogError(EVENT_SYSTEM_MSG, " ERROR! No Pallet Size: " + code + ". ");
        auto* cageStation = DynamicDownCast<CGLCageStation>(m_pBerthLine);
        for (int pieces : pallets) {
            if (m_pBerthSource) {
                auto request = CreateMessage("CREATE_PART");
                request->SetString("CODE", code);
                request->SetInt("TIME", m_nLineTime);
                request->SetInt("COUNT", pieces);
                request->SetString("WHNAME", m_Line.m_strWarehouseName);
                request->SetInt("BANK", m_Line.m_nBank);
                request->SetInt("BAY", m_Line.m_nBay);
                request->SetInt("LEVEL", m_Line.m_nLevel);
                m_pBerthSource->AddJob(std::move(request));
                LogDeviceEvent(m_pBerthSource, FormatString(",CREATE_PART,%s,%d,%d", code.c_str(), m_nLineTime, pieces));
            }
            if (cageStation) {
                auto count = CreateMessage("SET_COUNT");
                // Cases are rounded up, so a case that is partly filled counts in full: 25 pieces
                // at 12 per case give (25 + 11) / 12 = 3.
                count->SetInt("COUNT", (pieces + product.m_nPerCase - 1) / product.m_nPerCase);
                count->SetInt("KUBUN", kind == kCageKind ? 2 : 0);
                cageStation->AddJob(std::move(count));
            }
        }
    }
    m_nJobTime = m_nLineTime;
    m_nLineState = kReadLine;
    return true;
}

// ---- Mixed loading --------------------------------------------------------------------------------------

void CPradolHotenController::AppendMixPart(const CString& code, int count) {
    // The pallet message is opened with its first part, so it carries the time of that line even
    // when later lines add to it. Each call adds one CREATE_LIST item for one product.
    if (!m_pMixMessage) {
        m_pMixMessage = CreateMessage("CREATE_PART");
        m_pMixMessage->SetInt("MIX", 1);
        m_pMixMessage->SetInt("TIME", m_nLineTime);
        if (m_pBerthSource) LogDeviceEvent(m_pBerthSource, ",CREATE_PART,MIX");
    }
    CMessage part;
    part.SetCommand("CREATE_LIST");
    part.SetString("CODE", code);
    part.SetInt("COUNT", count);
    auto item = std::make_unique<CMessageValue>();
    item->SetSubMessage(&part);
    m_pMixMessage->AddListItem("CreateList", "CREATE_LIST", std::move(item));
    if (m_pBerthSource) LogDeviceEvent(m_pBerthSource, FormatString(",CREATE_LIST,%s,%d", code.c_str(), count));
}

void CPradolHotenController::MixLoad(const CPradolProduct& product) {
    // Single precision throughout: the pallet cut depends on it.
    const float unit = product.m_nPerCase > 0
                           ? product.m_fLength * product.m_fWidth * product.m_fHeight / float(product.m_nPerCase)
                           : 0.0f;
    // The negated comparison refuses NaN as well as zero and negative volumes; the division by
    // unit below needs a positive value.
    if (!(unit > 0.0f)) {
        LogError(EVENT_SYSTEM_MSG, " ERROR! No Pallet Size: " + m_Line.m_strCode + ". ");
        return;
    }
    int rest = m_Line.m_nCount;
    float volume = float(rest) * unit;
    // Fills the open pallet up to its capacity and goes on with new ones. With capacity 1.0, 0.5
    // filled, 0.25 per piece and 6 pieces, 2 complete the open pallet; it is sent, and the other 4
    // fit the next one and are added after the loop.
    while (volume + m_fMixVolume > m_fMixCapacity) {
        if (m_fMixVolume >= m_fMixCapacity) {
            SendPendingMix();
            m_fMixVolume = 0.0f;
        }
        float room = m_fMixCapacity - m_fMixVolume;
        int pieces = int(room / unit);
        // A started piece goes on whole, so a pallet may exceed its capacity by less than one
        // piece: room 1.0 at 0.4 per piece gives 2, then 3 pieces with volume 1.2. This also lets
        // the loop advance when the room is smaller than one piece and the plain division yields
        // 0.
        if (float(pieces) * unit < room && pieces < rest) {
            ++pieces;
            room = float(pieces) * unit;
        }
        if (room >= volume) break;
        rest -= pieces;
        m_fMixVolume += room;
        volume -= room;
        AppendMixPart(m_Line.m_strCode, pieces);
    }
    AppendMixPart(m_Line.m_strCode, rest);
    // The pallet stays open for further lines. It is sent when it is full and more goods come,
    // when the capacity changes, when a new job starts or when the next line is not yet due.
    m_fMixVolume += volume;
}

// ---- Messages -------------------------------------------------------------------------------------------

bool CPradolHotenController::ServeWorkerRequest(const CMessage& request) {
    // True means the request is finished with, even when it cannot be answered. False keeps it in
    // m_WaitingRequests, and only a lack of workers leads to that.
    if (!m_pDocument) return true;
    CGLElement* source = m_pDocument->FindElementByName(request.GetSender());
    const CString code = request.GetString("CODE");
    const int floor = request.GetInt("FLOOR");
    CGLElement* stock = nullptr;
    // FindStockFor is asked just when a floor storage is linked; without one it would answer with
    // this controller, which is no place to unload.
    if (m_pStockController) stock = m_pStockController->FindEntry(code);
    else if (m_pFloorStorage) stock = FindStockFor(code);
    if (!stock) return true;
    const int kind = GetReceiptKind(stock);
    int index = 0;
    CPradolMan* worker = FindFreeMan(&index, kind == kCageKind ? 0 : 1);
    if (!worker) {
        // The request waits for a worker; the pallet on the line would wait for ever otherwise.
        if (!m_bNoManLogged) LogError(EVENT_SYSTEM_MSG, " Not Man. ");
        // The request is tried again in later steps; the flag limits the error to one entry until
        // a worker has been found.
        m_bNoManLogged = true;
        return false;
    }
    m_bNoManLogged = false;
    if (stock->GetFloorId() == floor) {
        ReceiptWork(worker, source, stock, index, code);
    } else if (CGLConveyer* conveyor = FindTransferConveyor()) {
        // The goods go up the lift line first.
        TransferWork(worker, source, conveyor);
    }
    return true;
}

void CPradolHotenController::ServeWorkEnd(const CMessage& message) {
    if (!m_pDocument) return;
    CGLElement* sender = m_pDocument->FindElementByName(message.GetSender());
    if (!sender) return;
    auto* worker = DynamicDownCast<CPradolMan>(sender);
    if (!worker) {
        // Only a customer worker's queue takes commands at its head.
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     " WORK_END from " + sender->GetName() + " is not from a picking man. ");
        return;
    }
    if (!m_pFloorStorage) return;
    int reverse = 0, isCart = 0;
    CGLElement* place = m_pFloorStorage->FindStockForCode(message.GetString("Param"), kFloorReceiptKind, reverse, isCart);
    if (!place) return;
    // Inserted commands go to the head of the queue, so the one inserted last runs first: the
    // worker unloads, then goes to the position.
    InsertPositionCommand(worker, "GOTO_POS", 1.0f, 0.0f, 0.0f, "HOTEN_NYUKO");
    InsertAskUnload(worker, place->GetName(), "HOTEN_NYUKO", reverse);
}

void CPradolHotenController::RetryWaitingRequests() {
    for (POSITION pos = m_WaitingRequests.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry is removed, so the walk stays valid. RemoveAt
        // takes out just the pointer, and the message must be deleted as well.
        const POSITION here = pos;
        auto* request = static_cast<CMessage*>(m_WaitingRequests.GetNext(pos));
        if (!ServeWorkerRequest(*request)) continue;
        m_WaitingRequests.RemoveAt(here);
        delete request;
    }
}

void CPradolHotenController::ProcessMessages() {
    RetryWaitingRequests();
    if (m_MessageList.IsEmpty()) return;
    std::unique_ptr<CMessage> message(static_cast<CMessage*>(PopListHead(m_MessageList)));
    if (message->GetCommand() == "REQUEST_MAN") {
        // A request no worker can take now waits on its own; the messages behind it go on.
        if (!ServeWorkerRequest(*message)) m_WaitingRequests.AddTail(message.release());
    } else if (message->GetCommand() == "WORK_END") {
        ServeWorkEnd(*message);
    }
}

// ---- Run ----------------------------------------------------------------------------------------------

BOOL CPradolHotenController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    m_fElapsed += dt;
    ProcessMessages();
    // The loop turns again only for a line whose product is unknown; otherwise the step ends after
    // one line or one wait.
    for (;;) {
        if (m_nLineState == kReadLine) {
            if (!m_bFileOpen || !ReadNextLine()) {
                // Nothing left to play and nothing to answer: a message wakes the controller.
                if (m_MessageList.IsEmpty() && m_WaitingRequests.IsEmpty()) FallAsleep();
                return 1;
            }
        }
        if (float(m_nLineTime) > m_fElapsed) {
            // No further line is due now, so the mixed pallet is handed over instead of being held
            // back until the next line's time.
            SendPendingMix();
            return 1;
        }
        CPradolProduct* product = thePradolProductMaster.FindProduct(m_Line.m_strCode);
        if (!product) {
            m_nLineState = kReadLine;
            continue;
        }
        ServeLine(*product);
        return 1;
    }
}

// ---- Removal ------------------------------------------------------------------------------------------

bool CPradolHotenController::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    // Members that point at the removed element must be let go, or later steps would use a deleted
    // object.
    bool held = ForgetLinkedElement(element, m_pCaller, m_pStockController, m_pFloorStorage, m_pBerth,
                                    m_pBerthUnload, m_pBerthLine);
    if (element == m_pBerthSource) {
        // The pending mixed pallet has no source to be made at any more.
        m_pBerthSource = nullptr;
        m_pMixMessage.reset();
        held = true;
    }
    return held;
}

void CPradolHotenController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
