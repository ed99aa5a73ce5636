#include "devices/loads/sources/GLStockProductSource.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLStockProductSource, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLStockProductSource::Serialize(CArchive& /*ar*/) {
    throw CArchiveException(CArchiveException::badClass,
                            "bad class in archive: CGLStockProductSource records are not supported");
}

int CGLStockProductSource::ProduceOrder(const CString& code, const CTabDataFile::Row* /*record*/) {
    ++m_nOrderCount;
    m_strLastCode = code;
    return 1;
}

void CGLStockProductSource::NoteFirstLoad() {
    ++m_nNoteCount;
    CObList* loads = GetChildList();
    m_strEntryEndLoad = loads && !loads->IsEmpty() ? static_cast<CGLElement*>(loads->GetHead())->GetName() : CString();
}
