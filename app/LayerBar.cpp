/*
 * Moves layer bits between the selected elements and the check boxes. ShowSelection remembers the
 * list, GatherLayers merges the elements' masks into m_layers and m_nStates, and ShowLayerStates
 * puts the result in the boxes. ApplyToSelection goes the other way: ReadChecks updates the same
 * two members from the boxes, then each element's mask is rebuilt from them. The list is held by
 * pointer, so ForgetSelection must be called before it is destroyed.
 */
#include "app/LayerBar.h"

#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kLayerBarStrings[] = {
    {CLayerBar::IDS_NO_LAYER_ON, nullptr, "所有的图层属性处于关闭状态。\n设备上没有设定。"},
};
const StringTableRegistrar kRegisterLayerBarStrings(kLayerBarStrings, 1);

}  // namespace

CLayerBar::CLayerBar() : CInitDialogBar(IDD) {
    SetWindowText("图层栏");
    for (int i = 0; i < kLayers; ++i) {
        m_nCheckIds[i] = IDC_LAYER1 + UINT(i);
        AddControl(m_nCheckIds[i], ControlKind::Check, FormatString("图层%d", i + 1));
    }
    AddControl(ID_APPLY_LAYERS, ControlKind::Button, "设定");
}

void CLayerBar::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kLayers; ++i) DDX_Check(pDX, m_nCheckIds[i], m_nChecks[i]);
}

int CLayerBar::SetCheckState(int layer, int state) {
    if (layer < 0 || layer >= kLayers || state < 0 || state > 2) return 0;
    DialogControl* box = GetControl(m_nCheckIds[layer]);
    if (state == 2) box->style |= StyleThreeState;
    else box->style &= ~StyleThreeState;
    CheckDlgButton(m_nCheckIds[layer], state);
    return 1;
}

int CLayerBar::ShowSelection(const CObList* selection) {
    if (!selection) return 0;
    if (selection->IsEmpty()) {
        for (int i = 0; i < kLayers; ++i) SetCheckState(i, 2);
        return 1;
    }
    m_pSelection = selection;
    if (!GatherLayers()) return 0;
    ShowLayerStates();
    return 1;
}

int CLayerBar::GatherLayers() {
    // States left from an earlier selection would otherwise count as elements already seen.
    for (int& state : m_nStates) state = StateUnseen;
    m_layers.ClearAll();
    for (CObject* o : *m_pSelection) {
        auto* element = static_cast<CGLElement*>(o);
        if (!element) return 0;
        int mask = element->GetLayerMask();
        for (int i = 0; i < kLayers; ++i) {
            int bit = (mask >> i) & 1;
            // The first element sets the value of each layer; a later one that deviates makes it
            // StateDiffer, which no further element undoes. Masks 5 and 4 give index 0 differing,
            // index 2 on and the others off.
            if (m_nStates[i] == StateUnseen) {
                m_nStates[i] = StateAgree;
                m_layers.SetLayer(i, bit);
            } else if (m_nStates[i] == StateAgree && bit != m_layers.IsLayerOn(i)) {
                m_nStates[i] = StateDiffer;
            }
        }
    }
    return 1;
}

void CLayerBar::ShowLayerStates() {
    for (int i = 0; i < kLayers; ++i)
        SetCheckState(i, m_nStates[i] == StateAgree ? m_layers.IsLayerOn(i) : 2);
}

int CLayerBar::ReadChecks() {
    if (!UpdateData(TRUE)) return 0;
    for (int i = 0; i < kLayers; ++i) {
        if (m_nChecks[i] == 0 || m_nChecks[i] == 1) {
            m_layers.SetLayer(i, m_nChecks[i]);
            m_nStates[i] = StateAgree;
        } else {
            m_nStates[i] = StateDiffer;
        }
    }
    return 1;
}

int CLayerBar::ApplyToSelection() {
    if (!m_pSelection || !ReadChecks()) return 0;
    int32_t all = 0;
    m_layers.GetMask(all);
    if (all == 0) {
        UiMessageBox(IDS_NO_LAYER_ON);
        return 0;
    }
    for (CObject* o : *m_pSelection) {
        auto* element = static_cast<CGLElement*>(o);
        if (!element) return 0;
        int mask = element->GetLayerMask();
        // Bits of indeterminate layers and bits above the eighth pass through unchanged. With
        // index 1 on, index 2 off and the rest differing, mask 5 becomes 7 and then 3.
        for (int i = 0; i < kLayers; ++i) {
            if (m_nStates[i] != StateAgree) continue;
            mask = m_layers.IsLayerOn(i) ? (mask | (1 << i)) : (mask & ~(1 << i));
        }
        element->SetLayerMask(mask);
    }
    return 1;
}
