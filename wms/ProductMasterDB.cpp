#include "wms/ProductMasterDB.h"

#include "core/doc/KorvexDoc.h"

#include <unordered_set>

#include "core/GLElement.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "wms/OwnedRecords.h"
#include "wms/ProductMaster.h"

KX_IMPLEMENT_SERIAL(CProductMasterDB, CDocumentData, VERSIONABLE_SCHEMA | 1)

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

CProductMaster* CProductMasterDB::FindProductMaster(const CString& product) const {
    if (m_mapProducts.GetCount() == 0) return nullptr;
    CObject* record = nullptr;
    if (m_mapProducts.Lookup(product, record)) return DynamicDownCast<CProductMaster>(record);
    return DynamicDownCast<CProductMaster>(m_pDefault);
}

float CProductMasterDB::GetUnitTime(const CString& product, int unit, int withPenalty) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return 0.0f;
    float t = record->GetUnitTime(unit, 0);
    if (withPenalty > 0) t += record->GetUnitTime(unit, 2);
    return t;
}

int CProductMasterDB::ApplyUnitAppearance(const CString& product, int unit, CGLElement* element) const {
    if (product.IsEmpty() || !element) return 0;
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return 0;
    float red = 0, green = 0, blue = 0, length = 0, width = 0, height = 0;
    record->GetUnitColor(unit, red, green, blue);
    element->SetColor1(red, green, blue);
    record->GetUnitSize(unit, length, width, height);
    element->SetDimensions(length, width, height);
    return 1;
}

BOOL CProductMasterDB::AddProductMaster(const CString& product, CProductMaster* record) {
    if (!record || product.IsEmpty() || m_mapProducts.Contains(product)) return FALSE;
    m_mapProducts.SetAt(product, record);
    return TRUE;
}

CGLBoxOfCarton* CProductMasterDB::CreateCarton(const CString& product, CKorvexDoc* document) const {
    const CProductMaster* record = FindProductMaster(product);
    CKorvexDoc* doc = document ? document : m_pDocument;
    if (!record || !doc) return nullptr;
    CString name;
    const int number = doc->MakeUniqueName("BOX_OF_CARTON_", name);
    auto* carton = new CGLBoxOfCarton;
    carton->SetDeviceNameEx(name, FALSE);
    carton->SetElementNumberOnly(number);
    carton->SetBarcode("UnKnown");
    carton->SetDocument(doc);
    carton->SetFromProductMaster(*record);
    carton->SetProductCode(product);
    carton->GetPackUnitInfo(CGLBoxOfCarton::UNIT_BARA);
    return carton;
}

double CProductMasterDB::GetUnitValue(const CString& product, int unit) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record || unit < 0 || unit > 2) return 0.0;
    return record->GetUnitVolume(unit);
}

BOOL CProductMasterDB::GetFirstSize(const CString& product, float& length, float& width, float& height) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return FALSE;
    record->GetUnitSize(0, length, width, height);
    return TRUE;
}

int CProductMasterDB::GetUnitQuantity(const CString& product, const CString& style) const {
    CString unit = style;
    unit.MakeLower();
    const int index = unit == "bara" ? 0 : unit == "inner" ? 1 : unit == "outer" ? 2 : -1;
    CObject* record = nullptr;
    if (index < 0 || !m_mapProducts.Lookup(product, record)) return 0;
    auto* master = DynamicDownCast<CProductMaster>(record);
    return master ? master->GetUnitCount(index) : 0;
}

BOOL CProductMasterDB::GetProductName(const CString& product, CString& name) const {
    CObject* record = nullptr;
    if (!m_mapProducts.Lookup(product, record)) return FALSE;
    // The product's name is the text its record keeps (its category).
    auto* master = DynamicDownCast<CProductMaster>(record);
    name = master ? master->GetCategory() : CString();
    return TRUE;
}

CProductMasterDB* CKorvexDoc::GetProductMasterDB() const { return static_cast<CProductMasterDB*>(m_pProductMasterDB); }

void CProductMasterDB::MakePalletItems(CGLElement* /*pallet*/, const CString& /*barcode*/,
                                       const CString& /*sequenceId*/, CObList* /*out*/) const {}
