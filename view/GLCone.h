#pragma once
// CGLCone: a cone with n sides ("Pyramid") as stored in model files, device libraries and the
// clipboard; the placeable form is CGLPyramid. Its uniform scale shows on the sheet but does not
// change the drawing.
#include "view/RoundShapeElement.h"

class CGLCone : public CRoundShapeElement {
    KX_DECLARE_SERIAL(CGLCone)
public:
    static constexpr const char* kTypeText = "Pyramid";
    static constexpr const char* kCaption = "Pyramid Parameters";

    CGLCone();

    // Not available for this class: shows "CGLCone::Create() not implemented!" and makes nothing.
    CGLElement* CreateInstance() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window

protected:
    const char* GetTypeText() const override { return kTypeText; }
    const char* GetSheetCaption() const override { return kCaption; }
    void DrawBody(DrawingView* view, int solid) override;
};
