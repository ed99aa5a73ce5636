/*
 * Holds what does not depend on how a location table is laid out: the log texts, the handing of a
 * location to its load, and the loop that stores a list through the derived class's StoreLoad and
 * deals with refusals.
 */
#include "devices/storage/locations/RackLocationArray.h"

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"

KX_IMPLEMENT_DYNAMIC(CRackLocationArray, CObject)

namespace {

void LogToOwner(CGLElement* owner, const CString& text) {
    if (!owner) return;
    if (CKorvexDoc* doc = owner->GetDocument()) doc->LogEvent(1, 12, "DOCUMENT_CLASS", text);
}

} // namespace

CString CRackLocationArray::LocationText(int bank, int bay, int level) {
    return FormatString(" BANK=%d BAY=%d LEVEL=%d ", bank, bay, level);
}

void CRackLocationArray::LogPlacementError(CGLElement* owner, CGLElement* load, const CString& locationText) {
    if (!owner || !load) return;
    LogToOwner(owner, owner->GetName() + " AddPallet : " + load->GetName() + locationText + ".");
}

void CRackLocationArray::GiveLocation(CGLElement* load, int bank, int bay, int level) {
    load->SetBank(bank);
    load->SetBay(bay);
    load->SetLevel(level);
}

void CRackLocationArray::StoreEachLoad(CGLElement* owner, CObList* loads) {
    if (!loads) return;
    for (POSITION pos = loads->GetHeadPosition(); pos;) {
        // GetNext moves pos on before the load is handled. An entry that is not a CGLElement is
        // skipped without a log line.
        auto* load = DynamicDownCast<CGLElement>(loads->GetNext(pos));
        if (!load || StoreLoad(load)) continue;
        // Without an owner there is no document, so a refused load is neither logged nor scheduled
        // for deletion.
        if (!owner) continue;
        LogToOwner(owner, owner->GetName() + " : PalletLocation ERROR! " + load->GetName());
        if (CKorvexDoc* doc = owner->GetDocument()) doc->ScheduleDeletion(load);
    }
}
