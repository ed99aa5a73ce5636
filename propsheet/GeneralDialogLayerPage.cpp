/*
 * Lets the user choose the drawing layers and the floor of an element. The caller fills the layer
 * masks, the floor index, the enable flag and the document before the page opens; OnInitDialog
 * then turns them into box states and a floor list. A click on a layer box updates both layer sets
 * at once, so the masks can be read back at any time, while the floor is fetched from the list on
 * request.
 */
#include "propsheet/GeneralDialogLayerPage.h"

#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

CGeneralDialogLayerPage::CGeneralDialogLayerPage() : CPropertyPage(IDD, "图层/层面") {
    AddControl(0, ControlKind::GroupBox, "图层");
    for (int i = 1; i <= 8; ++i) {
        AddControl(IDC_LAYER1 + UINT(i) - 1, ControlKind::Check, FormatString("图层%d", i));
        OnCommandId(IDC_LAYER1 + UINT(i) - 1, [this, i] { OnLayerCheck(i); });
    }
    AddControl(0, ControlKind::GroupBox, "层面");
    AddControl(IDC_PUT_ON_FLOOR, ControlKind::Check, "把设备设置在地面上。");
    OnCommandId(IDC_PUT_ON_FLOOR, [] {});
    AddControl(IDC_FLOOR, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::Static, "如将选择框勾上，则设备会被设置在所指定的层面上。");
}

void CGeneralDialogLayerPage::DoDataExchange(CDataExchange* pDX) {
    for (int i = 1; i <= 8; ++i) DDX_Check(pDX, IDC_LAYER1 + UINT(i) - 1, m_bLayer[i]);
    DDX_Check(pDX, IDC_PUT_ON_FLOOR, m_bPutOnFloor);
    // The floor follows the list when the page writes its members, so a modal sheet that has
    // closed still gives back the floor chosen in it.
    DDX_CBIndex(pDX, IDC_FLOOR, m_nFloor);
}

int CGeneralDialogLayerPage::GetLayerMask() const {
    int32_t mask = 0;
    return m_layers.GetMask(mask);
}

// The bits still set here are layers whose box has not been clicked since the mask was given,
// because OnLayerCheck clears a layer's mixed bit.
int CGeneralDialogLayerPage::GetMixedLayerMask() const {
    int32_t mask = 0;
    return m_mixedLayers.GetMask(mask);
}

// While the page is open the list's selection is copied into the member first, so the same value
// is still returned after the window has gone.
int CGeneralDialogLayerPage::GetFloorIndex() {
    if (IsOpen()) m_nFloor = GetCurSel(IDC_FLOOR);
    return m_nFloor;
}

BOOL CGeneralDialogLayerPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ShowLayerChecks();
    EnableLayerChecks(m_bLayersEnabled);
    ResetContent(IDC_FLOOR);
    int floors = m_pDocument ? m_pDocument->GetFloorCount() : 0;
    for (int i = 0; i < floors; ++i) InsertItem(IDC_FLOOR, i, FormatString("Floor%d", i + 1));
    // The selection is set after the list is filled, since an index needs its item to exist.
    // Without a document the list stays empty.
    SetCurSel(IDC_FLOOR, m_nFloor);
    return TRUE;
}

// The order matters: the plain on/off values come first, then SetLayerCheckStyle overwrites mixed
// layers with 2, and the final exchange shows the result. Layers count from 1 here and from 0 in
// the sets, so box 3 shows set index 2.
void CGeneralDialogLayerPage::ShowLayerChecks() {
    for (int i = 1; i <= 8; ++i) m_bLayer[i] = m_layers.IsLayerOn(i - 1) ? 1 : 0;
    for (int i = 1; i <= 8; ++i) SetLayerCheckStyle(i);
    UpdateData(FALSE);
}

void CGeneralDialogLayerPage::SetLayerCheckStyle(int layer) {
    DialogControl* box = GetControl(IDC_LAYER1 + UINT(layer) - 1);
    if (!box) return;
    if (m_mixedLayers.IsLayerOn(layer - 1)) {
        box->style |= StyleThreeState;
        m_bLayer[layer] = 2;
    } else {
        box->style &= ~StyleThreeState;
    }
    Changed(box->id);
}

void CGeneralDialogLayerPage::EnableLayerChecks(int enable) {
    for (int i = 1; i <= 8; ++i) EnableControl(IDC_LAYER1 + UINT(i) - 1, enable != 0);
    EnableControl(IDC_PUT_ON_FLOOR, enable != 0);
}

void CGeneralDialogLayerPage::OnLayerCheck(int layer) {
    UpdateData(TRUE);
    m_layers.SetLayer(layer - 1, m_bLayer[layer]);
    m_mixedLayers.SetLayer(layer - 1, 0);
}

BOOL CGeneralDialogLayerPage::OnKillActive() {
    bool anyOn = false;
    // Only state 1 counts. One indeterminate box (2) and seven empty ones still refuse the page
    // change.
    for (int i = 1; i <= 8; ++i) anyOn = anyOn || IsDlgButtonChecked(IDC_LAYER1 + UINT(i) - 1) == 1;
    if (!anyOn) {
        MessageBox(LoadUiString(IDS_NO_LAYER));
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}
