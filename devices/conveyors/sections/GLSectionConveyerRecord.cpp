// The section conveyor's model-file record: the element base record, then the class record
// (written as version 5; older versions are read with the fields they had).
#include <cstdint>

#include "devices/conveyors/ConveyorRecordFields.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

namespace {

void ReadInt(CArchive& ar, int& member) { member = ReadRecordInt(ar); }
void ReadFloat(CArchive& ar, float& member) { member = ReadRecordFloat(ar); }

void SerializeElements(CArchive& ar, CObList& list) { SerializeObList(ar, list, RUNTIME_CLASS(CGLElement)); }

} // namespace

// The base record comes first in the archive. When the archive does not use the current layout, no
// class record is read or written, the class's fields keep their values, and the mode is set up
// from those.
void CGLSectionConveyer::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    if (UsesCurrentRecordLayout(ar)) SerializeRecord(ar);
    else ApplyMode();
}

// Writing and reading go through the same fields in the same order, with nothing in the archive to
// mark where one ends. A field added, dropped or moved in one half has to change in the other, and
// a new one needs a version test when reading.
void CGLSectionConveyer::SerializeRecord(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion);
        SerializeRecordMessages(ar, m_lstMessages1);
        SerializeRecordMessages(ar, m_lstMessages2);
        // The casts fix the width at 32 bits, whatever the size of the member's own type.
        ar << int32_t(m_bLegs) << int32_t(m_nDrawStyle) << int32_t(m_nBeltType) << int32_t(m_bDelay)
           << m_fDelayTimer << m_fGap;
        for (int i = 0; i < 3; ++i) ar << int32_t(m_nReservedInt[i]) << m_fReservedFloat[i];
        ar << int32_t(m_bBranchRotation) << m_fReservedFloat2 << int32_t(m_nMergePriority) << int32_t(m_nAvoidWait)
           << int32_t(m_nEndEvaluation);
        for (int i = 0; i < 3; ++i) ar << int32_t(m_nStationIndex[i]);
        for (int i = 0; i < 3; ++i) ar << m_strBarcodeRule[i] << int32_t(m_bBarcodeRegex[i]);
        for (int i = 0; i < 3; ++i) ar << m_strDestRule[i] << int32_t(m_bDestRegex[i]);
        ar << int32_t(m_nDefaultExit);
        // A copy keeps only the side feeders inside the copied set.
        CObList* lists[2] = {&m_listSideFeeders1, &m_listSideFeeders2};
        // A null result from FilteredSideFeeders means there is no filter, and the full list is
        // written. An empty filtered list is still a filter and is written as empty.
        for (int side = 0; side < 2; ++side) {
            CObList* filtered = FilteredSideFeeders(side);
            SerializeElements(ar, filtered ? *filtered : *lists[side]);
        }
        for (float c : m_fColor4) ar << c;
        for (float c : m_fColor5) ar << c;
        m_Timer.Serialize(ar);
        ApplyMode();
        return;
    }

    // The version read here decides which of the later fields exist and whether the position is
    // converted. A version 2 record with z 3 and width 1 ends up at z 3.5.
    const int v = ReadRecordInt(ar);
    m_nVersion = v;
    SerializeRecordMessages(ar, m_lstMessages1);
    SerializeRecordMessages(ar, m_lstMessages2);
    ReadInt(ar, m_bLegs);
    ReadInt(ar, m_nDrawStyle);
    ReadInt(ar, m_nBeltType);
    ReadInt(ar, m_bDelay);
    ReadFloat(ar, m_fDelayTimer);
    ReadFloat(ar, m_fGap);
    for (int i = 0; i < 3; ++i) {
        ReadInt(ar, m_nReservedInt[i]);
        ReadFloat(ar, m_fReservedFloat[i]);
    }
    ReadInt(ar, m_bBranchRotation);
    ReadFloat(ar, m_fReservedFloat2);
    ReadInt(ar, m_nMergePriority);
    ReadInt(ar, m_nAvoidWait);
    ReadInt(ar, m_nEndEvaluation);
    for (int i = 0; i < 3; ++i) ReadInt(ar, m_nStationIndex[i]);
    for (int i = 0; i < 3; ++i) {
        ar >> m_strBarcodeRule[i];
        ReadInt(ar, m_bBarcodeRegex[i]);
    }
    for (int i = 0; i < 3; ++i) {
        ar >> m_strDestRule[i];
        ReadInt(ar, m_bDestRegex[i]);
    }
    ReadInt(ar, m_nDefaultExit);
    // Both lists are emptied first, so feeders known before loading do not stay beside those from
    // the record.
    m_listSideFeeders1.RemoveAll();
    SerializeElements(ar, m_listSideFeeders1);
    m_listSideFeeders2.RemoveAll();
    SerializeElements(ar, m_listSideFeeders2);
    // A version 1 record has no colours here, so the section keeps those it already has.
    if (v >= 2) {
        for (float& c : m_fColor4) ReadFloat(ar, c);
        for (float& c : m_fColor5) ReadFloat(ar, c);
    }
    // The timer stands at the end of the record; reading it from a version below 4 would consume
    // data that belongs to whatever follows.
    if (v >= 4) m_Timer.Serialize(ar);
    // Older records placed the origin at the side of the main line.
    if (v < 3) m_fPositionZ += m_fWidth * 0.5f;
    // The fields and the position are now in the current form, so the old number must not remain.
    m_nVersion = kRecordVersion;
    m_bModified = 1;
    ApplyMode();
}
