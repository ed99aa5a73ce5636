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
    m_pPropertySheet->OnCancelButton();
    // The element's own DestroyProperties removes the pages only it knows of. The document calls
    // this while the element is whole; from the destructor only the base part is left.
    DestroyProperties();
}
