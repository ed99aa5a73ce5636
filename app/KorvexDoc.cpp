#include "app/KorvexDoc.h"

#include "core/ElementUtil.h"

#include <cstdlib>

#include "core/GLElement.h"
#include "devices/loads/GLBoxOfCarton.h"

#include "core/UnitConversion.h"

KX_IMPLEMENT_DYNAMIC(CKorvexDoc, CObject)

CKorvexDoc::CKorvexDoc() = default;

CKorvexDoc::~CKorvexDoc() {
    // The model's elements are deleted with the document; while closing they do not call back.
    m_bClosing = TRUE;
    m_lstStep.RemoveAll();
    m_lstOutline.RemoveAll();
    m_lstSelection.RemoveAll();
    m_lstDeferred.RemoveAll();
    m_lstPostLoad.RemoveAll();
    while (!m_lstModel.IsEmpty()) delete m_lstModel.RemoveHead();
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

void CKorvexDoc::ScheduleDeletion(CGLElement* element) {
    if (!element || m_lstDeferred.Find(element)) return;
    element->SetLocked(0);
    m_lstDeferred.AddTail(element);
}

void CKorvexDoc::LogEvent(int level, int eventType, CString source, CString text) {
    m_lstLoggedEvents.AddTail(FormatString("%d,%d,%s,%s", level, eventType, source.c_str(), text.c_str()));
}

void CKorvexDoc::LogElementEvent(int level, int eventType, CGLElement* source, CString text) {
    LogEvent(level, eventType, source ? source->GetName() : CString(), text);
}

static CGLElement* OutermostGroupOf(CGLElement* e) {
    while (e->IsGrouped() && e->GetGroup()) e = e->GetGroup();
    return e;
}

int CKorvexDoc::CountSelectedItems() {
    int count = 0;
    for (CObject* o : m_lstSelection) {
        auto* e = static_cast<CGLElement*>(o);
        if (m_bEditInsideGroup || !e->IsGrouped()) ++count;
    }
    return count;
}

CGLElement* CKorvexDoc::GetCurrentElement() {
    if (m_lstSelection.IsEmpty()) return nullptr;
    auto* last = static_cast<CGLElement*>(m_lstSelection.GetTail());
    if (!m_bEditInsideGroup) {
        CGLElement* top = OutermostGroupOf(last);
        if (top != last) return top;
    }
    for (POSITION pos = m_lstSelection.GetTailPosition(); pos;) {
        auto* e = static_cast<CGLElement*>(m_lstSelection.GetPrev(pos));
        if (!e->IsGroup() && e->IsDrawable()) return e;
    }
    return last;
}

void CKorvexDoc::RunPostLoadFixups() {
    while (!m_lstPostLoad.IsEmpty()) static_cast<CGLElement*>(m_lstPostLoad.RemoveHead())->OnModelLoaded();
}

void CKorvexDoc::AddPostLoadFixup(CGLElement* element) { m_lstPostLoad.AddTail(element); }

int CKorvexDoc::MakeUniqueName(const CString& prefix, CString& name) {
    for (;;) {
        ++m_nRunningNumber;
        CString candidate = FormatString("%s%05d", static_cast<const char*>(prefix), m_nRunningNumber);
        bool used = false;
        for (CObject* o : m_lstModel) {
            auto* element = static_cast<CGLElement*>(o);
            if (element->GetName() == candidate || element->GetElementNumber() == m_nRunningNumber) {
                used = true;
                break;
            }
        }
        if (!used) {
            name = candidate;
            return m_nRunningNumber;
        }
    }
}

CGLBoxOfCarton* CKorvexDoc::CreateBoxOfCarton() {
    CString name;
    int number = MakeUniqueName("BOX_OF_CARTON_", name);
    auto* carton = new CGLBoxOfCarton();
    carton->SetDeviceNameEx(name, FALSE);
    carton->SetElementNumberOnly(number);
    AddElement(carton, TRUE);
    return carton;
}

void CKorvexDoc::StopWithError(BOOL noThrow) {
    m_bRunning = FALSE;
    if (!noThrow) throw SIM_ERROR;
}

// ---- undo groups ----

void CKorvexDoc::BeginUndoGroup() {
    if (!IsUndoEnabled() || m_bRunning) return;
    m_openUndoGroup.clear();
    m_bUndoGroupOpen = true;
}

void CKorvexDoc::AddUndoRecord(CGLElement* element, int kind) {
    if (!IsUndoEnabled() || !m_bUndoGroupOpen) return;
    m_openUndoGroup.push_back({element, kind});
}

void CKorvexDoc::EndUndoGroup() {
    if (!m_bUndoGroupOpen) return;
    if (!m_openUndoGroup.empty()) m_undoSteps.push_back(m_openUndoGroup);
    m_openUndoGroup.clear();
    m_bUndoGroupOpen = false;
}

void CKorvexDoc::CancelUndoGroup() {
    m_openUndoGroup.clear();
    m_bUndoGroupOpen = false;
}

// ---- floors ----

double CKorvexDoc::GetFloorElevation(int index) const {
    return (index >= 0 && size_t(index) < m_floorElevations.size()) ? m_floorElevations[size_t(index)] : 0.0;
}

void CKorvexDoc::SetFloorElevation(int index, double metres) {
    if (index < 0) return;
    if (size_t(index) >= m_floorElevations.size()) m_floorElevations.resize(size_t(index) + 1, 0.0);
    m_floorElevations[size_t(index)] = metres;
}
