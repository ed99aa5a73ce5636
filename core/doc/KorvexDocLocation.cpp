// The document's services to the location bar and to the light dialog of the views.
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"

// Moves the current element to the position typed in the location bar, absolute or relative to a
// named element, and passes the light dialog's values to the active view and the document's own
// light. Each service returns early when its source of values is absent.
void CKorvexDoc::OnLocationSetup() {
    if (GetSelectedCount() == 0) return;
    CGLElement* element = GetCurrentElement();
    if (!element) return;
    CDocumentHost::LocationBarValues bar;
    if (!m_pHost->ReadLocationBar(bar)) return;
    // The bar's numbers are in the display unit; they are converted once, for both branches. With
    // a reference at X 5, a converted x of 2 puts the element at 7.
    const float x = float(LengthFromDisplayUnit(bar.x));
    const float y = float(LengthFromDisplayUnit(bar.y));
    const float z = float(LengthFromDisplayUnit(bar.z));
    BeginUndo();
    bool moved = false;
    if (bar.absolute) {
        RecordUndo(element, CUndoCommand::kMove);
        element->SetX(x);
        element->SetY(y);
        element->SetZ(z);
        moved = true;
    } else if (CGLElement* reference = FindElementByName(bar.referenceName)) {
        // Recorded while the element still has its old position.
        RecordUndo(element, CUndoCommand::kMove);
        element->SetX(reference->GetX() + x);
        element->SetY(reference->GetY() + y);
        element->SetZ(reference->GetZ() + z);
        moved = true;
    }
    // Reached also when no element has the reference name, so that BeginUndo is always paired; the
    // document then stays unmodified.
    EndUndo();
    if (!moved) return;
    SetModifiedFlag();
    RedrawAllViews();
}

CLightSettingsSource* CKorvexDoc::ApplyLightSettings() {
    if (!m_pLightDialog) return nullptr;
    const CLightValues light = m_pLightDialog->GetLightValues();
    m_pHost->ApplyLightToActiveView(light);
    for (int i = 0; i < 3; ++i) {
        m_light.ambient[i] = light.ambient[i];
        m_light.diffuse[i] = light.diffuse[i];
        m_light.specular[i] = light.specular[i];
    }
    m_light.shading = float(light.shading);
    return m_pLightDialog;
}
