#pragma once
// CGLTraverser2: the transfer car of a line of in/out sections (CGLIOSection2) on both sides of its
// rail. A section holding a load asks the car for a visit with a transport job; the car chooses the
// next job by its delivering logic, drives to the section, reaches across with its side-transfer
// fork, takes loads until it is full or its time-out expires, then carries each load to the section
// its destination names and pushes it across; without work it returns to its home section. It runs
// along its rail (horizontal type, form 0) or up a mast (vertical type, form 1) and logs its
// operation rate.
//
// The loads aboard are the first child list (the cargo list, in order of taking), the in/out
// sections the second; the load on the fork is the element's held load; the home section's name
// is the element's note text. Bit 0x10 of the flags word tells the input sections that the fork
// is drawing a load in.
#include "core/LocalMatrixCalculator.h"
#include "core/Timer.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/lifting/GLTraverser.h"
#include "fw/StringMap.h"

struct ProfileTarget;

class CGLTraverser2 : public CGLTraverser {
    KX_DECLARE_SERIAL(CGLTraverser2)
public:
    static constexpr int kTraverser2Version = 6;
    static constexpr int kTraverser2Popup = 93;
    static constexpr const char* kDefaultsSection = "Traverser2";
    // Bits of the flags word.
    enum : int { FLAG_DRAWING_IN = 0x10, FLAG_PUSHING_OUT = 0x40 };
    // The car's states beyond those of the traverser.
    enum : int { AtHome = 6, GoingHome = 99 };
    // The delivering logics.
    enum : int { KeepDestinationFree = 0, ArrivalOrder = 1, AutoDeliveryGroup = 2 };

    CGLTraverser2() { CGLTraverser2::Init(); }
    ~CGLTraverser2() override;
    CGLElement* CreateInstance() override { return new CGLTraverser2; }

    // The traverser's record, then the car's (version 6; versions 1 to 5 read what they held).
    void Serialize(CArchive& ar) override;
    int GetLimit() override { return m_nLoadCapacity; }
    void SetLimit(int limit) override { m_nLoadCapacity = limit; }
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    // An in/out section 2 becomes the car's: an output section is turned by 180 degrees and
    // placed on the far side of the rail, an input section on the near side. Anything else is
    // refused (0).
    int AddIOSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int NotifyStatusChanged(CGLElement* load, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override { return NotifyStatusChanged(load, nullptr); }
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // The in/out sections only.
    CGLElement* FindSection(CString name) override;
    // The section's x for the horizontal type, its y plus its height for the vertical type;
    // negative when there is none.
    float GetSectionPosition(const CString& name) override;

    virtual float TextToFloat(CString text);
    virtual CString FloatToText(float value);
    virtual void WriteDefaults(const char* section, const char* file);
    virtual void ReadDefaults(const char* section, const char* file);
    // Lays the load out on the car body in rows and layers (at the origin with a capacity of 1);
    // 0 when the car has no height left for it.
    virtual int PlaceOnCar(CGLElement* load);

    int GetTransferPhase() const { return m_nTransferPhase; }
    void SetTransferPhase(int phase);
    float GetTransferPosition() const { return m_fTransferPosition; }
    int GetDeliveringLogic() const { return m_nDeliveringLogic; }
    void SetDeliveringLogic(int logic) { m_nDeliveringLogic = logic; }
    CObList& GetCargo() { return m_lstChildren; }
    CObList& GetIOSections() { return m_lstChildren2; }
    CMapStringToString& GetGroupCounters() { return m_GroupCounters; }
    CString GetGroupDestination() const { return m_strGroupDestination; }
    CString GetTransferSection() const { return m_strTransferSection; }
    CString GetPickupSection() const { return m_strPickupSection; }
    CString GetHomeSection() const { return GetNote(); }
    void SetHomeSection(const CString& name) { SetNote(name); }
    float GetLoadTime() const { return m_fLoadTime; }
    void SetLoadTime(float seconds) { m_fLoadTime = seconds; }
    float GetUnloadTime() const { return m_fUnloadTime; }
    void SetUnloadTime(float seconds) { m_fUnloadTime = seconds; }
    float GetTimeout() const { return m_fTimeout; }
    int IsTimeoutEnabled() const { return m_bTimeoutEnabled; }
    // The time-out and its timer's limit.
    void SetTimeout(float seconds);
    CTimer& GetTimeoutTimer() { return m_TimeoutTimer; }
    CGeneralOperationRateCalc& GetOperationRate() { return m_OperationRate; }
    float GetTargetY() const { return m_fTargetY; }
    float GetTargetZ() const { return m_fTargetZ; }
    // The side-transfer distance to the fork's section (local z; 0 without one).
    float GetSectionOffset();

private:
    // The layout cursor of PlaceOnCar, one per car.
    struct LayoutCursor {
        float layerHeight = 0.0f;
        float x = 0.0f, z = 0.0f;
        float rowLeft = 0.0f, widthLeft = 0.0f, heightLeft = 0.0f;
        float widestInRow = -1.0f, highestInLayer = -1.0f;
    };
    void ResetLayoutCursor();

    // The queued job to serve now by the delivering logic, or null (a job whose pick-up section is
    // missing may be dropped on the way).
    CMessage* SelectJob();
    CMessage* SelectJobKeepingDestinationFree();
    CMessage* SelectJobByDeliveryGroup();
    // The free output section of the pick-up section's delivery group, the counter moved on; null
    // when all are busy.
    CGLElement* ChooseGroupOutput(const CString& group);
    // The chosen job's section and point become the car's; the job is deleted.
    void ServeJob(CMessage* job);
    void StartMove();
    // The stop for the section the load's destination names becomes the target (x for the
    // horizontal type, y for the vertical one); false when there is no such section.
    bool AimAtDestinationOf(CGLElement* load);
    // The head load of the cargo names the delivery section; null for an empty cargo.
    CGLElement* FirstCargo();
    void StepOperationRate(float dt);
    void StepMove(float dt);
    void StepDelivery();
    // Moves the fork for the phase; true on arrival.
    bool StepTransfer(float& time);
    void GoHome();
    void FinishDelivery();
    // Captures the car's frame from its placement chain.
    void CaptureFrame();
    void SyncDefaultKeys(const ProfileTarget& t);
    void SerializeCarRecord(CArchive& ar);
    // The drawing of the two types, and of the loads aboard with the sections.
    void DrawHorizontalBody(int solid);
    void DrawVerticalBody(int solid);
    void DrawLoads(DrawingView* view, int showAll, int solid);
    void SleepWhileIdle(float dt, CGLElement* source);

    float m_fTransferSpeed = 0.2f;
    float m_fLoadTime = 5.0f;
    float m_fUnloadTime = 5.0f;
    int m_nTransferPhase = 0;
    float m_fTransferPosition = 0.0f;
    CMapStringToString m_GroupCounters{10};
    CString m_strGroupDestination;
    CString m_strTransferSection;
    CString m_strPickupSection;
    int m_nDeliveringLogic = KeepDestinationFree;
    int m_nLoadCapacity = 1;
    CLocalMatrixCalculator m_LocalMatrix;
    CTimer m_TimeoutTimer;
    int m_bTimeoutEnabled = 0;
    float m_fTimeout = 30.0f;
    CGeneralOperationRateCalc m_OperationRate;
    int m_nTraverser2Version = kTraverser2Version;
    LayoutCursor m_Layout;
};
