// The element's side of its property sheet: the open sheet and its builder are deleted together.
#include "core/GLElement.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

void CGLElement::DestroyProperties() {
    CGeneralDialog* sheet = m_pPropertySheet;
    CParameterSheetBuilder* builder = m_pSheetBuilder;
    m_pPropertySheet = nullptr;
    m_pSheetBuilder = nullptr;
    delete sheet;
    delete builder;
}

void CGLElement::CloseOpenPropertySheet() {
    if (!m_pPropertySheet) return;
    // By now the element is its base class only, so the base DestroyProperties runs.
    m_pPropertySheet->OnCancelButton();
    CGLElement::DestroyProperties();
}
