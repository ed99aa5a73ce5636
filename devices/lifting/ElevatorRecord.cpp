/*
 * Handles the shared start of an elevator record; the qualified CGLElement::Serialize call
 * bypasses any override, which could otherwise lead back here.
 */
#include "devices/lifting/ElevatorRecord.h"

#include "core/GLElement.h"
#include "devices/loads/RecordLayout.h"

bool SerializeElevatorElement(CGLElement& elevator, CArchive& ar) {
    elevator.WakeUp();
    elevator.CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) return true;
    if (ar.IsLoading())
        if (CKorvexDoc* doc = RecordDocument(ar)) elevator.SetDocument(doc);
    return false;
}
