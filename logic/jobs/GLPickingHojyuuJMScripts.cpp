// The picking manager's job scripts: the records a request gets by picking type, the fixed oricon
// script, and the sub-command sections emitted over the records with their @@ names filled in
// (each emission with its own counter suffix) and the picking and delivery lists handed to the
// worker.
#include <cstdlib>
#include <cstring>

#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingInfo.h"
#include "text/TextTokens.h"
#include "wms/DeliveryInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Turns one picking job into command lines for a worker. PrepareJobScript chooses the records and
// passes them to a script builder, which walks the templates in m_listSectionLines and expands
// each line into m_listJobCommands1. The shared counter m_nSectionCounter supplies the suffix of
// the variable names, so the order of the emissions decides which names a line gets. Records stay
// with the reader or the request; the worker is given copies or newly built lists, and a list that
// no line names is freed after the emission. When collecting is on, lines are compiled and moved
// to m_listCollectedCommands.
enum : int {
    kColID = 0,
    kColShiwakeCode = 2,
    kColLocationA = 3,
    kColRenzoku = 4,
    kColPickingTime = 6,
    kColSyouhinCode = 8,
    kColBaraCount = 9,
    kColOuterCount = 10,
    kColSagyouKubun1 = 11,
    kColLocationB = 14,
    kColSyuukeiKubun = 15,
    kColLocationAOrder = 16,
    kColBatchProcessID = 22,
    kColBatchID = 23,
};

const char* const kPickingInfoList = "@@PickingInfoList";
const char* const kDeliverInfoList = "@@DeliverInfoList";
const char* const kRecordList = "@@RecordList";
const char* const kBFRecord = "@@BFRecord";
const char* const kBFRecordData = "@@BFRecordData";
const char* const kBFPos = "@@BFPOS_";

// The cast is unchecked, so a list passed here must hold CStringArrayObject records. The reference
// points into the record itself, and a write through it shows in other lists that hold the same
// record.
CStringArray& Texts(CObject* record) { return static_cast<CStringArrayObject*>(record)->m_texts; }

// A raw entry of a record: "" beyond its end.
CString Entry(const CStringArray& record, int index) {
    // The index is a position in the raw record, not an entry of the column map. A mapped column
    // of -1 therefore reads as empty text too.
    return index >= 0 && index < record.GetSize() ? record[index] : CString();
}

bool StartsWith(const CString& text, const char* prefix) { return text.Find(prefix) == 0; }

// Emptying the list after the deletes means that a second call on the same list does nothing.
void DeleteObjects(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

} // namespace

// ---- Choosing the records -------------------------------------------------------------------------------

int CGLPickingHojyuuJM::PrepareJobScript(CGLElement* worker, const CString& key, CJobInfo* request) {
    // The cases below are tried in order and the first match returns. A result of 1 means the
    // request was dealt with, 0 that no key or record fitted it.
    const CString& type = m_strPickingType;
    // A request that brings its own list goes first, whatever the picking type or pattern. The
    // script runs on deep copies that are freed right after. With the flag set but no list,
    // BuildSectionScript gets an empty list and emits nothing, and the result is still 1.
    if (request && request->m_bHasRecordList) {
        CObList copies{10};
        if (request->m_pRecordList)
            for (CObject* o : *request->m_pRecordList) copies.AddTail(new CStringArrayObject(Texts(o)));
        BuildSectionScript(worker, &copies, key, request);
        DeleteObjects(copies);
        return 1;
    }
    const bool pattern = m_pPickingPattern != nullptr;
    if (!pattern && (type == "F1" || type == "F2")) {
        if (m_listGroupKeys.IsEmpty()) return 0;
        CString group;
        if (type == "F1" && m_nBarcodeWorkRequest == 1) {
            // The barcode must name a group that is still listed, so a second request with the
            // same key gets 0 unless the key is listed twice.
            POSITION at = m_listGroupKeys.Find(key);
            if (!at) return 0;
            m_listGroupKeys.RemoveAt(at);
            group = key;
        } else {
            // Without the barcode rule the next group in list order is taken, whatever key the
            // request carries.
            group = m_listGroupKeys.RemoveHead();
        }
        CObList records{10};
        // The key has left the list by now and is not put back here, even when the group turns out
        // to have no records.
        if (!GetRecordsByKey(records, group)) return 0;
        BuildSectionScript(worker, &records, group, request);
        return 1;
    }
    if (!pattern && type == "F3") {
        // F3 only ticks the ID off its list; no command lines are built on this path.
        POSITION at = m_listIDKeys.Find(key);
        if (!at) return 0;
        m_listIDKeys.RemoveAt(at);
        return 1;
    }
    if (!pattern && (type == "F4" || type == "F5")) {
        // F4 and F5 take the group from the request's split key and use up no list entry, so the
        // same group can be built again. Without a request the key is empty text.
        const CString group = request ? request->m_strSplitKey : CString();
        CObList records{10};
        if (!GetRecordsByKey(records, group)) return 0;
        BuildSectionScript(worker, &records, group, request);
        return 1;
    }
    if (!pattern && type == "D6") {
        CGLElement* oricon =
            request && m_pDocument ? m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName) : nullptr;
        // Without an oricon the text is empty, and FindOriconRecords then rejects each record,
        // because the length of the text is the upper bound for the area number.
        const CString areaText = oricon ? oricon->GetLocationText() : CString();
        CObList records{10};
        CStringList ids{10};
        if (!FindOriconRecords(key, areaText, records, ids)) return 0;
        if (m_bSortRecordsByLocation) SortRecordsByLocation(records);
        BuildOriconScript(worker, &records, &ids, request);
        return 1;
    }
    // The request's own list is passed here without copying, so the emission must leave the
    // records unchanged. With m_bPatternMultiJob set, the request falls through to its single
    // record or to the pattern.
    if (request && request->m_pRecordList && !m_bPatternMultiJob) {
        BuildSectionScript(worker, request->m_pRecordList.get(), CString(), request);
        return 1;
    }
    if (request && request->m_pRecord) {
        // The list only borrows the record; the request goes on owning it.
        CObList one{10};
        one.AddTail(request->m_pRecord.get());
        BuildSectionScript(worker, &one, CString(), request);
        return 1;
    }
    if (pattern) return BuildPatternScript(worker, key, request);
    return 0;
}

// Collects the records whose kColRenzoku entry equals the key and whose area passes both tests.
// The records in out are borrowed from the reader, and ids gets one entry per record, so an ID
// shared by two records appears twice.
bool CGLPickingHojyuuJM::FindOriconRecords(const CString& key, const CString& areaText, CObList& out,
                                           CStringList& ids) {
    for (CObject* o : m_readerBatchFile.GetRecordList()) {
        const CStringArray& record = Texts(o);
        if (RecordField(record, kColRenzoku) != key) continue;
        // The first two characters of the location are read as the area number: "03" gives 3,
        // which needs an areaText of at least three characters and the consent of IsMyArea. Text
        // that is not a number gives 0 and is skipped.
        const CString area = RecordField(record, kColLocationA).Left(2);
        const int n = std::atoi(area.c_str());
        if (n < 1 || n > areaText.GetLength() || !IsMyArea(area)) continue;
        out.AddTail(o);
        ids.AddTail(RecordField(record, kColID));
    }
    return !out.IsEmpty();
}

// An exchange sort that swaps the pointers in place, so the list positions stay valid. For 03, 01,
// 02 the first pass brings 01 to the head and leaves 03, 02 behind it, which the second pass
// swaps. Locations compare as text, so "10" comes before "9".
void CGLPickingHojyuuJM::SortRecordsByLocation(CObList& records) {
    for (POSITION i = records.GetHeadPosition(); i; records.GetNext(i)) {
        POSITION j = i;
        for (records.GetNext(j); j; records.GetNext(j)) {
            CObject*& at = records.GetAt(i);
            CObject*& later = records.GetAt(j);
            if (RecordField(Texts(later), kColLocationA) < RecordField(Texts(at), kColLocationA)) std::swap(at, later);
        }
    }
}

// Adds up a raw column over the records whose raw column 0 equals id, or over all of them for "*".
// Blank or missing entries count as 0 through atof.
double CGLPickingHojyuuJM::SumColumn(CObList& records, int entry, const CString& id) {
    double sum = 0.0;
    for (CObject* o : records) {
        const CStringArray& record = Texts(o);
        if (id == "*" || Entry(record, 0) == id) sum += std::atof(Entry(record, entry).c_str());
    }
    return sum;
}

// The matches are borrowed, not copied. F4 and F5 use this so that records without a location form
// no location group.
void CGLPickingHojyuuJM::CollectNonEmptyRecords(CObList& records, int column, CObList& out) {
    for (CObject* o : records)
        if (!RecordField(Texts(o), column).IsEmpty()) out.AddTail(o);
}

// ---- The fixed oricon script ---------------------------------------------------------------------------

void CGLPickingHojyuuJM::BuildOriconScript(CGLElement* worker, CObList* records, CStringList* keys,
                                           CJobInfo* /*request*/) {
    if (!records || records->IsEmpty()) return;
    // Sections emitted once take their data from the head record, so sorting the list beforehand
    // also changes which record that is.
    CStringArray* first = &Texts(records->GetHead());
    if (m_strPickingType == "D6") {
        // Even sections come out once and odd ones once per record, each emission with a new
        // suffix. With two records, section 0 gets 1, section 1 gets 2 and 3, section 2 gets 4,
        // section 3 gets 5 and 6, and so on up to section 6 with 10.
        m_nSectionCounter = 1;
        for (int s = 0; s <= 6; s += 2) {
            if (s > 0) ++m_nSectionCounter;
            EmitSection(s, records, first, worker);
            if (s < 6) EmitSectionPerRecord(records, first, s + 1, worker);
        }
        return;
    }
    if (m_strPickingType != "D5" || !keys) return;
    // A worker of another class contributes a pick time of 0, and the commands are still written.
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    const float pickTime = man ? man->GetPickTime() : 0.0f;
    CStringList& lines = m_listJobCommands1;
    for (POSITION p = keys->GetHeadPosition(); p;) {
        const CString k = keys->GetNext(p);
        // Raw column 5 is summed over the key's records and the worker's pick time is added once
        // per key: entries of 1.5 and 2 with a pick time of 3 give 6.5.
        const double t = SumColumn(*records, 5, k) + pickTime;
        lines.AddTail("SET_LOG_AT_STARTPOINT,1,GOTO_ORICON");
        lines.AddTail(FormatString("PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,%s,@@Null,%f,2,GET_ORICON_ID",
                                   k.c_str(), t));
    }
    for (CObject* o : *records) {
        const CStringArray& r = Texts(o);
        // Raw column 3 is cut in two: 01-02-03-04 gives STOCK01 from its first two characters and
        // 02-03-04 from its last eight.
        const CString location = Entry(r, 3);
        lines.AddTail("SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT");
        lines.AddTail(FormatString("PICKUP_LOCATION_WITH_TIME_LOG,%s,%s,%d,%s,%f, @@Null, @@Null",
                                   ("STOCK" + location.Left(2)).c_str(), location.Right(8).c_str(), 1,
                                   Entry(r, 0).c_str(), std::atof(Entry(r, 6).c_str())));
    }
    double total = 0.0;
    // One wait covers all keys. Raw column 7 is summed key by key, so a key listed twice adds its
    // records twice.
    for (POSITION p = keys->GetHeadPosition(); p;) total += SumColumn(*records, 7, keys->GetNext(p));
    lines.AddTail(FormatString("WAIT,%f,%s,%s", total, "6", "PIKUP_ORICON"));
    for (POSITION p = keys->GetHeadPosition(); p;) {
        const CString k = keys->GetNext(p);
        lines.AddTail("SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_ORICON");
        lines.AddTail(FormatString("DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG,@@TargetDeviceName1,@@TargetDeviceName2,%s,"
                                   "0.0,8-2,DELIVER_ORICON",
                                   k.c_str()));
    }
    lines.AddTail("REQUEST_NEXT_JOB, @@ThisDeviceName");
}

// ---- The section script ------------------------------------------------------------------------------------

void CGLPickingHojyuuJM::BuildSectionLists(int s, CObList& records, CObList& pickingInfos, CObList& deliveryInfos) {
    // A list no line of the section names would be freed unseen: it is not built.
    const bool valid = s >= 0 && s < kSectionCount;
    // The records passed in decide what the lists hold: one record for a single emission, the
    // whole group for a grouped one. The objects are new and stay with the caller until
    // EmitSectionLines hands them over or frees them.
    if (valid && m_bSectionUsesPickingInfo[s]) BuildPickingInfoList(records, pickingInfos);
    if (valid && m_bSectionUsesDeliverInfo[s]) BuildDeliveryInfoList(records, deliveryInfos);
}

// Emits a section over the groups and raises the counter before each emission. Starting from 1, a
// group of two records and a group of one get the suffixes 2, 3 and 4 with perRecord, or 2 and 3
// without it. The plain flag has an effect only without perRecord.
void CGLPickingHojyuuJM::EmitGroups(int section, CObList* records, CBatchFileReader& groups, bool perRecord,
                                    bool plain, CGLElement* worker) {
    const CStringList& keys = groups.GetKeys();
    for (POSITION p = keys.GetHeadPosition(); p;) {
        CObList group{10};
        // The scratch reader files the caller's records: the emission works on them.
        if (!groups.GetRecordObjects(keys.GetNext(p), group)) continue;
        if (perRecord) {
            for (CObject* o : group) {
                ++m_nSectionCounter;
                CObList pickingInfos{10}, deliveryInfos{10};
                // The lists cover the whole group but are built anew for each record, because
                // every emission hands its lists over or frees them.
                BuildSectionLists(section, group, pickingInfos, deliveryInfos);
                EmitSectionForGroup(section, records, &Texts(o), &pickingInfos, &deliveryInfos, worker);
            }
            continue;
        }
        ++m_nSectionCounter;
        CObList pickingInfos{10}, deliveryInfos{10};
        BuildSectionLists(section, group, pickingInfos, deliveryInfos);
        // The first record stands for the whole group wherever a line asks for @@BFRecord or for
        // its data.
        CStringArray* first = &Texts(group.GetHead());
        if (plain) EmitSectionForGroupPlain(section, records, first, &pickingInfos, &deliveryInfos, worker);
        else EmitSectionForGroup(section, records, first, &pickingInfos, &deliveryInfos, worker);
    }
}

// Both columns are translated through the column map because the reader works on raw positions.
// The keys can be sorted only after the indexing has created them.
void CGLPickingHojyuuJM::GroupRecords(CObList& records, int column, CBatchFileReader& out, bool sortByOrder) {
    // The scratch reader files the records themselves under the column; they outlive it.
    out.IndexRecordsOf(&records, m_nColumnMap[column]);
    if (sortByOrder) out.SortKeysByColumn(m_nColumnMap[kColLocationAOrder]);
}

void CGLPickingHojyuuJM::BuildSectionScript(CGLElement* worker, CObList* records, const CString& /*key*/,
                                            CJobInfo* request) {
    if (!records || records->IsEmpty()) return;
    // A pattern takes over unless the request's detail type is 1. Without a request the section
    // order below applies even when a pattern is set.
    if (m_pPickingPattern && request && request->m_nJobDetailType != 1) {
        BuildPatternSections(records, worker, m_pPickingPattern);
        return;
    }
    CStringArray* first = &Texts(records->GetHead());
    m_nSectionCounter = 1;
    const CString& type = m_strPickingType;
    // With two records, section 0 gets suffix 1, section 1 gets 2 and 3, section 2 gets 4 and 5,
    // and section 3 gets 6. The counter is raised by hand before section 3 because EmitSection
    // leaves it alone.
    if (type == "F1" || type == "F2") {
        EmitSection(0, records, first, worker);
        EmitSectionPerRecord(records, first, 1, worker);
        EmitSectionPerRecordPlain(records, first, 2, worker);
        ++m_nSectionCounter;
        EmitSection(3, records, first, worker);
        return;
    }
    if (type == "F4" || type == "F5") {
        const bool f4 = type == "F4";
        // Records without a location drop out of the location groups only; the grouping by ID
        // still uses the full list.
        CObList located{10};
        CollectNonEmptyRecords(*records, kColLocationA, located);
        CBatchFileReader byLocation, byID;
        GroupRecords(located, kColLocationA, byLocation, m_bSortRecordsByLocation != 0);
        GroupRecords(*records, kColID, byID, false);
        EmitSection(0, records, first, worker);
        if (f4) {
            // Section 1 comes out for each located record, location by location, and section 2
            // once per ID. The latter is plain, so when collecting is on its lines wait and are
            // compiled together with those of section 3.
            EmitGroups(1, records, byLocation, true, false, worker);
            EmitGroups(2, records, byID, false, true, worker);
            ++m_nSectionCounter;
            EmitSection(3, records, first, worker);
            return;
        }
        // Sections 1, 3 and 5 do not raise the counter and reuse the last suffix. With two records
        // at one location and under two IDs, sections 0 and 1 use 1, section 2 uses 2 and 3,
        // section 3 uses 3, section 4 uses 4 and 5, section 5 uses 5, section 6 uses 6 and 7, and
        // section 7 uses 8.
        EmitSection(1, records, first, worker);
        EmitGroups(2, records, byLocation, true, false, worker);
        EmitSection(3, records, first, worker);
        EmitGroups(4, records, byID, false, false, worker);
        EmitSection(5, records, first, worker);
        EmitGroups(6, records, byID, false, true, worker);
        ++m_nSectionCounter;
        EmitSection(7, records, first, worker);
        return;
    }
    for (int s = 0; s < kSectionCount; ++s) {
        // The remaining types run through the whole section table. The per-record emission ends on
        // the suffix of its last record, so the extra step gives the next even section a suffix of
        // its own.
        if (s % 2) {
            EmitSectionPerRecord(records, first, s, worker);
            ++m_nSectionCounter;
        } else {
            EmitSection(s, records, first, worker);
        }
    }
}

// Emits a section once under the current counter, which the caller has to raise. The picking and
// delivery lists come from the given record alone, while @@RecordList still receives all of
// records.
void CGLPickingHojyuuJM::EmitSection(int s, CObList* records, CStringArray* record, CGLElement* worker) {
    // The copy lives on the stack and the list below only borrows it, so that list must not be
    // passed to DeleteObjects.
    CStringArrayObject holder;
    holder.m_texts.Copy(*record);
    CObList one{10};
    one.AddTail(&holder);
    CObList pickingInfos{10}, deliveryInfos{10};
    BuildSectionLists(s, one, pickingInfos, deliveryInfos);
    EmitSectionLines(s, records, record, &pickingInfos, &deliveryInfos, worker, &one, true);
}

void CGLPickingHojyuuJM::EmitSectionForGroup(int s, CObList* records, CStringArray* record, CObList* pickingInfos,
                                             CObList* deliveryInfos, CGLElement* worker) {
    EmitSectionLines(s, records, record, pickingInfos, deliveryInfos, worker, nullptr, true);
}

// Skips the collecting step, so the lines stay in m_listJobCommands1 until a later emission
// collects them or the caller uses them.
void CGLPickingHojyuuJM::EmitSectionForGroupPlain(int s, CObList* records, CStringArray* record,
                                                  CObList* pickingInfos, CObList* deliveryInfos,
                                                  CGLElement* worker) {
    EmitSectionLines(s, records, record, pickingInfos, deliveryInfos, worker, nullptr, false);
}

void CGLPickingHojyuuJM::EmitSectionLines(int s, CObList* records, CStringArray* record, CObList* pickingInfos,
                                          CObList* deliveryInfos, CGLElement* worker, CObList* oneRecord,
                                          bool collect) {
    if (s < 0 || s >= kSectionCount) return;
    // The flags last for one emission: the first line that names a list hands it over, and later
    // lines only repeat its name.
    int pickingUsed = 0, deliveryUsed = 0, recordUsed = 0, recordListUsed = 0;
    for (POSITION p = m_listSectionLines[s].GetHeadPosition(); p;) {
        const CString line = m_listSectionLines[s].GetNext(p);
        // A result of 0 means the line was not touched and goes out as it stands; 1 means its
        // expansion was added or the line was left out.
        if (!ExpandSectionLine(line, records, record, pickingInfos, pickingUsed, deliveryInfos, deliveryUsed, worker,
                               recordUsed, oneRecord, recordListUsed))
            m_listJobCommands1.AddTail(line);
    }
    // Lists no line handed over are freed here.
    if (!pickingUsed && pickingInfos) DeleteObjects(*pickingInfos);
    if (!deliveryUsed && deliveryInfos) DeleteObjects(*deliveryInfos);
    // Collecting takes everything in m_listJobCommands1, including lines left by earlier plain
    // emissions, and compiles it with the variables of this record. In the F1 order the lines of
    // section 2 are thus compiled along with section 3, under the first record.
    if (collect && (m_bShotAndPickingActive || m_bKVTKarikonJob)) CollectCompiledLines(record);
}

// The record's values are bound before the variable map is built, and the map is built before the
// lines are compiled. Emptying the list at the end keeps the next emission from collecting the
// same lines twice.
void CGLPickingHojyuuJM::CollectCompiledLines(CStringArray* record) {
    if (record) BindRecordVariables(*record);
    BuildVariableMap();
    CompileCommands(m_listJobCommands1, false, false);
    for (POSITION p = m_listJobCommands1.GetHeadPosition(); p;)
        m_listCollectedCommands.AddTail(m_listJobCommands1.GetNext(p));
    m_listJobCommands1.RemoveAll();
}

void CGLPickingHojyuuJM::BindRecordVariables(const CStringArray& record) {
    // The request columns the manager wrote into the record, each only when the record has it.
    auto bind = [&](CString& variable, int column) {
        // A missing column leaves the variable with the value of an earlier record, whereas a
        // column that is present but blank clears it.
        const int index = m_nColumnMap[column];
        if (index >= 0 && index < record.GetSize()) variable = record[index];
    };
    bind(m_strJobRequestDeviceName, 18);
    bind(m_strLocation, 19);
    bind(m_strTrueRequestDeviceName, 20);
    bind(m_strReserveDeviceName1, 21);
    bind(m_strPickupChildLevel, 27);
    bind(m_strJobBatchID, kColBatchID);
    // Both calls take the device name bound just above, so they have to follow it.
    BindCodesFromElement(m_strTrueRequestDeviceName);
    BindSizesFromElement(m_strTrueRequestDeviceName);
}

// Raises the counter before each record: from 4, two records get 5 and 6, and the counter stays at
// 6. Unlike the grouped form, the lists cover just the one record.
void CGLPickingHojyuuJM::EmitPerRecord(CObList* records, int s, bool plain, CGLElement* worker) {
    for (CObject* o : *records) {
        ++m_nSectionCounter;
        CObList one{10};
        one.AddTail(o);
        CObList pickingInfos{10}, deliveryInfos{10};
        BuildSectionLists(s, one, pickingInfos, deliveryInfos);
        EmitSectionLines(s, records, &Texts(o), &pickingInfos, &deliveryInfos, worker, nullptr, !plain);
    }
}

void CGLPickingHojyuuJM::EmitSectionPerRecord(CObList* records, CStringArray* /*record*/, int s,
                                              CGLElement* worker) {
    EmitPerRecord(records, s, false, worker);
}

void CGLPickingHojyuuJM::EmitSectionPerRecordPlain(CObList* records, CStringArray* /*record*/, int s,
                                                   CGLElement* worker) {
    EmitPerRecord(records, s, true, worker);
}

// ---- One section line ---------------------------------------------------------------------------------------

CString CGLPickingHojyuuJM::JobVariable(const char* name) {
    // An unknown name gives empty text, and the names built from it then lack their first part.
    CString value;
    m_mapJobVariables.Lookup(name, value);
    return value;
}

const CGLPickingHojyuuJM::SplitSectionLine& CGLPickingHojyuuJM::SplitOnce(const CString& line) {
    constexpr size_t kKeptLines = 256;
    // Keeps each line's split result under the line's text. At 256 entries a new line clears the
    // whole cache first, so a returned reference must not be kept across another call.
    if (m_splitSectionLines.size() >= kKeptLines && !m_splitSectionLines.count(line.str())) m_splitSectionLines.clear();
    auto [at, added] = m_splitSectionLines.try_emplace(line.str());
    if (added) SplitCommandAndArguments(line, ",", at->second.keyword, at->second.arguments);
    return at->second;
}

// Rewrites one template line and adds the result to m_listJobCommands1. The script text carries
// only names; the objects behind them go to the worker separately, and the Used arguments, shared
// by the lines of one emission, keep that to once per list.
int CGLPickingHojyuuJM::ExpandSectionLine(const CString& line, CObList* records, CStringArray* record,
                                          CObList* pickingInfos, int& pickingUsed, CObList* deliveryInfos,
                                          int& deliveryUsed, CGLElement* worker, int& recordUsed,
                                          CObList* /*oneRecord*/, int& recordListUsed) {
    const SplitSectionLine& split = SplitOnce(line);
    const CString& keyword = split.keyword;
    const CStringArray& arguments = split.arguments;
    const int n = m_nSectionCounter;
    auto listName = [&](const CString& a) { return JobVariable(a.c_str()) + FormatString("_%d", n); };
    // Keeps whatever follows the prefix: with @@BFRecordData mapped to Data and a counter of 3,
    // @@BFRecordData2 becomes Data2_3.
    auto dataName = [&](const CString& a) {
        return JobVariable(kBFRecordData) + a.Mid(int(strlen(kBFRecordData))) + FormatString("_%d", n);
    };
    if (keyword == "GET_BATCH_RECORD_DATA") {
        // Returning 0 leaves the line to the caller, which adds it unchanged.
        if (arguments.GetSize() < 4 || arguments[0] != kBFRecord) return 0;
        const CString& position = arguments[1];
        const CString& dataType = arguments[2];
        const CString& data = arguments[3];
        int p = std::atoi(position.c_str());
        CString mapped;
        if (position.GetLength() > 6 && StartsWith(position, kBFPos) && m_mapJobVariables.Lookup(position, mapped)) {
            // The job variable holds an entry number of the column map, not a raw position: 9
            // leads to m_nColumnMap[9]. A number outside the map gives -1, which Entry reads as
            // empty text.
            const int logical = std::atoi(mapped.c_str());
            p = logical >= 0 && logical < kPickingColumnCount ? m_nColumnMap[logical] : -1;
        }
        CString name;
        if (data == kPickingInfoList || data == kDeliverInfoList || data == kRecordList) name = listName(data);
        else if (StartsWith(data, kBFRecordData)) name = dataName(data);
        else {
            // Data of another kind names no variable: nothing is emitted.
            LogScriptEvent("GET_BATCH_RECORD_DATA without a record variable: " + line);
            return 1;
        }
        const char* command = dataType == "STRING" ? "SET_VALUE"
                              : dataType == "INT"  ? "SET_INT_VALUE"
                              : dataType == "FLOAT" ? "SET_FLOAT_VALUE"
                              : dataType == "BOOL" ? "SET_BOOL_VALUE"
                                                   : nullptr;
        // Type names must match exactly, so a lower-case int ends up here. The line is logged and
        // left out, and 1 is returned so that the caller does not add the raw text.
        if (!command) {
            LogScriptEvent("GET_BATCH_RECORD_DATA with an unknown data type: " + line);
            return 1;
        }
        // With @@BFRecordData mapped to Data, a counter of 3, the type INT, the target
        // @@BFRecordData1 and 12 in the column, the line becomes SET_INT_VALUE,Data1_3,12.
        m_listJobCommands1.AddTail(CString(command) + "," + name + "," + (record ? Entry(*record, p) : CString()));
        return 1;
    }
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    CString out = keyword;
    for (const CString& a : arguments) {
        if (a == kPickingInfoList || a == kDeliverInfoList || a == kRecordList || a == kBFRecord) {
            const CString name = JobVariable(a.c_str()) + FormatString("%d", n);
            out += "," + name;
            if (a == kPickingInfoList && !pickingUsed) {
                pickingUsed = 1;
                if (pickingInfos) HandListToWorker(man, name, *pickingInfos);
            } else if (a == kDeliverInfoList && !deliveryUsed) {
                deliveryUsed = 1;
                if (deliveryInfos) HandListToWorker(man, name, *deliveryInfos);
            } else if (a == kRecordList && !recordListUsed) {
                recordListUsed = 1;
                // The records belong to the caller and HandListToWorker gives its objects away, so
                // it is passed copies.
                CObList copies{10};
                if (records) AppendRecordCopies(*records, copies);
                HandListToWorker(man, name, copies);
            } else if (a == kBFRecord && !recordUsed) {
                recordUsed = 1;
                auto* copy = new CStringArrayObject;
                if (record) copy->m_texts.Copy(*record);
                // Pads the copy so that the batch ID column exists before it is filled: mapped to
                // position 23, it needs 24 entries.
                const int size = m_nColumnMap[kColBatchID] + 1;
                while (copy->m_texts.GetSize() < size) copy->m_texts.Add(CString());
                SetRecordField(copy->m_texts, kColBatchProcessID, m_strBatchProcessID);
                // The batch process ID is overwritten in any case, but a batch ID already in the
                // record is kept.
                if (RecordField(copy->m_texts, kColBatchID).IsEmpty())
                    SetRecordField(copy->m_texts, kColBatchID, m_strCurrentBatchKey);
                // The copy goes to the worker; without one it is freed here, and the script line
                // still carries the name.
                if (man) man->SetVariableObject(name, copy);
                else delete copy;
            }
            continue;
        }
        if (StartsWith(a, kBFRecordData)) {
            out += "," + dataName(a);
            continue;
        }
        if (a.GetLength() > 6 && StartsWith(a, kBFPos)) {
            CString mapped;
            if (m_mapJobVariables.Lookup(a, mapped)) {
                // Other commands receive the raw column position as text, not the value that the
                // record holds there.
                const int logical = std::atoi(mapped.c_str());
                out += FormatString(",%d", logical >= 0 && logical < kPickingColumnCount ? m_nColumnMap[logical] : -1);
            }
            continue;
        }
        out += "," + a;
    }
    m_listJobCommands1.AddTail(out);
    return 1;
}

// Gives the objects to the worker under the given name, or deletes them when there is no worker
// that takes lists. In both cases objects is empty on return.
void CGLPickingHojyuuJM::HandListToWorker(CGLInstructionListMan* worker, const CString& name, CObList& objects) {
    if (!worker) {
        DeleteObjects(objects);
        return;
    }
    auto* list = new CObListObject;
    for (CObject* o : objects) list->m_objects.AddTail(o);
    // Clears the caller's list so that a later DeleteObjects on it cannot free what the worker now
    // holds.
    objects.RemoveAll();
    worker->SetObjectVariable(name, list);
}

void CGLPickingHojyuuJM::AppendRecordCopies(CObList& records, CObList& out) {
    for (CObject* o : records) out.AddTail(new CStringArrayObject(Texts(o)));
}

// Without a document the message is dropped silently.
void CGLPickingHojyuuJM::LogScriptEvent(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
}

// ---- Picking and delivery lists -------------------------------------------------------------------------------

void CGLPickingHojyuuJM::BuildPickingInfoList(CObList& records, CObList& out) {
    // Entries follow the order of the records, and blank counts and times become 0 through atoi
    // and atof.
    for (CObject* o : records) {
        const CStringArray& r = Texts(o);
        auto* info = new CPickingInfo;
        info->SetValuesByName("ALL", RecordField(r, kColLocationA), RecordField(r, kColSyouhinCode),
                              std::atoi(RecordField(r, kColBaraCount).c_str()), 0,
                              std::atoi(RecordField(r, kColOuterCount).c_str()), RecordField(r, kColID), CString(),
                              CString(), CString(), static_cast<float>(std::atof(RecordField(r, kColPickingTime).c_str())),
                              RecordField(r, kColSagyouKubun1), RecordField(r, kColSagyouKubun1 + 1),
                              RecordField(r, kColSagyouKubun1 + 2), RecordField(r, kColShiwakeCode));
        out.AddTail(info);
    }
}

void CGLPickingHojyuuJM::BuildDeliveryInfoList(CObList& records, CObList& out) {
    for (CObject* o : records) {
        const CStringArray& r = Texts(o);
        auto has = [&](int column) {
            const int index = m_nColumnMap[column];
            return index >= 0 && index < r.GetSize();
        };
        // Only the presence of the columns is tested, so a blank count passes and becomes 0. A
        // record too short for one of the four gives no entry, and this list can therefore be
        // shorter than the picking list.
        if (!has(kColSyouhinCode) || !has(kColBaraCount) || !has(kColOuterCount) || !has(kColID)) continue;
        auto* info = new CDeliveryInfo;
        info->SetValues(RecordField(r, kColLocationA), RecordField(r, kColLocationB), CString(),
                        RecordField(r, kColSyouhinCode), std::atoi(RecordField(r, kColBaraCount).c_str()), 0,
                        std::atoi(RecordField(r, kColOuterCount).c_str()), RecordField(r, kColID),
                        RecordField(r, kColSagyouKubun1), RecordField(r, kColSagyouKubun1 + 1),
                        RecordField(r, kColSagyouKubun1 + 2), RecordField(r, kColSyuukeiKubun));
        // Each entry goes to the head, so records 1, 2, 3 come out as 3, 2, 1, the reverse of the
        // picking list.
        out.AddHead(info);
    }
}
