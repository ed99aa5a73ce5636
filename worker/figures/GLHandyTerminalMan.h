#pragma once
// CGLHandyTerminalMan: a standing worker who checks loads with a handheld terminal at one piece of
// equipment named by its equipment name (typically the end of a conveyor). When a new load has
// reached the equipment's end he switches the equipment off, colours the first item on the load,
// raises his terminal arm and lowers it again, marks the load when it is a customer pallet and
// switches the equipment back on. He neither walks nor carries loads in his own cycle.
//
// States: 0 idle, 1 raising the arm, 2 ready to take a load (only from a stored model), 3 arm
// raised, 4 lowering the arm. The arm moves once per step, whatever the step's length.
#include "core/GLElement.h"

class CGLHandyTerminalMan : public CGLElement {
    KX_DECLARE_SERIAL(CGLHandyTerminalMan)
public:
    enum : int { kIdle = 0, kRaising = 1, kReady = 2, kRaised = 3, kLowering = 4 };
    static constexpr int kDataVersion = 1;

    CGLHandyTerminalMan();
    CGLHandyTerminalMan(float x, float y, float z, const CString& name, int pickId, CKorvexDoc* document);
    ~CGLHandyTerminalMan() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A new man at the origin named "MAN_" and five digits from the class's own counter.
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    void RemoveReference(CGLElement* element) override;
    BOOL IsWorker() override { return 1; }

    // ---- The man's own operations --------------------------------------------------------------
    virtual CString GetEquipment() { return m_strEquipment; }
    virtual void SetEquipment(CString name) { m_strEquipment = name; }
    int IsAnimatedMan() override { return 1; }  // a human figure

    // 1 when a new load has arrived at the equipment (a held load of another name, or the first
    // listed load at the equipment's end, which switches the equipment off).
    int CheckEquipment();
    // The first item on the equipment's first load gets colour 1 (129, 129, 129).
    void MarkFirstItem();

    int GetManState() const { return m_nManState; }
    void SetManState(int state) { m_nManState = state; }
    float GetArmAngle1() const { return m_fArmAngle1; }
    float GetArmAngle2() const { return m_fArmAngle2; }
    bool IsArmed() const { return m_bArmed != 0; }
    const CString& GetLastSeen() const { return m_strLastSeen; }
    float GetDrawingScale() { return GetUniformScale(); }
    void SetDrawingScale(float scale) { SetUniformScale(scale); }

private:
    // The arm a step toward the pose; true once both joints are within reach of it.
    bool MoveArmTowards(float target1, float target2);
    CGLElement* FindEquipment();
    void DrawFigure(DrawingView* view, int showAll, int solid);

    int m_bArmed = 0;
    CString m_strLastSeen;
    CString m_strEquipment;
    float m_fRestAngle1 = 200.0f, m_fRestAngle2 = -130.0f;
    float m_fRaisedAngle1 = 130.0f, m_fRaisedAngle2 = -10.0f;
    float m_fArmAngle1 = 200.0f, m_fArmAngle2 = -130.0f;
    int m_nManState = kIdle;
    int m_nDataVersion = kDataVersion;
    // Set while the equipment stands switched off by this man's check.
    int m_bSwitchedOff = 0;
};
