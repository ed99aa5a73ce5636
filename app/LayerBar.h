#pragma once
// CLayerBar: the layer bar of the main frame. Eight check boxes show the layers of the selected
// elements: checked or unchecked where they all agree, indeterminate where they differ. Its
// "设定" button gives the selected elements the layers the boxes show; a layer left
// indeterminate keeps each element's own setting.
#include "app/InitDialogBar.h"
#include "core/LayerSet.h"

#include "fw/List.h"

class CLayerBar : public CInitDialogBar {
public:
    enum : UINT {
        IDD = 229,
        IDC_LAYER1 = 1483,  // layer 1 (bit 0) .. IDC_LAYER1 + 7: layer 8 (bit 7)
        ID_APPLY_LAYERS = 1524,
        IDS_NO_LAYER_ON = 438,
    };
    static constexpr int kLayers = 8;
    // Per-layer states while gathering the selection.
    enum { StateUnseen = 0, StateAgree = 1, StateDiffer = 2 };

    CLayerBar();

    // Shows the layers of the selection. Null: 0, nothing changes. Empty: eight indeterminate
    // boxes, 1. Otherwise the list is remembered and its layers shown: 1, or 0 when it holds a
    // null entry.
    int ShowSelection(const CObList* selection);
    // Gives the remembered selection the layers of the boxes (see the class comment). 0 without
    // a selection, when the boxes cannot be read, or when no layer would be left on (a message
    // says so); 0 also when the list holds a null entry; otherwise 1.
    int ApplyToSelection();
    // Box `layer` (0 to 7) checked (1), unchecked (0) or indeterminate (2); the box only offers
    // the indeterminate state to the user while it shows it. 0 for a layer or state outside.
    int SetCheckState(int layer, int state);

    int GetLayerState(int layer) const { return layer >= 0 && layer < kLayers ? m_nStates[layer] : -1; }
    const CLayerSet& GetLayerSet() const { return m_layers; }
    const CObList* GetSelection() const { return m_pSelection; }
    // The list is going away (its document closes): a bar filled from it forgets it.
    void ForgetSelection(const CObList* selection) {
        if (m_pSelection == selection) m_pSelection = nullptr;
    }

    void DoDataExchange(CDataExchange* pDX) override;

private:
    int GatherLayers();
    void ShowLayerStates();
    int ReadChecks();

    CLayerSet m_layers{0};
    int m_nStates[kLayers] = {};
    UINT m_nCheckIds[kLayers];
    int m_nChecks[kLayers] = {};
    const CObList* m_pSelection = nullptr;
};
