/*
 * Takes a sorter batch from its record files or order tables to the release of its chutes. Loading
 * fills lists of CMessage records that are joined by text fields such as BatchNo, ChuteNo and
 * ShiwakeKubun, and accepted loads are then counted against those records and stamped with chute
 * and box data. m_nBatchState leads from loaded over started to feeding, driven by UpdateStep, and
 * reports from the chutes lead it on to branches complete and finished. Chute assignments must be
 * in place before sort lines are made, because the chute is copied into the line. The controller
 * falls asleep outside the waiting and feeding states, so entry points that change its state call
 * WakeUp.
 */
#include "custom/kvt/GLKVTSorterController.h"

#include <cstdlib>

#include "core/CollectionRoutines.h"
#include "core/GLElementCommands.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "custom/kvt/KVTSorterCtrlPage.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/DWordArrayObject.h"
#include "fw/StringArrayObject.h"
#include "fw/StringMapObject.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLCaseSupplyRequester.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "propsheet/GeneralDialog.h"
#include "text/TextTokens.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

// The schema number given here is separate from the version that Serialize writes as its own first
// value; the tests on older data there use that value.
KX_IMPLEMENT_SERIAL(CGLKVTSorterController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Fed contents and feeding time are booked under this one name, so the calls that set, add and
// time the state must all use this constant.
constexpr const char* kOperationRateState = "稼働率";

// The cast is unchecked, so use it only on lists that hold nothing but CMessage objects, as the
// record lists of this controller do.
CMessage* RecordAt(CObject* o) { return static_cast<CMessage*>(o); }

// Text that does not start with a number gives 0, and leading zeros vanish, so batch numbers
// "0012" and "12" compare equal where this is used.
int Number(const CString& text) { return std::atoi(text.c_str()); }

// The counterpart of Number: the product counts live in string maps, so sums are turned back into
// text before they are stored.
CString Decimal(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The record is still open: its counter is below its quantity.
bool IsOpen(CMessage* record) { return record->GetInt("Counter") < record->GetInt("Suryou"); }

// The line's tokens, each without its enclosing quotes; empty for a comment or empty line.
CStringArray LineTokens(const CString& line) {
    CStringArray tokens;
    SplitTokensToArray(line, ",", tokens);
    // Quotes come off after the split, one pair per token at most, so a token "A1" with its quotes
    // is stored as plain A1 and can be compared with other fields.
    for (int i = 0; i < tokens.GetSize(); ++i) tokens[i] = CGLKVTSorterController::StripQuotes(tokens[i]);
    return tokens;
}

}  // namespace

// A virtual call inside a constructor does not reach a derived class; the qualified name makes
// plain that this class's Init runs.
CGLKVTSorterController::CGLKVTSorterController() { CGLKVTSorterController::Init(); }

CGLKVTSorterController::~CGLKVTSorterController() {
    // The start-conditions page goes first: the base closes the open sheet after the controller is gone.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CKVTSorterCtrlPage), m_pPropertySheet);
    // The lists and maps hold raw owning pointers, so their own destructors would free the nodes
    // but not the objects.
    ClearTables();
    // ClearTables does not cover this map, so its count objects are freed separately.
    DeleteMapObjects(m_ProductGroupCounts);
}

// Sets the defaults for a new controller. The record lists are not emptied here; ClearTables does
// that.
int CGLKVTSorterController::Init() {
    m_fLength = 0.8f;
    m_fWidth = 0.8f;
    m_fHeight = 0.6f;
    m_fColor1R = 0.5f;
    m_fColor1G = 0.2f;
    m_fColor1B = 0.5f;
    m_nControllerVersion = kCurrentVersion;
    for (CString* text : {&m_strWorkingArea, &m_strWorkingType, &m_strChuteMode, &m_strUntenMode, &m_strBatchKey,
                          &m_strBatchSource, &m_strBatchText3, &m_strCurrentBatchFile, &m_strBatchProcessID})
        *text = "";
    for (int* value : {&m_nStopperType, &m_nPendingCaseSupply, &m_bBatchWaitStopper, &m_bBatchWaitPacked,
                       &m_bFeedWaitStopper, &m_bFeedWaitPacked, &m_bFeedWaitBoxes, &m_bFeedDelay, &m_bFeedDelayRunning,
                       &m_nCaseSupplyState, &m_nBatchState, &m_nChuteFullHandling, &m_nStopperMode})
        *value = 0;
    m_fFeedDelayLeft = 0.0f;
    m_fFeedDelayTime = 0.0f;
    m_BatchFileQueue.RemoveAll();
    m_CaseSupplyStatus.RemoveAll();
    m_OperationRate.SetStateCount(kOperationRateState, 0);
    // Holding Ctrl while the element is made skips ExchangeDefaults, so the values assigned above
    // stay. The call comes after those assignments so that they do not overwrite what it sets.
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 0;
}

// Frees the values of a map that owns its objects. A map that only borrows its values, such as
// chuteTexts in LoadOrderTables, must not be passed here.
void CGLKVTSorterController::DeleteMapObjects(CMapStringToOb& map) {
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        delete value;
    }
    // Until this call the map still holds pointers to deleted objects, so nothing may look into it
    // between the loop and here.
    map.RemoveAll();
}

// Undoes a partial load. Records are appended at the tail, so cutting back to the earlier count
// removes just the new ones: with 5 before and 8 now, the last three go.
void CGLKVTSorterController::DeleteRecordsAfter(CObList& list, int count) {
    while (list.GetCount() > count) delete list.RemoveTail();
}

void CGLKVTSorterController::ClearTables() {
    DeleteListObjects(m_ChuteAssignList);
    DeleteListObjects(m_SorterDataList);
    DeleteListObjects(m_BoxList);
    DeleteListObjects(m_BatchDataList);
    // The chute mode and box size from the order tables go with the records, so the next order has
    // to supply them again; a count of 0 makes ApplyOrderSection warn and fall back to 1.
    m_strOrderChuteMode = "";
    m_nOriconCount = 0;
    DeleteMapObjects(m_ChuteTable);
    DeleteMapObjects(m_BatchProgress);
}

// Drops the records, the queued paths and the current path together. With the current path empty,
// the next offered batch file is read at once and not queued.
BOOL CGLKVTSorterController::Reset() {
    ClearTables();
    m_BatchFileQueue.RemoveAll();
    m_strCurrentBatchFile = "";
    m_OperationRate.Reset();
    m_OperationRate.SetStateCount(kOperationRateState, 0);
    WakeUp();
    return 1;
}

// Reading must follow the order of writing exactly. Each group added later is read only behind its
// version test, so data of version 4 ends its versioned part with the batch file queue, and the
// members of later groups keep the values they had before loading.
void CGLKVTSorterController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nControllerVersion);
        ar << m_strWorkingArea << m_strWorkingType;
        ar << int32_t(m_nStopperType);
        ar << m_strChuteMode;
        ar << m_strUntenMode;
        SerializeOwnedObList(ar, m_BatchDataList, RUNTIME_CLASS(CMessage));
        ar << int32_t(m_nPendingCaseSupply);
        ar << m_strBatchKey << m_strBatchSource << m_strBatchText3;
        SerializeStringList(ar, m_BatchFileQueue);
        ar << m_strCurrentBatchFile;
        ar << m_strBatchProcessID;
        // This order of six flags has to match the pointer list in the reading branch; swapping
        // two entries on one side would silently swap two settings.
        for (int value : {m_bBatchWaitStopper, m_bBatchWaitPacked, m_bFeedWaitStopper, m_bFeedWaitPacked,
                          m_bFeedWaitBoxes, m_bFeedDelay})
            ar << int32_t(value);
        ar << m_fFeedDelayTime;
        SerializeStringToStringMap(ar, m_StopperRequests);
        ar << int32_t(m_bFeedDelayRunning);
        ar << m_fFeedDelayLeft;
        SerializeStringToStringMap(ar, m_CaseSupplyStatus);
        ar << int32_t(m_nCaseSupplyState) << int32_t(m_nBatchState);
        ar << int32_t(m_nChuteFullHandling);
        SerializeStringToStringMap(ar, m_TerminalFullChutes);
        SerializeStringToStringMap(ar, m_ConveyorFullChutes);
        ar << int32_t(m_nStopperMode);
    } else {
        auto readInt = [&ar](int& member) {
            int32_t v = 0;
            ar >> v;
            member = v;
        };
        // The stored version stays local and only steers the tests below. m_nControllerVersion is
        // not overwritten by it, so the next save is marked with the member's value and in the
        // full layout.
        int version = 0;
        readInt(version);
        ar >> m_strWorkingArea >> m_strWorkingType;
        readInt(m_nStopperType);
        ar >> m_strChuteMode;
        if (version > 1) {
            ar >> m_strUntenMode;
            // The old records are freed first, because the list owns them by raw pointer and
            // reading would otherwise mix them with the stored ones or lose them.
            DeleteListObjects(m_BatchDataList);
            SerializeOwnedObList(ar, m_BatchDataList, RUNTIME_CLASS(CMessage));
        }
        if (version > 2) {
            readInt(m_nPendingCaseSupply);
            ar >> m_strBatchKey >> m_strBatchSource >> m_strBatchText3;
        }
        if (version > 3) {
            m_BatchFileQueue.RemoveAll();
            SerializeStringList(ar, m_BatchFileQueue);
        }
        if (version > 4) ar >> m_strCurrentBatchFile;
        if (version > 5) ar >> m_strBatchProcessID;
        if (version > 6) {
            for (int* value : {&m_bBatchWaitStopper, &m_bBatchWaitPacked, &m_bFeedWaitStopper, &m_bFeedWaitPacked,
                               &m_bFeedWaitBoxes, &m_bFeedDelay})
                readInt(*value);
            ar >> m_fFeedDelayTime;
            m_StopperRequests.RemoveAll();
            SerializeStringToStringMap(ar, m_StopperRequests);
            readInt(m_bFeedDelayRunning);
            ar >> m_fFeedDelayLeft;
        }
        if (version > 7) {
            m_CaseSupplyStatus.RemoveAll();
            SerializeStringToStringMap(ar, m_CaseSupplyStatus);
            readInt(m_nCaseSupplyState);
            readInt(m_nBatchState);
        }
        if (version > 8) {
            readInt(m_nChuteFullHandling);
            m_TerminalFullChutes.RemoveAll();
            SerializeStringToStringMap(ar, m_TerminalFullChutes);
        }
        if (version > 9) {
            m_ConveyorFullChutes.RemoveAll();
            SerializeStringToStringMap(ar, m_ConveyorFullChutes);
        }
        if (version > 10) readInt(m_nStopperMode);
        // Freed only when loading; when saving, the same three lists are written by the shared
        // calls below and must stay intact.
        DeleteListObjects(m_ChuteAssignList);
        DeleteListObjects(m_SorterDataList);
        DeleteListObjects(m_BoxList);
    }
    // Used for both directions and for all versions. These lists close the data, so a new field
    // belongs before them, written last in the storing branch and read behind its own version
    // test.
    SerializeOwnedObList(ar, m_ChuteAssignList, RUNTIME_CLASS(CMessage));
    SerializeOwnedObList(ar, m_SorterDataList, RUNTIME_CLASS(CMessage));
    SerializeOwnedObList(ar, m_BoxList, RUNTIME_CLASS(CMessage));
}

// Text without a leading number gives 0, so the caller cannot tell a typed zero from an unreadable
// entry.
float CGLKVTSorterController::ParseFloatText(const CString& text) { return float(std::atof(text.c_str())); }

// The format prints six decimals, so 0.8 becomes "0.800000"; smaller fractions are lost when the
// text is parsed again.
CString CGLKVTSorterController::FormatFloatText(float value) {
    CString text;
    text.Format("%-f", value);
    return text;
}

// ---- Links ------------------------------------------------------------------------------------

std::vector<CGLElement*> CGLKVTSorterController::LinkedElements(const char* port, bool secondList) {
    // Collects the elements linked on one port, in link order and each once. The flag picks which
    // of the two link lists is searched, so the same port name can lead to different elements.
    std::vector<CGLElement*> linked;
    for (CObject* o : secondList ? GetControlLinks2() : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // Links without an element are dropped here, which is why callers use the results without
        // a null test.
        if (link->m_strConnectionName != port || !link->m_pElement) continue;
        bool known = false;
        // An element linked twice on a port must still get one call per event; otherwise a case
        // supply requester, for instance, would be asked twice and its count added twice.
        for (CGLElement* e : linked) known = known || e == link->m_pElement;
        if (!known) linked.push_back(link->m_pElement);
    }
    return linked;
}

// Compares chute numbers as text, so "05" and "5" are different chutes here, unlike batch numbers,
// which are mostly compared by value. The first match wins, and callers must handle null.
CGLKVTTerminal* CGLKVTSorterController::FindTerminalByChute(const CString& chute) {
    for (CGLElement* e : LinkedElements("ControlConnect2"))
        if (auto* terminal = DynamicDownCast<CGLKVTTerminal>(e); terminal && terminal->GetChuteNo() == chute)
            return terminal;
    return nullptr;
}

// Searches the second link list and returns the first operator found. Null means no operator is
// linked, and the batch then runs without being reported as taken.
CGLBatchOperator* CGLKVTSorterController::FindBatchOperator() {
    for (CGLElement* e : LinkedElements("ControlConnect1", true))
        if (auto* op = DynamicDownCast<CGLBatchOperator>(e)) return op;
    return nullptr;
}

void CGLKVTSorterController::LogEvent(int level, int eventType, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, eventType, this, text);
}

// ---- Batch files --------------------------------------------------------------------------------

CString CGLKVTSorterController::StripQuotes(const CString& text) {
    const int n = text.GetLength();
    // A lone quote is both first and last character; it yields empty text, since Mid would
    // otherwise be asked for a length of -1. Text with a quote on one side only is returned
    // unchanged.
    if (n >= 1 && text[0] == '"' && text[n - 1] == '"') return n >= 2 ? text.Mid(1, n - 2) : CString();
    return text;
}

// Returns 1 only if the batch started during this call. 0 covers a refused file, a queued one, an
// unreadable one and a batch that is loaded but still waits for its start conditions; in the last
// case UpdateStep starts it later and tells the operator.
int CGLKVTSorterController::OfferBatchFile(CString batchKey, const CString& path, CString text3, CString /*text4*/) {
    CString folder, fileName, f1, f2, f3, f4;
    SplitPath(path, folder, fileName);
    if (!ParseBatchFileTitle(path, f1, f2, f3, f4)) return 0;
    // The settings act as filters on the fields of the file title, and an empty setting lets any
    // value through. For the area, "nn" does the same as empty.
    if (!m_strWorkingType.IsEmpty() && m_strWorkingType != f3) return 0;
    if (!m_strWorkingArea.IsEmpty() && m_strWorkingArea != "nn" && m_strWorkingArea != f2) return 0;
    if (m_strBatchProcessID != f4 && !m_strBatchProcessID.IsEmpty()) return 0;
    // The companion files differ from the offered one in their first letter only: a name X0012
    // leads to Q0012, P0012 and R0012 in the same folder.
    const CString suffix = fileName.Mid(1);
    WakeUp();
    // One batch file is handled at a time. Only the path is queued; StartNextQueuedBatch works out
    // the key and the other texts again from the title.
    if (!m_strCurrentBatchFile.IsEmpty()) {
        m_BatchFileQueue.AddTail(path);
        return 0;
    }
    m_strCurrentBatchFile = path;
    // A batch whose files cannot be read leaves nothing behind: the records it added go, the
    // controller is free again and the next queued batch file is taken.
    const int sorterCount = m_SorterDataList.GetCount(), boxCount = m_BoxList.GetCount(),
              batchCount = m_BatchDataList.GetCount();
    // Chute assignments are dropped whole, since they serve only the file set being read. The
    // other lists may still hold earlier batches, so they are cut back to the counts taken before
    // reading.
    auto fail = [&] {
        DeleteListObjects(m_ChuteAssignList);
        DeleteRecordsAfter(m_SorterDataList, sorterCount);
        DeleteRecordsAfter(m_BoxList, boxCount);
        DeleteRecordsAfter(m_BatchDataList, batchCount);
        // Must be cleared before the next batch is tried, or OfferBatchFile would see a batch in
        // progress and put the next path back into the queue. That call may fail and come here
        // again, until a file loads or the queue is empty.
        m_strCurrentBatchFile = "";
        StartNextQueuedBatch();
        return 0;
    };
    // Q has to be read before P, because each sort line looks up its chute in the assignments that
    // Q supplies. If Q fails, P is not read at all.
    if (!ReadChuteAssignFile(folder + "Q" + suffix) || !ReadSorterDataFile(folder + "P" + suffix)) return fail();
    // The chute is now stored in each sort line that found one, so the assignments have done their
    // work.
    DeleteListObjects(m_ChuteAssignList);
    if (!ReadBoxFile(folder + "R" + suffix, f2, f3, f4)) return fail();
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Start " + f1 + " " + m_strChuteMode + " " + m_strUntenMode);
    // The job managers stay off while the batch waits. StartBatch switches on those on
    // "ControlConnect4", and UpdateStep those on "ControlConnect6" once feeding begins.
    PowerOffJobManagers();
    SendSorterDataToPickingManagers(batchKey);
    // 0 means that supply has not been requested for this batch, 1 that it has, and 2 that the
    // awaited chutes are finished.
    m_nCaseSupplyState = 0;
    m_strBatchKey = batchKey;
    m_strBatchSource = path;
    m_strBatchText3 = text3;
    // If records of another batch remain, the terminals are asked for packing work first. The
    // supply state then stays 0, which lets StartBatch or OnProductDropped request the supply
    // later.
    if (IsOnlyBatch(batchKey)) RequestCaseSupply(batchKey, path, text3);
    else RequestStopperWork(batchKey);
    m_nBatchState = kLoaded;
    const int started = BatchStartConditionsMet(batchKey);
    if (started) StartBatch();
    return started;
}

// Common to an immediate start and a delayed one from UpdateStep. The batch key, source and text
// must already be stored, since the steps below read them from the members.
void CGLKVTSorterController::StartBatch() {
    m_nBatchState = kStarted;
    if (m_nStopperMode != 0) HoldLoadedChutes(m_strBatchKey);
    StartFeedDelay();
    PowerOnJobManagers(kStarted);
    // Skipped if supply was already requested while loading, so that requesters do not get the
    // same batch twice.
    if (m_nCaseSupplyState == 0) RequestCaseSupply(m_strBatchKey, m_strBatchSource, m_strBatchText3);
}

int CGLKVTSorterController::OnBatchDone(const CString& path) {
    // A report for any path other than the current one is ignored, so a late or repeated report
    // cannot push the next batch in early.
    if (path != m_strCurrentBatchFile) return 0;
    m_strCurrentBatchFile = "";
    StartNextQueuedBatch();
    return 0;
}

void CGLKVTSorterController::StartNextQueuedBatch() {
    if (m_BatchFileQueue.IsEmpty()) return;
    const CString next = m_BatchFileQueue.RemoveHead();
    CString f1, f2, f3, f4;
    // The first title field serves as batch key and the third as the accompanying text, in place
    // of what the original caller passed when the file was queued.
    ParseBatchFileTitle(next, f1, f2, f3, f4);
    ResetPickingManagers();
    const int started = OfferBatchFile(f1, next, f3, f4);
    // Not started means the batch failed, or is loaded and waiting. The waiting one is reported to
    // the operator by UpdateStep when it starts, so reporting it here as well would do so twice.
    if (!started) return;
    if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(next, this);
}

// Shared reader for the three record files; the parser is passed as a member function pointer.
// Parsed records go to the list, which owns them.
int CGLKVTSorterController::ReadRecordFile(const CString& path, CObList& list,
                                           CMessage* (CGLKVTSorterController::*parse)(const CString&),
                                           const CString* batchFields) {
    std::vector<CString> lines;
    bool readError = false;
    // A relative batch path names its files beside the model.
    if (!ReadTextLines(ModelFilePath(m_pDocument, path), lines, readError)) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, " Open Error. ");
        return 0;
    }
    for (const CString& line : lines) {
        CMessage* record = (this->*parse)(line);
        // The parsers return null for lines with too few fields, such as comments, and such lines
        // are skipped without failing the file.
        if (!record) continue;
        list.AddTail(record);
        // Only the box file passes batch fields, so just its records are also summed up per batch
        // and chute.
        if (batchFields) AccumulateBatchData(record, batchFields[0], batchFields[1], batchFields[2]);
    }
    // On a read error the lines obtained so far are already in the list. The 0 makes
    // OfferBatchFile remove them.
    if (!readError) return 1;
    LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_READ, " Read Error. ");
    return 0;
}

int CGLKVTSorterController::ReadChuteAssignFile(const CString& path) {
    return ReadRecordFile(path, m_ChuteAssignList, &CGLKVTSorterController::ParseChuteAssignLine, nullptr);
}

int CGLKVTSorterController::ReadSorterDataFile(const CString& path) {
    return ReadRecordFile(path, m_SorterDataList, &CGLKVTSorterController::ParseSorterDataLine, nullptr);
}

int CGLKVTSorterController::ReadBoxFile(const CString& path, const CString& areaNo, const CString& pick,
                                        const CString& term) {
    // AccumulateBatchData receives these by position, so the order area, pick, term must hold.
    const CString fields[3] = {areaNo, pick, term};
    return ReadRecordFile(path, m_BoxList, &CGLKVTSorterController::ParseBoxLine, fields);
}

// Needs three fields, the fourth is optional: 12,5,A7,3 gives BatchNo 12, ChuteNo 5, ShiwakeKubun
// A7 and YusenBangou 3.
CMessage* CGLKVTSorterController::ParseChuteAssignLine(const CString& line) {
    const CStringArray t = LineTokens(line);
    if (t.GetSize() < 3) return nullptr;
    auto* record = new CMessage;
    record->SetCommand("ChuteData");
    record->SetString("BatchNo", t[0]);
    record->SetString("ChuteNo", t[1]);
    record->SetString("ShiwakeKubun", t[2]);
    if (t.GetSize() > 3) record->SetInt("YusenBangou", Number(t[3]));
    return record;
}

CMessage* CGLKVTSorterController::ParseSorterDataLine(const CString& line) {
    const CStringArray t = LineTokens(line);
    if (t.GetSize() < 8) return nullptr;
    // The modes of the whole controller follow the lines as they are read, so after loading they
    // are those of the last valid line. AcceptLoad chooses the assignment method by this chute
    // mode.
    m_strChuteMode = t[3];
    m_strUntenMode = t[2];
    auto* record = new CMessage;
    record->SetCommand("SorterData");
    record->SetString("BatchNo", t[0]);
    record->SetString("ID", t[1]);
    record->SetString("UntenMode", t[2]);
    record->SetString("ChuteMode", t[3]);
    record->SetString("SyouhinCode", t[4]);
    record->SetString("ShiwakeKubun", t[5]);
    record->SetInt("Suryou", Number(t[6]));
    record->SetString("KenpinKonpouKubun", t[7]);
    // Counting starts at 0 and the line is open while the counter is below Suryou, so a line with
    // quantity 0 cannot receive an item.
    record->SetInt("Counter", 0);
    // An item fits this line only if its own count equals this number, so it is the pieces per
    // load and not a running total.
    if (t.GetSize() > 8) record->SetString("MatomeCount", t[8]);
    // The chute is resolved now and kept in the record; the assignment list is emptied soon after
    // the file has been read.
    AssignChuteToSorterData(record, t[5], m_strChuteMode);
    return record;
}

// Needs six fields. The command is the same as for chute assignments, so the two kinds of record
// are told apart by the list they are in, not by their command.
CMessage* CGLKVTSorterController::ParseBoxLine(const CString& line) {
    const CStringArray t = LineTokens(line);
    if (t.GetSize() < 6) return nullptr;
    auto* record = new CMessage;
    record->SetCommand("ChuteData");
    record->SetString("BatchNo", t[0]);
    record->SetString("ID", t[1]);
    record->SetString("ChuteNo", t[2]);
    record->SetString("ShiwakeKubun", t[3]);
    record->SetInt("HakoBunkatsuBangou", Number(t[4]));
    record->SetInt("Suryou", Number(t[5]));
    record->SetInt("Counter", 0);
    if (t.GetSize() > 6) record->SetInt("SagyoKubun", Number(t[6]));
    return record;
}

void CGLKVTSorterController::AssignChuteToSorterData(CMessage* record, const CString& sortKey,
                                                     const CString& chuteMode) {
    // The first assignment with the sort key wins. Without a match the record gets neither ChuteNo
    // nor YusenBangou from here.
    for (CObject* o : m_ChuteAssignList) {
        CMessage* assign = RecordAt(o);
        if (assign->GetString("ShiwakeKubun") != sortKey) continue;
        const CString chute = assign->GetString("ChuteNo");
        record->SetString("ChuteNo", chute);
        // In mode "3" the rank comes from the assignment, otherwise the chute number itself is the
        // rank. Chute 12 with YusenBangou 3 gets 3 in mode "3" and 12 in other modes, and lower
        // ranks are preferred.
        record->SetInt("YusenBangou", chuteMode == "3" ? assign->GetInt("YusenBangou") : Number(chute));
        return;
    }
}

// Keeps one record per batch and chute whose Suryou counts boxes, not pieces: three boxes for
// chute 5 give 3, whatever they hold. FinishChuteBox counts finished boxes against it.
void CGLKVTSorterController::AccumulateBatchData(CMessage* box, const CString& areaNo, const CString& pick,
                                                 const CString& term) {
    const CString batchNo = box->GetString("BatchNo"), chute = box->GetString("ChuteNo");
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (batch->GetString("BatchNo") == batchNo && batch->GetString("ChuteNo") == chute) {
            batch->SetInt("Suryou", batch->GetInt("Suryou") + 1);
            return;
        }
    }
    auto* batch = new CMessage;
    batch->SetCommand("BatchData");
    batch->SetString("BatchNo", batchNo);
    batch->SetString("AreaNo", areaNo);
    batch->SetString("Pick", pick);
    batch->SetString("Term", term);
    batch->SetString("ChuteNo", chute);
    // The box that creates the record is already counted, so the sum starts at 1 and not at 0.
    batch->SetInt("Suryou", 1);
    batch->SetInt("Counter", 0);
    m_BatchDataList.AddTail(batch);
}

// ---- Batch cycle ----------------------------------------------------------------------------------

BOOL CGLKVTSorterController::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (m_nBatchState == kLoaded && BatchStartConditionsMet(m_strBatchKey)) {
        // Set before the operator is called, so that anything it calls back on this controller no
        // longer finds the batch in the loaded state.
        m_nBatchState = kStarted;
        if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(m_strBatchSource, this);
        StartBatch();
    }
    // A separate test and not an else branch, so a batch that started just above can go on to
    // feeding in the same step if nothing holds it back.
    if (m_nBatchState == kStarted) {
        if (FeedStartConditionsMet(m_strBatchKey)) {
            m_nBatchState = kFeeding;
            PowerOnJobManagers(kFeeding);
        }
        // The countdown runs after the test above. With a delay of 1.0 and steps of 0.5, the first
        // two steps bring it to 0.5 and 0, and feeding begins in the third.
        if (m_bFeedDelay && m_bFeedDelayRunning && m_fFeedDelayLeft > 0.0f) m_fFeedDelayLeft -= dt;
    }
    MeasureOperationRate(dt);
    // Nothing waits for a condition and nothing is measured: the next offer, edit or report wakes
    // the controller.
    if (m_nBatchState != kLoaded && m_nBatchState != kStarted && m_nBatchState != kFeeding) FallAsleep();
    return 1;
}

int CGLKVTSorterController::BatchStartConditionsMet(const CString& batchKey) {
    // Pending stopper requests count only in stopper mode 0, the one mode in which
    // RequestStopperWork records any. The map is empty once each asked chute has been cleared by
    // ClearChuteRequest.
    if (m_bBatchWaitStopper && m_nStopperMode == 0 && !m_StopperRequests.IsEmpty()) return 0;
    // Holds the batch until the records of other batches are gone, which happens when RemoveBatch
    // deletes them.
    if (m_bBatchWaitPacked && !IsOnlyBatch(batchKey)) return 0;
    return 1;
}

// Checked only after the batch has started. All enabled conditions must hold together; with none
// enabled, feeding begins at the next check.
int CGLKVTSorterController::FeedStartConditionsMet(const CString& batchKey) {
    if (m_bFeedWaitStopper && m_nStopperMode == 0 && !m_StopperRequests.IsEmpty()) return 0;
    if (m_bFeedWaitPacked && !IsOnlyBatch(batchKey)) return 0;
    // State 2 is set by MarkChuteFinished when no chute is pending any more, so a batch whose
    // supply was not requested does not pass this test.
    if (m_bFeedWaitBoxes && m_nCaseSupplyState != 2) return 0;
    if (m_bFeedDelay && m_bFeedDelayRunning && m_fFeedDelayLeft > 0.0f) return 0;
    return 1;
}

// Loads the full delay each time a batch starts, so a remainder from the previous batch has no
// effect.
void CGLKVTSorterController::StartFeedDelay() {
    if (!m_bFeedDelay) return;
    m_bFeedDelayRunning = 1;
    m_fFeedDelayLeft = m_fFeedDelayTime;
}

// Compares by value, so "0012" and "12" are one batch. An empty list also gives 1, since no other
// batch is in the way.
int CGLKVTSorterController::IsOnlyBatch(const CString& batchNo) {
    const int number = Number(batchNo);
    for (CObject* o : m_BatchDataList)
        if (Number(RecordAt(o)->GetString("BatchNo")) != number) return 0;
    return 1;
}

void CGLKVTSorterController::PowerOffJobManagers() {
    for (const char* port : {"ControlConnect4", "ControlConnect6"})
        for (CGLElement* e : LinkedElements(port))
            if (DynamicDownCast<CGLJobManager>(e)) e->RequestPower(0);
}

void CGLKVTSorterController::PowerOnJobManagers(int state) {
    // Each state has its own port: started switches on "ControlConnect4", feeding
    // "ControlConnect6". Other states switch nothing.
    const char* port = state == kStarted ? "ControlConnect4" : state == kFeeding ? "ControlConnect6" : nullptr;
    if (!port) return;
    for (CGLElement* e : LinkedElements(port))
        if (DynamicDownCast<CGLJobManager>(e)) e->RequestPower(1);
}

// The picking-replenishment managers on "ControlConnect5" take the sort lines of each batch as
// their shortage and forget them before the next one.
void CGLKVTSorterController::SendSorterDataToPickingManagers(const CString& batchKey) {
    for (CGLElement* e : LinkedElements("ControlConnect5"))
        if (auto* manager = DynamicDownCast<CGLPickingHojyuuJM>(e)) manager->LoadShortageData(&m_SorterDataList, batchKey);
}

void CGLKVTSorterController::ResetPickingManagers() {
    for (CGLElement* e : LinkedElements("ControlConnect5"))
        if (auto* manager = DynamicDownCast<CGLPickingHojyuuJM>(e)) manager->ClearShortageData();
}

void CGLKVTSorterController::RequestCaseSupply(const CString& batchKey, const CString& source, const CString& text3) {
    // The total is built afresh from the counts of the requesters: 3 from one and 2 from another
    // give 5 chutes to wait for.
    m_nPendingCaseSupply = 0;
    // Without a requester on "ControlConnect7" the supply stays unrequested (state 0).
    bool asked = false;
    for (CGLElement* e : LinkedElements("ControlConnect7")) {
        auto* requester = DynamicDownCast<CGLCaseSupplyRequester>(e);
        if (!requester) continue;
        int count = 0;
        requester->OnBatchStarted(m_SorterDataList, &count, batchKey, source.c_str(), text3);
        m_nPendingCaseSupply += count;
        asked = true;
    }
    if (asked) m_nCaseSupplyState = 1;
}

// Records the status per chute. CanStartPacking with condition 1 lets a chute go only after
// MarkChuteFinished has replaced this entry.
void CGLKVTSorterController::MarkChuteRequested(const CString& chute) {
    m_CaseSupplyStatus.SetAt(chute.c_str(), kJobRequested);
}

void CGLKVTSorterController::MarkChuteFinished(const CString& chute) {
    WakeUp();
    --m_nPendingCaseSupply;
    m_CaseSupplyStatus.SetAt(chute.c_str(), kSupplyFinished);
    // With 5 pending, the fifth report brings the count to 0 and opens conditions that wait for
    // the whole supply. The test includes negative values, so extra reports leave the state at 2.
    if (m_nPendingCaseSupply <= 0) m_nCaseSupplyState = 2;
}

// Condition 1 waits for this chute's own supply, condition 2 for that of the whole batch, and any
// other value does not wait. A chute without a status entry fails condition 1.
int CGLKVTSorterController::CanStartPacking(const CString& chute, int condition) {
    if (condition == 1) {
        CString status;
        return m_CaseSupplyStatus.Lookup(chute.c_str(), status) && status == kSupplyFinished ? 1 : 0;
    }
    if (condition == 2) return m_nCaseSupplyState == 2 ? 1 : 0;
    return 1;
}

// Rebuilds the set of chutes the batch start may have to wait for. In other stopper modes
// HoldLoadedChutes is used at batch start.
void CGLKVTSorterController::RequestStopperWork(const CString& batchNo) {
    if (m_nStopperMode != 0) return;
    m_StopperRequests.RemoveAll();
    const int number = Number(batchNo);
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (Number(batch->GetString("BatchNo")) != number) continue;
        const CString chute = batch->GetString("ChuteNo");
        // Batch numbers are matched by value but stored as text, so "12" and "012" can both list
        // the same chute; its terminal must be asked once.
        if (m_StopperRequests.Contains(chute.c_str())) continue;
        CGLKVTTerminal* terminal = FindTerminalByChute(chute);
        // Only a chute whose terminal accepted the work is entered. One without a terminal, or
        // whose terminal declined, must not hold up the batch, since the wait ends only when the
        // map is empty.
        if (terminal && terminal->RequestPackingWork()) m_StopperRequests.SetAt(chute.c_str(), kJobRequested);
    }
}

// Removing the last entry lifts the stopper condition. UpdateStep has to run to notice that, hence
// the wake-up.
void CGLKVTSorterController::ClearChuteRequest(const CString& chute) {
    WakeUp();
    m_StopperRequests.RemoveKey(chute.c_str());
}

void CGLKVTSorterController::HoldLoadedChutes(const CString& batchKey) {
    const int number = Number(batchKey);
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (Number(batch->GetString("BatchNo")) != number) continue;
        // Chutes without a linked terminal are passed over; the terminal itself decides from its
        // load whether to hold.
        if (CGLKVTTerminal* terminal = FindTerminalByChute(batch->GetString("ChuteNo"))) terminal->HoldIfLoaded();
    }
}

// ---- Order files ----------------------------------------------------------------------------------

namespace {

constexpr int kOptionSections = 6;
constexpr int kKvtSections = 13;

// The order rows of the section's table, or null.
CObList* TableRows(COrderSection* section, const char* table) {
    // Accepts a null section, so callers can hand over the result of a downcast directly. The
    // table name is looked up first, and rows are fetched only for a table the section lists.
    return section && section->GetListIDs().Find(CString(table)) ? section->GetOrderLines(table) : nullptr;
}

}  // namespace

// Sorts the rows of each table into the order settings: chute mode, pieces per box and the chute
// table. Other tables, such as PRODUCT_TABLE, pass through here without effect and are read by
// LoadOrderTables.
void CGLKVTSorterController::ApplyOrderSection(const CString& /*name*/, COrderSection* section) {
    if (!section) return;
    for (const CString& table : section->GetListIDs()) {
        CObList* rows = section->GetOrderLines(table);
        if (!rows) continue;
        for (CObject* o : *rows) {
            auto* row = DynamicDownCast<COrderData>(o);
            if (!row) continue;
            if (table == "KVT_CHUTE_MODE") {
                // Each row overwrites the one before, so with several rows the last one decides;
                // the same holds for ORICON_COUNT.
                m_strOrderChuteMode = row->GetOption();
            } else if (table == "ORICON_COUNT") {
                m_nOriconCount = Number(row->GetOption());
            } else if (table == "CHUTE_TABLE") {
                // The destination is the sort key. If it is empty, the option takes its place, so
                // chute number and sort key are then the same text.
                const CString key = row->GetDestination().IsEmpty() ? row->GetOption() : row->GetDestination();
                auto* texts = new CStringArrayObject;
                // The order matters, because LoadOrderTables reads by index: 0 is the chute
                // number, 1 the route and 2 the text that becomes the box ID.
                texts->m_texts.Add(row->GetOption());
                texts->m_texts.Add(row->GetRoute());
                texts->m_texts.Add(row->GetBarCode());
                CObject* old = nullptr;
                // SetAt replaces only the pointer, so the texts of an earlier row with the same
                // key have to be deleted here.
                if (m_ChuteTable.Lookup(key.c_str(), old)) delete old;
                m_ChuteTable.SetAt(key.c_str(), texts);
            }
        }
    }
    // A positive count from an earlier section is still valid for this one. Otherwise the user is
    // told and 1 is used, so that each piece gets a box of its own.
    if (m_nOriconCount > 0) return;
    UiMessageBox("没有正确设定KvtSection: ORICON_COUNT 。");
    m_nOriconCount = 1;
}

void CGLKVTSorterController::ApplyOptionSection(const CString& subDevice, COrderSection* section) {
    m_strOptionSubDevice = subDevice;
    ApplyOrderSection(subDevice, section);
}

// Keeps two sums: pieces per product within a group, and pieces per group. Adding 3 and then 2 of
// one product and 4 of another gives 5 and 4 in the group's map, and a group total of 9.
void CGLKVTSorterController::AddProductCount(const CString& group, const CString& product, int quantity) {
    CObject* entry = nullptr;
    CStringMapObject* counts = nullptr;
    if (m_ProductGroupCounts.Lookup(group.c_str(), entry)) {
        counts = static_cast<CStringMapObject*>(entry);
    } else {
        counts = new CStringMapObject;
        // The map owns the new object from here on; DeleteMapObjects frees it after the sort lines
        // have been made.
        m_ProductGroupCounts.SetAt(group.c_str(), counts);
    }
    CString count;
    const int before = counts->GetMap()->Lookup(product.c_str(), count) ? Number(count) : 0;
    counts->GetMap()->SetAt(product.c_str(), Decimal(before + quantity));
    CString total;
    const int totalBefore = m_ProductGroupTotals.Lookup(group.c_str(), total) ? Number(total) : 0;
    m_ProductGroupTotals.SetAt(group.c_str(), Decimal(totalBefore + quantity));
}

// Builds a sort line from values, as ParseSorterDataLine does from text. m_ChuteAssignList must be
// filled beforehand, since the chute is looked up here.
CMessage* CGLKVTSorterController::MakeSorterData(const CString& batchNo, const CString& id, const CString& untenMode,
                                                 const CString& chuteMode, const CString& product,
                                                 const CString& sortKey, int quantity, const CString& kenpin,
                                                 const CString& matomeCount) {
    auto* record = new CMessage;
    record->SetCommand("SorterData");
    record->SetString("BatchNo", batchNo);
    record->SetString("ID", id);
    record->SetString("UntenMode", untenMode);
    record->SetString("ChuteMode", chuteMode);
    record->SetString("SyouhinCode", product);
    record->SetString("ShiwakeKubun", sortKey);
    record->SetInt("Suryou", quantity);
    record->SetString("KenpinKonpouKubun", kenpin);
    record->SetString("MatomeCount", matomeCount);
    AssignChuteToSorterData(record, sortKey, chuteMode);
    return record;
}

// Unlike a box read from a file, this one carries a Route, which StampItem later writes on the
// item.
CMessage* CGLKVTSorterController::MakeBoxData(const CString& batchNo, const CString& id, const CString& route,
                                              const CString& chute, const CString& sortKey, int boxNumber,
                                              int quantity, int workKubun) {
    auto* record = new CMessage;
    record->SetCommand("ChuteData");
    record->SetString("BatchNo", batchNo);
    record->SetString("ID", id);
    record->SetString("Route", route);
    record->SetString("ChuteNo", chute);
    record->SetString("ShiwakeKubun", sortKey);
    record->SetInt("HakoBunkatsuBangou", boxNumber);
    record->SetInt("Suryou", quantity);
    record->SetInt("SagyoKubun", workKubun);
    return record;
}

// Builds a batch from a stored order in place of batch files. The result is -1 whether or not the
// order exists; a missing one shows in the event log and leaves the controller unchanged.
int CGLKVTSorterController::LoadOrderTables(const CString& key) {
    COrderFileDB* db = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* info = db ? db->FindOrderInfo(key) : nullptr;
    if (!info) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, " Order Not Found " + key + ".");
        return -1;
    }
    WakeUp();
    const CObList& options = info->GetSectionList(kOptionSections);
    const CObList& kvts = info->GetSectionList(kKvtSections);
    // The sections are applied first because chute mode, pieces per box and the chute table are
    // all needed by the steps below.
    for (const CObList* sections : {&options, &kvts})
        for (CObject* o : *sections) ApplyOrderSection(GetName(), DynamicDownCast<COrderSection>(o));
    m_strChuteMode = m_strOrderChuteMode;
    m_strUntenMode = "3";
    PowerOffJobManagers();
    m_nCaseSupplyState = 0;
    m_strBatchSource = key;
    m_strBatchText3 = "";
    // The order's ID is the key it was made with.
    const CString batchKey = info->GetID();
    SendSorterDataToPickingManagers(batchKey);
    m_strBatchKey = batchKey;
    if (IsOnlyBatch(batchKey)) RequestCaseSupply(batchKey, key, CString());
    else RequestStopperWork(batchKey);
    m_nBatchState = kLoaded;
    if (BatchStartConditionsMet(batchKey)) StartBatch();

    // Borrows the text objects from m_ChuteTable, which stays their owner, so this map must not
    // delete them.
    CMapStringToOb chuteTexts{10};
    for (POSITION pos = m_ChuteTable.GetStartPosition(); pos;) {
        CString sortKey;
        CObject* texts = nullptr;
        m_ChuteTable.GetNextAssoc(pos, sortKey, texts);
        auto* assign = new CMessage;
        assign->SetCommand("ChuteData");
        assign->SetString("BatchNo", batchKey);
        assign->SetString("ShiwakeKubun", sortKey);
        assign->SetString("ChuteNo", static_cast<CStringArrayObject*>(texts)->m_texts[0]);
        // The assignments must be in the list before MakeSorterData runs below, or the sort lines
        // would get no chute.
        m_ChuteAssignList.AddTail(assign);
        chuteTexts.SetAt(sortKey.c_str(), texts);
    }
    int total = 0;
    for (const CObList* sections : {&options, &kvts})
        for (CObject* o : *sections) {
            CObList* rows = TableRows(DynamicDownCast<COrderSection>(o), "PRODUCT_TABLE");
            if (!rows) continue;
            for (CObject* r : *rows) {
                auto* row = DynamicDownCast<COrderData>(r);
                if (!row) continue;
                // The two kinds of section name the sort key differently: option rows by their
                // group, the others by their destination. Rows with the same key and product are
                // added together.
                AddProductCount(sections == &options ? row->GetGroup() : row->GetDestination(), row->GetProductID(),
                                row->GetQuantity());
                total += row->GetQuantity();
            }
        }
    for (POSITION pos = m_ProductGroupCounts.GetStartPosition(); pos;) {
        CString group;
        CObject* entry = nullptr;
        m_ProductGroupCounts.GetNextAssoc(pos, group, entry);
        CMapStringToString* counts = static_cast<CStringMapObject*>(entry)->GetMap();
        for (POSITION p = counts->GetStartPosition(); p;) {
            CString product, count;
            counts->GetNextAssoc(p, product, count);
            // Gives one sort line per product and group, in map order and not in the order of the
            // rows. The final "1" is MatomeCount, so only loads with a count of 1 match these
            // lines.
            m_SorterDataList.AddTail(MakeSorterData(batchKey, "hogehoge", m_strUntenMode, m_strChuteMode, product,
                                                    group, Number(count), "1", "1"));
        }
    }
    // Must be empty before another order is loaded, since AddProductCount would add to what is
    // left.
    DeleteMapObjects(m_ProductGroupCounts);
    for (POSITION pos = m_ProductGroupTotals.GetStartPosition(); pos;) {
        CString group, groupTotal;
        m_ProductGroupTotals.GetNextAssoc(pos, group, groupTotal);
        CString chute, route, id;
        for (CObject* o : m_ChuteAssignList)
            if (RecordAt(o)->GetString("ShiwakeKubun") == group) {
                chute = RecordAt(o)->GetString("ChuteNo");
                break;
            }
        CObject* texts = nullptr;
        if (chuteTexts.Lookup(group.c_str(), texts)) {
            route = static_cast<CStringArrayObject*>(texts)->m_texts[1];
            id = static_cast<CStringArrayObject*>(texts)->m_texts[2];
        }
        // The step has to be at least 1, because the loop below ends only if the remainder
        // shrinks.
        const int perBox = m_nOriconCount > 0 ? m_nOriconCount : 1;
        // Splits the group total into boxes: 25 pieces at 10 per box give boxes of 10, 10 and 5. A
        // total of 0 gives no box.
        for (int left = Number(groupTotal); left > 0; left -= perBox) {
            CMessage* box = MakeBoxData(batchKey, id, route, chute, group, 1, left < perBox ? left : perBox, 1);
            m_BoxList.AddTail(box);
            AccumulateBatchData(box, "00", "P1", "A2");
        }
    }
    m_ProductGroupTotals.RemoveAll();
    auto* progress = new CDWordArrayObject;
    // Three values that CountFedItem reads by index: the ordered quantity, the loads fed so far
    // and a progress mark.
    progress->m_values.Add(uint32_t(total));
    progress->m_values.Add(0);
    progress->m_values.Add(0);
    CObject* old = nullptr;
    // Loading the same order again replaces its progress entry, and the old object must be freed
    // because the map only overwrites the pointer.
    if (m_BatchProgress.Lookup(batchKey.c_str(), old)) delete old;
    m_BatchProgress.SetAt(batchKey.c_str(), progress);
    return -1;
}

// ---- Item assignment ------------------------------------------------------------------------------

BOOL CGLKVTSorterController::AcceptLoad(CGLElement* load) {
    CGLElement* next = GetNextDevice();
    // The next device has to take the load first. If it refuses or there is none, nothing is
    // assigned or counted, so a repeated attempt does not count the load twice.
    if (!next || !load || !next->AcceptLoad(load)) return 0;
    if (m_strChuteMode == "2") AssignByBalance(load);
    else AssignByPriority(load);
    CountFedItem(load);
    return 1;
}

float CGLKVTSorterController::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    CGLElement* next = GetNextDevice();
    // The sorter holds nothing itself: the free space is that of the next device, and without one
    // it is 0.
    return next ? next->GetEntrySpace(sender, load) : 0.0f;
}

// Finds the product and count by which an item is matched to a sort line. A carton counts as 1,
// while an oricon gives the count of its product. False means the item is left unassigned, without
// a log entry.
bool CGLKVTSorterController::ItemKey(CGLElement* item, CString& key, int& count) {
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) {
        key = carton->GetLoadText();
        count = 1;
        return true;
    }
    if (auto* oricon = DynamicDownCast<CGLOricon>(item)) {
        CStringList products;
        oricon->CollectProducts(products);
        if (products.IsEmpty()) return false;
        // Only the first product is used, so an oricon with several products is sorted by that one
        // alone.
        key = products.GetHead();
        count = oricon->GetProductCount(key);
        return true;
    }
    return false;
}

// Writes the sorting result on the item. Without a box the ID, route, work and sort code are set
// to empty text, which also clears values from an earlier assignment.
void CGLKVTSorterController::StampItem(CGLElement* item, const CString& chute, const CString& kenpin, CMessage* box,
                                       int boxDone) {
    const CString id = box ? box->GetString("ID") : CString();
    const CString route = box ? box->GetString("Route") : CString();
    const CString work = box ? Decimal(box->GetInt("SagyoKubun")) : CString();
    const CString sortCode = box ? box->GetString("ShiwakeKubun") : CString();
    item->SetDestination(chute);
    item->SetPickState(boxDone);
    item->SetShiwakeCode(sortCode);
    item->SetRouteText(route);
    // Cartons and oricons take the same three values through differently shaped setters, so a
    // change to one branch usually needs the other too.
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(item)) {
        carton->SetKubunText2(kenpin);
        carton->SetWorkKubun(2, work);
        carton->SetItemID(id);
    } else if (auto* oricon = DynamicDownCast<CGLOricon>(item)) {
        oricon->SetKubunText(2, kenpin);
        oricon->SetWorkKubun(2, work);
        oricon->SetItemID(id);
    }
}

// Picks the open sort line with the lowest YusenBangou, counts the item on it, and then counts it
// on the first open box of that chute.
void CGLKVTSorterController::AssignByPriority(CGLElement* item) {
    CString key;
    int n = 0;
    if (!item || !ItemKey(item, key, n)) return;
    CMessage* line = nullptr;
    // Serves as upper limit too: a line ranked 9999 or higher is not chosen. The strict comparison
    // keeps the earlier line when ranks are equal.
    int best = 9999;
    for (CObject* o : m_SorterDataList) {
        CMessage* r = RecordAt(o);
        if (r->GetString("SyouhinCode") != key || Number(r->GetString("MatomeCount")) != n || !IsOpen(r)) continue;
        if (r->GetInt("YusenBangou") < best) {
            best = r->GetInt("YusenBangou");
            line = r;
        }
    }
    if (!CountItemOnLine(item, line, n)) return;
    const CString chute = line->GetString("ChuteNo");
    CMessage* box = nullptr;
    int boxDone = 0;
    for (CObject* o : m_BoxList) {
        CMessage* b = RecordAt(o);
        if (b->GetString("ChuteNo") != chute || !IsOpen(b)) continue;
        box = b;
        box->SetInt("Counter", box->GetInt("Counter") + n);
        // Judged after counting: a box of 10 at 9 reaches 10 with a single carton and is done, so
        // the item is stamped as the one that completes it.
        boxDone = IsOpen(box) ? 0 : 1;
        break;
    }
    StampItem(item, chute, line->GetString("KenpinKonpouKubun"), box, boxDone);
    // Runs after the item has been counted, so the item that closes the last open box of the chute
    // is itself marked as last.
    int chuteLast = 1;
    for (CObject* o : m_BoxList)
        if (RecordAt(o)->GetString("ChuteNo") == chute && IsOpen(RecordAt(o))) chuteLast = 0;
    item->SetBatchLast(chuteLast);
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Assign ID " + item->GetName() + ".");
}

// Handles the case that no line matched: the item is logged as unknown, and the false result makes
// the caller leave it without a stamp.
bool CGLKVTSorterController::CountItemOnLine(CGLElement* item, CMessage* line, int n) {
    if (!line) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " Unknown " + item->GetName() + ".");
        return false;
    }
    line->SetInt("Counter", line->GetInt("Counter") + n);
    return true;
}

// Spreads items over the matching lines by taking the one with the lowest counter, and among
// equals the lowest YusenBangou. Counters 3, 1, 1 with ranks 1, 5, 4 select the third line.
void CGLKVTSorterController::AssignByBalance(CGLElement* item) {
    CString key;
    int n = 0;
    if (!item || !ItemKey(item, key, n)) return;
    CMessage* line = nullptr;
    int bestCounter = 9999, bestPriority = 9999;
    for (CObject* o : m_SorterDataList) {
        CMessage* r = RecordAt(o);
        if (r->GetString("SyouhinCode") != key || Number(r->GetString("MatomeCount")) != n || !IsOpen(r)) continue;
        const int counter = r->GetInt("Counter"), priority = r->GetInt("YusenBangou");
        if (counter >= 9999 || priority >= 9999) continue;
        if (counter < bestCounter || (counter == bestCounter && priority < bestPriority)) {
            bestCounter = counter;
            bestPriority = priority;
            line = r;
        }
    }
    if (!CountItemOnLine(item, line, n)) return;
    const CString chute = line->GetString("ChuteNo");
    CMessage* box = nullptr;
    int boxDone = 0;
    // Walks by position because the search for the chute's following box has to continue from the
    // box just found.
    for (POSITION pos = m_BoxList.GetHeadPosition(); pos;) {
        CMessage* b = RecordAt(m_BoxList.GetNext(pos));
        if (b->GetString("ChuteNo") != chute || !IsOpen(b)) continue;
        box = b;
        const int counter = box->GetInt("Counter") + n, quantity = box->GetInt("Suryou");
        box->SetInt("Counter", counter);
        boxDone = counter == quantity ? 1 : 0;
        // An overfilled box hands its excess to the chute's next box.
        while (counter > quantity && pos) {
            CMessage* following = RecordAt(m_BoxList.GetNext(pos));
            if (following->GetString("ChuteNo") != chute) continue;
            // A box at 9 of 10 that gets 3 stands at 12, and the next box of the chute receives 2.
            // The first keeps its 12, and without a next box the excess stays there only.
            following->SetInt("Counter", following->GetInt("Counter") + counter - quantity);
            break;
        }
        break;
    }
    StampItem(item, chute, line->GetString("KenpinKonpouKubun"), box, boxDone);
    const CString sortKey = box ? box->GetString("ShiwakeKubun") : CString();
    // Here the last item is judged by the sort lines with the box's ShiwakeKubun, while
    // AssignByPriority looks at the open boxes of the chute.
    int chuteLast = 1;
    for (CObject* o : m_SorterDataList)
        if (RecordAt(o)->GetString("ShiwakeKubun") == sortKey && IsOpen(RecordAt(o))) chuteLast = 0;
    item->SetBatchLast(chuteLast);
    // The last item also closes its box, even if the box has not reached its quantity.
    if (chuteLast) item->SetPickState(1);
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG,
             " Assign ID " + item->GetName() + " Chute " + chute + " Box " + (box ? box->GetString("ID") : CString()) +
                 " Complete " + Decimal(item->GetPickState()) + " Last " + Decimal(chuteLast) + ".");
}

// Assigns loads by the same rule as AcceptLoad, but neither hands them to the next device nor
// counts them as fed.
void CGLKVTSorterController::AssignLoads(CObList* items) {
    if (!items) return;
    for (CObject* o : *items) {
        auto* item = DynamicDownCast<CGLElement>(o);
        if (!item) continue;
        if (m_strChuteMode == "2") AssignByBalance(item);
        else AssignByPriority(item);
    }
}

void CGLKVTSorterController::CountFedItem(CGLElement* item) {
    if (m_nBatchState != kFeeding || !item) return;
    CObject* entry = nullptr;
    // LoadOrderTables makes the progress entry. Without one for the current batch, neither the
    // progress nor the operation rate count changes here.
    if (!m_BatchProgress.Lookup(m_strBatchKey.c_str(), entry)) return;
    auto* progress = DynamicDownCast<CDWordArrayObject>(entry);
    if (!progress || progress->m_values.GetSize() < 3) return;
    CDWordArray& v = progress->m_values;
    // The mark becomes 1 with the first load and 2 when the target is reached, replacing the 1.
    // With a target of 3 it is 1 after the first load and 2 after the third.
    if (v[1] == 0 && !(v[2] & 1u)) v[2] = 1;
    v[1] = v[1] + 1;
    m_OperationRate.AddStateCount(kOperationRateState, item->CountContents());
    if (v[0] <= v[1] && !(v[2] & 2u)) v[2] = 2;
}

void CGLKVTSorterController::MeasureOperationRate(float dt) {
    const bool feeding = m_nBatchState == kFeeding;
    m_OperationRate.m_bMeasuring = feeding ? TRUE : FALSE;
    // Time is passed on in each step, but under the state name only while feeding; otherwise the
    // name is empty, so waiting does not count as operation.
    m_OperationRate.AddStateTime(dt, feeding ? CString(kOperationRateState) : CString(), 1);
    if (m_OperationRate.IsIntervalElapsed()) m_OperationRate.Reset();
}

// ---- Chute events ---------------------------------------------------------------------------------

void CGLKVTSorterController::SwitchInfeed(int on) {
    for (CGLElement* e : LinkedElements("ControlConnect3")) e->SetPower(on);
}

// Keeps the set of chutes reported full by their terminals. In handling mode 1 such a report does
// not touch the infeed; in other modes it stops it.
void CGLKVTSorterController::SetChuteFull(const CString& chute, int full) {
    WakeUp();
    if (full) {
        m_TerminalFullChutes.SetAt(chute.c_str(), "FULL");
        if (m_nChuteFullHandling != 1) SwitchInfeed(0);
        return;
    }
    m_TerminalFullChutes.RemoveKey(chute.c_str());
    // One chute becoming free is not enough: if chutes 3 and 4 are full and 3 is cleared, the
    // infeed stays off until 4 is cleared and no chute conveyor is full either.
    if (!m_ConveyorFullChutes.IsEmpty() || !m_TerminalFullChutes.IsEmpty()) return;
    if (m_nChuteFullHandling != 1) SwitchInfeed(1);
}

// A full chute conveyor stops the infeed in all handling modes. Mode 1 also asks the terminal for
// a box exchange, so that the conveyor can empty.
void CGLKVTSorterController::SetChuteConveyorFull(const CString& chute, int full) {
    WakeUp();
    if (full) {
        m_ConveyorFullChutes.SetAt(chute.c_str(), "FULL");
        if (m_nChuteFullHandling == 1)
            if (CGLKVTTerminal* terminal = FindTerminalByChute(chute)) terminal->RequestBoxExchangeIfIdle();
        SwitchInfeed(0);
        return;
    }
    m_ConveyorFullChutes.RemoveKey(chute.c_str());
    if (!m_ConveyorFullChutes.IsEmpty()) return;
    // Only mode 0 also waits for chutes that their terminals report full; in the other modes free
    // conveyors are enough to restart.
    if (!m_TerminalFullChutes.IsEmpty() && m_nChuteFullHandling == 0) return;
    SwitchInfeed(1);
}

void CGLKVTSorterController::OnProductDropped(const CString& chute, int chuteLast) {
    WakeUp();
    CStringList chutes;
    // Runs before any return, since each report has to raise the chute's counter. It may delete
    // the batch's records, and then fills chutes with the chutes they named.
    const int done = FinishChuteBox(chute, chutes);
    if (!chuteLast) {
        NotifyTerminals(chute, 1, chutes);
        return;
    }
    m_CaseSupplyStatus.RemoveKey(chute.c_str());
    // With stopper type 0 a chute is released on its own as soon as its last product has dropped.
    // Otherwise the release waits until the whole batch is done.
    if (m_nStopperType == 0) {
        NotifyTerminals(chute, 0, chutes);
    } else {
        if (!done) return;
        // The empty chute makes NotifyTerminals go by the list, so all chutes of the finished
        // batch are released together.
        NotifyTerminals(CString(), 0, chutes);
    }
    // Catches a supply that has not been requested yet, for instance because records of another
    // batch remained when this one was loaded.
    if (done && !m_strBatchKey.IsEmpty() && m_nCaseSupplyState == 0)
        RequestCaseSupply(m_strBatchKey, m_strBatchSource, m_strBatchText3);
}

int CGLKVTSorterController::FinishChuteBox(const CString& chute, CStringList& chutes) {
    CMessage* batch = nullptr;
    // The first record for the chute is taken. New records are appended, so with two batches on
    // one chute the one loaded earlier is counted first.
    for (CObject* o : m_BatchDataList)
        if (RecordAt(o)->GetString("ChuteNo") == chute) {
            batch = RecordAt(o);
            break;
        }
    if (!batch) return 0;
    // A copy is needed: RemoveBatch takes the number by reference and deletes the very record it
    // was read from.
    const CString batchNo = batch->GetString("BatchNo");
    batch->SetInt("Counter", batch->GetInt("Counter") + 1);
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG,
             " Finished Batch No " + chute + " ( " + Decimal(batch->GetInt("Counter")) + " / " +
                 Decimal(batch->GetInt("Suryou")) + " ) ");
    // A batch with 2 of 2 boxes done on one chute and 1 of 3 on another is still open, so 0 is
    // returned and nothing is removed.
    for (CObject* o : m_BatchDataList)
        if (RecordAt(o)->GetString("BatchNo") == batchNo && IsOpen(RecordAt(o))) return 0;
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Finished Batch No " + batchNo + ".");
    RemoveBatch(batchNo, chutes);
    // Finished is set only after the branches were reported complete. If the removed batch was an
    // earlier one, the state of the current batch is left alone.
    if (m_nBatchState == kBranchesComplete) m_nBatchState = kFinished;
    return 1;
}

// Deletes the batch's records from all four lists and adds each affected chute once to the
// caller's list, which is needed afterwards because the records that named the chutes are gone.
void CGLKVTSorterController::RemoveBatch(const CString& batchNo, CStringList& chutes) {
    for (POSITION pos = m_BatchDataList.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves on, so the node can be removed while pos
        // already points past it.
        const POSITION at = pos;
        CMessage* batch = RecordAt(m_BatchDataList.GetNext(pos));
        if (batch->GetString("BatchNo") != batchNo) continue;
        const CString chute = batch->GetString("ChuteNo");
        if (!chutes.Find(chute)) chutes.AddTail(chute);
        m_BatchDataList.RemoveAt(at);
        delete batch;
    }
    for (CObList* list : {&m_ChuteAssignList, &m_SorterDataList, &m_BoxList})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CMessage* record = RecordAt(list->GetNext(pos));
            if (record->GetString("BatchNo") != batchNo) continue;
            list->RemoveAt(at);
            delete record;
        }
}

// A given chute addresses its own terminals only; an empty one switches the selection to the list.
void CGLKVTSorterController::NotifyTerminals(const CString& chute, int value, const CStringList& chutes) {
    for (CGLElement* e : LinkedElements("ControlConnect2")) {
        auto* terminal = DynamicDownCast<CGLKVTTerminal>(e);
        if (!terminal) continue;
        const CString t = terminal->GetChuteNo();
        if ((chute.IsEmpty() && chutes.Find(t)) || (!chute.IsEmpty() && t == chute)) terminal->SetStopper(0, value);
    }
}

void CGLKVTSorterController::OnChuteBranchCompleted(const CString& chute) {
    WakeUp();
    CMessage* branch = nullptr;
    // Takes the first record of the chute that is not yet marked, so with two batches on a chute
    // the second report goes to the later batch.
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (batch->GetString("ChuteNo") == chute && !batch->GetBool("BranchCompleted")) {
            branch = batch;
            break;
        }
    }
    // A report for a chute without an open batch record must not end a batch still running.
    if (!branch) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " Branch Completed Without Batch " + chute + ".");
        return;
    }
    branch->SetBool("BranchCompleted", TRUE);
    const CString batchNo = branch->GetString("BatchNo");
    // Any unmarked chute of the same batch ends the call here; the operators hear of the batch
    // only with the report for its last chute.
    for (CObject* o : m_BatchDataList)
        if (RecordAt(o)->GetString("BatchNo") == batchNo && !RecordAt(o)->GetBool("BranchCompleted")) return;
    // Set before the operators are called, so what they trigger in turn already finds this state;
    // FinishChuteBox needs it to move on to finished.
    m_nBatchState = kBranchesComplete;
    // Copied out before the calls below, because the record may be removed while the operators
    // finish the batch.
    const CString area = branch->GetString("AreaNo"), pick = branch->GetString("Pick"), term = branch->GetString("Term");
    for (CGLElement* e : LinkedElements("ControlConnect1", true))
        if (auto* op = DynamicDownCast<CGLBatchOperator>(e)) op->FinishBatchByFourKeys(batchNo, area, pick, term, this);
}

// ---- Worker hooks ---------------------------------------------------------------------------------

void CGLKVTSorterController::RegisterLoads(CObList* loads) {
    // These loads are assigned directly, without passing AcceptLoad, so they are stamped and
    // counted on lines and boxes but not in the batch progress.
    if (loads) AssignLoads(loads);
}
