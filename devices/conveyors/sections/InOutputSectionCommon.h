#pragma once
// CInOutputSectionCommon: what the input, output and in/out sections of a crane or a store share:
// the deck kind, the action (none, lift, car on a cross rail), the car's rail, the lift's travel
// and speeds, the flow arrows, the job request group and the section's captured frame; their
// record, the drawing of the input and output sections with the three reference points (entry,
// exit, centre), and the sheet rows, default keys and parameter entries both sections share.
#include <functional>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/conveyors/ReferencePoints.h"

class CMessage;
class CParameterSheetBuilder;
struct ProfileTarget;

class CInOutputSectionCommon : public CGLElement {
    KX_DECLARE_SERIAL(CInOutputSectionCommon)
public:
    CInOutputSectionCommon() { ResetCommonMembers(); }

    static constexpr int kCommonVersion = 5;

    // Element part; then, unless the derived class keeps its own layout, the common version, the
    // seven floats, the action, the two arrow flags, the job request group, the deck kind and the
    // captured frame (older versions read what they held).
    void Serialize(CArchive& ar) override;
    CString GetJobText() override { return m_strJobRequestGroup; }

    // The input and output sections' drawing: the loads, then the lift, deck, arrows and frame,
    // or the car on its rail (action 2). While selected or changed the reference points are
    // refreshed.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A section with the car: the rail, the car at its travel, and the loads stacked on it.
    void DrawCarBody(DrawingView* view, int showAll, int solid, int drawLoads, int drawBody);
    // The reference points in world coordinates, from the section's placement: the centre point
    // (the section's position, also for a section carried by a lift, a crane or a store), the exit
    // point (also the world x, y and z, and the position for kind 0) and the entry point. The
    // placement in the parent's frame stays GetX, GetY and GetZ.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    // The three reference points from the section's placement: entry and exit at either end of
    // its top (the rail's ends with the car), centre at its origin. With a view the drawing frame
    // is captured as well. Sections of another shape place their points themselves.
    virtual void UpdateReferencePoints(DrawingView* view);
    // The entry and exit points change ends (a section whose loads run the other way).
    virtual bool AreReferencePointsReversed() { return false; }
    const float* GetEntryPoint() const { return m_ReferencePoints.Point(CReferencePoints::kEntry); }
    const float* GetExitPoint() const { return m_ReferencePoints.Point(CReferencePoints::kExit); }
    const float* GetCentrePoint() const { return m_ReferencePoints.Point(CReferencePoints::kCentre); }

    virtual int GetAction() { return m_nAction; }
    virtual void SetAction(int v) { m_nAction = v; }
    virtual float GetAnimationSpeed1() { return m_fAnimationSpeed1; }
    virtual void SetAnimationSpeed1(float v) { m_fAnimationSpeed1 = v; }
    virtual float GetAnimationSpeed2() { return m_fAnimationSpeed2; }
    virtual void SetAnimationSpeed2(float v) { m_fAnimationSpeed2 = v; }
    virtual float GetBarDiameter() { return m_fBarDiameter; }
    virtual void SetBarDiameter(float v) { m_fBarDiameter = v; }
    virtual float GetBarLength() { return m_fBarLength; }
    virtual void SetBarLength(float v) { m_fBarLength = v; }
    virtual float GetLiftUpMax() { return m_fLiftUpMax; }
    virtual void SetLiftUpMax(float v) { m_fLiftUpMax = v; }
    virtual CString GetJobRequestGroup() { return m_strJobRequestGroup; }
    virtual void SetJobRequestGroup(CString v) { m_strJobRequestGroup = v; }
    virtual int GetConveyerKind() { return m_nConveyerKind; }
    virtual void SetConveyerKind(int v) { m_nConveyerKind = v; }

    float GetCarriagePosition() const { return m_fLiftPosition; }
    void SetCarriagePosition(float v) { m_fLiftPosition = v; }
    float GetLiftDownMin() const { return m_fLiftDownMin; }
    void SetLiftDownMin(float v) { m_fLiftDownMin = v; }
    int GetForwardArrow() const { return m_bForwardArrow; }
    int GetBackwardArrow() const { return m_bBackwardArrow; }
    void SetOwnLayout(int own) { m_bOwnLayout = own; }
    CLocalMatrixCalculator& GetMatrixCalculator() { return m_MatrixCalculator; }

    // A section drawn by its parent moves in the parent's frame: (dx, dz) turn by the parent's
    // rotation about y first. A section the view draws itself moves unchanged.
    int MoveBy(float dx, float dy, float dz) override;
    // A section that halves its entry space on reading has half its length as entry space from the
    // moment it is made or resized, so that its record reads back as it was written.
    void SetLength(float v) override;
    // After the action was changed on the sheet: a section that gained the car moves sideways by
    // half the rail's overhang, one that lost it moves back; other changes leave it in place.
    void ShiftForActionChange();
    void SetPreviousAction(int action) { m_nPreviousAction = action; }
    // Turns a taken load about y by the input rotation, kept within [-180, 180].
    void TurnLoadAtInput(CGLElement* load);
    // The load's extent across the crane's aisle on this section: its length and width turned by
    // its own and the section's rotation about y, from where it stands.
    float LoadExtentAcross(CGLElement* load);
    float GetInputRotation() const { return m_fInputRotation; }
    // How long a load rests on the section before it is handed on ("ProcessTimeLength", seconds);
    // the time elapsed of the current process is the element's wait timer. The section's record has
    // no field for it: it is kept beyond the record, and a section of a file of the Windows program
    // keeps the time it was made with. The element's hold time stays the element record's own.
    void SetProcessTime(float seconds) { m_fProcessTime = seconds; }
    float GetProcessTime() { return m_fProcessTime; }
    // A copy of the section takes its process time too.
    void Copy(CGLElement* target) override;
    void SetInputRotation(float degrees) { m_fInputRotation = degrees; }

    int GetPreviousAction() const { return m_nPreviousAction; }
    float GetSectionHeight() { return m_fHeight; }
    // "ParentDeviceName": the parent's name; writing it renames the parent.
    CString GetParentDeviceName();
    // Renames the parent (hosts can write it as a value); a name another element holds is refused
    // and logged, and the parent keeps its name.
    void SetParentDeviceName(const CString& name);

protected:
    // The sheet both sections show, captioned and classed as given; the double-mode row for the
    // input section, the next-destination row (bound to nextDestination) for the output section.
    // A sheet already open is brought to the front instead.
    void OpenSectionSheet(const char* caption, const char* classText, int* rotateChoice, bool doubleMode,
                          CString* nextDestination);
    // The body and deck colours, the frame form, with deckKind the deck kind, the visible and the
    // arrow checks.
    void AddBodyAndFormRows(CParameterSheetBuilder& b, bool deckKind);
    // After the sheet: the input rotation from the choice (0 none, 1 -90, 2 +90, others kept) and
    // the sideways shift when the car was switched on or off.
    void ApplySectionSheet(int rotateChoice, int& rotateAtInput);
    // After the sheet changed the action, places the lift (at liftRest) or the car (at the near end)
    // and answers the phase to make current: that of a loaded or an empty lift or car; -1 keeps
    // the phase (no action, or the same mechanism as before).
    int PlaceMechanismForAction(float liftRest, int liftLoaded, int liftEmpty, int carLoaded, int carEmpty);
    // The default keys of both sections; "DoubleMode" only for the input section.
    void SyncSectionDefaultKeys(const ProfileTarget& t, bool doubleMode);
    // The grouped list both sections share; "DoubleMode" only for the input section; the speed
    // only where the section conveys (keepSpeed); the "Dimention" group unless left out.
    void BuildSectionGroupedList(CPtrList* list, bool doubleMode, bool keepSpeed = false, bool dimensions = true);
    // The common members' defaults.
    void ResetCommonMembers();
    // The held loads (both places) leave the document and the places are cleared.
    void RemoveHeldLoadsFromDocument(int quiet);
    // A new section's place, name, number, parent and document; its entry space half its length.
    void PlaceNewSection(float x, float y, float z, const CString& name, int number, CKorvexDoc* document,
                         CGLElement* parent);
    // Unless the document is closing: the held loads leave it and the parent forgets the section.
    void LeaveParentAndDocument();
    // Files without the document header: the section's speed, a spare float (0.0) and the element
    // part. True when the archive is such a file (the record is then complete).
    bool SerializeShortLayout(CArchive& ar, float& speed);
    // The start of the input and output sections' records: a file without the document header holds
    // the short layout (answer -1, the record is then complete); otherwise the element part of the
    // section's own layout follows, and then the layout version, the speed, the form (read only in
    // records up to lastFormVersion, never written) and, from version 2, the rotate-at-input switch
    // and angle. The answer is the version written or read.
    int SerializeSectionHead(CArchive& ar, int version, int lastFormVersion, float& speed, int& rotateAtInput);
    // The body every section starts with: colour 1 as given, colour 2 blue, 1.3 long, 1.2 wide and
    // 0.3 high (entry space half the length), turned -90 degrees about y, hold and process time 2
    // and the clock at 0.
    void ResetSectionBody(float red, float green, float blue);
    // The body of a section on a compact sorter piece: a 0.2 cube (entry space 0.2), unturned, in
    // colour 1 as given, process time 2, drawn by the piece.
    void ResetSorterSectionBody(float red, float green, float blue);
    // After a record was read: the archive's document and entry space half the length (unless the
    // section keeps the entry space it saved).
    void FinishReading(CArchive& ar);
    // A section that answers room itself, whatever its entry-space member says, keeps the value
    // it saved, so that its record reads back as it was written.
    virtual bool KeepsSavedEntrySpace() { return false; }
    // Entry space half the length, unless the section keeps the entry space it saved.
    void FollowLengthWithEntrySpace();
    // After the element part of a record of the given section version was read: a version before
    // firstTimedVersion (a record of the Windows program) held no process time, and the section
    // keeps the time it had before reading (timeBefore).
    // At the end of the section's own record: the process time, beyond the record. A record of
    // version firstTimedVersion or later (earlier saves of this program) held it in the element's
    // hold time.
    void ExchangeProcessTime(CArchive& ar, int version, int firstTimedVersion);

    // The frame in colour 1 by form: none for the plane form, the end legs for the simple form, the
    // whole frame otherwise.
    void DrawFrame(int solid);

    // The device messages the sections answer alike: "AddBox"/"AddPallet" (a new load of the
    // document, given the message's attributes by prepare and offered to AcceptLoad; a refused
    // one is deleted at the end of the tick), "GetValue" (answered under the message's gateway),
    // "SetValue", "SetReportEvent" (an "ArrivedBox", "AddBoxToNextDevice" or "ConditionChange"
    // subscription is kept) and "ResetMessage" (both lists emptied). Others are ignored.
    void HandleSectionMessage(std::unique_ptr<CMessage> message, CObList& subscriptions, CObList& messages2,
                              const std::function<void(CGLElement*, CMessage&)>& prepare);
    // Serves the subscriptions to the event: every "ConditionChange" one due gets a "ReportEvent"
    // copy with the section's values; the first "ArrivedBox" one gets a copy filled from the load
    // by fill, with "ArrivedElementName", and ends the walk (true then).
    bool ServeSectionReports(CObList& subscriptions, const CString& event, CGLElement* load,
                             const std::function<void(CGLElement*, CMessage&)>& fill);
    // Delivers the message to the element registered under its gateway name; without one it is
    // dropped and logged.
    void DeliverToGateway(std::unique_ptr<CMessage> message);

    int m_nConveyerKind = 0;
    float m_fBarDiameter = 0.1f;
    float m_fBarLength = 4.0f;
    float m_fLiftPosition = 0.0f;
    float m_fLiftUpMax = 0.5f;
    float m_fLiftDownMin = 0.02f;
    float m_fAnimationSpeed1 = 0.2f;
    float m_fAnimationSpeed2 = 0.2f;
    int m_nAction = 0;
    int m_nPreviousAction = 0;
    int m_bForwardArrow = 1;
    int m_bBackwardArrow = 0;
    float m_fInputRotation = 0.0f;
    static constexpr float kDefaultProcessTime = 2.0f;
    float m_fProcessTime = kDefaultProcessTime;
    int m_bOwnLayout = 0;
    CString m_strJobRequestGroup;
    int m_nCommonVersion = kCommonVersion;
    CLocalMatrixCalculator m_MatrixCalculator;
    CReferencePoints m_ReferencePoints;

private:
    void DrawHeldLoads(DrawingView* view, int showAll, int solid);
    void DrawDeckAndArrows(int solid, int picking);
    // The flow arrows in red, 0.01 above the current origin.
    void DrawArrows();
};
