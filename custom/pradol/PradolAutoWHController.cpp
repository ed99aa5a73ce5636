/*
 * Plays a shipping file against the linked automated warehouses and keeps the pallet queues of
 * their output stations and merge conveyors. InitializeFromFiles loads the stock, the queue file
 * and the shipping lines and sets the state to reading. UpdateStep then adds up a clock, gathers
 * the due lines that share a key into one ship request with a pick list per line, and hands it to
 * the chosen warehouse. The pallets concerned join the queues at the same time, and a conveyor's
 * countdown takes them out again. The queues hold pallets that the model owns, so nothing here
 * deletes them.
 */
#include "custom/pradol/PradolAutoWHController.h"

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/RecordExtras.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolAutoWHController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kLevelError = 1;
constexpr int kEventFileOpen = 5;
constexpr int kEventSystem = 12;
// Ranks of this value or more are never chosen, as ChooseWarehouseForProduct starts its search for
// the lowest rank here.
constexpr int kShippingRankBound = 999999;

// A number of a log text: decimal, cut to its last five digits.
CString LogNumber(int value) {
    // 1234567 becomes "34567". The cut counts characters, so -12345 loses its sign. This is for
    // the log text alone; the messages carry the whole number.
    CString text = FormatString("%d", value);
    return text.GetLength() > 5 ? text.Right(5) : text;
}

// The text up to the next separator, the rest after it in `rest`; a missing field is empty.
CString TakeField(CString& rest, char separator) {
    // From "3,A,B" the field is "3" and the rest "A,B". Once the rest is used up, further calls go
    // on giving empty fields, so a line with fewer names than its count announces yields empty
    // names and no failure.
    const int at = rest.Find(separator);
    CString field;
    if (at < 0) {
        field = rest;
        rest.Empty();
    } else {
        field = rest.Left(at);
        rest = rest.Mid(at + 1);
    }
    return field;
}

// Text that does not begin with a number gives 0, so an empty count field simply makes the loops
// over it run zero times.
int ReadInt(const CString& text) { return std::atoi(text.c_str()); }

// A queue holds pallets, which the model owns; any other object of a damaged queue that no owner
// of the archive took is freed.
void DeleteUntakenNonElements(CArchive& ar, CObList& objects) {
    // Elements are passed over before ClaimObject is asked, so that just an object about to be
    // deleted is claimed. The list is emptied afterwards and keeps no pointer to a freed object.
    for (CObject* o : objects)
        if (o && !o->IsKindOf(RUNTIME_CLASS(CGLElement)) && ar.ClaimObject(o)) delete o;
    objects.RemoveAll();
}

}  // namespace

// ---- Group list ---------------------------------------------------------------------------------------

const CAutoWHGroupList::Pair* CAutoWHGroupList::Find(int group) const {
    // Null for an unknown group, which callers have to test. The answer points into the list, so
    // it must not be kept across a later Add or Serialize.
    for (const Pair& pair : m_pairs)
        if (pair.group == group) return &pair;
    return nullptr;
}

void CAutoWHGroupList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_pairs.size());
        for (const Pair& pair : m_pairs) ar << pair.group << pair.queue;
        return;
    }
    int32_t count = 0;
    ar >> count;
    // The count is tested for its sign and against the archive before memory is set aside for it,
    // so that a damaged record is refused and does not cause a huge allocation.
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative group count");
    ar.CheckCount(uint64_t(count), 8);
    m_pairs.assign(size_t(count), Pair{});
    for (Pair& pair : m_pairs) ar >> pair.group >> pair.queue;
}

// ---- Life --------------------------------------------------------------------------------------------

CPradolAutoWHController::CPradolAutoWHController() { CPradolAutoWHController::Init(); }

CPradolAutoWHController::~CPradolAutoWHController() {
    // Extras kept for this address are dropped, so that they cannot be taken for those of another
    // object created at the same place later.
    fw::ForgetRecordExtras(this);
    // Conveyors hold a pointer back to this controller, which would dangle after a plain deletion.
    // While the whole document closes they may be gone already, so they are not touched.
    if (m_pDocument && !m_pDocument->IsClosing()) UnlinkConveyors();
    DeleteCommandMessages(this, m_JobList, FALSE);
}

int CPradolAutoWHController::Init() {
    // The base runs first, so that the colours and dimensions below are the ones that remain. The
    // controller starts out not initialised and with empty queue tables.
    CPradolController::Init();
    m_nDataVersion = kDataVersion;
    m_pPendingMessage.reset();
    m_pPendingWarehouse = nullptr;
    SetColor1(0.8f, 0.8f, 0.0f);
    SetColor2(0.2f, 0.2f, 0.2f);
    SetDimensions(0.6f, 0.6f, 0.3f);
    m_nState = kNotInitialised;
    ClearQueueTables();
    return 0;
}

void CPradolAutoWHController::AddJob(std::unique_ptr<CMessage> message) {
    // The list holds bare pointers, so release passes the ownership to it; DeleteCommandMessages
    // frees the messages later. A null message is ignored.
    if (message) m_JobList.AddTail(message.release());
}

// Brings the controller back to the state before initialisation: queue tables, shipping lines,
// jobs and a request not yet handed over are all dropped. Nothing is shipped again until
// InitializeFromFiles has run.
BOOL CPradolAutoWHController::Reset() {
    CGLElement::Reset();
    m_strPreviousKey.Empty();
    m_nState = kNotInitialised;
    m_ShippingLines.clear();
    m_nNextShippingLine = 0;
    m_fClock = 0.0f;
    m_pPendingMessage.reset();
    m_pPendingWarehouse = nullptr;
    DeleteCommandMessages(this, m_JobList, TRUE);
    ClearQueueTables();
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------------

void CPradolAutoWHController::Serialize(CArchive& ar) {
    const int version = SerializeElementVersionAndLinks(ar, m_nDataVersion);
    if (ar.IsStoring()) {
        // All slots of the tables are written, used or not, so this part has the same number of
        // fields in every record; the counts that follow tell how many are in use.
        for (int i = 0; i < kMaxStations; ++i)
            ar << m_Stations[i].m_strName << m_Conveyors[i].m_strName << int32_t(m_Stations[i].m_nQueue)
               << int32_t(m_Conveyors[i].m_nQueue);
        for (const CAutoWHQueueEntry& entry : m_GroupWarehouses) ar << entry.m_strName << int32_t(entry.m_nQueue);
        ar << int32_t(m_nStationCount) << int32_t(m_nGroupWarehouseCount) << int32_t(m_nConveyorCount);
        for (int q = 0; q < kStoredQueues; ++q) {
            // Each queue travels as a separate list object, and the pallets in it are written as
            // references.
            auto* list = new CObListObject;
            ar.KeepObject(list);  // its address must stay unique while the archive lives
            list->m_objects.AddTail(m_Queues[q]);
            ar.WriteObject(list);
        }
        ar << int32_t(m_nNextQueue);
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeRunState(extra); });
        return;
    }
    m_nDataVersion = kDataVersion;
    // An older record ends after the links, so the tables keep what they held and no further field
    // is read.
    if (version < 2) return;
    // The pallets read below are appended to the queues, so these must be empty first.
    ClearQueueTables();
    // The limit itself is excluded. Every index is checked while reading, because the other
    // methods use it on the queue array without a test.
    auto readIndex = [&ar](int limit) {
        int32_t value = 0;
        ar >> value;
        if (value < 0 || value >= limit) CArchive::Throw(CArchiveException::badIndex, "queue index out of range");
        return int(value);
    };
    for (int i = 0; i < kMaxStations; ++i) {
        ar >> m_Stations[i].m_strName >> m_Conveyors[i].m_strName;
        m_Stations[i].m_nQueue = readIndex(kMaxQueues);
        m_Conveyors[i].m_nQueue = readIndex(kMaxQueues);
    }
    for (CAutoWHQueueEntry& entry : m_GroupWarehouses) {
        ar >> entry.m_strName;
        entry.m_nQueue = readIndex(kMaxQueues);
    }
    // The +1 lets a count equal the size of its table, meaning full; an index has to stay one
    // below.
    m_nStationCount = readIndex(kMaxStations + 1);
    m_nGroupWarehouseCount = readIndex(kMaxGroupWarehouses + 1);
    m_nConveyorCount = readIndex(kMaxConveyors + 1);
    for (int q = 0; q < kStoredQueues; ++q) {
        CObListObject* list = nullptr;
        {
            // The pallets are the model's (every element belongs to it); anything else a queue's
            // broken read brought along that no owner took goes with it.
            CObListObject::FailedReadTaker taker;
            try {
                list = static_cast<CObListObject*>(ar.ReadObject(RUNTIME_CLASS(CObListObject)));
            } catch (...) {
                DeleteUntakenNonElements(ar, taker.m_objects);
                throw;
            }
        }
        if (!list) continue;
        // A list that was claimed before belongs to a queue already read, and taking it again
        // would put the same pallets into two queues.
        if (!ar.ClaimObject(list)) CArchive::Throw(CArchiveException::badIndex, "queue stored twice");
        ar.KeepObject(list);  // the stand-in goes with the archive; its pallets join the queue
        // All objects are checked before the first one joins the queue, so a broken list is
        // refused as a whole. The static cast in the loop after this one relies on that check.
        for (CObject* object : list->m_objects) {
            if (!DynamicDownCast<CGLElement>(object)) {
                DeleteUntakenNonElements(ar, list->m_objects);
                CArchive::Throw(CArchiveException::badClass, "a queue holds no element");
            }
        }
        for (CObject* object : list->m_objects) m_Queues[q].AddTail(static_cast<CGLElement*>(object));
    }
    // May equal the number of queues, which means that all of them are taken.
    m_nNextQueue = readIndex(kMaxQueues + 1);
    // Comes after the counts, since the run state holds values for just as many conveyors as the
    // count read above tells.
    fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeRunState(extra); });
    // Warehouses and conveyors are stored by name and can be looked up once the whole model is
    // there, so the rest of the work is left to the fixup after loading.
    if (auto* document = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) document->AddPostLoadFixup(this);
}

// The shipping under way, which the record has no field for: the state, the clock, the shipping
// file's lines and the next one, the current line, the conveyors' countdowns and groups, the group
// list, the jobs waiting and a ship request not yet handed over. A controller not initialised keeps
// nothing.
void CPradolAutoWHController::ExchangeRunState(CArchive& ar) {
    // One function serves both directions, so the order of the fields cannot differ between
    // writing and reading.
    auto exchangeLine = [&ar](ShippingLine& line) {
        for (CString* text : {&line.key, &line.code, &line.warehouse, &line.exit, &line.destination, &line.shipTo,
                              &line.comment}) {
            if (ar.IsStoring()) ar << *text;
            else ar >> *text;
        }
        for (int* value : {&line.time, &line.quantity, &line.pickCount, &line.bank, &line.bay, &line.level}) {
            int32_t v = *value;
            if (ar.IsStoring()) ar << v;
            else ar >> v, *value = v;
        }
    };
    if (ar.IsStoring()) {
        if (m_nState == kNotInitialised) return;
        // The line count is written together with the next index, so that the reader can check one
        // against the other before it takes the lines.
        ar << int32_t(m_nState) << m_fClock << uint32_t(m_nNextShippingLine) << uint32_t(m_ShippingLines.size());
        for (const CString& text : m_ShippingLines) ar << text;
        ar << m_strPreviousKey << int32_t(m_bGroupSkipped ? 1 : 0);
        exchangeLine(m_Line);
        for (int i = 0; i < m_nConveyorCount; ++i) {
            const CAutoWHQueueEntry& entry = m_Conveyors[i];
            ar << int32_t(entry.m_nCountdown) << uint32_t(entry.m_GroupNumbers.size());
            for (int group : entry.m_GroupNumbers) ar << int32_t(group);
        }
        m_GroupList.Serialize(ar);
        ar << uint32_t(m_JobList.GetCount());
        for (CObject* job : m_JobList) ar.WriteObject(job);
        // A request without a warehouse is written as null. The warehouse itself goes by name,
        // which OnModelLoaded turns into a pointer again.
        ar.WriteObject(m_pPendingWarehouse ? m_pPendingMessage.get() : nullptr);
        ar << (m_pPendingWarehouse && m_pPendingMessage ? m_pPendingWarehouse->GetName() : CString());
        return;
    }
    int32_t state = 0, skipped = 0;
    uint32_t next = 0, lines = 0;
    ar >> state >> m_fClock >> next >> lines;
    // The state for not initialised is refused here, because a controller in that state writes
    // none of this.
    if (state < kReadNext || state > kFileDone) CArchive::Throw(CArchiveException::badIndex, "shipping state");
    ar.CheckCount(lines, 1);
    // An index equal to the count is valid: the last line of the file has then been read and waits
    // in the current line.
    if (next > lines) CArchive::Throw(CArchiveException::badIndex, "shipping line beyond the file");
    m_ShippingLines.assign(lines, CString());
    for (CString& text : m_ShippingLines) ar >> text;
    m_nNextShippingLine = next;
    m_nState = state;
    ar >> m_strPreviousKey >> skipped;
    m_bGroupSkipped = skipped != 0;
    exchangeLine(m_Line);
    for (int i = 0; i < m_nConveyorCount; ++i) {
        CAutoWHQueueEntry& entry = m_Conveyors[i];
        int32_t countdown = 0;
        uint32_t groups = 0;
        ar >> countdown >> groups;
        ar.CheckCount(groups, 4);
        entry.m_nCountdown = countdown;
        entry.m_GroupNumbers.assign(groups, 0);
        for (int& group : entry.m_GroupNumbers) {
            int32_t g = 0;
            ar >> g;
            group = g;
        }
    }
    m_GroupList.Serialize(ar);
    uint32_t jobs = 0;
    ar >> jobs;
    ar.CheckCount(jobs, 2);
    // Jobs left from before the load are freed first, otherwise the ones read would be added
    // behind them.
    DeleteCommandMessages(this, m_JobList, TRUE);
    for (uint32_t i = 0; i < jobs; ++i) {
        std::unique_ptr<CMessage> job;
        ReadMessagePointer(ar, job);
        if (job) m_JobList.AddTail(job.release());
    }
    ReadMessagePointer(ar, m_pPendingMessage);
    ar >> m_strPendingWarehouse;
}

// Restores the links that the record holds as names or not at all: the warehouses' pointer to this
// controller, the conveyors of the merge groups and the warehouse of a waiting request. Without a
// document no name can be looked up, so nothing happens.
void CPradolAutoWHController::OnModelLoaded() {
    CKorvexDoc* document = m_pDocument;
    if (!document) return;
    auto tell = [this](CGLElement* warehouse) {
        if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(warehouse)) system->SetOutputStationsController(this);
    };
    // Warehouses linked through the map are told once simulated time has passed the start. Before
    // that, InitializeFromFiles does it.
    if (document->GetSimulationTime() > document->GetStartDateTime())
        for (CGLElement* warehouse : ConnectedWarehouses()) tell(warehouse);
    if (m_nState != kNotInitialised) {
        // Shipping was under way when the model was saved: the conveyors of the merge groups are
        // this controller's again, and a ship request not yet handed over goes to its warehouse.
        for (int i = 0; i < m_nConveyorCount; ++i)
            if (!m_Conveyors[i].m_strName.IsEmpty()) LinkConveyor(document->FindElementByName(m_Conveyors[i].m_strName));
        // If the model has no element of that name any more, the request has no receiver and is
        // dropped.
        m_pPendingWarehouse = m_strPendingWarehouse.IsEmpty() ? nullptr : document->FindElementByName(m_strPendingWarehouse);
        if (!m_pPendingWarehouse) m_pPendingMessage.reset();
        m_strPendingWarehouse.Empty();
        // A step is needed to go on with the lines that were waiting when the model was saved.
        WakeUp();
    }
    for (int i = 0; i < m_nStationCount; ++i)
        if (!m_Stations[i].m_strName.IsEmpty()) tell(document->FindElementByName(m_Stations[i].m_strName));
}

void CPradolAutoWHController::BuildParameterList(CPtrList* list) {
    using C = CPradolAutoWHController;
    // As in Reset and UpdateStep, the call goes to CGLElement and not to the direct base.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddSpeedParameter(list, "Time1", &C::GetTime1, &C::SetTime1);
}

int CPradolAutoWHController::EditProperties() {
    return EditElementSheet("Auto WH Controller", "AutoWHController", {});
}

// ---- Initialisation -----------------------------------------------------------------------------------

// Both names are cut at the first "." of the file name, not of its folder (a folder may hold dots
// of its own, as the data folder does).
CString CPradolAutoWHController::QueueFileName(const CString& stockSetting) {
    const std::string& text = stockSetting.str();
    // "data.v1\stock.a.txt" becomes "data.v1\stock.xub": the search for the dot starts behind the
    // last separator, and everything from the first dot on is replaced. A name without a dot just
    // gets the ending added.
    const size_t separator = text.find_last_of("\\/");
    const size_t dot = text.find('.', separator == std::string::npos ? 0 : separator + 1);
    return (dot == std::string::npos ? stockSetting : CString(text.substr(0, dot).c_str())) + ".xub";
}

CString CPradolAutoWHController::StockFileName(const CString& stockSetting, const CString& warehouseName) {
    return CPradolStockController::StockFileName(stockSetting, warehouseName);
}

std::vector<CGLElement*> CPradolAutoWHController::ConnectedWarehouses() {
    // Just warehouses derived from CPradolAutoWH are returned, which is what the callers' static
    // casts rest on. The order is that of the map, so it decides between equal candidates in the
    // choices below.
    std::vector<CGLElement*> warehouses;
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        if (auto* warehouse = DynamicDownCast<CPradolAutoWH>(static_cast<CGLElement*>(linked)))
            warehouses.push_back(warehouse);
    }
    return warehouses;
}

// Runs from stock to queues to shipping file. A failure returns at once and leaves the state as it
// was, but what was loaded before it stays: warehouses already read keep their new stock, and
// after a failed shipping file the queue tables are the new ones.
BOOL CPradolAutoWHController::InitializeFromFiles(CPradolController* initiator) {
    m_pInitializeCaller = initiator;
    const CString stockSetting = GetWHZaiko();
    for (CGLElement* element : ConnectedWarehouses()) {
        auto* warehouse = static_cast<CPradolAutoWH*>(element);
        if (!warehouse->LoadStockFile(StockFileName(stockSetting, warehouse->GetName()))) {
            LogError("在庫情報が読み込めません");
            return FALSE;
        }
        if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(warehouse)) system->SetOutputStationsController(this);
    }
    ClearQueueTables();
    // The queue file is optional. When it cannot be read, the controller ships without stations
    // and merge groups.
    ReadQueueFile(QueueFileName(stockSetting));

    const CString shippingFile = GetWHSyuko();
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, shippingFile, lines, readError)) {
        if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventFileOpen, this, LogTextFileNotOpen(shippingFile));
        return FALSE;
    }
    m_ShippingLines = std::move(lines);
    // The clock, the next line and the previous key start afresh together; a key left from an
    // earlier run could make the first line look like part of a group already begun.
    m_nNextShippingLine = 0;
    m_strPreviousKey.Empty();
    m_bGroupSkipped = false;
    m_nState = kReadNext;
    m_fClock = 0.0f;
    DeleteCommandMessages(this, m_JobList, TRUE);
    // An idle controller sleeps, and without this call the first line would not be read.
    WakeUp();
    return TRUE;
}

int CPradolAutoWHController::TakeQueueIndex() {
    // Indexes are handed out in ascending order and are not given back one by one;
    // ClearQueueTables starts again at 0. When all are taken the answer is -1, which callers must
    // test before using it as an index.
    return m_nNextQueue < kMaxQueues ? m_nNextQueue++ : -1;
}

void CPradolAutoWHController::LinkConveyor(CGLElement* element) {
    auto* conveyor = DynamicDownCast<CGLConveyer>(element);
    if (!conveyor) return;
    // Set before the search for duplicates, so that a conveyor linked once more points to this
    // controller again, while the list holds it a single time. ForgetDevice relies on that, as it
    // removes one entry and stops.
    conveyor->SetStationController(this);
    for (CGLElement* linked : m_LinkedConveyors)
        if (linked == conveyor) return;
    m_LinkedConveyors.push_back(conveyor);
}

void CPradolAutoWHController::UnlinkConveyors() {
    // The cast holds because LinkConveyor, where the list is filled, adds nothing but conveyors.
    for (CGLElement* element : m_LinkedConveyors) static_cast<CGLConveyer*>(element)->SetStationController(nullptr);
    m_LinkedConveyors.clear();
}

// Appends to the tables, so ClearQueueTables has to run first. The first line gives every known
// station a queue of its own; each later line is a merge group whose warehouses and conveyors
// share one queue. What goes beyond the size of a table is left out and reported once at the end.
void CPradolAutoWHController::ReadQueueFile(const CString& path) {
    std::vector<CString> lines;
    bool readError = false;
    // Reading stops at the first empty line: a file that starts with one defines nothing.
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError) || lines.empty() || lines[0].IsEmpty()) return;
    CKorvexDoc* document = m_pDocument;
    auto find = [document](const CString& name) { return document ? document->FindElementByName(name) : nullptr; };
    bool refused = false;

    // Line 1: the stations.
    CString rest = lines[0];
    // A first line "2,W1,W2" makes two stations, with queues 0 and 1 when the model has both
    // warehouses.
    const int stations = ReadInt(TakeField(rest, ','));
    for (int i = 0; i < stations; ++i) {
        const CString name = TakeField(rest, ',');
        if (m_nStationCount >= kMaxStations) {
            refused = true;
            continue;
        }
        CAutoWHQueueEntry& entry = m_Stations[m_nStationCount++];
        entry.Clear();
        entry.m_strName = name;
        CGLElement* warehouse = find(name);
        if (!warehouse) continue;
        const int queue = TakeQueueIndex();
        if (queue < 0) {
            refused = true;
            continue;
        }
        entry.m_nQueue = queue;
        if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(warehouse)) system->SetOutputStationsController(this);
    }

    // Every further line up to the first empty one: a merge group numbered by its line.
    for (size_t n = 1; n < lines.size() && !lines[n].IsEmpty(); ++n) {
        // Numbered from 1 like the lines of the file, so the first group is 2. After the two
        // stations above, a second line "1,2,W1,C1,C2,3" takes queue 2 for group 2, with warehouse
        // W1 and conveyors C1 and C2, and names group 3 as the one to clean up too.
        const int groupNumber = int(n) + 1;
        rest = lines[n];
        const int warehouses = ReadInt(TakeField(rest, ','));
        const int conveyors = ReadInt(TakeField(rest, ','));
        const int queue = TakeQueueIndex();
        // A group cannot work without a queue, and no later one would get one either, so reading
        // ends here.
        if (queue < 0) {
            refused = true;
            break;
        }
        m_GroupList.Add(groupNumber, queue);
        for (int i = 0; i < warehouses; ++i) {
            const CString name = TakeField(rest, ',');
            // The name has been taken from the line already, so skipping the entry keeps the
            // conveyor names and group numbers behind it in step.
            if (m_nGroupWarehouseCount >= kMaxGroupWarehouses) {
                refused = true;
                continue;
            }
            CAutoWHQueueEntry& entry = m_GroupWarehouses[m_nGroupWarehouseCount++];
            entry.Clear();
            entry.m_strName = name;
            entry.m_nQueue = queue;
        }
        // The group numbers stand behind all the names of the line, so its conveyors are collected
        // first and get the numbers afterwards.
        std::vector<CAutoWHQueueEntry*> lineConveyors;
        for (int i = 0; i < conveyors; ++i) {
            const CString name = TakeField(rest, ',');
            if (m_nConveyorCount >= kMaxConveyors) {
                refused = true;
                continue;
            }
            CAutoWHQueueEntry& entry = m_Conveyors[m_nConveyorCount++];
            entry.Clear();
            entry.m_strName = name;
            entry.m_nQueue = queue;
            lineConveyors.push_back(&entry);
            LinkConveyor(find(name));
        }
        while (!rest.IsEmpty()) {
            const CString field = TakeField(rest, ',');
            const int group = ReadInt(field);
            // An empty field, as a trailing comma leaves, or a number below 1 ends the list of
            // groups.
            if (field.IsEmpty() || group < 1) break;
            for (CAutoWHQueueEntry* entry : lineConveyors) entry->m_GroupNumbers.push_back(group);
        }
    }
    if (refused)
        LogError(FormatString("%s: %d stations, %d group warehouses, %d conveyors and %d queues at most", path.c_str(),
                              kMaxStations, kMaxGroupWarehouses, kMaxConveyors, kMaxQueues));
}

// Takes the pallets out of the queues without deleting them. The linked conveyors keep their
// pointer to this controller; UnlinkConveyors is what ends that.
void CPradolAutoWHController::ClearQueueTables() {
    m_nStationCount = m_nGroupWarehouseCount = m_nConveyorCount = 0;
    m_nNextQueue = 0;
    for (CAutoWHQueueEntry& entry : m_Stations) entry.Clear();
    for (CAutoWHQueueEntry& entry : m_GroupWarehouses) entry.Clear();
    for (CAutoWHQueueEntry& entry : m_Conveyors) entry.Clear();
    for (CObList& queue : m_Queues) queue.RemoveAll();
    m_GroupList.RemoveAll();
}

// ---- Queues -------------------------------------------------------------------------------------------

CObList* CPradolAutoWHController::FindStationQueue(CString stationName) {
    // The caller gets the live queue and not a copy, so its changes count at once. Null means that
    // the name is no station.
    for (int i = 0; i < m_nStationCount; ++i)
        if (m_Stations[i].m_strName == stationName) return &m_Queues[m_Stations[i].m_nQueue];
    return nullptr;
}

CObList* CPradolAutoWHController::FindConveyorQueue(CString conveyorName) {
    for (int i = 0; i < m_nConveyorCount; ++i)
        if (m_Conveyors[i].m_strName == conveyorName) return &m_Queues[m_Conveyors[i].m_nQueue];
    return nullptr;
}

void CPradolAutoWHController::StartConveyorCountdown(CString conveyorName, int steps) {
    // Every entry of the name is set, as a conveyor can stand in several merge groups, and each
    // entry then works on its own queue.
    for (int i = 0; i < m_nConveyorCount; ++i)
        if (m_Conveyors[i].m_strName == conveyorName) m_Conveyors[i].m_nCountdown = steps;
    // The controller may have gone to sleep at the end of the shipping file, and the countdown
    // needs steps to run down.
    WakeUp();
}

CObList* CPradolAutoWHController::AddStationQueue(CString stationName) {
    if (CObList* queue = FindStationQueue(stationName)) return queue;
    // Both limits are checked before anything changes, so a refusal leaves the tables as they were
    // and the index taken below cannot be -1.
    if (m_nStationCount >= kMaxStations || m_nNextQueue >= kMaxQueues) return nullptr;
    CAutoWHQueueEntry& entry = m_Stations[m_nStationCount++];
    entry.Clear();
    entry.m_strName = stationName;
    entry.m_nQueue = TakeQueueIndex();
    return &m_Queues[entry.m_nQueue];
}

void CPradolAutoWHController::AddPalletToQueues(CGLElement* pallet, const CString& warehouseName) {
    // No queue has been handed out yet, or no pallet was found for the request: nothing to add.
    if (m_nNextQueue == 0 || !pallet) return;
    // The same pallet joins the station's queue and that of each merge group the warehouse belongs
    // to, so it can stand in several queues at once. Whoever removes it has to think of all of
    // them.
    for (int i = 0; i < m_nStationCount; ++i)
        if (m_Stations[i].m_strName == warehouseName) m_Queues[m_Stations[i].m_nQueue].AddTail(pallet);
    for (int i = 0; i < m_nGroupWarehouseCount; ++i)
        if (m_GroupWarehouses[i].m_strName == warehouseName) m_Queues[m_GroupWarehouses[i].m_nQueue].AddTail(pallet);
}

bool CPradolAutoWHController::RemovePalletFromQueues(CGLElement* pallet) {
    bool removed = false;
    // A pallet can stand in several queues, and more than once in one, so each queue is searched
    // until nothing more is found.
    for (CObList& queue : m_Queues)
        while (queue.RemoveValue(pallet)) removed = true;
    return removed;
}

bool CPradolAutoWHController::HasCountdownRunning() const {
    for (int i = 0; i < m_nConveyorCount; ++i)
        if (m_Conveyors[i].m_nCountdown > 0) return true;
    return false;
}

void CPradolAutoWHController::RunConveyorCountdowns() {
    for (int i = 0; i < m_nConveyorCount; ++i) {
        CAutoWHQueueEntry& entry = m_Conveyors[i];
        if (entry.m_nCountdown == 0) continue;
        // A countdown of 3 goes to 2, then to 1, and the third step releases the pallet; a
        // countdown of 1 releases it in the next run. 0 means idle.
        if (entry.m_nCountdown >= 2) {
            --entry.m_nCountdown;
            continue;
        }
        entry.m_nCountdown = 0;
        CObList& own = m_Queues[entry.m_nQueue];
        if (own.IsEmpty()) continue;
        // The pallet at the head is the one that has left. It is also taken out of the queues of
        // the groups listed for this conveyor, where it would otherwise go on waiting. A listed
        // group that the file does not define is passed over.
        CObject* pallet = own.RemoveHead();
        for (int group : entry.m_GroupNumbers)
            if (const CAutoWHGroupList::Pair* pair = m_GroupList.Find(group))
                if (pair->queue >= 0 && pair->queue < kMaxQueues) m_Queues[pair->queue].RemoveValue(pallet);
    }
}

bool CPradolAutoWHController::ForgetDevice(CGLElement* element) {
    // Works for pallets, warehouses and conveyors alike, as any of them may be deleted in mid-run.
    bool forgot = RemovePalletFromQueues(element);
    if (element == m_pPendingWarehouse) {
        m_pPendingWarehouse = nullptr;
        // A request is built for one particular warehouse and is of no use without it.
        m_pPendingMessage.reset();
        forgot = true;
    }
    for (auto it = m_LinkedConveyors.begin(); it != m_LinkedConveyors.end(); ++it)
        if (*it == element) {
            m_LinkedConveyors.erase(it);
            forgot = true;
            break;
        }
    return forgot;
}

void CPradolAutoWHController::RemoveReference(CGLElement* element) {
    // The own queues and pointers are cleared before the base drops its links.
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

// ---- Choices ------------------------------------------------------------------------------------------

void CPradolAutoWHController::LogError(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(kLevelError, kEventSystem, this, LogTextError(text));
}

CString CPradolAutoWHController::ChooseLeastOccupiedWarehouse() {
    CGLElement* chosen = nullptr;
    // Starting at 100 with a strict comparison keeps full warehouses out, and among equals the
    // first one stays: of 80, 60 and 60 percent the second is chosen. An empty name means that
    // none had room.
    double lowest = 100.0;
    for (CGLElement* element : ConnectedWarehouses()) {
        const double rate = static_cast<CPradolAutoWH*>(element)->GetOccupancyRate();
        if (rate < lowest) {
            lowest = rate;
            chosen = element;
        }
    }
    if (!chosen) {
        LogError("クレーンに接続されていません");
        return CString();
    }
    return chosen->GetName();
}

CString CPradolAutoWHController::ChooseWarehouseForProduct(const CString& code, int count) {
    CGLElement* chosen = nullptr;
    int lowest = kShippingRankBound;
    for (CGLElement* element : ConnectedWarehouses()) {
        const int rank = static_cast<CPradolAutoWH*>(element)->GetShippingRank(code, count);
        // Rank 0 means that the warehouse has no fitting pallet and must not win as the lowest: of
        // the ranks 0, 7 and 3 the third warehouse is chosen.
        if (rank != 0 && rank < lowest) {
            lowest = rank;
            chosen = element;
        }
    }
    if (!chosen) {
        LogError("クレーンに接続されていません");
        return CString();
    }
    return chosen->GetName();
}

// ---- Shipping file ------------------------------------------------------------------------------------

int CPradolAutoWHController::ParseShippingTime(CString text) {
    // A one-digit hour is padded so that the fields stand at positions 0, 3 and 6: "9:05:30"
    // becomes "09:05:30" and gives 32400 + 300 + 30 = 32730 seconds.
    if (text.GetAt(1) == ':') text = "0" + text;
    auto two = [&text](int at) { return ReadInt(text.Mid(at, 2)); };
    return two(0) * 3600 + two(3) * 60 + two(6);
}

// False for a comment or a line without a time, and the given line then stays unchanged. Otherwise
// the second column decides the layout: a code known to the product master means an order by
// product, anything else is read as the name of a warehouse followed by a bank, bay and level.
bool CPradolAutoWHController::ParseShippingLine(const CString& text, ShippingLine& line) {
    if (text.Left(2) == "//") return false;
    CString rest = text;
    CString time = TakeField(rest, '\t');
    if (time.IsEmpty()) return false;
    if (time.GetAt(1) == ':') time = "0" + time;  // the key holds the time as hh:mm:ss
    // Emptied first, because StartShipGroup tells the two layouts apart by whether the code is
    // empty.
    line = ShippingLine();
    line.time = ParseShippingTime(time);
    const CString second = TakeField(rest, '\t');
    if (thePradolProductMaster.FindProduct(second)) {
        line.code = second;
        const CString quantity = TakeField(rest, '\t');
        line.quantity = ReadInt(quantity);
        line.exit = TakeField(rest, '\t');
        line.destination = TakeField(rest, '\t');
        line.shipTo = TakeField(rest, '\t');
        line.pickCount = ReadInt(TakeField(rest, '\t'));
        line.comment = TakeField(rest, '\t');
        // Destination, receiver, pick count and comment are not part of the key, so adjacent lines
        // that differ just in these become one ship request with several pick lists. The request
        // takes its destination from the first of them.
        line.key = time + second + quantity + line.exit;
    } else {
        line.warehouse = second;
        const CString bank = TakeField(rest, '\t'), bay = TakeField(rest, '\t'), level = TakeField(rest, '\t');
        line.bank = ReadInt(bank);
        line.bay = ReadInt(bay);
        line.level = ReadInt(level);
        line.exit = TakeField(rest, '\t');
        line.destination = TakeField(rest, '\t');
        line.shipTo = TakeField(rest, '\t');
        line.pickCount = ReadInt(TakeField(rest, '\t'));
        line.comment = TakeField(rest, '\t');
        line.key = time + second + bank + bay + level + line.exit;
    }
    return true;
}

bool CPradolAutoWHController::ReadNextShippingLine() {
    // The index moves on before the line is parsed, so comments and lines without a time are
    // passed over and not met again.
    while (m_nNextShippingLine < m_ShippingLines.size())
        if (ParseShippingLine(m_ShippingLines[m_nNextShippingLine++], m_Line)) return true;
    // The file is done: its lines are let go.
    m_ShippingLines.clear();
    m_nNextShippingLine = 0;
    return false;
}

// ---- Step ---------------------------------------------------------------------------------------------

void CPradolAutoWHController::DeliverPendingMessage() {
    // The message passes to the warehouse. One without a warehouse is dropped by the reset, so
    // after this call nothing is pending in either case.
    if (m_pPendingMessage && m_pPendingWarehouse) m_pPendingWarehouse->AddJob(std::move(m_pPendingMessage));
    m_pPendingMessage.reset();
}

void CPradolAutoWHController::BuildShipPalletMessage() {
    m_pPendingMessage = CreateMessage("SHIP_PALLET");
    // These fields still come from the first line of the group, as the request is built before a
    // further line is read.
    m_pPendingMessage->SetInt("Bank", m_Line.bank);
    m_pPendingMessage->SetInt("Bay", m_Line.bay);
    m_pPendingMessage->SetInt("Level", m_Line.level);
    m_pPendingMessage->SetString("Exit", m_Line.exit);
    m_pPendingMessage->SetString("Destination", m_Line.destination);
    LogDeviceEvent(m_pPendingWarehouse, ",SHIP_PALLET," + LogNumber(m_Line.bank) + "," + LogNumber(m_Line.bay) + "," +
                                            LogNumber(m_Line.level) + "," + m_Line.exit + "," + m_Line.destination);
}

void CPradolAutoWHController::BuildShipByCodeMessage() {
    m_pPendingMessage = CreateMessage("SHIP_BYCODE");
    m_pPendingMessage->SetString("Code", m_Line.code);
    m_pPendingMessage->SetInt("Count", m_Line.quantity);
    m_pPendingMessage->SetString("Exit", m_Line.exit);
    m_pPendingMessage->SetString("Destination", m_Line.destination);
    LogDeviceEvent(m_pPendingWarehouse, ",SHIP_BYCODE," + m_Line.code + "," + LogNumber(m_Line.quantity) + "," +
                                            m_Line.exit + "," + m_Line.destination);
}

void CPradolAutoWHController::AttachPickList() {
    // Nothing is pending when the group has no request, and there is then nothing to attach to.
    if (!m_pPendingMessage) return;
    std::unique_ptr<CMessage> pick = CreateMessage("PICK_LIST");
    pick->SetInt("Count", m_Line.pickCount);
    pick->SetString("ShipTo", m_Line.shipTo);
    pick->SetString("Comment", m_Line.comment);
    LogDeviceEvent(m_pPendingWarehouse,
                   ",PICK_LIST," + LogNumber(m_Line.pickCount) + "," + m_Line.shipTo + "," + m_Line.comment);
    auto item = std::make_unique<CMessageValue>();
    item->SetSubMessage(pick.get());
    // Each line of the group adds one more item to the same list of the request.
    m_pPendingMessage->AddListItem("PickList", "PickList", std::move(item));
}

// Called for the first line of a group. False means that there is no request for this group, and
// UpdateStep then skips its other lines as well.
bool CPradolAutoWHController::StartShipGroup() {
    const bool byCode = !m_Line.code.IsEmpty();
    if (byCode) {
        // The chosen name is put into the current line after its key was made, so it does not
        // affect the grouping.
        m_Line.warehouse = ChooseWarehouseForProduct(m_Line.code, m_Line.quantity);
        if (m_Line.warehouse.IsEmpty()) {
            LogError("製品コードと数量の条件を満たすクレーンが見つからない");
            return false;
        }
    }
    CGLElement* warehouse = m_pDocument ? m_pDocument->FindElementByName(m_Line.warehouse) : nullptr;
    if (!warehouse) {
        LogError("クレーンへのポインタが得られない");
        return false;
    }
    // Set before the request is built, because the builders log their event against this
    // warehouse.
    m_pPendingWarehouse = warehouse;
    if (byCode) BuildShipByCodeMessage();
    else BuildShipPalletMessage();
    if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(warehouse)) {
        // The pallet is looked up now, while the line's data is at hand, so that the queues follow
        // the order of the requests. AddPalletToQueues ignores a null answer.
        CGLElement* pallet = byCode ? system->FindPalletByCode(m_Line.code, m_Line.quantity)
                                    : system->GetPalletAt(m_Line.bank, m_Line.bay, m_Line.level);
        AddPalletToQueues(pallet, m_Line.warehouse);
    }
    return true;
}

BOOL CPradolAutoWHController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return FALSE;
    // The clock starts at 0 at initialisation, so a line timed 00:00:10 is due once the steps have
    // added up to 10.
    m_fClock += dt;
    if (m_nState == kReadNext) m_nState = ReadNextShippingLine() ? kLineWaiting : kFileDone;
    if (m_nState == kLineWaiting) {
        bool fileDone = false;
        // Takes all lines that are due, not just one: with times 10, 10 and 25 and the clock at
        // 10, two are handled and the third waits in the current line for a later step.
        while (float(m_Line.time) <= m_fClock) {
            if (m_Line.key != m_strPreviousKey) {
                // A new key closes the group before it, whose request must be handed over before
                // StartShipGroup replaces it.
                if (!m_strPreviousKey.IsEmpty()) DeliverPendingMessage();
                m_strPreviousKey = m_Line.key;
                m_bGroupSkipped = !StartShipGroup();
            }
            // The further lines of a skipped group are skipped without a further message.
            if (!m_bGroupSkipped) AttachPickList();
            if (!ReadNextShippingLine()) {
                fileDone = true;
                break;
            }
        }
        // Hands over the last group of this step. It cannot lack a line that follows directly,
        // because equal keys hold equal times and such lines are due in the same step. A request
        // restored by a load goes out here too.
        DeliverPendingMessage();
        m_nState = fileDone ? kFileDone : kLineWaiting;
    }
    // Runs in every state, since pallets can still leave over the conveyors after the last line of
    // the file was shipped.
    RunConveyorCountdowns();
    // Until an initialisation or a conveyor's hand-over there is nothing more to do.
    if ((m_nState == kNotInitialised || m_nState == kFileDone) && !HasCountdownRunning()) FallAsleep();
    return TRUE;
}
