#include "app/KorvexDoc.h"

#include "app/ModelLogFiles.h"
#include "core/GLElement.h"
#include "view/ViewStateRecord.h"

KX_IMPLEMENT_DYNAMIC(CKorvexDoc, CObject)

CKorvexDoc::CKorvexDoc() { InitFileDefaults(); }

CKorvexDoc::~CKorvexDoc() {
    // The model's elements are deleted with the document; while closing they do not call back.
    m_bClosing = TRUE;
    m_lstAnchors.RemoveAll();
    m_lstPostLoadFixups.RemoveAll();
    m_lstStep.RemoveAll();
    m_lstOutline.RemoveAll();
    m_lstSelection.RemoveAll();
    m_lstDeferred.RemoveAll();
    while (!m_lstModel.IsEmpty()) delete m_lstModel.RemoveHead();
    DeleteFileObjects();
}

void CKorvexDoc::AddElement(CGLElement* element, BOOL /*quiet*/) {
    element->SetFloor(m_nCurrentFloor);
    element->SetDocument(this);
    EnterElement(element, FALSE);
}

void CKorvexDoc::EnterElement(CGLElement* element, BOOL notInModel) {
    if (element->IsSteppable()) m_lstStep.AddTail(element);
    if (element->HasOutline()) m_lstOutline.AddTail(element);
    if (!notInModel) m_lstModel.AddTail(element);
}

void CKorvexDoc::UnregisterElement(CGLElement* element) {
    if (!m_lstModel.Find(element)) return;
    m_lstStep.RemoveValue(element);
    m_lstOutline.RemoveValue(element);
    m_lstModel.RemoveValue(element);
}

static void RemoveEvery(CObList& list, CObject* object) {
    while (list.RemoveValue(object)) {}
}

void CKorvexDoc::RemoveElement(CGLElement* element, int /*quiet*/) {
    if (!element) return;
    if (element->IsPlaceholder()) {
        delete element;
        return;
    }
    if (!m_lstModel.Find(element)) {
        RemoveEvery(m_lstSelection, element);
        if (!element->HasListedObjects()) delete element;
        return;
    }
    element->HighlightLinkedElements(0);
    element->DisconnectNextDevices(nullptr);
    element->DisconnectPreviousDevices(nullptr);
    if (!element->IsLocked()) UnregisterElement(element);
    if (CGLElement* parent = element->GetParent()) {
        parent->RemoveReference(element);
        element->SetParent(nullptr);
    }
    if (element->IsLocked()) element->SetSelected(FALSE);
    RemoveEvery(m_lstSelection, element);
    RemoveEvery(m_lstDeferred, element);
    if (element->IsLocked()) return;
    element->DetachNamedLinks1();
    element->DetachNamedLinks2();
    element->DetachLinkList1();
    element->DetachLinkList2();
    element->DetachControlLinks1(CString());
    element->DetachControlLinks2(CString());
    element->DetachFromControlLinks();
    m_bModified = TRUE;
    if (m_nUndoLimit != 0 && element->HasListedObjects() && !m_bClosing) return;
    delete element;
}

BOOL CKorvexDoc::IsDuplicateElement(CGLElement* element) {
    for (CObject* o : m_lstModel) {
        auto* other = static_cast<CGLElement*>(o);
        if (other == element) continue;
        if (other->GetName() == element->GetName() ||
            other->GetElementNumber() == element->GetElementNumber())
            return TRUE;
    }
    return FALSE;
}

void CKorvexDoc::SelectElement(CGLElement* element) {
    if (!element) return;
    if (!m_lstSelection.Find(element)) m_lstSelection.AddTail(element);
    element->SetSelected(1);
}

BOOL CKorvexDoc::PurgeElementUndo(CGLElement* /*element*/) {
    // The document keeps no undo history of its own yet.
    return FALSE;
}
