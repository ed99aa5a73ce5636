#pragma once
// Cranes and pallets of the crane tests.
// A crane named CRANE_00001 in a document, sized to two banks of the given bays and levels.
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"

inline CGLCrane* AddCraneToDocument(CKorvexDoc& doc, int bays, int levels) {
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    crane->SetBayCount(bays);
    crane->SetLevelCount(levels);
    crane->UpdateRackLayout();
    return crane;
}

// A pallet of that name in the document, at that bank, bay and level.
inline CGLPallet* AddPalletToDocument(CKorvexDoc& doc, const char* name, int bank, int bay, int level) {
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx(name, FALSE);
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    pallet->SetBankBayLevel(bank, bay, level);
    return pallet;
}
