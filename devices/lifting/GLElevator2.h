#pragma once
// CGLElevator22: the platform lift of CGLElevator2 serving its floors through floor I/O sections
// (CGLIOSection, up to 20, one per floor position), each of which both hands loads to it and takes
// loads from it. A section queues a transport job when a load reaches it; the platform goes to the
// section, takes the load and carries it to the section its destination names: a floor "nF" or
// "nFloor" (n 1 to 4: the section of slot n - 1), or a section by name; any other destination goes
// to the first section. One speed up and down, no return to an input level.
//
// States: 0 idle, 1 empty to the job's level, 2 waiting there for the load, 3 carrying, 4 handing
// over. The carried load is the element's second load.
#include <memory>

#include "core/GLElement.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/lifting/ElevatorPlatform.h"

class CElementLoadTracker;
struct ProfileTarget;

class CGLElevator2 : public CGLElement {
    KX_DECLARE_SERIAL(CGLElevator2)
public:
    static constexpr const char* kTypeText = "Elevator2";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 4;
    static constexpr int kPopup = 41;
    // Connection kind under which the sections are reported to undo and redo (side 0).
    static constexpr int kSectionConnection = 1;

    CGLElevator2();
    ~CGLElevator2() override;
    CGLElevator2(const CGLElevator2&) = delete;
    CGLElevator2& operator=(const CGLElevator2&) = delete;
    CGLElement* CreateInstance() override { return new CGLElevator2; }

    // ---- Element operations -------------------------------------------------------------------
    // The element part, then version 4 (read back to version 0); legacy files: the element alone.
    void Serialize(CArchive& ar) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    BOOL OpenView() override { return FALSE; }
    void SelectHeldObjects() override;
    int Init() override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    int AddIOSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return AcceptLoad(load); }
    // Taken only while waiting at a job's level with nothing on board, when a section can take it.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Always room: a floor section hands a load over once the platform waits for it.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 1.0f; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    void OnModelLoaded() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The elevator's own operations --------------------------------------------------------
    BOOL HasReportRequest(const CString& name) { return elevator::HasReportRequest(m_lstUnique1, name); }
    void SetPlatformLevel(float level) { m_Travel.level = level; }
    float GetColor1R() { return m_fPlatformColor[0]; }
    void SetColor1R(float v) { m_fPlatformColor[0] = v; }
    float GetColor1G() { return m_fPlatformColor[1]; }
    void SetColor1G(float v) { m_fPlatformColor[1] = v; }
    float GetColor1B() { return m_fPlatformColor[2]; }
    void SetColor1B(float v) { m_fPlatformColor[2] = v; }
    float GetColor3R() { return m_fSecondColor[0]; }
    void SetColor3R(float v) { m_fSecondColor[0] = v; }
    float GetColor3G() { return m_fSecondColor[1]; }
    void SetColor3G(float v) { m_fSecondColor[1] = v; }
    float GetColor3B() { return m_fSecondColor[2]; }
    void SetColor3B(float v) { m_fSecondColor[2] = v; }
    float GetVerticalSpeed() { return m_fVerticalSpeed; }
    void SetVerticalSpeed(float v) { m_fVerticalSpeed = v; }
    float GetPlatformLength() { return m_fPlatformLength; }
    void SetPlatformLength(float v) { m_fPlatformLength = v; }
    float GetPlatformHeight() { return m_fPlatformHeight; }
    void SetPlatformHeight(float v) { m_fPlatformHeight = v; }
    float GetPlatformWidth() { return m_fPlatformWidth; }
    void SetPlatformWidth(float v) { m_fPlatformWidth = v; }
    float GetCraneHeight() { return m_fCraneHeight; }
    void SetCraneHeight(float v) { m_fCraneHeight = v; }
    float GetColumnDiameter() { return m_fColumnDiameter; }
    void SetColumnDiameter(float v) { m_fColumnDiameter = v; }
    static float TextToFloat(const CString& text);
    static CString FloatToText(float value);
    void WriteDefaults(const CString& section, const CString& path);
    void ReadDefaults(const CString& section, const CString& path);
    int IsPalletsVisible() { return m_bDisplayFlag2; }

    // ---- State, for the sheet, the tests and the record -----------------------------------------
    int GetState() const { return m_nState; }
    float GetPlatformLevel() const { return m_Travel.level; }
    float GetTargetLevel() const { return m_Travel.target; }
    int IsMovingUp() const { return m_Travel.up; }
    int IsMoving() const { return m_bMoving; }
    CGLElement* GetTargetDevice() const { return m_pTargetDevice; }
    CGLElement* GetIOSection(int i) const { return Slot(m_pIOSection, i); }
    // The section a load's destination text sends it to, or null: see the class comment.
    CGLElement* ChooseTarget(const CString& destination);
    const CObList& GetJobList() const { return m_JobList; }
    CGeneralOperationRateCalc& GetOperationRate() { return m_OperationRate; }
    const float* GetPlatformColor() const { return m_fPlatformColor; }

private:
    static CGLElement* Slot(const elevator::SectionSlots& slots, int i) {
        return i >= 0 && i < elevator::kSectionSlots ? slots[size_t(i)] : nullptr;
    }
    void ReadRecord(CArchive& ar);
    void WriteRecord(CArchive& ar);
    void SyncDefaultKeys(const ProfileTarget& t);
    // The level at which a load is handed to the element.
    float LevelOf(CGLElement* target);
    void HandOver();
    // The I/O section named by the element's name, if it is one of this elevator's.
    CGLElement* OwnSectionNamed(const CString& name);
    // After reading a record (it keeps no target): target, level and direction from what is known.
    void DeriveTarget();
    void SleepWhileIdle(CGLElement* source, float dt);

    CGLElement* m_pTargetDevice = nullptr;
    CObList m_JobList{10};  // owned CMessage jobs, head first
    CGeneralOperationRateCalc m_OperationRate;
    int m_nState = elevator::kIdle;
    elevator::SectionSlots m_pIOSection{};
    elevator::Travel m_Travel;  // m_bMovingUp, m_fPlatformLevel, m_fTargetLevel
    float m_fPlatformColor[3] = {0.7f, 0.7f, 0.2f};
    float m_fSecondColor[3] = {0.5f, 0.5f, 0.1f};
    float m_fVerticalSpeed = 0.7f;
    float m_fCraneHeight = 0.0f;
    float m_fPlatformLength = 1.2f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformWidth = 1.1f;
    float m_fColumnDiameter = 0.15f;
    int m_bMoving = 0;
    // The sections work out their matrices again at the next drawing (not stored).
    int m_bRefreshSections = 0;
};
