#include "propsheet/DxfFileRow.h"

#include "core/GLElement.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

void CParameterSheetBuilder::ShowDXFFile() {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    page.m_bDXFShown = 1;
    CDXFDataEntry* drawing = m_pElement->GetDxfData();
    const int loaded = drawing && drawing->m_bShow ? 1 : 0;
    page.SetDXFState(loaded, m_pElement);
    if (drawing) drawing->m_bShowBefore = drawing->m_bShow;
}

bool ApplyDXFFileRow(CGLElement* element, CDXFDataEntry& drawing, CGeneralDialogPage1& page) {
    drawing.m_bShow = page.IsDXFChosen() ? 1 : 0;
    if (!page.m_strDXFFile.IsEmpty()) {
        drawing.m_strFileName = page.m_strDXFFile;
        page.m_strDXFFile.Empty();
    }
    return ApplyDXFDrawing(element, drawing);
}

bool ApplyDXFDrawing(CGLElement* element, CDXFDataEntry& drawing) {
    element->SetDisplayList(drawing.m_bShow);
    // The reader's pairs stay with the element (the DXF write button writes them back).
    CDXFFileEntry spare;
    CDXFFileEntry& file = element->GetDxfDrawing() ? *element->GetDxfDrawing() : spare;
    const bool read = !drawing.m_strFileName.IsEmpty();
    if (read) {
        ReadDXFFile(drawing.m_strFileName, drawing.m_listGroups, file);
        drawing.m_strFileName.Empty();
    }
    if (drawing.m_bShowBefore && !drawing.m_bShow) DeleteDXFEntities(drawing.m_listGroups, file);
    return read;
}
