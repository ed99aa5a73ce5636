/*
 * Distributes the destinations of one picking batch at a time over the linked job managers.
 * ParseCommandCode takes a batch or queues it, LoadBatch reads its records and turns picking areas
 * into flag strings, and UpdateStep matches a waiting request with a destination by overlapping
 * those strings, then fills the request's cart with containers. A destination is marked delivered
 * when it is handed out but leaves m_destinationList only through ReportDestinationComplete; the
 * last one makes the operator finish the batch. m_strBatchFile stays set meanwhile and marks the
 * router as busy, until OnMessageHook empties it and starts the next queued batch.
 */
#include "logic/picking/GLPickingJobRequestRouter.h"

#include <cstdint>
#include <cstdlib>
#include <set>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPickingJobRequestRouter, CGLJobRequestRouter, VERSIONABLE_SCHEMA | 2)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "logic/picking/GLPickingJobRequestRouterStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The field of the line at the column, or "" when the line is shorter.
CString FieldAt(const CStringArray& line, int column) {
    // A negative column also gives "", which matters because GetPickingColumnMap turns a pattern
    // column number of 0 into -1.
    return column >= 0 && column < line.GetSize() ? line[column] : CString();
}

void AddDistinct(CStringList& list, const CString& text) {
    if (!list.Find(text)) list.AddTail(text);
}

} // namespace

CGLPickingJobRequestRouter::CGLPickingJobRequestRouter() { CGLPickingJobRequestRouter::Init(); }

CGLPickingJobRequestRouter::~CGLPickingJobRequestRouter() {
    DeleteSpareObjects();
    DeletePattern();
}

void CGLPickingJobRequestRouter::DeleteSpareObjects() {
    for (POSITION pos = m_mapSpareObjects.GetStartPosition(); pos;) {
        CString key;
        CObject* object = nullptr;
        m_mapSpareObjects.GetNextAssoc(pos, key, object);
        delete object;
    }
    m_mapSpareObjects.RemoveAll();
}

void CGLPickingJobRequestRouter::DeletePattern() {
    delete m_pPatternInfo;
    m_pPatternInfo = nullptr;
}

int CGLPickingJobRequestRouter::Init() {
    CGLJobRequestRouter::Init();
    m_nVersion = kCurrentVersion;
    m_fColor1G = 0.1f, m_fColor1B = 0.4f;
    m_bShowShortageColor = 0;
    m_bShowReplenishedColor = 0;
    m_strBatchFile.Empty();
    m_strBatchFilter.Empty();
    m_destinationList.RemoveAll();
    DeleteSpareObjects();
    m_mapDeliverState.RemoveAll();
    m_mapSpareTexts.RemoveAll();
    m_pendingBatches.RemoveAll();
    m_mapManagerAreas.RemoveAll();
    m_mapDestinationAreas.RemoveAll();
    m_mapDestinationManagers.RemoveAll();
    m_batchReader.Clear();
    m_nAssignMode = kFileOrder;
    DeletePattern();
    // Without a pattern every column maps to itself, so destinations are read from column 4 and
    // locations from column 3, counted from 0.
    GetPickingColumnMap(m_columnMap, nullptr);
    return 0;
}

BOOL CGLPickingJobRequestRouter::Reset() {
    CGLJobRequestRouter::Reset();
    m_destinationList.RemoveAll();
    DeleteSpareObjects();
    m_mapDeliverState.RemoveAll();
    m_mapSpareTexts.RemoveAll();
    m_mapManagerAreas.RemoveAll();
    m_mapDestinationAreas.RemoveAll();
    m_batchReader.Clear();
    m_strBatchFile.Empty();
    m_pendingBatches.RemoveAll();
    DeletePattern();
    return 1;
}

// ---- Batches --------------------------------------------------------------------------------------

int CGLPickingJobRequestRouter::ParseCommandCode(CString batchNo, CString path, CString /*picking*/,
                                                 CString terminal) {
    // A batch refused by the filter is not queued; an empty filter accepts every terminal.
    if (!m_strBatchFilter.IsEmpty() && m_strBatchFilter != terminal) return 0;
    // Only one batch is distributed at a time. The path alone is queued, since OnMessageHook
    // parses the other fields out of the file title again.
    if (!m_strBatchFile.IsEmpty()) {
        m_pendingBatches.AddTail(path);
        return 0;
    }
    CString field1 = batchNo, area, field3, field4;
    ParseBatchFileTitle(path, field1, area, field3, field4);
    m_strTitleField1 = field1;
    m_strBatchFile = path;
    m_strPatternName = field3;
    // The third title field names the pattern. The column map has to be settled before LoadBatch,
    // which passes the destination column to the reader and finds the locations through the map.
    // When no pattern of that name is found, the map falls back to one-to-one.
    LoadPickingColumnMap(field3.c_str(), m_pPatternInfo, m_columnMap, m_pDocument);
    MarkBatchStarted();
    return LoadBatch(path);
}

void CGLPickingJobRequestRouter::MarkBatchStarted() {
    m_bBatchStarted = 1;
    m_bBatchComplete = 0;
}

int CGLPickingJobRequestRouter::LoadBatch(const CString& path) {
    DeleteSpareObjects();
    m_mapDeliverState.RemoveAll();
    m_destinationList.RemoveAll();
    m_batchReader.Clear();
    m_mapSpareTexts.RemoveAll();
    // Exclusions hold for one batch: a manager that had nothing to do in the last one may be
    // served by this one.
    m_listCandidates.RemoveAll();
    m_mapExcludedNames.RemoveAll();
    // A relative batch path names a file beside the model.
    m_batchReader.ReadFile(ModelFilePath(m_pDocument, path), m_columnMap[kDestinationColumn]);
    m_mapManagerAreas.RemoveAll();
    m_mapDestinationAreas.RemoveAll();
    // The manager masks must exist before the loop below, because BuildDestinationMasks compares
    // each destination with them through CollectManagerAreas.
    BuildManagerAreaMasks();
    for (POSITION pos = m_batchReader.GetKeys().GetHeadPosition(); pos;) {
        const CString key = m_batchReader.GetKeys().GetNext(pos);
        BuildDestinationMasks(key, m_batchReader.GetRecords(key));
        m_destinationList.AddTail(key);
    }
    // SelectDestination passes over any key whose state is not exactly kNotDelivered, so a key
    // without an entry would never be handed out.
    for (POSITION pos = m_destinationList.GetHeadPosition(); pos;)
        m_mapDeliverState.SetAt(m_destinationList.GetNext(pos), kNotDelivered);
    // Requests that waited for destinations may go now.
    WakeUp();
    return 1;
}

// Stores the flag string of the areas a manager works under its element name, which UpdateStep
// later passes to SelectDestination. Managers other than the two kinds below get no entry; their
// lookup finds an empty string, which overlaps nothing, so they receive no destination.
void CGLPickingJobRequestRouter::BuildManagerAreaMasks() {
    POSITION pos = FindControlLink1(kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(kRequestLinkName, pos);
        if (!DynamicDownCast<CGLJobManager>(e)) continue;
        if (auto* picking = DynamicDownCast<CGLPickingHojyuuJM>(e)) {
            CStringList areas(10);
            picking->GetWorkingAreas(areas);
            m_mapManagerAreas.SetAt(e->GetName(), MakeFlagString(areas));
        }
        if (auto* bypass = DynamicDownCast<CGLBypassPickingJM>(e)) {
            CStringList areas(10);
            bypass->ListWorkingStocks(areas);
            m_mapManagerAreas.SetAt(e->GetName(), MakeFlagString(areas));
        }
    }
}

void CGLPickingJobRequestRouter::BuildDestinationMasks(const CString& key,
                                                       const std::vector<const CBatchFileReader::Record*>& lines) {
    CStringList areas(10);
    // Only the first two characters of a location count as its area. Locations 0312, 0107 and 0345
    // give the texts 03 and 01, hence the numbers 3 and 1 and the flag string 101. A line without
    // a location adds an empty text, which sets no flag.
    for (const CBatchFileReader::Record* line : lines)
        AddDistinct(areas, FieldAt(*line, m_columnMap[kLocationColumn]).Left(2));
    const CString areaFlags = MakeFlagString(areas);
    m_mapDestinationAreas.SetAt(key, areaFlags);
    m_mapDestinationManagers.SetAt(key, CollectManagerAreas(areaFlags));
}

// Bypass managers are left out here although SelectDestination can serve them. The result numbers
// job areas, taken from GetLocationName, while areaFlags numbers picking areas, so the two strings
// must not be compared with each other.
CString CGLPickingJobRequestRouter::CollectManagerAreas(const CString& areaFlags) {
    CStringList jobAreas(10);
    POSITION pos = FindControlLink1(kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(kRequestLinkName, pos);
        if (!DynamicDownCast<CGLJobManager>(e) || !DynamicDownCast<CGLPickingHojyuuJM>(e)) continue;
        CString served;
        m_mapManagerAreas.Lookup(e->GetName(), served);
        if (FlagStringsOverlap(areaFlags, served)) jobAreas.AddTail(e->GetLocationName());
    }
    return MakeFlagString(jobAreas);
}

CGLBatchOperator* CGLPickingJobRequestRouter::LinkedBatchOperator() {
    return DynamicDownCast<CGLBatchOperator>(FindBatchOperator());
}

// Returns 0 for a key that is not, or no longer, in the list, so a repeated report cannot finish
// the batch twice. A key reported while others remain just leaves the list and gives 1.
int CGLPickingJobRequestRouter::ReportDestinationComplete(const CString& key) {
    POSITION pos = m_destinationList.Find(key);
    if (!pos) return 0;
    m_destinationList.RemoveAt(pos);
    if (!m_destinationList.IsEmpty()) return 1;
    CString batchNo = m_strTitleField1, area, picking, terminal;
    ParseBatchFileTitle(m_strBatchFile, batchNo, area, picking, terminal);
    m_bBatchComplete = 1;
    if (CGLBatchOperator* op = LinkedBatchOperator()) op->FinishBatchByFourKeys(batchNo, area, picking, terminal, this);
    return 1;
}

int CGLPickingJobRequestRouter::OnMessageHook(CString path) {
    if (path != m_strBatchFile) return 1;
    // Must be emptied before ParseCommandCode runs, which would otherwise take the router as busy
    // and put the next batch back in the queue.
    m_strBatchFile.Empty();
    if (m_pendingBatches.IsEmpty()) return 0;
    const CString next = m_pendingBatches.RemoveHead();
    CString batchNo, area, picking, terminal;
    ParseBatchFileTitle(next, batchNo, area, picking, terminal);
    if (!ParseCommandCode(batchNo, next, picking, terminal)) return 0;
    if (CGLBatchOperator* op = LinkedBatchOperator()) op->OnBatchTaken(next, this);
    return 0;
}

// ---- Routing ----------------------------------------------------------------------------------------

BOOL CGLPickingJobRequestRouter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    m_bBrighten = 0;
    if (IsPowerOff()) return 0;
    // Waiting for the batch operator's batch, or for requests: a batch or a request wakes it.
    if ((!m_bBatchStarted && FindBatchOperator()) || m_listJobRequests.IsEmpty()) {
        if (!source) FallAsleep();
        return 0;
    }
    m_bBrighten = 1;
    CollectCandidates();
    while (!m_listCandidates.IsEmpty()) {
        CGLElement* candidate = ChooseCandidate();
        if (!candidate) return 1;
        if (!DynamicDownCast<CGLJobManager>(candidate)) {
            // A further router gets the head request as it is, with no destination and no
            // containers; a candidate that is neither manager nor router gets nothing in this
            // step.
            if (DynamicDownCast<CGLJobRequestRouter>(candidate)) DispatchHeadRequest(candidate);
            return 1;
        }
        const CString destination = SelectDestination(candidate->GetName());
        if (!destination.IsEmpty()) {
            // The state changes at hand-out, before workers report completion, so the next step
            // cannot give the same destination away again.
            m_mapDeliverState.SetAt(destination, kDelivered);
            CollectContainers(destination);
            // Works on the lists CollectContainers has just filled and finds the cart through the
            // head request, so both must run before that request is dispatched.
            CreateContainers(destination);
            DispatchHeadRequest(candidate);
            return 1;
        }
        // Nothing of this batch for that manager until the next batch.
        m_mapExcludedNames.SetAt(candidate->GetName(), "true");
        CollectCandidates();
    }
    return 0;
}

// In file order the first undelivered destination sharing an area with the manager wins. In the
// other mode destinations of the manager's own kind, single-area or not, go first: for served
// areas 010 and a list of 011, then 010, the first overlaps but has two flags and is only
// remembered, and the second is returned. For served areas 011 the first is returned at once. If
// none of the same kind overlaps, the last remembered one is used; an unknown mode gives "".
CString CGLPickingJobRequestRouter::SelectDestination(const CString& managerName) {
    CString served;
    m_mapManagerAreas.Lookup(managerName, served);
    if (m_nAssignMode != kFileOrder && m_nAssignMode != kSingleAreaFirst) return CString();
    const bool single = HasSingleFlag(served);
    CString remembered;
    for (POSITION pos = m_destinationList.GetHeadPosition(); pos;) {
        const CString key = m_destinationList.GetNext(pos);
        CString state, areas;
        m_mapDeliverState.Lookup(key, state);
        m_mapDestinationAreas.Lookup(key, areas);
        if (state != kNotDelivered || !FlagStringsOverlap(areas, served)) continue;
        if (m_nAssignMode == kFileOrder || HasSingleFlag(areas) == single) return key;
        remembered = key;
    }
    return remembered;
}

// The two lists run in parallel, the code at a position belonging to the id at the same position.
// Lines with ids 10, 10, 20 and codes 1, 2, 3 give the ids 10, 20 and the codes 1, 3; the code of
// the repeated id is ignored.
void CGLPickingJobRequestRouter::CollectContainers(const CString& destination) {
    m_containerIds.RemoveAll();
    m_containerCodes.RemoveAll();
    for (CObject* o : m_batchReader.GetRecordList()) {
        const CStringArray& line = static_cast<CStringArrayObject*>(o)->m_texts;
        if (line.GetSize() <= m_columnMap[kDestinationColumn] ||
            FieldAt(line, m_columnMap[kDestinationColumn]) != destination)
            continue;
        const CString id = FieldAt(line, m_columnMap[kIdColumn]);
        if (m_containerIds.Find(id)) continue;
        m_containerIds.AddTail(id);
        m_containerCodes.AddTail(FieldAt(line, m_columnMap[kSortCodeColumn]));
    }
}

void CGLPickingJobRequestRouter::CreateContainers(const CString& destination) {
    CJobInfo* head = GetHeadRequest();
    CGLElement* cart = head && m_pDocument ? m_pDocument->FindElementByName(head->m_strTrueRequestDeviceName) : nullptr;
    if (!cart) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(1, 2, this,
                                         " No Load " + (head ? head->m_strTrueRequestDeviceName : CString()) +
                                             " For " + destination);
        return;
    }
    CString managers, areas;
    m_mapDestinationManagers.Lookup(destination, managers);
    m_mapDestinationAreas.Lookup(destination, areas);
    // The cart carries the destination as its barcode, job areas in the box flags and picking
    // areas in the area flags.
    cart->SetBarcode(destination);
    cart->SetBoxFlagText(managers);
    cart->SetAreaFlagText(areas);
    POSITION code = m_containerCodes.GetHeadPosition();
    for (POSITION pos = m_containerIds.GetHeadPosition(); pos;) {
        const CString id = m_containerIds.GetNext(pos);
        const CString sortCode = code ? m_containerCodes.GetNext(code) : CString();
        CString name = kContainerPrefix;
        const int number = m_pDocument->MakeUniqueName(kContainerPrefix, name);
        auto* container = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, cart);
        container->SetShowPendingInRed(m_bShowShortageColor);
        container->SetShowMarkInBlue(m_bShowReplenishedColor);
        container->SetDocument(m_pDocument);
        container->SetDimensions(m_fLength, m_fWidth, m_fHeight);
        container->SetColor1(m_fColor1R, m_fColor1G, m_fColor1B);
        container->SetColor2(m_fColor2R, m_fColor2G, m_fColor2B);
        container->SetStatusValue(0);
        container->SetBankBayLevel(0, 0, 0);
        container->SetForm(m_nForm);
        container->SetParent(cart);
        container->SetBarcode(id);
        container->SetShiwakeCode(sortCode);
        m_pDocument->AddElement(container, 0);
        cart->AcceptLoad(container);
    }
}

// ---- Flag strings -----------------------------------------------------------------------------------

CString CGLPickingJobRequestRouter::MakeFlagString(const CStringList& texts) {
    // The set drops duplicates and sorts, so its last element gives the string length. The texts
    // 3, 01, x and 3 become the numbers 1 and 3 and the string 101. atoi stops at the first
    // non-digit, so 12A counts as 12 and x as 0.
    std::set<int> numbers;
    for (POSITION pos = texts.GetHeadPosition(); pos;) {
        const int n = std::atoi(texts.GetNext(pos).c_str());
        if (n > 0) numbers.insert(n);
    }
    if (numbers.empty()) return CString();
    std::string flags(size_t(*numbers.rbegin()), '0');
    for (int n : numbers) flags[size_t(n - 1)] = '1';
    return CString(flags.c_str());
}

// Positions beyond the shorter string count as no flag. 101 and 01 share none, because only two
// positions are compared and neither has both flags; 101 and 001 meet at the third. An empty
// string overlaps nothing.
bool CGLPickingJobRequestRouter::FlagStringsOverlap(const CString& a, const CString& b) {
    const int n = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
    for (int i = 0; i < n; ++i)
        if (a[i] == '1' && b[i] == '1') return true;
    return false;
}

// True for 0100, false for 0110 and for an empty string, so a manager without flags falls in the
// same group as one with several areas.
bool CGLPickingJobRequestRouter::HasSingleFlag(const CString& flags) {
    int count = 0;
    for (int i = 0; i < flags.GetLength(); ++i)
        if (flags[i] == '1') ++count;
    return count == 1;
}

// ---- Sheet and record -------------------------------------------------------------------------------

int CGLPickingJobRequestRouter::EditProperties() {
    return OpenRouterSheet([this](CParameterSheetBuilder& b) {
        AddRouterSheetRows(b);
        b.SetSelect3(&m_bCompareBatchID, 11773, "IDS_COMPARE_BATCH_ID", 11760, "IDS_DISABLE", 11803, "IDS_ENABLE");
        b.AddPatternSelectPage("");
        b.SetPatternSelect1(&m_bShowShortageColor, {12187, "IDS_MISSING_PRODUCT_COLOR"},
                            {{252, "IDS_DO_NOT"}, {251, "IDS_DO"}});
        b.SetPatternSelect2(&m_bShowReplenishedColor, {12188, "IDS_MISSING_PRODUCT_SUPPLY_COLOR"},
                            {{252, "IDS_DO_NOT"}, {251, "IDS_DO"}});
        b.SetPatternSelect3(&m_nAssignMode, {12189, "IDS_KUBUN_DELIVER"},
                            {{12190, "IDS_FILE_ORDER"}, {12191, "IDS_AREA_TM_PRIORITY"}});
    });
}

// Values are written and read in the same order and carry no names, so a new one belongs at the
// end, behind a raised kCurrentVersion and a version test of its own. Reading a version 5 record,
// for example, ends after m_mapDestinationAreas; the assign mode, destination managers, pattern
// and column map keep the values the object already had.
void CGLPickingJobRequestRouter::Serialize(CArchive& ar) {
    CGLJobRequestRouter::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = kCurrentVersion;
        ar << int32_t(m_nVersion) << m_strTitleField1 << m_strBatchFile << m_strPatternName << int32_t(m_bBatchStarted)
           << int32_t(m_bBatchComplete);
        SerializeStringList(ar, m_destinationList);
        SerializeStringToStringMap(ar, m_mapDeliverState);
        SerializeStringToStringMap(ar, m_mapSpareTexts);
        SerializeStringToObMap(ar, m_mapSpareObjects);
        m_batchReader.Serialize(ar);
        ar << int32_t(m_bShowShortageColor) << int32_t(m_bShowReplenishedColor);
        SerializeStringList(ar, m_pendingBatches);
        ar << m_strBatchFilter;
        SerializeStringToStringMap(ar, m_mapManagerAreas);
        SerializeStringToStringMap(ar, m_mapDestinationAreas);
        ar << int32_t(m_nAssignMode);
        SerializeStringToStringMap(ar, m_mapDestinationManagers);
        ar << int32_t(m_pPatternInfo ? 1 : 0);
        if (m_pPatternInfo) m_pPatternInfo->Serialize(ar);
        for (int column : m_columnMap) ar << int32_t(column);
        return;
    }
    if (ar.GetObjectSchema() < 2) return;
    int32_t version = 0, value = 0;
    ar >> version;
    auto readInt = [&ar, &value](int& target) {
        ar >> value;
        target = value;
    };
    if (version > 1) {
        m_strTitleField1 = ar.ReadString();
        m_strBatchFile = ar.ReadString();
        m_strPatternName = ar.ReadString();
        readInt(m_bBatchStarted);
        readInt(m_bBatchComplete);
        m_destinationList.RemoveAll();
        SerializeStringList(ar, m_destinationList);
        m_mapDeliverState.RemoveAll();
        SerializeStringToStringMap(ar, m_mapDeliverState);
        m_mapSpareTexts.RemoveAll();
        SerializeStringToStringMap(ar, m_mapSpareTexts);
        DeleteSpareObjects();
        SerializeStringToObMap(ar, m_mapSpareObjects);
        m_batchReader.Clear();
        m_batchReader.Serialize(ar);
    }
    if (version > 2) {
        readInt(m_bShowShortageColor);
        readInt(m_bShowReplenishedColor);
    }
    if (version > 3) {
        m_pendingBatches.RemoveAll();
        SerializeStringList(ar, m_pendingBatches);
        m_strBatchFilter = ar.ReadString();
    }
    if (version > 4) {
        m_mapManagerAreas.RemoveAll();
        SerializeStringToStringMap(ar, m_mapManagerAreas);
        m_mapDestinationAreas.RemoveAll();
        SerializeStringToStringMap(ar, m_mapDestinationAreas);
    }
    if (version > 5) readInt(m_nAssignMode);
    if (version > 6) {
        m_mapDestinationManagers.RemoveAll();
        SerializeStringToStringMap(ar, m_mapDestinationManagers);
    }
    if (version >= 8) {
        int hasPattern = 0;
        readInt(hasPattern);
        // The stored flag tells whether a pattern follows; with 0 a pattern left in the object has
        // to go, or it would no longer match the column map read next.
        if (hasPattern) {
            if (!m_pPatternInfo) m_pPatternInfo = new CPickingPatternInfo;
            m_pPatternInfo->Serialize(ar);
        } else {
            DeletePattern();
        }
        // The map is stored already resolved and without a count, so a change of
        // kPickingColumnCount alters the record's length and needs a new version.
        for (int& column : m_columnMap) readInt(column);
    }
}
