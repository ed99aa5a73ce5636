/*
 * Edits an element's colours, form choices, form check boxes and transparency values. Swatches
 * work directly on the page's colour members, while the lists, boxes and numbers go through
 * DoDataExchange. OnInitDialog splits one shared item list over the three form lists and then
 * measures them. Clicks reach the swatches through OnLButtonUp, and DrawControl supplies their
 * fill.
 */
#include "propsheet/GeneralDialogPage3List.h"

#include <algorithm>

#include "fw/CodePage.h"
#include "fw/ui/DataExchange.h"

const UINT CGeneralDialogPage3List::kColorLabelIds[9] = {0, 1974, 1975, 1976, 1977, 1978, 1979, 1980, 1981};
const UINT CGeneralDialogPage3List::kSwatchIds[9] = {0, 1985, 1986, 1987, 1988, 1989, 1990, 1991, 1992};
const UINT CGeneralDialogPage3List::kFormListIds[4] = {0, IDC_FORM1, IDC_FORM2, IDC_FORM3};
// The numbering is not ascending: boxes 1 and 2 have 1996 and 1997, boxes 3 to 5 go back to 1993.
// The label table follows the same order.
const UINT CGeneralDialogPage3List::kFormCheckIds[6] = {0, 1996, 1997, 1993, 1994, 1995};
const UINT CGeneralDialogPage3List::kFormCheckLabelIds[6] = {0, 1998, 1999, 1982, 1983, 1984};
const UINT CGeneralDialogPage3List::kAlphaCheckIds[4] = {0, 2001, 2002, 2003};
const UINT CGeneralDialogPage3List::kAlphaEditIds[4] = {0, 1835, 1836, 1837};

namespace {
// Swatches sit in a column beside their labels (dialog units); a click is located by these areas.
UiRect SwatchRect(int k) { return UiRect{60, 10 + 14 * (k - 1), 100, 10 + 14 * (k - 1) + 12}; }
}  // namespace

CGeneralDialogPage3List::CGeneralDialogPage3List() : CPropertyPage(IDD, "色/形") {
    for (int k = 1; k <= 8; ++k) {
        AddControl(kColorLabelIds[k], ControlKind::Static, FormatString("color%d", k)).enabled = false;
        // Rows are 14 units apart and 12 high, so swatch 3 covers 38 to 50 and swatch 4 starts at
        // 52; areas never overlap.
        AddControl(kSwatchIds[k], ControlKind::Static, "", SwatchRect(k));
    }
    static const char* const kListTitles[4] = {"", "形状", "形状2", "形状3"};
    for (int n = 1; n <= 3; ++n) {
        AddControl(0, ControlKind::Static, kListTitles[n]);
        AddControl(kFormListIds[n], ControlKind::List);
    }
    for (int k = 1; k <= 5; ++k) {
        AddControl(kFormCheckIds[k], ControlKind::Check).enabled = false;
        AddControl(kFormCheckLabelIds[k], ControlKind::Static).enabled = false;
    }
    for (int r = 1; r <= 3; ++r) {
        AddControl(kAlphaCheckIds[r], ControlKind::Check).enabled = false;
        AddControl(kAlphaEditIds[r], ControlKind::Edit).enabled = false;
        OnCommandId(kAlphaCheckIds[r], [this, r] { OnAlphaCheck(r); });
    }
    // The swatch is given addresses, not values, so a flag or colour filled in after construction
    // still reaches it.
    for (int k = 1; k <= 8; ++k)
        m_swColor[k].Attach(this, kSwatchIds[k], &m_bColorShown[k], &m_fColor[k][0], &m_fColor[k][1], &m_fColor[k][2]);
}

void CGeneralDialogPage3List::DoDataExchange(CDataExchange* pDX) {
    for (int k = 1; k <= 5; ++k) DDX_Check(pDX, kFormCheckIds[k], m_bFormCheck[k]);
    for (int n = 1; n <= 3; ++n) DDX_LBIndex(pDX, kFormListIds[n], m_nForm[n]);
    for (int k = 1; k <= 5; ++k) DDX_Text(pDX, kFormCheckLabelIds[k], m_strFormCheckLabel[k]);
    for (int k = 1; k <= 8; ++k) DDX_Text(pDX, kColorLabelIds[k], m_strColorLabel[k]);
    for (int r = 1; r <= 3; ++r) {
        DDX_Check(pDX, kAlphaCheckIds[r], m_bAlpha[r]);
        DDX_Text(pDX, kAlphaCheckIds[r], m_strAlphaLabel[r]);
    }
    for (int r = 1; r <= 3; ++r) {
        DDX_Text(pDX, kAlphaEditIds[r], m_fAlpha[r]);
        // Applies to disabled rows as well, so their members must also lie between 0 and 1.
        DDV_MinMaxFloat(pDX, m_fAlpha[r], 0.0f, 1.0f);
    }
}

BOOL CGeneralDialogPage3List::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int k = 1; k <= 8; ++k) {
        m_swColor[k].Refresh();
        EnableControl(kColorLabelIds[k], m_bColorShown[k] != 0);
    }
    // The shared item list: list 1 up to "FormSub1", list 2 up to "FormSub2", list 3 the rest. The
    // item list is kept, so a sheet shown again (a refused modal run) shows the same lists.
    int list = 1;
    // The markers themselves are not added. The items A, B, FormSub1, C put A and B in list 1 and
    // C in list 2, and list 3 stays empty. A marker counts only in its turn: "FormSub2" met while
    // list 1 is being filled becomes an ordinary item.
    for (const CString& item : m_formItems) {
        if (list == 1 && item == "FormSub1") {
            SetCurSel(kFormListIds[1], m_nForm[1]);
            list = 2;
        } else if (list == 2 && item == "FormSub2") {
            SetCurSel(kFormListIds[2], m_nForm[2]);
            list = 3;
        } else {
            AddItem(kFormListIds[list], item);
        }
    }
    // Selects in the lists that no marker closed. In the example above the loop ends with list 2,
    // so lists 2 and 3 get their selection here.
    for (int n = list; n <= 3; ++n) SetCurSel(kFormListIds[n], m_nForm[n]);
    for (int k = 1; k <= 5; ++k) {
        EnableControl(kFormCheckIds[k], m_bFormCheckShown[k] != 0);
        EnableControl(kFormCheckLabelIds[k], m_bFormCheckShown[k] != 0);
    }
    // Must follow the filling, because the width is measured from the items present.
    for (int n = 1; n <= 3; ++n) FitListWidth(kFormListIds[n]);
    for (int r = 1; r <= 3; ++r) {
        EnableControl(kAlphaCheckIds[r], m_bAlphaShown[r] != 0);
        // The number can be edited only while its row is shown and its box is ticked.
        EnableControl(kAlphaEditIds[r], m_bAlphaShown[r] && m_bAlpha[r]);
    }
    return TRUE;
}

BOOL CGeneralDialogPage3List::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    for (int k = 1; k <= 8; ++k) {
        if (kSwatchIds[k] != id) continue;
        UiRect area;
        // FALSE means that the page supplies no picture, both for a swatch that declines to paint
        // and for any other control.
        if (!m_swColor[k].Paint(area)) return FALSE;
        // The fill is relative to the control, so it starts at 0,0 and not at the swatch's place
        // on the page.
        picture.fills.push_back({UiRect{0, 0, width, height}, m_swColor[k].GetColor()});
        return TRUE;
    }
    return FALSE;
}

void CGeneralDialogPage3List::OnAlphaCheck(int row) {
    // If the exchange fails, for example on a number outside 0 to 1, the row is left as it is.
    if (!UpdateData(TRUE)) return;
    // Unticking row 2 or 3 resets its value, so 0.4 becomes 1.0 and is shown at once; row 1 keeps
    // its 0.4.
    if (row >= 2 && !m_bAlpha[row]) {
        m_fAlpha[row] = 1.0f;
        UpdateData(FALSE);
    }
    EnableControl(kAlphaEditIds[row], m_bAlphaShown[row] && m_bAlpha[row]);
}

void CGeneralDialogPage3List::OnLButtonUp(UINT flags, int x, int y) {
    for (int k = 1; k <= 8; ++k)
        if (m_swColor[k].OnClick(flags, x, y)) return;
}

// A longest item of 8 bytes gives an extent of 13, and an empty list gives 5. An id that is not
// one of the three lists stores nothing.
void CGeneralDialogPage3List::FitListWidth(UINT listId) {
    // Widths are measured in characters of the system code page: one unit per byte, plus 5.
    int widest = 0;
    for (int i = 0; i < GetItemCount(listId); ++i)
        widest = std::max(widest, int(fw::SystemByteLength(GetItemText(listId, i).view())));
    for (int n = 1; n <= 3; ++n)
        if (kFormListIds[n] == listId) m_listExtent[n] = widest + 5;
}

int CGeneralDialogPage3List::GetListExtent(UINT listId) const {
    for (int n = 1; n <= 3; ++n)
        if (kFormListIds[n] == listId) return m_listExtent[n];
    return 0;
}
