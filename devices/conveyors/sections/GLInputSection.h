#pragma once
// CGLInputSection: the short piece at which a load enters a carrier (a stacker crane, a car track,
// a station), its parent. It holds at most two loads (the second place in single mode, both in
// double mode). An arriving load is logged, optionally turned and announced: as a storage job to
// the crane, or, in the automated warehouse's work-list mode, by the destination saved on the box.
// It waits until the parent is ready and the process time has passed and then goes to the parent;
// the section never passes loads to a next device. The section answers the device messages
// (AddBox, AddPallet, GetValue, SetValue, SetReportEvent, ResetMessage) and reports its condition.
// With a lift the load is raised to the carrier (and the lift lowered again once it was taken);
// with a shuttle car the car carries it out along the rail and returns empty.
#include <array>
#include <memory>

#include "devices/conveyors/sections/InOutputSectionCommon.h"
#include "devices/conveyors/sections/InOutputSectionPhase.h"

class CMessage;

class CGLInputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLInputSection)
public:
    static constexpr const char* kNamePrefix = "INPUT_";
    // The name prefix of a section made by its creation operation (a copy).
    static constexpr const char* kInstancePrefix = "INPUT_SECTION_";
    static constexpr const char* kDefaultsSection = "InputSection";
    // The section's pop-up of the element context menus.
    static constexpr int kInputSectionPopup = 15;
    // The phases of the lift and the car.
    enum Phase : int { kIdle = 0, kRaise = 1, kLower = 2, kHold = 3, kPhaseCount = 4 };
    static constexpr int kLayoutVersion = 11;
    // Earlier saves of this program wrote version 12: the layout of version 11, with the process
    // time in the element's hold time.
    static constexpr int kFirstTimedVersion = 12;

    CGLInputSection();
    // A section of the document under the parent (a crane, a car track, a station).
    CGLInputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLInputSection() override;
    CGLInputSection(const CGLInputSection&) = delete;
    CGLInputSection& operator=(const CGLInputSection&) = delete;
    // A new section named "INPUT_SECTION_" and the shared instance count, at the origin.
    CGLElement* CreateInstance() override;

    int Init() override;
    // Files with the document header: the element part, then the section's own layout (version
    // 11); older files the short layout (speed, a spare float, the element part).
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int IsOccupied() override { return m_pLoad2 != nullptr; }
    bool GetEntryInfo(int* a, int* b) override;
    BOOL IsHighlighted() override { return 1; }
    BOOL OpenView() override { return TRUE; }
    CGLElement* FindChildByName(CString name) override;
    // The held loads leave the document; the timer and the lift start anew.
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    CString GetWriteValueSchema(int* count) override;
    CString GetReadValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;

    virtual CString GetDefDestination() { return m_strDefDestination; }
    virtual void SetDefDestination(CString v) { m_strDefDestination = v; }
    virtual CString GetEmptyDestination() { return m_strEmptyDestination; }
    virtual void SetEmptyDestination(CString v) { m_strEmptyDestination = v; }
    virtual CString GetNextDestination() { return m_strNextDestination; }
    virtual void SetNextDestination(CString v) { m_strNextDestination = v; }
    virtual int GetInputRotateFrom() { return m_nInputRotateFrom; }
    virtual void SetInputRotateFrom(int v) { m_nInputRotateFrom = v; }
    virtual int GetEnhancementForm() { return m_nEnhancementForm; }
    virtual void SetEnhancementForm(int v) { m_nEnhancementForm = v; }
    // Detaches the second held load (else the first) into out; false when the section is empty.
    virtual bool TakeHeldLoad(CGLElement*& out);
    // Where the held load of that name stands along the section; 0 for any other name.
    virtual float GetHeldLoadOffset(CString name);
    // Detaches the held load of that name (the second place first) into out.
    virtual bool TakeHeldLoadByName(CString name, CGLElement*& out);
    virtual void FillReportFromLoad(CGLElement* load, CMessage& message);
    // Serves the subscriptions to the event: "ConditionChange" every one due, "ArrivedBox" the
    // first (true then).
    virtual bool ReportEvent(CString event, CGLElement* load);
    virtual void PrepareNewLoad(CGLElement* load, CMessage& message);
    virtual float GetSectionSpeed() { return m_fSectionSpeed; }
    virtual void SetSectionSpeed(float v) { m_fSectionSpeed = v; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual int GetArrowFlag() { return m_bDisplayFlag2; }

    // Non-zero: arriving boxes take the destination saved on them and no crane job is sent.
    void SetWorkListMode(int mode) { m_nWorkListMode = mode; }
    int GetWorkListMode() const { return m_nWorkListMode; }
    // Lets the section hand its load straight to a crane parent that works its input sections.
    void SetCraneHandOff(int on) { m_bCraneHandOff = on; }
    void SetRotateAtInput(int on) { m_bRotateAtInput = on; }
    int GetPhaseId() const { return m_pPhase->GetId(); }
    // Makes the phase of that id current (0..3; any other id changes nothing).
    void SetPhaseById(int id);
    // After the sheet changed the action: the lift or the car is placed for the new action.
    void SyncPhaseToAction();
    // The phases' steps: each spends part of dt and leaves the rest in it.
    void StepIdle(float& dt);
    void StepRaise(float& dt);
    void StepLower(float& dt);
    void StepHold(float& dt);
    CGLElement* GetFirstHeldLoad() { return m_pLoad; }
    CGLElement* GetSecondHeldLoad() { return m_pLoad2; }

    // The crane's storage job for the load: the point the crane meets it at, the section, the
    // load and the load's extent across the section.
    std::unique_ptr<CMessage> BuildCraneJob(CGLElement* load);
    float ComputePalletSize(CGLElement* load) { return LoadExtentAcross(load); }
    // Work-list mode 0: the job goes to the parent's job intake (deleted without a parent). Any
    // other mode: a box takes the destination saved on it; no job is sent.
    void DispatchLoad(std::unique_ptr<CMessage> message, CGLElement* load);
    // Routes a customer pallet by the enhancement form: form 1 an empty pallet to the empty
    // destination, any other through the linked car-track controller; other forms give the
    // default destination to a pallet without one.
    void AssignPalletDestination(CGLElement* load);

    CObList& GetReportSubscriptions() { return m_lstReportEvents; }

private:
    using PhaseNode = CSectionPhase<CGLInputSection>;
    void BuildPhaseGraph();
    void FirePhaseEvent(int event);
    // A load alone in the first place moves on to the second.
    void MoveFirstLoadOn();
    bool IsParentWaitingHere();

    std::array<std::unique_ptr<PhaseNode>, kPhaseCount> m_phases;
    PhaseNode* m_pPhase = nullptr;
    int m_nLayoutVersion = kLayoutVersion;
    float m_fSectionSpeed = 2.0f;
    int m_nInputRotateFrom = 0;
    int m_bRotateAtInput = 0;
    int m_nEnhancementForm = 0;
    CString m_strDefDestination, m_strEmptyDestination, m_strNextDestination;
    int m_nWorkListMode = 0;
    int m_nReserved = 0;
    int m_bCraneHandOff = 0;
    CObList m_lstReportEvents;
    CObList m_lstMessages2;
};
