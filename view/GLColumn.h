#pragma once
// CGLColumn: a cylinder with n sides ("Prism") as stored in model files, device libraries and the
// clipboard; the placeable form is CGLPrism. Its uniform scale shows on the sheet but does not
// change the drawing.
#include "view/RoundShapeElement.h"

class CGLColumn : public CRoundShapeElement {
    KX_DECLARE_SERIAL(CGLColumn)
public:
    static constexpr const char* kTypeText = "Prism";
    static constexpr const char* kCaption = "Prism Parameters";

    CGLColumn();

    // Not available for this class: shows "CGLColumn::Create() not implemented!" and makes nothing.
    CGLElement* CreateInstance() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window

protected:
    const char* GetTypeText() const override { return kTypeText; }
    const char* GetSheetCaption() const override { return kCaption; }
    void DrawBody(DrawingView* view, int solid) override;
};
