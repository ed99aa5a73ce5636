#pragma once
// CPradolCarTrackController: the customer's controller of a car track, the conveyor line that
// feeds the automated warehouses. It tells the sorter input sections linked to it to which output
// section, and so to which warehouse, a pallet goes: the one serving the warehouse the pallet
// names, or, for a pallet without one, the least occupied warehouse the linked
// automated-warehouse controller chooses. It keeps no timing of its own.
#include <memory>

#include "custom/pradol/PradolController.h"
#include "fw/List.h"

class CPradolCarTrackController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolCarTrackController)
public:
    static constexpr int kRecordVersion = 1;

    CPradolCarTrackController();
    ~CPradolCarTrackController() override;
    CPradolCarTrackController(const CPradolCarTrackController&) = delete;
    CPradolCarTrackController& operator=(const CPradolCarTrackController&) = delete;

    // The element record, int version (1; read back and not used), then the linked elements by
    // name.
    void Serialize(CArchive& ar) override;
    // The element's parameters less colours 2 and 3 and "Form", plus "Time1".
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Every held job deleted with its reset line.
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        return CGLElement::UpdateStep(dt, logFlag, source);
    }
    int EditProperties() override;
    // Restarts the process-time clock of every linked output section.
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    virtual float GetTime1() { return m_fSpare7; }
    virtual void SetTime1(float seconds) { m_fSpare7 = seconds; }

    // The name of the linked output section serving the pallet's warehouse (the least occupied
    // one for a pallet without a warehouse name); empty, with an error event, when there is none.
    virtual CString GetOutputSectionFor(CGLElement* pallet);
    // The first car-track controller among the element's linked elements (null without one): the
    // input sections of the car track ask it where a pallet goes.
    static CPradolCarTrackController* FindLinkedTo(CGLElement* element);

    int GetJobCount() const { return m_LoadList.GetCount(); }

private:
    void LogError(const CString& text);

    CObList m_LoadList{10};
    int m_nRecordVersion = kRecordVersion;
    CPradolController* m_pCaller = nullptr;
};
