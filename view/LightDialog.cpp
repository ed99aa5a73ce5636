/*
 * Keeps nine colour parts and a shading choice in m_fValues and m_nShading and shows the parts in
 * both sliders and edit fields. A moved slider writes its value and then the fields; leaving a
 * field reads the fields and then moves its slider. Apply and OK read the fields before they call
 * the view. That call passes no values, so the members must be current by then. The destructor
 * cuts the links from the view and its document.
 */
#include "view/LightDialog.h"

#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"
#include "view/KorvexView.h"

// Both id tables follow the order of m_fValues, so one index finds field, slider and value. Group
// g and channel c give g * 3 + c: diffuse blue is 1 * 3 + 2 = 5.
const UINT CLightDialog::kEditIds[kValues] = {
    IDC_AMBIENT_RED, IDC_AMBIENT_GREEN, IDC_AMBIENT_BLUE, IDC_DIFFUSE_RED, IDC_DIFFUSE_GREEN,
    IDC_DIFFUSE_BLUE, IDC_SPECULAR_RED, IDC_SPECULAR_GREEN, IDC_SPECULAR_BLUE,
};
const UINT CLightDialog::kSliderIds[kValues] = {
    IDC_AMBIENT_RED_SLIDER, IDC_AMBIENT_GREEN_SLIDER, IDC_AMBIENT_BLUE_SLIDER,
    IDC_DIFFUSE_RED_SLIDER, IDC_DIFFUSE_GREEN_SLIDER, IDC_DIFFUSE_BLUE_SLIDER,
    IDC_SPECULAR_RED_SLIDER, IDC_SPECULAR_GREEN_SLIDER, IDC_SPECULAR_BLUE_SLIDER,
};

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

CLightDialog::CLightDialog(CKorvexView* view) : CDialog(IDD), m_pView(view) {
    SetWindowText("光源设置");
    const char* groups[] = {"环境光", "漫射光", "镜面光"};
    const char* labels[] = {"R(0-1)", "G(0-1)", "B(0-1)"};
    for (int g = 0; g < 3; ++g) {
        AddControl(0, ControlKind::GroupBox, groups[g]);
        for (int c = 0; c < 3; ++c) {
            AddControl(0, ControlKind::Static, labels[c]);
            AddControl(kSliderIds[g * 3 + c], ControlKind::Slider);
            AddControl(kEditIds[g * 3 + c], ControlKind::Edit);
        }
    }
    AddControl(0, ControlKind::GroupBox, "ShadingModel");
    AddControl(IDC_FLAT, ControlKind::Radio, "FLAT", {}, StyleGroup);
    AddControl(IDC_SMOOTH, ControlKind::Radio, "SMOOTH");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(ID_APPLY, ControlKind::Button, "通用(&A)");
    AddControl(IDCANCEL, ControlKind::Button, "取消");
    OnCommandId(ID_APPLY, [this] { OnApply(); });
}

CLightDialog::~CLightDialog() {
    if (!m_pView) return;
    m_pView->ForgetLightDialog(this);
    if (CKorvexDoc* doc = m_pView->GetDocument()) doc->ForgetLightDialog(this);
}

BOOL CLightDialog::Create() { return CDialog::Create(IDD, nullptr); }

void CLightDialog::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kValues; ++i) DDX_Text(pDX, kEditIds[i], m_fValues[i]);
    // The radio group is read as an index counted from IDC_FLAT: 0 is FLAT, 1 is SMOOTH, and -1
    // means neither is chosen.
    DDX_Radio(pDX, IDC_FLAT, m_nShading);
}

BOOL CLightDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSlidersFromValues();
    return TRUE;
}

void CLightDialog::SetSlidersFromValues() {
    for (int i = 0; i < kValues; ++i) {
        m_fValues[i] = Clamp01(m_fValues[i]);
        const DialogControl* slider = GetControl(kSliderIds[i]);
        // The cast drops the fraction: 0.255 over a range of 100 gives position 25, while the
        // member stays 0.255.
        SetPos(kSliderIds[i], int(float(slider->rangeMax - slider->rangeMin) * m_fValues[i]));
    }
}

void CLightDialog::RefreshEdits() {
    for (int i = 0; i < kValues; ++i) SetDlgItemText(kEditIds[i], FormatDialogFloat(m_fValues[i]));
}

int CLightDialog::ValueIndexOf(UINT id, const UINT* ids) const {
    for (int i = 0; i < kValues; ++i)
        if (ids[i] == id) return i;
    return -1;
}

BOOL CLightDialog::OnChange(UINT id) {
    // A slider let go: its position as a part of its range.
    const int i = ValueIndexOf(id, kSliderIds);
    if (i < 0) return CDialog::OnChange(id);
    const DialogControl* slider = GetControl(id);
    const int range = slider->rangeMax - slider->rangeMin;
    // An empty range would divide by zero, so it yields 0. Position 25 in a range of 100 becomes
    // 0.25.
    m_fValues[i] = Clamp01(range ? float(GetPos(id)) / float(range) : 0.0f);
    RefreshEdits();
    return TRUE;
}

BOOL CLightDialog::OnKillFocus(UINT id) {
    const int i = ValueIndexOf(id, kEditIds);
    if (i < 0) return CDialog::OnKillFocus(id);
    // This reads all the fields, not just the one being left; if it fails, the slider is not
    // moved.
    if (!UpdateData(TRUE)) return TRUE;
    m_fValues[i] = Clamp01(m_fValues[i]);
    const DialogControl* slider = GetControl(kSliderIds[i]);
    SetPos(kSliderIds[i], int(float(slider->rangeMax - slider->rangeMin) * m_fValues[i]));
    RefreshEdits();
    return TRUE;
}

void CLightDialog::OnApply() {
    if (!UpdateData(TRUE)) return;
    SetSlidersFromValues();
    if (m_pView) m_pView->ApplyLightSettings();
}

void CLightDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_pView) m_pView->ApplyLightSettings();
    // Destroying the window leads to PostNcDestroy, which deletes the object, so nothing may touch
    // a member after this call.
    DestroyWindow();
}

void CLightDialog::OnCancel() { DestroyWindow(); }

CLightValues CLightDialog::GetLightValues() const {
    CLightValues light;
    for (int c = 0; c < 3; ++c) {
        light.ambient[c] = m_fValues[c];
        light.diffuse[c] = m_fValues[3 + c];
        light.specular[c] = m_fValues[6 + c];
    }
    light.shading = m_nShading;
    return light;
}
