// Elevator 2's record after the element's: version 4, read back to version 1.
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator2.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

// Writes and reads Elevator 2's state as one fixed sequence of values with the version in front,
// so both methods must keep the same order. Sections go out as objects, empty places included, and
// the jobs come last.
void CGLElevator2::WriteRecord(CArchive& ar) {
    ar << int32_t(kRecordVersion);
    ar << m_fPlatformColor[2] << m_fPlatformColor[1] << m_fPlatformColor[0];
    ar << m_fColumnDiameter;
    ar << m_fPlatformLevel << m_fVerticalSpeed << m_fPlatformHeight << m_fPlatformWidth << m_fPlatformLength;
    ar << int32_t(m_nState);
    for (CGLElement* section : m_Sections[0]) ar.WriteObject(section);
    SerializeReportRequests(ar);
    ar << int32_t(m_bMoving);
    SerializeJobs(ar);
}

void CGLElevator2::ReadRecord(CArchive& ar) {
    CKorvexDoc* doc = RecordDocument(ar);
    if (doc) SetDocument(doc);
    int v = ReadRecordInt(ar);
    if (v <= 0 || v > 10) v = 1;
    for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    // Older layouts hold values that are no longer kept; they are still read so that the fields
    // after them line up.
    if (v < 4)
        for (int i = 0; i < 3; ++i) ReadRecordFloat(ar);
    m_fColumnDiameter = ReadRecordFloat(ar);
    if (v < 4) m_fHeight = ReadRecordFloat(ar);
    for (float* f : {&m_fPlatformLevel, &m_fVerticalSpeed, &m_fPlatformHeight, &m_fPlatformWidth, &m_fPlatformLength})
        *f = ReadRecordFloat(ar);
    // Version 1 carries the platform colour a second time, and this later copy wins.
    if (v < 2)
        for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    m_nState = ReadRecordInt(ar);
    for (CGLElement*& section : m_Sections[0]) section = ar.ReadObjectOf<CGLElement>();
    SerializeReportRequests(ar);
    // Versions 1 and 2 have no moving flag, so the current value stays.
    if (v >= 3) m_bMoving = ReadRecordInt(ar);
    SerializeJobs(ar);
    // The record keeps no target: a model saved on the move works it out once every element is read.
    m_pTargetDevice = nullptr;
    if (doc && m_nState >= kToJob && m_nState <= kHandingOver) doc->AddPostLoadFixup(this);
}
