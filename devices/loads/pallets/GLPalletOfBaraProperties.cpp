// The pallet of loose goods' property sheet (with the carton page over its stock), its parameter
// list and its context menu.
#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/ParameterList.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Builds the sheet by handing it pointers to the pallet's own fields, so the pallet must outlive
// the open sheet. The callback also creates the carton page, which DestroyProperties later
// detaches and frees.
int CGLPalletOfBara::EditProperties() {
    return OpenElementSheet(this, "Pallet Parameters", "Pallet", [this](CParameterSheetBuilder& b) {
        b.SetLimitCheck(&m_bLimit, 0, "");
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        CGLPalletOfBaraSource::AddColorRows(b);
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(12147, "IDS_AUTO_COLOR_BY_NAME", &m_bAutoColorByName);
        // The two form fields are independent in Draw: with goods in stock, m_nForm 1 gives count
        // blocks and any other value one solid block, while m_nForm2 chooses the cage sides.
        CGLPalletOfBaraSource::AddFormRows(b, &m_nForm, &m_nForm2);
        b.SetParameter1(11521, "IDS_BANK", &m_nBank);
        b.SetParameter2(11522, "IDS_BAY", &m_nBay);
        b.SetParameter3(11523, "IDS_LEVEL", &m_nLevel);
        b.SetParameter5Int(11907, "IDS_MAX_COUNT_BY_PIECE", &m_nMaxCountByPiece);
        b.SetParameter6(11899, "IDS_MAX_VOLUME ", &m_fMaxVolume, 0);
        b.SetParameter9(12073, "IDS_ROUTE_INFO", &m_strRouteInfo);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
        b.SetParameter12(11742, "IDS_SHIWAKE_CODE", &m_strShiwakeCode);
        b.SetParameter13(11772, "IDS_BATCH_ID", &m_strBatchID);
        // Draw reaches the placed loads through this flag only after the goods block test. With
        // stock present and m_nForm other than 1 it returns earlier, so the flag then changes
        // nothing.
        b.SetFormCheck1(11908, "IDS_DRAW_ORICON_IN_PALLET", &m_bDrawChildOricon);
        // The carton page pages through the stock.
        m_pCartonPage = std::make_unique<CGeneralDialogPage7>();
        // The page gets the address of the live stock list, not of the placed loads in
        // m_lstChildren.
        m_pCartonPage->SetLoadList(&m_lstChildren2);
        m_pCartonPage->SetOwner(this);
        // In a rack of a stock the page also shows the stock's figures for the product.
        if (auto* rack = DynamicDownCast<CGLRack>(m_pParent))
            if (auto* stock = DynamicDownCast<CGLStock>(rack->GetParent())) m_pCartonPage->SetStock(stock);
        // The sheet receives a plain pointer while m_pCartonPage keeps ownership, so the page must
        // stay alive for as long as the sheet lists it.
        m_pPropertySheet->AddPage(m_pCartonPage.get());
    });
}

// With automatic colouring on, ApplyColorByName runs after the edit and so has the last word on
// the colours it sets. The answer is 1 in both cases.
int CGLPalletOfBara::ApplyProperties() {
    if (m_bAutoColorByName) ApplyColorByName();
    m_bModified = 1;
    return 1;
}

void CGLPalletOfBara::DestroyProperties() {
    // The order matters: the page leaves the sheet while both exist, the base class then cleans
    // up, and the page is freed last. Freeing it first would leave the sheet with a dangling
    // pointer. Without a sheet or page the removal is skipped.
    if (m_pPropertySheet && m_pCartonPage) m_pPropertySheet->RemovePage(m_pCartonPage.get());
    CGLElement::DestroyProperties();
    m_pCartonPage.reset();
}

// ---- Parameters --------------------------------------------------------------------------------------

void CGLPalletOfBara::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Has to follow the base call, because it takes entries out of the list filled there.
    // DrawStock still uses the third colour.
    RemoveColor3Parameters(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddBoolParameter(list, "Limit", &CGLPalletOfBara::IsLimited, &CGLPalletOfBara::SetLimited);
    AddIntParameter(list, "Bank", &CGLElement::GetBank, &CGLElement::SetBank);
    AddIntParameter(list, "Bay", &CGLElement::GetBay, &CGLElement::SetBay);
    AddIntParameter(list, "Level", &CGLElement::GetLevel, &CGLElement::SetLevel);
    AddStringParameter2(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // Despite the accessor names this is m_strBatchID, the field the sheet edits as the batch ID.
    // GetSeqId reads a different field, m_strSeqId.
    AddStringParameter2(list, "BatchID", &CGLPalletOfBara::GetSequenceId, &CGLPalletOfBara::SetSequenceId);
    AddIntParameter(list, "MaxOfAccess", &CGLPalletOfBara::GetMaxOfAccess, &CGLPalletOfBara::SetMaxOfAccess);
    AddStringParameter2(list, "KenpinKubun", &CGLPalletOfBara::GetKenpinKubun, &CGLPalletOfBara::SetKenpinKubun);
}

int CGLPalletOfBara::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLPalletOfBara::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Context menu ------------------------------------------------------------------------------------

ElementContextMenu CGLPalletOfBara::BuildContextMenu() {
    ElementContextMenu menu;
    menu.popup.kind = MenuItem::Kind::Popup;
    // A pallet carried by a crane gets its own shorter menu without the rotation and reset
    // commands, followed by the crane's shipping orders. The early return keeps the two menus from
    // mixing.
    if (CCraneIOSections* crane = GetCarryingCrane(this)) {
        menu.popup.text = "pallet3";
        CMenuModel::AddCommand(menu.popup, 32782, "添加货箱(&A)");
        CMenuModel::AddSeparator(menu.popup);
        CMenuModel::AddCommand(menu.popup, 32778, "属性(&P)");
        CMenuModel::AddSeparator(menu.popup);
        CMenuModel::AddCommand(menu.popup, 32777, "删除(&D)");
        AddCraneShippingOrders(menu, this, crane);
        return menu;
    }
    menu.popup.text = "pallet2";
    const struct {
        UINT id;
        const char* text;
    } items[] = {{32778, "属性(&P)"},       {32793, "逆时针旋转90度(&R)"}, {32794, "顺时针旋转90度(&O)"},
                 {32830, "180度旋转(&T)"}, {32781, "用鼠标旋转(&E)"},    {32837, "重置(&S)"},
                 {32777, "删除(&D)"}};
    for (size_t i = 0; i < std::size(items); ++i) {
        CMenuModel::AddCommand(menu.popup, items[i].id, items[i].text);
        // Separators go by position: after index 0 (32778) and index 4 (32781), giving groups of
        // one, four and two commands. Inserting or reordering items means adjusting these indexes.
        if (i == 0 || i == 4) CMenuModel::AddSeparator(menu.popup);
    }
    return menu;
}

void CGLPalletOfBara::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
