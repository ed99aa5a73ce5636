#pragma once
// The document: owns the model's elements and keeps the lists the simulation and the views use.
#include <vector>

#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLBoxOfCarton;
class CGLElement;

// The simulation error: thrown (its one value, -1) to end the current tick; only the tick catches it.
enum SIM_ERR : int { SIM_ERROR = -1 };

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
    // Selected entries with a group counted as one item (members and inner groups do not count
    // unless editing inside a group is on).
    int CountSelectedItems();
    // The element that element commands act on: the most recently selected one, or its outermost
    // group; null without a selection.
    CGLElement* GetCurrentElement();
    // Elements that need the whole model read before they finish loading (OnModelLoaded).
    void AddPostLoadFixup(CGLElement* element);
    void RunPostLoadFixups();

    // Queues the element for removal at the end of the tick (unlocking it).
    void ScheduleDeletion(CGLElement* element);
    // Events of the document's event log: level, event type code, source and text. (Least form:
    // the lines are kept in memory as "level,type,source,text".)
    void LogEvent(int level, int eventType, CString source, CString text);
    void LogElementEvent(int level, int eventType, CGLElement* source, CString text);
    const CStringList& GetLoggedEvents() const { return m_lstLoggedEvents; }
    // Raises the running number until prefix + five digits is neither a used name nor a used
    // number; gives that name and answers the number.
    int MakeUniqueName(const CString& prefix, CString& name);
    // A new carton named "BOX_OF_CARTON_" plus the running number, added to the model.
    CGLBoxOfCarton* CreateBoxOfCarton();

    // Clears the running flag; with noThrow 0 it then throws SIM_ERR to end the current tick.
    void StopWithError(BOOL noThrow);
    // A message box raised by the model; it never stops the run. The texts are kept in the order
    // shown.
    void ShowMessageBox(const CString& text) { m_lstShownMessages.AddTail(text); }
    const CStringList& GetShownMessages() const { return m_lstShownMessages; }

    // ---- display units: codes 0 mm, 1 cm, 2 m, 3 inch, 4 feet; time 0 s, 1 min, 2 h; speed 0 m/min.
    // Every conversion first reduces its argument to six significant digits.
    int GetLengthUnitCode() const { return m_nLengthUnit; }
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
    void OnUnitSystem();

    // ---- undo groups: one group of records (element, kind: 1 move, 8 property ...) is one step.
    BOOL IsUndoEnabled() const { return m_nUndoLimit != 0; }
    void SetUndoLimit(int limit) { m_nUndoLimit = limit; }
    void BeginUndoGroup();
    void AddUndoRecord(CGLElement* element, int kind);
    void EndUndoGroup();
    void CancelUndoGroup();
    struct UndoRecord {
        CGLElement* element;
        int kind;
    };
    const std::vector<std::vector<UndoRecord>>& GetUndoSteps() const { return m_undoSteps; }

    // ---- names and floors
    void RemoveNameFromCache(const CString& name) {}  // the least document keeps no name cache
    void NotifyElementRenamed(const CString& oldName) {}
    int GetFloorCount() const { return m_nFloorCount; }
    void SetFloorCount(int count) { m_nFloorCount = count; }
    // Elevation of a floor in metres (0 for an index outside the floors).
    double GetFloorElevation(int index) const;
    void SetFloorElevation(int index, double metres);

    BOOL IsRunning() const { return m_bRunning; }
    void SetRunning(BOOL running) { m_bRunning = running; }
    BOOL IsClosing() const { return m_bClosing; }
    int GetCurrentFloor() const { return m_nCurrentFloor; }
    int GetUndoLimit() const { return m_nUndoLimit; }
    BOOL IsModified() const { return m_bModified; }
    int GetVisibleLayers() const { return m_nVisibleLayers; }
    void SetVisibleLayers(int layers) { m_nVisibleLayers = layers; }
    BOOL IsEditInsideGroup() const { return m_bEditInsideGroup; }
    void SetEditInsideGroup(BOOL on) { m_bEditInsideGroup = on; }

    CObList& GetModelList() { return m_lstModel; }
    CObList& GetStepList() { return m_lstStep; }
    CObList& GetOutlineList() { return m_lstOutline; }
    CObList& GetSelection() { return m_lstSelection; }
    const CObList& GetDeferredList() const { return m_lstDeferred; }

private:
    CObList m_lstModel{10};
    CObList m_lstStep{10};
    CObList m_lstOutline{10};
    CObList m_lstSelection{10};
    CObList m_lstDeferred{10};
    CObList m_lstPostLoad{10};
    CStringList m_lstShownMessages;
    int m_nRunningNumber = 0;
    BOOL m_bRunning = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bModified = FALSE;
    int m_nCurrentFloor = 0;
    int m_nUndoLimit = 100;
    CStringList m_lstLoggedEvents{10};
    int m_nVisibleLayers = 255;
    BOOL m_bEditInsideGroup = FALSE;
    int m_nLengthUnit = 2;
    int m_nTimeUnit = 0;
    int m_nSpeedUnit = 0;
    std::vector<std::vector<UndoRecord>> m_undoSteps;
    std::vector<UndoRecord> m_openUndoGroup;
    bool m_bUndoGroupOpen = false;
    int m_nFloorCount = 4;
    std::vector<double> m_floorElevations;
};
