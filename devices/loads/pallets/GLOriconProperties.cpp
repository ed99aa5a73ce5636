// The folding container's property sheet, with the carton page over its stock.
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

// Binds each row to the address of a member, so the sheet works on the container itself and the
// container has to outlive it. When BeginElementSheet gives no builder, nothing is opened and the
// answer is still 1.
int CGLOricon::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Oricon Parameters", "Oricon");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetLimitCheck(&m_bLimit, 0, "");
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetParameter1(11521, "IDS_BANK", &m_nBank);
    b.SetParameter2(11522, "IDS_BAY", &m_nBay);
    b.SetParameter3(11523, "IDS_LEVEL", &m_nLevel);
    b.SetParameter16(11902, "IDS_KUBUN1", &m_strKubun1);
    b.SetParameter17(11903, "IDS_KUBUN2", &m_strKenpinKubun);
    b.SetParameter18(11904, "IDS_KUBUN3", &m_strKubun3);
    b.SetParameter9(12073, "IDS_ROUTE_INFO", &m_strRouteInfo);
    b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    b.SetParameter11(11741, "IDS_BUNKI_CODE", &m_strBunkiCode);
    b.SetParameter12(11742, "IDS_SHIWAKE_CODE", &m_strShiwakeCode);
    b.SetParameter13(11772, "IDS_BATCH_ID", &m_strBatchID);
    b.SetParameter14(11905, "IDS_BARCODE_OF_DEST", &m_strDestBarcode);
    b.SetSelect1(&m_bDrawChildOricon, 11906, "IDS_DRAW_ORION_IN_ORICON", 11458, "IDS_INVISIBLE", 11465, "IDS_VISIBLE");
    AddContainerFormRows(b, &m_nForm);
    b.SetParameter4(12145, "IDS_COLUMN_DIVISION", &m_nDivision);
    b.SetParameter5Int(11907, "IDS_MAX_COUNT_BY_PIECE", &m_nMaxCountByPiece);
    b.SetParameter6(11899, "IDS_MAX_VOLUME ", &m_fMaxVolume, 0);
    // The carton page pages through the stock.
    m_pCartonPage = std::make_unique<CGeneralDialogPage7>();
    // The page is handed the live stock list, not a copy, and this container as its owner.
    m_pCartonPage->SetLoadList(&m_lstChildren2);
    m_pCartonPage->SetOwner(this);
    m_pPropertySheet->AddPage(m_pCartonPage.get());
    if (m_pDxfData && m_pDxfData->HasDrawing()) m_pPropertySheet->m_generalPage.SetDXFState(1, this);
    // Modeless: the call returns while the sheet stays open. That is why the carton page is held
    // in m_pCartonPage and not in a local, and why every page is added before this point.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// The items stand in the order of the form codes 0 to 4, for example item 4, the column, against
// FORM_COLUMN = 3. A form added to the enum needs its item at the same place here.
void CGLOricon::AddContainerFormRows(CParameterSheetBuilder& b, int* form) {
    b.SetColor1(11477, "IDS_PALLET_COLOR");
    b.SetColor2(11679, "IDS_FRAME_COLOR");
    b.SetForm1(form);
    b.AddForm1Item1(11822, "IDS_ORICON");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11823, "IDS_CAGO");
    b.AddForm1Item4(11845, "IDS_COLUMN");
    b.AddForm1Item5(11898, "IDS_BOXCART");
}
