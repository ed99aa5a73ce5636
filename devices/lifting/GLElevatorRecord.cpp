// The elevator's record after the element's: version 6, read back to version 1.
#include <cstdint>

#include "core/GLElementCommands.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

using namespace elevator;

void CGLElevator::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        // Older files hold the element part alone.
        CGLElement::Serialize(ar);
        if (ar.IsLoading())
            if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CGLElevator::WriteRecord(CArchive& ar) {
    ar << int32_t(kRecordVersion);
    ar << m_fPlatformColor[2] << m_fPlatformColor[1] << m_fPlatformColor[0];
    ar << m_fColumnDiameter << m_Travel.level << m_fUpwardSpeed << m_fPlatformHeight;
    ar << m_fPlatformWidth << m_fPlatformLength;
    ar << int32_t(m_nState);
    ar << m_fDownwardSpeed << int32_t(m_bReturnInput);
    ar.WriteObject(m_pJobDevice);
    for (int i = 0; i < kSectionSlots; ++i) {
        ar.WriteObject(m_pInputSection[size_t(i)]);
        ar.WriteObject(m_pOutputSection[size_t(i)]);
    }
    SerializeReportRequests(ar, m_lstUnique1);
    SerializeReportRequests(ar, m_lstUnique2);
    ar.WriteObject(m_pTargetDevice);
    ar << m_Travel.target << int32_t(m_Travel.up);
    ar << int32_t(m_bMoving);
    SerializeMessageList(ar, m_JobList);
}

void CGLElevator::ReadRecord(CArchive& ar) {
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    int v = ReadRecordInt(ar);
    if (v <= 0 || v > 10) v = 1;
    for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    if (v < 6)
        for (int i = 0; i < 3; ++i) ReadRecordFloat(ar);
    m_fColumnDiameter = ReadRecordFloat(ar);
    if (v < 6) m_fHeight = ReadRecordFloat(ar);
    m_Travel.level = ReadRecordFloat(ar);
    m_fUpwardSpeed = ReadRecordFloat(ar);
    m_fPlatformHeight = ReadRecordFloat(ar);
    if (v >= 4) {
        m_fPlatformWidth = ReadRecordFloat(ar);
        m_fPlatformLength = ReadRecordFloat(ar);
    } else {
        m_fPlatformLength = ReadRecordFloat(ar);
        m_fPlatformWidth = ReadRecordFloat(ar);
        for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
        ReadRecordFloat(ar);  // a fourth colour value, not used
    }
    m_nState = ReadRecordInt(ar);
    if (v >= 2) {
        m_fDownwardSpeed = ReadRecordFloat(ar);
        m_bReturnInput = ReadRecordInt(ar);
        m_pJobDevice = ar.ReadObjectOf<CGLElement>();
    }
    for (int i = 0; i < kSectionSlots; ++i) {
        m_pInputSection[size_t(i)] = ar.ReadObjectOf<CGLElement>();
        m_pOutputSection[size_t(i)] = ar.ReadObjectOf<CGLElement>();
    }
    DeleteUniqueLists();
    SerializeReportRequests(ar, m_lstUnique1);
    SerializeReportRequests(ar, m_lstUnique2);
    if (v >= 3) {
        m_pTargetDevice = ar.ReadObjectOf<CGLElement>();
        m_Travel.target = ReadRecordFloat(ar);
        m_Travel.up = ReadRecordInt(ar);
    }
    if (v >= 5) m_bMoving = ReadRecordInt(ar);
    DeleteJobs(m_JobList);
    SerializeMessageList(ar, m_JobList);
    // Without the stored target, a model saved on the move works it out once every element is read.
    if (v < 3 && m_nState >= kToJob && m_nState <= kHandingOver)
        if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
}
