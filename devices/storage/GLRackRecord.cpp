// The rack's record in the model file (version 21; older versions read with what they held) and
// what it writes of its barrier when it is copied with its connections.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "devices/loads/RecordLayout.h"
#include "devices/storage/GLRack.h"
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

// One side table of the cells: count, then per cell its records as a list object, or none.
template <class Record>
void SerializeSideTable(CArchive& ar, std::map<std::pair<int, int>, std::vector<std::unique_ptr<Record>>>& table,
                        int& enabled, int cells, const std::function<std::pair<int, int>(int)>& cellOf) {
    if (ar.IsStoring()) {
        const int n = enabled ? cells : 0;
        ar.WriteCount(uint32_t(n));
        for (int i = 0; i < n; ++i) {
            auto it = table.find(cellOf(i));
            if (it == table.end() || it->second.empty()) {
                ar.WriteObject(nullptr);
                continue;
            }
            auto* list = new CObListObject;
            ar.KeepObject(list);  // its address must stay unique while the archive lives
            for (auto& record : it->second) list->m_objects.AddTail(record.get());
            ar.WriteObject(list);
        }
        return;
    }
    table.clear();
    const uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    enabled = n > 0 ? 1 : 0;
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CObListObject> list(static_cast<CObListObject*>(ar.ReadObject(RUNTIME_CLASS(CObListObject))));
        if (!list) continue;
        if (!ar.ClaimObject(list.get())) {
            list.release();
            CArchive::Throw(CArchiveException::badIndex, "cell record list owned twice");
        }
        auto& records = table[cellOf(int(i))];
        for (CObject* o : list->m_objects) {
            auto* record = DynamicDownCast<Record>(o);
            if (!record || !ar.ClaimObject(record)) CArchive::Throw(CArchiveException::badIndex, "bad cell record");
            records.push_back(std::unique_ptr<Record>(record));
        }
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
    int reserved = 0;
    RecordInt(ar, reserved);
    RecordInt(ar, m_nStartBay);
    RecordInt(ar, m_nStockKind);
    if (version > 1) RecordInt(ar, m_bBarrier);

    // The cells by cell index: face by face, level by level, bay by bay.
    const int levels = m_nLevelCount > 0 ? m_nLevelCount : 1;
    const int bays = m_nBayCount > 0 ? m_nBayCount : 1;
    auto cellOf = [this, levels, bays](int index) {
        const int rest = index % (levels * bays);
        return std::make_pair(m_nStartBay + rest % bays, rest / bays + 1);
    };
    auto faceOf = [levels, bays](int index) { return index / (levels * bays) + 1; };
    if (version > 2) {
        if (ar.IsStoring()) {
            const int n = GetCellTableSize();
            ar << int32_t(n);
            for (int i = 0; i < n; ++i) {
                const auto [bay, level] = cellOf(i);
                CObList* list = faceOf(i) == 1 ? GetCellList(bay, level) : nullptr;
                ar << int32_t(list ? 1 : 0);
                if (list) SerializeObList(ar, *list);
            }
        } else {
            m_cellLoads.clear();
            const int n = ReadRecordInt(ar);
            if (n < 0) CArchive::Throw(CArchiveException::badCount, "negative cell count");
            ar.CheckCount(uint64_t(n), 4);
            for (int i = 0; i < n; ++i) {
                if (ReadRecordInt(ar) != 1) continue;
                CObList loads;
                SerializeObList(ar, loads, RUNTIME_CLASS(CGLElement));
                // Only the first face keeps cells of its own; loads recorded for another face stay
                // document elements outside the rack.
                if (faceOf(i) != 1) continue;
                const auto [bay, level] = cellOf(i);
                CObList& cell = CellLoads(bay, level);
                for (CObject* o : loads) cell.AddTail(o);
            }
        }
    }
    if (version > 3) m_localMatrix.Serialize(ar);
    if (version > 4) {
        CIntArray flags;
        if (ar.IsStoring()) {
            const int n = GetCellTableSize();
            flags.SetSize(n);
            for (int i = 0; i < n; ++i) {
                const auto [bay, level] = cellOf(i);
                flags[i] = faceOf(i) == 1 ? GetCellFlag(bay, level) : 0;
            }
        }
        SerializeValueArray(ar, flags);
        if (ar.IsLoading()) {
            m_cellFlags.clear();
            for (int i = 0; i < flags.GetSize(); ++i) {
                if (faceOf(i) != 1 || flags[i] == 0) continue;
                const auto [bay, level] = cellOf(i);
                m_cellFlags[{bay, level}] = flags[i];
            }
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
    if (version > 11) SerializeSideTable(ar, m_virtualStock, m_bVirtualStockTable, GetCellTableSize(), cellOf);
    if (version > 12) SerializeSideTable(ar, m_missingProducts, m_bMissingProductTable, GetCellTableSize(), cellOf);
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
    if (version < 17) ComputeEndLamps();
    // A record without lamps: every cell's lamp is off.
    if (version < 10) SetRackColor(m_afLampOffColor[0], m_afLampOffColor[1], m_afLampOffColor[2]);
    m_nNextCell = 0;
    m_bLampTableReported = 0;
}

CGLRack::OwnedObjects::~OwnedObjects() {
    for (CObject* o : list) delete o;
}
