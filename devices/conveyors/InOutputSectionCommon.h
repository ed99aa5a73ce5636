#pragma once
// CInOutputSectionCommon: what the input, output and in/out sections of a crane or a store share:
// the deck kind, the action (none, lift, car on a cross rail), the car's rail, the lift's travel
// and speeds, the flow arrows, the job request group and the section's captured frame. This form
// holds those members with their record; their drawing and the reference points come with the
// sections' drawing.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"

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

    virtual int GetAction() { return m_nAction; }
    virtual void SetAction(int action) { m_nAction = action; }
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
    virtual void SetJobRequestGroup(CString group) { m_strJobRequestGroup = group; }
    virtual int GetConveyerKind() { return m_nConveyerKind; }
    virtual void SetConveyerKind(int kind) { m_nConveyerKind = kind; }

    float GetCarriagePosition() const { return m_fLiftPosition; }
    void SetCarriagePosition(float v) { m_fLiftPosition = v; }
    float GetLiftDownMin() const { return m_fLiftDownMin; }
    int GetForwardArrow() const { return m_bForwardArrow; }
    int GetBackwardArrow() const { return m_bBackwardArrow; }
    void SetOwnLayout(int own) { m_bOwnLayout = own; }
    CLocalMatrixCalculator& GetMatrixCalculator() { return m_MatrixCalculator; }

    // A section drawn by its parent moves in the parent's frame: (dx, dz) turn by the parent's
    // rotation about y first. A section the view draws itself moves unchanged.
    int MoveBy(float dx, float dy, float dz) override;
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
    // How long a load rests on the section before it is handed on ("ProcessTimeLength", seconds).
    void SetProcessTime(float seconds) { m_fTimerLimit = seconds; }
    void SetInputRotation(float degrees) { m_fInputRotation = degrees; }

protected:
    // The common members' defaults.
    void ResetCommonMembers();
    // The held loads (both places) leave the document and the places are cleared.
    void RemoveHeldLoadsFromDocument(int quiet);
    // A new section's place, name, number, parent and document; its entry space is its width.
    void PlaceNewSection(float x, float y, float z, const CString& name, int number, CKorvexDoc* document,
                         CGLElement* parent);
    // Unless the document is closing: the held loads leave it and the parent forgets the section.
    void LeaveParentAndDocument();
    // Files without the document header: the section's speed, a spare float (0.0) and the element
    // part. True when the archive is such a file (the record is then complete).
    bool SerializeShortLayout(CArchive& ar, float& speed);
    // After a record was read: the archive's document and entry space half the length.
    void FinishReading(CArchive& ar);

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
    int m_bOwnLayout = 0;
    CString m_strJobRequestGroup;
    int m_nCommonVersion = kCommonVersion;
    CLocalMatrixCalculator m_MatrixCalculator;
};
