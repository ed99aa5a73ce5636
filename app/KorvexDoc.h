#pragma once
// The document: owns the model's elements and keeps the lists the simulation and the views use.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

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
    // Selected entries with a group counted as one item (members and inner groups do not count
    // unless editing inside a group is on).
    int CountSelectedItems();
    // The element that element commands act on: the most recently selected one, or its outermost
    // group; null without a selection.
    CGLElement* GetCurrentElement();
    // Elements that need the whole model read before they finish loading (OnModelLoaded).
    void AddPostLoadFixup(CGLElement* element);
    void RunPostLoadFixups();

    // Clears the running flag; unless noThrow, throws the simulation-error value.
    void StopWithError(BOOL noThrow) {
        m_bRunning = FALSE;
        if (!noThrow) throw SIM_ERR_STOP;
    }
    // Queues the element for removal at the end of the tick (unlocking it).
    void ScheduleDeletion(CGLElement* element);
    // Events of the document's event log: level, event type code, source and text. (Least form:
    // the lines are kept in memory as "level,type,source,text".)
    void LogEvent(int level, int eventType, CString source, CString text);
    void LogElementEvent(int level, int eventType, CGLElement* source, CString text);
    const CStringList& GetLoggedEvents() const { return m_lstLoggedEvents; }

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

    // ---- Display units (model values are metres, seconds, metres per second) ---------------------
    // Codes: length 0 mm, 1 cm, 2 m, 3 inch, 4 feet; time 0 s, 1 min, 2 h; speed 0 m/min. The
    // stored speed code is kept as the model file holds it, but speeds are always shown and
    // written in m/min (the only unit the other codes are labelled with).
    int GetLengthUnitCode() const { return m_nLengthUnit; }
    int GetTimeUnitCode() const { return m_nTimeUnit; }
    int GetSpeedUnitCode() const { return m_nSpeedUnit; }
    void SetUnitCodes(int lengthUnit, int timeUnit, int speedUnit);
    // The speed code conversions and labels use.
    int GetDisplaySpeedUnitCode() const { return 0; }
    CString GetLengthUnitName() const;
    CString GetTimeUnitName() const;
    CString GetSpeedUnitName() const;
    double LengthToDisplayUnit(float metres) const;
    double TimeToDisplayUnit(float seconds) const;
    double SpeedToDisplayUnit(float metresPerSecond) const;
    double LengthFromDisplayUnit(float value) const;
    double TimeFromDisplayUnit(float value) const;
    double SpeedFromDisplayUnit(float value) const;
    // The unit dialog: on OK the document takes the three codes; stored values are not touched.
    void OnUnitSystem();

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
    BOOL m_bRunning = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bModified = FALSE;
    int m_nCurrentFloor = 0;
    int m_nUndoLimit = 100;
    CStringList m_lstLoggedEvents{10};
    int m_nLengthUnit = 0;
    int m_nTimeUnit = 0;
    int m_nSpeedUnit = 0;
    int m_nVisibleLayers = 255;
    BOOL m_bEditInsideGroup = FALSE;
};
