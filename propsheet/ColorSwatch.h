#pragma once
// CColorSwatch: a colour shown as a filled rectangle over a static control of a page. It reads and
// writes the owner's three colour components (0.0 to 1.0) directly; a click inside it opens the
// colour picker. Pages hold swatches by value.
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

class CDialog;

class CColorSwatch {
public:
    CColorSwatch() = default;

    // Keeps the pointers and sets the components (and the enable flag, when given) to 0.
    void Attach(CDialog* parent, UINT controlId, int* enable, float* red, float* green, float* blue);
    void Attach(CDialog* parent, UINT controlId, float* red, float* green, float* blue);

    // Points the swatch at other components without touching their values (the owner's colour
    // arrays moved).
    void PointAt(float* red, float* green, float* blue);
    // The colour from the components (each times 255, truncated); the control enabled by the flag.
    void Refresh();
    // The colour from the components; the swatch is shown again.
    void Redraw();
    // The area to fill with GetColor(); FALSE when the swatch is not painted (flag attached and 0).
    BOOL Paint(UiRect& area) const;
    // A click at a point of the parent: FALSE when the swatch is disabled or the point lies outside
    // it; otherwise the colour picker, whose choice (OK) is written to the components; TRUE.
    BOOL OnClick(UINT flags, int x, int y);

    COLORREF GetColor() const { return m_crColor; }
    bool IsEnabled() const { return !m_pEnable || *m_pEnable != 0; }

    COLORREF m_crColor = 0;
    float* m_pRed = nullptr;
    float* m_pGreen = nullptr;
    float* m_pBlue = nullptr;
    CDialog* m_pParent = nullptr;
    int* m_pEnable = nullptr;
    UINT m_nControlId = 0;

private:
    COLORREF FromComponents() const;
    UiRect Area() const;
};

// Float components 0 to 1 as a colour (each times 255, truncated toward zero) and back (byte / 255).
COLORREF ColorFromComponents(float red, float green, float blue);
void ComponentsFromColor(COLORREF color, float& red, float& green, float& blue);
