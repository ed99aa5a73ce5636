#pragma once
// CGLWorkRecorder: records the loads that reach a point of a model during one run and feeds the
// same loads, at the same times of day, into a later run.
//
// While recording (mode 1) every load the recorder is handed ("ADD_BOX") or that its target
// reports as changed ("UPDATE_BOX") goes into two files named from the base name and the wall
// clock: the device data file ".wrk" (per event a 4-byte sequence number and the load written
// through a fresh archive, so that each record introduces its class in full; end mark -1) and the
// time log ".dat" (one text line per event: number, simulated time of day, load name, kind; last
// line "-1"). While replaying (mode 2) it reads both files in step with the simulated clock and
// hands each archived load, when its time of day has come, to its next device or to the target
// linked under "RecorderTargetDeviceConnect"; at most one event per sub-step.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/GLElement.h"
#include "fw/DateTime.h"
#include "fw/StringMap.h"

struct ProfileTarget;
class CElementLoadTracker;
class CGenerationLineFile;

class CGLWorkRecorder : public CGLElement {
    KX_DECLARE_SERIAL(CGLWorkRecorder)
public:
    static constexpr const char* kIniSection = "Work Recorder";
    static constexpr const char* kNamePrefix = "WORK_RECORDER_";
    // The link from the recorder (first control-link list) to its recording/playback target.
    static constexpr const char* kTargetLinkName = "RecorderTargetDeviceConnect";
    static constexpr const char* kAddBox = "ADD_BOX";
    static constexpr const char* kUpdateBox = "UPDATE_BOX";

    enum : int { MODE_STOPPED = 0, MODE_RECORDING = 1, MODE_REPLAYING = 2 };

    CGLWorkRecorder();
    ~CGLWorkRecorder() override;

    // ---- Element operations -------------------------------------------------------------------
    int Init() override;
    // A recorder made without a document (by its class, or as a copy) takes its file names once
    // it joins one.
    void SetDocument(CKorvexDoc* document) override;
    void Serialize(CArchive& ar) override;
    void OnModelLoaded() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void RemoveReference(CGLElement* element) override;
    CGLElement* CreateInstance() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The recorder's own operations --------------------------------------------------------
    // Leaves the current mode (closing its files) and enters the new one (opening its files):
    // 1 done; 0 for a mode other than 0, 1, 2 (nothing changes) or when the files cannot be opened
    // (the recorder is then stopped).
    virtual int SetMode(int mode);
    // Records an "UPDATE_BOX" event of a load the target has changed; 0 when not recording.
    virtual int RecordLoadUpdate(CGLElement* load);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    int GetMode() const { return m_nMode; }
    const CString& GetBaseName() const { return m_strBaseName; }
    void SetBaseName(const CString& name) { m_strBaseName = name; }
    const CString& GetPlaybackFileName() const { return m_strPlaybackFile; }
    void SetPlaybackFileName(const CString& name) { m_strPlaybackFile = name; }
    const CString& GetReplayDataFileName() const { return m_strReplayDataFile; }
    void SetReplayDataFileName(const CString& name) { m_strReplayDataFile = name; }
    const CString& GetRecordTargetFileName() const { return m_strRecordTargetFile; }
    void SetRecordTargetFileName(const CString& name) { m_strRecordTargetFile = name; }
    const CString& GetRecordingDataFileName() const { return m_strRecordingDataFile; }
    int GetEventCounter() const { return m_nEventCounter; }
    CGLElement* GetPendingLoad() const { return m_pPendingLoad; }
    const CString& GetPendingName() const { return m_strPendingName; }
    const CString& GetPendingKind() const { return m_strPendingKind; }
    const COleDateTime& GetPendingTime() const { return m_dtPendingTime; }
    // The recording/playback target: the first element linked under kTargetLinkName.
    CGLElement* GetLinkedTarget();
    // The name under which a recorded load now lives in the model (the name itself when unknown).
    CString GetReplayName(const CString& recordedName);

    // The base name a record target file name gives: its stem (the file name up to its first
    // "."), less a trailing "_" and six digits or "?" when the stem is longer than seven.
    static CString BaseNameOfRecordTarget(const CString& fileName);
    // The file name up to the first "." of its last component.
    static CString FileStem(const CString& fileName);

protected:
    // ---- Files ----
    int OpenRecording();
    void CloseRecording();
    int OpenReplay();
    void CloseReplay();
    // The next event of the replay (its sequence number), or -1 at the end (the files closed and
    // the mode 0).
    int ReadNextEvent();
    int ReadTimeLogLine();
    void ParseEventTime();
    void ParseEventNameAndKind();
    void WriteTimeLogLine(CGLElement* load, const char* kind);
    void EndReplay();

    // ---- Recording and replay ----
    int RecordEvent(CGLElement* load, const char* kind);
    int ReplayEvent(CGLElement* load);
    // The device a replayed event goes to: the next device, else the linked target.
    CGLElement* GetReplayTarget();
    void AttachReplayedLoad(CGLElement* element, CKorvexDoc* document);
    // The pending load just read joins the model under a fresh name with what it holds; the rest
    // of its record is deleted.
    void JoinRecordedLoad(const CElementLoadTracker& recordLoads);
    // Ends the reading of one record: what it read and the model did not take is deleted.
    void LetGoOfRecord(const CElementLoadTracker& recordLoads);
    void RestoreDocument(CGLElement* element);
    void ClearDocument(CGLElement* element);
    // The pending load, when it still stands in the model (or the recorder has no document).
    CGLElement* LivePendingLoad();
    // Gives the pending load up for deletion and forgets it.
    void DiscardPendingLoad();
    // A file that could not be created or opened: a message box and an error event naming it.
    void ReportFileFailure(const CString& path);
    void ShowDocumentMessage(const CString& text);
    void SyncDefaultKeys(const ProfileTarget& target);
    void SetDefaultFileNames();

    int m_nArchiveVersion = 1;
    int m_nMode = MODE_STOPPED;
    CString m_strPlaybackFile;
    CString m_strReplayDataFile;
    CString m_strBaseName;
    CString m_strRecordTargetFile;
    CString m_strRecordingDataFile;
    // Recording: both files open for writing. Replay: the data file read whole (position after
    // the last record read) and the time log open for reading.
    FILE* m_pDataFile = nullptr;
    FILE* m_pTimeLog = nullptr;
    std::vector<uint8_t> m_replayData;
    size_t m_nReplayPosition = 0;
    CGenerationLineFile* m_pReplayLog = nullptr;
    CString m_strOpenDataPath, m_strOpenLogPath;  // as registered while open
    // The sheet's values at the moment it opened.
    int m_nSavedMode = MODE_STOPPED;
    CString m_strSavedPlaybackFile;
    CString m_strSavedBaseName;
    int m_nEventCounter = 0;
    CString m_strCurrentLine;
    COleDateTime m_dtPendingTime;
    CGLElement* m_pPendingLoad = nullptr;
    // The pending load was entered in the document's model when it was read.
    bool m_bPendingInModel = false;
    CString m_strPendingName;
    CString m_strPendingKind;
    CMapStringToString m_mapReplayNames{10};
    CMapStringToString m_mapLatestCopies{10};
    // The mode a model file asked for, entered once the model is read.
    int m_nModeToEnter = MODE_STOPPED;
    // A load the next device refused after it was recorded: offered again, it is not recorded
    // twice.
    CGLElement* m_pRefusedLoad = nullptr;
    CString m_strRefusedLoadName;
};
