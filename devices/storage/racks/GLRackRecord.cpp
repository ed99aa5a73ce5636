// The rack's record in the model file (version 21; older versions read with what they held) and
// what it writes of its barrier when it is copied with its connections.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ObListObject.h"

namespace {
// The element's write mask while it is written as part of a copied set with its connections.
constexpr int kCopyWithLinksMask = 0x200;

void RecordDouble(CArchive& ar, double& value) {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
}

void RecordColor(CArchive& ar, float rgb[3]) {
    for (int c = 0; c < 3; ++c) RecordFloat(ar, rgb[c]);
}

// One side table of the cells: count (0 without the table), then per cell its records as a list
// object, or none.
template <class Record>
void SerializeSideTable(CArchive& ar, std::vector<std::unique_ptr<std::vector<std::unique_ptr<Record>>>>& table,
                        int cells) {
    if (ar.IsStoring()) {
        const int n = table.empty() ? 0 : cells;
        ar.WriteCount(uint32_t(n));
        for (int i = 0; i < n; ++i) {
            auto* records = size_t(i) < table.size() ? table[size_t(i)].get() : nullptr;
            if (!records || records->empty()) {
                ar.WriteObject(nullptr);
                continue;
            }
            auto* list = new CObListObject;
            ar.KeepObject(list);  // its address must stay unique while the archive lives
            for (auto& record : *records) list->m_objects.AddTail(record.get());
            ar.WriteObject(list);
        }
        return;
    }
    const uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    table.clear();
    table.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        CObListObject* list = nullptr;
        {
            // A list whose read breaks off leaves the records it read here: those no other owner
            // took go with it.
            CObListObject::FailedReadTaker taker;
            try {
                list = static_cast<CObListObject*>(ar.ReadObject(RUNTIME_CLASS(CObListObject)));
            } catch (...) {
                CObListObject::DeleteUntaken(ar, taker.m_objects, RUNTIME_CLASS(Record));
                throw;
            }
        }
        if (!list) continue;
        if (!ar.ClaimObject(list)) CArchive::Throw(CArchiveException::badIndex, "cell record list owned twice");
        // The list object read is the archive's to delete, as on the writing side: while the archive
        // lives no later list can take its address, which its claims and back-references know it by.
        ar.KeepObject(list);
        auto records = std::make_unique<std::vector<std::unique_ptr<Record>>>();
        for (CObject* o : list->m_objects) {
            auto* record = DynamicDownCast<Record>(o);
            if (!record || !ar.ClaimObject(record)) {
                // The records the list did not hand on go (those taken stay with their owner).
                CObListObject::DeleteUntaken(ar, list->m_objects, RUNTIME_CLASS(Record));
                CArchive::Throw(CArchiveException::badIndex, "bad cell record");
            }
            records->push_back(std::unique_ptr<Record>(record));
        }
        table[i] = std::move(records);
    }
}
} // namespace

void CGLRack::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    m_pCopiedBarrier = m_pBarrierElement && subset && subset->Find(m_pBarrierElement) ? m_pBarrierElement : nullptr;
}

void CGLRack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    int version = kRackVersion;
    if (ar.IsStoring()) {
        m_nRackVersion = kRackVersion;
        ar << int32_t(m_nRackVersion);
    } else {
        version = ReadRecordInt(ar);
        m_nRackVersion = version;
    }
    for (float* f : {&m_fCellLength, &m_fCellHeight, &m_fCellWidth, &m_fRackSeparation, &m_fRackBarDiameter,
                     &m_fRack1stLevelHeight, &m_fRackCount})
        RecordFloat(ar, *f);
    for (int* i : {&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount, &m_nBayCount}) RecordInt(ar, *i);
    if (ar.IsLoading()) {
        for (int count : {m_nSpanCount, m_nSpanCellCount, m_nLevelCount, m_nBayCount})
            CheckRecordCount(count, kMaxStorageCount, "rack count");
        // The faces are a float count; the cell table holds bays x levels of each.
        const double cells = double(std::max(m_nBayCount, 0)) * std::max(m_nLevelCount, 0) * m_fRackCount;
        if (!(m_fRackCount <= float(kMaxStorageCount)) || !(cells <= double(kMaxStorageCells)))
            CArchive::Throw(CArchiveException::badCount,
                            FormatString("rack of %d bays, %d levels and %g faces", m_nBayCount, m_nLevelCount,
                                         double(m_fRackCount)).str());
    }
    int reserved = 0;
    RecordInt(ar, reserved);
    RecordInt(ar, m_nStartBay);
    RecordInt(ar, m_nStockKind);
    if (version > 1) RecordInt(ar, m_bBarrier);

    // The cells by cell index: face by face, level by level, bay by bay.
    if (version > 2) {
        if (ar.IsStoring()) {
            const int n = GetCellTableSize();
            ar << int32_t(n);
            for (int i = 0; i < n; ++i) {
                CObList* list = size_t(i) < m_aCells.size() ? m_aCells[size_t(i)].get() : nullptr;
                ar << int32_t(list ? 1 : 0);
                if (list) SerializeObList(ar, *list);
            }
        } else {
            const int n = ReadRecordInt(ar);
            if (n < 0) CArchive::Throw(CArchiveException::badCount, "negative cell count");
            ar.CheckCount(uint64_t(n), 4);
            ClearCells();
            m_aCells.resize(size_t(n));
            for (int i = 0; i < n; ++i) {
                if (ReadRecordInt(ar) != 1) continue;
                SerializeObList(ar, NewCellList(i), RUNTIME_CLASS(CGLElement));
            }
        }
    }
    if (version > 3) m_localMatrix.Serialize(ar);
    if (version > 4) {
        CIntArray flags;
        if (ar.IsStoring()) {
            const int n = GetCellTableSize();
            flags.SetSize(n);
            for (int i = 0; i < n; ++i) flags[i] = size_t(i) < m_anCellFlags.size() ? m_anCellFlags[size_t(i)] : 0;
        }
        SerializeValueArray(ar, flags);
        if (ar.IsLoading()) {
            m_anCellFlags.assign(m_aCells.size(), 0);
            for (int i = 0; i < flags.GetSize() && size_t(i) < m_anCellFlags.size(); ++i) m_anCellFlags[size_t(i)] = flags[i];
        }
    }
    if (version > 5) RecordInt(ar, m_bReverseCellOrder);
    if (version > 6) RecordFloat(ar, m_fRackInputPosition);
    if (version > 8) RecordInt(ar, m_nAutoPalletGeneration);
    if (version > 9) {
        RecordInt(ar, m_nLampMode);
        RecordColor(ar, m_afLampOffColor);
        int lamps = int(m_aCellLampColors.size() / 3);
        RecordInt(ar, lamps);
        if (ar.IsLoading()) {
            if (lamps < 0) CArchive::Throw(CArchiveException::badCount, "negative lamp count");
            ar.CheckCount(uint64_t(lamps), 12);
            m_aCellLampColors.assign(size_t(lamps) * 3, 0.0f);
        }
        for (float& component : m_aCellLampColors) RecordFloat(ar, component);
        RecordColor(ar, m_afLampColor);
    }
    if (version > 10) {
        RecordColor(ar, m_afPostColor1);
        RecordColor(ar, m_afPostColor2);
        RecordInt(ar, m_nDisplayOption);
    }
    if (version > 11) SerializeSideTable(ar, m_aVirtualStock, GetCellTableSize());
    if (version > 12) SerializeSideTable(ar, m_aMissingProducts, GetCellTableSize());
    if (version > 13) {
        SerializeValueArray(ar, m_afLevelLines);
        SerializeValueArray(ar, m_afSpanWidths);
        RecordInt(ar, m_bEditLevelHeights);
    }
    if (version > 14) RecordString(ar, m_strStreetGroup);
    if (version > 15) RecordInt(ar, m_bDisableMaxLevel);
    if (version > 16) {
        RecordDouble(ar, m_dEndLampHeight);
        RecordDouble(ar, m_dEndLampWidth);
        RecordDouble(ar, m_dEndLampElevation);
    }
    if (version > 17) RecordInt(ar, m_nStreetAccessLimit);
    if (version > 18) {
        if (ar.IsStoring()) {
            ar.WriteObject((m_nWriteMask & kCopyWithLinksMask) ? m_pCopiedBarrier : m_pBarrierElement);
        } else {
            m_pBarrierElement = ar.ReadObjectOf<CGLElement>();
        }
        RecordInt(ar, m_nForkAccessLimit);
    }
    if (version > 19) {
        RecordInt(ar, m_nLocationMasterValue1);
        RecordInt(ar, m_nLocationMasterValue2);
    }
    if (version > 20) SerializeValueArray(ar, m_afLevelHeights);
    if (ar.IsLoading()) {
        for (CObject* o : m_ownedObjects.list) delete o;
        m_ownedObjects.list.RemoveAll();
    }
    SerializeOwnedObList(ar, m_ownedObjects.list, RUNTIME_CLASS(CObject));
    if (ar.IsStoring()) return;

    if (version < 8) SetDisplayFlag2(1);
    if (version < 10) ResizeLampTable();
    ValidateParameters();
    RememberAppliedCounts();
    if (version < 14) {
        ComputeSpanWidths();
        ComputeLevelLinesFromHeights();
    }
    if (version < 17 && ComputesEndLampsOfOldRecords()) ComputeEndLamps();
    // A record without lamps: every cell's lamp is off.
    if (version < 10) SetRackColor(m_afLampOffColor[0], m_afLampOffColor[1], m_afLampOffColor[2]);
    m_nSearchCursor = 0;
    m_bLampTableReported = 0;
}

CGLRack::OwnedObjects::~OwnedObjects() {
    for (CObject* o : list) delete o;
}
