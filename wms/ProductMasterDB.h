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
class CGLPalletOfBara;
class CXmlNode;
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

    // Reads one product master file (XML) into the database; the records already held stay, also
    // those stored before a failure. FALSE after the reason's messages.
    BOOL LoadFile(const CString& path);
    // Keeps the record under the product name (owned; an empty name is a name too), replacing
    // nothing: a name already held is refused (FALSE, the record stays the caller's).
    BOOL SetProduct(const CString& product, CProductMaster* record);
    BOOL AddProductMaster(const CString& product, CProductMaster* record) { return SetProduct(product, record); }
    // The colour a product without its own colour gets, from the name's bytes in the system code
    // page taken as signed.
    static void MakeNameColor(const CString& product, float& red, float& green, float& blue);
    CProductMaster* GetDefaultProduct() const;

    // The product's record, else the default product, else null with a message (null at once and
    // silently when no product is held). Every look-up below goes through it.
    CProductMaster* FindProductMaster(const CString& product) const;
    // Gives the element the colour (as its colour 1) and then the size of the product's pack unit
    // (0 bara, 1 inner, 2 outer). 0, and nothing changed, for an empty product name or a product
    // without a record.
    int ApplyUnitAppearance(const CString& product, int unit, CGLElement* element) const;
    // A new carton of the product, named "BOX_OF_CARTON_" with the document's next number (also its
    // running number), barcode "UnKnown", its pack units sized and coloured from the product's
    // record, in the BARA unit; the document is set but the carton is not entered in its lists.
    // Null for a product without record (the number stays used) or without a document. A given
    // document names and holds the carton in place of the master's own.
    CGLBoxOfCarton* CreateCarton(const CString& product, CKorvexDoc* document = nullptr) const;
    // Pieces per pack unit (0 bara, 1 inner, 2 outer); 0 without record.
    int GetUnitCount(const CString& product, int unit) const;
    // Pieces per unit of the style "bara", "inner" or "outer" (any case); 0 for another style or
    // without record.
    int GetUnitCountByStyle(const CString& product, const CString& style) const;
    // The volume of one unit; 0 without record.
    float GetUnitVolume(const CString& product, int unit) const;
    // The pick (assort) time of the unit, with its penalty time added when withPenalty > 0; 0
    // without record.
    float GetUnitTime(const CString& product, int unit, int withPenalty) const;
    float GetUnitAssortTime(const CString& product, int unit, int withPenalty) const;
    // The check time of a carton (its pack unit) or of the product cartons of a pallet of loose
    // goods (only those of the filter's product when it is not empty), each unit's check time with
    // its penalty when withPenalty is non-zero; 0 for another load.
    float GetCheckTime(CGLElement* load, const CString& productFilter, int withPenalty) const;
    // The product's first size entry (its loose-piece unit): length, width and height. FALSE, and
    // the outputs unchanged, without record.
    BOOL GetFirstSize(const CString& product, float& length, float& width, float& height) const;
    // The product's name (its record's category text); FALSE without record (out unchanged).
    BOOL GetProductName(const CString& product, CString& name) const;

    // Appends to out the cartons of the order list (the order file database's lines), each unit
    // of a line carrying the line's texts; stops with a message when the pallet's stock falls short.
    void CreateOrderCartons(CGLElement* pallet, const CString& orderID, const CString& listID, CObList* out) const;
    // The same, taking the units out of the pallet of loose goods instead of making them.
    void CreateOrderLoads(CGLPalletOfBara* pallet, const CString& orderID, const CString& listID, CObList* out) const;

    // The product master export: the 39-column header, then per product (map order) the model
    // code, the product twice, "荷主", the category ("default" for none), the empty columns and
    // the time stamp twice.
    void WriteProductMasterCsv(CString& text) const;
    // The category master export: the header, then one row per distinct category.
    void WriteCategoryMasterCsv(CString& text) const;
private:
    int m_nVersion = 2;
    CMapStringToOb m_mapProducts{10};
    CObject* m_pDefault = nullptr;
    int m_bLoaded = 0;
    CKorvexDoc* m_pDocument = nullptr;

    BOOL ReadProductMasterList(const CXmlNode& root);
    BOOL ReadProductAttributes(const CXmlNode& productMaster, CString& name, CString& category, BOOL& isDefault,
                               BOOL& isContainer) const;
    BOOL ReadProductData(const CXmlNode& productMaster, const CString& name, const CString& category, BOOL isDefault,
                         BOOL isContainer);
    // Cartons (made, or taken out of a pallet of loose goods) of the order list.
    void MakeOrderUnits(CGLElement* pallet, CGLPalletOfBara* bara, const CString& orderID, const CString& listID,
                        CObList* out) const;

    // ---- The items a pallet's product data describe ----
public:
    // Appends to the list the loads of the order list named by the barcode in the order of the
    // sequence id: cartons for a pallet, units taken out for a pallet of loose goods; the caller
    // owns them.
    void MakePalletItems(CGLElement* pallet, const CString& barcode, const CString& sequenceId, CObList* out) const;
};
