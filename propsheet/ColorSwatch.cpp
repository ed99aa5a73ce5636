#include "propsheet/ColorSwatch.h"

#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

COLORREF ColorFromComponents(float red, float green, float blue) {
    return RGB(int(red * 255.0f), int(green * 255.0f), int(blue * 255.0f));
}

void ComponentsFromColor(COLORREF color, float& red, float& green, float& blue) {
    red = float(GetRValue(color)) / 255.0f;
    green = float(GetGValue(color)) / 255.0f;
    blue = float(GetBValue(color)) / 255.0f;
}

void CColorSwatch::Attach(CDialog* parent, UINT controlId, int* enable, float* red, float* green, float* blue) {
    m_pParent = parent;
    m_nControlId = controlId;
    m_pEnable = enable;
    m_pRed = red;
    m_pGreen = green;
    m_pBlue = blue;
    *m_pRed = *m_pGreen = *m_pBlue = 0.0f;
    if (m_pEnable) *m_pEnable = 0;
}

void CColorSwatch::Attach(CDialog* parent, UINT controlId, float* red, float* green, float* blue) {
    Attach(parent, controlId, nullptr, red, green, blue);
}

void CColorSwatch::PointAt(float* red, float* green, float* blue) {
    m_pRed = red;
    m_pGreen = green;
    m_pBlue = blue;
}

COLORREF CColorSwatch::FromComponents() const {
    return m_pRed ? ColorFromComponents(*m_pRed, *m_pGreen, *m_pBlue) : m_crColor;
}

UiRect CColorSwatch::Area() const {
    const DialogControl* c = m_pParent ? m_pParent->GetControl(m_nControlId) : nullptr;
    return c ? c->rect : UiRect{};
}

void CColorSwatch::Refresh() {
    m_crColor = FromComponents();
    if (m_pEnable && m_pParent) m_pParent->EnableControl(m_nControlId, *m_pEnable != 0);
}

void CColorSwatch::Redraw() {
    m_crColor = FromComponents();
    if (m_pParent && m_pParent->GetView()) m_pParent->GetView()->ControlChanged(m_nControlId);
}

BOOL CColorSwatch::Paint(UiRect& area) const {
    if (!IsEnabled()) return FALSE;
    area = Area();
    return TRUE;
}

BOOL CColorSwatch::OnClick(UINT /*flags*/, int x, int y) {
    if (!IsEnabled() || !m_pParent) return FALSE;
    UiRect r = Area();
    if (r.IsEmpty() || x < r.left || x >= r.right || y < r.top || y >= r.bottom) return FALSE;
    COLORREF chosen = m_crColor;
    if (m_pParent->GetHost()->PickColor(chosen)) {
        m_crColor = chosen;
        if (m_pRed) ComponentsFromColor(chosen, *m_pRed, *m_pGreen, *m_pBlue);
        if (m_pParent->GetView()) m_pParent->GetView()->ControlChanged(m_nControlId);
    }
    return TRUE;
}
