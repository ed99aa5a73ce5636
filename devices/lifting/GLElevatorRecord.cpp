// The elevator's record after the element's: version 6, read back to version 1.
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

// Stores the elevator's state in one fixed sequence and reads it back, with branches for the older
// layouts. The values carry no tags, so each one is known only by its place: a read left out or
// added shifts all that follow. A new field therefore needs a higher version and a matching test
// in ReadRecord.
void CGLElevator::WriteRecord(CArchive& ar) {
    ar << int32_t(kRecordVersion);
    ar << m_fPlatformColor[2] << m_fPlatformColor[1] << m_fPlatformColor[0];
    ar << m_fColumnDiameter << m_fPlatformLevel << m_fUpwardSpeed << m_fPlatformHeight;
    ar << m_fPlatformWidth << m_fPlatformLength;
    ar << int32_t(m_nState);
    ar << m_fDownwardSpeed << int32_t(m_bReturnInput);
    ar.WriteObject(m_pJobDevice);
    for (int i = 0; i < kSectionSlots; ++i) {
        ar.WriteObject(m_Sections[kInput][size_t(i)]);
        ar.WriteObject(m_Sections[kOutput][size_t(i)]);
    }
    SerializeReportRequests(ar);
    ar.WriteObject(m_pTargetDevice);
    ar << m_fTargetLevel << int32_t(m_bMovingUp);
    ar << int32_t(m_bMoving);
    SerializeJobs(ar);
}

void CGLElevator::ReadRecord(CArchive& ar) {
    CKorvexDoc* doc = RecordDocument(ar);
    if (doc) SetDocument(doc);
    int v = ReadRecordInt(ar);
    // Numbers outside 1 to 10 are read as version 1, while 7 to 10 pass and take the newest
    // branches.
    if (v <= 0 || v > 10) v = 1;
    for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    // Three values of the older layouts are read only to keep the place in the record.
    if (v < 6)
        for (int i = 0; i < 3; ++i) ReadRecordFloat(ar);
    m_fColumnDiameter = ReadRecordFloat(ar);
    if (v < 6) m_fHeight = ReadRecordFloat(ar);
    m_fPlatformLevel = ReadRecordFloat(ar);
    m_fUpwardSpeed = ReadRecordFloat(ar);
    m_fPlatformHeight = ReadRecordFloat(ar);
    if (v >= 4) {
        m_fPlatformWidth = ReadRecordFloat(ar);
        m_fPlatformLength = ReadRecordFloat(ar);
    } else {
        // Before version 4 the length comes ahead of the width, and a second colour follows that
        // replaces the one read above.
        m_fPlatformLength = ReadRecordFloat(ar);
        m_fPlatformWidth = ReadRecordFloat(ar);
        for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
        ReadRecordFloat(ar);  // a fourth colour value, not used
    }
    m_nState = ReadRecordInt(ar);
    // Version 1 has none of these three, and the members keep the values they had.
    if (v >= 2) {
        m_fDownwardSpeed = ReadRecordFloat(ar);
        m_bReturnInput = ReadRecordInt(ar);
        m_pJobDevice = ar.ReadObjectOf<CGLElement>();
    }
    // Input and output alternate slot by slot, as written.
    for (int i = 0; i < kSectionSlots; ++i) {
        m_Sections[kInput][size_t(i)] = ar.ReadObjectOf<CGLElement>();
        m_Sections[kOutput][size_t(i)] = ar.ReadObjectOf<CGLElement>();
    }
    SerializeReportRequests(ar);
    if (v >= 3) {
        m_pTargetDevice = ar.ReadObjectOf<CGLElement>();
        m_fTargetLevel = ReadRecordFloat(ar);
        m_bMovingUp = ReadRecordInt(ar);
    }
    if (v >= 5) m_bMoving = ReadRecordInt(ar);
    SerializeJobs(ar);
    // Without the stored target, a model saved on the move works it out once every element is read.
    if (doc && v < 3 && m_nState >= kToJob && m_nState <= kHandingOver) doc->AddPostLoadFixup(this);
}
