// The carton's property sheet: its size, form and texts through the parameter-sheet builder, and
// the goods page with its product record.
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

// Sheet rows are bound to the carton's members by address, so the carton has to outlive the open
// sheet. The result is 1 on both paths, including the one where no builder comes back and nothing
// is opened.
int CGLBoxOfCarton::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "BoxOfCarton", "BoxOfCarton");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11844, "IDS_CUBE");
    b.AddForm1Item2(11506, "IDS_PALLET");
    b.AddForm1Item3(391, "IDS_POLYGON_COLUMN");
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter1(11735, "IDS_DIVISION", &m_nDivision);
    b.SetParameter9(12073, "IDS_ROUTE_INFO", &m_strRouteInfo);
    b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    b.SetParameter11(11742, "IDS_SHIWAKE_CODE", &m_strShiwakeCode);
    b.SetParameter12(11902, "IDS_KUBUN1", &m_strKubun1);
    b.SetParameter13(11903, "IDS_KUBUN2", &m_strPackKubun);
    b.SetParameter14(11904, "IDS_KUBUN3", &m_strKubun3);
    b.SetParameter15(12165, "IDS_DEST_BARCODE", &m_strDestBarcode);

    m_pGoodsPage = std::make_unique<CGeneralDialogPage7>();
    m_pGoodsPage->FillFromCarton(this);
    // FillFromCarton leaves the hand-over text alone and sets a ticket number of its own, so these
    // two assignments have to follow it. The carton's m_strTicketNumber then replaces whatever was
    // cut out of a 36-character record.
    m_pGoodsPage->m_strHandOver = CString(m_bHandOver ? "1" : "0");
    m_pGoodsPage->m_strTicketNumber = m_strTicketNumber;
    // The sheet receives a bare pointer; ownership stays with m_pGoodsPage.
    m_pPropertySheet->AddPage(m_pGoodsPage.get());
    m_pPropertySheet->CreateModeless(nullptr);
    if (m_pDxfData && m_pDxfData->HasDrawing()) m_pPropertySheet->m_generalPage.SetDXFState(1, this);
    return 1;
}

int CGLBoxOfCarton::ApplyProperties() {
    // The sheet row writes straight into m_nDivision, bypassing the setter, so the value is sent
    // through SetDivisionCount here.
    SetDivisionCount(m_nDivision);
    return 1;
}

void CGLBoxOfCarton::DestroyProperties() {
    // The page is taken out of the sheet while both still exist, and freed only after the base
    // class teardown, so the sheet is not left holding a dangling pointer.
    if (m_pPropertySheet && m_pGoodsPage) m_pPropertySheet->RemovePage(m_pGoodsPage.get());
    CGLElement::DestroyProperties();
    m_pGoodsPage.reset();
}
