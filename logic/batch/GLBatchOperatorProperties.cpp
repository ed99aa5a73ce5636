// The batch operator's drawing, property sheet, pop-up and parameter lists.
#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperator.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The operator's entry of the element context menus.
constexpr int kBatchOperatorPopup = 63;

} // namespace

void CGLBatchOperator::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    glLoadName(GLuint(GetElementNumber()));
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBox(m_fLength, 0.2f * m_fHeight, m_fWidth, solid);
    }
    glPopMatrix();
}

int CGLBatchOperator::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "CGLBatchOperator", "CGLBatchOperator");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLBatchOperator::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kBatchOperatorPopup);
}

CGLElement* CGLBatchOperator::CreateInstance() {
    UiMessageBox("CGLBatchOperator::Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLBatchOperator::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Power", "Speed", "BarCode", "Color2", "Color3", "Form"}) RemoveParameter(list, name);
}
