/*
 * Ships the orders of one batch at a time, driven by a batch controller. InitializeFromFiles
 * stores that controller, picks the stock controller and sorter out of the links, reads the class
 * and route tables and hands the linked sources their classes. SetBatch then wakes the controller,
 * and UpdateStep takes the batch's records in order; ShipRecord leads each from stock entry to
 * route to source. When the records run out, EndBatch clears the batch and reports back to the
 * batch controller. The source in use and the group key carry over from one record to the next.
 */
#include "custom/pradol/GLShippingController2.h"

#include "core/ElementLoadTracker.h"

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolTextFile.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/loads/sources/GLStockProductSource.h"
#include "fw/Archive.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLShippingController2, CPradolController, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr size_t kClassTableEntry = 4;  // the fifth path of the BatchData list
constexpr size_t kRouteTableEntry = 5;  // the sixth
// A destination's name ends in its chute range: "101-120" in its last seven characters.
constexpr int kChuteRangeLength = 7;

// A column missing at the end of a short row counts as 0, so a row is taken whatever its length.
int Column(const std::vector<CString>& columns, size_t index) {
    return index < columns.size() ? ReadLeadingNumber(columns[index]) : 0;
}

}  // namespace

// The qualified name states which Init runs: during construction an override of a derived class
// would not be reached.
CGLShippingController2::CGLShippingController2() { CGLShippingController2::Init(); }

CGLShippingController2::~CGLShippingController2() {
    // The links of the reference map are undone by the document when the controller leaves the
    // model; the tables go with the controller.
    ClearClassTable();
    ClearRouteTable();
}

// The base goes first, so that the dimensions and the colour set here are the ones that remain.
int CGLShippingController2::Init() {
    CPradolController::Init();
    m_nRecordIndex = 0;
    m_nSC2Version = 1;
    m_bActive = 0;
    m_strBatch.Empty();
    m_strGroupKey.Empty();
    m_pSource = nullptr;
    m_pSorter = nullptr;
    m_pBatchController = nullptr;
    m_pStockController = nullptr;
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetColor1(0.1f, 0.6f, 0.5f);
    return 0;
}

// ---- Record, parameters, sheet, drawing -----------------------------------------------------------

void CGLShippingController2::Serialize(CArchive& ar) {
    CPradolController::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading half below must take the fields in exactly this order. A new field would
        // need a version test there, as the version number is read and dropped.
        ar << int32_t(m_nSC2Version) << int32_t(m_nRecordIndex) << m_strBatch << m_strGroupKey;
        ar.WriteObject(m_pSource);
        ar.WriteObject(m_pSorter);
        ar.WriteObject(m_pBatchController);
        ar.WriteObject(m_pStockController);
        ar << int32_t(m_bActive);
        WriteNamedElementMap(ar, m_mapNamed2);
        return;
    }
    int32_t value = 0;
    ar >> value;  // the version: every field is in every record
    ar >> value;
    m_nRecordIndex = value;
    ar >> m_strBatch >> m_strGroupKey;
    m_pSource = ar.ReadObjectOf<CGLStockProductSource>();
    m_pSorter = ar.ReadObjectOf<CGLShootShiwake>();
    m_pBatchController = ar.ReadObjectOf<CPradolBatchController>();
    m_pStockController = ar.ReadObjectOf<CPradolStockController>();
    ar >> value;
    m_bActive = value;
    ReadNamedElementMap(ar, this);
}

void CGLShippingController2::BuildParameterList(CPtrList* list) {
    // The call goes to CGLElement and passes over the direct base CPradolController, so whatever
    // that class would add to the list does not appear here.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
}

int CGLShippingController2::EditProperties() {
    return OpenElementSheet(this, "Shipping Controller2", "CGLShippingController2", [this](CParameterSheetBuilder& b) {
        // The sheet gets the addresses of the fields themselves, so this object has to outlive the
        // sheet.
        b.ShowSwitch();
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

void CGLShippingController2::Draw(DrawingView* view, int showAll, int solid) {
    DrawPradolControllerTower(this, GetLocalFrame(), view, showAll, solid, false);
}

// ---- Links ----------------------------------------------------------------------------------------

void CGLShippingController2::LogEvent(int level, int kind, const CString& text) {
    // Without a document the event is dropped silently; callers need no test of their own.
    if (m_pDocument) m_pDocument->LogElementEvent(level, kind, this, text);
}

// Both pointers are rebuilt from the link map, so a partner unlinked since the last initialisation
// does not linger. With several stock controllers or sorters linked, the last one visited stays.
// The sorter is optional: FindShipRoute then works without a chute number.
BOOL CGLShippingController2::ConnectLinkedDevices() {
    m_pStockController = nullptr;
    m_pSorter = nullptr;
    ForEachLinkedElement(m_mapNamed2, [this](CGLElement* element) {
        if (auto* stock = DynamicDownCast<CPradolStockController>(element)) m_pStockController = stock;
        else if (auto* sorter = DynamicDownCast<CGLShootShiwake>(element)) m_pSorter = sorter;
    });
    if (m_pStockController) return TRUE;
    LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, LogTextError("ストックコントローラに接続されていません"));
    return FALSE;
}

bool CGLShippingController2::ForgetDevice(CGLElement* element) {
    if (!element || element == this) return false;
    // The results are gathered with |= and not with ||, because one element can be held in several
    // places at once and a short circuit would leave the later pointers dangling.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    held |= ForgetLink(m_pSource, element);
    held |= ForgetLink(m_pSorter, element);
    held |= ForgetLink(m_pBatchController, element);
    held |= ForgetLink(m_pStockController, element);
    // The route table holds bare element pointers found by name when the file was read, so a
    // deleted conveyor or chute has to be cleared here too. The route itself stays in the table;
    // with a null destination it accepts every chute.
    for (RouteRecord& route : m_RouteTable)
        for (CGLElement** link : {&route.destination, &route.element2, &route.element3}) held |= ForgetLink(*link, element);
    // A sleeping controller is woken so that its next step decides anew with the link gone.
    if (held) WakeUp();
    return held;
}

void CGLShippingController2::RemoveReference(CGLElement* element) {
    // The own pointers go first, then the base handles what it holds.
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

void CGLShippingController2::DropDeletedReferences(const CElementLoadTracker& tracker) {
    // Here the elements may be destroyed already, so the pointers are just handed to the tracker
    // and never followed; ForgetDevice, by contrast, is given an element.
    CPradolController::DropDeletedReferences(tracker);
    if (tracker.WasDestroyed(m_pSource)) m_pSource = nullptr;
    if (tracker.WasDestroyed(m_pSorter)) m_pSorter = nullptr;
    if (tracker.WasDestroyed(m_pBatchController)) m_pBatchController = nullptr;
    if (tracker.WasDestroyed(m_pStockController)) m_pStockController = nullptr;
    tracker.DropDeletedFrom(m_mapNamed2);
    for (RouteRecord& route : m_RouteTable)
        for (CGLElement** link : {&route.destination, &route.element2, &route.element3}) tracker.DropDeletedFrom(*link);
}

CGLStockProductSource* CGLShippingController2::FindProductSource(int floorId, int areaId, int levelId, int entryId) {
    CGLStockProductSource* found = nullptr;
    // The loop runs on after a match, which is what makes the last linked source win. ShipRecord
    // passes 1 or 2 as the entry, so two sources can serve the same floor, area and level for
    // different chute ranges.
    for (CGLStockProductSource* source : LinkedElementsOf<CGLStockProductSource>(m_mapNamed2))
        if (source->GetFloorId() == floorId && source->GetAreaId() == areaId && source->GetLevelId() == levelId &&
            source->GetEntryId() == entryId)
            found = source;
    return found;
}

void CGLShippingController2::NotifySourcesBatchEnd() {
    for (CGLStockProductSource* source : LinkedElementsOf<CGLStockProductSource>(m_mapNamed2)) source->MarkEntryEnd();
}

void CGLShippingController2::ApplySourceClasses() {
    // Needs the class table to be read already. A source whose ids stand in no record gets class
    // 1.
    for (CGLStockProductSource* source : LinkedElementsOf<CGLStockProductSource>(m_mapNamed2))
        source->SetShippingDivision(
            LookupShippingClass(source->GetFloorId(), source->GetAreaId(), source->GetLevelId()));
}

// ---- Files ----------------------------------------------------------------------------------------

BOOL CGLShippingController2::ReadBatchList(std::vector<CString>& paths) {
    return ReadPradolBatchDataList(GetBatchData(), paths, m_pDocument, this) ? TRUE : FALSE;
}

BOOL CGLShippingController2::ReadTableLines(const CString& path, std::vector<std::vector<CString>>& rows) {
    // An empty path fails without an event, while an unreadable file is logged. Rows are added
    // after the whole file was read, so a read error leaves the caller's rows untouched.
    if (path.IsEmpty()) return FALSE;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError) || readError) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, LogTextFileNotOpen(path));
        return FALSE;
    }
    for (const CString& line : lines) {
        // Every line but a comment is a record; a blank one has empty columns.
        if (line.Left(2) == "//") continue;
        rows.push_back(SplitPradolColumns(line));
    }
    return TRUE;
}

BOOL CGLShippingController2::ReadClassTable(const CString& path) {
    std::vector<std::vector<CString>> rows;
    if (!ReadTableLines(path, rows)) return FALSE;
    // The class comes first, then floor, area and level: a row of 2, 1, 3, 1 gives class 2 to
    // floor 1, area 3, level 1. Rows are appended, so the caller clears the table beforehand.
    for (const std::vector<CString>& columns : rows)
        m_ClassTable.push_back({Column(columns, 0), Column(columns, 1), Column(columns, 2), Column(columns, 3)});
    return TRUE;
}

BOOL CGLShippingController2::ReadRouteTable(const CString& path) {
    std::vector<std::vector<CString>> rows;
    if (!ReadTableLines(path, rows)) return FALSE;
    // Names are resolved once, while the table is read. An empty or missing column and a missing
    // document give null, and the route is kept all the same.
    auto element = [this](const std::vector<CString>& columns, size_t index) -> CGLElement* {
        if (index >= columns.size() || columns[index].IsEmpty() || !m_pDocument) return nullptr;
        return m_pDocument->FindElementByName(columns[index]);
    };
    for (const std::vector<CString>& columns : rows)
        m_RouteTable.push_back({element(columns, 0), element(columns, 1), element(columns, 2), Column(columns, 3),
                                Column(columns, 4), Column(columns, 5)});
    return TRUE;
}

int CGLShippingController2::LookupShippingClass(int floorId, int areaId, int levelId) {
    // The first matching record wins here, whereas FindShipRoute takes the last matching route;
    // the order of the lines matters in both files.
    for (const ClassRecord& record : m_ClassTable)
        if (record.floorId == floorId && record.areaId == areaId && record.levelId == levelId)
            return record.shippingClass;
    return 1;
}

BOOL CGLShippingController2::InitializeFromFiles(CPradolController* batchController) {
    WakeUp();
    auto* controller = DynamicDownCast<CPradolBatchController>(batchController);
    // The caller must be a batch controller, since the reference batch and the end-of-batch report
    // go through it. On any other caller the stored controller is left as it was.
    if (!controller) return FALSE;
    m_pBatchController = controller;
    if (!ConnectLinkedDevices()) return FALSE;
    std::vector<CString> paths;
    // More than five paths are needed because the route table is read at index 5.
    if (!ReadBatchList(paths) || paths.size() <= 5) return FALSE;
    // Each table is emptied just before its own file is read. If the class file fails, the class
    // table is empty while the earlier routes are still there; the caller sees FALSE.
    ClearClassTable();
    if (!ReadClassTable(paths[kClassTableEntry])) return FALSE;
    ClearRouteTable();
    if (!ReadRouteTable(paths[kRouteTableEntry])) return FALSE;
    // Comes last because the classes are looked up in the table read above.
    ApplySourceClasses();
    return TRUE;
}

// ---- Batches --------------------------------------------------------------------------------------

void CGLShippingController2::SetBatch(CString batch) {
    // UpdateStep puts the controller to sleep while it has no batch, so without this call a new
    // batch would not be started.
    WakeUp();
    m_strBatch = batch;
    m_nRecordIndex = 0;
    m_bActive = 1;
}

int CGLShippingController2::GetReferenceBatchNo() {
    // The 0 given without a batch controller holds back every record with a positive batch number
    // in UpdateStep.
    return m_pBatchController ? ReadLeadingNumber(m_pBatchController->GetReferenceBatch()) : 0;
}

int CGLShippingController2::GetCurrentBatchNumber() {
    return m_pBatchController ? ReadLeadingNumber(m_pBatchController->GetCurrentBatch()) : 0;
}

CGLShippingController2::RouteRecord* CGLShippingController2::FindShipRoute(int floorId, int areaId, int levelId,
                                                                           const CString& batch,
                                                                           const CString& column4,
                                                                           const CString& column2) {
    // A chute of 0 means unknown and switches the range test off. With a sorter linked, an empty
    // answer means that the order has no chute, and no route is given at all.
    int chute = 0;
    if (m_pSorter) {
        const CString text = m_pSorter->GetChuteForOrder(batch, column4, column2, 0);
        if (text.IsEmpty()) return nullptr;
        chute = ReadLeadingNumber(text);
    }
    // Walking backwards makes the last matching line of the file win without looking at the
    // others.
    for (auto route = m_RouteTable.rbegin(); route != m_RouteTable.rend(); ++route) {
        if (route->floorId != floorId || route->areaId != areaId || route->levelId != levelId) continue;
        if (!route->destination || chute <= 0) return &*route;
        const CString name = route->destination->GetName();
        if (name.GetLength() < kChuteRangeLength) continue;
        // For a name ending in "101-120", the left three characters give 101 and the right three
        // 120, both inclusive: chute 115 or 120 fits, 121 goes on to the next route.
        const CString range = name.Right(kChuteRangeLength);
        if (ReadLeadingNumber(range.Left(3)) <= chute && chute <= ReadLeadingNumber(range.Right(3))) return &*route;
    }
    return nullptr;
}

void CGLShippingController2::EndBatch() {
    // The batch state is cleared before anyone is told. The batch controller comes last, so that
    // if it answers with SetBatch, the new batch is not wiped by the lines above.
    m_strBatch = "";
    m_bActive = 0;
    if (m_pSource) {
        // A pallet still being filled is closed first, as no further record of this batch will
        // complete it.
        m_pSource->FlushPendingPallet();
        m_pSource = nullptr;
    }
    NotifySourcesBatchEnd();
    if (m_pBatchController) m_pBatchController->SetPickingDone(1);
}

// True lets UpdateStep go on with the next record, also when this one was skipped for lack of a
// route or source; false ends the step. The record counts as used either way, because the index
// has moved on already.
bool CGLShippingController2::ShipRecord(CTabDataFile::Row& record) {
    if (record.columns[4] != m_strGroupKey) {
        // A new delivery group closes the pallet a medium-box source of floor 1 is filling.
        if (m_pSource && m_pSource->GetFloorId() == 1 && m_pSource->GetShippingDivision() == 2) {
            m_pSource->FlushPendingPallet();
            m_pSource = nullptr;
        }
        m_strGroupKey = record.columns[4];
    }
    const CString code = record.columns[5];
    // UpdateStep has checked the stock controller before it comes here, so the pointer is used
    // without a test.
    CPradolStock* stock = m_pStockController->FindEntry(code);
    if (!stock) {
        LogDeviceEvent(nullptr, "Error: " + code + " がストックにロケーション設定なし");
        return false;
    }
    const int floorId = stock->GetFloorId(), areaId = stock->GetAreaId(), levelId = stock->GetLevelId();
    RouteRecord* route = FindShipRoute(floorId, areaId, levelId, record.columns[0], record.columns[3], record.columns[1]);
    if (!route) return true;
    // Entry 2 stands for destinations whose range begins beyond the sorter's first KVT chute. With
    // that chute at 100, a range "101-120" gives 2; with it at 101, the same range gives 1.
    int entryId = 1;
    if (route->destination && m_pSorter) {
        const CString name = route->destination->GetName();
        if (name.GetLength() > kChuteRangeLength &&
            ReadLeadingNumber(name.Right(kChuteRangeLength).Left(3)) > m_pSorter->GetFirstKvtChute())
            entryId = 2;
    }
    // A source kept from the record before is used again without a new search.
    if (!m_pSource) m_pSource = FindProductSource(floorId, areaId, levelId, entryId);
    if (!m_pSource) return true;  // no source makes this order's boxes: skipped
    // A negative result is logged and ends the step, 0 lets the source go so that the next record
    // searches afresh, and a positive one keeps it.
    const int result = m_pSource->GenerateForOrderLine(code, &record);
    if (result < 0) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_ADD_ELEMENT, code + " Not Add Element. ");
        return false;
    }
    if (result == 0) m_pSource = nullptr;
    return true;
}

BOOL CGLShippingController2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CPradolController::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_pStockController || m_strBatch.IsEmpty() || m_strBatch == "0" || !m_bActive) {
        // Nothing to ship until the batch controller gives a batch (or an initialisation links
        // a stock controller).
        FallAsleep();
        // The answer is 1 when a stock controller and a real batch are there and just the active
        // flag is down, otherwise 0.
        return m_pStockController && !m_strBatch.IsEmpty() && m_strBatch != "0" ? 1 : 0;
    }
    // The active flag is tested in each round too, and the limit spreads a long batch over several
    // steps.
    for (int n = 0; n < kOrdersPerStep && m_bActive; ++n) {
        CTabDataFile::Row* record = TheTabDataFile().GetRow(m_strBatch, m_nRecordIndex);
        // No record at this index means that the batch is used up; a batch without any records
        // ends the same way in its first step.
        if (!record) {
            EndBatch();
            break;
        }
        // The order waits until the areas after this one have reached its batch.
        if (GetReferenceBatchNo() < ReadLeadingNumber(record->columns[0])) break;
        // Counted after the wait above, so a held order is looked at again in the next step. With
        // reference batch 3, a record of batch 5 stays; once the reference is 5, it is shipped.
        ++m_nRecordIndex;
        if (!ShipRecord(*record)) break;
    }
    return 1;
}
