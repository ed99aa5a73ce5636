#pragma once
// CGLInputSection: the short piece at which a load enters a carrier (a stacker crane, a car track,
// a station), its parent. It holds at most two loads (the second place in single mode, both in
// double mode). An arriving load is logged, optionally turned and announced: as a storage job to
// the crane, or, in the automated warehouse's work-list mode, by the destination saved on the box.
// It waits until the parent is ready and the process time has passed and then goes to the parent;
// the section never passes loads to a next device. The section answers the device messages
// (AddBox, AddPallet, GetValue, SetValue, SetReportEvent, ResetMessage) and reports its condition.
// The lift and car phases, the sheet and the drawing come with the sections' further work: until
// then a section with a lift or a car steps like a plain one.
#include <memory>

#include "devices/conveyors/InOutputSectionCommon.h"

class CMessage;

class CGLInputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLInputSection)
public:
    static constexpr const char* kNamePrefix = "INPUT_";
    static constexpr int kLayoutVersion = 11;

    CGLInputSection();
    // A section of the document under the parent (a crane, a car track, a station).
    CGLInputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLInputSection() override;
    CGLInputSection(const CGLInputSection&) = delete;
    CGLInputSection& operator=(const CGLInputSection&) = delete;
    CGLElement* CreateInstance() override { return new CGLInputSection; }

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
    CString GetWriteValueSchema(int* count) override;
    CString GetReadValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;

    virtual CString GetDefDestination() { return m_strDefDestination; }
    virtual void SetDefDestination(CString text) { m_strDefDestination = text; }
    virtual CString GetEmptyDestination() { return m_strEmptyDestination; }
    virtual void SetEmptyDestination(CString text) { m_strEmptyDestination = text; }
    virtual CString GetNextDestination() { return m_strNextDestination; }
    virtual void SetNextDestination(CString text) { m_strNextDestination = text; }
    virtual int GetInputRotateFrom() { return m_nInputRotateFrom; }
    virtual void SetInputRotateFrom(int choice) { m_nInputRotateFrom = choice; }
    virtual int GetEnhancementForm() { return m_nEnhancementForm; }
    virtual void SetEnhancementForm(int form) { m_nEnhancementForm = form; }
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
    virtual void SetSectionSpeed(float speed) { m_fSectionSpeed = speed; }

    // Non-zero: arriving boxes take the destination saved on them and no crane job is sent.
    void SetWorkListMode(int mode) { m_nWorkListMode = mode; }
    int GetWorkListMode() const { return m_nWorkListMode; }
    // Lets the section hand its load straight to a crane parent that works its input sections.
    void SetCraneHandOff(int on) { m_bCraneHandOff = on; }
    void SetRotateAtInput(int on) { m_bRotateAtInput = on; }
    int GetPhaseId() const { return m_nPhase; }
    void SetPhaseById(int id) { if (id >= 0 && id <= 3) m_nPhase = id; }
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
    bool IsParentWaitingHere();
    void DeliverReport(std::unique_ptr<CMessage> message);

    int m_nPhase = 0;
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
