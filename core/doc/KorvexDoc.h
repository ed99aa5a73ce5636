#pragma once
// The document: owns the model's elements and keeps the lists the simulation, the views and the
// commands work on; runs the simulated clock and the tick; writes the document's logs; reads and
// writes the model file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/doc/DocumentHost.h"
#include "core/log/ModelLogFiles.h"
#include "core/doc/ModelIndex.h"
#include "fw/Array.h"
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CArchive;
class CCmdUI;
class CCommandTable;
class CDXFDataEntry;
struct CEnvironmentSettings;
class CDXFFileEntry;
class CElementLoadTracker;
class CFloorPlannerData;
class CDocumentData;
class CGLElement;
class CLightSettingsSource;
class CLogOutputSettings;
class COrderFileDB;
class CParametersOfILM;
class CProductMasterDB;
class CTrackInfoDB;
class CUndoCommand;
class CUndoManager;
class CViewPoint;
struct CViewStateRecord;

// The value thrown by CKorvexDoc::StopWithError; only the tick catches it.
enum SIM_ERR { SIM_ERROR = -1 };

class CKorvexDoc : public CObject {
    KX_DECLARE_DYNAMIC(CKorvexDoc)
public:
    // Source text of the document's own events.
    static constexpr const char* kDocumentSource = "DOCUMENT_CLASS";

    CKorvexDoc();
    ~CKorvexDoc() override;
    CKorvexDoc(const CKorvexDoc&) = delete;
    CKorvexDoc& operator=(const CKorvexDoc&) = delete;

    // ---- Document virtual operations, in their fixed order -------------------------------------
    virtual int GetStepParity() final { return m_nStepParity; }
    virtual void SetStepParity(int parity) { m_nStepParity = parity; }
    virtual CString GetModelName() { return m_strModelName; }
    virtual void SetModelName(CString name) { m_strModelName = name; }
    virtual int GetSpareValueA() { return m_nSpareA; }
    virtual void SetSpareValueA(int value) { m_nSpareA = value; }
    virtual CString GetModelIdentifier() { return m_strModelIdentifier; }
    virtual void SetModelIdentifier(CString text) { m_strModelIdentifier = text; }
    virtual CString GetModelCode() { return m_strModelCode; }
    virtual void SetModelCode(CString text) { m_strModelCode = text; }
    virtual int GetDisplayValueB() { return m_nDisplayB; }
    virtual void SetDisplayValueB(int value) { m_nDisplayB = value; }
    virtual int GetNewElementLayers() { return m_nNewElementLayers; }
    virtual void SetNewElementLayers(int mask) { m_nNewElementLayers = mask; }
    virtual int GetSpareValueC() { return m_nSpareC; }
    virtual void SetSpareValueC(int value) { m_nSpareC = value; }
    virtual BOOL IsUndoEnabled() { return m_nUndoLimit != 0; }

    // ---- Registry ------------------------------------------------------------------------------
    // Gives the element the current floor and this document, enters it in the lists and, unless
    // quiet, logs ADD_ELEMENT.
    void AddElement(CGLElement* element, BOOL quiet);
    // Step list when steppable, outline list when it has an outline, anchor-point list for an
    // anchor point, model list (tail) unless notInModel.
    void EnterElement(CGLElement* element, BOOL notInModel);
    // For a newly created element: the lowest layer of the new-element mask, AddElement, modified,
    // and a repaint when it is drawable and the run is stopped or animation is off.
    void AddNewElement(CGLElement* element);
    // Takes a model element off the model, step, outline and anchor-point lists and forgets its
    // name and number; it is not deleted.
    void UnregisterElement(CGLElement* element);
    // Takes the element out of the model and deletes it, unless it stays locked or is kept for
    // undo. Called while the elements step, the removal waits for the end of the sub-steps.
    void RemoveElement(CGLElement* element, int quiet);
    // Queues the element for removal at the end of the tick (unlocking it).
    void ScheduleDeletion(CGLElement* element);
    // A holder of device tables took an element into them. While a removal round is open, every
    // holder is told of each removal from then on, as it was asked before the round began.
    void NoteDeviceTableEntry() {
        if (m_nOpenRemovalRound != 0) m_bRoundHoldersStale = true;
    }
    // TRUE when another model element has the same name or the same running number.
    BOOL IsDuplicateElement(CGLElement* element);
    // The element's name or number changed: files it again under its new keys.
    void RefileElementKeys(CGLElement* element);
    // Drops what the undo history holds about the element; FALSE when it held nothing.
    BOOL PurgeElementUndo(CGLElement* element);
    // Elements of the model list of that class (or derived), in model order.
    void GetElementsOfClass(const CRuntimeClass* cls, CObList& out) const;
    BOOL IsInModel(CGLElement* element);
    // Ends a reading outside the model file (a paste, a recorded load): every element the tracker
    // saw read that is not in the model is a stray and is deleted on its own, owning, touching and
    // telling nothing; what a stray made into the model leaves it; loads keep no drawing lent by a
    // stray. The kept elements that the reading put into the model let go of every element it
    // deleted.
    void DeleteStrayElements(const CElementLoadTracker& tracker, const CObList& kept);
    // Elements that need the whole model read before they finish loading (OnModelLoaded).
    void AddPostLoadFixup(CGLElement* element);
    void RunPostLoadFixups();

    // ---- Look-up -------------------------------------------------------------------------------
    CGLElement* FindElementByName(const CString& name);
    CGLElement* FindElementByNumber(int number);
    // The first model element of the class (or derived) whose location text is exactly the text.
    CGLElement* FindElementByLocationText(const CString& text, const CRuntimeClass* cls);
    // The zone managers of the model in model order: the first that gives members of the zone
    // ("Z:" + name) appends them to out; FALSE when none gives any.
    BOOL GetZoneMembers(const CString& zone, CStringList& out);
    // The picking-pattern catalogues of the model in model order: the first that holds a pattern
    // of exactly that name copies it into out; FALSE when none holds one.
    BOOL FindPickingPattern(const CString& name, class CPickingPatternInfo* out);
    // Of the anchor points on the element's floor, the one nearest to it across the floor (x and
    // z; the first of equal distances); null when that floor has none.
    CGLElement* FindNearestAnchorPoint(CGLElement* element);
    // A host's 8-character location code (stock number, bank, bay, level, two characters each) as
    // stock "STOCK" + number and location "bank-bay-level". The codes "10000000", "00000000" and
    // "01000000" stand for the entry round robin ("ROUND_ROBIN_01", "0-0-0") and convert only for
    // the kind "ENTRY". FALSE, stock and location unchanged, for anything else.
    static BOOL ConvertLocationCode(const CString& code, const CString& kind, CString& stock, CString& location);
    // Files every model element again under its current name and number (run start, close).
    void ClearLookupCaches();

    // ---- Naming --------------------------------------------------------------------------------
    int MakeUniqueName(CString prefix, CString& name);
    static void FormatUniqueName(const CString& prefix, int number, CString& name);
    BOOL IsNameOrNumberTaken(int number, const CString& name) const;
    void ReleaseUniqueName(int number, CString name);
    int GetRunningNumber() const { return m_nRunningNumber; }
    void SetRunningNumber(int number) { m_nRunningNumber = number; }

    // ---- Selection -----------------------------------------------------------------------------
    // Appends the element to the selection once; TRUE when it was appended.
    BOOL SelectElement(CGLElement* element);
    void ClearSelection();
    // Takes the element out of the selection (its marks stay as they are); TRUE when it was in.
    BOOL DeselectElement(CGLElement* element);
    int GetSelectedCount() const { return m_lstSelection.GetCount(); }
    int CountSelectedItems();
    CGLElement* GetCurrentElement();
    // One parameter of the selected devices by the string id of its label: 11447 the conveyor
    // speed of conveyors, 11546 the walking speed, 11592 the pick time and 11593 the place time of
    // workers. The getter reads the most recently selected device of that kind (FALSE, value
    // untouched, when none is selected or the id is another); the setter writes every one.
    BOOL GetSelectedParameter(int stringId, float& value);
    void SetSelectedParameter(int stringId, float value);
    BOOL IsEditInsideGroup() const { return m_bEditInGroup; }
    void SetEditInsideGroup(BOOL on) { m_bEditInGroup = on; }

    // ---- Shipping orders from a crane's pallet menu ---------------------------------------------
    // While the mode is 1 the commands 40000 to 40999 are shipping orders to exit id - 40000.
    void SetDynamicMenuMode(int mode) { m_nDynamicMenuMode = mode; }
    int GetDynamicMenuMode() const { return m_nDynamicMenuMode; }
    // Hands the carrier of the current element a work message that ships it to the exit.
    void ShipPalletToExit(int exitNumber);

    // ---- Simulation clock and tick -------------------------------------------------------------
    void Tick(double unused);
    int ComputeSubSteps(double dt, double& subStep) const;
    // Clears the running flag; with noThrow 0 it then throws SIM_ERR to end the tick's steps.
    void StopWithError(BOOL noThrow);
    BOOL IsRunning() const { return m_bRunning; }
    // Sets the running flag alone (no start or stop work); every sleeping device wakes.
    void SetRunning(BOOL running) {
        m_bRunning = running;
        WakeAllElements();
    }

    // ---- Idle sleep (devices skipped by the passes until woken, CGLElement::FallAsleep) -------
    // Wakes every sleeping element, each replaying the passes it slept through.
    void WakeAllElements();
    // With the switch on, no device falls asleep and every pass steps every element (a
    // measurement switch: the results are the same either way).
    void SetKeepDevicesAwake(BOOL on);
    BOOL GetKeepDevicesAwake() const { return m_bKeepDevicesAwake; }
    // Whether the element may fall asleep now: only from its own step in a pass of this document.
    bool MayFallAsleep(const CGLElement* element) const;
    // The passes that have stepped the element's slot so far (the current pass counts once the
    // walk is past the slot).
    long long PassesSteppedFor(const CGLElement* element) const;
    // The step parity of the next pass that steps the element's slot: the current pass's until the
    // walk is past the slot, the next pass's from then on.
    int NextStepParityFor(const CGLElement* element) const;
    // The same for an element that knows the slot it was last seen in (the one it last fell
    // asleep in, -1 for none): that slot is taken while it still holds the element, and the
    // element is looked up only when it does not.
    int NextStepParityFor(const CGLElement* element, int slotSeen) const;
    // The sub-step length of the passes since the last change of it (a sleeper replays with it).
    float GetPassStep() const { return m_fPassStep; }
    void WakeAtPass(CGLElement* element, long long pass);
    // Takes back the timer the element set for the pass.
    void CancelWakeTimer(CGLElement* element, long long pass);
    // The element at the pass's cursor fell asleep, or a sleeping element of this document woke:
    // the pass's set of awake slots follows. NoteFellAsleep answers PassesSteppedFor of the
    // element, its step slot and the slot round; NoteWoke answers PassesSteppedFor(element),
    // looking the element up only when the slots were moved since the round it fell asleep in.
    long long NoteFellAsleep(int* slot, unsigned* round);
    long long NoteWoke(const CGLElement* element, int slotAsleep, unsigned roundAsleep);
    // A sleeping element stays asleep with work to replay (CGLElement::SleepOnFor): answers
    // PassesSteppedFor(element) with its slot and round brought up to date, or -1 outside a pass or
    // while every device is kept awake, or when the element is not stepped.
    long long NoteSleepsOn(const CGLElement* element, int* slot, unsigned* round) const;
    // Sleeping elements (for tests and measurement).
    int CountSleepingElements() const;
    // Whether a regular file is at the path. During a pass the answer is looked up once per pass
    // and path, so devices that check a file on every step share one look at the file system.
    bool IsRegularFileThisPass(const CString& path);
    COleDateTime GetSimulationTime() const { return m_dtClock; }
    COleDateTimeSpan GetElapsedRunSpan() const { return m_spanElapsedRun; }
    // The clock texts, formatted when first asked for after the clock moved.
    CString GetTimeText() const;
    CString GetDateText() const;
    CString GetElapsedText() const;
    int GetTickMilliseconds() const { return m_nTickMilliseconds; }
    int GetSubStepCount() const { return m_nSubSteps; }
    int GetSubStepMilliseconds() const { return m_nSubStepMilliseconds; }
    double GetSubStepLength() const { return m_dSubStep; }
    double GetRemainingTickTime() const { return m_dRemaining; }
    void ResetClock();
    void SetStartDateTime(const COleDateTime& start);
    COleDateTime GetStartDateTime() const { return m_dtStart; }

    BOOL IsFixedInterval() const { return m_bFixedInterval; }
    BOOL IsRealTime() const { return m_bRealTime; }
    double GetFixedStep() const { return m_dFixedStep; }
    void SetFixedStep(double step) { m_dFixedStep = step; }
    double GetMaxStep() const { return m_dMaxStep; }
    void SetMaxStep(double step) { m_dMaxStep = step; }
    int GetRunLength() const { return m_nRunLength; }
    // Sets the run length (seconds, 0 for none) without touching the elapsed run span.
    void SetRunLength(int seconds);
    BOOL IsAnimating() const { return m_bAnimation; }
    BOOL IsRedrawIntervalOn() const { return m_bRedrawInterval; }
    float GetRedrawInterval() const { return m_fRedrawInterval; }
    void SetRedrawInterval(float seconds) { m_fRedrawInterval = seconds; }
    BOOL IsLogging() const { return m_bLogging; }
    void SetLogging(BOOL on, float interval) { m_bLogging = on; m_fLogInterval = interval; }

    // Commands of the run.
    void OnStartStop();
    void OnFixedInterval();
    void OnRealTime();
    void OnApplyFixedStep();
    void OnApplyRunLength();
    void OnAnimation() { m_bAnimation = !m_bAnimation; }
    void OnRedrawInterval() { m_bRedrawInterval = !m_bRedrawInterval; }
    void PushTimingToBar();
    // Resets the model for a new run: clock, deferred deletions, every element's Reset, and the
    // loads made during the run are removed.
    void OnReset();

    // ---- Logs and messages ---------------------------------------------------------------------
    // False when events of the kind are switched off or would be seen nowhere (no event log, a
    // host without a message window), so that a caller need not build their text (with the
    // pattern filter on, every kind may pass and the text decides).
    BOOL WantsEvent(int eventType) const;
    void LogEvent(int level, int eventType, const CString& source, const CString& text);
    void LogElementEvent(int level, int eventType, CGLElement* source, const CString& text);
    void LogElementEventAt(int level, int eventType, CGLElement* source, const CString& text, double t);
    void LogEventAt(int level, int eventType, const CString& source, const CString& text, double t);
    void WriteElementEventLine(int level, int eventType, CGLElement* element, CString text);
    // An event line of the element in the event log whatever the kind switches say; nothing while
    // the event log is closed.
    void LogWorkRecord(int level, int eventType, CGLElement* element, const CString& text);
    void LogInfo(CString text);
    void ShowMessage(CString text);
    void AppendLogField(CString value) { m_strLogLine += value + ","; }
    void WriteLogLine(CString line);
    CString GetLogLine() const { return m_strLogLine; }

    // ---- Outside connections -------------------------------------------------------------------
    // The document keeps the pointers; the caller keeps the objects alive (null: the default,
    // which shows nothing, and log settings with every event switched on and no filter). Opening
    // the logs of a model may complete the settings (the executable's log folder).
    void SetHost(CDocumentHost* host);
    void SetLogSettings(CLogOutputSettings* settings);
    // The document's event, text and simulation logs (opened with the model, closed with it).
    CModelLogFiles& GetLogFiles() { return m_logFiles; }
    void RedrawAllViews();
    // Brackets work on display lists or textures outside a paint: the first 3D view's OpenGL
    // context is made current, then released (no context current); nothing without a view.
    void MakeCurrentGLContext();
    void ReleaseGLContext();

    // ---- Cartons and message boxes -------------------------------------------------------------
    // A new carton named "BOX_OF_CARTON_" plus the running number at the origin (no barcode,
    // 0.2 m each way, colour (0.7, 0.8, 0.1)), not drawn until placed, added to the model and not
    // recorded for undo.
    CGLElement* CreateBoxOfCarton();
    // The same carton made for a load that is not in the model yet (and logged as added, as
    // CreateBoxOfCarton logs it), left out of the model: it enters with the load that holds it.
    CGLElement* CreateBoxOfCartonForLoad();
    // A new oricon named "ORICON_BOX_" plus the running number at the origin (barcode
    // "barcode001", colour (0.7, 0.4, 0)), on no carrier and not drawn, added to the model and not
    // recorded for undo: the devices that produce oricons while they run place it.
    CGLElement* CreateOricon();
    // A new box named "BOX_" plus the running number at the origin (barcode "barcode001",
    // 0.3 x 0.3 x 0.2 m, colour (0.7, 0.8, 0)), not drawn until placed, added to the model.
    CGLElement* CreateBox();
    // A new pallet named "PALLET_" plus the running number at the origin, not drawn until placed,
    // added to the model.
    CGLElement* CreatePallet();
    // A new car named "CAR_" plus the running number at the origin, its entry space its width,
    // not drawn until placed, added to the model.
    CGLElement* CreateCar();
    // The device master's kind code of the element ("01" cranes, "03" linear track systems, "05"
    // sorter controllers, "06" carrousels, "07" movable stocks, "08" elevators and traversers,
    // "09" shooters, "12" temporary-placement areas other than the terminal and the pack
    // station); FALSE for an element the device master leaves out.
    BOOL GetDeviceMasterKind(CGLElement* element, CString& code);
    // A message box raised by the model, shown through the current UI host (a headless run logs
    // it); the caller decides whether the run stops.
    void ShowMessageBox(const CString& text);

    // ---- Display units: codes 0 mm, 1 cm, 2 m, 3 inch, 4 feet; time 0 s, 1 min, 2 h; speed 0 m/min.
    // Every conversion first reduces its argument to six significant digits.
    int GetLengthUnitCode() const { return m_nLengthUnit; }
    // The mouse resize's step choices: 0 the length step, 1 the angle step, 2 the scale step
    // (0 for another index; a set outside them is ignored).
    int GetResizeStepChoice(int which) const { return which >= 0 && which < 3 ? m_nStepSelection[which] : 0; }
    void SetResizeStepChoice(int which, int choice) {
        if (which >= 0 && which < 3) m_nStepSelection[which] = choice;
    }
    int GetTimeUnitCode() const { return m_nTimeUnit; }
    int GetSpeedUnitCode() const { return m_nSpeedUnit; }
    void SetUnitCodes(int length, int time, int speed) { m_nLengthUnit = length; m_nTimeUnit = time; m_nSpeedUnit = speed; }
    CString GetLengthUnitName() const;
    CString GetTimeUnitName() const;
    CString GetSpeedUnitName() const;
    double LengthToDisplayUnit(float metres) const;
    double LengthFromDisplayUnit(float value) const;
    double TimeToDisplayUnit(float seconds) const;
    double TimeFromDisplayUnit(float value) const;
    double SpeedToDisplayUnit(float metresPerSecond) const;
    double SpeedFromDisplayUnit(float value) const;
    // Speeds are always shown and written in m/min, the only unit the stored codes 1 and 2 are
    // labelled with; the stored code is kept as the model file holds it.
    int GetDisplaySpeedUnitCode() const { return 0; }
    // The unit dialog: on OK the document takes the three codes; stored values are not touched.
    // The location bar then shows the new unit.
    void OnUnitSystem();
    // Command 33293: the environment settings sheet (background and grid, floors, control steps)
    // on the document's values in its display units; OK takes them back, adds the floors added in
    // the sheet and reads the floors' drawings chosen there; Cancel changes nothing.
    void OnEnvironmentSettings();
    // The selections of the step size, step angle and step ratio lists (index 0, 1, 2).
    int GetStepSelection(int which) const { return which >= 0 && which < 3 ? m_nStepSelection[which] : 0; }
    // The location bar's "Setup" (1832): with a selection, moves the current element (a grouped
    // one's group representative unless editing inside groups) to the bar's x, y, z in the display
    // unit, or, in relative mode, to the named device's position plus them (nothing moves when no
    // device has that name); one undo group.
    void OnLocationSetup();

    // ---- The scene light (not saved): every view takes it at its update ---------------------------
    struct LightRecord {
        float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
        float specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        float shading = 1.0f;
    };
    const LightRecord& GetLightRecord() const { return m_light; }
    // The camera every view takes at its update (not saved; a view's own state overrides it).
    struct StoredCamera {
        float distance = 22.1f;
        float targetX = 0.0f, targetY = 0.0f, targetZ = 0.0f;
        float elevation = 90.0f, azimuth = 0.0f;
    };
    const StoredCamera& GetStoredCamera() const { return m_storedCamera; }
    void SetStoredCamera(const StoredCamera& camera) { m_storedCamera = camera; }
    // The open light dialog (null when none); a dialog that goes tells the document, which then
    // forgets it.
    void SetLightDialog(CLightSettingsSource* dialog) { m_pLightDialog = dialog; }
    void ForgetLightDialog(const CLightSettingsSource* dialog) {
        if (m_pLightDialog == dialog) m_pLightDialog = nullptr;
    }
    CLightSettingsSource* GetLightDialog() const { return m_pLightDialog; }
    // The open light dialog's colours and shading go to the main frame's active view and to the
    // light record; answers the dialog (null: none is open and nothing changes).
    CLightSettingsSource* ApplyLightSettings();

    // ---- Undo and redo (the document's undo manager) ------------------------------------------
    CUndoManager* GetUndoManager() { return m_pUndoManager.get(); }
    int Undo();
    int Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void PushUndo(CUndoCommand* command);
    // The recording operations below do nothing while undo is off.
    void BeginUndo();
    CUndoCommand* RecordUndo(CGLElement* element, int kind);
    void EndUndoUnlessRunning();
    void EndUndo();
    void CancelUndoGroup();
    void DropUndoRecord(CUndoCommand* command);
    void RecordMoveUndo(CGLElement* element);
    // One undo step holding the creation of the element (nothing while undo is off).
    virtual void RecordCreation(CGLElement* element);
    void RecordDisconnectUndo(CGLElement* element, CGLElement* other);
    void RecordGroupUndo(CGLElement* group);
    void RecordUngroupUndo(CGLElement* group);
    // Every command about the element goes (called as the element is destroyed).
    void ForgetUndoElement(CGLElement* element);

    // ---- Editing commands on the selection -----------------------------------------------------
    // Deletes the selected elements (with the loads they carry); while running they are queued
    // for the end of the tick.
    void OnDelete();
    void OnSelectAll();

    // ---- Names and floors
    void RemoveNameFromCache(const CString& name) {}
    // Every element of the model that keeps devices by name re-keys the renamed one.
    void NotifyElementRenamed(const CString& oldName);
    int GetFloorCount() const { return m_nFloorCount; }
    // Resizes the per-floor tables (1 to kMaxFloors floors); new floors take their defaults.
    void SetFloorCount(int count);
    // Elevation of a floor in metres (0 for an index outside the floors; a set outside them is
    // ignored).
    double GetFloorElevation(int index) const;
    void SetFloorElevation(int index, double metres);
    // What the views draw of the scene: background, grid, and each floor's plate.
    struct FloorPlate {
        double length = 50.0, width = 50.0, elevation = 0.0, centerX = 0.0, centerY = 0.0;
        float color[3] = {0.2f, 0.3f, 0.2f};
        int shown = 0;
    };
    const float* GetBackgroundColor() const { return m_fBackgroundColor; }
    void SetBackgroundColor(float red, float green, float blue);
    const float* GetGridColor() const { return m_fGridColor; }
    double GetGridInterval() const { return m_dGridInterval; }
    // The plate of a floor (defaults for an index outside the floors; a set outside them is
    // ignored).
    FloorPlate GetFloorPlate(int index) const;
    void SetFloorPlate(int index, const FloorPlate& plate);
    // The imported drawing of a floor and the reader's workspace beside it (null outside the
    // floors). A marked floor has its drawing list compiled anew by the views' next render.
    CDXFDataEntry* GetFloorDrawing(int index) const;
    CDXFFileEntry* GetFloorDrawingFile(int index) const;
    int IsFloorDrawingMarked(int index) const;
    void MarkFloorDrawing(int index, int mark);
    // Reads a DXF file into the floor's drawing (the reader's pairs are freed at once) and marks
    // the floor; FALSE for an index outside the floors.
    BOOL ReadFloorDrawing(int index, const CString& fileName);
    // Hands the viewpoint lists of an older file over to the caller (who then owns them).
    void TakeLegacyViewpoints(CListT<CViewPoint*>& viewpoints, CListT<CViewPoint*>& path);
    // Stereo presets of the views: preset 0 to 9 as eye separation, screen distance, screen
    // width, eye shift and angle of view; null outside them.
    float* GetStereoPreset(int index) { return index >= 0 && index < 10 ? m_fStereoPresets[index] : nullptr; }

    // ---- State ---------------------------------------------------------------------------------
    BOOL IsClosing() const { return m_bClosing; }
    void SetClosing(BOOL closing) { m_bClosing = closing; }
    int GetCurrentFloor() const { return m_nCurrentFloor; }
    int GetVisibleLayers() const { return m_nVisibleLayers; }
    void SetVisibleLayers(int layers) { m_nVisibleLayers = layers; }
    void SetCurrentFloor(int floor) { m_nCurrentFloor = floor; }
    int GetUndoLimit() const { return m_nUndoLimit; }
    void SetUndoLimit(int limit);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    const CObList& GetModelList() const { return m_lstModel; }
    const CObList& GetStepList() const { return m_lstStep; }
    const CObList& GetOutlineList() const { return m_lstOutline; }
    const CObList& GetAnchorList() const { return m_lstAnchor; }
    const CObList& GetSelection() const { return m_lstSelection; }
    const CObList& GetDeferredList() const { return m_lstDeferred; }

    // ---- Model file (KorvexDocFile.cpp) --------------------------------------------------------
    static constexpr int kFileVersion = 33;
    static constexpr int kMaxFloors = 1000;
    static constexpr int kMaxSavedViews = 256;

    // The file version: the version of the file whose model list is being read, otherwise 33.
    int GetFileVersion() const { return m_nFileVersion; }
    void SetFileVersion(int version) { m_nFileVersion = version; }
    // TRUE when the model file has the "Version Checker" signature (and for every file written):
    // element and message records then use their current layouts.
    BOOL UsesCurrentMessageLayout() const { return m_bVersionHeader; }
    void SetVersionHeader(BOOL on) { m_bVersionHeader = on; }

    // Writes or reads the whole model file (signature, header, model list).
    void Serialize(CArchive& ar) override;
    // Reads a file without the signature: the model list first, then the old header.
    void LoadLegacy(CArchive& ar);
    // New model: the logs in the log folder, the clock at the start date-time, stopped.
    BOOL OnNewDocument();
    // Opens the logs under the model's name and reads the file. FALSE when the file cannot be
    // read at all; a file that fails part way opens with what was read (IsPartiallyLoaded).
    BOOL OnOpenDocument(const CString& path);
    // Writes the model file. A document that was loaded only in part asks before it overwrites
    // its own file (answer No, the default, keeps the file). FALSE when nothing was written.
    BOOL OnSaveDocument(const CString& path);
    // Stops, then deletes every element (carriers first give up their loads) and empties every
    // list; the document is closing from then on.
    void OnCloseDocument();
    // Reads a model from bytes (signature or legacy); errors are reported and the load keeps what
    // was read. Answers FALSE when an archive error occurred.
    BOOL LoadFromBytes(const std::vector<uint8_t>& bytes);
    // The same from an archive that is loading.
    BOOL LoadFromArchive(CArchive& ar);
    // The whole model file as bytes.
    std::vector<uint8_t> SaveToBytes();

    // The model-wide case-marking setting (the header's option integer C, files of version 25 on):
    // while it is 0 a depalletizing station marks the last case of a fixed count.
    int GetCaseMarkSetting() const { return m_nOptionIntC; }
    void SetCaseMarkSetting(int value) { m_nOptionIntC = value; }
    // Folder of the device library (saved with the model; new models take the program's folder).
    const CString& GetDeviceLibraryFolder() const { return m_strDeviceLibraryFolder; }
    void SetDeviceLibraryFolder(const CString& folder) { m_strDeviceLibraryFolder = folder; }
    BOOL IsPartiallyLoaded() const { return m_bPartiallyLoaded; }
    const CString& GetLoadError() const { return m_strLoadError; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& path) { m_strPathName = path; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }

    // The tables the model file carries for the worker and warehouse subsystems; each accessor is
    // defined beside its table's class.
    CParametersOfILM* GetParametersOfILM() const;
    COrderFileDB* GetOrderFileDB() const;
    CProductMasterDB* GetProductMasterDB() const;
    CTrackInfoDB* GetTrackInfoDB() const;
    std::vector<std::unique_ptr<CViewStateRecord>>& GetSavedViews() { return m_savedViews; }
    // The part list: the part types of the model's processing machines, read and written with the
    // model (files of version 17 on) and owned by the document; nothing else adds to it.
    CObList& GetPartList() { return m_lstObjectsC; }

    // ---- Grouping, element commands, command routing and document services ---------------------
    // Groups the selected free elements (or loads of one carrier slot) into a new group.
    void OnGroup();
    // Dissolves every selected top-level group that is not locked.
    void OnUngroup();
    // Commands on the current element: its reset, its controller set-up, its device library.
    void OnResetElement();
    void OnConfigureController();
    void OnLoadDeviceLibrary();
    // The make-default command (32769, always enabled): every selected element that keeps
    // per-device defaults writes its current parameters as its kind's defaults, in selection order.
    enum : UINT { ID_MAKE_DEFAULT_PARAMETERS = 32769 };
    void OnMakeDefaultParameters();
    static void OnUpdateAlwaysEnabled(CCmdUI& ui);
    // Enters the editing commands above (and the always-enabled updates of 57600, 57601 and 32769)
    // in a command table; the dynamic range goes through OnCmdMsg.
    void AddEditCommands(CCommandTable& table);
    // The document's command routing for the dynamic range 40000 to 40999 (code 0 the command,
    // -1 the update request, which enables the item). FALSE for every other id: the frame routes it.
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui);
    // Loads the n-th file entry of the device-library entry list through the host's active view.
    void OpenLibraryEntry(int n);
    // Folder entries end in "\"; the child frame refills the list as it rebuilds its menu.
    CStringList& GetLibraryEntries() { return m_lstLibraryEntries; }
    // Files one group creating every selected element; 0 (and nothing opened) while undo is off.
    int RecordSelectionCreation();
    // Removes every model element carried by the parent (nothing for null).
    void RemoveElementsOfParent(CGLElement* parent);
    void RunStartStop() { OnStartStop(); }
    // Selection services of the views.
    BOOL SelectionHasDevice();
    BOOL SelectionHasCommonTypeCode();
    int GetSelectedItems(CObList& out);
    BOOL IsAnySelectedGrouped();
    void MoveSelectionToHighlight();
    void SelectAllForRangeSelection();
    void ClearHighlights();
    void ShowHighlights();
    void ClearSecondHighlights();
    void SetThirdListHighlight(int code);
    CObList& GetHighlightList() { return m_lstHighlight; }
    CObList& GetSecondHighlightList() { return m_lstHighlight2; }
    CObList& GetThirdHighlightList() { return m_lstHighlight3; }
    // How near two connection points must come for a dragged device to connect (metres).
    float GetAutoConnectDistance() const { return m_fAutoConnectDistance; }
    void SetAutoConnectDistance(float distance) { m_fAutoConnectDistance = distance; }
    // Cameras: slots may be empty (null). Searches from start (0 when beyond the list) and wraps.
    CGLElement* FindCamera(int start, int& index);
    CArrayT<CGLElement*>& GetCameraSlots() { return m_aCameras; }
    // Command 32902's body: a new camera ("CAMERA_") mounted on the element at its camera mount
    // point, stored in the camera list after its last used slot and added to the model; deleted
    // again when the element already carries an attached child (then null). No undo record.
    CGLElement* AddCameraToElement(CGLElement* element);
    // Stores the camera in the slot after the last used one (growing the list by one when needed);
    // a camera already listed stays where it is.
    void StoreCamera(CGLElement* camera);
    // The simulated clock jumps to a time of day on the start date (and the elapsed clock too,
    // when elapsedSeconds is 0 or more).
    void SetClockTimeOfDay(int seconds, int elapsedSeconds);
    // TRUE when t is not later than the simulated clock.
    BOOL HasTimeArrived(const COleDateTime& t) const { return (t - m_dtClock) <= COleDateTimeSpan(0.0); }
    // Progress counters: 0 arrival, 1 shipment, 2 inventory.
    struct ProgressCounter {
        int done = 1, stepPercent = 0, target = 0, count = 0;
    };
    void ResetProgressCounters();
    void SetProgressTarget(int index, int target, int stepPercent);
    void AddProgress(int index, int added);
    int ReportProgressSteps(int index, int count, int added);
    BOOL IsProgressComplete(int index, int count);
    void SendProgressCompletion();
    ProgressCounter GetProgressCounter(int index) const { return m_progress[index]; }
    // Reads a simulation definition file (a planned run's settings, data files and orders) into
    // the model; the undo history is cleared afterwards. TRUE when it was read.
    BOOL ReadSimulationDefinition(CString path);
    // Registry of imported drawings (each object at most once, not owned; nulls are skipped).
    void RegisterDxfDrawing(CDXFDataEntry* data, CDXFFileEntry* drawing);
    // Takes the objects off the registry; elements showing the drawing put back their own texture.
    void UnregisterDxfDrawing(CDXFDataEntry* data, CDXFFileEntry* drawing);
    // Elements showing the drawing rebuild their display lists.
    void RefreshDxfUsers(CDXFFileEntry* drawing);
    const CPtrList& GetRegisteredDxfData() const { return m_lstDxfData; }
    const CPtrList& GetRegisteredDxfDrawings() const { return m_lstDxfDrawings; }
    // While set, Reset keeps the product master, order file and ship schedule stores.
    BOOL IsKeepData() const { return m_bKeepData; }
    void SetKeepData(BOOL keep) { m_bKeepData = keep; }

private:
    void RemoveNow(CGLElement* element, int quiet);
    void DropFromSelection(CGLElement* element);
    void DropFromDeferred(CGLElement* element);
    void TakeOffLists(CGLElement* element);
    // A new element takes the lowest layer of the new-element mask (none when it is empty).
    void ApplyNewElementLayer(CGLElement* element) const;
    void DeleteElement(CGLElement* element);
    void ProcessDeferredDeletions();
    void RunPendingRemovals();
    // A removal round: elements removed together (with what they carry) are marked with its
    // number, and only the holders of device tables that may hold one of them are told of their
    // removal. Opening fails while a round is open; the elements of the outer round stay marked.
    bool OpenRemovalRound(const std::vector<CGLElement*>& elements);
    void CloseRemovalRound();
    void ForgetInDeviceTables(CGLElement* element);
    void StepElements(int n, BOOL logFlag);
    void UnlinkFrom(CObList& list, POSITION& pos);
    void CloseStepGaps();
    void CloseStepGapsIfMany();
    void SetConnectionDisplay(CGLElement* element, int mode);
    // The clock moved: its texts are formatted again when next asked for.
    void FormatClockTexts() { m_bClockTextsStale = true; }
    void FormatElapsedText() { m_bElapsedTextStale = true; }
    void UpdateClockTexts() const;
    COleDateTime SimulatedMoment(double t) const;

    // Lists (the model list owns its elements).
    CObList m_lstModel{10};
    CObList m_lstStep{10};
    CObList m_lstOutline{10};
    CObList m_lstAnchor{10};
    // The model elements whose class keeps device tables, in model order: told of every removal.
    CObList m_lstDeviceTables{10};
    // The open removal round (0: none), the last one's number, and its holders in model order.
    unsigned m_nOpenRemovalRound = 0;
    unsigned m_nLastRemovalRound = 0;
    bool m_bRoundHoldersStale = false;
    std::vector<CGLElement*> m_roundHolders;
    CObList m_lstSelection{10};
    CObList m_lstDeferred{10};
    CObList m_lstPostLoadFixups{10};
    CModelIndex m_index;
    std::unordered_set<CGLElement*> m_deferredSet;
    std::unordered_set<CGLElement*> m_selectedSet;
    // Removals asked for while the elements step, run after the sub-steps.
    std::vector<std::pair<CGLElement*, int>> m_pendingRemovals;
    std::unordered_set<CGLElement*> m_pendingSet;
    // The step list as a contiguous array that the tick walks: an element leaving it leaves an
    // empty slot, and the array closes its gaps once they are a quarter of it and no pass runs.
    std::vector<CGLElement*> m_stepSlots;
    size_t m_nStepGaps = 0;
    // Counts the times the elements of the array were moved to other slots (gaps closed, the
    // array emptied): an element keeps its slot for as long as the round is the same.
    unsigned m_nSlotRound = 0;
    // One bit per step slot, set while the slot holds an awake element: the pass visits the set
    // bits in slot order and never reads a sleeper.
    std::vector<std::uint64_t> m_awakeSlots;
    void SetSlotAwake(size_t slot, bool awake) {
        const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
        if (awake) m_awakeSlots[slot / 64] |= bit;
        else m_awakeSlots[slot / 64] &= ~bit;
    }
    void RebuildAwakeSlots();
    // PassesSteppedFor of the element in the step slot (-1: not stepped).
    long long PassesSteppedForSlot(std::ptrdiff_t slot) const;
    // Idle sleep: passes run so far, the slot the pass is stepping (-1 outside a step), the
    // sub-step of the passes, and the sleepers' wake passes: in buckets by the pass modulo the
    // bucket count (a timer further off waits in its bucket through the laps before its pass).
    long long m_nPassCount = 0;
    // The pass and the answer of the last look at each path (IsRegularFileThisPass).
    std::unordered_map<std::string, std::pair<long long, bool>> m_fileChecks;
    std::ptrdiff_t m_nStepCursor = -1;
    float m_fPassStep = 0.0f;
    BOOL m_bKeepDevicesAwake = FALSE;
    static constexpr size_t kWakeBuckets = 1024;
    std::vector<std::vector<std::pair<long long, CGLElement*>>> m_wakeBuckets;
    size_t m_nWakeTimers = 0;
    void WakeDueElements();
    void ClearWakeTimers();

    // Settings and flags.
    int m_nRunningNumber = 0;
    // Prefixes whose every five-digit name was taken at once: their new names carry the whole
    // running number.
    std::unordered_set<std::string> m_fullNumberPrefixes;
    int m_nNewElementLayers = 255;
    int m_nCurrentFloor = 0;
    int m_nVisibleLayers = 255;
    int m_nFloorCount = 4;
    int m_nLengthUnit = 0;
    int m_nTimeUnit = 0;
    int m_nSpeedUnit = 0;
    BOOL m_bEditInGroup = FALSE;
    int m_nUndoLimit = 100;
    std::unique_ptr<CUndoManager> m_pUndoManager;
    LightRecord m_light;
    StoredCamera m_storedCamera;
    CLightSettingsSource* m_pLightDialog = nullptr;
    BOOL m_bClosing = FALSE;
    int m_nDynamicMenuMode = 0;
    BOOL m_bModified = FALSE;
    CString m_strModelName;
    CString m_strModelIdentifier;
    CString m_strModelCode;
    int m_nSpareA = 0;
    int m_nDisplayB = 13;
    int m_nSpareC = 0;

    // Clock and run state.
    BOOL m_bRunning = FALSE;
    // Set while the elements step (and while Reset walks the model): removals wait until it ends.
    BOOL m_bHoldRemovals = FALSE;
    // Set while the tick's sub-steps run: the only time StopWithError unwinds.
    BOOL m_bStepping = FALSE;
    BOOL m_bFixedInterval = FALSE;
    BOOL m_bRealTime = TRUE;
    double m_dFixedStep = 0.05;
    double m_dMaxStep = 0.1;
    COleDateTime m_dtStart{1998, 1, 1, 0, 0, 0};
    COleDateTime m_dtStartDate{1998, 1, 1, 0, 0, 0};
    COleDateTime m_dtClock{1998, 1, 1, 0, 0, 0};
    int m_nRunLength = 36000;
    COleDateTimeSpan m_spanRunLength{36000.0 / 86400.0};
    COleDateTimeSpan m_spanElapsedRun{0.0};
    COleDateTime m_dtElapsedWall{1998, 1, 1, 0, 0, 0};
    mutable CString m_strTimeText;
    mutable CString m_strDateText;
    mutable CString m_strElapsedText;
    mutable bool m_bClockTextsStale = false;
    mutable bool m_bElapsedTextStale = false;
    COleDateTime m_dtPrevWall;
    double m_dPrevTickStamp = 0.0;
    int m_nSubSteps = 1;
    double m_dSubStep = 0.0;
    double m_dRemaining = 0.0;
    int m_nStepParity = 1;
    BOOL m_bLogging = FALSE;
    float m_fLogInterval = 1.0f;
    float m_fLogAccumulator = 0.0f;
    CString m_strLogLine = ",,";
    BOOL m_bAnimation = TRUE;
    BOOL m_bRedrawInterval = FALSE;
    float m_fRedrawInterval = 2.0f;
    float m_fRedrawAccumulator = 0.0f;
    int m_nTickCounter = 0;
    double m_dStatsStart = 0.0;
    int m_nTickMilliseconds = 0;
    int m_nSubStepMilliseconds = 0;

    // Outside connections.
    CDocumentHost* m_pHost;
    CLogOutputSettings* m_pLogSettings;
    CModelLogFiles m_logFiles;

    // ---- Model file rows and the state around loading (KorvexDocFile.cpp) ----------------------
    void InitFileDefaults();
    void DeleteFileObjects();
    void ResizeFloors(int count);
    // Takes back what the environment settings sheet returned with OK.
    void ApplyEnvironmentSettings(CEnvironmentSettings& settings);
    void SerializeHeader(CArchive& ar, int version);
    // A current floor read outside the floors becomes the nearest floor, with a logged warning.
    void ClampLoadedCurrentFloor();
    void ReadModelList(CArchive& ar);
    void AdoptLoadedElements(const CElementLoadTracker& tracker);
    void AdoptLoadedSelection();
    void OrderAnchorsAs(const CObList& fileOrder);
    void KeepHeaderObjects(CArchive& ar, CObList& list);
    void KeepHeaderObjects(CArchive& ar, CObArray& array);
    void OpenLogs(const CString& modelPath, const CString& name);

    int m_nFileVersion = kFileVersion;
    BOOL m_bVersionHeader = TRUE;
    CString m_strPathName;
    CString m_strTitle = "Untitled";
    BOOL m_bPartiallyLoaded = FALSE;
    CString m_strLoadError;
    // Anchor points in the order the file lists them, until the model list is read.
    CObList m_lstLoadedAnchors{10};

    int m_nHeaderIntA = 32;
    CString m_strHeaderTextA = "QTX";
    float m_fGridColor[3] = {0.2f, 0.3f, 0.2f};
    double m_dGridInterval = 1.0;
    float m_fBackgroundColor[3] = {0.0f, 0.0f, 0.0f};
    float m_fStereoPresets[10][5] = {};
    CArrayT<CDXFDataEntry*> m_aFloorDxfData;  // owned, one per floor
    CArrayT<CDXFFileEntry*> m_aFloorDxfFile;  // owned, one per floor
    float m_fAutoConnectDistance = 0.2f;
    CObList m_lstObjectsC{10};
    // Per-floor tables, m_nFloorCount entries each.
    CDoubleArray m_aFloorLength, m_aFloorWidth, m_aFloorElevation, m_aFloorCenterX, m_aFloorCenterY;
    CIntArray m_aFloorShown;
    CFloatArray m_aFloorRed, m_aFloorGreen, m_aFloorBlue;
    CIntArray m_aFloorRefresh;
    CObList m_lstObjectsD{10};
    CObList m_lstObjectsE{10};
    int m_nStepSelection[3] = {1, 1, 2};
    CFloatArray m_aDisplayColors;
    int m_nOptionIntC = 0;
    CString m_strDeviceLibraryFolder;
    CDocumentData* m_pParametersOfILM = nullptr;
    CObArray m_aObjectsF;
    int m_nOptionIntD = 0;
    CString m_strOptionTextD;
    std::vector<std::unique_ptr<CViewStateRecord>> m_savedViews;
    CDocumentData* m_pOrderFileDB = nullptr;
    CDocumentData* m_pProductMasterDB = nullptr;
    CDocumentData* m_pTrackInfoDB = nullptr;
    // Objects of the kept lists C to F that are not elements: owned by the document.
    std::vector<CObject*> m_ownedHeaderObjects;
    // Viewpoint lists of older files, kept until a view takes them.
    CListT<CViewPoint*> m_lstLegacyViewpoints1{10};
    CListT<CViewPoint*> m_lstLegacyViewpoints2{10};

    // ---- Copy, cut and paste of element streams, paste settings, multiple copy (KorvexDocPaste.cpp)
public:
    // Conflict modes of a paste and of a device library: 0 rename the elements whose names are
    // taken, 1 refuse the whole stream on a taken name, other values rename every element.
    int GetPasteMode() const { return m_nPasteMode; }
    void SetPasteMode(int mode) { m_nPasteMode = mode; }
    int GetLibraryPasteMode() const { return m_nLibraryPasteMode; }
    void SetLibraryPasteMode(int mode) { m_nLibraryPasteMode = mode; }
    // Writes the element stream of the selection (kind 0 devices, kind 1 loads with their
    // carriers' names); the selection is cleared afterwards.
    void CopySelection(CArchive& ar);
    // The same stream, then the written elements leave the model.
    void CutSelection(CArchive& ar);
    // Reads an element stream into the model around the point under the active view's mouse.
    // A damaged stream still merges the elements whose records were read whole before the
    // damage (a load also needs its carrier's name); then the archive error goes on.
    void MergeArchive(CArchive& ar, BOOL fromLibrary);
    // Reads one copy of an element stream shifted by (dx, dy, dz) metres, every copy renamed.
    void PasteCopyAtOffset(CArchive& ar, float dx, float dy, float dz);
    // The views' multiple copy: one copy of the stream at (dx, dy, dz) from where it was copied.
    void PasteWithOffset(CArchive& ar, float dx, float dy, float dz) { PasteCopyAtOffset(ar, dx, dy, dz); }
    // A new element of the same type with the element's settings, added and selected alone.
    CGLElement* DuplicateElement(CGLElement* element);
    // Click placement by class: a name from the prefix, CreateElementOfClass at the placement
    // point (current floor, AfterCreate once), added and recorded for undo; null (the number
    // stays used) when the class makes no element.
    CGLElement* CreateElementAtPlacement(const CRuntimeClass* cls, const CString& prefix);
    // The clicked floor point clamped to the current floor's plate, at the floor's height
    // (KorvexDocPlacement.cpp).
    void GetPlacementPoint(float& x, float& y, float& z);
    // A fresh running number and name with the element's own prefix.
    void RenumberElement(CGLElement* element);
    // Renaming operations of the merge.
    void CollectElementNames(CMapStringToString& names);
    void CollectElementNumbers(CMapStringToString& numbers);
    void FindPasteConflicts(const CMapStringToString& names, const CMapStringToString& numbers, const CObList& pasted,
                            CObList& nameConflicts, CObList& numberConflicts);
    void RenamePastedElements(const CMapStringToString& names, const CMapStringToString& numbers, CObList& list,
                              CMapStringToPtr& renameTable);
    void RenamePastedElement(const CMapStringToString& names, const CMapStringToString& numbers, CGLElement* element);
    void RemoveListedElements(CObList& list, const CObList& other);
    void RenumberPastedElements(const CMapStringToString& numbers, CObList& list);
    void RenumberPastedElement(const CMapStringToString& numbers, CGLElement* element);
    // Drops the element's fixed links to partners outside the pasted list; each partner is
    // appended to strays once.
    void CutLinksOutsidePaste(CGLElement* element, const CObList& pasted, CObList& strays);
    // Commands: the paste and library conflict modes (33681, 33683) and the undo limit (33798).
    void OnPasteSettings();
    void OnLibraryPasteSettings();
    void OnUndoSettings();

    // ---- The document's command table (KorvexDocCommands.cpp) ----------------------------------
    // The paste settings commands (33681, 33683) and the undo limit (33798).
    enum : UINT { ID_PASTE_SETTINGS = 33681, ID_LIBRARY_PASTE_SETTINGS = 33683, ID_UNDO_SETTINGS = 33798 };
    // The run and time commands (timing bar, menus and tool bar) and the parameter text export.
    enum : UINT {
        ID_START_STOP = 32772,
        ID_RESET = 32875,
        ID_REAL_TIME = 33632,
        ID_FIXED_INTERVAL = 33633,
        IDC_FIXED_STEP_EDIT = 1059,
        ID_APPLY_FIXED_STEP = 1071,
        ID_APPLY_RUN_LENGTH = 1072,
        ID_ANIMATION = 32898,
        ID_REDRAW_INTERVAL = 32900,
        ID_CHANGE_MAXIMUM_STEP = 33637,
        ID_SET_START_TIME = 33663,
        ID_EXPORT_PARAMETERS = 33302,
        ID_UNITS = 33077,
        ID_ENVIRONMENT_SETTINGS = 33293,
        ID_LOCATION_SETUP = 1832,
        IDS_START = 11575,
        IDS_STOP = 11576,
    };
    // Start/Stop: checked while running; reads "停止" while running, else "开始" (a missing text
    // shows its message box and leaves the text empty).
    void OnUpdateStartStop(CCmdUI& ui);
    void OnUpdateRealTime(CCmdUI& ui);
    void OnUpdateFixedInterval(CCmdUI& ui);
    // The timing bar's fixed-step edit takes input only in fixed-interval mode.
    void OnUpdateFixedStepEdit(CCmdUI& ui);
    // Command 33637: the time-step dialog with the maximum step; OK takes its value.
    void OnChangeMaximumStep();
    // Command 33663: the start date dialog with the start date-time; OK takes its choice and puts
    // the clock there.
    void OnSetStartTime();
    // Command 33302: every model element's parameters into a text file the user names.
    void OnExportParameters();
    // Commands 33222 and 33225 of the compact sorter's context menu: with exactly one element
    // selected and that a compact sorter, its tray dialog and its output dialog; a curved or
    // vertical sorter gets no output dialog but message 590.
    enum : UINT { ID_GENERATE_TRAYS = 33222, ID_GENERATE_OUTPUTS = 33225, IDS_STRAIGHT_SORTER_ONLY = 590 };
    void OnGenerateTrays();
    void OnGenerateOutputs();
    // ---- Commands on the current device and the whole model (KorvexDocDeviceCommands.cpp) ----
    enum : UINT {
        ID_TOGGLE_DIRECTION_DISPLAY = 33707,
        ID_CHANGE_PUT_IN_DIRECTION = 33653,
        ID_CHANGE_TAKE_OUT_DIRECTION = 33654,
        ID_CHANGE_ARRANGE_DIRECTION = 33723,
        ID_TOGGLE_ARRANGE_DIRECTION_DISPLAY = 33722,
        ID_CYCLE_STREET_TYPE = 33730,
        ID_RESET_DATA_FILE = 33685,
        ID_DROP_STALE_CONNECTIONS = 33820,
        ID_WAREHOUSE = 32907,
        ID_UNSUPPORTED_DEVICE = 33656,
        ID_STATUS_COLOUR = 33699,
        ID_SAVE_PARAMETERS_XML = 33804,
        ID_READ_PARAMETERS_XML = 33805,
        IDS_DEVICE_NOT_SUPPORTED = 12104,
    };
    // The commands that arm a click placement creating nothing.
    static const UINT kEmptyPlacementCommands[5];
    // Commands 33707 and 33653: the current device's direction display switched to the opposite,
    // and its put-in direction turned; nothing without a current element.
    void OnToggleDirectionDisplay();
    void OnChangePutInDirection();
    // The device's own operation on the current element, whatever its class; nothing without one
    // (33654 and 33723 turn the take-out direction, 33722 the arrangement-direction marker, 33730
    // the street type, 33685 resets the data files).
    void RunOnCurrentElement(void (CGLElement::*operation)());
    // Command 33820: every model element drops its links to elements no longer in the document.
    void OnDropStaleConnections();
    // Commands 32907 and 33656: message 12104.
    void OnUnsupportedDevice();
    // Command 33699: the status-colour switch (not saved, initially off), shown as a check mark.
    void OnStatusColour() { m_bStatusColour = !m_bStatusColour; }
    BOOL IsStatusColourOn() const { return m_bStatusColour; }
    // The creation operation of the placements that create nothing.
    void CreateNothing() {}
    void AddDeviceCommands(CCommandTable& table);

    // Enters every command the document handles in the table the frame asks first while one of
    // the document's windows is active: the editing commands, the paste and undo settings, and
    // the dynamic range 40000 to 40999 through OnCmdMsg.
    void AddDocumentCommands(CCommandTable& table);

private:
    void WriteElementStream(CArchive& ar);
    void FinishPastedElements(CMapStringToPtr& renameTable, CObList& strays, int kind);
    // Reads the element list of a stream; on an archive error everything read is deleted and the
    // error goes on to the caller. With damage given, an archive error is kept there instead and
    // the elements read whole before it stay in the list.
    void ReadPastedElements(CArchive& ar, const CElementLoadTracker& tracker, CObList& read,
                            std::exception_ptr* damage = nullptr);
    // Reads the carrier names that end a load stream, one for each pasted element, before any of
    // them joins the model; on an archive error everything read is deleted and the error goes on.
    // With damage given, an archive error is kept there and only the names read before it are
    // answered.
    std::vector<CString> ReadCarrierNames(CArchive& ar, int count, const CElementLoadTracker& tracker,
                                          std::exception_ptr* damage = nullptr);
    // Puts a pasted load onto the carrier of that name (shift: reference point and copy offset
    // for a placement in the carrier's frame; null keeps its place); removes it when there is no
    // such carrier or the carrier refuses it.
    void HandPastedLoadToCarrier(CGLElement* load, const CString& carrierName, const float* shift,
                                 const CElementLoadTracker& tracker, const CObList& pasted);
    int m_nPasteMode = 0;
    int m_nLibraryPasteMode = 1;

    // ---- Grouping and document services (KorvexDocEdit.cpp, KorvexDocServices.cpp) -------------
    bool GroupCarriedLoads();
    // Takes a deleted element off the highlight lists and the camera slots.
    void ForgetInServiceLists(CGLElement* element);
    CStringList m_lstLibraryEntries;
    CObList m_lstHighlight{10};
    CObList m_lstHighlight2{10};
    CObList m_lstHighlight3{10};
    CArrayT<CGLElement*> m_aCameras;
    ProgressCounter m_progress[3];
    BOOL m_bKeepData = FALSE;
    BOOL m_bStatusColour = FALSE;
    CPtrList m_lstDxfData{10};
    CPtrList m_lstDxfDrawings{10};

    // ---- The rack wizard's parameter set (generation in devices/storage/racks/StockRackCommands.cpp) ---
public:
    // Set to 1 by the rack wizard when it opens (0 when it is cancelled); while it is 1 the stock
    // command fills the stock it places with the wizard's racks and clears it.
    int GetRackWizardFlag() const { return m_nRackWizardFlag; }
    void SetRackWizardFlag(int flag) { m_nRackWizardFlag = flag; }
    // P0 to P12: banks, racks along z, bank gap, z gap, back-to-back gap, margin, keep-orientation
    // flag, order, layout type, depth, bay width, bays, levels (13 entries from the first use).
    CDoubleArray& GetRackWizardParameters() {
        if (m_adRackWizardParameters.GetSize() < kRackWizardParameterCount)
            m_adRackWizardParameters.SetSize(kRackWizardParameterCount);
        return m_adRackWizardParameters;
    }
    // Per generated rack in creation order: bank number and first bay number; and the heights of
    // the levels above the first. A generation consumes and empties these three.
    CIntArray& GetRackWizardBankNumbers() { return m_anRackWizardBanks; }
    CIntArray& GetRackWizardFirstBays() { return m_anRackWizardFirstBays; }
    CFloatArray& GetRackWizardLevelHeights() { return m_afRackWizardLevelHeights; }
    // Fills the stock with the wizard's grid of racks and sizes its plate around them; the racks
    // are added to the model without undo records.
    void GenerateStockRacks(class CGLStock* stock);
    // Command 33802: runs the rack creation wizard; on OK keeps its values and arms the stock
    // command so that the next click places a stock filled with the racks; on Cancel keeps nothing.
    void OnRackWizard();
    static constexpr UINT ID_RACK_WIZARD = 33802;
    static constexpr int kRackWizardParameterCount = 13;

private:
    int m_nRackWizardFlag = 0;
    CDoubleArray m_adRackWizardParameters;
    CIntArray m_anRackWizardBanks;
    CIntArray m_anRackWizardFirstBays;
    CFloatArray m_afRackWizardLevelHeights;

    // ---- The sorting line's parameter set (command 33801, devices/conveyors/sorters/SortingLineCommand.cpp)
public:
    // Kept between the command and the placement click, which takes and empties them: the number
    // of branch parts, the branch side and the connection count; then the twelve lengths, speed
    // and angles in the order of the multiple-conveyor dialog.
    CIntArray& GetSortingLineIntegers() { return m_anSortingLineIntegers; }
    CDoubleArray& GetSortingLineDoubles() { return m_adSortingLineDoubles; }

private:
    CIntArray m_anSortingLineIntegers;
    CDoubleArray m_adSortingLineDoubles;

    // ---- Route planners: one a floor, indexed by the floor number (KorvexDocRoutePlanners.cpp) -
public:
    // The planner of the floor, made on first use from the registered class "CRoutePlanner"; null
    // for a floor the model does not have, or when no planner class is registered.
    CFloorPlannerData* GetRoutePlanner(int floor);
    // Puts a planner of the caller's making on the floor (the document takes it over; the one there
    // before is deleted); false, and the planner deleted, for a floor the model does not have.
    bool InstallRoutePlanner(int floor, CFloorPlannerData* planner);
    // The planners held: one a floor once made, none for a floor the model no longer has.
    int GetRoutePlannerCount() const;
    // One planner a floor (made where missing, dropped for floors the model no longer has), each
    // emptied; then every element of the obstacle list registers its route obstacles, in the
    // order the elements joined the list.
    void RegisterRouteObstacles();

private:
    std::vector<std::unique_ptr<CFloorPlannerData>> m_aRoutePlanners;

    // ---- Placement mode and the add-device commands (KorvexDocPlacement.cpp) ------------------
public:
    using CreationOperation = void (CKorvexDoc::*)();
    // The next left click in a view creates an element of the class named from the prefix.
    void ArmPlacementByClass(const CRuntimeClass* cls, const CString& prefix);
    // The next left click runs the operation; the class and prefix keep their values.
    void ArmPlacementByOperation(CreationOperation operation);
    // Called by a view first thing on a left button press: runs the armed creation, disarms and
    // asks the views for the arrow cursor again. Nothing happens when nothing is armed.
    void OnPlacementClick();
    BOOL IsPlacementPending() const { return m_nPlacementPending; }
    CreationOperation GetPlacementOperation() const { return m_pfnPlacementOperation; }
    const CRuntimeClass* GetPlacementClass() const { return m_pPlacementClass; }
    const CString& GetPlacementPrefix() const { return m_strPlacementPrefix; }
    // The add-device command whose creation operation is armed (0 when none was armed).
    UINT GetPlacementCommand() const { return m_nPlacementCommand; }
    // Deletes the elements taken out of the model but kept for undo that no undo command holds
    // any more (the undo history calls it whenever it drops commands).
    void DeleteUnheldKeptElements();
    int GetKeptForUndoCount() const { return int(m_keptForUndo.size()); }
    // An add-device command (core/doc/AddDeviceTable.h): a Class row arms its class and prefix,
    // an Operation row arms the creation operation of its registered factory, an Immediate row
    // creates at once. A row that is not enabled does nothing.
    void OnAddDevice(UINT id);
    // Enabled when the row is (its class or creation is built, and the condition of an immediate
    // command holds for the document).
    void OnUpdateAddDevice(CCmdUI& ui);
    // Enters every add-device row in the document's command table, one handler per id.
    void AddAddDeviceCommands(CCommandTable& table);
    // Command 32771: arms the placement of a cube.
    void OnAddCube();
    // The creation operation of the armed Operation row: the standard creation steps at the
    // placement point with the row's prefix and registered factory.
    void CreateArmedOperationElement();
    // Immediate placement at the first view's target point, shifted by the row's stagger offset
    // (commands 33019, 33078); null when the factory gives no element.
    CGLElement* CreateAtViewCentre(UINT id);

private:
    UINT m_nPlacementCommand = 0;
private:
    int m_nPlacementPending = 0;
    CreationOperation m_pfnPlacementOperation = nullptr;
    const CRuntimeClass* m_pPlacementClass = nullptr;
    CString m_strPlacementPrefix;
    // Elements out of the model that only the undo history still holds.
    std::unordered_set<CGLElement*> m_keptForUndo;
};
