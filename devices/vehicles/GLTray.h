#pragma once
// CGLTray: the carrier of a compact sorter. A small flat car that rides the sorter's track (or a
// plain car track), carries one load and drops it straight into the device the sorter names,
// without the car's transfer machine. It is drawn level whatever the slope of the sorter piece it
// rides, and it can hold its place for one move at the sorter's call.
#include "devices/vehicles/GLCar.h"

class CGLCompactSorter;

class CGLTray : public CGLCar {
    KX_DECLARE_SERIAL(CGLTray)
public:
    static constexpr const char* kNamePrefix = "Tray_";
    // The size that the add-tray command gives a tray, metres.
    static constexpr float kDefaultWidth = 0.332f;
    static constexpr float kDefaultLength = 0.192f;
    static constexpr float kTrayHeight = 0.04f;

    CGLTray();
    // On a compact sorter the tray takes the sorter's putting speed and speed.
    CGLTray(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
            float width = kDefaultWidth, float length = kDefaultLength);
    ~CGLTray() override;
    CGLElement* CreateInstance() override { return new CGLTray; }

    // ---- Element and car operations ------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A grouped or held tray stays where it is (the hold is used up).
    int MoveBy(float dx, float dy, float dz) override;
    void SetXZ(float x, float z) override;
    // 0 while powered off or stopped, else the speed (no direction sign).
    float GetSpeed() override;
    // Drops the load into the device the carrying sorter names, when it has room for it.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;

    // ---- Own operations ------------------------------------------------------------------------
    virtual int IsPositionHeld() { return m_bHoldPosition; }
    virtual float GetParentRotationZ() { return m_fParentRotationZ; }
    virtual float GetParentRotationY() { return m_fParentRotationY; }
    virtual float GetParentRotationX() { return m_fParentRotationX; }
    // The setters answer the previous value.
    virtual float SetParentRotationZ(float degrees);
    virtual float SetParentRotationY(float degrees);
    virtual float SetParentRotationX(float degrees);
    virtual void HoldPosition() { m_bHoldPosition = 1; }
    virtual void ReleasePosition() { m_bHoldPosition = 0; }
    // Answers the previous hold flag and sets it.
    virtual int TestAndHoldPosition();
    virtual int QueryFlag() { return 0; }
    virtual float GetTransferTime() { return m_fTransferTime; }
    virtual float GetPuttingSpeed() { return m_fLoadRateZ; }
    virtual int GetTransferring() { return m_nTransferring; }
    virtual void SetTransferTime(float seconds) { m_fTransferTime = seconds; }
    virtual void SetPuttingSpeed(float speed) { m_fLoadRateZ = speed; }
    virtual void SetTransferring(int on) { m_nTransferring = on; }

private:
    CGLCompactSorter* CarryingSorter();
    // Form, scale, box position, put time and transfer values of a new tray.
    void SetTrayDefaults();
    void DrawTrayBody(DrawingView* view, int showAll, int solid);

    float m_fParentRotationX = 0.0f;
    float m_fParentRotationY = 0.0f;
    float m_fParentRotationZ = 0.0f;
    int m_bHoldPosition = 0;
    // What the sheet's putting-speed row shows; it is not read back.
    float m_fShownPuttingSpeed = 0.0f;
};
