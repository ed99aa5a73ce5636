#pragma once
// CGLReserver: a one-column store served by a vertical lift. A platform runs up and down a mast;
// input/output sections stand one per level on both sides of the mast (input cells on one side,
// output cells on the other, at most 60 each). The lift fetches a load at a pick-up height, pulls
// it onto the platform, carries it to an output cell with room and pushes it in.
//
// Lift states: 0 idle, 1 travelling to a pick-up height, 2 waiting there for a load, 4 pulling the
// load on, 3 travelling to the destination cell (and waiting for room there), 5 pushing the load
// into the destination cell. The load on the platform is the element's second load (GetLoad2).
#include <array>

#include "core/AccelMotion.h"
#include "core/GLElement.h"

class CElementLoadTracker;
class CGLIOSection2;
class CGLLinearTrackSystem;
struct ProfileTarget;

class CGLReserver : public CGLElement {
    KX_DECLARE_SERIAL(CGLReserver)
public:
    static constexpr const char* kTypeText = "Reserver";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 7;
    static constexpr int kCellSlots = 60;
    // Cell pairs in records of version 4 and below.
    static constexpr int kLegacyCellSlots = 20;
    enum LiftState { kIdle = 0, kToPickUp = 1, kWaitingForLoad = 2, kToDestination = 3, kTaking = 4, kPutting = 5 };
    enum RelocationMode { kRelocate = 0, kWaitUntilEmpty = 1 };
    // Connection kind under which the cells are reported to undo and redo.
    static constexpr int kCellConnection = 1;

    CGLReserver();
    ~CGLReserver() override;
    CGLReserver(const CGLReserver&) = delete;
    CGLReserver& operator=(const CGLReserver&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    void OnModelLoaded() override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    void SelectHeldObjects() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Always 0 space; an idle lift sets off towards the sender's exit height.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // A load handed over by its carrier: it goes to the output cell of the carrier's index among
    // the input cells, at the carrier's destination height. 1 when the platform took it.
    BOOL AcceptLoad(CGLElement* load) override;
    // A load handed over with a chosen output cell. 1 when the platform took it.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    // Attaches an input/output section as a cell of its mode's side; 0 when refused.
    int AddIOSection(CGLElement* section) override;

    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    // The motion page of the sheet: acceleration, slow length and slow time of the platform.
    void AddMotionPage(CGeneralDialog* sheet);
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The lift's own operations --------------------------------------------------------------
    BOOL HasLinkNamed(const CString& name);
    int AttachCell(CGLElement* section);
    int AttachInputCell(CGLIOSection2* section);
    int AttachOutputCell(CGLIOSection2* section);
    // Side 1 (input) or 2 (output): whether a cell slot is free, and the first free index.
    BOOL HasFreeIOSlot(int side, int* index = nullptr);
    // The output cell that receives the load, or -1 when none can take it now.
    int ChooseOutputCell(CGLElement* load);
    // Derives the motion profile and the transfer speeds from the parameters.
    void SetUpMotion();
    void WriteDefaults(const CString& section, const CString& path);
    void ReadDefaults(const CString& section, const CString& path);
    static float ParseFloat(const CString& text);
    static CString FormatFloat(float value);

    CGLElement* GetInputCell(int i) const { return i >= 0 && i < kCellSlots ? m_InputCells[size_t(i)] : nullptr; }
    CGLElement* GetOutputCell(int i) const { return i >= 0 && i < kCellSlots ? m_OutputCells[size_t(i)] : nullptr; }
    int GetLiftState() const { return m_nLiftState; }
    void SetLiftState(int state) { m_nLiftState = state; }
    int GetDestinationCell() const { return m_nDestinationCell; }
    void SetDestinationCell(int index) { m_nDestinationCell = index; }
    int GetLastOutputCell() const { return m_nLastOutputCell; }
    float GetTargetHeight() const { return m_fTargetHeight; }
    float GetLoadOffset() const { return m_fLoadOffset; }
    float GetPlatformHeightNow() const { return float(m_Motion.m_dPosition); }
    float GetTakeSpeed() const { return m_fTakeSpeed; }
    float GetPutSpeed() const { return m_fPutSpeed; }
    float GetMastSide() const { return m_fMastSide; }
    int GetLoadedVersion() const { return m_nLoadedVersion; }
    const CObList& GetJobList() const { return m_lstJobs; }
    CAccelMotion& GetMotion() { return m_Motion; }
    // Puts a load onto the platform as if it had just been pulled on (state 3 towards the cell).
    void PlaceLoadOnPlatform(CGLElement* load, int destinationCell);

    float GetCellLength() { return m_fCellLength; }
    void SetCellLength(float v) { m_fCellLength = v; }
    float GetCellHeight() { return m_fCellHeight; }
    void SetCellHeight(float v) { m_fCellHeight = v; }
    float GetCellWidth() { return m_fCellWidth; }
    void SetCellWidth(float v) { m_fCellWidth = v; }
    float GetVerticalSpeed() { return m_fVerticalSpeed; }
    void SetVerticalSpeed(float v) { m_fVerticalSpeed = v; }
    float GetVerticalAcceleration() { return m_fVerticalAcceleration; }
    void SetVerticalAcceleration(float v) { m_fVerticalAcceleration = v; }
    float GetPlatformLength() { return m_fPlatformLength; }
    void SetPlatformLength(float v) { m_fPlatformLength = v; }
    float GetPlatformHeight() { return m_fPlatformHeight; }
    void SetPlatformHeight(float v) { m_fPlatformHeight = v; }
    float GetPlatformWidth() { return m_fPlatformWidth; }
    void SetPlatformWidth(float v) { m_fPlatformWidth = v; }
    float GetCraneHeight() { return m_fCraneHeight; }
    void SetCraneHeight(float v) { m_fCraneHeight = v; }
    float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    float GetTakeTime() { return m_fTakeTime; }
    void SetTakeTime(float v) { m_fTakeTime = v; }
    float GetPutTime() { return m_fPutTime; }
    void SetPutTime(float v) { m_fPutTime = v; }
    float GetSlowLength() { return m_fSlowLength; }
    void SetSlowLength(float v) { m_fSlowLength = v; }
    float GetSlowTime() { return m_fSlowTime; }
    void SetSlowTime(float v) { m_fSlowTime = v; }
    int GetRelocationMode() { return m_nRelocationMode; }
    void SetRelocationMode(int v) { m_nRelocationMode = v; }
    int IsPalletsVisible() { return m_bDisplayFlag2; }

private:
    void ReadRecord(CArchive& ar);
    void WriteRecord(CArchive& ar);
    void SyncDefaultKeys(const ProfileTarget& t);
    // The common part of both hand-over paths once the load is accepted.
    void TakeOntoPlatform(CGLElement* load, bool statusPath);
    // Moves the load offset to its end at the transfer speed: 1 when done.
    int Transfer(float* remaining, double speed, float target);
    // Whether the destination cell and its next device have room for the platform load.
    bool DestinationHasRoom();
    bool CellHasRoom(CGLElement* cell, CGLElement* load);
    void PlaceCell(CGLElement* section, int index, bool inputSide);
    // The side of the platform the mast stands on, from the first linked track system: +1 when
    // the lift's x and z in the system's frame have one sign, reversed when an input cell found
    // the system; +1 without one.
    void WorkOutMastSide();
    // The linear track system a cell's neighbour belongs to: the system itself or one of its port
    // stations; null for anything else.
    static CGLLinearTrackSystem* TrackSystemOf(CGLElement* element);
    void DeleteJobs();
    void RemoveHeldElements();

    CAccelMotion m_Motion;
    int m_nLiftState = kIdle;
    int m_nLastOutputCell = -1;
    int m_nReserved1 = 0;
    int m_nRelocationMode = kRelocate;
    CObject* m_pSpareObject = nullptr;
    std::array<CGLElement*, kCellSlots> m_InputCells{};
    std::array<CGLElement*, kCellSlots> m_OutputCells{};
    int m_nReserved2 = 0;
    float m_fSavedLiftHeight = 0.0f;
    float m_fTargetHeight = 0.0f;
    int m_nDestinationCell = 0;
    float m_fLegacy[6] = {};
    float m_fVerticalSpeed = 3.0f;
    float m_fTakeTime = 1.0f;
    float m_fPutTime = 1.0f;
    float m_fVerticalAcceleration = 1.2f;
    float m_fSlowLength = 0.05f;
    float m_fSlowTime = 1.0f;
    float m_fLoadOffset = 0.0f;
    float m_fTakeSpeed = 1.1f;
    float m_fPutSpeed = 1.1f;
    float m_fCraneHeight = 5.0f;
    float m_fPlatformLength = 1.2f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformWidth = 1.1f;
    float m_fMastWidth = 0.15f;
    float m_fRack1stLevelHeight = 0.25f;
    float m_fCellHeight = 1.0f;
    float m_fCellLength = 1.0f;
    float m_fCellWidth = 1.0f;
    CObList m_lstJobs{10};  // owned CMessage jobs, head first
    float m_fMastSide = 1.0f;
    int m_nRecordVersion = kRecordVersion;
    int m_nLoadedVersion = kRecordVersion;
};
