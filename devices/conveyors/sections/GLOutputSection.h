#pragma once
// CGLOutputSection: the short piece at which a load leaves a carrier (a crane, a station, a car):
// the carrier delivers a load onto it; the section logs it, tells the AGV controllers, asks the
// job manager linked on "JobRequestConnect1" for a job for it, holds it for the process time and
// hands it to its next device as soon as that device has room. Under an automated-warehouse
// controller a pallet leaves only when it heads that controller's queue for the parent station.
// With a lift the load arrives at the top and is lowered to the next device (the lift rises empty
// again); with a shuttle car the car carries it out along the rail and returns empty.
#include <array>
#include <memory>

#include "devices/conveyors/sections/InOutputSectionCommon.h"
#include "devices/conveyors/sections/InOutputSectionPhase.h"

class CPradolAutoWHController;

class CGLOutputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLOutputSection)
public:
    static constexpr const char* kNamePrefix = "OUTPUT_";
    static constexpr int kLayoutVersion = 9;
    // Earlier saves of this program wrote version 10: the layout of version 9, with the process time
    // in the element's hold time.
    static constexpr int kFirstTimedVersion = 10;
    static constexpr const char* kDefaultsSection = "OutputSection";
    // The pop-up of the element context menus that the output-type sections share.
    static constexpr int kOutputSectionPopup = 14;
    // The lift's phases (0-3) and the car's (4-7).
    enum Phase : int {
        kLiftIdle = 0, kLiftRaise = 1, kLiftLower = 2, kLiftRelease = 3,
        kCarIdle = 4, kCarOut = 5, kCarBack = 6, kCarRelease = 7, kPhaseCount = 8
    };

    CGLOutputSection();
    // A section of the document under the parent (a crane, a station, a car track).
    CGLOutputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLOutputSection() override;
    CGLOutputSection(const CGLOutputSection&) = delete;
    CGLOutputSection& operator=(const CGLOutputSection&) = delete;
    CGLElement* CreateInstance() override { return new CGLOutputSection; }

    int Init() override;
    // Files with the document header: the element part, then the section's own layout (version
    // 9) with its named links; older files the short layout (speed, a spare float, the element
    // part). Held loads are not saved.
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) override;
    int IsOccupied() override { return m_pLoad2 != nullptr || m_nReservedFlag != 0; }
    int IsNextOccupied() override;
    float GetHeight() override { return m_fHeight + (m_nAction == 1 ? m_fLiftUpMax : 0.0f); }
    BOOL GetArrowState() override { return 0; }
    bool GetEntryInfo(int* a, int* b) override;
    BOOL IsHighlighted() override { return 1; }
    // A child with that barcode, else the held load when its barcode matches or the text is empty.
    bool TakeChildByBarcode(CGLElement** out, CString barcode) override;
    // The held load leaves the document; the timer and the lift start anew.
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    // The warehouse controller is no child of the section: the document tells the section when
    // the controller is removed, and the section forgets it.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;

    virtual int GetInputRotateFrom() { return m_nInputRotateFrom; }
    virtual void SetInputRotateFrom(int v) { m_nInputRotateFrom = v; }
    virtual CString GetNextDestination() { return m_strNextDestination; }
    virtual void SetNextDestination(CString v) { m_strNextDestination = v; }
    // While set by another device the section counts as occupied; cleared when the load leaves.
    virtual int GetReservedFlag() { return m_nReservedFlag; }
    virtual void SetReservedFlag(int v) { m_nReservedFlag = v; }
    virtual int GetOption1() { return m_nOption1; }
    virtual void SetOption1(int v) { m_nOption1 = v; }
    virtual int GetOption2() { return m_nOption2; }
    virtual void SetOption2(int v) { m_nOption2 = v; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual int GetArrowFlag() { return m_bDisplayFlag2; }

    // Asks the job manager linked on "JobRequestConnect1" for a job for the load.
    void RequestJob(CGLElement* load);
    // The name of the first automated warehouse among the second named links; empty without one.
    CString GetLinkedWarehouseName();
    // Set by the automated-warehouse controller whose station queues govern the release.
    void SetWarehouseController(CPradolAutoWHController* controller) { m_pWarehouseController = controller; }
    CPradolAutoWHController* GetWarehouseController() const { return m_pWarehouseController; }
    // Offers the held load to the next device (through the controller's queue when there is one);
    // true when it left.
    bool ReleaseHeldLoad();
    void SetRotateAtInput(int on) { m_bRotateAtInput = on; }
    float GetSectionSpeed() const { return m_fSectionSpeed; }
    void SetSectionSpeed(float speed) { m_fSectionSpeed = speed; }
    int GetPhaseId() const { return m_pPhase->GetId(); }
    // Makes the phase of that id current (0..7; any other id changes nothing).
    void SetPhaseById(int id);
    // After the sheet changed the action: the lift or the car is placed for the new action.
    void SyncPhaseToAction();
    // The phases' steps: each spends part of dt and leaves the rest in it.
    void StepIdle(float& dt);
    void StepRaise(float& dt);
    void StepLower(float& dt);
    void StepRelease(float& dt);
    CGLElement* GetHeldLoad() { return m_pLoad2; }
    // The process-time clock of the held load (0 starts it again).
    void SetWaitClock(float seconds) { m_fTimerElapsed = seconds; }

private:
    using PhaseNode = CSectionPhase<CGLOutputSection>;
    void BuildPhaseGraph();
    void FirePhaseEvent(int event);
    bool OfferToNext(CGLElement* next);
    bool ReleaseThroughController(CGLElement* next);

    std::array<std::unique_ptr<PhaseNode>, kPhaseCount> m_phases;
    PhaseNode* m_pPhase = nullptr;
    int m_nLayoutVersion = kLayoutVersion;
    int m_nInputRotateFrom = 0;
    CString m_strNextDestination;
    float m_fSectionSpeed = 2.0f;
    int m_bRotateAtInput = 0;
    int m_nReservedFlag = 0;
    CPradolAutoWHController* m_pWarehouseController = nullptr;
    int m_nOption1 = 0;
    int m_nOption2 = 0;
    // The missing station queue was shown for the held load already.
    int m_bQueueMissingShown = 0;
};
