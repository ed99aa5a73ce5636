// The merge conveyor's model-file record: the element base record (whose three child lists carry
// the main line, the trunk and the branch line), then the class record, version 8; older versions
// are read with the fields they had.
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorRecordFields.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

void ReadInt(CArchive& ar, int& member) { member = ReadRecordInt(ar); }
void ReadFloat(CArchive& ar, float& member) { member = ReadRecordFloat(ar); }

void SerializeElements(CArchive& ar, CObList& list) { SerializeObList(ar, list, RUNTIME_CLASS(CGLElement)); }

// Reads a list in place of the member's content.
void ReadElements(CArchive& ar, CObList& list) {
    list.RemoveAll();
    SerializeElements(ar, list);
}

} // namespace

void CGLMergeConveyer::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeRecord(ar);
}

void CGLMergeConveyer::SerializeRecord(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion);
        ar << int32_t(m_bLegs);
        SerializeRecordMessages(ar, m_lstReportEvents);
        SerializeRecordMessages(ar, m_lstMessages2);
        ar << int32_t(m_bInputRotation) << m_fInputRotationAngle << int32_t(m_bBranchInputRotation)
           << m_fBranchInputRotationAngle;
        ar << m_fBranchStopPosition << m_fMainStopPosition << m_fMainSensorPosition << m_fBranchSensorPosition;
        ar << int32_t(m_nReserved);
        ar << int32_t(m_bMergePointRotation) << m_fMergePointRotationAngle << m_fBranchLength << m_fBranchAngle;
        ar << int32_t(m_nLayout) << int32_t(m_nMergePriority) << m_fBranchEntrySpace;
        // A copy keeps only the queued loads and the feeders inside the copied set.
        CObList* lists[4] = {&m_listArrivalOrder, &m_listBranchFeeders, &m_listBranch2Feeders, &m_listBranch3Feeders};
        const int filtered[4] = {3, 0, 1, 2};
        for (int i = 0; i < 4; ++i) {
            CObList* copy = FilteredList(filtered[i]);
            SerializeElements(ar, copy ? *copy : *lists[i]);
        }
        ar << int32_t(m_nForm2) << int32_t(m_nForm3) << m_fDelayTimer << int32_t(m_bDelay)
           << int32_t(m_nSectionCapacity) << int32_t(m_bSectionMode) << m_fGap << int32_t(m_bOldRecord);
        SerializeElements(ar, m_listSecondBranchLoads);
        ar << m_fColor4[0] << m_fColor4[1] << m_fColor4[2];
        ar << m_fStartLength << m_fEndLength << m_fBranchLength2 << m_fBranch2StopPosition << m_fBranch2SensorPosition;
        UpdateGeometry();
        return;
    }

    const int v = ReadRecordInt(ar);
    m_nRecordVersion = kRecordVersion;
    if (v <= 1) {
        ReadFloat(ar, m_fSpeed);
        const int form = ReadRecordInt(ar);
        if (form == 4 || form == 5) {
            m_nForm2 = form - 3;  // chain, rollers
            m_nForm = 0;
        } else {
            m_nForm = form;
        }
    }
    ReadInt(ar, m_bLegs);
    SerializeRecordMessages(ar, m_lstReportEvents);
    SerializeRecordMessages(ar, m_lstMessages2);
    ReadInt(ar, m_bInputRotation);
    ReadFloat(ar, m_fInputRotationAngle);
    ReadInt(ar, m_bBranchInputRotation);
    ReadFloat(ar, m_fBranchInputRotationAngle);
    ReadFloat(ar, m_fBranchStopPosition);
    ReadFloat(ar, m_fMainStopPosition);
    ReadFloat(ar, m_fMainSensorPosition);
    ReadFloat(ar, m_fBranchSensorPosition);
    ReadInt(ar, m_nReserved);
    ReadInt(ar, m_bMergePointRotation);
    ReadFloat(ar, m_fMergePointRotationAngle);
    ReadFloat(ar, m_fBranchLength);
    ReadFloat(ar, m_fBranchAngle);
    ReadInt(ar, m_nLayout);
    ReadInt(ar, m_nMergePriority);
    ReadFloat(ar, m_fBranchEntrySpace);
    ReadElements(ar, m_listArrivalOrder);
    ReadElements(ar, m_listBranchFeeders);
    ReadElements(ar, m_listBranch2Feeders);
    ReadElements(ar, m_listBranch3Feeders);
    if (CKorvexDoc* document = RecordDocument(ar)) m_pDocument = document;
    if (v >= 2) {
        ReadInt(ar, m_nForm2);
        ReadInt(ar, m_nForm3);
        ReadFloat(ar, m_fDelayTimer);
        ReadInt(ar, m_bDelay);
        ReadInt(ar, m_nSectionCapacity);
        ReadInt(ar, m_bSectionMode);
        ReadFloat(ar, m_fGap);
        ReadInt(ar, m_bOldRecord);
    } else {
        m_bOldRecord = 1;
    }
    if (v >= 3) {
        CObList loads;
        SerializeElements(ar, loads);
        // Deleting the device deletes the loads of its lines: the list may name neither the device
        // nor a load twice nor a load of another line.
        for (CObject* o : loads) {
            const bool elsewhere = o == this || m_lstChildren.Find(o) || m_lstChildren2.Find(o) ||
                                   m_lstChildren3.Find(o) || m_listSecondBranchLoads.Find(o);
            if (elsewhere) CArchive::Throw(CArchiveException::badIndex, "a load listed twice on a merge conveyor");
            m_listSecondBranchLoads.AddTail(o);
        }
    }
    if (v >= 4) {
        for (float& c : m_fColor4) ReadFloat(ar, c);
    }
    // Older records placed the origin at the side of the main belt.
    if (v < 5) m_fPositionZ += m_fWidth / 2.0f;
    if (v >= 6) {
        ReadFloat(ar, m_fStartLength);
        ReadFloat(ar, m_fEndLength);
    } else {
        m_fStartLength = m_fEndLength = m_fLength / 2.0f;
    }
    if (v >= 7) ReadFloat(ar, m_fBranchLength2);
    if (v >= 8) {
        ReadFloat(ar, m_fBranch2StopPosition);
        ReadFloat(ar, m_fBranch2SensorPosition);
    }
    UpdateGeometry();
}
