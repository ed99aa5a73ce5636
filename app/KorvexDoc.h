#pragma once
// The document: owns the model's elements and keeps the lists the simulation and the views use.
#include <memory>
#include <vector>

#include "fw/Array.h"
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CDXFDataEntry;
class CDXFFileEntry;
class CGLElement;
class CLogOutputSettings;
class CModelLogFiles;
class COrderFileDB;
class CParametersOfILM;
class CProductMasterDB;
class CTrackInfoDB;
class CViewPoint;
struct CViewStateRecord;

// The simulation-error value: thrown by StopWithError and caught only by the tick.
enum SIM_ERR { SIM_ERR_STOP = -1 };

class CKorvexDoc : public CObject {
    KX_DECLARE_DYNAMIC(CKorvexDoc)
public:
    CKorvexDoc();
    ~CKorvexDoc() override;
    CKorvexDoc(const CKorvexDoc&) = delete;
    CKorvexDoc& operator=(const CKorvexDoc&) = delete;

    // Gives the element the current floor and this document and enters it in the lists.
    void AddElement(CGLElement* element, BOOL quiet);
    // Step list when steppable, outline list when it has an outline, model list unless notInModel.
    void EnterElement(CGLElement* element, BOOL notInModel);
    // Takes the element off the model, step and outline lists; it is not deleted.
    void UnregisterElement(CGLElement* element);
    // Takes the element out of the model and deletes it, unless it stays locked or is kept for undo.
    void RemoveElement(CGLElement* element, int quiet);
    // TRUE when another element of the model has the same name or the same running number.
    BOOL IsDuplicateElement(CGLElement* element);
    // Appends the element to the selection once and marks it selected.
    void SelectElement(CGLElement* element);
    // Drops what the undo history holds about the element; FALSE when it held nothing.
    BOOL PurgeElementUndo(CGLElement* element);

    // Clears the running flag; unless noThrow, throws the simulation-error value.
    void StopWithError(BOOL noThrow) {
        m_bRunning = FALSE;
        if (!noThrow) throw SIM_ERR_STOP;
    }
    BOOL IsRunning() const { return m_bRunning; }
    void SetRunning(BOOL running) { m_bRunning = running; }
    BOOL IsClosing() const { return m_bClosing; }
    int GetCurrentFloor() const { return m_nCurrentFloor; }
    int GetUndoLimit() const { return m_nUndoLimit; }
    BOOL IsModified() const { return m_bModified; }

    // The file version: the version of the file whose model list is being read, otherwise 33.
    int GetFileVersion() const { return m_nFileVersion; }
    void SetFileVersion(int version) { m_nFileVersion = version; }
    // TRUE when the model file has the "Version Checker" signature (and for every file written):
    // element and message records then use their current layouts.
    BOOL UsesCurrentMessageLayout() const { return m_bVersionHeader; }
    void SetVersionHeader(BOOL on) { m_bVersionHeader = on; }

    // ---- Model file ------------------------------------------------------------------------------
    static constexpr int kFileVersion = 33;
    static constexpr int kMaxFloors = 1000;
    static constexpr int kMaxSavedViews = 256;

    // Writes or reads the whole model file (signature, header, model list).
    void Serialize(CArchive& ar) override;
    // Reads a file without the signature: the model list first, then the old header.
    void LoadLegacy(CArchive& ar);
    // New model: default settings, the logs in the log folder, the clock at the start date-time.
    BOOL OnNewDocument();
    // Opens the logs under the model's name and reads the file. FALSE when the file cannot be
    // read at all; a file that fails part way opens with what was read (IsPartiallyLoaded).
    BOOL OnOpenDocument(const CString& path);
    // Writes the model file. A document that was loaded only in part asks before it overwrites
    // its own file (answer No, the default, keeps the file). FALSE when nothing was written.
    BOOL OnSaveDocument(const CString& path);
    // Deletes every element and empties every list.
    void OnCloseDocument();
    // Reads a model from bytes (signature or legacy); errors are reported and the load keeps what
    // was read. Answers FALSE when an archive error occurred.
    BOOL LoadFromBytes(const std::vector<uint8_t>& bytes);
    // The whole model file as bytes.
    std::vector<uint8_t> SaveToBytes();

    BOOL IsPartiallyLoaded() const { return m_bPartiallyLoaded; }
    const CString& GetLoadError() const { return m_strLoadError; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& path) { m_strPathName = path; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CModelLogFiles* GetLogFiles() const { return m_pLogFiles.get(); }
    // The log output settings the document follows (the application's; a default set without).
    void SetLogOutputSettings(CLogOutputSettings* settings) { m_pLogSettings = settings; }
    CLogOutputSettings& GetLogOutputSettings();

    // Elements asking to be told when the whole model list has been read.
    void AddPostLoadFixup(CGLElement* element);
    void RunPostLoadFixups();

    int GetElementCounter() const { return m_nElementCounter; }
    void SetElementCounter(int counter) { m_nElementCounter = counter; }
    int GetFloorCount() const { return m_nFloorCount; }
    int GetNewElementLayerMask() const { return m_nNewLayerMask; }
    virtual int GetDisplayValueB() { return m_nDisplayIntB; }
    virtual void SetDisplayValueB(int value) { m_nDisplayIntB = value; }
    double GetFixedStep() const { return m_dFixedStep; }
    double GetMaxStep() const { return m_dMaxStep; }
    int GetRunLength() const { return m_nRunLength; }
    const COleDateTime& GetSimulationTime() const { return m_simTime; }
    const COleDateTime& GetStartDateTime() const { return m_startDateTime; }
    const CString& GetModelName() const { return m_strModelName; }
    const CString& GetModelCode() const { return m_strModelCode; }
    CParametersOfILM* GetParametersOfILM() const { return m_pParametersOfILM; }
    COrderFileDB* GetOrderFileDB() const { return m_pOrderFileDB; }
    CProductMasterDB* GetProductMasterDB() const { return m_pProductMasterDB; }
    CTrackInfoDB* GetTrackInfoDB() const { return m_pTrackInfoDB; }
    std::vector<std::unique_ptr<CViewStateRecord>>& GetSavedViews() { return m_savedViews; }
    CObList& GetAnchorList() { return m_lstAnchors; }

    CObList& GetModelList() { return m_lstModel; }
    CObList& GetStepList() { return m_lstStep; }
    CObList& GetOutlineList() { return m_lstOutline; }
    CObList& GetSelection() { return m_lstSelection; }

private:
    CObList m_lstModel{10};
    CObList m_lstStep{10};
    CObList m_lstOutline{10};
    CObList m_lstSelection{10};
    CObList m_lstDeferred{10};
    BOOL m_bRunning = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bModified = FALSE;
    int m_nCurrentFloor = 0;
    int m_nUndoLimit = 100;
    int m_nFileVersion = 33;
    BOOL m_bVersionHeader = TRUE;

    // ---- Model file rows and the state around loading (KorvexDocFile.cpp) ------------------------
    void InitFileDefaults();
    void DeleteFileObjects();
    void ResizeFloors(int count);
    void SerializeHeader(CArchive& ar, int version);
    void ReadModelList(CArchive& ar);
    void AdoptLoadedElements(const class CElementLoadTracker& tracker);
    void RebuildDerivedLists();
    void KeepHeaderObjects(CArchive& ar, CObList& list);
    void KeepHeaderObjects(CArchive& ar, CObArray& array);
    void OpenLogs(const CString& modelPath, const CString& name);

    CString m_strPathName;
    CString m_strTitle = "Untitled";
    BOOL m_bPartiallyLoaded = FALSE;
    CString m_strLoadError;
    std::unique_ptr<CModelLogFiles> m_pLogFiles;
    CLogOutputSettings* m_pLogSettings = nullptr;
    CObList m_lstPostLoadFixups{10};

    int m_nHeaderIntA = 32;
    CString m_strHeaderTextA = "QTX";
    int m_nElementCounter = 0;
    COleDateTime m_simTime;
    CString m_strSimTime;
    COleDateTime m_elapsed;
    CString m_strElapsed;
    int m_bFixedInterval = 0;
    int m_bRealTime = 1;
    float m_fGridColor[3] = {0.2f, 0.3f, 0.2f};
    double m_dGridInterval = 1.0;
    float m_fBackgroundColor[3] = {0.0f, 0.0f, 0.0f};
    int m_nLengthUnit = 0, m_nSpeedUnit = 0, m_nTimeUnit = 0;
    float m_fStereoPresets[10][5] = {};
    CArrayT<CDXFDataEntry*> m_aFloorDxfData;   // owned, one per floor
    CArrayT<CDXFFileEntry*> m_aFloorDxfFile;   // owned, one per floor
    double m_dFixedStep = 0.05;
    int m_nNewLayerMask = 255;
    int m_bAnimation = 1;
    int m_bRedrawInterval = 0;
    int m_nDisplayIntB = 13;
    double m_dMaxStep = 0.1;
    CObList m_lstAnchors{10};
    float m_fAutoConnectDistance = 0.2f;
    CString m_strDate;
    COleDateTime m_startDateTime;
    CString m_strModelName;
    CString m_strModelId;
    CString m_strModelCode;
    CObList m_lstObjectsC{10};
    int m_nRunLength = 36000;
    CDoubleArray m_aFloorLength, m_aFloorWidth, m_aFloorElevation, m_aFloorCenterX, m_aFloorCenterY;
    CIntArray m_aFloorShown;
    CFloatArray m_aFloorRed, m_aFloorGreen, m_aFloorBlue;
    CObList m_lstObjectsD{10};
    CObList m_lstObjectsE{10};
    int m_nStepSelection[3] = {1, 1, 2};
    CFloatArray m_aDisplayColors;
    int m_nOptionIntC = 0;
    CString m_strDeviceLibraryFolder;
    CParametersOfILM* m_pParametersOfILM = nullptr;
    int m_nFloorCount = 4;
    CIntArray m_aFloorRefresh;
    CObArray m_aObjectsF;
    int m_nOptionIntD = 0;
    CString m_strOptionTextD;
    std::vector<std::unique_ptr<CViewStateRecord>> m_savedViews;
    COrderFileDB* m_pOrderFileDB = nullptr;
    CProductMasterDB* m_pProductMasterDB = nullptr;
    CTrackInfoDB* m_pTrackInfoDB = nullptr;
    // Objects of the kept lists C to F that are not elements: owned by the document.
    std::vector<CObject*> m_ownedHeaderObjects;
    // Viewpoint lists of older files, kept until a view takes them.
    CListT<CViewPoint*> m_lstLegacyViewpoints1{10};
    CListT<CViewPoint*> m_lstLegacyViewpoints2{10};
};
