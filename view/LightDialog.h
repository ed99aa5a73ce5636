#pragma once
// CLightDialog: the modeless light settings dialog (dialog 361 "光源设置") of a 3D view: sliders
// and fields for the ambient, diffuse and specular red, green and blue (0 to 1) and the shading
// model. Apply and OK hand the values to the owner view's light (the document applies them to
// the active view); OK and Cancel close the window, and the dialog deletes itself when its
// window is gone.
#include "core/doc/LightSettings.h"
#include "fw/ui/Dialog.h"

class CKorvexView;

class CLightDialog : public CDialog, public CLightSettingsSource {
public:
    enum : UINT {
        IDD = 361,
        IDC_AMBIENT_RED = 2084, IDC_AMBIENT_GREEN = 2085, IDC_AMBIENT_BLUE = 2086,
        IDC_DIFFUSE_RED = 1393, IDC_DIFFUSE_GREEN = 1394, IDC_DIFFUSE_BLUE = 1395,
        IDC_SPECULAR_RED = 1396, IDC_SPECULAR_GREEN = 1397, IDC_SPECULAR_BLUE = 1398,
        IDC_AMBIENT_RED_SLIDER = 2087, IDC_AMBIENT_GREEN_SLIDER = 2089, IDC_AMBIENT_BLUE_SLIDER = 2090,
        IDC_DIFFUSE_RED_SLIDER = 2091, IDC_DIFFUSE_GREEN_SLIDER = 2092, IDC_DIFFUSE_BLUE_SLIDER = 2093,
        IDC_SPECULAR_RED_SLIDER = 2094, IDC_SPECULAR_GREEN_SLIDER = 2095, IDC_SPECULAR_BLUE_SLIDER = 2096,
        IDC_FLAT = 1004, IDC_SMOOTH = 1005,
        ID_APPLY = 12321,
    };
    static constexpr int kValues = 9;
    // Edit and slider of value i (ambient, diffuse, specular; red, green, blue each).
    static const UINT kEditIds[kValues];
    static const UINT kSliderIds[kValues];

    // Made for the owner view; the window comes with Create.
    explicit CLightDialog(CKorvexView* view);
    // The view and the document forget the dialog.
    ~CLightDialog() override;

    // Opens the modeless window; FALSE when it could not be shown (the dialog is then deleted by
    // the caller).
    BOOL Create();
    void DoDataExchange(CDataExchange* pDX) override;
    // Each value clamped to [0, 1] and its slider put at (maximum - minimum) x value.
    void SetSlidersFromValues();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    BOOL OnChange(UINT id) override;
    BOOL OnKillFocus(UINT id) override;
    void PostNcDestroy() override { delete this; }
    CLightValues GetLightValues() const override;
    CKorvexView* GetOwnerView() const { return m_pView; }

    // Ambient, diffuse and specular red, green and blue, in that order.
    float m_fValues[kValues] = {};
    int m_nShading = -1;

private:
    int ValueIndexOf(UINT id, const UINT* ids) const;
    // The edit fields show the members.
    void RefreshEdits();

    CKorvexView* m_pView;
};
