// The picking manager with a picking pattern: the records a request gets by the pattern's
// processing unit and batch start (with the repeat mode of its batch end and its multi-job
// choice), and the first ten sub-command sections emitted over the records as each section sorts,
// clears, selects and groups them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "logic/picking/PickingPatternSectionInfo.h"

namespace {

// These index m_nColumnMap rather than a record directly; the map's value is the entry in the
// record, as the padding in TakeRecordsForKey shows.
enum : int { kColRequester = 18, kColRequestLocation = 19, kColLoadName = 20, kColReserveDevice = 21 };
// The section loop indexes m_Sections, m_listSectionLines and both section flag arrays up to this
// count, so each of them must hold at least ten elements.
constexpr int kPatternSectionCount = 10;

// The cast is unchecked, so only record objects may come here, never the CObListObject groups made
// by GroupRuns. The reference is to the record's own array, so writing through it changes the
// record.
CStringArray& Texts(CObject* record) { return static_cast<CStringArrayObject*>(record)->m_texts; }

// A raw entry: "" for an entry the record lacks (a column of none is -1 or less).
const CString& Entry(const CStringArray& record, int index) {
    // Static because callers keep references and pointers to it: SortBySectionKeys holds the
    // address of the result through the whole sort.
    static const CString empty;
    return index >= 0 && index < record.GetSize() ? record[index] : empty;
}

// The 0-based entry of a section's sort key (-1 or less: none) and whether it compares as a number.
struct SortKey {
    int entry = -1;
    int numeric = 0;
    bool set = false;
};

SortKey SectionKey(const CPickingPatternSectionInfo& section, int index, const CPickingPatternInfo& pattern) {
    SortKey key;
    key.set = (index == 1 ? section.m_nSortKey1 : section.m_nSortKey2) != 0;
    // Columns are 1-based, entries 0-based. Column 3 becomes entry 2, and column 0 becomes -1,
    // which Entry reads as an empty text.
    key.entry = section.GetSortKeyColumn(index, pattern, key.numeric) - 1;
    return key;
}

void DeleteObjects(CObList& list) {
    // Use this only on a list that owns its objects. The list is emptied afterwards so that no
    // deleted pointer stays in it.
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

} // namespace

bool CGLPickingHojyuuJM::IsLess(const CString& a, const CString& b, int numeric) {
    // atoi reads leading digits and gives 0 for text without a number. As numbers "9" comes before
    // "10"; as text "10" comes before "9".
    return numeric ? std::atoi(a.c_str()) < std::atoi(b.c_str()) : a < b;
}

bool CGLPickingHojyuuJM::IsEqualKey(const CString& a, const CString& b, int numeric) {
    // As numbers "007" and "7" are equal, and so are "abc" and "0"; as text both pairs differ.
    return numeric ? std::atoi(a.c_str()) == std::atoi(b.c_str()) : a == b;
}

// ---- Records for a request -------------------------------------------------------------------------------

int CGLPickingHojyuuJM::BuildPatternScript(CGLElement* worker, const CString& key, CJobInfo* request) {
    if (!m_pPickingPattern) return 0;
    const CPickingPatternInfo& p = *m_pPickingPattern;
    CObList out{10};
    // The script gets the key the records were taken by, which for a take from the head differs
    // from the key argument. The result is 1 once records were found, whatever the section script
    // does.
    auto build = [&](const CString& k) {
        BuildSectionScript(worker, &out, k, request);
        return 1;
    };
    switch (p.m_nProcessUnit) {
    case 0:
        if (p.m_nBatchStart == 2) {
            // This start goes by the split key of the request and touches no key list, so nothing
            // is consumed here.
            const CString group = request ? request->m_strSplitKey : CString();
            if (!GetRecordsByKey(out, group)) return 0;
            return build(group);
        }
        if (p.m_nBatchStart == 3) {
            // The key must still be waiting in the list. In multi-job mode this check remains,
            // although the records are then chosen by the barcodes of the request's loads.
            if (m_listGroupKeys.IsEmpty() || !m_listGroupKeys.Find(key)) return 0;
            if (!TakeRecordsForKey(out, key, &m_listGroupKeys, 0, 0, request)) return 0;
            return build(key);
        }
        if (p.m_nBatchStart == 0 || p.m_nBatchStart == 1) {
            if (m_listGroupKeys.IsEmpty()) return 0;
            // The head is copied before the take, because TakeHeadKey removes it and GetHead would
            // then give the next key. In multi-job mode several keys may be taken, and the script
            // still gets the first.
            const CString head = m_listGroupKeys.GetHead();
            if (!TakeRecordsForKey(out, key, &m_listGroupKeys, 1, 0, request)) return 0;
            return build(head);
        }
        return 0;
    case 1:
        if (m_listIDKeys.IsEmpty()) return 0;
        if (p.m_nBatchStart == 0 || p.m_nBatchStart == 1) {
            const CString head = m_listIDKeys.GetHead();
            if (!TakeRecordsForKey(out, key, &m_listIDKeys, 1, 1, request)) return 0;
            return build(head);
        }
        // Here start 2 takes the given key out of the ID list, unlike unit 0, where it reads the
        // split key. TakeRecordsForKey itself returns 0 when the key is not listed.
        if (p.m_nBatchStart == 2) {
            if (!TakeRecordsForKey(out, key, &m_listIDKeys, 0, 1, request)) return 0;
            return build(key);
        }
        return 0;
    case 2: {
        // The load's location text narrows the record search, so a request, a document and a load
        // found by name are all needed; otherwise the result is 0.
        CGLElement* load =
            request && m_pDocument ? m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName) : nullptr;
        if (!load) return 0;
        CStringList ids{10};
        if (!FindOriconRecords(key, load->GetLocationText(), out, ids)) return 0;
        return build(key);
    }
    default: return 0;
    }
}

// The list must not be empty; the callers check that before each take.
CString CGLPickingHojyuuJM::TakeHeadKey(CStringList* keys) {
    const CString k = keys->RemoveHead();
    if (m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1) {
        // In repeat mode a taken key is parked first and the list refilled after, so the last key
        // taken is part of the refill. With keys A and B: taking A leaves B, taking B empties the
        // list, and it becomes A, B again.
        m_listConsumedKeys.AddTail(k);
        if (keys->IsEmpty()) RefillKeyList(keys);
        if (m_pPickingPattern->m_nBatchStart == 1) QueueOwnRequest();
    }
    return k;
}

int CGLPickingHojyuuJM::TakeRecordsForKey(CObList& out, const CString& key, CStringList* keys, int takeHead,
                                          int /*idUnit*/, CJobInfo* request) {
    if (!keys) return 0;
    const bool repeat = m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1;
    if (!m_bPatternMultiJob) {
        // A take from the head ignores the key argument: the list's order decides.
        if (takeHead) {
            if (keys->IsEmpty()) return 0;
            return GetRecordsByKey(out, TakeHeadKey(keys));
        }
        POSITION at = keys->Find(key);
        if (!at) return 0;
        // Without repeat the key is used up before its records are read, so it stays gone even if
        // none are found. With repeat it keeps its place and never passes through the consumed
        // list.
        if (!repeat) keys->RemoveAt(at);
        return GetRecordsByKey(out, key);
    }
    CStringList pairedKeys{10};
    CObList pairedRecords{10};
    if (!SelectRecordsForMultiJob(keys, takeHead, request ? request->m_pRecordList.get() : nullptr, pairedKeys,
                                  pairedRecords))
        return 0;
    // Both lists were filled in pairs, so walking them in step keeps each key with its request
    // record.
    POSITION pr = pairedRecords.GetHeadPosition();
    for (POSITION pk = pairedKeys.GetHeadPosition(); pk && pr;) {
        const CString k = pairedKeys.GetNext(pk);
        // The request record is read before the key's records are looked up, so a key without
        // records still moves both lists on and later pairs stay aligned.
        const CStringArray& source = Texts(pairedRecords.GetNext(pr));
        CObList group{10};
        if (!GetRecordsByKey(group, k)) continue;
        for (CObject* o : group) {
            CStringArray& record = Texts(o);
            // The mapped value is an entry number, so the size needed is one more: entry 7 needs 8
            // entries. Shorter records are padded with empty texts, longer ones are left as they
            // are.
            const int size = m_nColumnMap[kColReserveDevice] + 1;
            while (record.GetSize() < size) record.Add(CString());
            // These four values come from the paired request record, so records of different keys
            // in one batch each carry the data of their own load.
            for (int column : {kColRequester, kColRequestLocation, kColLoadName, kColReserveDevice})
                SetRecordField(record, column, RecordField(source, column));
            out.AddTail(o);
        }
    }
    return out.IsEmpty() ? 0 : 1;
}

// Pairs each request record with at most one key and stops when the keys run out. Three request
// records and keys A, B give two pairs when taking heads; in repeat mode the refill gives three:
// A, B, A.
int CGLPickingHojyuuJM::SelectRecordsForMultiJob(CStringList* keys, int takeHead, CObList* requestRecords,
                                                 CStringList& pairedKeys, CObList& pairedRecords) {
    if (!keys || !requestRecords || requestRecords->IsEmpty()) return 0;
    const bool repeat = m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1;
    for (CObject* s : *requestRecords) {
        if (keys->IsEmpty()) break;
        if (takeHead) {
            // Pairing is purely by order here; the request record's contents are not looked at.
            pairedKeys.AddTail(TakeHeadKey(keys));
            pairedRecords.AddTail(s);
            continue;
        }
        // The barcode of the load named in the request record is the key to look for. An unknown
        // load or an unlisted barcode skips that record and uses up no key.
        CGLElement* load = m_pDocument ? m_pDocument->FindElementByName(RecordField(Texts(s), kColLoadName)) : nullptr;
        if (!load) continue;
        const CString barcode = load->GetBarcode();
        POSITION at = keys->Find(barcode);
        if (!at) continue;
        // Removing the key keeps a second request record with the same barcode from pairing again,
        // unless the key is listed twice.
        if (!repeat) keys->RemoveAt(at);
        pairedKeys.AddTail(barcode);
        pairedRecords.AddTail(s);
    }
    return pairedKeys.IsEmpty() ? 0 : 1;
}

void CGLPickingHojyuuJM::RefillKeyList(CStringList* keys) {
    // Keys return in the order they were taken. Clearing the parked list afterwards keeps them
    // from coming back twice at the next refill.
    for (POSITION p = m_listConsumedKeys.GetHeadPosition(); p;) keys->AddTail(m_listConsumedKeys.GetNext(p));
    m_listConsumedKeys.RemoveAll();
}

// ---- Sections -----------------------------------------------------------------------------------------------

void CGLPickingHojyuuJM::BuildPatternSections(CObList* records, CGLElement* worker, CPickingPatternInfo* pattern) {
    if (!records || !pattern) return;
    // Set once per pattern, not per section: the count runs on through all ten sections.
    m_nSectionCounter = 1;
    for (int i = 0; i < kPatternSectionCount; ++i) {
        const CPickingPatternSectionInfo& section = pattern->m_Sections[i];
        // A section without lines emits nothing: only its counter runs on, once a record (sorting
        // changes no count; the rules that do are applied as usual).
        if (m_listSectionLines[i].IsEmpty() && !m_bPatternMultiJob && !section.HasClearRule() &&
            !section.HasSelectRule() && !section.HasArrangeRule()) {
            m_nSectionCounter += records->GetCount();
            continue;
        }
        CObList list{10};
        // Each section works on its own list of the same records, since emission empties it and
        // the next section must start from the full set again.
        for (CObject* o : *records) list.AddTail(o);
        bool grouped = false;
        // A step reads the list and fills a new one that replaces it, so a step that passes
        // nothing on leaves the section empty.
        auto step = [&](void (CGLPickingHojyuuJM::*fn)(CObList&, CObList&, CPickingPatternInfo*, int)) {
            CObList next{10};
            (this->*fn)(list, next, pattern, i);
            list.RemoveAll();
            for (CObject* o : next) list.AddTail(o);
        };
        // The order matters: selection compares neighbours and so needs sorted records, and
        // grouping comes last because it turns the list from records into groups, which the other
        // steps cannot read.
        if (section.HasSortKey()) step(&CGLPickingHojyuuJM::SortBySectionKeys);
        if (section.HasClearRule()) step(&CGLPickingHojyuuJM::ClearRecordsBySection);
        if (section.HasSelectRule()) step(&CGLPickingHojyuuJM::SelectRecordsBySection);
        if (section.HasArrangeRule()) {
            step(&CGLPickingHojyuuJM::GroupForSection);
            grouped = true;
        }
        EmitPatternSection(&m_listSectionLines[i], m_bSectionUsesPickingInfo[i], m_bSectionUsesDeliverInfo[i], &list,
                           grouped ? 1 : 0, worker);
        // Groups that were not emitted (none, normally) go with the section.
        if (grouped) DeleteObjects(list);
    }
}

void CGLPickingHojyuuJM::SortBySectionKeys(CObList& in, CObList& out, CPickingPatternInfo* pattern, int i) {
    const CPickingPatternSectionInfo& section = pattern->m_Sections[i];
    const SortKey k1 = SectionKey(section, 1, *pattern), k2 = SectionKey(section, 2, *pattern);
    // Each record's keys are read once (a number key parsed once); the comparisons use them as IsLess
    // and IsEqualKey would.
    struct Keyed {
        CObject* record;
        // These point into the records or to the shared empty text, so no record may change while
        // the sort runs.
        const CString* text1;
        const CString* text2;
        int number1;
        int number2;
    };
    std::vector<Keyed> records;
    records.reserve(size_t(in.GetCount()));
    for (CObject* o : in) {
        const CString& t1 = Entry(Texts(o), k1.entry);
        const CString& t2 = Entry(Texts(o), k2.entry);
        records.push_back({o, &t1, &t2, k1.numeric ? std::atoi(t1.c_str()) : 0, k2.numeric ? std::atoi(t2.c_str()) : 0});
    }
    auto compare = [](const CString* a, const CString* b, int na, int nb, int numeric) {
        if (numeric) return na < nb ? -1 : (nb < na ? 1 : 0);
        return *a < *b ? -1 : (*b < *a ? 1 : 0);
    };
    // A stable sort: records of equal keys keep their order, as an insertion after the last equal one.
    std::stable_sort(records.begin(), records.end(), [&](const Keyed& a, const Keyed& b) {
        const int first = compare(a.text1, b.text1, a.number1, b.number1, k1.numeric);
        // The second key only breaks ties of the first. (2,b), (1,z), (2,a) becomes (1,z), (2,a),
        // (2,b).
        if (first != 0 || !k2.set) return first < 0;
        return compare(a.text2, b.text2, a.number2, b.number2, k2.numeric) < 0;
    });
    for (const Keyed& k : records) out.AddTail(k.record);
}

void CGLPickingHojyuuJM::ClearRecordsBySection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int i) {
    const int rule = pattern->m_Sections[i].m_nClearRule;
    if (rule == 1 || rule == 2) {
        // With column 0 the entry is -1 and every record is dropped.
        const int entry = (rule == 1 ? pattern->m_nColLocationA : pattern->m_nColLocationB) - 1;
        for (CObject* o : in) {
            const CStringArray& record = Texts(o);
            if (entry < 0 || entry >= record.GetSize()) continue;
            // Trimming is done on a copy, so the record keeps its spaces. An entry of blanks alone
            // counts as empty and drops the record.
            CString value = record[entry];
            if (!value.Trim().IsEmpty()) out.AddTail(o);
        }
        return;
    }
    if (rule != 3) return;
    // The first of each set of identical records stays (same entries, compared as text).
    std::unordered_set<std::string> seen;
    for (CObject* o : in) {
        const CStringArray& record = Texts(o);
        // The entry count and each entry's length go into the joined text so that different
        // records cannot join alike: "ab", "c" gives 2:ab and 1:c, while "a", "bc" gives 1:a and
        // 2:bc.
        std::string joined = std::to_string(record.GetSize());
        for (int k = 0; k < record.GetSize(); ++k) {
            joined += '\x1f';
            joined += std::to_string(record[k].GetLength()) + ':' + record[k].str();
        }
        if (seen.insert(joined).second) out.AddTail(o);
    }
}

// Returns 1 if the list holds a record with the same number of entries and equal texts throughout.
// The list must hold records, not groups.
int CGLPickingHojyuuJM::IsSameRecord(CStringArray* record, CObList* list) {
    for (CObject* o : *list) {
        const CStringArray& other = Texts(o);
        if (other.GetSize() != record->GetSize()) continue;
        bool same = true;
        for (int k = 0; same && k < other.GetSize(); ++k) same = other[k] == (*record)[k];
        if (same) return 1;
    }
    return 0;
}

void CGLPickingHojyuuJM::SelectRecordsBySection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int i) {
    const CPickingPatternSectionInfo& section = pattern->m_Sections[i];
    const int rule = section.m_nSelectRule;
    if (rule < 1 || rule > 3 || in.IsEmpty()) return;
    const SortKey k1 = SectionKey(section, 1, *pattern), k2 = SectionKey(section, 2, *pattern);
    // The last record kept is the one compared against. Rule 1 keeps just the first record, rule 2
    // one for each change of the first key, rule 3 one for each change of either key. Keys A, A,
    // B, A under rule 2 keep A, B, A, so only neighbours are merged.
    CObject* last = nullptr;
    for (CObject* o : in) {
        if (!last) {
            out.AddTail(last = o);
            if (rule == 1) return;
            continue;
        }
        // Always compared as text, the order columns too.
        bool differs = Entry(Texts(o), k1.entry) != Entry(Texts(last), k1.entry);
        if (rule == 3) differs = differs || Entry(Texts(o), k2.entry) != Entry(Texts(last), k2.entry);
        if (differs) out.AddTail(last = o);
    }
}

void CGLPickingHojyuuJM::GroupForSection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int i) {
    const CPickingPatternSectionInfo& section = pattern->m_Sections[i];
    // Column 0 becomes entry -1 in the calls below, which reads as an empty text for every record,
    // so the records of a run all fall into one group.
    int column = 0;
    switch (section.m_nArrangeRule) {
    case 1: column = pattern->m_nColID; break;
    case 2: column = pattern->m_nColLocationA; break;
    case 3: column = pattern->m_nColLocationB; break;
    default: return;
    }
    const SortKey k1 = SectionKey(section, 1, *pattern), k2 = SectionKey(section, 2, *pattern);
    // The section's sort keys bound the groups: records with the same column text but different
    // sort keys stay apart.
    if (section.HasSecondSortKey()) GroupByColumnWithinRuns2(column - 1, k1.entry, k2.entry, in, out);
    else if (section.HasFirstSortKeyOnly()) GroupByColumnWithinRuns(column - 1, k1.entry, in, out);
    else GroupByColumn(column - 1, in, out);
}

// Groups come out in the order of their first record. With runs, records (1,A), (1,B), (1,A),
// (2,A), run key first, give three groups: the two A of run 1, then B, then the A of run 2.
void CGLPickingHojyuuJM::GroupRuns(int entry, int runEntry1, int runEntry2, bool runs, CObList& in, CObList& out) {
    // Keyed by the records' own texts, which outlive the grouping.
    std::unordered_map<std::string_view, CObListObject*> open;
    CObject* previous = nullptr;
    for (CObject* o : in) {
        const CStringArray& record = Texts(o);
        if (runs) {
            const bool first = previous == nullptr;
            const bool differs =
                !first && (Entry(record, runEntry1) != Entry(Texts(previous), runEntry1) ||
                           (runEntry2 != kNoRunEntry && Entry(record, runEntry2) != Entry(Texts(previous), runEntry2)));
            // This forgets only the lookup; the groups themselves are already in the output list.
            // The same text in a new run then starts a new group.
            if (first || differs) open.clear();
        }
        previous = o;
        CObListObject*& group = open[std::string_view(Entry(record, entry).str())];
        if (!group) {
            // The groups are allocated here and belong to the output list's user;
            // EmitPatternSection deletes each one after emitting it.
            group = new CObListObject;
            out.AddTail(group);
        }
        group->m_objects.AddTail(o);
    }
}

void CGLPickingHojyuuJM::GroupByColumn(int entry, CObList& in, CObList& out) {
    GroupRuns(entry, kNoRunEntry, kNoRunEntry, false, in, out);
}

void CGLPickingHojyuuJM::GroupByColumnWithinRuns(int entry, int runEntry, CObList& in, CObList& out) {
    GroupRuns(entry, runEntry, kNoRunEntry, true, in, out);
}

void CGLPickingHojyuuJM::GroupByColumnWithinRuns2(int entry, int runEntry1, int runEntry2, CObList& in,
                                                  CObList& out) {
    GroupRuns(entry, runEntry1, runEntry2, true, in, out);
}

void CGLPickingHojyuuJM::EmitPatternSection(CStringList* lines, int usesPickingInfo, int usesDeliverInfo,
                                            CObList* list, int grouped, CGLElement* worker) {
    if (!grouped) {
        // Each record once; "@@RecordList" names the records of the list.
        for (CObject* e : *list) {
            CObList pickingInfos{10}, deliveryInfos{10};
            if (usesPickingInfo || usesDeliverInfo) {
                // The info builders take a list of records, so a single record is wrapped to get
                // the infos for it alone.
                CObList one{10};
                one.AddTail(e);
                if (usesPickingInfo) BuildPickingInfoList(one, pickingInfos);
                if (usesDeliverInfo) BuildDeliveryInfoList(one, deliveryInfos);
            }
            EmitPatternSectionOnce(lines, list, &Texts(e), &pickingInfos, &deliveryInfos, worker);
            ++m_nSectionCounter;
        }
        // Only the pointers go; the records are needed again by the next section.
        list->RemoveAll();
        return;
    }
    // Each group once, then it goes; "@@RecordList" names the records of every group in group order.
    CObList records{10};
    // Collected before the loop, which takes the groups away one by one. These pointers are used
    // after earlier groups are deleted, so deleting a CObListObject must leave its records alive.
    for (CObject* e : *list)
        for (CObject* o : static_cast<CObListObject*>(e)->m_objects) records.AddTail(o);
    while (!list->IsEmpty()) {
        auto* group = static_cast<CObListObject*>(list->RemoveHead());
        CObList pickingInfos{10}, deliveryInfos{10};
        if (usesPickingInfo) BuildPickingInfoList(group->m_objects, pickingInfos);
        if (usesDeliverInfo) BuildDeliveryInfoList(group->m_objects, deliveryInfos);
        // The first record stands for the whole group when single fields are read.
        CStringArray* record = group->m_objects.IsEmpty() ? nullptr : &Texts(group->m_objects.GetHead());
        EmitPatternSectionOnce(lines, &records, record, &pickingInfos, &deliveryInfos, worker);
        delete group;
        ++m_nSectionCounter;
    }
}

void CGLPickingHojyuuJM::EmitPatternSectionOnce(CStringList* lines, CObList* list, CStringArray* record,
                                                CObList* pickingInfos, CObList* deliveryInfos, CGLElement* worker) {
    // The flags span all lines of the section: one line that uses the infos is enough to set them
    // for the cleanup below.
    int pickingUsed = 0, deliveryUsed = 0, recordUsed = 0, recordListUsed = 0;
    for (POSITION p = lines->GetHeadPosition(); p;) {
        const CString line = lines->GetNext(p);
        // A line for which the expansion returns 0 is queued as it stands.
        if (!ExpandSectionLine(line, list, record, pickingInfos, pickingUsed, deliveryInfos, deliveryUsed, worker,
                               recordUsed, nullptr, recordListUsed))
            m_listJobCommands1.AddTail(line);
    }
    // Infos no line has used are deleted here. Once used they must stay alive, because this method
    // no longer owns them.
    if (!pickingUsed) DeleteObjects(*pickingInfos);
    if (!deliveryUsed) DeleteObjects(*deliveryInfos);
    // This comes after all lines are expanded and queued, once for each record or group.
    if (m_bPatternMultiJob) CollectCompiledLines(record);
}
