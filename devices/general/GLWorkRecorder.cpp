// The work recorder's files, recording and replay.
#include "devices/general/GLWorkRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/DummyBox.h"
#include "core/ElementLoadTracker.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLWorkRecorder, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The files that recorders of this program hold open: a file one recorder writes or reads is
// refused to every other, as the exclusive opening of the files has always done.
std::set<std::string>& OpenRecorderFiles() {
    static std::set<std::string> files;
    return files;
}

std::string FileKey(const CString& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
    return (ec ? std::filesystem::path(path.str()) : p).lexically_normal().string();
}

bool ClaimFile(const CString& path) { return OpenRecorderFiles().insert(FileKey(path)).second; }

void ReleaseFile(CString& path) {
    if (path.IsEmpty()) return;
    OpenRecorderFiles().erase(FileKey(path));
    path.Empty();
}

// A text of the program in the system code page (a character it cannot carry goes out as UTF-8).
std::string SystemBytes(const CString& text) {
    std::string out;
    if (fw::TryToCodePage(text.str(), fw::GetSystemCodePage(), out)) return out;
    return text.str();
}

void WriteBytes(FILE* file, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
}

// Only the time of day at whole seconds counts.
bool ParseTimeOfDay(const CString& text, COleDateTime& out) {
    COleDateTime t;
    if (!t.ParseDateTime(text.c_str())) return false;
    COleDateTime day;
    if (day.SetTime(t.GetHour(), t.GetMinute(), t.GetSecond()) != 0) return false;
    out = day;
    return true;
}

} // namespace

CGLWorkRecorder::CGLWorkRecorder() { CGLWorkRecorder::Init(); }

CGLWorkRecorder::~CGLWorkRecorder() {
    if (m_nMode == MODE_RECORDING) CloseRecording();
    else if (m_nMode == MODE_REPLAYING) CloseReplay();
    m_nMode = MODE_STOPPED;
    // A replay that ended by itself may still hold files open.
    if (m_pDataFile) std::fclose(m_pDataFile);
    m_pDataFile = nullptr;
    if (m_pTimeLog) std::fclose(m_pTimeLog);
    m_pTimeLog = nullptr;
    delete m_pReplayLog;
    m_pReplayLog = nullptr;
    ReleaseFile(m_strOpenDataPath);
    ReleaseFile(m_strOpenLogPath);
    DiscardPendingLoad();
}

// ---- Links and names -----------------------------------------------------------------------------

CGLElement* CGLWorkRecorder::GetLinkedTarget() {
    POSITION pos = FindControlLink1(kTargetLinkName);
    return pos ? GetNextControlLinkElement(kTargetLinkName, pos) : nullptr;
}

CGLElement* CGLWorkRecorder::GetReplayTarget() { return m_pNextDevice ? m_pNextDevice : GetLinkedTarget(); }

CString CGLWorkRecorder::GetReplayName(const CString& recordedName) {
    CString name;
    return m_mapReplayNames.Lookup(recordedName, name) ? name : recordedName;
}

CString CGLWorkRecorder::FileStem(const CString& fileName) {
    const int slash = std::max(fileName.ReverseFind('/'), fileName.ReverseFind('\\'));
    const int dot = fileName.Find('.', slash + 1);
    return dot < 0 ? fileName : fileName.Left(dot);
}

CString CGLWorkRecorder::BaseNameOfRecordTarget(const CString& fileName) {
    const CString stem = FileStem(fileName);
    const int n = stem.GetLength();
    if (n <= 7 || stem[n - 7] != '_') return stem;
    for (int i = n - 6; i < n; ++i) {
        const char c = stem[i];
        if (c != '?' && (c < '0' || c > '9')) return stem;
    }
    return stem.Left(n - 7);
}

void CGLWorkRecorder::SetDefaultFileNames() {
    if (!m_pDocument) {
        m_strBaseName.Empty();
        m_strPlaybackFile.Empty();
        m_strReplayDataFile.Empty();
        return;
    }
    m_strBaseName = m_pDocument->GetTitle() + "_" + m_strName;
    m_strPlaybackFile = m_strBaseName + "_000000.dat";
    m_strReplayDataFile = m_strBaseName + "_000000.wrk";
}

void CGLWorkRecorder::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (element && element == m_pPendingLoad) m_pPendingLoad = nullptr;
    if (element && element == m_pRefusedLoad) m_pRefusedLoad = nullptr;
}

// ---- Messages ------------------------------------------------------------------------------------

void CGLWorkRecorder::ReportFileFailure(const CString& path) {
    const CString text = LogTextFileNotOpen(path);
    UiMessageBox(("[CGLWorkRecorder:" + m_strName + "]" + text).c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, text);
}

void CGLWorkRecorder::ShowDocumentMessage(const CString& text) {
    if (m_pDocument) m_pDocument->ShowMessage(text);
}

// ---- Modes ---------------------------------------------------------------------------------------

int CGLWorkRecorder::SetMode(int mode) {
    if (mode < MODE_STOPPED || mode > MODE_REPLAYING) return 0;
    if (m_nMode == MODE_RECORDING) CloseRecording();
    else if (m_nMode == MODE_REPLAYING) CloseReplay();
    m_nMode = MODE_STOPPED;
    int done = 1;
    if (mode == MODE_RECORDING) done = OpenRecording();
    else if (mode == MODE_REPLAYING) done = OpenReplay();
    m_nMode = done ? mode : MODE_STOPPED;
    return done;
}

int CGLWorkRecorder::OpenRecording() {
    const CString suffix = fw::GetClock().Now().Format("_%d%H%M");
    m_strRecordTargetFile = m_strBaseName + suffix + ".dat";
    m_strRecordingDataFile = m_strBaseName + suffix + ".wrk";
    const CString dataPath = ModelFilePath(m_pDocument, m_strRecordingDataFile);
    if (!ClaimFile(dataPath)) {
        ReportFileFailure(m_strRecordingDataFile);
        return 0;
    }
    m_strOpenDataPath = dataPath;
    m_pDataFile = std::fopen(dataPath.c_str(), "wb");
    if (!m_pDataFile) {
        ReleaseFile(m_strOpenDataPath);
        ReportFileFailure(m_strRecordingDataFile);
        return 0;
    }
    const CString logPath = ModelFilePath(m_pDocument, m_strRecordTargetFile);
    if (ClaimFile(logPath)) {
        m_strOpenLogPath = logPath;
        m_pTimeLog = std::fopen(logPath.c_str(), "wb");
        if (!m_pTimeLog) ReleaseFile(m_strOpenLogPath);
    }
    if (!m_pTimeLog) {
        std::fclose(m_pDataFile);
        m_pDataFile = nullptr;
        ReleaseFile(m_strOpenDataPath);
        ReportFileFailure(m_strRecordTargetFile);
        return 0;
    }
    m_nEventCounter = 0;
    m_pRefusedLoad = nullptr;
    return 1;
}

void CGLWorkRecorder::CloseRecording() {
    if (m_pDataFile) {
        CArchive ar;
        ar.m_pDocument = m_pDocument;
        ar << int32_t(-1);
        WriteBytes(m_pDataFile, ar.GetBuffer());
        std::fclose(m_pDataFile);
        m_pDataFile = nullptr;
    }
    if (m_pTimeLog) {
        std::fputs("-1\r\n", m_pTimeLog);
        std::fclose(m_pTimeLog);
        m_pTimeLog = nullptr;
    }
    ReleaseFile(m_strOpenDataPath);
    ReleaseFile(m_strOpenLogPath);
    m_pRefusedLoad = nullptr;
}

int CGLWorkRecorder::OpenReplay() {
    // The loads of a replay join a model: a recorder outside one has nowhere to replay to.
    if (!m_pDocument) return 0;
    const CString dataPath = ModelFilePath(m_pDocument, m_strReplayDataFile);
    if (!ClaimFile(dataPath)) {
        ReportFileFailure(m_strReplayDataFile);
        return 0;
    }
    m_strOpenDataPath = dataPath;
    m_replayData.clear();
    m_nReplayPosition = 0;
    if (!fw::ReadFileBytes(dataPath.str(), m_replayData)) {
        ReleaseFile(m_strOpenDataPath);
        ReportFileFailure(m_strReplayDataFile);
        return 0;
    }
    const CString logPath = ModelFilePath(m_pDocument, m_strPlaybackFile);
    auto* log = new CGenerationLineFile;
    if (ClaimFile(logPath)) {
        m_strOpenLogPath = logPath;
        if (!log->Open(logPath, m_pDocument)) ReleaseFile(m_strOpenLogPath);
    }
    if (!log->IsOpen()) {
        delete log;
        m_replayData.clear();
        ReleaseFile(m_strOpenDataPath);
        ReportFileFailure(m_strPlaybackFile);
        return 0;
    }
    m_pReplayLog = log;
    m_mapReplayNames.RemoveAll();
    m_mapLatestCopies.RemoveAll();
    return ReadNextEvent() != -1 ? 1 : 0;
}

void CGLWorkRecorder::CloseReplay() {
    DiscardPendingLoad();
    delete m_pReplayLog;
    m_pReplayLog = nullptr;
    m_replayData.clear();
    m_replayData.shrink_to_fit();
    m_nReplayPosition = 0;
    ReleaseFile(m_strOpenDataPath);
    ReleaseFile(m_strOpenLogPath);
}

void CGLWorkRecorder::EndReplay() {
    CloseReplay();
    m_nMode = MODE_STOPPED;
}

// ---- Recording -----------------------------------------------------------------------------------

void CGLWorkRecorder::WriteTimeLogLine(CGLElement* load, const char* kind) {
    const COleDateTime now = m_pDocument ? m_pDocument->GetSimulationTime() : COleDateTime();
    const CString line = FormatString("%d,", m_nEventCounter) + now.Format("%H:%M:%S,") + load->GetName() + "," +
                         kind + "\r\n";
    const std::string bytes = SystemBytes(line);
    std::fwrite(bytes.data(), 1, bytes.size(), m_pTimeLog);
    std::fflush(m_pTimeLog);
}

void CGLWorkRecorder::ClearDocument(CGLElement* element) {
    if (!element || !element->GetDocument()) return;
    element->SetDocument(nullptr);
    ClearDocument(element->GetLoad());
    for (CObject* o : element->GetLinkList1()) ClearDocument(static_cast<CGLElement*>(o));
    for (CObject* o : element->GetLinkList2()) ClearDocument(static_cast<CGLElement*>(o));
}

void CGLWorkRecorder::RestoreDocument(CGLElement* element) {
    if (!element || element->GetDocument() == m_pDocument) return;
    element->SetDocument(m_pDocument);
    RestoreDocument(element->GetLoad());
    for (CObject* o : element->GetLinkList1()) RestoreDocument(static_cast<CGLElement*>(o));
    for (CObject* o : element->GetLinkList2()) RestoreDocument(static_cast<CGLElement*>(o));
}

int CGLWorkRecorder::RecordEvent(CGLElement* load, const char* kind) {
    if (!load || IsPowerOff() || m_nMode != MODE_RECORDING || !m_pDataFile || !m_pTimeLog) return 0;
    ++m_nEventCounter;
    WriteTimeLogLine(load, kind);
    CArchive ar;
    ar.m_pDocument = m_pDocument;
    ar << int32_t(m_nEventCounter);
    ClearDocument(load);
    // The record holds the load by itself: no carrier.
    CGLElement* parent = load->GetParent();
    load->SetParent(nullptr);
    try {
        ar.WriteObject(load);
        WriteBytes(m_pDataFile, ar.GetBuffer());
    } catch (const CArchiveException& e) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                                         load->GetName() + " not recorded: " + e.what());
    }
    RestoreDocument(load);
    // The live load stays with its carrier until whoever takes it sets its own.
    load->SetParent(parent);
    return 1;
}

BOOL CGLWorkRecorder::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff() || m_nMode != MODE_RECORDING) return 0;
    // A load offered again after the next device refused it was recorded the first time.
    const bool offeredAgain = load == m_pRefusedLoad && load->GetName() == m_strRefusedLoadName;
    m_pRefusedLoad = nullptr;
    if (!offeredAgain) RecordEvent(load, kAddBox);
    // A linked target is taking the load itself.
    if (GetLinkedTarget()) return 1;
    if (m_pNextDevice) {
        if (m_pNextDevice->AcceptLoad(load)) return 1;
        // Refused: the sender keeps the load and offers it again.
        m_pRefusedLoad = load;
        m_strRefusedLoadName = load->GetName();
        return 0;
    }
    if (!m_pDocument) return 0;
    m_pDocument->ScheduleDeletion(load);
    return 1;
}

int CGLWorkRecorder::RecordLoadUpdate(CGLElement* load) { return RecordEvent(load, kUpdateBox); }

float CGLWorkRecorder::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : m_fEntrySpace;
}

// ---- Replay --------------------------------------------------------------------------------------

int CGLWorkRecorder::ReadTimeLogLine() {
    CString line;
    if (!m_pReplayLog || !m_pReplayLog->ReadLine(line)) {
        m_strCurrentLine.Empty();
        return -1;
    }
    const int comma = line.Find(',');
    const int n = comma < 0 ? -1 : std::atoi(line.Left(comma).c_str());
    if (n == -1) {
        m_strCurrentLine.Empty();
        return -1;
    }
    m_strCurrentLine = line.Mid(comma + 1);
    return n;
}

void CGLWorkRecorder::ParseEventTime() {
    if (m_strCurrentLine.IsEmpty()) return;
    const int comma = m_strCurrentLine.Find(',');
    const CString text = comma < 0 ? m_strCurrentLine : m_strCurrentLine.Left(comma);
    COleDateTime t;
    if (ParseTimeOfDay(text, t)) m_dtPendingTime = t;
}

void CGLWorkRecorder::ParseEventNameAndKind() {
    const int comma = m_strCurrentLine.Find(',');
    if (comma < 0) return;
    const CString rest = m_strCurrentLine.Mid(comma + 1);
    const int second = rest.Find(',');
    if (second < 0) {
        m_strPendingName = rest;
        m_strPendingKind = kAddBox;
    } else {
        m_strPendingName = rest.Left(second);
        m_strPendingKind = rest.Mid(second + 1);
    }
}

int CGLWorkRecorder::ReadNextEvent() {
    const int n = ReadTimeLogLine();
    if (n == -1) {
        EndReplay();
        return -1;
    }
    // Whatever the recorder still held is given up; the records skipped below were never in the
    // model.
    DiscardPendingLoad();
    m_bPendingInModel = false;
    for (;;) {
        // The loads read here are the recorder's until it hands them over, not part of a model the
        // document may be reading at the same time.
        CElementLoadTracker recordLoads;
        // Each record was written through an archive of its own: its class and object references
        // count from its start, so a record passed over must not lend it its own.
        CArchive ar(std::move(m_replayData));
        ar.m_pDocument = m_pDocument;
        int32_t m = 0;
        bool damaged = false;
        CGLElement* load = nullptr;
        try {
            ar.Seek(m_nReplayPosition);
            ar >> m;
            if (m != -1) load = ar.ReadObjectOf<CGLElement>();
        } catch (const CArchiveException&) {
            damaged = true;
        } catch (const fw::CodePageError&) {
            damaged = true;
        }
        m_nReplayPosition = ar.GetPosition();
        m_replayData = ar.TakeBuffer();
        if (!damaged && m == n && load) {
            m_pPendingLoad = load;
            JoinRecordedLoad(recordLoads);
            return n;
        }
        // Nothing of a record passed over, broken off or empty stays: every element it made (the
        // load and whatever the load named, which no element owns) is deleted.
        LetGoOfRecord(recordLoads);
        if (damaged || m == -1 || m == n) break;
    }
    EndReplay();
    return -1;
}

void CGLWorkRecorder::JoinRecordedLoad(const CElementLoadTracker& recordLoads) {
    ParseEventTime();
    ParseEventNameAndKind();
    CGLElement* load = m_pPendingLoad;
    if (load->GetName() != m_strPendingName)
        ShowDocumentMessage("[CGLWorkRecorder:" + m_strName + "]  Device Data File (" + m_strReplayDataFile +
                            ") and  Time Log File (" + m_strPlaybackFile + ") ... inconsistent??");
    load->SetDocument(nullptr);
    const CString oldName = load->GetName();
    AttachReplayedLoad(load, m_pDocument);
    m_bPendingInModel = m_pDocument->IsInModel(load);
    const CString newName = load->GetName();
    if (oldName != newName) {
        CString latest;
        m_mapReplayNames.SetAt(oldName, m_mapLatestCopies.Lookup(oldName, latest) ? latest : newName);
        m_mapLatestCopies.SetAt(oldName, newName);
    }
    // What the record read that did not join the model with its load (a placeholder, a load only
    // its fields named) is deleted, and the loads that joined let go of it.
    LetGoOfRecord(recordLoads);
}

void CGLWorkRecorder::LetGoOfRecord(const CElementLoadTracker& recordLoads) {
    CObList kept;
    bool stray = recordLoads.HasDestroyed();
    for (CGLElement* e : recordLoads.GetLiveElements()) {
        if (m_pDocument->IsInModel(e)) kept.AddTail(e);
        else stray = true;
    }
    // As when a model is read: a load showing a drawing that no element of its record lends shows
    // its own again, and the lent records nobody holds (those a load whose read failed let go of
    // too) are freed.
    if (stray) m_pDocument->DeleteStrayElements(recordLoads, kept);
    else recordLoads.SettleBorrowedDrawings([](CGLElement*) { return true; });
}

void CGLWorkRecorder::AttachReplayedLoad(CGLElement* element, CKorvexDoc* document) {
    // The elements of a record name the document they were read for: what joined the model is
    // told by the model itself, so that a load the record reaches twice (a load that holds another
    // whose links name it) joins once.
    if (!element || !document || document->IsInModel(element)) return;
    if (element->IsKindOf(RUNTIME_CLASS(CDummyBox))) return;
    // Named before it joins the model, so that it never stands there under its recorded name.
    element->SetDocument(nullptr);
    CString unique;
    element->SetDeviceName(document->MakeUniqueName("dummy_", unique));
    document->AddElement(element, FALSE);
    for (CGLElement* held : {element->GetLoad(), element->GetLoad2()}) AttachReplayedLoad(held, document);
    // The loads it carries (a pallet's boxes) and those its links name join with it.
    for (CObList* list : {element->GetChildList(), element->GetChildList2(), &element->GetChildList3(),
                          &element->GetLinkList1(), &element->GetLinkList2()})
        for (CObject* o : *list) AttachReplayedLoad(static_cast<CGLElement*>(o), document);
}

CGLElement* CGLWorkRecorder::LivePendingLoad() {
    // The pending load stands in the model from the moment it is read: when it has left the
    // model since (deleted by hand, removed by a reset), the recorder no longer holds it.
    if (m_pPendingLoad && m_bPendingInModel && m_pDocument && !m_pDocument->IsInModel(m_pPendingLoad))
        m_pPendingLoad = nullptr;
    return m_pPendingLoad;
}

void CGLWorkRecorder::DiscardPendingLoad() {
    if (m_pDocument && m_bPendingInModel && m_pDocument->IsClosing()) {
        // The closing document deletes every model element itself.
        m_pPendingLoad = nullptr;
        return;
    }
    CGLElement* load = LivePendingLoad();
    m_pPendingLoad = nullptr;
    if (!load) return;
    if (m_pDocument && m_bPendingInModel) m_pDocument->ScheduleDeletion(load);
    else delete load;
}

int CGLWorkRecorder::ReplayEvent(CGLElement* load) {
    CGLElement* target = GetReplayTarget();
    if (!target) return 0;
    if (m_strPendingKind == kUpdateBox) {
        auto* area = DynamicDownCast<CGLKarioki>(target);
        if (!area) return 0;
        if (area->ReplaceLoad(GetReplayName(m_strPendingName), load)) return 1;
        return area->AcceptLoad(load);
    }
    return target->AcceptLoad(load);
}

BOOL CGLWorkRecorder::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (m_nMode != MODE_REPLAYING) return 1;
    if (m_pPendingLoad && !LivePendingLoad()) {
        // Its load left the model before it was due: the replay goes on with the next event.
        if (ReadNextEvent() == -1) m_nMode = MODE_STOPPED;
        return 1;
    }
    if (!m_pPendingLoad || !m_pDocument) return 1;
    // The simulated time of day at whole seconds; the date plays no part.
    const COleDateTime clock = m_pDocument->GetSimulationTime();
    COleDateTime now;
    if (now.SetTime(clock.GetHour(), clock.GetMinute(), clock.GetSecond()) != 0) return 1;
    if (!(m_dtPendingTime <= now)) return 1;
    CGLElement* target = GetReplayTarget();
    if (m_strPendingKind == kUpdateBox && target && !target->IsKindOf(RUNTIME_CLASS(CGLKarioki))) {
        // Only a temporary-placement area takes a changed load: the event is dropped.
        ShowDocumentMessage("[CGLWorkRecorder:" + m_strName + "]  UPDATE_BOX of " + m_strPendingName +
                            " dropped: " + target->GetName() + " is no temporary-placement area");
        DiscardPendingLoad();
        if (ReadNextEvent() == -1) m_nMode = MODE_STOPPED;
        return 1;
    }
    if (ReplayEvent(m_pPendingLoad)) {
        m_pPendingLoad = nullptr;
        if (ReadNextEvent() == -1) m_nMode = MODE_STOPPED;
    }
    return 1;
}
