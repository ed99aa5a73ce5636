#pragma once
// CGLIOSection: the short hand-over piece between a carrier with transport jobs of its own (a
// vertical conveyor, one section per floor) and the conveyor line of its floor. Inbound, a load
// pushed onto it becomes a transport job of the carrier and goes to the carrier once the carrier
// stands ready for this section and the process time has run; outbound, the carrier drops a load
// on it, the section asks the job manager linked on "JobRequestConnect1" for a job and, after the
// process time, pushes the load on to its next device. The carrier draws it.
#include <memory>

#include "devices/conveyors/sections/InOutputSectionCommon.h"

class CElementLoadTracker;
class CMessage;

class CGLIOSection : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLIOSection)
public:
    static constexpr const char* kNamePrefix = "IOSECTION_";
    static constexpr const char* kDefaultsSection = "IOSection";
    // Shared with the output section.
    static constexpr int kIOSectionPopup = 14;
    static constexpr int kRecordVersion = 4;
    // Earlier saves of this program wrote version 5: the layout of version 4, with the process time
    // in the element's hold time.
    static constexpr int kFirstTimedVersion = 5;

    CGLIOSection();
    // A section of the document under its carrier; reads the type's defaults unless Ctrl is held.
    CGLIOSection(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLIOSection() override;
    CGLIOSection(const CGLIOSection&) = delete;
    CGLIOSection& operator=(const CGLIOSection&) = delete;
    CGLElement* CreateInstance() override { return new CGLIOSection; }

    int Init() override;
    // With the current file header: the element part, then the version (4), the rotation mode and
    // angle and the outgoing load by reference. Legacy files: two ints 0, then the element part.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // An outgoing load or a second held load.
    int IsOccupied() override { return m_pOutgoingLoad || m_pLoad2; }
    int IsNextOccupied() override { return m_pNextDevice ? m_pNextDevice->IsOccupied() : 0; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int GetLoadCount() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // From the line: the first place in double mode, the second in single mode; refused while it
    // is taken. The carrier gets a transport job for the load.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CGLElement* GetIOSectionMember() override { return m_pOutgoingLoad; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    void SyncDefaultParameters(int write) override;
    CGLElement* FindChildByName(CString name) override;
    BOOL Reset() override;

    // Gives away the second held load, else the first; false when the section holds none.
    virtual bool TakeHeldLoad(CGLElement*& out);
    virtual void FillLoadValues(CGLElement* load, CMessage& message);
    // Serves the subscriptions to the event: "ConditionChange" every one due, "ArrivedBox" the
    // first (true then).
    virtual bool ReportEvent(CString event, CGLElement* load);
    virtual void ApplyLoadParameters(CGLElement* load, CMessage& message);
    // 0 while a delivered load waits to leave, else the section's length.
    virtual float GetOutputEntrySpace(CGLElement* sender, CGLElement* load);
    // A load the carrier delivers; refused while another waits to leave.
    virtual BOOL AcceptOutgoingLoad(CGLElement* load);
    virtual int GetInputRotationMode() { return m_nInputRotationMode; }
    virtual void SetInputRotationMode(int v) { m_nInputRotationMode = v; }
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(const char* section, const char* file);
    virtual void ReadDefaults(const char* section, const char* file);
    virtual int GetArrowFlag() { return m_bDisplayFlag2; }

    // "InputRotation" as a flag: off is mode 0, on keeps a mode already set and else turns +90.
    int GetInputRotationFlag() { return m_nInputRotationMode != 0; }
    void SetInputRotationFlag(int on);
    float GetSpeedValue() { return m_fSpeed; }
    void SetSpeedValue(float speed) { m_fSpeed = speed; }
    CGLElement* GetFirstHeldLoad() { return m_pLoad; }
    CGLElement* GetSecondHeldLoad() { return m_pLoad2; }
    CObList& GetReportSubscriptions() { return m_lstReportEvents; }
    // The transport job the carrier gets for an inbound load.
    std::unique_ptr<CMessage> BuildTransportJob(CGLElement* load);

private:
    bool IsCarrierReady();
    // Offers the second held load to the carrier; true when it was taken.
    bool OfferToCarrier(bool keepTimer);
    void StepOutgoing(float dt);
    // The delivered load leaves the document and the section.
    void RemoveOutgoingLoadFromDocument(int quiet);
    void DeliverToGateway(std::unique_ptr<CMessage> message);
    void SyncDefaultKeys(const struct ProfileTarget& t);

    CGLElement* m_pOutgoingLoad = nullptr;
    int m_nIOSectionVersion = kRecordVersion;
    int m_nInputRotationMode = 0;
    CObList m_lstReportEvents;
    CObList m_lstMessages2;
};
