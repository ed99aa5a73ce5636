#pragma once
// CGLTurnTable: a round platform where a conveyor line turns by a right angle. It takes one load at
// a time, draws it to its centre, turns a quarter turn (anticlockwise or clockwise), waits the
// positioning time, moves the load out to the unload position and hands it to its next device,
// then turns back empty. The element's length is the table's radius R.
//
// The cycle (m_nTurnState): 0 idle, 1 loading, 2 turning, 3 positioning, 4 unloading, 5 hand-over
// and, once the load has gone, returning. One step runs the phases in order; a phase that ends
// passes the time it did not use to the next phase of the same step.
//
// Files: GLTurnTable.cpp (construction, acceptance, the cycle, values, record, reference points),
// GLTurnTableProperties.cpp (defaults, parameter lists, sheet, menu, drawing).
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/conveyors/ReferencePoints.h"

struct ProfileTarget;

class CGLTurnTable : public CGLElement {
    KX_DECLARE_SERIAL(CGLTurnTable)
public:
    static constexpr const char* kNamePrefix = "TURNTABLE_";
    static constexpr const char* kDefaultsSection = "TurnTable";
    static constexpr int kRecordVersion = 3;
    enum TurnState : int { kIdle = 0, kLoading = 1, kTurning = 2, kPositioning = 3, kUnloading = 4, kHandOver = 5 };
    enum Direction : int { kAnticlockwise = 0, kClockwise = 1 };

    CGLTurnTable();
    ~CGLTurnTable() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The element's list without the third colour.
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    // "Power" (BOOL) and "ChildCount" (INTEGER); other names 0.
    int GetValueByName(CString name, CMessageValue& value) override;
    // "Power" only.
    int SetValueByName(CString name, CMessageValue& value) override;
    int GetLoadCount() override { return m_pLoad ? 1 : 0; }
    int Init() override;
    // The load leaves the document; the state goes back to idle, the angle stays.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Takes a load while powered and idle.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    // The entry-space member while powered and idle, else 0.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;

    // The reference points, from the placement chain: the centre as the entry position, the exit
    // point for kind 0 and as the world coordinates, the entry point as the centre position (the
    // section classes' reading).
    void GetEntryPosition(int, float* x, float* y, float* z) override {
        AnswerPoint(CReferencePoints::kCentre, x, y, z);
    }
    void GetExitPosition(float* x, float* y, float* z) override { AnswerPoint(CReferencePoints::kExit, x, y, z); }
    void GetCenterPosition(float* x, float* y, float* z) override { AnswerPoint(CReferencePoints::kEntry, x, y, z); }
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    // One entry and one exit, as the conveyors have: a device dragged against either links to it.
    bool GetEntryInfo(int* a, int* b) override;
    // Turns the table so that its entry (side 0) or exit (side 1) runs along the angle and places
    // its centre so that this end lies at the other point; the centre is answered.
    int ComputeCurve(int side, float angle, float* x, float* z, float otherX, float otherZ) override;
    float GetWorldX() override { return CurrentReferencePoints().Point(CReferencePoints::kExit)[0]; }
    float GetWorldY() override { return CurrentReferencePoints().Point(CReferencePoints::kExit)[1]; }
    float GetWorldZ() override { return CurrentReferencePoints().Point(CReferencePoints::kExit)[2]; }
    // The three points from the placement chain; with a view the drawing frame is captured too.
    void UpdateReferencePoints(DrawingView* view);
    const float* GetReferencePoint(int which) const { return m_ReferencePoints.Point(which); }
    const CReferencePoints& CurrentReferencePoints();
    void AnswerPoint(int which, float* x, float* y, float* z) { CurrentReferencePoints().Answer(which, x, y, z); }

    // ---- Operations of its own -----------------------------------------------------------------
    virtual int GetSpareValue1() { return m_nSpare1; }
    virtual void SetSpareValue1(int v) { m_nSpare1 = v; }
    virtual int GetBoxCountLog() { return m_bLogChildElementCount; }
    virtual void SetBoxCountLog(int on) { m_bLogChildElementCount = on; }
    virtual int GetSpareValue2() { return m_nSpare2; }
    virtual void SetSpareValue2(int v) { m_nSpare2 = v; }
    virtual int GetSpareValue3() { return m_nSpare3; }
    virtual void SetSpareValue3(int v) { m_nSpare3 = v; }
    virtual float GetRotateTime() { return m_fRotateTime; }
    virtual void SetRotateTime(float seconds) { WakeUp(); m_fRotateTime = seconds; }
    virtual float GetDecideTime() { return m_fDecideTime; }
    virtual void SetDecideTime(float seconds) { WakeUp(); m_fDecideTime = seconds; }
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(const char* section, const char* file);
    virtual void ReadDefaults(const char* section, const char* file);
    virtual int GetArrowFlag() { return m_bDisplayFlag2; }
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int legs) { m_bLegs = legs; }

    // ---- Plain accessors -----------------------------------------------------------------------
    int GetTurnState() const { return m_nTurnState; }
    void SetTurnState(int state) { WakeUp(); m_nTurnState = state; }
    float GetAngle() const { return m_fAngle; }
    void SetAngle(float degrees) { m_fAngle = degrees; }
    float GetPhaseTimer() const { return m_fPhaseTimer; }
    int GetRotateDirection() const { return m_nRotateDirection; }
    void SetRotateDirection(int direction) { WakeUp(); m_nRotateDirection = direction; }
    float GetTakePosition() { return m_fTakePosition; }
    void SetTakePosition(float v) { WakeUp(); m_fTakePosition = v; }
    float GetUnloadPosition() { return m_fUnloadPosition; }
    void SetUnloadPosition(float v) { WakeUp(); m_fUnloadPosition = v; }
    int GetRotate90Transfer() const { return m_bRotate90Transfer; }
    void SetRotate90Transfer(int on) { WakeUp(); m_bRotate90Transfer = on; }
    int GetRecordVersion() const { return m_nTurnTableVersion; }

protected:
    // The built-in defaults of every member.
    void SetBuiltInDefaults();
    // The section's keys in their order, read or written.
    void SyncDefaultKeys(const ProfileTarget& target);
    // One phase of the cycle with the time left of the step; answers the time the next phase gets,
    // or a negative value when the step ends here.
    float RunPhase(float time);
    // Turns towards target (the quarter turn or back to 0) by the time; answers the time left over
    // once the target is reached, or -1 while still turning.
    float TurnTowards(float target, float time);
    // Moves the load along +x towards x = target by the time; answers the time left over once it
    // is reached, or -1 while still moving.
    float MoveLoadTowards(float target, float time);
    // A loading or unloading table whose load was taken away goes on to turn back; answers the time.
    float LoseLoad(float time);
    // Offers the load to the next device (the hand-over rule); true when it has gone.
    bool HandOver();
    // The quarter turn of the direction: +90 anticlockwise, -90 clockwise.
    float QuarterTurn() const { return m_nRotateDirection == kClockwise ? -90.0f : 90.0f; }
    // The load leaves the document (or is deleted without one) and the table forgets it.
    void RemoveLoadFromDocument();

    // ---- Members, in declaration order ---------------------------------------------------------
    int m_bLegs = 1;
    int m_nTurnTableVersion = kRecordVersion;
    int m_nRotateDirection = kAnticlockwise;
    float m_fAngle = 0.0f;
    int m_nTurnState = kIdle;
    float m_fTakePosition = 0.7f;
    float m_fUnloadPosition = 0.7f;
    float m_fRotateTime = 4.0f;
    float m_fDecideTime = 1.0f;
    float m_fPhaseTimer = 0.0f;
    int m_bRotate90Transfer = 0;
    // Spare values reached only through their accessors (0 until set).
    int m_nSpare1 = 0, m_nSpare2 = 0, m_nSpare3 = 0;
    CReferencePoints m_ReferencePoints;
    CLocalMatrixCalculator m_DrawingFrame;
};
