#pragma once
// A crane named CRANE_00001 in a document, sized to two banks of the given bays and levels.
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"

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
