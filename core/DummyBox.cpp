/*
 * Initializes and serializes a placeholder element whose own fields follow the base element's
 * record.
 */
#include "core/DummyBox.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CDummyBox, CGLElement, VERSIONABLE_SCHEMA | 1)

CDummyBox::CDummyBox() { CDummyBox::Init(); }

int CDummyBox::Init() {
    m_nBoxVersion = 2;
    m_nMarkFlag = 0;
    m_nMarkValue = 0;
    m_nGapFlag = 0;
    m_pLinkedBox = nullptr;
    return 0;
}

void CDummyBox::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nBoxVersion) << int32_t(m_nMarkFlag) << int32_t(m_nMarkValue) << int32_t(m_nGapFlag);
        return;
    }
    // The version read stays local, so a version 1 part is stored again in the full layout.
    int32_t version;
    ar >> version >> m_nMarkFlag;
    if (version > 1) ar >> m_nMarkValue >> m_nGapFlag;
}
