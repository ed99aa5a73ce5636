#pragma once
// CKorvexStereoView: the 3D view of every document window. With stereo off it is the plain view;
// with stereo on each frame draws the scene twice, once per eye, into alternate screen rows that
// the stencil buffer separates (for interlaced stereo displays and shutter glasses).
#include "view/KorvexView.h"

class CKorvexStereoView : public CKorvexView {
    KX_DECLARE_DYNCREATE(CKorvexStereoView)
public:
    CKorvexStereoView();

    // Flips stereo on or off and answers the new state.
    int ToggleStereo() override;
    void UpdateStereoCommand(CCmdUI* pCmdUI) override;
    // Gives each eye the other set of rows and renders now.
    void ToggleSwapEyes() override;
    // Takes preset `index` (0 to 9) of the document's stereo presets and renders now.
    void ApplyStereoPreset(int index) override;
    // The record also takes the eye separation, focal length and eye shift.
    void FillViewpointRecord(CViewPoint* record) override;

    // Where the two eyes of a camera stand and look: each eye moves sideways from the camera eye
    // by the eye shift, and its target moves the other way so that the two lines of sight cross
    // at the focal distance. side is -1 for the left eye and +1 for the right one.
    void EyePosition(int side, double eye[3], double target[3]) const;

    int m_bStereo = 0;
    int m_bSwapEyes = 1;
    float m_fEyeSeparation = 0.065f;
    float m_fFocalLength = 0.4f;
    float m_fScreenWidth = 0.24f;  // stored with the stereo values; the render does not use it
    float m_fEyeShift = 0.065f;
    float m_fStereoFovy;           // stored with the stereo values; the render does not use it

protected:
    // The base render's passes call these: they draw the two eyes while stereo is on and the
    // plain picture otherwise.
    void BeginPass() override;
    void DrawPass(const CViewScene& scene, double floorOffset, int pass) override;

private:
    void MarkStencilRows();
};
