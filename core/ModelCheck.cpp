#include "core/ModelCheck.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/UserMessageSink.h"

bool IsElementInDocument(CKorvexDoc* document, CGLElement*& element) {
    if (!element || document->GetModelList().Find(element)) return true;
    element = nullptr;
    return false;
}

void ForgetElementInModel(CKorvexDoc* document, CGLElement* element) {
    for (CObject* o : document->GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (e == element) continue;
        e->RemoveLinksTo(element);
        e->RemoveReference(element);
        e->RemovePreviousDevice(element);
        e->RemovePreviousBranchDevice(element);
        e->RemovePreviousBranchDevice2(element);
        if (e->GetNextDevice() == element) e->SetNextDevice(nullptr);
        if (e->GetBranchNextDevice() == element) e->SetBranchNextDevice(nullptr);
        if (e->GetBranchNextDevice2() == element) e->SetBranchNextDevice2(nullptr);
        if (e->GetParent() == element) e->SetParent(nullptr);
        if (e->GetGroup() == element) e->SetGroup(nullptr);
    }
}

bool IsHeldOutsideModel(CGLElement* element) {
    if (!element) return false;
    if (IsKindOfClassNamed(element, "CGLMovableRack")) return true;
    // A carrier's place holders (free places, reservations) live in its load lists only, as they
    // do while the model runs; the carrier deletes them.
    if (CGLElement* carrier = element->GetParent(); carrier && element->IsPlaceholder())
        return carrier->GetChildList()->Find(element) || carrier->GetChildList2()->Find(element);
    // The cartons waiting at a special part source join the model when they are released.
    if (CGLElement* holder = element->GetParent(); holder && IsKindOfClassNamed(holder, "CGLSpecialPartSource"))
        return true;
    // The rack units of the customer's movable stock.
    if (!IsKindOfClassNamed(element, "CPradolStock")) return false;
    CGLElement* parent = element->GetParent();
    return parent && IsKindOfClassNamed(parent, "CPradolMovableStock");
}

CGLElement* PartHolder(CGLElement* element) {
    // Only racks and rack units are parts; an element's own class is asked before its parent, which
    // may be gone already (a stray of a failed read or paste).
    if (!element || !(IsKindOfClassNamed(element, "CGLMovableRack") || IsKindOfClassNamed(element, "CPradolStock")))
        return nullptr;
    if (!IsHeldOutsideModel(element)) return nullptr;
    CGLElement* holder = element->GetParent();
    if (!holder) return nullptr;
    if (IsKindOfClassNamed(holder, "CGLMovableStock")) return holder->GetLinkList1().Find(element) ? holder : nullptr;
    if (IsKindOfClassNamed(holder, "CPradolMovableStock")) return holder->GetChildList()->Find(element) ? holder : nullptr;
    return nullptr;
}

std::vector<CGLElement*> HeldParts(CGLElement* holder) {
    std::vector<CGLElement*> parts;
    if (!holder) return parts;
    for (CObList* list : {&holder->GetLinkList1(), holder->GetChildList()})
        for (CObject* o : *list)
            if (PartHolder(static_cast<CGLElement*>(o)) == holder) parts.push_back(static_cast<CGLElement*>(o));
    return parts;
}

int CheckElementInModel(CKorvexDoc* document, CGLElement* element) {
    if (!element || IsHeldOutsideModel(element)) return 0;
    if (document->GetModelList().Find(element)) return 0;
    ShowUserMessage(FormatString("DEBUG: デバイス %s が m_GLElementList に接続されていません。削除します。",
                                 element->GetName().c_str()));
    ForgetElementInModel(document, element);
    document->RemoveElement(element, 0);
    return 1;
}
