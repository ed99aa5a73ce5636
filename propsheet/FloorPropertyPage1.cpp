#include "propsheet/FloorPropertyPage1.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

KX_IMPLEMENT_DYNCREATE(CFloorPropertyPage1, CObject)

CFloorPropertyPage1::CFloorPropertyPage1() : CPropertyPage(IDD, "背景") {
    AddControl(0, ControlKind::Static, "网格颜色", {10, 12, 60, 22});
    AddControl(IDC_GRID_SWATCH, ControlKind::Static, "", {65, 10, 105, 24});
    AddControl(0, ControlKind::Static, "背景颜色", {10, 32, 60, 42});
    AddControl(IDC_BACK_SWATCH, ControlKind::Static, "", {65, 30, 105, 44});
    AddControl(0, ControlKind::Static, "网格间隔", {10, 54, 60, 64});
    AddControl(IDC_GRID_INTERVAL, ControlKind::Edit, "", {65, 52, 125, 64});
    AddControl(IDC_UNIT, ControlKind::Static, "m", {130, 54, 160, 64});
    AddControl(IDC_PREVIEW_BUTTON, ControlKind::Button, "预览", {10, 72, 60, 86});
    AddControl(0, ControlKind::Static, "预览", {10, 94, 60, 104});
    AddControl(IDC_PREVIEW, ControlKind::Static, "", {10, 106, 160, 176});
    AddControl(0, ControlKind::Static, "※网格预览", {10, 180, 160, 190});
    m_swGrid.Attach(this, IDC_GRID_SWATCH, &m_fGridRed, &m_fGridGreen, &m_fGridBlue);
    m_swBack.Attach(this, IDC_BACK_SWATCH, &m_fBackRed, &m_fBackGreen, &m_fBackBlue);
    OnCommandId(IDC_PREVIEW_BUTTON, [this] { OnPaint(); });
}

void CFloorPropertyPage1::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_GRID_INTERVAL, m_dGridInterval);
    DDX_Text(pDX, IDC_UNIT, m_strUnit);
}

BOOL CFloorPropertyPage1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_swGrid.Refresh();
    m_swBack.Refresh();
    EnableControl(IDC_UNIT, m_bUnitEnable != 0);
    m_dPreviewInterval = m_dGridInterval;
    return TRUE;
}

void CFloorPropertyPage1::OnPaint() {
    // Painting reads the field without the message of a refused number: a report from inside
    // painting would only paint again. A field that does not read keeps the last interval.
    double interval = 0.0;
    if (ParseDialogDouble(GetDlgItemText(IDC_GRID_INTERVAL), interval)) m_dPreviewInterval = interval;
    Changed(IDC_PREVIEW);
}

BOOL CFloorPropertyPage1::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    UiRect area;
    if (id == IDC_GRID_SWATCH || id == IDC_BACK_SWATCH) {
        const CColorSwatch& swatch = id == IDC_GRID_SWATCH ? m_swGrid : m_swBack;
        if (!swatch.Paint(area)) return FALSE;
        picture.fills.push_back({UiRect{0, 0, width, height}, swatch.GetColor()});
        return TRUE;
    }
    if (id != IDC_PREVIEW) return FALSE;
    picture = BuildGridPreview(m_dPreviewInterval, m_strUnit, width, height,
                               ColorFromComponents(m_fBackRed, m_fBackGreen, m_fBackBlue),
                               ColorFromComponents(m_fGridRed, m_fGridGreen, m_fGridBlue));
    return TRUE;
}

ControlPicture CFloorPropertyPage1::BuildGridPreview(double interval, const CString& unit, int width, int height,
                                                     COLORREF background, COLORREF grid) {
    double factor = 0.001;
    if (unit == LoadUiString(115)) factor = 0.01;
    else if (unit == LoadUiString(116)) factor = 1.0;
    else if (unit == LoadUiString(117)) factor = 0.0254;
    else if (unit == LoadUiString(118)) factor = 0.305;
    const double pixels = interval * factor * 25.0;
    // At least one pixel; a spacing wider than any control draws the first lines only.
    const int spacing = pixels >= 1.0 ? int(pixels < 1e6 ? pixels : 1e6) : 1;
    ControlPicture picture;
    picture.fills.push_back({UiRect{0, 0, width, height}, background});
    for (int y = 2; y - 2 < height - 3; y += spacing) picture.lines.push_back({0, y, width, y, grid});
    for (int x = 2; x - 2 < width - 3; x += spacing) picture.lines.push_back({x, 0, x, height, grid});
    return picture;
}

void CFloorPropertyPage1::OnLButtonUp(UINT flags, int x, int y) {
    if (m_swBack.OnClick(flags, x, y) || m_swGrid.OnClick(flags, x, y)) Invalidate();
}
