/*
 * Builds the carton page and moves a carton's data into its edit fields. FillFromCarton copies the
 * carton into the text members, and UpdateData(FALSE) then carries them to the controls through
 * DoDataExchange. With a load list set, OnInitDialog opens page 1 and the two buttons step through
 * the list; without one, the members filled beforehand are shown and both buttons are off. The
 * list, owner and stock therefore have to be set before the dialog is initialised.
 */
#include "devices/loads/boxes/GeneralDialogPage7.h"

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/DataExchange.h"

namespace {
#include "devices/loads/boxes/GeneralDialogPage7Controls.inc"

// A product code text of this length is a product record of six fixed fields.
constexpr int kProductRecordLength = 36;
} // namespace

CGeneralDialogPage7::CGeneralDialogPage7() : CPropertyPage(IDD, kPageCaption) {
    for (const PageEditRow& row : kEditRows) {
        // The group box is added just before the first of the kubun rows, ahead of the controls it
        // frames.
        if (row.id == IDC_KUBUN1) AddControl(0, ControlKind::GroupBox, kKubunGroup);
        AddControl(0, ControlKind::Static, row.label);
        // Each edit is read-only, so the exchange serves to display values, not to change the
        // carton.
        AddControl(row.id, ControlKind::Edit, "", {}, StyleReadOnly);
        if (row.note) AddControl(0, ControlKind::Static, row.note);
    }
    AddControl(IDC_PAGE_TEXT, ControlKind::Static, "Page ");
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    OnCommandId(IDC_PREVIOUS, [this] { OnPrevious(); });
    OnCommandId(IDC_NEXT, [this] { OnNext(); });
}

void CGeneralDialogPage7::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PRODUCT_CODE, m_strProductCode);
    DDX_Text(pDX, IDC_TICKET_NUMBER, m_strTicketNumber);
    DDX_Text(pDX, IDC_PRODUCT_DIVISION, m_strProductDivision);
    DDX_Text(pDX, IDC_LINE_NO, m_strLineNo);
    DDX_Text(pDX, IDC_DEPARTMENT_CODE, m_strDepartmentCode);
    DDX_Text(pDX, IDC_SEQ_NO, m_strSeqNo);
    DDX_Text(pDX, IDC_LOADING_POSITION, m_strLoadingPosition);
    DDX_Text(pDX, IDC_LOCATION_DIVISION, m_strLocationDivision);
    DDX_Text(pDX, IDC_GROUP_NO, m_strGroupNo);
    DDX_Text(pDX, IDC_HAND_OVER, m_strHandOver);
    DDX_Text(pDX, IDC_LOOSE_COUNT, m_strLooseCount);
    DDX_Text(pDX, IDC_KUBUN1, m_strKubun[1]);
    DDX_Text(pDX, IDC_KUBUN2, m_strKubun[2]);
    DDX_Text(pDX, IDC_KUBUN3, m_strKubun[3]);
    DDX_Text(pDX, IDC_TEMP_STOCK_COUNT, m_nTempStockCount);
    DDX_Text(pDX, IDC_TEMP_STOCK_MAX, m_nTempStockMax);
    DDX_Text(pDX, IDC_PAGE_TEXT, m_strPageText);
}

BOOL CGeneralDialogPage7::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!m_pLoadList) {
        UpdateNavButtons(0);
        return 1;
    }
    // The count is taken once, when the dialog opens, and covers every load in the list, not only
    // cartons.
    int count = m_pLoadList->GetCount();
    if (count > 0) {
        m_nPageCount = count;
        m_nPage = 1;
        ShowLoad(1);
        UpdateNavButtons(1);
        UpdatePageText();
    } else {
        UpdateNavButtons(0);
        m_strPageText = "";
        UpdateData(FALSE);
    }
    return 1;
}

CGLElement* CGeneralDialogPage7::GetLoadAt(int index) {
    // The list has no random access, so it is walked from the head. An index past the end runs out
    // of positions and gives null.
    if (!m_pLoadList || index < 0) return nullptr;
    POSITION pos = m_pLoadList->GetHeadPosition();
    for (int i = 0; pos; ++i) {
        CObject* o = m_pLoadList->GetNext(pos);
        if (i == index) return static_cast<CGLElement*>(o);
    }
    return nullptr;
}

void CGeneralDialogPage7::ShowLoad(int n) {
    // Pages count from 1 and list indexes from 0, so page 1 shows index 0.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(GetLoadAt(n - 1));
    if (!carton) return;
    FillFromCarton(carton);
    // The virtual-stock figures of the item at the owner's location.
    if (m_pStock && m_pOwner) {
        int reorderPoint = 0, requested = 0;
        // The lookup uses m_strProductCode, so it has to come after FillFromCarton. The reorder
        // point and requested count are received only because the call returns them; the page does
        // not show them.
        m_pStock->GetTemporaryStockInfo(m_pOwner->GetBank(), m_pOwner->GetBay(), m_pOwner->GetLevel(),
                                        m_strProductCode, &m_nTempStockMax, &m_nTempStockCount, &reorderPoint,
                                        &requested);
    }
    UpdateData(FALSE);
}

void CGeneralDialogPage7::FillFromCarton(CGLBoxOfCarton* carton) {
    CString text = carton->GetLoadText();
    // The length alone decides whether the text is split. The six fields take 13, 2, 13, 2, 2 and
    // 4 characters, which add up to 36; the ticket number, for example, is characters 15 to 27
    // counted from 0.
    if (text.GetLength() == kProductRecordLength) {
        m_strProductCode = text.Mid(0, 13);
        m_strProductDivision = text.Mid(13, 2);
        m_strTicketNumber = text.Mid(15, 13);
        m_strLineNo = text.Mid(28, 2);
        m_strSeqNo = text.Mid(30, 2);
        m_strDepartmentCode = text.Mid(32, 4);
    } else {
        m_strProductCode = text;
        m_strTicketNumber = carton->GetCartonText();
        // Cleared so that fields of a previously shown carton do not remain beside a code that has
        // none.
        m_strProductDivision = m_strLineNo = m_strSeqNo = m_strDepartmentCode = "";
    }
    m_strLoadingPosition = carton->GetLoadingPosition();
    m_strLocationDivision = carton->GetLocationDivision();
    for (int k = 1; k <= 3; ++k) m_strKubun[k] = carton->GetKubunText(k);
    m_strLooseCount.Format("%d", carton->GetItemCount());
    // Starts at 0, so that is the number shown if GetGroupNumber leaves it untouched.
    int group = 0;
    carton->GetGroupNumber(&group);
    m_strGroupNo.Format("%d", group);
}

void CGeneralDialogPage7::UpdateNavButtons(int page) {
    // No pages at all: both buttons go off. With 3 pages, page 1 enables only next, page 2 both,
    // and page 3 only previous.
    if (page == 0 && m_nPageCount == 0) {
        EnableControl(IDC_PREVIOUS, false);
        EnableControl(IDC_NEXT, false);
        return;
    }
    EnableControl(IDC_PREVIOUS, page >= 2);
    EnableControl(IDC_NEXT, page < m_nPageCount);
}

void CGeneralDialogPage7::UpdatePageText() {
    if (m_nPage != 0 || m_nPageCount != 0) m_strPageText.Format("Page %d/%d", m_nPage, m_nPageCount);
    else m_strPageText = "";
    UpdateData(FALSE);
}

void CGeneralDialogPage7::OnNext() {
    // Stops at the last page. It also covers the page without a list, where both numbers are 0.
    if (m_nPage == m_nPageCount) return;
    ++m_nPage;
    ShowLoad(m_nPage);
    UpdateNavButtons(m_nPage);
    UpdatePageText();
}

void CGeneralDialogPage7::OnPrevious() {
    if (m_nPage < 2) return;
    --m_nPage;
    ShowLoad(m_nPage);
    UpdateNavButtons(m_nPage);
    UpdatePageText();
}
