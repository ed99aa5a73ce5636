#pragma once
// CGLAnimateMan: the script-driven worker. It reads a plain-text script one line per step (GOTO,
// PICKUP, DELIVER, POWER_ON, POWER_OFF, each with a device name), walks straight over the floor to
// the devices, takes the loads a source hands it into a stack in its arms and hands them over,
// first taken first, at the device of a DELIVER. Everything goes through the element's
// connection fields and load hand-over operations; the script is held open, and closed to other
// workers, from the first step of a run to the reset.
#include <cstdio>
#include <functional>

#include "core/GLElement.h"

class CParameterSheetBuilder;
struct ProfileTarget;

class CGLAnimateMan : public CGLElement {
    KX_DECLARE_SERIAL(CGLAnimateMan)
public:
    static constexpr const char* kNamePrefix = "INSTRUCTION_LIST_MAN_";
    static constexpr const char* kDefaultsSection = "AnimateMan";

    // The motion states.
    enum MotionState {
        kIdle = 0,
        kWalkToSource = 1,
        kReadyToTake = 2,
        kArmsToPick = 3,
        kArmsBackWithLoad = 4,
        kWalkToNext = 6,
        kHandingOver = 9,
        kArmsToDeliver = 10,
        kArmsBackEmpty = 11,
    };

    CGLAnimateMan();
    // The placing constructor: the defaults, then the placement, size 1.3 x 0.3 x 1.2, entry space
    // 1.2, speed 1.1, scale 1 and the placed arm poses.
    CGLAnimateMan(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLAnimateMan() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int IsAnimatedMan() override { return 1; }  // a human figure
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL AcceptLoad(CGLElement* load) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SetAnimationValue(int value) override { m_nAnimationValue = value; }
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    int GetValueByName(CString name, CMessageValue& value) override;
    // "DataFileName" arriving by message is taken only as a relative name inside the model's
    // folder; a refused name is logged and the old one kept.
    int SetValueByName(CString name, CMessageValue& value) override;

    // ---- The worker's own operations ----------------------------------------------------------
    // Offset of the carried stack's reference point from the worker's position, in model axes.
    virtual void GetHandPosition(float* x, float* y, float* z);
    virtual CString GetDataFileName() { return m_strDataFileName; }
    virtual void SetDataFileName(CString name) { m_strDataFileName = name; }
    // Get and Set of the offsets of the carried load from the worker's hands; the parameter rows
    // reach them by name.
    virtual float GetBoxXPosn() { return m_fBoxXPosn; }
    virtual void SetBoxXPosn(float v) { m_fBoxXPosn = v; }
    virtual float GetBoxYPosn() { return m_fBoxYPosn; }
    virtual void SetBoxYPosn(float v) { m_fBoxYPosn = v; }
    virtual float GetBoxZPosn() { return m_fBoxZPosn; }
    virtual void SetBoxZPosn(float v) { m_fBoxZPosn = v; }
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString file);
    virtual void ReadDefaults(CString section, CString file);

    int GetMotionState() const { return m_nMotionState; }
    // Test hook: puts the worker in a state without walking it there.
    void SetMotionState(int state) { m_nMotionState = state; }
    bool IsBusy() const { return m_bBusy != 0; }
    bool IsScriptOpen() const { return m_bScriptOpen != 0; }
    float GetStackHeight() const { return m_fStackHeight; }
    int GetFigureForm() const { return m_nForm; }
    void SetFigureForm(int form) { m_nForm = form; }
    int GetAnimationValue() const { return m_nAnimationValue; }
    float GetShoulderAngle() const { return m_fShoulderAngle; }
    float GetElbowAngle() const { return m_fElbowAngle; }
    float GetPickShoulderAngle() const { return m_fPickShoulderAngle; }
    float GetPickElbowAngle() const { return m_fPickElbowAngle; }
    float GetVelocityX() const { return m_fVelocityX; }
    float GetVelocityZ() const { return m_fVelocityZ; }

protected:
    // One line of the script carried out; false for an unknown keyword (the step ends there).
    bool RunScriptLine(const CString& line);
    // The next line, without its line break; false at the end of the script.
    bool ReadScriptLine(CString& line);
    bool OpenScript();
    void CloseScript();
    // Turns to face (px, pz).
    void FaceTowards(float px, float pz);
    // Target point, heading and velocity of a straight walk to (tx, tz).
    void SetUpWalk(float tx, float tz);
    // The walking velocity at the worker's speed from where it stands to the walk's end point
    // (none when it stands there).
    void AimVelocityAtTarget();
    // One step of the walk; true on arrival (the worker then stands on the target point).
    bool AdvanceWalk(float dt);
    // One step of the arms toward the pose; true once it is reached.
    bool MoveArmsTowards(float shoulder, float elbow);
    // The pick source forgets this worker and the link is cleared.
    void SyncDefaultKeys(const ProfileTarget& target);
    // The record words after the form code, shared by both record layouts.
    void SerializeFields(CArchive& ar);

    CString m_strDataFileName = ".\\animate_man1.dat";
    FILE* m_scriptFile = nullptr;
    int m_bScriptOpen = 0;
    int m_bBusy = 0;
    int m_bDeliverPending = 0;
    int m_bGotoPending = 0;
    float m_fRestShoulderAngle = 150.0f, m_fRestElbowAngle = -70.0f;
    float m_fPickShoulderAngle = 180.0f, m_fPickElbowAngle = -20.0f;
    float m_fDeliverShoulderAngle = 140.0f, m_fDeliverElbowAngle = -20.0f;
    float m_fShoulderAngle = 150.0f, m_fElbowAngle = -70.0f;
    float m_fVelocityX = 0.0f, m_fVelocityZ = 0.0f;
    float m_fBoxXPosn = 0.0f, m_fBoxYPosn = 0.0f, m_fBoxZPosn = 0.5f;
    int m_nAnimationValue = 0;
    int m_nMotionState = 0;
    int m_nRecordVersion = 1;
    int m_nForm = 0;
    float m_fStackHeight = 0.0f;
    // The end point of the current walk is the element base's target point (m_fRefPointX/Z),
    // which the base's record keeps: a model saved mid-walk walks on to it.
};

// ---- What the walking workers share ---------------------------------------------------------------
// Takes the held load (when there is one) out of the model at once and clears the pointer.
void RemoveHeldWorkerLoad(CKorvexDoc* document, CGLElement*& load);
// The older record layout: on loading the worker's own defaults first (init), then the element
// part, the version word (written as version) and the worker's fields. False, with nothing done,
// for the current layout.
bool RecordOlderWorkerLayout(CArchive& ar, CGLElement* worker, int& legacyVersion, int version,
                             const std::function<void()>& init, const std::function<void()>& fields);
// The head of the current record layout: the element part, the version word (written as current)
// and, on loading, the worker bound to the archive's document.
void RecordWorkerVersion(CArchive& ar, CGLElement* worker, int& version, int current);
// The rate at which an arm turns from rest to the pose and back within the time.
inline float WorkerArmRate(float pose, float rest, float time) { return (pose - rest) * 2.0f / time; }
// The record words every walking worker starts with: form, state, scale factor, box offsets.
void RecordWorkerFigure(CArchive& ar, CGLElement* worker, int& form, int& state, float& boxX, float& boxY,
                        float& boxZ);
// An element reference of a record, written or read by the archive's direction.
void RecordElementReference(CArchive& ar, CGLElement*& reference);
// The walk words of the self-directed workers: velocity x and z, state, pick source and stored
// target.
void RecordWorkerWalk(CArchive& ar, float& vx, float& vz, int& state, CGLElement*& pickSource,
                      CGLElement*& storedTarget);
// One step of a straight walk at the velocity toward the target: true on arrival, the worker then
// standing exactly on the target point.
bool AdvanceWorkerWalk(CGLElement* worker, float dt, float vx, float vz, float targetX, float targetZ);
// The velocity (vx, vz) of a straight walk at the worker's speed from where it stands to (tx, tz);
// none when it stands there.
void AimWorkerVelocity(CGLElement* worker, float tx, float tz, float& vx, float& vz);
// The heading from (x, z) toward (px, pz): -atan(dz / dx) in degrees, plus 180 when the point lies
// toward -x; straight along +z it is plusZHeading, along -z 90; the current heading when the point
// is the worker's own.
float HeadingTowards(float x, float z, float px, float pz, float current, float plusZHeading);
// When the element is the held load: the load is forgotten, the state set to idle, and true.
bool ForgetHeldLoad(CGLElement*& load, int& state, CGLElement* element);
// The script of a data file, held by one worker at a time: null when another worker holds it or it
// cannot be opened. Closing releases it for the others.
FILE* OpenWorkerScript(const CKorvexDoc* document, const CString& dataFileName);
void CloseWorkerScript(FILE*& file);
// The next line, without its line break; false at the end of the script.
bool ReadWorkerScriptLine(FILE* file, CString& line);
// The keyword before the first comma and the first argument after it.
void SplitWorkerScriptLine(const CString& line, CString& keyword, CString& argument);
// The shoulder angle of the pick pose for a source named so.
float PickShoulderAngleFor(const CString& source);
// One script line: a GOTO or DELIVER naming a device of the document goes to walkTo, a PICKUP to
// pickFrom (with the device or null, and the name as written), POWER_ON and POWER_OFF switch the
// named device. False for an unknown keyword.
bool RunWorkerScriptLine(CKorvexDoc* document, const CString& line,
                         const std::function<void(CGLElement* device, bool isGoto)>& walkTo,
                         const std::function<void(CGLElement* device, const CString& source)>& pickFrom);
// The class-default keys of a walking worker: speed per minute, scale, the box offsets and the
// three colours.
void SyncWalkingWorkerKeys(const ProfileTarget& target, CGLElement* worker, float* boxX, float* boxY, float* boxZ);
// The flat parameters after the base entries: speed, scale and the three box offsets (by the
// worker's own box-offset accessors).
template <class W>
void AddWalkingWorkerParameters(CPtrList* list);
// Sheet rows: the walking speed, the scale, the box offsets (the row labelled Y edits the depth,
// the row labelled Z the height) and the three colours.
void AddWalkingWorkerSheetRows(CParameterSheetBuilder& b, float* speed, float* scale, float* boxX, float* boxY,
                               float* boxZ);
// From the figure's frame to its hands for the arm angles, undoing the scale s: where a carried
// load is drawn.
void TransformToWorkerHands(float shoulder, float elbow, float s);
// The arm chain from the +x shoulder to the hands for the shoulder and elbow angles, with the grip
// offset when asked.
void ApplyWorkerArmChain(float shoulder, float elbow, bool withGrip);

#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"

template <class W>
void AddWalkingWorkerParameters(CPtrList* list) {
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddFloatParameter(list, "Scale", &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    AddFloatParameter(list, "BoxXPosn", &W::GetBoxXPosn, &W::SetBoxXPosn);
    AddFloatParameter(list, "BoxYPosn", &W::GetBoxYPosn, &W::SetBoxYPosn);
    AddFloatParameter(list, "BoxZPosn", &W::GetBoxZPosn, &W::SetBoxZPosn);
}
