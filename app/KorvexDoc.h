#pragma once
// The document: owns the model's elements and keeps the lists the simulation and the views use.
#include "fw/List.h"
#include "fw/Object.h"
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
};
