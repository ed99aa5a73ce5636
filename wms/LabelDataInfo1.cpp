/*
 * Archives twelve texts in a stored order that differs from the array order, then the owned list.
 */
#include "wms/LabelDataInfo1.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLabelDataInfo1, CObject, VERSIONABLE_SCHEMA | 1)

CLabelDataInfo1::~CLabelDataInfo1() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}

void CLabelDataInfo1::Serialize(CArchive& ar) {
    // The eighth stored text belongs to index 9, the ninth and tenth to 7 and 8.
    static constexpr int kOrder[kTextCount] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 10, 11};
    for (int i : kOrder) {
        if (ar.IsStoring()) ar << m_strTexts[i];
        else ar >> m_strTexts[i];
    }
    SerializeOwnedObList(ar, m_list, nullptr);
}
