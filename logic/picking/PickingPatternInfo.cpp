/*
 * Keeps the settings of one picking pattern, with defaults, copying and archiving. ColumnAt gives
 * the fifteen column fields a fixed order, and CopyFrom and Serialize both loop over it. The ten
 * sections copy and archive themselves through their own methods.
 */
#include "logic/picking/PickingPatternInfo.h"

#include <cstdint>

#include "fw/Archive.h"

// Serialize writes its own layout version into the data, apart from this schema number.
KX_IMPLEMENT_SERIAL(CPickingPatternInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CPickingPatternInfo::Init() {
    m_nMultiJob = 0;
    m_strPatternID = m_strComment = "";
    m_nProcessUnit = m_nBatchStart = 0;
    m_bLocationAIsTMArea = m_bLocationBIsTMArea = m_bItemIsTMJobRequest = 0;
    m_nTMJobRequestItem = 0;
    // Column numbers count from 1. The defaults use each of 1 to 18 once except 6, 7 and 8, which
    // no field here claims, and 18 is also the default item count. The sections are not reset by
    // this method.
    m_nColID = 1;
    m_nColBunkiCode = 2;
    m_nColShiwakeCode = 3;
    m_nColRenzokuSagyouKubun = 5;
    m_nColLocationA = 4;
    m_nColLocationB = 15;
    m_nColSagyouKubun1 = 12;
    m_nColSagyouKubun2 = 13;
    m_nColSagyouKubun3 = 14;
    m_nColLocationAOrder = 17;
    m_nColLocationBOrder = 18;
    m_nColSyouhinCode = 9;
    m_nColBaraCount = 10;
    m_nColOuterCount = 11;
    m_nColSyuukeiKubun = 16;
    m_nItemMaxCount = 18;
    m_nBatchEnd = 0;
    m_nDataVersion = 2;
}

// This order is part of the archive format, and the definition page lists its fields in the same
// one. Inserting a field in the middle would shift the columns of patterns already stored.
int* CPickingPatternInfo::ColumnAt(int index) {
    int* const columns[kColumnCount] = {
        &m_nColID,           &m_nColBunkiCode,      &m_nColShiwakeCode,    &m_nColRenzokuSagyouKubun,
        &m_nColLocationA,    &m_nColLocationB,      &m_nColSagyouKubun1,   &m_nColSagyouKubun2,
        &m_nColSagyouKubun3, &m_nColLocationAOrder, &m_nColLocationBOrder, &m_nColSyouhinCode,
        &m_nColBaraCount,    &m_nColOuterCount,     &m_nColSyuukeiKubun};
    // An index outside 0 to 14 gives null, so callers other than the bounded loops must test the
    // result.
    return index >= 0 && index < kColumnCount ? columns[index] : nullptr;
}

CPickingPatternInfo& CPickingPatternInfo::CopyFrom(const CPickingPatternInfo& other) {
    // Resets first, so that the data version, which is not copied, ends at 2.
    Init();
    m_strPatternID = other.m_strPatternID;
    m_strComment = other.m_strComment;
    m_nProcessUnit = other.m_nProcessUnit;
    m_nBatchStart = other.m_nBatchStart;
    m_bLocationAIsTMArea = other.m_bLocationAIsTMArea;
    m_bLocationBIsTMArea = other.m_bLocationBIsTMArea;
    m_bItemIsTMJobRequest = other.m_bItemIsTMJobRequest;
    m_nTMJobRequestItem = other.m_nTMJobRequestItem;
    for (int i = 0; i < kColumnCount; ++i) *ColumnAt(i) = *other.ColumnAt(i);
    for (int i = 0; i < kSectionCount; ++i) m_Sections[i].CopyFrom(other.m_Sections[i]);
    m_nItemMaxCount = other.m_nItemMaxCount;
    m_nMultiJob = other.m_nMultiJob;
    m_nBatchEnd = other.m_nBatchEnd;
    return *this;
}

void CPickingPatternInfo::Serialize(CArchive& ar) {
    // One list of pointers drives both storing and loading, which keeps the six settings in the
    // same order each way.
    int* const settings[] = {&m_nProcessUnit,       &m_nBatchStart,         &m_bLocationAIsTMArea,
                             &m_bLocationBIsTMArea, &m_bItemIsTMJobRequest, &m_nTMJobRequestItem};
    if (ar.IsStoring()) {
        ar << int32_t(2) << m_strPatternID << m_strComment;
        for (int* v : settings) ar << int32_t(*v);
        for (int i = 0; i < kColumnCount; ++i) ar << int32_t(*ColumnAt(i));
        for (CPickingPatternSectionInfo& section : m_Sections) section.Serialize(ar);
        ar << int32_t(m_nItemMaxCount) << int32_t(m_nMultiJob) << int32_t(m_nBatchEnd);
        return;
    }
    // Reads the 32 bits that storing wrote, then widens or copies them into the int field.
    auto readInt = [&ar](int& field) {
        int32_t v = 0;
        ar >> v;
        field = v;
    };
    int32_t version = 0;
    ar >> version >> m_strPatternID >> m_strComment;
    for (int* v : settings) readInt(*v);
    for (int i = 0; i < kColumnCount; ++i) readInt(*ColumnAt(i));
    for (CPickingPatternSectionInfo& section : m_Sections) section.Serialize(ar);
    readInt(m_nItemMaxCount);
    readInt(m_nMultiJob);
    // A version 1 record ends before this value; the field then keeps what it had, 0 after Init.
    if (version > 1) readInt(m_nBatchEnd);
}
