// The floors' imported drawings: access for the views and the read of a floor's DXF file.
#include "core/doc/KorvexDoc.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"

// Hands out a floor's drawing objects by index and fills them from a DXF file. An index outside
// the floor count or the arrays gives null, and ReadFloorDrawing turns that into FALSE; after a
// read it sets the floor's mark to 1.
CDXFDataEntry* CKorvexDoc::GetFloorDrawing(int index) const {
    return index >= 0 && index < m_nFloorCount && index < m_aFloorDxfData.GetSize() ? m_aFloorDxfData[index] : nullptr;
}

CDXFFileEntry* CKorvexDoc::GetFloorDrawingFile(int index) const {
    return index >= 0 && index < m_nFloorCount && index < m_aFloorDxfFile.GetSize() ? m_aFloorDxfFile[index] : nullptr;
}

int CKorvexDoc::IsFloorDrawingMarked(int index) const {
    // Bounded by the mark array alone, not by m_nFloorCount as the drawing look-ups are.
    return index >= 0 && index < m_aFloorRefresh.GetSize() ? m_aFloorRefresh[index] : 0;
}

void CKorvexDoc::MarkFloorDrawing(int index, int mark) {
    if (index >= 0 && index < m_aFloorRefresh.GetSize()) m_aFloorRefresh[index] = mark;
}

BOOL CKorvexDoc::ReadFloorDrawing(int index, const CString& fileName) {
    CDXFDataEntry* data = GetFloorDrawing(index);
    CDXFFileEntry* file = GetFloorDrawingFile(index);
    // Tested before the read: if either object is missing, the file is not read and the mark keeps
    // its value.
    if (!data || !file) return FALSE;
    ReadDXFFile(fileName, data->m_listGroups, *file);
    file->ClearLists();
    MarkFloorDrawing(index, 1);
    return TRUE;
}
