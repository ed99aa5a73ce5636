/*
 * Keeps product records by name, fills them from an XML product master file or the model archive,
 * and answers for their sizes, times, counts and colours. LoadFile passes the document down
 * through ReadProductMasterList, ReadProductAttributes and ReadProductData, which hands the
 * finished record to SetProduct. The per-product queries go through FindProductMaster, so a
 * product that is not held takes the default product's values. Order work meets in MakeOrderUnits,
 * which needs SetDocument first, since the order lines come from the document's order database.
 * The map owns its records, and a file load makes m_pDefault point at one of them.
 */
#include "wms/ProductMasterDB.h"

#include "core/doc/KorvexDoc.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/GLElement.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "core/doc/XmlHelpers.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/XmlDocument.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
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
    // A version 1 stream holds no default product, so m_pDefault then keeps the value it had. Both
    // reads share one set because the default can also be a record of the map.
    if (version > 1) m_pDefault = ReadStoreRecord(ar, mine);
    ReadStoreMap(ar, m_mapProducts, mine);
    m_nVersion = 2;
}

namespace {

const char* const kText567 = "没有商品管理数据。";
const char* const kText568 = "将忽略试图重复登陆的商品名[%s]。";
const char* const kText569 = "Style指定不明确。";
const char* const kText570 = "存在没有定义的商品信息。";
const char* const kText571 = "指定的商品(%s)没有商品管理文件信息。\n(没有设定默认的商品信息文件。";
const char* const kText572 = "不能解析商品管理文件格式。";
const char* const kText573 = "不能读取商品管理文件。";
const char* const kText574 = "指定的数量异常。";
const char* const kText575 = "没有指定ID信息。";

// The pack unit of a style name (any case): 0 bara, 1 inner, 2 outer; -1 for another name.
int UnitOfStyle(CString style) {
    style.MakeLower();
    return style == "bara" ? 0 : style == "inner" ? 1 : style == "outer" ? 2 : -1;
}

CXmlNode FirstElement(const CXmlNode& parent, const char* tag) {
    std::vector<CXmlNode> found = parent.GetElementsByTagName(tag);
    return found.empty() ? CXmlNode() : found.front();
}

// The attribute's text, or the message for a missing attribute.
bool RequiredAttribute(const CXmlNode& element, const char* name, CString& out) {
    return XmlGetAttributeText(element, name, out) || XmlReportMissingAttribute(name);
}

// The fallback serves only for a missing attribute. One that is present but not numeric reads as
// 0, because atof returns 0 when it finds no number.
float AttributeFloat(const CXmlNode& element, const char* name, const char* fallback) {
    CString text = fallback;
    XmlGetAttributeText(element, name, text);
    return float(std::atof(text.c_str()));
}

} // namespace

BOOL CProductMasterDB::LoadFile(const CString& path) {
    CXmlDocument document;
    // The loader tells why a file cannot be read (nothing for an empty path); then the file is refused.
    if (!XmlLoadDocument(path, document)) {
        UiMessageBox(kText573);
        return FALSE;
    }
    BOOL read = FALSE;
    try {
        read = ReadProductMasterList(document.GetDocumentElement());
    } catch (const std::exception& error) {
        UiMessageBox(error.what());
        read = FALSE;
    }
    // The readers have mostly named the exact reason already. A wrong root element has no message
    // of its own, so then these general ones are what the user sees.
    if (!read) {
        UiMessageBox(kText572);
        UiMessageBox(kText573);
        return FALSE;
    }
    m_bLoaded = 1;
    return TRUE;
}

BOOL CProductMasterDB::ReadProductMasterList(const CXmlNode& root) {
    if (!root || !XmlNodeNameIs(root, "ProductMasterList")) return FALSE;
    const std::vector<CXmlNode> products = root.GetElementsByTagName("productMaster");
    if (products.empty()) {
        UiMessageBox(kText567);
        return FALSE;
    }
    for (const CXmlNode& productMaster : products) {
        CString name, category;
        BOOL isDefault = FALSE, isContainer = FALSE;
        if (!ReadProductAttributes(productMaster, name, category, isDefault, isContainer)) return FALSE;
        name.Trim();
        category.Trim();
        // The first record of a name wins. A duplicate is skipped before its data elements are
        // read, so its default mark has no effect, but a missing name attribute in it has already
        // ended the load.
        if (m_mapProducts.Contains(name)) {
            UiMessageBox(FormatString(kText568, name.c_str()));
            continue;
        }
        if (!ReadProductData(productMaster, name, category, isDefault, isContainer)) return FALSE;
    }
    return TRUE;
}

BOOL CProductMasterDB::ReadProductAttributes(const CXmlNode& productMaster, CString& name, CString& category,
                                             BOOL& isDefault, BOOL& isContainer) const {
    const CXmlNode product = FirstElement(productMaster, "product");
    if (!product) return XmlReportMissingElement("product");
    if (!RequiredAttribute(product, "name", name)) return FALSE;
    XmlGetAttributeText(product, "category", category);
    CString text;
    if (XmlGetAttributeText(product, "default", text)) {
        text.MakeLower();
        isDefault = text == "true";
    }
    if (XmlGetAttributeText(product, "type", text)) {
        text.MakeLower();
        isContainer = text == "container";
    }
    return TRUE;
}

BOOL CProductMasterDB::ReadProductData(const CXmlNode& productMaster, const CString& name, const CString& category,
                                       BOOL isDefault, BOOL isContainer) {
    // The record belongs to the unique_ptr until SetProduct accepts it, so an early return below
    // frees it and nothing half read enters the map.
    auto record = std::make_unique<CProductMaster>();
    const std::vector<CXmlNode> units = productMaster.GetElementsByTagName("data");
    if (units.empty()) return XmlReportMissingElement("data");
    for (const CXmlNode& data : units) {
        CString style, text;
        if (!RequiredAttribute(data, "style", style)) return FALSE;
        const CXmlNode size = FirstElement(data, "size");
        if (!size) return XmlReportMissingElement("size");
        float dims[3];
        const char* const dimNames[3] = {"length", "width", "height"};
        for (int i = 0; i < 3; ++i) {
            if (!RequiredAttribute(size, dimNames[i], text)) return FALSE;
            dims[i] = float(std::atof(text.c_str()));
        }
        // The volume is the product of the sides unless a volume element gives it: 2 by 3 by 4
        // makes 24, but an amount of 20 replaces that.
        float volume = dims[0] * dims[1] * dims[2];
        if (const CXmlNode element = FirstElement(data, "volume")) {
            if (!RequiredAttribute(element, "amount", text)) return FALSE;
            volume = float(std::atof(text.c_str()));
        }
        // Without a baracount element the unit holds one piece. A count that is not numeric reads
        // as 0, which GetCheckTime and MakeOrderUnits both test for.
        int count = 1;
        if (const CXmlNode element = FirstElement(data, "baracount")) {
            if (!RequiredAttribute(element, "count", text)) return FALSE;
            count = std::atoi(text.c_str());
        }
        int form = 0;
        if (const CXmlNode element = FirstElement(data, "form")) {
            if (!RequiredAttribute(element, "id", text)) return FALSE;
            form = std::atoi(text.c_str());
            if (form < 0 || form > 2) form = 0;
        }
        // The position in this array is the kind number that SetUnitTime gets below and that the
        // time queries ask for, so the order must stay.
        float times[4] = {0, 0, 0, 0};  // pick, check, penalty, assort
        if (const CXmlNode element = FirstElement(data, "simulation")) {
            times[0] = AttributeFloat(element, "picktime", "1.0");
            times[1] = AttributeFloat(element, "checktime", "1.0");
            times[2] = AttributeFloat(element, "penaltytime", "0.0");
            times[3] = AttributeFloat(element, "assorttime", "1.0");
        } else if (!isContainer) {
            // Only a container may leave the simulation element out, and its four times then stay
            // 0. An element that lacks an attribute gets 1.0 for it, or 0.0 for the penalty.
            return XmlReportMissingElement("simulation");
        }
        float colour[3];
        if (const CXmlNode element = FirstElement(data, "color")) {
            const char* const colourNames[3] = {"red", "green", "blue"};
            for (int i = 0; i < 3; ++i) {
                if (!RequiredAttribute(element, colourNames[i], text)) return FALSE;
                colour[i] = float(std::atof(text.c_str()));
            }
        } else {
            MakeNameColor(name, colour[0], colour[1], colour[2]);
        }
        const int unit = UnitOfStyle(style);
        if (unit < 0) {
            UiMessageBox(kText569);
            return FALSE;
        }
        record->SetUnitSize(unit, dims[0], dims[1], dims[2], volume);
        record->SetUnitCount(unit, count);
        for (int kind = 0; kind < 4; ++kind) record->SetUnitTime(unit, kind, times[kind]);
        record->SetUnitColor(unit, colour[0], colour[1], colour[2]);
        record->SetUnitForm(unit, form);
        record->SetCategory(category);
    }
    if (!record->HasUnits()) {
        UiMessageBox(kText570);
        return FALSE;
    }
    CProductMaster* kept = record.get();
    // The map takes the pointer first, and only then does the unique_ptr let go. Releasing first
    // would lose the record when SetProduct refuses the name. When several products are marked as
    // default, the last one stored wins.
    if (!SetProduct(name, kept)) return FALSE;
    record.release();
    if (isDefault) m_pDefault = kept;
    return TRUE;
}

// Every third byte goes to the same sum, and the sums feed the colours in reverse: the first blue,
// the second green, the third red. For "AB" the bytes 65 and 66 leave 5, 6 and 0, which gives red
// 0.2, green 0.62 and blue 0.55. ASCII names keep each sum within 0 to 9 and each colour within
// 0.2 to 0.83.
void CProductMasterDB::MakeNameColor(const CString& product, float& red, float& green, float& blue) {
    int sums[3] = {0, 0, 0};
    // A name the system code page cannot carry is taken as it is held.
    std::string bytes;
    if (!fw::TryToCodePage(product.c_str(), fw::GetSystemCodePage(), bytes)) bytes = product.c_str();
    for (size_t i = 0; i < bytes.size(); ++i) {
        int& sum = sums[i % 3];
        // Taking the remainder at each step keeps the sum from overflowing on a long name. Bytes
        // from 128 up count as negative, and the C++ remainder keeps the sign.
        sum = (sum + int(static_cast<signed char>(bytes[i]))) % 10;
    }
    red = float(0.2 + 0.07 * sums[2]);
    green = float(0.2 + 0.07 * sums[1]);
    blue = float(0.2 + 0.07 * sums[0]);
}

CProductMaster* CProductMasterDB::GetDefaultProduct() const { return DynamicDownCast<CProductMaster>(m_pDefault); }

// An empty map answers null before the default is looked at. A name that is held gets its own
// record and never the default. The message comes from each failing call, so a loop over unknown
// products shows one box per look-up.
CProductMaster* CProductMasterDB::FindProductMaster(const CString& product) const {
    if (m_mapProducts.GetCount() == 0) return nullptr;
    CObject* record = nullptr;
    if (m_mapProducts.Lookup(product, record)) return DynamicDownCast<CProductMaster>(record);
    if (m_pDefault) return DynamicDownCast<CProductMaster>(m_pDefault);
    UiMessageBox(FormatString(kText571, product.c_str()));
    return nullptr;
}

// Kind 0 is the pick time and kind 2 the penalty: 1.0 with a penalty of 0.5 gives 1.5. A negative
// withPenalty adds nothing here, whereas GetCheckTime adds the penalty for it.
float CProductMasterDB::GetUnitTime(const CString& product, int unit, int withPenalty) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return 0.0f;
    float t = record->GetUnitTime(unit, 0);
    if (withPenalty > 0) t += record->GetUnitTime(unit, 2);
    return t;
}

float CProductMasterDB::GetUnitAssortTime(const CString& product, int unit, int withPenalty) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return 0.0f;
    float t = record->GetUnitTime(unit, 3);
    if (withPenalty > 0) t += record->GetUnitTime(unit, 2);
    return t;
}

float CProductMasterDB::GetCheckTime(CGLElement* load, const CString& productFilter, int withPenalty) const {
    if (!load) return 0.0f;
    auto unitTime = [withPenalty](const CProductMaster& record, int unit) {
        float t = record.GetUnitTime(unit, 1);
        if (withPenalty != 0) t += record.GetUnitTime(unit, 2);
        return t;
    };
    // A single carton counts as one unit of its current pack unit, whatever number of pieces it
    // holds, and the product filter is not applied to it.
    if (DynamicDownCast<CGLBoxOfCarton>(load)) {
        const CProductMaster* record = FindProductMaster(load->GetLoadText());
        return record ? unitTime(*record, load->GetPackUnit()) : 0.0f;
    }
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(load);
    if (!pallet) return 0.0f;
    float total = 0.0f;
    CObList& cartons = pallet->GetStockList();
    for (POSITION pos = cartons.GetHeadPosition(); pos;) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(cartons.GetNext(pos));
        if (!carton) continue;
        const CString code = carton->GetLoadText();
        if (!productFilter.IsEmpty() && code != productFilter) continue;
        const CProductMaster* record = FindProductMaster(code);
        if (!record) continue;
        // A unit holding no pieces makes no whole units at its level: its pieces fall to the
        // next smaller unit.
        int rest = carton->GetItemCount();
        const int outerPieces = record->GetUnitCount(2), innerPieces = record->GetUnitCount(1);
        // The larger unit is filled first and leaves its remainder to the next. With 24 pieces per
        // outer, 6 per inner and 40 in the carton this makes 1 outer with 16 left, then 2 inners,
        // then 4 loose pieces.
        const int outers = outerPieces > 0 ? rest / outerPieces : 0;
        if (outerPieces > 0) rest %= outerPieces;
        const int inners = innerPieces > 0 ? rest / innerPieces : 0;
        if (innerPieces > 0) rest %= innerPieces;
        total += float(inners) * unitTime(*record, 1) + float(rest) * unitTime(*record, 0) +
                 float(outers) * unitTime(*record, 2);
    }
    return total;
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

BOOL CProductMasterDB::SetProduct(const CString& product, CProductMaster* record) {
    // The map owns plain pointers, so writing over a held name would lose the earlier record.
    // ReadProductMasterList skips duplicates itself; this test also covers direct callers.
    if (!record || m_mapProducts.Contains(product)) return FALSE;
    m_mapProducts.SetAt(product, record);
    return TRUE;
}

CGLBoxOfCarton* CProductMasterDB::CreateCarton(const CString& product, CKorvexDoc* document) const {
    CKorvexDoc* doc = document ? document : m_pDocument;
    if (!doc) return nullptr;
    CString name;
    const int number = doc->MakeUniqueName("BOX_OF_CARTON_", name);
    // A product without record leaves the number taken.
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return nullptr;
    auto* carton = new CGLBoxOfCarton;
    carton->SetDeviceNameEx(name, FALSE);
    carton->SetElementNumberOnly(number);
    carton->SetBarcode("UnKnown");
    carton->SetDocument(doc);
    // The record may be the default product's, while the product code set next is the name asked
    // for, so the two can belong to different products.
    carton->SetFromProductMaster(*record);
    carton->SetProductCode(product);
    carton->GetPackUnitInfo(CGLBoxOfCarton::UNIT_BARA);
    return carton;
}

int CProductMasterDB::GetUnitCount(const CString& product, int unit) const {
    const CProductMaster* record = FindProductMaster(product);
    return record ? record->GetUnitCount(unit) : 0;
}

float CProductMasterDB::GetUnitVolume(const CString& product, int unit) const {
    const CProductMaster* record = FindProductMaster(product);
    return record ? record->GetUnitVolume(unit) : 0.0f;
}

BOOL CProductMasterDB::GetFirstSize(const CString& product, float& length, float& width, float& height) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return FALSE;
    record->GetUnitSize(0, length, width, height);
    return TRUE;
}

int CProductMasterDB::GetUnitCountByStyle(const CString& product, const CString& style) const {
    const CProductMaster* record = FindProductMaster(product);
    const int unit = UnitOfStyle(style);
    return record && unit >= 0 ? record->GetUnitCount(unit) : 0;
}

BOOL CProductMasterDB::GetProductName(const CString& product, CString& name) const {
    const CProductMaster* record = FindProductMaster(product);
    if (!record) return FALSE;
    // The product's name is the text its record keeps (its category).
    name = record->GetCategory();
    return TRUE;
}

void CProductMasterDB::CreateOrderCartons(CGLElement* pallet, const CString& orderID, const CString& listID,
                                          CObList* out) const {
    MakeOrderUnits(pallet, nullptr, orderID, listID, out);
}

void CProductMasterDB::CreateOrderLoads(CGLPalletOfBara* pallet, const CString& orderID, const CString& listID,
                                        CObList* out) const {
    // Passing the pallet a second time switches MakeOrderUnits from making cartons to taking stock
    // out. A null pallet ends here silently, while CreateOrderCartons lets it reach the message.
    if (pallet) MakeOrderUnits(pallet, pallet, orderID, listID, out);
}

// Splits the quantity of each order line into pack units and appends one load per unit: 14 pieces
// in units of 6 become loads of 6, 6 and 2. A return inside the loops ends the whole order, not
// just the line, and the loads appended until then stay in out.
void CProductMasterDB::MakeOrderUnits(CGLElement* pallet, CGLPalletOfBara* bara, const CString& orderID,
                                      const CString& listID, CObList* out) const {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    const CObList* lines = orders ? orders->FindOrderLines(orderID, listID) : nullptr;
    if (!lines || !pallet || !out) {
        UiMessageBox(kText575);
        return;
    }
    for (POSITION pos = lines->GetHeadPosition(); pos;) {
        const auto* line = DynamicDownCast<COrderData>(lines->GetNext(pos));
        if (!line) continue;
        const CString product = line->GetProductID(), extension = line->GetProductIDExt();
        const int unit = line->GetStyle();
        int quantity = line->GetQuantity();
        // Making cartons takes nothing from the pallet, so its stock is summed once per line and
        // counted down by hand. Taking units out changes the pallet, so there the amount is asked
        // anew before each unit.
        int stock = bara ? 0 : pallet->SumChildProducts(product, extension);
        const int unitSize = GetUnitCount(product, unit);
        // A unit size of 0, which is also the answer for a product without record, skips the line
        // silently. Without this test take would stay 0 and the quantity would never run out.
        while (unitSize > 0 && quantity > 0) {
            const int take = std::min(unitSize, quantity);
            quantity -= take;
            if (bara) stock = bara->GetProductCount(product);
            // A stock of -1 switches the check off. When cartons are made in units of 6 for a
            // quantity of 14 from a stock of 10, the first load leaves 4, the second needs 6, and
            // the order stops with one load.
            if (stock != -1 && stock < take) {
                UiMessageBox(kText574);
                return;
            }
            CGLElement* load = nullptr;
            if (bara) {
                int taken = 0;
                load = bara->TakeProductByUnitCode(product, unit, take, taken);
                if (!load) return;  // the pallet gave nothing although its amount sufficed
            } else {
                CGLBoxOfCarton* carton = CreateCarton(product);
                if (!carton) return;
                carton->SetTicketNumber(extension);
                load = carton;
            }
            // CreateCarton leaves its carton in the bara unit, so the unit of the order line is
            // set here.
            load->GetPackUnitInfo(unit);
            load->SetBarcode(line->GetBarCode());
            load->SetShiwakeCode(line->GetAssortCode());
            load->SetDestination(line->GetDestination());
            load->SetRouteText(line->GetRoute());
            if (!bara) {
                static_cast<CGLBoxOfCarton*>(load)->SetQuantity(take);
                if (stock != -1) stock -= take;
            }
            out->AddTail(load);
        }
    }
}

// The cast is unchecked, so the document's member must be null or a CProductMasterDB.
CProductMasterDB* CKorvexDoc::GetProductMasterDB() const { return static_cast<CProductMasterDB*>(m_pProductMasterDB); }

void CProductMasterDB::MakePalletItems(CGLElement* pallet, const CString& barcode, const CString& sequenceId,
                                       CObList* out) const {
    // The pallet of loose goods is tested first, since it is also a CGLElement and would otherwise
    // get newly made cartons. The sequence id goes in as the order id and the barcode as the list
    // id, the reverse of this method's parameter order.
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet)) CreateOrderLoads(bara, sequenceId, barcode, out);
    else if (pallet) CreateOrderCartons(pallet, sequenceId, barcode, out);
}
