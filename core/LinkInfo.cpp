#include "core/LinkInfo.h"

#include "core/GLElement.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLinkInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CLinkInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strConnectionName;
        ar.WriteObject(m_pElement);
    } else {
        ar >> m_strConnectionName;
        m_pElement = ar.ReadObjectOf<CGLElement>();
    }
}
