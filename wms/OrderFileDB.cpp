#include "wms/OrderFileDB.h"

#include "core/doc/KorvexDoc.h"

#include <unordered_set>

#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/OwnedRecords.h"

KX_IMPLEMENT_SERIAL(COrderFileDB, CDocumentData, VERSIONABLE_SCHEMA | 1)

void COrderFileDB::Clear() {
    m_assortReports.clear();
    std::unordered_set<const CObject*> deleted;
    DeleteStoreMap(m_mapOrderInfos, deleted);
    DeleteStoreMap(m_mapSummaries, deleted);
    // The purpose lists refer to the order infos of the map; a list entry the map did not hold (a
    // damaged file) is the list's alone.
    for (CObList* list : {&m_listInitialize, &m_listArrival, &m_listShipment, &m_listInventory, &m_listOption}) {
        for (CObject* o : *list)
            if (o && deleted.insert(o).second) delete o;
        list->RemoveAll();
    }
}

COrderInfo* COrderFileDB::FindOrderInfo(const CString& path) const {
    CObject* info = nullptr;
    if (!m_mapOrderInfos.Lookup(path, info)) return nullptr;
    return DynamicDownCast<COrderInfo>(info);
}

BOOL COrderFileDB::FindProcessCode(const CString& id, CString& processCode) const {
    for (POSITION pos = m_mapOrderInfos.GetStartPosition(); pos;) {
        CString path;
        CObject* object = nullptr;
        m_mapOrderInfos.GetNextAssoc(pos, path, object);
        auto* info = DynamicDownCast<COrderInfo>(object);
        if (info && info->GetID() == id) {
            processCode = info->GetProcessCode();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL COrderFileDB::AddOrderInfo(const CString& path, COrderInfo* info) {
    if (!info || path.IsEmpty() || m_mapOrderInfos.Contains(path)) return FALSE;
    info->SetFilePath(path);
    m_mapOrderInfos.SetAt(path, info);
    return TRUE;
}

const CObList* COrderFileDB::FindOrderLines(const CString& batchId, const CString& barcode) const {
    POSITION pos = m_mapOrderInfos.GetStartPosition();
    while (pos) {
        CString path;
        CObject* o = nullptr;
        m_mapOrderInfos.GetNextAssoc(pos, path, o);
        auto* info = DynamicDownCast<COrderInfo>(o);
        if (!info || (!batchId.IsEmpty() && info->GetID() != batchId)) continue;
        for (int i = 0; i < COrderInfo::kSectionListCount; ++i)
            for (CObject* s : info->GetSectionList(i))
                if (auto* section = DynamicDownCast<COrderSection>(s))
                    if (const CObList* lines = section->GetOrderLines(barcode)) return lines;
    }
    return nullptr;
}

namespace {
void ReadList(CArchive& ar, CObList& list, std::unordered_set<const CObject*>& mine) {
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    while (n--) list.AddTail(ReadStoreRecord(ar, mine));
}
} // namespace

void COrderFileDB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        SerializeObList(ar, m_listArrival);
        SerializeStringToObMap(ar, m_mapSummaries);
        SerializeStringToObMap(ar, m_mapOrderInfos);
        SerializeObList(ar, m_listInitialize);
        SerializeObList(ar, m_listInventory);
        SerializeObList(ar, m_listOption);
        SerializeObList(ar, m_listShipment);
        return;
    }
    int32_t version;
    ar >> version;
    std::unordered_set<const CObject*> mine;
    ReadList(ar, m_listArrival, mine);
    ReadStoreMap(ar, m_mapSummaries, mine);
    ReadStoreMap(ar, m_mapOrderInfos, mine);
    ReadList(ar, m_listInitialize, mine);
    ReadList(ar, m_listInventory, mine);
    ReadList(ar, m_listOption, mine);
    ReadList(ar, m_listShipment, mine);
}

COrderFileDB* CKorvexDoc::GetOrderFileDB() const { return static_cast<COrderFileDB*>(m_pOrderFileDB); }
