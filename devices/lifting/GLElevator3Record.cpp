// Elevator 3's record after the element's: version 5, read back to version 0; files without the
// current header hold the element part alone.
#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/lifting/ElevatorRecord.h"
#include "devices/lifting/GLElevator3.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"

namespace {
// Records up to version 2 hold this many bare section pointers instead of the table.
constexpr int kLegacySections = 20;
}  // namespace

void CGLElevator3::Serialize(CArchive& ar) {
    // On false no elevator part follows, and when reading, the members keep the values they had.
    if (!SerializeElevatorElement(*this, ar)) return;
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CGLElevator3::WriteRecord(CArchive& ar) {
    // The order and width of these fields are the file format, and ReadRecord has to follow them
    // step by step. No table sizes are stored, so changing kRows, kColumns or the transfer sizes
    // needs a new version and a branch in the reader.
    ar << int32_t(m_nElevator3Version);
    // Colour parts are stored last to first, which is why the reader counts down from 2.
    ar << m_fParamColor1[2] << m_fParamColor1[1] << m_fParamColor1[0];
    ar << m_fBaseHeight << m_fBaseLength << m_fBaseWidth << m_fSupportThickness << m_fCraneHeight;
    ar << m_fChainPosition << m_fVerticalSpeed << m_fPlatformHeight << m_fPlatformLength << m_fPlatformWidth;
    ar << m_fParamColor3[2] << m_fParamColor3[1] << m_fParamColor3[0];
    ar << int32_t(m_nTransportState);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            ar << int32_t(m_bSectionPresent[r][c]) << m_fSectionHeights[r][c];
            // Empty places are written too, as null objects, so each place keeps its position in
            // the stream.
            ar.WriteObject(m_pSections[r][c]);
        }
    ar << int32_t(m_nFloorCount) << m_fMarkSpace << int32_t(m_nElevator3Reserved);
    WritePlatformLoads(ar);
    SerializeReportRequests(ar);
    ar << m_fSupportSpace << m_fBaseOffset << m_fMarkHeight << int32_t(m_nPlatformCount) << int32_t(m_nLoadCount);
    ar << m_fStoppedTime;
    for (int unloading : m_bPlatformUnloading) ar << int32_t(unloading);
    for (const auto& row : m_nTransferPlatform)
        for (int k : row) ar << int32_t(k);
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c) {
            ar.WriteObject(m_pTransferLoads[r][c]);
            ar << m_fTransferTime[r][c];
        }
    SerializeExtraObjects(ar);
}

void CGLElevator3::ReadRecord(CArchive& ar) {
    const int v = ReadRecordInt(ar);
    for (int c = 2; c >= 0; --c) m_fParamColor1[c] = ReadRecordFloat(ar);
    for (float* f : {&m_fBaseHeight, &m_fBaseLength, &m_fBaseWidth, &m_fSupportThickness, &m_fCraneHeight,
                     &m_fChainPosition, &m_fVerticalSpeed, &m_fPlatformHeight, &m_fPlatformLength, &m_fPlatformWidth})
        *f = ReadRecordFloat(ar);
    for (int c = 2; c >= 0; --c) m_fParamColor3[c] = ReadRecordFloat(ar);
    m_nTransportState = ReadRecordInt(ar);
    CGLElement* legacy[kLegacySections] = {};
    if (v > 2) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                m_bSectionPresent[r][c] = ReadRecordInt(ar);
                m_fSectionHeights[r][c] = ReadRecordFloat(ar);
                m_pSections[r][c] = ar.ReadObjectOf<CGLElement>();
            }
    } else {
        for (CGLElement*& section : legacy) section = ar.ReadObjectOf<CGLElement>();
    }
    // Version 0 has no floor count; the value set before the read stays.
    if (v >= 1) m_nFloorCount = ReadRecordInt(ar);
    m_fMarkSpace = ReadRecordFloat(ar);
    m_nElevator3Reserved = ReadRecordInt(ar);
    // The counts bound the tables: a count beyond them is a damaged record.
    if (m_nFloorCount < 0 || m_nFloorCount > kMaxFloors)
        CArchive::Throw(CArchiveException::badIndex, "elevator floor count out of range");
    // Versions 0 and 1 stored 20 platform loads, later ones the full 100; reading the wrong number
    // would put everything after it out of step.
    ReadPlatformLoads(ar, v > 1 ? kMaxPlatforms : 20);
    SerializeReportRequests(ar);
    if (v > 1) {
        m_fSupportSpace = ReadRecordFloat(ar);
        m_fBaseOffset = ReadRecordFloat(ar);
        m_fMarkHeight = ReadRecordFloat(ar);
        m_nPlatformCount = ReadRecordInt(ar);
        m_nLoadCount = ReadRecordInt(ar);
        if (m_nPlatformCount < 1 || m_nPlatformCount > kMaxPlatforms)
            CArchive::Throw(CArchiveException::badIndex, "elevator platform count out of range");
    }
    if (v > 2) {
        // Version 3 alone has an extra number here and an extra object after each unloading flag.
        // Both are read and dropped to stay in step with the stream.
        if (v == 3) ReadRecordInt(ar);
        m_fStoppedTime = ReadRecordFloat(ar);
        for (int& unloading : m_bPlatformUnloading) {
            unloading = ReadRecordInt(ar);
            if (v == 3) ar.ReadObjectOf<CGLElement>();
        }
        for (auto& row : m_nTransferPlatform)
            for (int& k : row) k = ReadRecordInt(ar);
    }
    if (v > 3)
        for (int r = 0; r < kTransferRows; ++r)
            for (int c = 0; c < kTransferColumns; ++c) {
                m_pTransferLoads[r][c] = ar.ReadObjectOf<CGLElement>();
                m_fTransferTime[r][c] = ReadRecordFloat(ar);
            }
    if (CKorvexDoc* doc = RecordDocument(ar)) SetDocument(doc);
    if (v <= 2)
        for (int k = 0; k < kLegacySections; ++k) {
            CGLElement* section = legacy[k];
            if (!section) continue;
            // Each old section gets a row of its own: number 5 lands in row 5, floor 2 on the
            // falling side. The place is provisional, as the table is filed again by height every
            // step.
            m_pSections[k][0] = section;
            if (section->GetTimerElapsed() > 0.0f) section->ClearTimer();
        }
    // Before version 5 the stored height is not used: with a base offset of 0.8 the elevator is
    // put at y = -0.8, while x and z stay. This has to follow the reading of the offset.
    if (v <= 4) SetPosition(GetX(), -m_fBaseOffset, GetZ());
    SerializeExtraObjects(ar);
    // Whatever version was read, the next save writes the current layout and must carry its
    // number.
    m_nElevator3Version = kRecordVersion;
    // The sections were stored straight into the table, so the bounds are opened fully; otherwise
    // the rebuild could miss some of them.
    m_nUsedRows = kRows;
    m_nUsedColumns = kColumns;
    // Remembering the geometry as read lets the first apply without a change keep the floor count
    // from the file.
    for (int i = 0; i < 3; ++i) m_fFloorGeometry[i] = i == 0 ? m_fCraneHeight : i == 1 ? m_fSupportThickness : m_fMarkSpace;
}
