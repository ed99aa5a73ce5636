// The view's labels, light and stereo presets: the window position of an element, the light
// dialog and its hand-over to the active view, the stereo preset dialog.
#include <algorithm>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexView.h"
#include "view/LightDialog.h"
#include "view/StereoPresetDialog.h"
#include "view/ViewHost.h"

void CKorvexView::ProjectElementToScreen(CGLElement* element, double& x, double& y) {
    if (!element) return;
    double floorHeight = 0.0;
    if (m_pDocument) floorHeight = m_pDocument->GetFloorElevation(m_pDocument->GetCurrentFloor());
    double wx = 0.0, wy = 0.0;
    if (!ProjectWorldPoint(element->GetX(), element->GetWorldY() - floorHeight, element->GetZ(), wx, wy)) return;
    x = wx;
    y = wy;
}

void CKorvexView::OnLightSettings() {
    auto* dialog = new CLightDialog(this);
    for (int c = 0; c < 3; ++c) {
        dialog->m_fValues[c] = m_fAmbient[c];
        dialog->m_fValues[3 + c] = m_fDiffuse[c];
        dialog->m_fValues[6 + c] = m_fSpecular[c];
    }
    dialog->m_nShading = m_bSmoothShading ? 1 : 0;
    m_lightDialogs.push_back(dialog);
    if (m_pDocument) m_pDocument->SetLightDialog(dialog);
    // The dialog shows the values and sets its sliders as it opens; it deletes itself when its
    // window goes (also when the window cannot be made).
    if (!dialog->Create() && std::find(m_lightDialogs.begin(), m_lightDialogs.end(), dialog) != m_lightDialogs.end())
        delete dialog;  // never opened, so it did not delete itself
}

void CKorvexView::ApplyLightSettings() {
    if (m_pDocument) m_pDocument->ApplyLightSettings();
}

void CKorvexView::ApplyLight(const CLightValues& light) {
    std::copy(light.ambient, light.ambient + 3, m_fAmbient);
    std::copy(light.diffuse, light.diffuse + 3, m_fDiffuse);
    std::copy(light.specular, light.specular + 3, m_fSpecular);
    m_bSmoothShading = light.shading;
}

void CKorvexView::ForgetLightDialog(CLightDialog* dialog) {
    m_lightDialogs.erase(std::remove(m_lightDialogs.begin(), m_lightDialogs.end(), dialog), m_lightDialogs.end());
}

void CKorvexView::OnStereoPresets() {
    if (!m_pDocument) return;
    CStereoPresetDialog dialog;
    for (int k = 0; k < CStereoPresetDialog::kPresets; ++k) {
        const float* preset = m_pDocument->GetStereoPreset(k);
        dialog.m_fEyeSeparation[k] = preset[0];
        dialog.m_fScreenDistance[k] = preset[1];
        dialog.m_fModelEyeSeparation[k] = preset[3];
        dialog.m_fAngleOfView[k] = preset[4];
    }
    if (dialog.DoModal() != IDOK) return;
    for (int k = 0; k < CStereoPresetDialog::kPresets; ++k) {
        float* preset = m_pDocument->GetStereoPreset(k);
        preset[0] = dialog.m_fEyeSeparation[k];
        preset[1] = dialog.m_fScreenDistance[k];
        preset[3] = dialog.m_fModelEyeSeparation[k];
        preset[4] = dialog.m_fAngleOfView[k];
    }
}

void CKorvexView::CloseViewWindows() {
    m_deviceNameWnd.Detach();
    m_objectHolder.Detach();
    // Each dialog leaves the list as its window goes; one whose window cannot go is let go of.
    while (!m_lightDialogs.empty()) {
        CLightDialog* dialog = m_lightDialogs.back();
        if (!dialog->DestroyWindow()) {
            m_lightDialogs.pop_back();
            delete dialog;
        }
    }
}
