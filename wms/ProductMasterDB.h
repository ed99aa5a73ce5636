#pragma once
// The model's product master: product records by product name (owned) and a default product.
// Written into the model file.
#include "core/doc/DocumentData.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CGLBoxOfCarton;
class CGLElement;
class CKorvexDoc;
class CProductMaster;

class CProductMasterDB : public CDocumentData {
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
    void SetDocument(CKorvexDoc* doc) override { m_pDocument = doc; }
    void OnModelReset() override { Reset(); }
    // Deletes every record; no default product; loaded flag 0.
    void Clear();
    void Reset() { m_bLoaded = 0; Clear(); }
    int GetProductCount() const { return m_mapProducts.GetCount(); }
    int IsLoaded() const { return m_bLoaded; }

    // The product's record, else the default product, else null (at once when no product is held).
    CProductMaster* FindProductMaster(const CString& product) const;
    // Gives the element the colour (as its colour 1) and then the size of the product's pack unit
    // (0 bara, 1 inner, 2 outer). 0, and nothing changed, for an empty product name or a product
    // without a record.
    int ApplyUnitAppearance(const CString& product, int unit, CGLElement* element) const;
    // Keeps the record under the product name (owned); refused (0, the record stays the caller's)
    // for an empty name or one already held. Stands in for reading a product master file until
    // the file reader exists.
    BOOL AddProductMaster(const CString& product, CProductMaster* record);

    // ---- Least form of the product look-ups that the loads make (the full master comes with the
    // product master files) ----
    // A new carton of the product, named "BOX_OF_CARTON_" with the document's next number (also its
    // running number), barcode "UnKnown", its pack units sized and coloured from the product's
    // record, in the BARA unit; the document is set but the carton is not entered in its lists.
    // Null for a product the master does not know (or without a document). A given document names
    // and holds the carton in place of the master's own.
    CGLBoxOfCarton* CreateCarton(const CString& product, CKorvexDoc* document = nullptr) const;
    // The record's value per piece of the pack unit (0 bara, 1 inner, 2 outer): its unit volume.
    // 0 for a product the master does not know.
    double GetUnitValue(const CString& product, int unit) const;
    // The pick time of the product's pack unit (0 bara, 1 inner, 2 outer), with its penalty time
    // added when withPenalty > 0; 0 for a product the master does not know.
    float GetUnitTime(const CString& product, int unit, int withPenalty) const;
    // The product's first size entry (its loose-piece unit): length, width and height. FALSE, and
    // the outputs unchanged, when the master finds no record for the product.
    BOOL GetFirstSize(const CString& product, float& length, float& width, float& height) const;
    // The quantity per unit of the style ("bara", "inner" or "outer", any case) of the product the
    // master holds under that name; 0 for another product or style.
    int GetUnitQuantity(const CString& product, const CString& style) const;
    // The product's name (its record's category text); FALSE for a product the master does not hold.
    BOOL GetProductName(const CString& product, CString& name) const;

private:
    int m_nVersion = 2;
    CMapStringToOb m_mapProducts{10};
    CObject* m_pDefault = nullptr;
    int m_bLoaded = 0;
    CKorvexDoc* m_pDocument = nullptr;

    // ---- The items a pallet's product data describe ----
public:
    // Appends to the list the new load elements (cartons) that the product data of the pallet (a
    // pallet or a pallet of loose goods) with that barcode and sequence id describe; the caller
    // owns them. The master adds none until it reads product data of pallets.
    void MakePalletItems(CGLElement* pallet, const CString& barcode, const CString& sequenceId, CObList* out) const;
};
