#pragma once
// CGLOutputSection: the short piece at which a load leaves a carrier (a crane, a station, a car):
// the carrier delivers a load onto it; the section logs it, tells the AGV controllers, asks the
// job manager linked on "JobRequestConnect1" for a job for it, holds it for the process time and
// hands it to its next device as soon as that device has room. Under an automated-warehouse
// controller a pallet leaves only when it heads that controller's queue for the parent station.
// The lift and car phases, the sheet and the drawing come with the sections' further work: until
// then a section with a lift or a car steps like a plain one.
#include "devices/conveyors/InOutputSectionCommon.h"

class CPradolAutoWHController;

class CGLOutputSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLOutputSection)
public:
    static constexpr const char* kNamePrefix = "OUTPUT_";
    static constexpr int kLayoutVersion = 9;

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

    virtual int GetInputRotateFrom() { return m_nInputRotateFrom; }
    virtual void SetInputRotateFrom(int choice) { m_nInputRotateFrom = choice; }
    virtual CString GetNextDestination() { return m_strNextDestination; }
    virtual void SetNextDestination(CString text) { m_strNextDestination = text; }
    // While set by another device the section counts as occupied; cleared when the load leaves.
    virtual int GetReservedFlag() { return m_nReservedFlag; }
    virtual void SetReservedFlag(int flag) { m_nReservedFlag = flag; }
    virtual int GetOption1() { return m_nOption1; }
    virtual void SetOption1(int v) { m_nOption1 = v; }
    virtual int GetOption2() { return m_nOption2; }
    virtual void SetOption2(int v) { m_nOption2 = v; }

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
    int GetPhaseId() const { return m_nPhase; }
    void SetPhaseById(int id) { if (id >= 0 && id <= 7) m_nPhase = id; }
    CGLElement* GetHeldLoad() { return m_pLoad2; }

private:
    bool OfferToNext(CGLElement* next);
    bool ReleaseThroughController(CGLElement* next);

    int m_nPhase = 0;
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
