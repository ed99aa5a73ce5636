#pragma once
// CPlatformElevator: what the platform elevators (CGLElevator, CGLElevator2) share. A platform runs
// at constant speed between four columns and carries one load at a time between sections that
// stand one per floor position (up to 20 of a kind) in the elevator's frame. It works from
// transport jobs: a job names the section that will hand a load over and the height of the
// hand-over; with the load on board the platform goes to the level of the receiver its class
// chooses and hands the load over there, every sub-step until the receiver takes it.
//
// States: 0 idle, 1 empty to the job's level, 2 waiting there for the load, 3 carrying, 4 handing
// over (5 returning empty to the input level, CGLElevator only). The carried load is the element's
// second load. The time in motion counts as operating time of the state "稼働率".
//
// This class has no runtime class record of its own: each elevator's record names CGLElement as
// its base.
#include <array>
#include <memory>

#include "core/GLElement.h"
#include "core/doc/GeneralOperationRateCalc.h"

class CElementLoadTracker;
class CGLElementParamPropertyGroup;
class CParameterSheetBuilder;
struct ProfileTarget;

class CPlatformElevator : public CGLElement {
public:
    static constexpr int kSectionSlots = 20;
    using SectionSlots = std::array<CGLElement*, kSectionSlots>;
    enum State { kIdle = 0, kToJob = 1, kWaiting = 2, kCarrying = 3, kHandingOver = 4, kReturning = 5 };
    // Connection kind under which the sections are reported to undo and redo.
    static constexpr int kSectionConnection = 1;
    static constexpr const char* kBusyState = "稼働率";

    ~CPlatformElevator() override;
    CPlatformElevator(const CPlatformElevator&) = delete;
    CPlatformElevator& operator=(const CPlatformElevator&) = delete;

    // ---- Element operations both elevators answer alike --------------------------------------------
    // The element part, then the elevator's own record; files without the document header hold
    // the element part alone.
    void Serialize(CArchive& ar) override;
    // Undo and redo: an attached section is recorded under kSectionConnection with its kind as
    // the side and its slot as the index; every other child by the element's record.
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL OpenView() override { return FALSE; }
    // The child lists, the first held load and every attached section, each with what it holds.
    void SelectHeldObjects() override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return AcceptLoad(load); }
    // Taken only while waiting at a job's level with nothing on board, when a receiver is found: the
    // platform then carries it to the receiver's level.
    BOOL AcceptLoad(CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    // Jobs deleted, state 0, the operation rate and its count reset, not in motion. The platform
    // level and the carried load stay.
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // A model saved on the move: the target, its level and the direction from what is known.
    void OnModelLoaded() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // The sheet "Elevator parameters": the general page with the class text and the on/off switch,
    // the elevator's speed rows, the platform rows and the colour page (modeless; an open one is
    // brought to the front).
    int EditProperties() override;
    // The sheet's colours 1 and 2 into the platform and the second colour.
    int ApplyProperties() override;
    // The element's modified flag is the refresh flag: set, the next drawing has every attached
    // section work out its frame and reference points again.

    // ---- Operations of the elevators --------------------------------------------------------------
    BOOL HasReportRequest(const CString& name);
    void SetPlatformLevel(float level) { m_fPlatformLevel = level; }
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

    // ---- State, for the sheets, the tests and the records -----------------------------------------
    int GetState() const { return m_nState; }
    float GetPlatformLevel() const { return m_fPlatformLevel; }
    float GetTargetLevel() const { return m_fTargetLevel; }
    int IsMovingUp() const { return m_bMovingUp; }
    int IsMoving() const { return m_bMoving; }
    CGLElement* GetTargetDevice() const { return m_pTargetDevice; }
    const CObList& GetJobList() const { return m_JobList; }
    CGeneralOperationRateCalc& GetOperationRate() { return m_OperationRate; }

protected:
    // An elevator with that many kinds of sections (slot arrays).
    explicit CPlatformElevator(int sectionKinds);

    // ---- What each elevator decides -----------------------------------------------------------
    // The record after the element part.
    virtual void WriteRecord(CArchive& ar) = 0;
    virtual void ReadRecord(CArchive& ar) = 0;
    // The class text of the sheet and the settings-file section of the per-type defaults, and its keys.
    virtual const char* TypeText() const = 0;
    virtual void SyncDefaultKeys(const ProfileTarget& t) = 0;
    // The sheet's speed rows and options.
    virtual void AddSpeedRows(CParameterSheetBuilder& b) = 0;
    // Speeds of the moves up and down.
    virtual float UpSpeed() const = 0;
    virtual float DownSpeed() const = 0;
    // The element a taken load is carried to, or null to refuse it.
    virtual CGLElement* ChooseTargetFor(CGLElement* load) = 0;
    // The height at which the platform hands a load to the element.
    virtual float LevelOf(CGLElement* target) = 0;
    // The element named by a text that may receive from the elevator, or null.
    virtual CGLElement* ReceiverNamed(const CString& name) = 0;
    // Offers the load: true when the receiver had room and took it.
    virtual bool HandTo(CGLElement* receiver, CGLElement* load) = 0;
    // A job has just been taken (the destination text names its section).
    virtual void OnJobTaken() {}
    // Idle in state 0 (the next job is taken first): CGLElevator starts its return here.
    virtual void StartWithoutJob() {}
    // Nothing to do in state 0 until woken.
    virtual bool IsIdle() { return true; }

    // The common part of Init: the table's defaults (the speeds are the elevator's own).
    void InitPlatform();
    // The sheet: dimension rows 1 to 4 (element height, platform length, height, width), colour 1
    // preset from the platform colour under the platform label, the visible and pallets-visible
    // checks.
    void AddPlatformSheetRows(CParameterSheetBuilder& b);
    // Parameter lists: "Color1R" ... "Color3B"; the platform's sizes, the crane height under its
    // name and the column diameter; the grouped list's common groups without the dimension,
    // colour, speed, bar-code and form groups, "Dimention" at the front with the crane height,
    // "Dimention-CranePlatform" with the platform's sizes under the names given, "Color1".
    void AddColorParameters(CPtrList* list);
    void AddPlatformParameters(CPtrList* list, const char* craneHeightName);
    void AddGroupedPlatformParameters(CPtrList* list, const char* craneHeightName, const char* const platformNames[3]);
    // Stored defaults both elevators keep alike: "Height", the platform's sizes, the platform
    // colour and the pallets-visible flag.
    void SyncPlatformKeys(const ProfileTarget& t);
    // The move of one sub-step in the direction: true on arrival (the level is then the target).
    bool Move(float dt);
    void LogStart();
    void LogStop();
    // Adopts a section into the first free slot of the kind: parent the elevator, moved by (x, floor
    // height of floor i or of the top floor, 0.8), turned -90 degrees about y, drawn by the elevator
    // from now on (not by the views on its own). 0 when all are taken.
    int AttachSection(int kind, CGLElement* section, float x);
    // The slot of kind holding the element, or -1; the section of the lowest slot, or null.
    int SlotOf(int kind, const CGLElement* element) const;
    CGLElement* FirstSection(int kind) const;
    CGLElement* Section(int kind, int i) const {
        return kind < m_nSectionKinds && i >= 0 && i < kSectionSlots ? m_Sections[kind][size_t(i)] : nullptr;
    }
    // The connection kind and index of an attached section (kind side = section kind).
    BOOL SectionConnectionKind(CGLElement* child, int* owner, int* side, int* index);
    void SerializeReportRequests(CArchive& ar);
    void SerializeJobs(CArchive& ar);
    void DeleteJobs();

    CGLElement* m_pTargetDevice = nullptr;
    CObList m_JobList{10};  // owned CMessage jobs, head first
    CGeneralOperationRateCalc m_OperationRate;
    int m_nState = kIdle;
    SectionSlots m_Sections[2] = {};
    int m_nSectionKinds = 1;
    int m_bMovingUp = 1;
    float m_fPlatformLevel = 0.0f;
    float m_fTargetLevel = 0.0f;
    float m_fPlatformColor[3] = {0.7f, 0.7f, 0.2f};
    float m_fSecondColor[3] = {0.5f, 0.5f, 0.1f};
    float m_fCraneHeight = 0.0f;
    float m_fPlatformLength = 1.2f;
    float m_fPlatformHeight = 0.05f;
    float m_fPlatformWidth = 1.1f;
    float m_fColumnDiameter = 0.15f;
    int m_bMoving = 0;

private:
    void StartFromIdle();
    void HandOver();
    void DeriveTarget();
    void StepOperationRate(float dt);
    void SleepWhileIdle(CGLElement* source, float dt);
};
