// Elevator 2's record after the element's: version 4, read back to version 1.
#include <cstdint>

#include "core/GLElementCommands.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLElevator2.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

using namespace elevator;

void CGLElevator2::Serialize(CArchive& ar) {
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

void CGLElevator2::WriteRecord(CArchive& ar) {
    ar << int32_t(kRecordVersion);
    ar << m_fPlatformColor[2] << m_fPlatformColor[1] << m_fPlatformColor[0];
    ar << m_fColumnDiameter;
    ar << m_Travel.level << m_fVerticalSpeed << m_fPlatformHeight << m_fPlatformWidth << m_fPlatformLength;
    ar << int32_t(m_nState);
    for (CGLElement* section : m_pIOSection) ar.WriteObject(section);
    SerializeReportRequests(ar, m_lstUnique1);
    SerializeReportRequests(ar, m_lstUnique2);
    ar << int32_t(m_bMoving);
    SerializeMessageList(ar, m_JobList);
}

void CGLElevator2::ReadRecord(CArchive& ar) {
    CKorvexDoc* doc = RecordDocument(ar);
    if (doc) SetDocument(doc);
    int v = ReadRecordInt(ar);
    if (v <= 0 || v > 10) v = 1;
    for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    if (v < 4)
        for (int i = 0; i < 3; ++i) ReadRecordFloat(ar);
    m_fColumnDiameter = ReadRecordFloat(ar);
    if (v < 4) m_fHeight = ReadRecordFloat(ar);
    for (float* f : {&m_Travel.level, &m_fVerticalSpeed, &m_fPlatformHeight, &m_fPlatformWidth, &m_fPlatformLength})
        *f = ReadRecordFloat(ar);
    if (v < 2)
        for (int c = 2; c >= 0; --c) m_fPlatformColor[c] = ReadRecordFloat(ar);
    m_nState = ReadRecordInt(ar);
    for (CGLElement*& section : m_pIOSection) section = ar.ReadObjectOf<CGLElement>();
    DeleteUniqueLists();
    SerializeReportRequests(ar, m_lstUnique1);
    SerializeReportRequests(ar, m_lstUnique2);
    if (v >= 3) m_bMoving = ReadRecordInt(ar);
    DeleteJobs(m_JobList);
    SerializeMessageList(ar, m_JobList);
    // The record keeps no target: a model saved on the move works it out once every element is read.
    m_pTargetDevice = nullptr;
    if (doc && m_nState >= kToJob && m_nState <= kHandingOver) doc->AddPostLoadFixup(this);
}
