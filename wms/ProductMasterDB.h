#pragma once
// The model's product master: product records by product name (owned) and a default product.
// Written into the model file.
#include "fw/Object.h"
#include "fw/StringMap.h"

class CKorvexDoc;

class CProductMasterDB : public CObject {
    KX_DECLARE_SERIAL(CProductMasterDB)
public:
    CProductMasterDB() { Init(); }
    ~CProductMasterDB() override { Clear(); }
    CProductMasterDB(const CProductMasterDB&) = delete;
    CProductMasterDB& operator=(const CProductMasterDB&) = delete;

    // Version (2), loaded flag, default product reference, then the product map. Reading takes
    // the default product only from version 2 on; the version stays 2.
    void Serialize(CArchive& ar) override;

    void Init() { m_nVersion = 2; m_bLoaded = 0; m_pDefault = nullptr; m_pDocument = nullptr; }
    void SetDocument(CKorvexDoc* doc) { m_pDocument = doc; }
    // Deletes every record; no default product; loaded flag 0.
    void Clear();
    void Reset() { m_bLoaded = 0; Clear(); }
    int GetProductCount() const { return m_mapProducts.GetCount(); }
    int IsLoaded() const { return m_bLoaded; }

private:
    int m_nVersion = 2;
    CMapStringToOb m_mapProducts{10};
    CObject* m_pDefault = nullptr;
    int m_bLoaded = 0;
    CKorvexDoc* m_pDocument = nullptr;
};
