#pragma once
// CGLPositionMover: a simple animation device. While the simulation steps it and it is powered it
// moves the elements of its first link list at constant speeds along x, y and z and turns them at
// constant angular speeds; at a reset it lays the elements of its second named-link map out evenly
// on a closed oval track (two straights of 24 m, two half circles of 0.3 m) around itself.
#include "core/GLElement.h"

class CGLPositionMover : public CGLElement {
    KX_DECLARE_SERIAL(CGLPositionMover)
public:
    static constexpr const char* kNamePrefix = "POSITION_MOVER_";

    CGLPositionMover();
    ~CGLPositionMover() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BeginConnectToNext() override;
    void SetAnimationValue(int value) override { m_nExtraValue = value; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;

    // ---- The mover's own operations -----------------------------------------------------------
    virtual void SetXIncrement(float v) { m_fXIncrement = v; }
    virtual float GetXIncrement() { return m_fXIncrement; }
    virtual void SetYIncrement(float v) { m_fYIncrement = v; }
    virtual float GetYIncrement() { return m_fYIncrement; }
    virtual void SetZIncrement(float v) { m_fZIncrement = v; }
    virtual float GetZIncrement() { return m_fZIncrement; }
    virtual void SetXRotIncrement(float v) { m_fXRotIncrement = v; }
    virtual float GetXRotIncrement() { return m_fXRotIncrement; }
    virtual void SetYRotIncrement(float v) { m_fYRotIncrement = v; }
    virtual float GetYRotIncrement() { return m_fYRotIncrement; }
    virtual void SetZRotIncrement(float v) { m_fZRotIncrement = v; }
    virtual float GetZRotIncrement() { return m_fZRotIncrement; }

    int GetExtraValue() const { return m_nExtraValue; }
    float GetLoopOffset() const { return m_fLoopOffset; }
    void SetLoopOffset(float offset) { m_fLoopOffset = offset; }

protected:
    // The six increments and the extra value, in the order of both record layouts.
    void SerializeMotionFields(CArchive& ar);

    float m_fLoopOffset = 0.025f;
    int m_nVersion = 1;
    float m_fXIncrement = 0.0f, m_fYIncrement = 0.0f, m_fZIncrement = 0.0f;
    float m_fXRotIncrement = 0.0f, m_fYRotIncrement = 0.0f, m_fZRotIncrement = 0.0f;
    int m_nExtraValue = 0;
};
