#include "custom/kvt/GLKVTSorterController.h"

#include <cstdlib>

#include "core/CollectionRoutines.h"
#include "core/GLElementCommands.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "custom/kvt/KVTSorterCtrlPage.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"
#include "text/TextTokens.h"

KX_IMPLEMENT_SERIAL(CGLKVTSorterController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr const char* kOperationRateState = "稼働率";

CMessage* RecordAt(CObject* o) { return static_cast<CMessage*>(o); }

int Number(const CString& text) { return std::atoi(text.c_str()); }

// The line's tokens, each without its enclosing quotes; empty for a comment or empty line.
CStringArray LineTokens(const CString& line) {
    CStringArray tokens;
    SplitTokensToArray(line, ",", tokens);
    for (int i = 0; i < tokens.GetSize(); ++i) tokens[i] = CGLKVTSorterController::StripQuotes(tokens[i]);
    return tokens;
}

}  // namespace

CGLKVTSorterController::CGLKVTSorterController() { CGLKVTSorterController::Init(); }

CGLKVTSorterController::~CGLKVTSorterController() {
    // The start-conditions page goes first: the base closes the open sheet after the controller is gone.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CKVTSorterCtrlPage), m_pPropertySheet);
    ClearTables();
    DeleteMapObjects(m_ProductGroupCounts);
}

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
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 0;
}

void CGLKVTSorterController::DeleteMapObjects(CMapStringToOb& map) {
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        delete value;
    }
    map.RemoveAll();
}

void CGLKVTSorterController::DeleteRecordsAfter(CObList& list, int count) {
    while (list.GetCount() > count) delete list.RemoveTail();
}

void CGLKVTSorterController::ClearTables() {
    DeleteListObjects(m_ChuteAssignList);
    DeleteListObjects(m_SorterDataList);
    DeleteListObjects(m_BoxList);
    DeleteListObjects(m_BatchDataList);
    m_strOrderChuteMode = "";
    m_nOriconCount = 0;
    DeleteMapObjects(m_ChuteTable);
    DeleteMapObjects(m_BatchProgress);
}

BOOL CGLKVTSorterController::Reset() {
    ClearTables();
    m_BatchFileQueue.RemoveAll();
    m_strCurrentBatchFile = "";
    m_OperationRate.Reset();
    m_OperationRate.SetStateCount(kOperationRateState, 0);
    WakeUp();
    return 1;
}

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
        int version = 0;
        readInt(version);
        ar >> m_strWorkingArea >> m_strWorkingType;
        readInt(m_nStopperType);
        ar >> m_strChuteMode;
        if (version > 1) {
            ar >> m_strUntenMode;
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
        DeleteListObjects(m_ChuteAssignList);
        DeleteListObjects(m_SorterDataList);
        DeleteListObjects(m_BoxList);
    }
    SerializeOwnedObList(ar, m_ChuteAssignList, RUNTIME_CLASS(CMessage));
    SerializeOwnedObList(ar, m_SorterDataList, RUNTIME_CLASS(CMessage));
    SerializeOwnedObList(ar, m_BoxList, RUNTIME_CLASS(CMessage));
}

float CGLKVTSorterController::ParseFloatText(const CString& text) { return float(std::atof(text.c_str())); }

CString CGLKVTSorterController::FormatFloatText(float value) {
    CString text;
    text.Format("%-f", value);
    return text;
}

// ---- Links ------------------------------------------------------------------------------------

std::vector<CGLElement*> CGLKVTSorterController::LinkedElements(const char* port, bool secondList) {
    std::vector<CGLElement*> linked;
    for (CObject* o : secondList ? GetControlLinks2() : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != port || !link->m_pElement) continue;
        bool known = false;
        for (CGLElement* e : linked) known = known || e == link->m_pElement;
        if (!known) linked.push_back(link->m_pElement);
    }
    return linked;
}

CGLKVTTerminal* CGLKVTSorterController::FindTerminalByChute(const CString& chute) {
    for (CGLElement* e : LinkedElements("ControlConnect2"))
        if (auto* terminal = DynamicDownCast<CGLKVTTerminal>(e); terminal && terminal->GetChuteNo() == chute)
            return terminal;
    return nullptr;
}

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
    if (n >= 1 && text[0] == '"' && text[n - 1] == '"') return n >= 2 ? text.Mid(1, n - 2) : CString();
    return text;
}

int CGLKVTSorterController::OfferBatchFile(CString batchKey, const CString& path, CString text3, CString /*text4*/) {
    CString folder, fileName, f1, f2, f3, f4;
    SplitPath(path, folder, fileName);
    if (!ParseBatchFileTitle(path, f1, f2, f3, f4)) return 0;
    if (!m_strWorkingType.IsEmpty() && m_strWorkingType != f3) return 0;
    if (!m_strWorkingArea.IsEmpty() && m_strWorkingArea != "nn" && m_strWorkingArea != f2) return 0;
    if (m_strBatchProcessID != f4 && !m_strBatchProcessID.IsEmpty()) return 0;
    const CString suffix = fileName.Mid(1);
    WakeUp();
    if (!m_strCurrentBatchFile.IsEmpty()) {
        m_BatchFileQueue.AddTail(path);
        return 0;
    }
    m_strCurrentBatchFile = path;
    // A batch whose files cannot be read leaves nothing behind: the records it added go, the
    // controller is free again and the next queued batch file is taken.
    const int sorterCount = m_SorterDataList.GetCount(), boxCount = m_BoxList.GetCount(),
              batchCount = m_BatchDataList.GetCount();
    auto fail = [&] {
        DeleteListObjects(m_ChuteAssignList);
        DeleteRecordsAfter(m_SorterDataList, sorterCount);
        DeleteRecordsAfter(m_BoxList, boxCount);
        DeleteRecordsAfter(m_BatchDataList, batchCount);
        m_strCurrentBatchFile = "";
        StartNextQueuedBatch();
        return 0;
    };
    if (!ReadChuteAssignFile(folder + "Q" + suffix) || !ReadSorterDataFile(folder + "P" + suffix)) return fail();
    DeleteListObjects(m_ChuteAssignList);
    if (!ReadBoxFile(folder + "R" + suffix, f2, f3, f4)) return fail();
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, " Start " + f1 + " " + m_strChuteMode + " " + m_strUntenMode);
    PowerOffJobManagers();
    SendSorterDataToPickingManagers(batchKey);
    m_nCaseSupplyState = 0;
    m_strBatchKey = batchKey;
    m_strBatchSource = path;
    m_strBatchText3 = text3;
    if (IsOnlyBatch(batchKey)) RequestCaseSupply(batchKey, path, text3);
    else RequestStopperWork(batchKey);
    m_nBatchState = kLoaded;
    const int started = BatchStartConditionsMet(batchKey);
    if (started) StartBatch();
    return started;
}

void CGLKVTSorterController::StartBatch() {
    m_nBatchState = kStarted;
    if (m_nStopperMode != 0) HoldLoadedChutes(m_strBatchKey);
    StartFeedDelay();
    PowerOnJobManagers(kStarted);
    if (m_nCaseSupplyState == 0) RequestCaseSupply(m_strBatchKey, m_strBatchSource, m_strBatchText3);
}

int CGLKVTSorterController::OnBatchDone(const CString& path) {
    if (path != m_strCurrentBatchFile) return 0;
    m_strCurrentBatchFile = "";
    StartNextQueuedBatch();
    return 0;
}

void CGLKVTSorterController::StartNextQueuedBatch() {
    if (m_BatchFileQueue.IsEmpty()) return;
    const CString next = m_BatchFileQueue.RemoveHead();
    CString f1, f2, f3, f4;
    ParseBatchFileTitle(next, f1, f2, f3, f4);
    ResetPickingManagers();
    const int started = OfferBatchFile(f1, next, f3, f4);
    if (!started) return;
    if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(next, this);
}

int CGLKVTSorterController::ReadRecordFile(const CString& path, CObList& list,
                                           CMessage* (CGLKVTSorterController::*parse)(const CString&),
                                           const CString* batchFields) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadTextLines(path, lines, readError)) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, " Open Error. ");
        return 0;
    }
    for (const CString& line : lines) {
        CMessage* record = (this->*parse)(line);
        if (!record) continue;
        list.AddTail(record);
        if (batchFields) AccumulateBatchData(record, batchFields[0], batchFields[1], batchFields[2]);
    }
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
    const CString fields[3] = {areaNo, pick, term};
    return ReadRecordFile(path, m_BoxList, &CGLKVTSorterController::ParseBoxLine, fields);
}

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
    record->SetInt("Counter", 0);
    if (t.GetSize() > 8) record->SetString("MatomeCount", t[8]);
    AssignChuteToSorterData(record, t[5], m_strChuteMode);
    return record;
}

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
    for (CObject* o : m_ChuteAssignList) {
        CMessage* assign = RecordAt(o);
        if (assign->GetString("ShiwakeKubun") != sortKey) continue;
        const CString chute = assign->GetString("ChuteNo");
        record->SetString("ChuteNo", chute);
        record->SetInt("YusenBangou", chuteMode == "3" ? assign->GetInt("YusenBangou") : Number(chute));
        return;
    }
}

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
    batch->SetInt("Suryou", 1);
    batch->SetInt("Counter", 0);
    m_BatchDataList.AddTail(batch);
}

// ---- Batch cycle ----------------------------------------------------------------------------------

BOOL CGLKVTSorterController::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (m_nBatchState == kLoaded && BatchStartConditionsMet(m_strBatchKey)) {
        m_nBatchState = kStarted;
        if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(m_strBatchSource, this);
        StartBatch();
    }
    if (m_nBatchState == kStarted) {
        if (FeedStartConditionsMet(m_strBatchKey)) {
            m_nBatchState = kFeeding;
            PowerOnJobManagers(kFeeding);
        }
        if (m_bFeedDelay && m_bFeedDelayRunning && m_fFeedDelayLeft > 0.0f) m_fFeedDelayLeft -= dt;
    }
    // Nothing waits for a condition: the next offer, edit or report wakes the controller.
    if (m_nBatchState != kLoaded && m_nBatchState != kStarted) FallAsleep();
    return 1;
}

int CGLKVTSorterController::BatchStartConditionsMet(const CString& batchKey) {
    if (m_bBatchWaitStopper && m_nStopperMode == 0 && !m_StopperRequests.IsEmpty()) return 0;
    if (m_bBatchWaitPacked && !IsOnlyBatch(batchKey)) return 0;
    return 1;
}

int CGLKVTSorterController::FeedStartConditionsMet(const CString& batchKey) {
    if (m_bFeedWaitStopper && m_nStopperMode == 0 && !m_StopperRequests.IsEmpty()) return 0;
    if (m_bFeedWaitPacked && !IsOnlyBatch(batchKey)) return 0;
    if (m_bFeedWaitBoxes && m_nCaseSupplyState != 2) return 0;
    if (m_bFeedDelay && m_bFeedDelayRunning && m_fFeedDelayLeft > 0.0f) return 0;
    return 1;
}

void CGLKVTSorterController::StartFeedDelay() {
    if (!m_bFeedDelay) return;
    m_bFeedDelayRunning = 1;
    m_fFeedDelayLeft = m_fFeedDelayTime;
}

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
    const char* port = state == kStarted ? "ControlConnect4" : state == kFeeding ? "ControlConnect6" : nullptr;
    if (!port) return;
    for (CGLElement* e : LinkedElements(port))
        if (DynamicDownCast<CGLJobManager>(e)) e->RequestPower(1);
}

// The picking-replenishment managers on "ControlConnect5" take the sort lines of each batch and
// forget them before the next one through their shortage-data operations; until the managers offer
// them there is nothing to hand over.
void CGLKVTSorterController::SendSorterDataToPickingManagers(const CString& /*batchKey*/) {}

void CGLKVTSorterController::ResetPickingManagers() {}

void CGLKVTSorterController::RequestCaseSupply(const CString& /*batchKey*/, const CString& /*source*/,
                                               const CString& /*text3*/) {
    m_nPendingCaseSupply = 0;
    // The case-supply requesters on "ControlConnect7" are asked here once their class exists;
    // without one the supply stays unrequested (state 0).
}

void CGLKVTSorterController::MarkChuteRequested(const CString& chute) {
    m_CaseSupplyStatus.SetAt(chute.c_str(), kJobRequested);
}

void CGLKVTSorterController::MarkChuteFinished(const CString& chute) {
    WakeUp();
    --m_nPendingCaseSupply;
    m_CaseSupplyStatus.SetAt(chute.c_str(), kSupplyFinished);
    if (m_nPendingCaseSupply <= 0) m_nCaseSupplyState = 2;
}

int CGLKVTSorterController::CanStartPacking(const CString& chute, int condition) {
    if (condition == 1) {
        CString status;
        return m_CaseSupplyStatus.Lookup(chute.c_str(), status) && status == kSupplyFinished ? 1 : 0;
    }
    if (condition == 2) return m_nCaseSupplyState == 2 ? 1 : 0;
    return 1;
}

void CGLKVTSorterController::RequestStopperWork(const CString& batchNo) {
    if (m_nStopperMode != 0) return;
    m_StopperRequests.RemoveAll();
    const int number = Number(batchNo);
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (Number(batch->GetString("BatchNo")) != number) continue;
        const CString chute = batch->GetString("ChuteNo");
        if (m_StopperRequests.Contains(chute.c_str())) continue;
        CGLKVTTerminal* terminal = FindTerminalByChute(chute);
        if (terminal && terminal->RequestPackingWork()) m_StopperRequests.SetAt(chute.c_str(), kJobRequested);
    }
}

void CGLKVTSorterController::ClearChuteRequest(const CString& chute) {
    WakeUp();
    m_StopperRequests.RemoveKey(chute.c_str());
}

void CGLKVTSorterController::HoldLoadedChutes(const CString& batchKey) {
    const int number = Number(batchKey);
    for (CObject* o : m_BatchDataList) {
        CMessage* batch = RecordAt(o);
        if (Number(batch->GetString("BatchNo")) != number) continue;
        if (CGLKVTTerminal* terminal = FindTerminalByChute(batch->GetString("ChuteNo"))) terminal->HoldIfLoaded();
    }
}

// ---- Chute reports and worker hooks ---------------------------------------------------------------

void CGLKVTSorterController::OnProductDropped(const CString& chute, int chuteLast) {
    m_packingReports.emplace_back(chute, chuteLast);
}

void CGLKVTSorterController::RegisterLoads(CObList* loads) {
    if (!loads) return;
    for (CObject* o : *loads)
        if (auto* load = DynamicDownCast<CGLElement>(o)) m_registeredLoads.push_back(load->GetBarcode());
}
