// The lift store's record after the element's: version 7, read back to version 1.
#include <cmath>
#include <cstdint>

#include "core/Message.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/stores/GLReserver.h"
#include "fw/ArchiveReads.h"
#include "core/doc/KorvexDoc.h"

void CGLReserver::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CGLReserver::WriteRecord(CArchive& ar) {
    // A record is stored in the newest layout whatever version it was read from, so both version
    // fields move to kRecordVersion. The order of writes below must match the order ReadRecord
    // uses when its version tests select the newest fields.
    m_nRecordVersion = kRecordVersion;
    m_nLoadedVersion = kRecordVersion;
    ar << int32_t(kRecordVersion) << int32_t(m_nLiftState);
    ar.WriteObject(m_pSpareObject);
    for (int i = 0; i < kCellSlots; ++i) {
        ar.WriteObject(m_InputCells[size_t(i)]);
        ar.WriteObject(m_OutputCells[size_t(i)]);
    }
    ar << int32_t(m_nReserved2) << m_fSavedLiftHeight << m_fTargetHeight << int32_t(m_nDestinationCell);
    ar << m_fVerticalSpeed << m_fCraneHeight << m_fPlatformLength << m_fPlatformHeight << m_fPlatformWidth
       << m_fMastWidth << m_fRack1stLevelHeight << m_fCellHeight << m_fCellLength << m_fCellWidth;
    SerializeOwnedObList(ar, m_lstJobs, RUNTIME_CLASS(CMessage));
    SerializeObList(ar, GetLinkList1(), RUNTIME_CLASS(CGLElement));
    SerializeObList(ar, GetLinkList2(), RUNTIME_CLASS(CGLElement));
    ar << m_fTakeTime << m_fPutTime << m_fVerticalAcceleration << m_fSlowLength << m_fSlowTime << m_fLoadOffset;
    m_Motion.Serialize(ar);
    ar << int32_t(m_nLastOutputCell) << int32_t(m_nReserved1);
    ar << int32_t(m_nRelocationMode);
}

void CGLReserver::ReadRecord(CArchive& ar) {
    const int v = ReadRecordInt(ar);
    m_nLoadedVersion = v;
    m_nLiftState = ReadRecordInt(ar);
    m_pSpareObject = ar.ReadObject(nullptr);
    // A record up to version 4 holds only kLegacyCellSlots pairs. Clearing both arrays first
    // leaves null in the slots such a record does not fill.
    m_InputCells.fill(nullptr);
    m_OutputCells.fill(nullptr);
    const int pairs = v <= 4 ? kLegacyCellSlots : kCellSlots;
    for (int i = 0; i < pairs; ++i) {
        m_InputCells[size_t(i)] = ar.ReadObjectOf<CGLElement>();
        m_OutputCells[size_t(i)] = ar.ReadObjectOf<CGLElement>();
    }
    m_nReserved2 = ReadRecordInt(ar);
    m_fSavedLiftHeight = ReadRecordFloat(ar);
    m_fTargetHeight = ReadRecordFloat(ar);
    m_nDestinationCell = ReadRecordInt(ar);
    // Versions 1 and 2 carry an extra block of floats here. The whole block must be consumed, or
    // the later reads would start at the wrong place; elements 3 to 5 supply the main colour.
    if (v <= 2) {
        for (float& f : m_fLegacy) f = ReadRecordFloat(ar);
        SetColor1(m_fLegacy[3], m_fLegacy[4], m_fLegacy[5]);
    }
    for (float* f : {&m_fVerticalSpeed, &m_fCraneHeight, &m_fPlatformLength, &m_fPlatformHeight, &m_fPlatformWidth,
                     &m_fMastWidth, &m_fRack1stLevelHeight, &m_fCellHeight, &m_fCellLength, &m_fCellWidth})
        *f = ReadRecordFloat(ar);
    DeleteJobs();
    SerializeOwnedObList(ar, m_lstJobs, RUNTIME_CLASS(CMessage));
    GetLinkList1().RemoveAll();
    GetLinkList2().RemoveAll();
    SerializeObList(ar, GetLinkList1(), RUNTIME_CLASS(CGLElement));
    SerializeObList(ar, GetLinkList2(), RUNTIME_CLASS(CGLElement));
    if (v >= 2) {
        for (float* f : {&m_fTakeTime, &m_fPutTime, &m_fVerticalAcceleration, &m_fSlowLength, &m_fSlowTime,
                         &m_fLoadOffset})
            *f = ReadRecordFloat(ar);
        m_Motion.Serialize(ar);
    }
    if (v >= 4) {
        m_nLastOutputCell = ReadRecordInt(ar);
        m_nReserved1 = ReadRecordInt(ar);
    }
    if (v >= 6) m_nRelocationMode = ReadRecordInt(ar);
    SetUpMotion();
    // Version 1 stored no motion, so it is rebuilt after SetUpMotion: the lift stands at the saved
    // height and a move to the target height is planned.
    if (v < 2) {
        m_Motion.m_dPosition = m_fSavedLiftHeight;
        m_Motion.PlanMove(m_fTargetHeight);
    }
    // Up to version 6 the position is shifted by 0.8 along the heading: at a Y rotation of 90
    // degrees X grows by 0.8 and Z stays practically unchanged. Saving writes the new version, so
    // the shift is not repeated at the next load.
    if (v <= 6) {
        const float theta = GetYRotation() * 3.141592f / 180.0f;
        SetPosition(GetX() + 0.8f * std::sin(theta), GetY(), GetZ() + 0.8f * std::cos(theta));
        if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
    }
}
