/*
 * Makes an element with DXF records of its own and stores a version number behind the base record.
 */
#include "core/GLDXFElement.h"

#include <cstdint>

#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

KX_IMPLEMENT_SERIAL(CGLDXFElement, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLDXFElement::CGLDXFElement() {
    m_pDxfData = new CDXFDataEntry;
    m_pDxfDrawing = new CDXFFileEntry;
    // Runs once the records exist, so the base Init can blank the new data record.
    CGLDXFElement::Init();
}

int CGLDXFElement::Init() {
    CGLElement::Init();
    m_nDxfVersion = 1;
    return 0;
}

void CGLDXFElement::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nDxfVersion);
        return;
    }
    int32_t version = 0;
    ar >> version;
}
