#pragma once
// CGLMan: the walking man, the simplest worker. Standing at its start point it takes one load from
// the device before it, walks the course (its length) out in half of its cycle time, offers the
// load to its next device until that device takes it, and walks back empty in the rest of the
// cycle. Four states: 0 idle at the start, 2 walking out with a load, 3 waiting at the far end,
// 1 walking back. Waiting at the far end does not advance the cycle clock.
//
// Element-base members with a meaning of their own: the held load (`GetLoad`), the cycle clock
// (the base's hold time), `CycleTime ` (the base's float member), the drawing scale (the base's
// uniform scale), the form (0 simple figure, 1 forklift, 2 reach forklift, 3 pallet truck,
// 4 graphic) and the course length (the length).
//
// Files: GLMan.cpp (cycle, loads, record, defaults, parameters, sheet), GLManDraw.cpp (the pose,
// the carry position and the drawing).
#include "core/GLElement.h"

class CGLMan : public CGLElement {
    KX_DECLARE_SERIAL(CGLMan)
public:
    enum : int { kIdle = 0, kWalkingBack = 1, kWalkingOut = 2, kWaiting = 3 };
    static constexpr int kDataVersion = 4;
    static constexpr const char* kDefaultsSection = "Man";

    CGLMan();
    ~CGLMan() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    BOOL IsWorker() override { return 1; }

    // ---- The man's own operations --------------------------------------------------------------
    // Data files chosen for the man: exactly one (a ".3ds" path) becomes its figure model, made
    // anew with the model offset, scale x 0.001 and rotation; answers 0. Any other count changes
    // nothing and answers argc - 1.
    int OnDataFilesSelected(int argc, char** argv);
    // The figure is a person (or a person's truck).
    int IsAnimatedMan() override { return 1; }  // a human figure
    // Offset of the carried load from the man's position, in world axes.
    virtual void GetCarryPosition(float* x, float* y, float* z);
    virtual float GetCycleTime() { return m_fFloatMember; }
    virtual void SetCycleTime(float seconds) { m_fFloatMember = seconds; }
    virtual float GetBoxX() { return m_fBoxX; }
    virtual void SetBoxX(float v) { m_fBoxX = v; }
    virtual float GetBoxY() { return m_fBoxY; }
    virtual void SetBoxY(float v) { m_fBoxY = v; }
    virtual float GetBoxZ() { return m_fBoxZ; }
    virtual void SetBoxZ(float v) { m_fBoxZ = v; }
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString file);
    virtual void ReadDefaults(CString section, CString file);

    // The walk offset along the local z axis and the heading of the figure for the current clock.
    void UpdatePose();
    float GetWalkOffset() const { return m_fWalkZ; }
    float GetHeading() const { return m_fHeading; }
    int GetManState() const { return m_nManState; }
    void SetManState(int state) { m_nManState = state; }
    float GetElapsedTime() const { return GetHoldTime(); }
    float GetCourseLength() { return m_fLength; }
    void SetCourseLength(float length) { m_fLength = length; }
    float GetDrawingScale() { return GetUniformScale(); }
    void SetDrawingScale(float scale) { SetUniformScale(scale); }
    CGL3DSGraphic* GetFigureModel() const { return m_pModel; }
    const CString& GetModelFileName() const { return m_strModelFile; }
    void SetUseModel(int use) { m_bUseModel = use; }

private:
    void SerializeLegacy(CArchive& ar);
    void SyncDefaultKeys(const struct ProfileTarget& target);
    // The start point and the far end of the course into the position triples, from the placement.
    void UpdateCoursePoints();
    void DrawFigure(DrawingView* view, int showAll, int solid);
    void DrawCarriedLoad(DrawingView* view, int showAll, int solid);

    float m_fBoxX = 0.0f, m_fBoxY = 0.0f, m_fBoxZ = 0.0f;
    int m_nManState = kIdle;
    int m_nDataVersion = kDataVersion;
    float m_fWalkX = 0.0f, m_fWalkY = 0.0f, m_fWalkZ = 0.0f;
    float m_fHeading = 0.0f;
    int m_nReserved1 = 0, m_nReserved2 = 0;
    CString m_strModelFile = "man.3ds";
    CGL3DSGraphic* m_pModel = nullptr;
    float m_fModelScaleX = 1.0f, m_fModelScaleY = 1.0f, m_fModelScaleZ = 1.0f;
    float m_fModelOffsetX = 0.0f, m_fModelOffsetY = 0.0f, m_fModelOffsetZ = 0.0f;
    float m_fModelRotX = 0.0f, m_fModelRotY = 0.0f, m_fModelRotZ = 0.0f;
    int m_bUseModel = 0;
    float m_start[3] = {0, 0, 0};
    float m_farEnd[3] = {0, 0, 0};
};
