#pragma once
// CGLOrderScheduler: the order release scheduler. It hands order files to the devices linked on
// its "ControlConnect1" port at planned date-times (CGLElement::ReadDataFile) and is told by them
// when an order is done (NotifyOrderScheduler). It is an in-track: the plans are its timetables
// and the protocol is the in-track's, with the scheduler's own release rule and full date-times.
#include "wms/GLInTrack.h"

class CGLOrderScheduler : public CGLInTrack {
    KX_DECLARE_SERIAL(CGLOrderScheduler)
public:
    static constexpr const char* kDefaultsSection = "XML Scheduler";
    enum : int { kContextMenuPopup = 108 };
    enum : int { kTypeNormal = 0, kTypePlannedShipping = 1 };

    // The in-track's Init first, then the scheduler's.
    CGLOrderScheduler();

    // ---- Element operations -------------------------------------------------------------------
    // The in-track's record, then version and scheduler type (read when the version is above 1).
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // Version 2, 0.5 x 0.5 m and 0.8 m high, type 0 and, unless Ctrl is held, the settings
    // file's defaults of section "XML Scheduler".
    int Init() override;
    // Every plan emptied, the linked devices reset: 1.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A five-sided cylinder of radius length and of its height in colour 1.
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    void SyncDefaultParameters(int write) override;

    // ---- Plans ----------------------------------------------------------------------------------
    // An entry for the named target, or for every linked device when the name is empty; a name
    // that is no device of the model is reported and adds nothing. An invalid time takes the
    // wall clock's date-time.
    void AddScheduleEntry(COleDateTime time, const CString& filePath, CString target) override;
    // The plan dialog (command 33112).
    void EditSchedule() override { EditPlan(); }
    virtual void EditPlan();
    // The target has finished the order it was handed: the entry finishes, the next one is armed.
    void OnSourceFinished(CGLElement* device) override;
    // Arms the first entry in state 0 or 1 of every target at its date-time (the start when invalid).
    void RebuildPending() override;
    // Hands the entry's order file to the target (ReadDataFile) and notes its answer.
    void ReleaseEntry(const CString& target, CInTrackPending* pending) override;

    virtual int GetSchedulerType() { return m_nSchedulerType; }
    virtual void SetSchedulerType(int type) { m_nSchedulerType = type; }

private:
    int m_nSchedulerType = kTypeNormal;
    int m_nSchedulerVersion = 2;
};

// Tells every order scheduler that links the element on its "ControlConnect1" port (the element's
// incoming control links under that name, in list order) that the element has finished its order.
void NotifyOrderScheduler(CGLElement* element);
