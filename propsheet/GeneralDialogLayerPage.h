#pragma once
// CGeneralDialogLayerPage: the layer and floor tab of the element property sheet (dialog 226,
// "图层/层面"): membership in eight drawing layers (a layer that differs among grouped members is
// shown indeterminate), the floor the element stands on and the box that puts it onto that floor.
#include "core/LayerSet.h"
#include "fw/ui/PropertyPage.h"

class CKorvexDoc;

class CGeneralDialogLayerPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 226,
        IDC_LAYER1 = 1483,  // to 1490
        IDC_PUT_ON_FLOOR = 117,
        IDC_FLOOR = 1569,
        IDS_NO_LAYER = 439,
    };

    CGeneralDialogLayerPage();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Leaving the page (also OK): refused while no layer box is plainly on.
    BOOL OnKillActive() override;

    void SetLayerMask(int mask) { m_layers.SetMask(mask); }
    int GetLayerMask() const;
    void SetMixedLayerMask(int mask) { m_mixedLayers.SetMask(mask); }
    int GetMixedLayerMask() const;
    void SetFloorIndex(int index) { m_nFloor = index; }
    // The floor list's selection while the page is shown (-1: none), else the floor that was set.
    int GetFloorIndex();
    void SetLayersEnabled(int enabled) { m_bLayersEnabled = enabled; }
    // The document whose floors the list offers (the active one).
    void SetDocument(CKorvexDoc* document) { m_pDocument = document; }

    void OnLayerCheck(int layer);
    void ShowLayerChecks();
    void SetLayerCheckStyle(int layer);
    void EnableLayerChecks(int enable);

    int m_bLayer[9] = {};
    int m_bPutOnFloor = 0;
    CLayerSet m_layers{0};
    CLayerSet m_mixedLayers{0};
    int m_bLayersEnabled = 0;
    int m_nFloor = 0;

private:
    CKorvexDoc* m_pDocument = nullptr;
};
