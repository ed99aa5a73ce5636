// The stock's property sheet ("stock parameters") and what applying it hands down to the racks.
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/StreetAccessLimitText.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/KWTLocationMasterDlg.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stocks/StockSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));
} // namespace

int CGLStock::EditProperties() {
    return OpenElementSheet(this, "stock parameters", kTypeText, [this](CParameterSheetBuilder& b) {
        // These copies are taken before the fields are bound, because the sheet works on the
        // members directly. ApplyProperties has no other way to tell which settings changed.
        m_nOldStockType = m_nStockType;
        m_bOldPalletsVisible = m_bPalletsVisible;
        m_nOldAutoGenerate = m_nAutoGenerate;
        m_bOldVirtualStock = m_bVirtualStock;
        m_bOldMissingProduct = m_bMissingProduct;
        // The limit is edited as text in parameter 11, and ApplyProperties reads it back into the
        // number using that same parameter index.
        m_strStreetAccessLimitText.Format("%d", m_nStreetAccessLimit);
        b.ShowSwitch();
        b.SetDimension1(11691, "IDS_STOCK_WIDTH", &m_fStockWidth, 1, 0);
        b.SetDimension2(11692, "IDS_STOCK_LENGTH", &m_fStockLength, 1, 0);
        b.SetDimension3(11704, "IDS_RACK_CELL_LENGTH", &m_fRackCellLength, 1, 0);
        b.SetDimension4(11705, "IDS_RACK_CELL_HEIGHT", &m_fRackCellHeight, 1, 0);
        b.SetDimension5(11706, "IDS_RACK_CELL_WIDTH", &m_fRackCellWidth, 1, 0);
        b.SetDimension6(11500, "IDS_RACK_SEPARATION", &m_fRackSeparation, 1, 0);
        b.SetDimension7(11501, "IDS_COLUMN_DIAMETER", &m_fRackBarDiameter, 1, 0);
        b.SetColor1(11519, "IDS_RACK");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bPalletsVisible);
        b.SetFormCheck2(11457, "IDS_FOLKACESS_LIMIT", &m_bForkAccessLimit);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.AddForm1Item2(11854, "IDS_WIREFRAME");
        b.SetParameter1(11695, "IDS_STOCK_AREANUM", &m_nAreaNumber);
        b.SetParameter2(11694, "IDS_STOCK_OPETION", &m_nStockKubun);
        b.SetParameter3(11707, "IDS_RACK_SPAN_COUNT", &m_nRackSpanCount);
        b.SetParameter4(11708, "IDS_RACK_SPAN_CELL_COUNT", &m_nRackSpanCellCount);
        b.SetParameter5Int(11709, "IDS_RACK_LEVEL_COUNT", &m_nRackLevelCount);
        b.SetParameter6Int(11730, "IDS_RACK_BAY_COUNT", &m_nRackBayCount);
        b.SetSelect1(&m_nStockType, 11696, "IDS_STOCK_TYPE", 11710, "no pallet", 11711, "pallet stock");
        b.SetSelect2With3(&m_nPassThrough, 11931, "IDS_STOCK_PASS_THROUGH", 11803, "IDS_ENABLE ", 256, "IDS_USUALLY",
                          11760, "IDS_DISABLE");
        b.SetSelect3With3(&m_nAutoGenerate, 11755, "IDS_AUTO_GENERATE", 11760, "IDS_DISABLE", 12137,
                          "IDS_ADD_BARA_PALLET", 12138, "IDS_ADD_NORMAL_PALLET");
        b.AddPatternSelectPage("");
        b.SetPatternSelect1(&m_bVirtualStock, {11932, "IDS_VIRTUAL_ZAIKO"}, {{11933, "IDS_NO"}, {11934, "IDS_HAVE"}});
        b.SetPatternSelect2(&m_bMissingProduct, {11935, "IDS_MISSING_PRODUCT"}, {{11933, "IDS_NO"}, {11934, "IDS_HAVE"}});
        b.SetParameter7Int(11855, "IDS_MAX_ACCESS_ON_CELL", &m_nCapacity);
        b.SetParameter11(11856, "IDS_MAX_ACCESS_ON_STREET", &m_strStreetAccessLimitText);
        b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
        b.SetParameter10(11681, "IDS_WORKING_AREA", &m_strWorkingArea);
    });
}

// Takes over values already in the members and passes on those whose effect reaches beyond them.
// Each switch is compared with its saved copy, so an unchanged setting does not touch the racks
// again.
int CGLStock::ApplyProperties() {
    // Validation comes first, so that everything handed on below uses the checked values.
    ValidateParameters();
    m_bFrameStale = 1;
    if (m_nStockType != m_nOldStockType) ApplyStockType();
    // The member already holds the new value; what remains is the changeover. Going from 0 to 1
    // runs VirtualStockOn, and going back to 0 runs VirtualStockOff.
    if (m_bVirtualStock != m_bOldVirtualStock) {
        if (m_bVirtualStock == 0) VirtualStockOff();
        else VirtualStockOn();
    }
    if (m_bMissingProduct != m_bOldMissingProduct) {
        if (m_bMissingProduct == 0) MissingProductOff();
        else MissingProductOn();
    }
    if (m_nAutoGenerate != m_nOldAutoGenerate) {
        const int mode = m_nAutoGenerate;
        // Gives every rack visited the stock's mode, replacing whatever mode a rack had before.
        ForEachRack([mode](CGLRack* rack) { rack->SetAutoPalletGeneration(mode); });
    }
    if (m_bPalletsVisible != m_bOldPalletsVisible) SetPalletsVisible(m_bPalletsVisible);

    // The sheet shows the limit as text; an Apply without the sheet (a mouse resize) keeps it.
    ReadStreetAccessLimit(m_pPropertySheet, 11, m_strStreetAccessLimitText, m_nStreetAccessLimit);
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        // A linked element with a capacity of 0 has its reservations cleared on every Apply,
        // whether or not the capacity was just edited.
        if (child->GetCapacity() == 0) child->ClearReservations();
    }
    // Runs after validation and the other changes, and does nothing when no sheet is open.
    ApplyLocationMasterPage();

    // The open sheet compares a later Apply with what this one wrote.
    m_nOldStockType = m_nStockType;
    m_bOldPalletsVisible = m_bPalletsVisible;
    m_nOldAutoGenerate = m_nAutoGenerate;
    m_bOldVirtualStock = m_bVirtualStock;
    m_bOldMissingProduct = m_bMissingProduct;
    m_bModified = 1;
    return 1;
}

// Finds the location-master page by its type among the sheet's pages and passes its two values to
// the racks. Without a sheet, or without such a page, racks and stock keep their values.
void CGLStock::ApplyLocationMasterPage() {
    if (!m_pPropertySheet) return;
    for (int i = 0; i < m_pPropertySheet->GetPageCount(); ++i) {
        auto* page = dynamic_cast<CKWTLocationMasterDlg*>(m_pPropertySheet->GetPage(i));
        if (!page) continue;
        int kind = 0;
        // One call delivers both values: the flags as the result and the kind through the
        // argument.
        const int flags = page->GetLocationKind(kind);
        // The comparison is with the stock's value, not with each rack's. A rack that differs from
        // the stock therefore keeps its own value until the stock's changes, and is then
        // overwritten.
        if (kind != m_nLocationMasterValue1) {
            ForEachRack([kind](CGLRack* rack) { rack->SetLocationMasterValue1(kind); });
            // Storing the new value makes a second Apply of the same page leave the racks alone.
            m_nLocationMasterValue1 = kind;
        }
        if (flags != m_nLocationMasterValue2) {
            ForEachRack([flags](CGLRack* rack) { rack->SetLocationMasterValue2(flags); });
            m_nLocationMasterValue2 = flags;
        }
    }
}

// Creates the page on the first call and returns the same one afterwards, so the sheet never gets
// it twice. Null means that no sheet is open. The stock keeps ownership, and DestroyProperties
// deletes the page.
CPropertyPage* CGLStock::AddLocationMasterPage() {
    if (!m_pPropertySheet) return nullptr;
    if (!m_pLocationMasterPage) {
        auto* page = new CKWTLocationMasterDlg;
        // The page starts from the stock's current values. If these were not set, an untouched
        // page could look like a change when applied.
        page->SetKind(m_nLocationMasterValue1);
        page->SetFlags(m_nLocationMasterValue2);
        m_pLocationMasterPage = page;
        m_pPropertySheet->AddPage(page);
    }
    return m_pLocationMasterPage;
}

void CGLStock::DestroyProperties() {
    if (m_pLocationMasterPage) {
        // The page leaves the sheet before it is deleted, so the sheet is not left with a dangling
        // pointer.
        if (m_pPropertySheet) m_pPropertySheet->RemovePage(m_pLocationMasterPage);
        delete m_pLocationMasterPage;
        // Clearing the pointer lets AddLocationMasterPage build a new page for the next sheet.
        m_pLocationMasterPage = nullptr;
    }
    // The base class comes last, because the page has to be detached while the sheet can still be
    // reached.
    CGLElement::DestroyProperties();
}
