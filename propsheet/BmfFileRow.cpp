/*
 * Brings an element's BMF model into line with the page's file row, by creating, keeping or
 * removing it.
 */
#include "propsheet/BmfFileRow.h"

#include "core/GLElement.h"
#include "gfx/BmfGraphic.h"
#include "propsheet/GeneralDialogPage1.h"

void Apply3DFile(CGLElement* element, CGeneralDialogPage1& page) {
    if (!page.m_b3DFileShown) return;
    if (page.Is3DFileChosen()) {
        if (element->GetBmfModel()) return;
        auto* model = new CBmfGraphic;
        model->ReadFile(page.m_str3DFile);
        element->SetBmfModel(model);
        return;
    }
    // The scale is reset only together with a model, so an element without one keeps its scale.
    if (element->GetBmfModel()) {
        element->SetBmfModel(nullptr);
        element->SetUniformScale(1.0f);
    }
}
