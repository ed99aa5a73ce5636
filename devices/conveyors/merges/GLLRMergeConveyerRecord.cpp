// The left/right merge conveyor's model-file record: the element base record (whose three child
// lists carry the right line, the left line and the trunk), then the class record, version 5; older
// versions are read with the fields they had.
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorRecordFields.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

void SerializeElements(CArchive& ar, CObList& list) {
    if (!ar.IsStoring()) list.RemoveAll();
    SerializeObList(ar, list, RUNTIME_CLASS(CGLElement));
}

} // namespace

void CGLLRMergeConveyer::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeRecord(ar);
}

void CGLLRMergeConveyer::SerializeRecord(CArchive& ar) {
    const bool storing = ar.IsStoring();
    int v = kRecordVersion;
    RecordInt(ar, v);
    if (!storing) {
        m_nRecordVersion = kRecordVersion;
        if (v < 2) {
            RecordFloat(ar, m_fSpeed);
            const int form = ReadRecordInt(ar);
            if (form >= 0 && form <= 3) {
                m_nForm = form;
            } else if (form == 4 || form == 5) {
                m_nForm2 = form - 3;  // chain, rollers
                m_nForm = 0;
            }
        }
    }
    RecordInt(ar, m_bLegs);
    SerializeRecordMessages(ar, m_lstReportEvents);
    SerializeRecordMessages(ar, m_lstMessages2);
    RecordInt(ar, m_bInputRotation);
    RecordFloat(ar, m_fInputRotationAngle);
    RecordInt(ar, m_bBranchInputRotation);
    RecordFloat(ar, m_fBranchInputRotationAngle);
    RecordFloat(ar, m_fLStopPosition);
    RecordFloat(ar, m_fRStopPosition);
    RecordFloat(ar, m_fRSensorPosition);
    RecordFloat(ar, m_fLSensorPosition);
    RecordFloat(ar, m_fReserved);
    RecordInt(ar, m_bMergePointRotation);
    RecordFloat(ar, m_fMergePointRotationAngle);
    RecordFloat(ar, m_fTrunkLength);
    RecordFloat(ar, m_fBranchAngle);
    RecordInt(ar, m_nMergePriority);
    RecordFloat(ar, m_fLeftEntrySpace);
    // A copy keeps only the queued loads and the feeders inside the copied set.
    CObList* lists[4] = {&m_listArrivalOrder, &m_listFeeders[0], &m_listFeeders[1], &m_listFeeders[2]};
    const int filtered[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        CObList* copy = storing ? FilteredList(filtered[i]) : nullptr;
        SerializeElements(ar, copy ? *copy : *lists[i]);
    }
    if (!storing)
        if (CKorvexDoc* document = RecordDocument(ar)) m_pDocument = document;
    if (storing || v >= 2) {
        RecordInt(ar, m_nForm2);
        RecordInt(ar, m_nForm3);
        RecordFloat(ar, m_fRDelayTimer);
        RecordFloat(ar, m_fLDelayTimer);
        RecordInt(ar, m_bDelay);
        RecordInt(ar, m_nSectionCapacity);
        RecordInt(ar, m_bSectionMode);
        RecordFloat(ar, m_fGap);
        RecordInt(ar, m_nReserved2);
    } else {
        m_nReserved2 = 1;
    }
    if (storing || v >= 3) SerializeElements(ar, m_listSecondBranchLoads);
    if (storing || v >= 5) {
        RecordFloat(ar, m_fStartLength);
        RecordFloat(ar, m_fEndLength);
    } else {
        m_fStartLength = m_fEndLength = m_fLength * 0.5f;
    }
    // Older records placed the origin at the side of the input lines.
    if (!storing && v < 4) m_fPositionZ += m_fWidth * 0.5f;
    UpdateMergeGeometry();
}
