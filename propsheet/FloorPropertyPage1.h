#pragma once
// CFloorPropertyPage1: the background page of the environment settings (dialog 362, "背景"): the
// background and grid colours on two swatches, the grid interval in the display length unit and
// a preview of the grid drawn into control 1855.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ColorSwatch.h"

class CFloorPropertyPage1 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CFloorPropertyPage1)
public:
    enum : UINT {
        IDD = 362,
        IDC_GRID_SWATCH = 33642,
        IDC_BACK_SWATCH = 33643,
        IDC_PREVIEW = 1855,
        IDC_GRID_INTERVAL = 1856,
        IDC_UNIT = 1887,
        IDC_PREVIEW_BUTTON = 1891,
    };

    CFloorPropertyPage1();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Takes the interval typed in for the preview and has the preview drawn again.
    void OnPaint() override;
    // The swatches and the preview.
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;
    void OnLButtonDown(int x, int y) override { OnLButtonUp(0, x, y); }
    // The background swatch is offered the click first, then the grid swatch.
    void OnLButtonUp(UINT flags, int x, int y);

    // The preview of a grid of the interval (counted in the unit the text names; any text other
    // than "cm", "m", "inch" or "feet" counts as millimetres) over a width x height rectangle.
    static ControlPicture BuildGridPreview(double interval, const CString& unit, int width, int height,
                                           COLORREF background, COLORREF grid);

    float m_fGridRed = 0.0f, m_fGridGreen = 0.0f, m_fGridBlue = 0.0f;
    float m_fBackRed = 0.0f, m_fBackGreen = 0.0f, m_fBackBlue = 0.0f;
    CColorSwatch m_swGrid;
    CColorSwatch m_swBack;
    double m_dGridInterval = 0.0;
    CString m_strUnit = "m";
    BOOL m_bUnitEnable = FALSE;

private:
    // The interval the preview draws with: the last one the field held as a number.
    double m_dPreviewInterval = 0.0;
};
