// The picking manager's data files: the work-time tables, the picking-location and picking-area
// tables, the areas it serves, and the batch file read by picking type or by picking pattern.
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Path.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// Column indexes of the logical columns used here.
enum : int { kColID = 0, kColLocationA = 3, kColRenzoku = 4, kColSyouhinCode = 8 };

// A field of a record read straight (not through the column map): "" beyond its end.
CString Field(const CStringArray& row, int index) {
    // The bounds test lets callers ask for any index: a short or damaged row yields an empty text
    // instead of an access beyond the array.
    return index >= 0 && index < row.GetSize() ? row[index] : CString();
}

// A relative name is a file of the model's folder.
bool FileOpens(const CKorvexDoc* document, const CString& path) {
    return !path.IsEmpty() && fw::FileExists(ModelFilePath(document, path));
}

// Replaces the content of out. The clearing comes first, so out must not be the same list as keys.
void CopyKeys(const CStringList& keys, CStringList& out) {
    out.RemoveAll();
    for (POSITION p = keys.GetHeadPosition(); p;) out.AddTail(keys.GetNext(p));
}

} // namespace

// ---- Work-time and picking-location tables ------------------------------------------------------------

CBatchFileReader* CGLPickingHojyuuJM::TimeTable(int type) {
    // Types 1 to 3 are the same numbers LoadDataFile uses. Its type 4, the location table, holds
    // no times and gives null here, which LookupWorkTime turns into a time of 0.
    switch (type) {
    case 1: return &m_readerPickingTime;
    case 2: return &m_readerKenpinKonpouTime;
    case 3: return &m_readerHojyuuTime;
    default: return nullptr;
    }
}

void CGLPickingHojyuuJM::ReleaseMemory(int type, CString* path) {
    // A null path does nothing, and the result of the load is dropped, so a caller who needs to
    // know about failure must call LoadDataFile itself.
    if (path) LoadDataFile(type, *path);
}

// Picks the reader, the stored file name and the loaded flag together by type, so that one common
// tail serves all four tables. Returns 1 after a successful read and 0 for an unknown type, a file
// that is not there or a failed read.
int CGLPickingHojyuuJM::LoadDataFile(int type, const CString& path) {
    CBatchFileReader* reader = nullptr;
    CString* name = nullptr;
    int* loaded = nullptr;
    int keyColumn = 0;
    switch (type) {
    case 1: reader = &m_readerPickingTime; name = &m_strPickingTimeFile; loaded = &m_bDataFile1Loaded; break;
    case 2: reader = &m_readerKenpinKonpouTime; name = &m_strKenpinKonpouTimeFile; loaded = &m_bDataFile2Loaded; break;
    case 3: reader = &m_readerHojyuuTime; name = &m_strHojyuuTimeFile; loaded = &m_bDataFile3Loaded; break;
    case 4:
        reader = &m_readerPickingLocation;
        name = &m_strPickingLocationFile;
        loaded = &m_bPickingLocationLoaded;
        // This table is keyed by its fourth field, because ApplyPickingLocation searches it by
        // product code; the work-time tables are keyed by their first.
        keyColumn = 3;
        break;
    default: return 0;
    }
    // Tested before anything is cleared: a wrong path leaves the earlier table, its name and its
    // flag as they were.
    if (!FileOpens(m_pDocument, path)) return 0;
    reader->Clear();
    *name = path;
    if (!reader->ReadFile(ModelFilePath(m_pDocument, path), keyColumn)) return 0;
    *loaded = 1;
    return 1;
}

// Empties the five tables and puts back the default names and zero flags together. Nothing is read
// here, so the tables stay empty until a load is asked for. The batch file's reader is not
// touched.
void CGLPickingHojyuuJM::ResetDataFiles() {
    m_readerPickingArea.Clear();
    m_strPickingAreaFile = kDefaultPickingAreaFile;
    // With this flag at 0, GetWorkingAreas falls back from the area table to the members of the
    // zone.
    m_bDataFile0Loaded = 0;
    m_readerPickingLocation.Clear();
    m_strPickingLocationFile = kDefaultPickingLocationFile;
    m_bPickingLocationLoaded = 0;
    m_readerPickingTime.Clear();
    m_readerKenpinKonpouTime.Clear();
    m_readerHojyuuTime.Clear();
    m_strPickingTimeFile = kDefaultPickingTimeFile;
    m_strKenpinKonpouTimeFile = kDefaultKenpinKonpouTimeFile;
    m_strHojyuuTimeFile = kDefaultHojyuuTimeFile;
    m_bDataFile1Loaded = m_bDataFile2Loaded = m_bDataFile3Loaded = 0;
}

// A row is a key followed by pairs of time and flag. Pair n sits in fields 2n-1 and 2n, so n = 2
// reads fields 3 and 4 and needs a row of at least five fields. Whatever cannot be found gives 0,
// which a caller cannot tell from a time entered as 0.
float CGLPickingHojyuuJM::LookupWorkTime(int type, int n, const CString& key, int count) {
    const CBatchFileReader* table = TimeTable(type);
    // An n below 1 would give a negative field index further down.
    if (!table || n < 1) return 0.0f;
    const std::vector<const CBatchFileReader::Record*> rows = table->GetRecords(key);
    if (rows.empty()) return 0.0f;
    // If several rows share the key, the first one decides.
    const CStringArray& row = *rows.front();
    // A row without pair n has no such time.
    if (2 * n >= row.GetSize()) return 0.0f;
    const float time = static_cast<float>(std::atof(row[2 * n - 1].c_str()));
    // A flag of 0 means a time per piece, any other number a time for the whole lot. With time 2.5
    // and count 4 the result is 10.0 for flag 0 and 2.5 for flag 1.
    return std::atoi(row[2 * n].c_str()) == 0 ? time * static_cast<float>(count) : time;
}

// Overwrites the record's A location with the one listed for its product. A product missing from
// the table is logged as an error and the record keeps the location it had.
void CGLPickingHojyuuJM::ApplyPickingLocation(CStringArray& record) {
    const CString product = RecordField(record, kColSyouhinCode);
    const std::vector<const CBatchFileReader::Record*> rows = m_readerPickingLocation.GetRecords(product);
    if (rows.empty()) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(
                EVENT_LEVEL_ERROR, EVENT_UNDEFINED, this,
                FormatString("商品コード　%s　の不足ピッキングのピッキングロケーションが見つかりません", product.c_str()));
        return;
    }
    CString location = Field(*rows.front(), 0);
    // Eight characters are taken as an unpunctuated code and split in pairs: 01020304 becomes
    // 01-02-03-04. Text of any other length is written to the record unchanged.
    if (location.GetLength() == 8)
        location = FormatString("%s-%s-%s-%s", location.Mid(0, 2).c_str(), location.Mid(2, 2).c_str(),
                                location.Mid(4, 2).c_str(), location.Mid(6, 2).c_str());
    SetRecordField(record, kColLocationA, location);
}

// Changes the request's own records in place, the single one and the list alike, so it has to run
// before values are bound from them.
void CGLPickingHojyuuJM::ApplyPickingLocations(CJobInfo& request) {
    if (request.m_pRecord) ApplyPickingLocation(request.m_pRecord->m_texts);
    if (request.m_pRecordList) ApplyPickingLocationToList(*request.m_pRecordList);
}

void CGLPickingHojyuuJM::ApplyPickingLocationToList(CObList& records) {
    // Entries of another class are passed over, not treated as an error.
    for (CObject* o : records)
        if (auto* record = dynamic_cast<CStringArrayObject*>(o)) ApplyPickingLocation(record->m_texts);
}

// ---- Areas --------------------------------------------------------------------------------------------------

bool CGLPickingHojyuuJM::IsLocationCode(const CString& text) { return ::IsLocationCode(text); }

// Finds the element by name and asks it for its location text. A missing document, an unknown name
// or an element of another kind gives an empty text.
CString CGLPickingHojyuuJM::GetDeviceAreaText(const CString& name) {
    CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(name) : nullptr;
    if (auto* karioki = DynamicDownCast<CGLKarioki>(element)) return karioki->GetLocationText();
    if (auto* crane = DynamicDownCast<CGLCrane>(element)) return crane->GetLocationName();
    return CString();
}

std::vector<const CStringArray*> CGLPickingHojyuuJM::GetPickingAreaRows() {
    // The job area is looked up afresh at each call, so a changed m_strJobArea takes effect
    // without reading the file again.
    return m_readerPickingArea.GetRecords(m_strJobArea);
}

// The flag goes up only after a successful read. From then on the table, and no longer the zone,
// answers GetWorkingAreas in multi-area mode.
bool CGLPickingHojyuuJM::ReadPickingAreaFile() {
    if (!FileOpens(m_pDocument, m_strPickingAreaFile)) return false;
    m_readerPickingArea.Clear();
    if (!m_readerPickingArea.ReadFile(ModelFilePath(m_pDocument, m_strPickingAreaFile), 0)) return false;
    m_bDataFile0Loaded = 1;
    return true;
}

bool CGLPickingHojyuuJM::IsMyArea(const CString& code) {
    // In single-area mode the code must equal the job area exactly; the zone is not asked.
    if (!m_bMultiAreaPicking) return code == m_strJobArea;
    // A loaded area table decides alone: a working area without rows serves no area at all.
    CStringList areas(10);
    GetWorkingAreas(areas);
    return areas.Find(code) != nullptr;
}

// Appends to out without clearing it. In multi-area mode the areas come from the table or, if none
// is loaded, from the zone. Otherwise zone members come first and the job area is a fallback.
void CGLPickingHojyuuJM::GetWorkingAreas(CStringList& out) {
    if (m_bMultiAreaPicking) {
        if (m_bDataFile0Loaded) {
            // Field 0 is the key, the job area itself, so the served areas start at field 1. A row
            // of A, B, C under job area A adds B and C.
            for (const CStringArray* row : GetPickingAreaRows())
                for (int i = 1; i < row->GetSize(); ++i) out.AddTail((*row)[i]);
        } else if (m_pDocument) {
            m_pDocument->GetZoneMembers(m_strZoneName, out);
        }
        return;
    }
    if (!m_strZoneName.IsEmpty() && m_pDocument) m_pDocument->GetZoneMembers(m_strZoneName, out);
    // Added only while out is still empty: a zone that has members replaces the job area rather
    // than joining it.
    if (!m_strJobArea.IsEmpty() && out.IsEmpty()) out.AddTail(m_strJobArea);
}

// ---- Batch file -----------------------------------------------------------------------------------------------

int CGLPickingHojyuuJM::GetRecordsByKey(CObList& out, const CString& key) {
    return m_readerBatchFile.GetRecordObjects(key, out) ? 1 : 0;
}

// The manager appears as its own requester, with no location, and asks for job type 1. The request
// takes the normal way in, so it can be parked like one from outside, and ReceiveJobRequest takes
// over its ownership.
void CGLPickingHojyuuJM::QueueOwnRequest() {
    auto* request = new CJobInfo(this, this);
    request->m_strRequestDeviceName = m_strName;
    request->m_strTrueRequestDeviceName = m_strName;
    request->m_strRequestLocation.Empty();
    request->m_nJobType = 1;
    ReceiveJobRequest(request, 0);
}

// Builds both directions of the link between load IDs and groups. If group G has records with IDs
// A, B and A, it awaits the two IDs A and B; AcceptRequest strikes them off as loads arrive. With
// testArea set, records outside this manager's areas are left out.
void CGLPickingHojyuuJM::BuildIDGroupTables(bool testArea) {
    m_listGroupKeys.RemoveAll();
    m_tableIDToGroups.RemoveAll();
    m_tableGroupToIDs.RemoveAll();
    m_tableIDToGroupsAll.RemoveAll();
    const CStringList& keys = m_readerBatchFile.GetKeys();
    for (POSITION p = keys.GetHeadPosition(); p;) {
        const CString group = keys.GetNext(p);
        for (const CBatchFileReader::Record* record : m_readerBatchFile.GetRecords(group)) {
            const CString id = RecordField(*record, kColID);
            if (testArea) {
                const CString location = RecordField(*record, kColLocationA);
                CString area;
                if (IsLocationCode(location)) {
                    // The area is the first pair of the code: 01-02-03-04 belongs to area 01.
                    area = location.Left(2);
                } else {
                    // A location that names no karioki takes no part.
                    auto* karioki = DynamicDownCast<CGLKarioki>(m_pDocument ? m_pDocument->FindElementByName(location)
                                                                            : nullptr);
                    if (!karioki) continue;
                    area = karioki->GetLocationText();
                }
                if (!IsMyArea(area)) continue;
            }
            m_tableIDToGroups.AddUnique(id.c_str(), group);
            m_tableIDToGroupsAll.AddUnique(id.c_str(), group);
            m_tableGroupToIDs.AddUnique(group.c_str(), id);
        }
        CStringList* ids = nullptr;
        // A group whose records were all left out has no entry in the table and so never becomes a
        // group to wait for.
        if (m_tableGroupToIDs.Lookup(group.c_str(), ids)) m_listGroupKeys.AddTail(group);
    }
}

// A picking pattern takes precedence over the picking type. The type then decides by which column
// the file is keyed and which lists are filled; key columns go through m_nColumnMap, so the map
// must be loaded first.
bool CGLPickingHojyuuJM::LoadBatchFile(const CString& path) {
    if (m_pPickingPattern) {
        LoadBatchFileByPattern(path);
        return true;
    }
    const CString& type = m_strPickingType;
    auto read = [&](int column) {
        m_readerBatchFile.Clear();
        return m_readerBatchFile.ReadFile(ModelFilePath(m_pDocument, path), m_nColumnMap[column]);
    };
    if (type == "F1" || type == "F2") {
        read(kColRenzoku);
        CopyKeys(m_readerBatchFile.GetKeys(), m_listGroupKeys);
        // F2 waits for no outside demand: it queues one request per group, so three groups give
        // three requests.
        if (type == "F2")
            for (int n = m_listGroupKeys.GetCount(); n > 0; --n) QueueOwnRequest();
        return true;
    }
    if (type == "F3") {
        read(kColID);
        CopyKeys(m_readerBatchFile.GetKeys(), m_listIDKeys);
        return true;
    }
    // These are the types for which IsIDMatching is true, and AcceptRequest relies on the tables
    // built here.
    if (type == "F4" || type == "F5") {
        read(kColRenzoku);
        BuildIDGroupTables(true);
        return true;
    }
    m_readerBatchFile.Clear();
    return m_readerBatchFile.ReadFile(ModelFilePath(m_pDocument, path), 0) != 0;
}

// Process unit 0 works by group, unit 1 by ID, and unit 2 just reads the records keyed by ID. The
// pattern counts columns from 1 and the reader from 0, hence the -1: column 1 is field 0.
void CGLPickingHojyuuJM::LoadBatchFileByPattern(const CString& path) {
    CPickingPatternInfo& p = *m_pPickingPattern;
    switch (p.m_nProcessUnit) {
    case 0:
        ReadBatchFileFiltered(path, p.m_nColRenzokuSagyouKubun - 1);
        if (p.m_nBatchStart == 2) {
            // The areas were already handed to the filtered read, so no area test is asked for
            // here.
            BuildIDGroupTables(false);
        } else {
            CopyKeys(m_readerBatchFile.GetKeys(), m_listGroupKeys);
            if (p.m_nBatchStart == 1)
                for (int n = m_listGroupKeys.GetCount(); n > 0; --n) QueueOwnRequest();
        }
        break;
    case 1:
        ReadBatchFileFiltered(path, p.m_nColID - 1);
        CopyKeys(m_readerBatchFile.GetKeys(), m_listIDKeys);
        if (p.m_nBatchStart == 1)
            for (int n = m_listIDKeys.GetCount(); n > 0; --n) QueueOwnRequest();
        break;
    case 2: ReadBatchFileFiltered(path, p.m_nColID - 1); break;
    default: break;
    }
}

// Reads with the pattern's filters on area, job request group and item count; without a pattern it
// is a plain read.
int CGLPickingHojyuuJM::ReadBatchFileFiltered(const CString& path, int keyColumn) {
    CPickingPatternInfo* p = m_pPickingPattern;
    m_readerBatchFile.Clear();
    if (!p) return m_readerBatchFile.ReadFile(ModelFilePath(m_pDocument, path), keyColumn);
    CStringList areas(10);
    if (p->m_bLocationAIsTMArea || p->m_bLocationBIsTMArea) {
        GetWorkingAreas(areas);
        // With no usable area there is nothing to compare with, so both area tests are dropped.
        // This writes to the pattern itself and so lasts beyond this read.
        if (areas.IsEmpty() || areas.Find(CString())) p->m_bLocationAIsTMArea = p->m_bLocationBIsTMArea = 0;
    }
    if (m_strJobRequestGroup.IsEmpty()) p->m_bItemIsTMJobRequest = 0;
    return m_readerBatchFile.ReadFileFiltered(ModelFilePath(m_pDocument, path), keyColumn, p->m_bLocationAIsTMArea, p->m_nColLocationA - 1,
                                              p->m_bLocationBIsTMArea, p->m_nColLocationB - 1, &areas,
                                              p->m_bItemIsTMJobRequest, p->m_nTMJobRequestItem - 1,
                                              m_strJobRequestGroup.c_str(), m_pDocument, p->m_nItemMaxCount);
}
