#pragma once
// CGLCamera: a small camera model mounted on another element (its carrier). A 3D view can look
// through it instead of its own orbit camera. Without a target the camera looks along its +x axis;
// with one it turns towards the target at every draw. It can show its line of sight as a labelled
// arrow and, in the transparent pass, the volume that a view looking through it sees.
#include "core/GLElement.h"

class CGLCamera : public CGLElement {
    KX_DECLARE_SERIAL(CGLCamera)
public:
    static constexpr const char* kNamePrefix = "CAMERA_";
    static constexpr float kDefaultSightLength = 22.1f;
    // State flag of the element the camera aims at.
    static constexpr int FLAG_CAMERA_TARGET = 0x1000;

    CGLCamera();
    // Mounted (status 0) on parent at (x, y, z), second name "BASE".
    CGLCamera(float x, float y, float z, const CString& name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLCamera() override;

    // After the base record: int version, the target (object reference or null), the target's name,
    // int view volume shown, int line of sight shown. Both directions set the overlay flag from the
    // view-volume switch.
    void Serialize(CArchive& ar) override;
    BOOL IsHighlighted() override { return TRUE; }
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    // The target from its name (the held element when no element bears it), the target flags and
    // the overlay flag; answers 1.
    int ApplyProperties() override;
    // The view volume, in the transparent pass; nothing in the view that looks through the camera.
    void DrawOverlay(DrawingView* view, int showAll, int solid) override;
    void RemoveReference(CGLElement* element) override;

    // Takes the element as the held element and the target (0 when one is held already).
    virtual int HoldElement(CGLElement* element);
    // Eye, target and up vector for a view that looks through the camera, and the viewing distance.
    virtual void GetEyeTargetUp(float* eyeX, float* eyeY, float* eyeZ, float* targetX, float* targetY,
                                float* targetZ, float* upX, float* upY, float* upZ, float* distance);
    virtual int Reserved() { return 0; }
    virtual float GetSightLength() { return m_fSightLength; }
    virtual void SetSightLength(float length) { m_fSightLength = length; }

    CGLElement* GetTarget() const { return m_pTarget; }
    void SetTarget(CGLElement* target) { m_pTarget = target; }
    const CString& GetTargetName() const { return m_strTargetName; }
    void SetTargetName(const CString& name) { m_strTargetName = name; }
    double GetYaw() const { return m_dYaw; }
    double GetPitch() const { return m_dPitch; }
    int IsViewVolumeShown() const { return m_bViewVolume; }
    void SetViewVolumeShown(int shown);
    int IsLineOfSightShown() const { return m_bLineOfSight; }
    void SetLineOfSightShown(int shown) { m_bLineOfSight = shown; }
    // The aim towards the target from an eye: yaw = atan2(dx, dz) - 90, pitch = asin(dy / |d|) in
    // degrees, and |d|.
    static void ComputeAim(const float eye[3], const float target[3], double& yaw, double& pitch, float& length);

protected:
    // The translation that keeps a mounted camera on its scaled carrier, and the carrier's scale.
    float CarrierScale();
    void PlaceInFrame();
    // With a target: the aim from the current frame, then the view's camera matrix, the eye and
    // the turn towards the target. keep: the eye, target and up points are kept.
    void AimAtTarget(DrawingView* view, bool keep);

    int m_nCameraVersion = 1;
    CGLElement* m_pTarget = nullptr;
    CString m_strTargetName;
    double m_dYaw = 0.0;
    double m_dPitch = 0.0;
    int m_bViewVolume = 0;
    int m_bLineOfSight = 0;
    float m_fSightLength = kDefaultSightLength;
    float m_fEye[3] = {0, 0, 0};
    float m_fTargetPoint[3] = {0, 0, 0};
    float m_fUpPoint[3] = {0, 1, 0};
};
