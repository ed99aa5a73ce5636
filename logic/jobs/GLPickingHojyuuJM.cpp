// The picking manager's defaults, record in every version, lifecycle (reset, batch start,
// destruction), its pattern and the reports of its workers.
#include "logic/jobs/GLPickingHojyuuJM.h"

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/GLPickingJobRequestRouter.h"
#include "logic/picking/PickingPatternInfo.h"
#include "worker/GLInstructionListMan.h"

// Keeps the state of a batch-driven picking manager: sets its defaults, drops its run data, stores
// and reloads it, and passes on what its workers report. The batch file's records are read through
// a column map that a picking pattern can rearrange, so the pattern and the map are set together
// in SetPickingPattern. Saving writes one fixed sequence of items, and loading walks the same
// sequence with a version test for each item that came later. Held requests and the pattern are
// owned through raw pointers, which the destructor, Reset and the loading code delete before
// letting go of them.
KX_IMPLEMENT_SERIAL(CGLPickingHojyuuJM, CGLJobManager, VERSIONABLE_SCHEMA | 1)

CGLPickingHojyuuJM::CGLPickingHojyuuJM() { CGLPickingHojyuuJM::Init(); }

// The request lists hold plain pointers, so their objects are deleted here while the lists still
// exist; the members' own destructors run after this body.
CGLPickingHojyuuJM::~CGLPickingHojyuuJM() {
    DeleteHeldRequests();
    delete m_pPickingPattern;
    m_pPickingPattern = nullptr;
}

// Deletes the objects before emptying the list, since the list is the only way to reach them here.
// The list ends up empty, so a second call finds nothing to delete.
void CGLPickingHojyuuJM::DeleteRequests(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

// Covers the four lists that own their requests. A new owning list must be added here, or Reset
// and the destructor would leave its objects behind.
void CGLPickingHojyuuJM::DeleteHeldRequests() {
    DeleteRequests(m_listShortageRequests);
    DeleteRequests(m_listParkedRequests);
    DeleteRequests(m_listReserveWaiting);
    DeleteRequests(m_listParkedForMatch);
}

// ---- Defaults -------------------------------------------------------------------------------------

int CGLPickingHojyuuJM::Init() {
    SetDimensions(0.8f, 1.0f, 1.3f);
    m_strPickingType.Empty();
    m_strJobType.Empty();
    m_strJobProcess.Empty();
    m_strJobArea.Empty();
    m_nManForm = 0;
    m_bKeyByLabelNo = 0;
    m_tableAreaMatches.RemoveAll();
    m_listConsumedKeys.RemoveAll();
    // With no pattern the map is the identity: logical column k is entry k of a record.
    GetPickingColumnMap(m_nColumnMap, nullptr);
    m_strPickingAreaFile = kDefaultPickingAreaFile;
    m_timerCollect.Stop();
    // The same 10 seconds as the default of m_fTimeOut below; the timer is stopped first, so no
    // collection is running after the defaults are set.
    m_timerCollect.SetLimit(10.0f);
    m_bSortRecordsByLocation = 0;
    m_nPickingArchiveVersion = kPickingArchiveVersion;
    m_nSortByLocation = 0;
    m_fTimeOut = 10.0f;
    m_bTimeOut = 1;
    m_nMultiJobCount = 3;
    m_nShotAndPickingCount = 1;
    m_bShotAndPickingActive = 0;
    m_bPatternMultiJob = 0;
    m_bMultiAreaPicking = 0;
    m_nSaveMultiAreaEnable = 0;
    m_strSubcommandFile = kDefaultSubcommandFile;
    m_strPickingTimeFile = kDefaultPickingTimeFile;
    m_strKenpinKonpouTimeFile = kDefaultKenpinKonpouTimeFile;
    m_strHojyuuTimeFile = kDefaultHojyuuTimeFile;
    m_strPickingLocationFile = kDefaultPickingLocationFile;
    m_nSectionCounter = 0;
    m_nBarcodeWorkRequest = 0;
    m_bShortageLoaded = 0;
    m_bKVTKarikonJob = 0;
    m_bUsePickingLocationTable = 0;
    m_bPickingLocationLoaded = 0;
    m_nKVTInvestPriority = 0;
    m_nKVTReserveTarget = 0;
    m_nKVTCaseGenerator = 2;
    m_bReplenishJob = 0;
    return 0;
}

// ---- Lifecycle ------------------------------------------------------------------------------------

BOOL CGLPickingHojyuuJM::Reset() {
    // The base class resets first, then this class drops its own run data. File names, work-time
    // tables and sub-command sections are settings and are not touched by the lines below.
    CGLJobManager::Reset();
    m_bKeyByLabelNo = 0;
    m_readerBatchFile.Clear();
    m_readerShortage.Clear();
    m_tableIDToGroups.RemoveAll();
    m_tableGroupToIDs.RemoveAll();
    m_tableIDToGroupsAll.RemoveAll();
    m_bShortageLoaded = 0;
    m_bBatchActive = 0;
    DeleteHeldRequests();
    delete m_pPickingPattern;
    m_pPickingPattern = nullptr;
    m_tableAreaMatches.RemoveAll();
    m_listConsumedKeys.RemoveAll();
    return 1;
}

// Apart from the base call, only the batch records and the key mode go back to their start.
// Requests held here and the pattern are left alone by these lines, unlike in Reset.
void CGLPickingHojyuuJM::ActivateBatch() {
    CGLJobManager::ActivateBatch();
    m_readerBatchFile.Clear();
    m_bKeyByLabelNo = 0;
}

// ---- Pattern ------------------------------------------------------------------------------------------

void CGLPickingHojyuuJM::SetPickingPattern(CPickingPatternInfo* pattern) {
    // The caller keeps its pattern, because the contents are copied into an own object. Passing
    // the manager's own pattern skips the copy, and passing null deletes the own one.
    if (!pattern) {
        delete m_pPickingPattern;
        m_pPickingPattern = nullptr;
    } else if (pattern != m_pPickingPattern) {
        if (!m_pPickingPattern) m_pPickingPattern = new CPickingPatternInfo;
        m_pPickingPattern->CopyFrom(*pattern);
    }
    // Runs in all three cases, so the map also follows a pattern that was changed in place and
    // then passed back in.
    GetPickingColumnMap(m_nColumnMap, m_pPickingPattern);
}

// An instruction-list worker gets a separate copy, so deleting or changing the manager's pattern
// later cannot reach it; null tells it there is no pattern. The job commands are appended for
// every kind of worker, after the pattern is set.
void CGLPickingHojyuuJM::SendPatternToWorker(CGLElement* worker) {
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker))
        man->SetPickingPattern(m_pPickingPattern ? new CPickingPatternInfo(*m_pPickingPattern) : nullptr);
    AppendJobCommands(worker, false);
}

// Two ranges are checked: the logical column against the map, then the mapped index against this
// record. If column 1 maps to 4 and the record has 3 entries, 4 < 3 fails and the result is an
// empty string.
CString CGLPickingHojyuuJM::RecordField(const CStringArray& record, int column) const {
    if (column < 0 || column >= kPickingColumnCount) return CString();
    const int index = m_nColumnMap[column];
    return index >= 0 && index < record.GetSize() ? record[index] : CString();
}

// Uses the same two checks as RecordField. A record is never lengthened, so a value whose column
// lies outside it is dropped silently.
void CGLPickingHojyuuJM::SetRecordField(CStringArray& record, int column, const CString& value) const {
    if (column < 0 || column >= kPickingColumnCount) return;
    const int index = m_nColumnMap[column];
    if (index >= 0 && index < record.GetSize()) record[index] = value;
}

// ---- Record -------------------------------------------------------------------------------------------

namespace {

// One helper serves both directions. Before a read the list is emptied, so no lines held earlier
// can mix with those of the record.
void Texts(CArchive& ar, CStringList& list) {
    if (!ar.IsStoring()) list.RemoveAll();
    SerializeStringList(ar, list);
}

void Reader(CArchive& ar, CBatchFileReader& reader) {
    if (!ar.IsStoring()) reader.Clear();
    reader.Serialize(ar);
}

void Table(CArchive& ar, CStringToStringListJMTable& table) { table.Serialize(ar); }

// Writing leaves the requests in place. Reading first deletes those held now, since the list owns
// them and their pointers would otherwise be lost, and then fills the list with newly created
// ones.
void Requests(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        SerializeObList(ar, list, RUNTIME_CLASS(CJobInfo));
        return;
    }
    for (CObject* o : list) delete o;
    list.RemoveAll();
    SerializeOwnedObList(ar, list, RUNTIME_CLASS(CJobInfo));
}

// The value is written as exactly 32 bits, which keeps the record layout independent of the
// platform's int.
void Int(CArchive& ar, int& value) {
    if (ar.IsStoring()) ar << int32_t(value);
    else value = ReadRecordInt(ar);
}

void Text(CArchive& ar, CString& value) {
    if (ar.IsStoring()) ar << value;
    else value = ReadRecordText(ar);
}

} // namespace

void CGLPickingHojyuuJM::Serialize(CArchive& ar) {
    CGLJobManager::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeBlock(ar);
        return;
    }
    // The cached count describes the queue from before the load. Its default size of -1 matches no
    // real queue, so the count cannot be taken as current.
    m_queuedCountCache = {};
    ReadBlock(ar);
}

// Writes only the newest layout. The order here is the format: ReadBlock must take the items in
// exactly this order, and a new item needs a higher version number and a matching test there.
void CGLPickingHojyuuJM::SerializeBlock(CArchive& ar) {
    ar << int32_t(kPickingArchiveVersion);
    m_timerCollect.Serialize(ar);
    ar << int32_t(m_bSortRecordsByLocation) << int32_t(m_nSortByLocation) << m_fTimeOut << int32_t(m_bTimeOut)
       << int32_t(m_nMultiJobCount) << int32_t(m_bPatternMultiJob);
    ar << m_strPickingAreaFile << int32_t(m_bKeyByLabelNo) << int32_t(m_bMultiAreaPicking);
    Reader(ar, m_readerPickingArea);
    Reader(ar, m_readerBatchFile);
    ar << m_strSubcommandFile;
    for (CStringList& lines : m_listSectionLines) Texts(ar, lines);
    for (const CString& header : m_strSectionHeader) ar << header;
    Texts(ar, m_listGroupKeys);
    ar << m_strPickingTimeFile << m_strKenpinKonpouTimeFile << m_strHojyuuTimeFile;
    Texts(ar, m_listIDKeys);
    Table(ar, m_tableIDToGroups);
    Table(ar, m_tableGroupToIDs);
    Table(ar, m_tableIDToGroupsAll);
    Requests(ar, m_listParkedRequests);
    ar << int32_t(m_nBarcodeWorkRequest);
    Reader(ar, m_readerPickingTime);
    Reader(ar, m_readerKenpinKonpouTime);
    Reader(ar, m_readerHojyuuTime);
    // The three names are written a second time, after their tables. The repeat is part of the
    // layout and ReadBlock expects it from version 7 on, so dropping it would shift everything
    // that follows.
    ar << m_strPickingTimeFile << m_strKenpinKonpouTimeFile << m_strHojyuuTimeFile;
    ar << int32_t(m_nShotAndPickingCount);
    Reader(ar, m_readerShortage);
    ar << int32_t(m_bShortageLoaded);
    Reader(ar, m_readerPickingLocation);
    ar << int32_t(m_bUsePickingLocationTable);
    Requests(ar, m_listShortageRequests);
    ar << int32_t(m_nKVTInvestPriority) << int32_t(m_bKVTKarikonJob);
    Requests(ar, m_listReserveWaiting);
    ar << int32_t(m_nKVTReserveTarget) << int32_t(m_nKVTCaseGenerator);
    ar << m_strPickingLocationFile << int32_t(m_bPickingLocationLoaded);
    Texts(ar, m_listSubcommandComments);
    // The mark 1 or 0 tells the reader whether a pattern follows.
    ar << int32_t(m_pPickingPattern ? 1 : 0);
    if (m_pPickingPattern) m_pPickingPattern->Serialize(ar);
    for (int s = 0; s < kSectionCount; ++s)
        ar << int32_t(m_bSectionUsesPickingInfo[s]) << int32_t(m_bSectionUsesDeliverInfo[s])
           << int32_t(m_bSectionUsesRecordList[s]);
    for (int column : m_nColumnMap) ar << int32_t(column);
}

// Each test names the last version without the item: v > 5 means stored from version 6 on. A
// version 6 record therefore has the barcode work request but no work-time tables, and reading one
// item too many or too few would misplace all later ones.
void CGLPickingHojyuuJM::ReadBlock(CArchive& ar) {
    // The version read decides the items; the member keeps the version this program writes.
    const int v = ReadRecordInt(ar);
    m_timerCollect.Serialize(ar);
    Int(ar, m_bSortRecordsByLocation);
    Int(ar, m_nSortByLocation);
    m_fTimeOut = ReadRecordFloat(ar);
    Int(ar, m_bTimeOut);
    Int(ar, m_nMultiJobCount);
    Int(ar, m_bPatternMultiJob);
    Text(ar, m_strPickingAreaFile);
    Int(ar, m_bKeyByLabelNo);
    Int(ar, m_bMultiAreaPicking);
    Reader(ar, m_readerPickingArea);
    Reader(ar, m_readerBatchFile);
    Text(ar, m_strSubcommandFile);
    // Version 16 and later hold all 31 sections, versions 5 to 15 hold 8 and older ones 4.
    const int sections = v > 15 ? kSectionCount : v >= 5 ? 8 : 4;
    // All 31 sections are emptied first, because an older record fills only the first 4 or 8 and
    // the rest would keep their previous lines.
    for (int s = 0; s < kSectionCount; ++s) {
        m_listSectionLines[s].RemoveAll();
        m_strSectionHeader[s].Empty();
    }
    for (int s = 0; s < sections; ++s) Texts(ar, m_listSectionLines[s]);
    for (int s = 0; s < sections; ++s) Text(ar, m_strSectionHeader[s]);
    Texts(ar, m_listGroupKeys);
    Text(ar, m_strPickingTimeFile);
    Text(ar, m_strKenpinKonpouTimeFile);
    Text(ar, m_strHojyuuTimeFile);
    if (v > 1) Texts(ar, m_listIDKeys);
    if (v > 2) {
        Table(ar, m_tableIDToGroups);
        Table(ar, m_tableGroupToIDs);
        Table(ar, m_tableIDToGroupsAll);
    }
    if (v > 3) Requests(ar, m_listParkedRequests);
    if (v > 5) Int(ar, m_nBarcodeWorkRequest);
    if (v > 6) {
        Reader(ar, m_readerPickingTime);
        Reader(ar, m_readerKenpinKonpouTime);
        Reader(ar, m_readerHojyuuTime);
        // The second set of names replaces the one read above.
        Text(ar, m_strPickingTimeFile);
        Text(ar, m_strKenpinKonpouTimeFile);
        Text(ar, m_strHojyuuTimeFile);
    }
    if (v > 7) Int(ar, m_nShotAndPickingCount);
    if (v > 8) {
        Reader(ar, m_readerShortage);
        Int(ar, m_bShortageLoaded);
        Reader(ar, m_readerPickingLocation);
        Int(ar, m_bUsePickingLocationTable);
    }
    if (v > 9) {
        Requests(ar, m_listShortageRequests);
        Int(ar, m_nKVTInvestPriority);
    }
    if (v > 10) Int(ar, m_bKVTKarikonJob);
    if (v > 11) {
        Requests(ar, m_listReserveWaiting);
        Int(ar, m_nKVTReserveTarget);
        Int(ar, m_nKVTCaseGenerator);
    }
    if (v > 12) Text(ar, m_strPickingLocationFile);
    if (v > 13) Int(ar, m_bPickingLocationLoaded);
    if (v > 14) Texts(ar, m_listSubcommandComments);
    // The version is tested first because older records have no mark; reading one anyway would
    // consume bytes that belong to something else.
    if (v > 16 && ReadRecordInt(ar) == 1) {
        if (!m_pPickingPattern) m_pPickingPattern = new CPickingPatternInfo;
        m_pPickingPattern->Serialize(ar);
    }
    // For versions 18 to 20 the flags are overwritten further down, yet they must still be read to
    // keep the position in the archive right.
    if (v > 17)
        for (int s = 0; s < kSectionCount; ++s) {
            Int(ar, m_bSectionUsesPickingInfo[s]);
            Int(ar, m_bSectionUsesDeliverInfo[s]);
            Int(ar, m_bSectionUsesRecordList[s]);
        }
    // From version 19 on the map itself is stored, so it is taken as written and not derived from
    // the pattern.
    if (v > 18)
        for (int& column : m_nColumnMap) Int(ar, column);
    // Records of these versions do not tell which sections name the lists: every section may.
    if (v < 21)
        for (int s = 0; s < kSectionCount; ++s)
            m_bSectionUsesPickingInfo[s] = m_bSectionUsesDeliverInfo[s] = m_bSectionUsesRecordList[s] = 1;
    m_nPickingArchiveVersion = kPickingArchiveVersion;
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Reports of the workers -------------------------------------------------------------------------

int CGLPickingHojyuuJM::ReportBranchComplete(const CString& renzokuKubunId) {
    // Walks the control links in order and passes over elements that are not job request routers.
    POSITION pos = FindControlLink1(CGLJobRequestRouter::kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(CGLJobRequestRouter::kRequestLinkName, pos);
        if (!DynamicDownCast<CGLJobRequestRouter>(e)) continue;
        if (auto* router = DynamicDownCast<CGLPickingJobRequestRouter>(e)) router->ReportDestinationComplete(renzokuKubunId);
        // The first router of any kind ends the search, even if it is not a picking router and so
        // hears nothing.
        break;
    }
    return 1;
}

// Records are read through the column map, so a pattern may place the branch elsewhere. Branches
// A, B, A and an empty one give A, B.
void CGLPickingHojyuuJM::GetBranchList(CStringList& list) const {
    list.RemoveAll();
    constexpr int kBranchColumn = 1;  // BUNKI_CODE
    // The cast is unchecked and relies on the batch reader holding only CStringArrayObject
    // records.
    for (CObject* o : m_readerBatchFile.GetRecordList()) {
        const CString branch = RecordField(static_cast<CStringArrayObject*>(o)->m_texts, kBranchColumn);
        if (!branch.IsEmpty() && !list.Find(branch)) list.AddTail(branch);
    }
}

// Takes one group off the barcode's list and tells the karioki once none is left. With groups G1
// and G2 waiting, the report for G1 only removes it; the report for G2 empties the list and
// triggers the count-off. The answer is 1 in every case.
int CGLPickingHojyuuJM::ReportPickingComplete(const CString& jobRequestDevice, const CString& barcode,
                                              const CString& renzokuKubunId) {
    // The karioki hears when the load is needed by no group any more.
    CStringList* groups = nullptr;
    if (!m_tableIDToGroupsAll.Lookup(barcode, groups) || !groups) return 1;
    // A group not listed for the barcode ends here, so a repeated report does not count the load
    // off twice.
    if (!m_tableIDToGroupsAll.RemoveValue(barcode, renzokuKubunId)) return 1;
    // The list is looked up afresh because the removal may have changed or dropped the entry found
    // before.
    if (m_tableIDToGroupsAll.Lookup(barcode, groups) && groups && !groups->IsEmpty()) return 1;
    // Without a document, or when the named device is not a karioki, nothing is counted off, but
    // the group stays removed.
    if (auto* karioki = DynamicDownCast<CGLKarioki>(m_pDocument ? m_pDocument->FindElementByName(jobRequestDevice) : nullptr))
        karioki->CountOffPicking(barcode, GetName());
    return 1;
}
