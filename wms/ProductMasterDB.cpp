#include "wms/ProductMasterDB.h"

#include <unordered_set>

#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "wms/OwnedRecords.h"

KX_IMPLEMENT_SERIAL(CProductMasterDB, CObject, VERSIONABLE_SCHEMA | 1)

void CProductMasterDB::Clear() {
    std::unordered_set<const CObject*> deleted;
    DeleteStoreMap(m_mapProducts, deleted);
    // The default product is one of the map's records; one the map did not hold is its own.
    if (m_pDefault && !deleted.count(m_pDefault)) delete m_pDefault;
    m_pDefault = nullptr;
    m_bLoaded = 0;
}

void CProductMasterDB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(2) << int32_t(m_bLoaded);
        ar.WriteObject(m_pDefault);
        SerializeStringToObMap(ar, m_mapProducts);
        return;
    }
    int32_t version;
    ar >> version >> m_bLoaded;
    std::unordered_set<const CObject*> mine;
    if (version > 1) m_pDefault = ReadStoreRecord(ar, mine);
    ReadStoreMap(ar, m_mapProducts, mine);
    m_nVersion = 2;
}
