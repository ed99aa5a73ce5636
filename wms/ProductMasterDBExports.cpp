/*
 * Turns the held product records into two comma-separated exports, one row per product and one row
 * per distinct category. Both append to the caller's text without clearing it, and both take the
 * time stamp once, so the rows of one export agree. CategoryOf supplies the category for both,
 * which keeps the word for an empty category the same in the two files.
 */
#include "core/ElementUtil.h"
#include "core/doc/KorvexDoc.h"
#include "fw/String.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

CString CategoryOf(const CObject* object) {
    const CString category = object ? static_cast<const CProductMaster*>(object)->GetCategory() : CString();
    return category.IsEmpty() ? CString("default") : category;
}

} // namespace

void CProductMasterDB::WriteProductMasterCsv(CString& text) const {
    const CString stamp = FormatNowTimeDate();
    const CString modelCode = m_pDocument ? m_pDocument->GetModelCode() : CString();
    text += "SOK_COD,SHN_COD,SHN_MEI,NNS_COD,SHNBRI_COD,SHNBRI_MEI,NSG_KBN,NSG_COD,NSG_MEI,SETSHN_COD,";
    text += "KKK_COD,IPN_CAP,SHN_DPH,SHN_WDH,SHN_HGT,SKI_SRY,KPO_SRY,KPOBAL_SRY,UNT_KBN,KKN_KBN,WET_TNI,CAP_TNI,KPO_CAP,";
    text += "IPN_WET,HJNPLT_COD,IRI_SRY,IRO_COD,IRO_MEI,SIZ_COD,ISM_COD,SOKSYU_KBN,SHNKNR_KBN,UNTSYU_KBN,";
    text += "UNT_COD,PLTKSI_FLG,UNTMAX_SRY,SHN_BKO,TRK_DAT,KSN_DAT\n";
    for (POSITION pos = m_mapProducts.GetStartPosition(); pos;) {
        CString product;
        CObject* record = nullptr;
        m_mapProducts.GetNextAssoc(pos, product, record);
        text += FormatString("%s,%s,%s,%s,%s", modelCode.c_str(), product.c_str(), product.c_str(), "荷主",
                             CategoryOf(record).c_str());
        // After the five leading fields, 33 commas leave 32 columns empty, and the two stamps
        // complete the row: 5 + 32 + 2 = 39, as in the header. A change to the columns must change
        // this number too.
        text += CString(std::string(33, ',').c_str()) + stamp + "," + stamp + "\n";
    }
}

void CProductMasterDB::WriteCategoryMasterCsv(CString& text) const {
    const CString stamp = FormatNowTimeDate();
    const CString modelCode = m_pDocument ? m_pDocument->GetModelCode() : CString();
    text += "SOK_COD,SHNBRI_COD,SHNBRI_MEI,UNTNYKMAX_SRY,UNTSYKMAX_SRY,TRK_DAT,KSN_DAT\n";
    CMapStringToString categories(10);
    for (POSITION pos = m_mapProducts.GetStartPosition(); pos;) {
        CString product;
        CObject* record = nullptr;
        m_mapProducts.GetNextAssoc(pos, product, record);
        const CString category = CategoryOf(record);
        // The category is its own key, so setting it again for another product adds no second row.
        // Products without a category share the single "default" row.
        categories.SetAt(category.c_str(), category);
    }
    for (POSITION pos = categories.GetStartPosition(); pos;) {
        CString key, category;
        categories.GetNextAssoc(pos, key, category);
        text += FormatString("%s,%s,%s,,,%s,%s\n", modelCode.c_str(), category.c_str(), category.c_str(),
                             stamp.c_str(), stamp.c_str());
    }
}
