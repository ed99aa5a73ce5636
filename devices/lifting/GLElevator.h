#pragma once
// CGLElevator: a platform lift between four columns that carries one load at a time from floor to
// floor. Loads come from input sections and leave through output sections it holds, one per floor
// position (up to 20 of each), or from any device that pushes a load onto it. It works from
// transport jobs: a job names the input section that will hand a load over and the height of the
// hand-over; with the load on board the platform goes to the level of the device the load's
// destination names (else the first output section) and hands it over there. With "ReturnInput"
// it goes back empty to the level of its input sections after a delivery.
//
// States: 0 idle, 1 empty to the job's level, 2 waiting there for the load, 3 carrying, 4 handing
// over, 5 returning empty to the input level. The carried load is the element's second load.
#include <memory>

#include "core/GLElement.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/lifting/ElevatorPlatform.h"

class CElementLoadTracker;
struct ProfileTarget;

class CGLElevator : public CGLElement {
    KX_DECLARE_SERIAL(CGLElevator)
public:
    static constexpr const char* kTypeText = "Elevator";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 6;
    static constexpr int kPopup = 164;
    // Connection kind under which the sections are reported to undo and redo (side 1 input, 0 output).
    static constexpr int kSectionConnection = 1;

    CGLElevator();
    ~CGLElevator() override;
    CGLElevator(const CGLElevator&) = delete;
    CGLElevator& operator=(const CGLElevator&) = delete;
    CGLElement* CreateInstance() override { return new CGLElevator; }

    // ---- Element operations -------------------------------------------------------------------
    // The element part, then version 6 (read back to version 0); legacy files: the element alone.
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
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return AcceptLoad(load); }
    // Taken only while waiting at a job's level with nothing on board, when a receiver is found.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override { return 0.0f; }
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
    float GetUpwardSpeed() { return m_fUpwardSpeed; }
    void SetUpwardSpeed(float v) { m_fUpwardSpeed = v; }
    float GetDownwardSpeed() { return m_fDownwardSpeed; }
    void SetDownwardSpeed(float v) { m_fDownwardSpeed = v; }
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
    int GetReturnInput() { return m_bReturnInput; }
    void SetReturnInput(int v) { m_bReturnInput = v; }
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
    int IsReturning() const { return m_bReturning; }
    CGLElement* GetTargetDevice() const { return m_pTargetDevice; }
    CGLElement* GetJobDevice() const { return m_pJobDevice; }
    CGLElement* GetInputSection(int i) const { return Slot(m_pInputSection, i); }
    CGLElement* GetOutputSection(int i) const { return Slot(m_pOutputSection, i); }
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
    // State 0: the next job, or the return to the input level.
    void StartFromIdle();
    float ReturnLevel();
    // The level at which a load is handed to the element.
    float LevelOf(CGLElement* target);
    void HandOver();
    // After reading a record without the target: target, level and direction from what is known.
    void DeriveTarget();
    void SleepWhileIdle(CGLElement* source, float dt);

    CGLElement* m_pTargetDevice = nullptr;
    CObList m_JobList{10};  // owned CMessage jobs, head first
    CGeneralOperationRateCalc m_OperationRate;
    int m_nState = elevator::kIdle;
    elevator::SectionSlots m_pInputSection{};
    elevator::SectionSlots m_pOutputSection{};
    elevator::Travel m_Travel;  // m_bMovingUp, m_fPlatformLevel, m_fTargetLevel
    float m_fPlatformColor[3] = {0.7f, 0.7f, 0.2f};
    float m_fSecondColor[3] = {0.5f, 0.5f, 0.1f};
    float m_fUpwardSpeed = 1.0f;
    float m_fDownwardSpeed = 1.0f;
    float m_fCraneHeight = 0.0f;
    float m_fPlatformLength = 1.2f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformWidth = 1.1f;
    float m_fColumnDiameter = 0.15f;
    int m_bReturnInput = 0;
    CGLElement* m_pJobDevice = nullptr;
    int m_bMoving = 0;
    int m_bReturning = 0;
    // The sections work out their matrices again at the next drawing (not stored).
    int m_bRefreshSections = 0;
};
