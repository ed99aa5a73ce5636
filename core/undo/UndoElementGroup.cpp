#include "core/undo/UndoElementGroup.h"

#include "core/doc/KorvexDoc.h"
#include "core/GLGroup.h"

KX_IMPLEMENT_DYNAMIC(CUndoElementGroup, CUndoElementCommand)
KX_IMPLEMENT_DYNAMIC(CUndoElementUngroup, CUndoElementGroup)

CUndoElementUngroup::CUndoElementUngroup(CGLElement* group) : CUndoElementGroup(group) {
    m_pSavedParent = group->GetParent();
}

void CUndoElementGroup::DissolveNow(CGLElement* element) {
    if (auto* group = DynamicDownCast<CGLGroup>(element)) group->ReleaseMembers();
    if (CKorvexDoc* doc = element->GetDocument()) doc->RemoveElement(element, 0);
}

int CUndoElementGroup::Dissolve(bool saveParent) {
    if (saveParent) m_pSavedParent = m_pElement->GetParent();
    DissolveNow(m_pElement);
    return 1;
}

int CUndoElementGroup::Rebuild() {
    m_pElement->SetParent(m_pSavedParent);
    if (auto* group = DynamicDownCast<CGLGroup>(m_pElement)) group->ReattachMembers();
    CKorvexDoc* doc = m_pElement->GetDocument();
    if (!doc || doc->IsDuplicateElement(m_pElement)) return 0;
    doc->AddElement(m_pElement, 0);
    return 1;
}
