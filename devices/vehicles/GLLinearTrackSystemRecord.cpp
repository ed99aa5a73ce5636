// The shuttle warehouse's record after the element's: version 14, read back to version 1.
#include <algorithm>
#include <cstdint>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ArchiveReads.h"

// Saves and restores the shuttle warehouse as one versioned record that follows the base class's
// own data. WriteRecord puts out the newest layout, while ReadRecord takes the version number
// first and uses it to decide which fields are in the stream. The archive has no field names, so
// both methods must handle the same fields in the same order, with the same widths. After the last
// field, the reader checks the counts, normalises the layout and rebuilds the rack from it.
void CGLLinearTrackSystem::Serialize(CArchive& ar) {
    CPradolAutoWH::Serialize(ar);
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CGLLinearTrackSystem::WriteRecord(CArchive& ar) {
    // Saving makes the object count as current too: after a save, the loaded version no longer
    // tells which older record it came from.
    m_nClassVersion = kRecordVersion;
    m_nLoadedVersion = kRecordVersion;
    ar << int32_t(kRecordVersion);
    // Writes the full level range, used or not, so the reader needs no count. The two legacy
    // columns keep their place in the stream although current records carry the stations in the
    // port table further down.
    for (int i = 0; i < kMaxLevels; ++i) {
        ar.WriteObject(m_pLegacyStation1[size_t(i)]);
        ar.WriteObject(m_pLegacyStation2[size_t(i)]);
        ar.WriteObject(m_pLevelTrack[size_t(i)]);
    }
    ar << GetSpeed() << m_fReserved1 << m_fReserved2 << m_fCellHeight << m_fCellLength << m_fCellWidth;
    for (float f : {m_fRackSeparation, m_fRack1stLevelHeight, m_fBarDiameter, m_fDoryLength, m_fDoryHeight,
                    m_fDoryWidth, m_fDoryPlatformLength, m_fRailLength, m_fRailWidth, m_fRailBarHeight,
                    m_fRailBarWidth, m_fRailPosition, m_fRailLevelPosition, m_fShippingStartTime, m_fShippingInterval,
                    m_fDoryTakeTime, m_fDoryPutTime, m_fShippingTimer, m_fReserved3})
        ar << f;
    for (int n : {m_nSpanCount, m_nSpanCellCount, m_nLevelCount, m_nBayCount, m_nBankCount}) ar << int32_t(n);
    SerializeObList(ar, m_lstShippingRack1, RUNTIME_CLASS(CGLElement));
    SerializeObList(ar, m_lstShippingRack2, RUNTIME_CLASS(CGLElement));
    SerializeMessageList(ar, m_lstReportSubscriptions);
    SerializeMessageList(ar, m_lstUpdateSubscriptions);
    for (int kind : m_nPortKind) ar << int32_t(kind);
    for (const auto& port : m_pStation)
        for (int i = 0; i < kMaxLevels; ++i) ar.WriteObject(port[size_t(i)]);
    for (int i = 0; i < kMaxLevels; ++i) ar.WriteObject(m_pServingTrack[size_t(i)]);
    for (int p = 0; p < kPortCount; ++p)
        ar << int32_t(m_nPortBank[size_t(p)]) << int32_t(m_nPortSpan[size_t(p)]) << int32_t(m_nPortSpanSide[size_t(p)]);
    // From here on the fields stand in the order in which versions added them. A new field belongs
    // after the last one, with a higher kRecordVersion and its own version test in ReadRecord; put
    // anywhere else, it would shift what follows it in existing records.
    ar << int32_t(m_bAutoMode);
    SerializeOwnedObList(ar, m_lstPendingJobs, RUNTIME_CLASS(CMessage));
    for (int buffer : m_nPortBuffer) ar << int32_t(buffer);
    ar << m_strJobArea << int32_t(m_nBankStartNumber);
    ar << int32_t(m_nRelocationMode);
    ar << int32_t(m_nLocationCode) << int32_t(m_nLocationFlags);
    ar << int32_t(m_nStoringLogic);
    ar << int32_t(m_nShipOrderMode);
    for (CObList& queue : m_lstExitQueue) SerializeObList(ar, queue, RUNTIME_CLASS(CGLElement));
}

void CGLLinearTrackSystem::ReadRecord(CArchive& ar) {
    const int v = ReadRecordInt(ar);
    m_nLoadedVersion = v;
    // The object is treated as current once read; m_nLoadedVersion alone remembers the version
    // found in the record.
    m_nClassVersion = kRecordVersion;
    // Records before version 8 hold fewer levels per table. This count applies to the station
    // columns, the port table and the serving tracks alike; a wrong one would misalign the rest of
    // the read.
    const int n = v >= 8 ? kMaxLevels : kLegacyLevels;
    // The tables are cleared over their full length because an older record fills just the first n
    // levels, and the rest would otherwise keep pointers from before the read.
    m_pLegacyStation1.fill(nullptr);
    m_pLegacyStation2.fill(nullptr);
    m_pLevelTrack.fill(nullptr);
    m_pServingTrack.fill(nullptr);
    for (auto& port : m_pStation) port.fill(nullptr);
    for (int i = 0; i < n; ++i) {
        m_pLegacyStation1[size_t(i)] = ar.ReadObjectOf<CGLElement>();
        m_pLegacyStation2[size_t(i)] = ar.ReadObjectOf<CGLElement>();
        m_pLevelTrack[size_t(i)] = ar.ReadObjectOf<CGLLinearTrack>();
    }
    SetSpeed(ReadRecordFloat(ar));
    for (float* f : {&m_fReserved1, &m_fReserved2, &m_fCellHeight, &m_fCellLength, &m_fCellWidth})
        *f = ReadRecordFloat(ar);
    if (v <= 6) {
        // The stream order is red, blue, green, unlike the argument order of SetColor1. Separate
        // declarations also fix the order of the reads, which function arguments would not.
        const float red = ReadRecordFloat(ar), blue = ReadRecordFloat(ar), green = ReadRecordFloat(ar);
        SetColor1(red, green, blue);
    }
    for (float* f : {&m_fRackSeparation, &m_fRack1stLevelHeight, &m_fBarDiameter, &m_fDoryLength, &m_fDoryHeight,
                     &m_fDoryWidth, &m_fDoryPlatformLength, &m_fRailLength, &m_fRailWidth, &m_fRailBarHeight,
                     &m_fRailBarWidth, &m_fRailPosition, &m_fRailLevelPosition, &m_fShippingStartTime,
                     &m_fShippingInterval, &m_fDoryTakeTime, &m_fDoryPutTime, &m_fShippingTimer, &m_fReserved3})
        *f = ReadRecordFloat(ar);
    for (int* i : {&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount, &m_nBayCount, &m_nBankCount})
        *i = ReadRecordInt(ar);
    m_lstShippingRack1.RemoveAll();
    m_lstShippingRack2.RemoveAll();
    SerializeObList(ar, m_lstShippingRack1, RUNTIME_CLASS(CGLElement));
    SerializeObList(ar, m_lstShippingRack2, RUNTIME_CLASS(CGLElement));
    DeleteMessages();
    SerializeMessageList(ar, m_lstReportSubscriptions);
    SerializeMessageList(ar, m_lstUpdateSubscriptions);
    if (v >= 3) {
        for (int& kind : m_nPortKind) kind = ReadRecordInt(ar);
        for (auto& port : m_pStation)
            for (int i = 0; i < n; ++i) port[size_t(i)] = ar.ReadObjectOf<CGLElement>();
        for (int i = 0; i < n; ++i) m_pServingTrack[size_t(i)] = ar.ReadObjectOf<CGLLinearTrack>();
        // The legacy columns had to be read to move past them, but from version 3 the port table
        // is the source of the stations, so their values are dropped.
        m_pLegacyStation1.fill(nullptr);
        m_pLegacyStation2.fill(nullptr);
    } else {
        // The two station columns of the oldest records are ports 1 and 2.
        for (int i = 0; i < kMaxLevels; ++i) {
            m_pStation[0][size_t(i)] = m_pLegacyStation1[size_t(i)];
            m_pStation[1][size_t(i)] = m_pLegacyStation2[size_t(i)];
        }
        m_pLegacyStation1.fill(nullptr);
        m_pLegacyStation2.fill(nullptr);
        // Records of versions 1 and 2 hold no serving tracks, so that table is derived here, after
        // the stations have been moved into their ports.
        RebuildServingTable();
    }
    if (v >= 4)
        for (int p = 0; p < kPortCount; ++p) {
            m_nPortBank[size_t(p)] = ReadRecordInt(ar);
            m_nPortSpan[size_t(p)] = ReadRecordInt(ar);
            m_nPortSpanSide[size_t(p)] = ReadRecordInt(ar);
        }
    // Each test below matches the version that introduced the field. For an older record the read
    // is skipped and ReadRecord leaves the member as it was.
    if (v >= 5) m_bAutoMode = ReadRecordInt(ar);
    if (v >= 6) SerializeOwnedObList(ar, m_lstPendingJobs, RUNTIME_CLASS(CMessage));
    if (v >= 9)
        for (int& buffer : m_nPortBuffer) buffer = ReadRecordInt(ar);
    if (v >= 10) {
        m_strJobArea = ReadRecordText(ar);
        m_nBankStartNumber = ReadRecordInt(ar);
    }
    if (v >= 11) m_nRelocationMode = ReadRecordInt(ar);
    if (v >= 12) {
        m_nLocationCode = ReadRecordInt(ar);
        m_nLocationFlags = ReadRecordInt(ar);
    }
    if (v >= 13) m_nStoringLogic = ReadRecordInt(ar);
    if (v >= 14) {
        m_nShipOrderMode = ReadRecordInt(ar);
        for (CObList& queue : m_lstExitQueue) {
            queue.RemoveAll();
            SerializeObList(ar, queue, RUNTIME_CLASS(CGLElement));
        }
    }
    // The counts index tables of 60 levels and size the racks: a record that holds others (damaged,
    // or edited outside) is brought into range before the racks are made.
    // The record's own counts are checked first: bringing them into range takes none beyond it.
    for (int count : {m_nSpanCount, m_nSpanCellCount}) CheckRecordCount(count, kMaxStorageCount, "linear track span count");
    // The product is formed in 64 bits because its leading factor is int64_t, so large counts
    // cannot overflow before the check. Counts below 1 weigh as 1 and levels are held to
    // kMaxLevels: 10 spans of 8 cells on 5 levels give 2 * 10 * 8 * 5 = 800 cells.
    CheckRecordCount(int64_t(2) * std::max(m_nSpanCount, 1) * std::max(m_nSpanCellCount, 1) *
                         std::clamp(m_nLevelCount, 1, kMaxLevels),
                     kMaxStorageCells, "linear track cell count");
    // Must come before RebuildRack, which builds from the counts that this call brings into range.
    NormaliseLayout();
    RebuildRack();
}
