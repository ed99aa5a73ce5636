#include "app/KorvexPageSetupDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ChildFrame.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "fw/ui/StringTable.h"
#include "view/KorvexView.h"
#include "view/PageSettings.h"
#include "view/PersistentDialog.h"
#include "view/WindowCapture.h"

namespace {

const StringTableEntry kPageSetupStrings[] = {
    {256, nullptr, "通常"},     {726, nullptr, "精細"},   {727, nullptr, "高速"},
    {728, nullptr, "靠左"},     {729, nullptr, "左右正中"}, {730, nullptr, "靠右"},
    {731, nullptr, "靠上"},     {732, nullptr, "上下正中"}, {733, nullptr, "靠下"},
};
const StringTableRegistrar kRegisterPageSetupStrings(kPageSetupStrings,
                                                     sizeof(kPageSetupStrings) / sizeof(kPageSetupStrings[0]));

// The five remembered controls and their first values.
const PersistentControlDefault kRemembered[] = {
    {CKorvexPageSetupDlg::IDC_PRINT_QUALITY, "1"},       {CKorvexPageSetupDlg::IDC_HORIZONTAL_POSITION, "1"},
    {CKorvexPageSetupDlg::IDC_VERTICAL_POSITION, "1"},   {CKorvexPageSetupDlg::IDC_FIT_TO_PAGE, "1"},
    {CKorvexPageSetupDlg::IDC_MAGNIFICATION, "100"},
};
constexpr int kRememberedCount = int(sizeof(kRemembered) / sizeof(kRemembered[0]));

constexpr UINT kMarginIds[] = {CKorvexPageSetupDlg::IDC_MARGIN_LEFT, CKorvexPageSetupDlg::IDC_MARGIN_TOP,
                               CKorvexPageSetupDlg::IDC_MARGIN_RIGHT, CKorvexPageSetupDlg::IDC_MARGIN_BOTTOM};

// Margins show in millimetres, one decimal.
CString MillimetresText(int thousandths) { return FormatString("%.1f", thousandths * 0.0254); }

int& MarginOf(UiRect& margins, UINT id) {
    switch (id) {
    case CKorvexPageSetupDlg::IDC_MARGIN_LEFT: return margins.left;
    case CKorvexPageSetupDlg::IDC_MARGIN_TOP: return margins.top;
    case CKorvexPageSetupDlg::IDC_MARGIN_RIGHT: return margins.right;
    default: return margins.bottom;
    }
}

// Places a length in a span: start, centred or end.
int Placed(int start, int span, int length, int position) {
    if (position == 1) return start + (span - length) / 2;
    if (position == 2) return start + span - length;
    return start;
}

}  // namespace

CKorvexPageSetupDlg::CKorvexPageSetupDlg(DWORD flags, CDialog* parent)
    : CDialog(IDD, parent), m_dwFlags(flags | PSD_INTHOUSANDTHSOFINCHES) {
    const CPageSettings& s = GetPageSettings();
    m_nQuality = s.resolutionMode;
    m_nHorizontal = s.horizontalAlign;
    m_nVertical = s.verticalAlign;
    m_bFitToPage = s.fitToPage;
    m_nMagnification = s.scalePercent;
    GetPageSettings().settingsChanged = 0;
    // The active view's client area in thousandths of an inch.
    CKorvexApp* app = GetKorvexApp();
    CChildFrame* child = app && app->GetMainFrame() ? app->GetMainFrame()->MDIGetActive() : nullptr;
    if (CKorvexView* view = child ? child->GetActiveView() : nullptr) {
        int dpiX = 96, dpiY = 96;
        GetUiHost().GetScreenDpi(dpiX, dpiY);
        if (dpiX > 0 && dpiY > 0) {
            m_nViewWidth = view->GetWidth() * 1000 / dpiX;
            m_nViewHeight = view->GetHeight() * 1000 / dpiY;
        }
    }
    SetWindowText("页面设置");
    BuildControls();
}

void CKorvexPageSetupDlg::BuildControls() {
    AddControl(IDC_SAMPLE, ControlKind::Picture);
    AddControl(0, ControlKind::GroupBox, "纸张");
    AddControl(0, ControlKind::Static, "大小(&Z):");
    AddControl(IDC_PAPER_SIZE, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::Static, "来源(&S):");
    AddControl(IDC_PAPER_SOURCE, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::GroupBox, "方向");
    AddControl(IDC_PORTRAIT, ControlKind::Radio, "纵向(&O)", {}, StyleGroup);
    AddControl(IDC_LANDSCAPE, ControlKind::Radio, "横向(&A)");
    AddControl(0, ControlKind::GroupBox, "页边距(毫米)");
    const char* marginLabels[] = {"左(&L):", "上(&T):", "右(&R):", "下(&B):"};
    for (int i = 0; i < 4; ++i) {
        AddControl(0, ControlKind::Static, marginLabels[i]);
        AddControl(kMarginIds[i], ControlKind::Edit);
    }
    AddControl(0, ControlKind::Static, "打印品质");
    AddControl(IDC_PRINT_QUALITY, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::Static, "横(&H)");
    AddControl(IDC_HORIZONTAL_POSITION, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::Static, "纵(&V)");
    AddControl(IDC_VERTICAL_POSITION, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(IDC_FIT_TO_PAGE, ControlKind::Check, "对齐页面");
    AddControl(IDC_MAGNIFICATION, ControlKind::Edit);
    AddControl(IDC_MAGNIFICATION_SPIN, ControlKind::Spin);
    AddControl(0, ControlKind::Static, "%");
    AddControl(IDOK, ControlKind::Button, "确定", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
    AddControl(IDC_PRINTER_BUTTON, ControlKind::Button, "打印机(&P)...");
}

// ---- the program's choices ----

int CKorvexPageSetupDlg::GetPrintQuality() { return GetPageSettings().resolutionMode; }
int CKorvexPageSetupDlg::GetPrintHorizontalPosition() { return GetPageSettings().horizontalAlign; }
int CKorvexPageSetupDlg::GetPrintVerticalPosition() { return GetPageSettings().verticalAlign; }
int CKorvexPageSetupDlg::GetPrintFitToPage() { return GetPageSettings().fitToPage; }
int CKorvexPageSetupDlg::GetPrintMagnification() { return GetPageSettings().scalePercent; }
int CKorvexPageSetupDlg::GetPrintSettingsChanged() { return GetPageSettings().settingsChanged; }

// ---- running ----

int CKorvexPageSetupDlg::DoModal() {
    UiHost& host = GetUiHost();
    if (host.LoadPrinter(m_printer) != IDOK) return IDCANCEL;
    const CString device = m_printer.deviceName;
    const int paper = m_printer.paper;
    const int orientation = m_printer.orientation;
    const UiRect margins = m_printer.margins;
    int result = CDialog::DoModal();
    if (result != IDOK) {
        if (m_printer.deviceName == device && m_printer.canSetPaper) m_printer.paper = paper;
        if (m_printer.canSetOrientation) m_printer.orientation = orientation;
        if (m_printer.deviceName == device) m_printer.margins = margins;
    }
    host.StorePageChoice(m_printer);
    if (m_printer.deviceName != device) GetPageSettings().settingsChanged = 1;
    return result;
}

BOOL CKorvexPageSetupDlg::PreTranslateMessage(const DialogInput& input) { return CaptureMouseHook(this, input); }

BOOL CKorvexPageSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ResetContent(IDC_PRINT_QUALITY);
    for (UINT id : {727u, 256u, 726u}) AddItem(IDC_PRINT_QUALITY, LoadUiString(id));
    ResetContent(IDC_HORIZONTAL_POSITION);
    for (UINT id : {728u, 729u, 730u}) AddItem(IDC_HORIZONTAL_POSITION, LoadUiString(id));
    ResetContent(IDC_VERTICAL_POSITION);
    for (UINT id : {731u, 732u, 733u}) AddItem(IDC_VERTICAL_POSITION, LoadUiString(id));
    ShowPage();
    RestoreDialogValues(*this, IDD, kRememberedCount, kRemembered);
    m_nQuality = GetCurSel(IDC_PRINT_QUALITY);
    m_nHorizontal = GetCurSel(IDC_HORIZONTAL_POSITION);
    m_nVertical = GetCurSel(IDC_VERTICAL_POSITION);
    m_bFitToPage = IsDlgButtonChecked(IDC_FIT_TO_PAGE);
    m_nMagnification = GetDlgItemInt(IDC_MAGNIFICATION);
    UpdateFromControls();
    m_nStartPaperWidth = m_nPaperWidth;
    m_nStartPaperHeight = m_nPaperHeight;
    m_bInitialised = true;
    DrawSample();
    return TRUE;
}

void CKorvexPageSetupDlg::ShowPage() {
    ResetContent(IDC_PAPER_SIZE);
    for (const PrinterPaper& p : m_printer.papers) AddItem(IDC_PAPER_SIZE, p.name);
    SetCurSel(IDC_PAPER_SIZE, m_printer.paper);
    EnableControl(IDC_PAPER_SIZE, m_printer.canSetPaper);
    ResetContent(IDC_PAPER_SOURCE);
    for (const CString& s : m_printer.sources) AddItem(IDC_PAPER_SOURCE, s);
    SetCurSel(IDC_PAPER_SOURCE, m_printer.sources.empty() ? -1 : m_printer.source);
    EnableControl(IDC_PAPER_SOURCE, !m_printer.sources.empty());
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                     m_printer.orientation == PageSetupRequest::DMORIENT_LANDSCAPE ? IDC_LANDSCAPE : IDC_PORTRAIT);
    EnableControl(IDC_PORTRAIT, m_printer.canSetOrientation);
    EnableControl(IDC_LANDSCAPE, m_printer.canSetOrientation);
    for (UINT id : kMarginIds) {
        SetDlgItemText(id, MillimetresText(MarginOf(m_printer.margins, id)));
        EnableControl(id, (m_dwFlags & PSD_MARGINS) != 0);
    }
}

void CKorvexPageSetupDlg::TakeMargin(UINT id) {
    char* end = nullptr;
    CString text = GetDlgItemText(id);
    double mm = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(mm >= 0.0) || mm > 1000.0) return;
    MarginOf(m_printer.margins, id) = int(std::lround(mm / 0.0254));
}

BOOL CKorvexPageSetupDlg::UpdateFromControls() {
    const int magnification = m_nMagnification, horizontal = m_nHorizontal, vertical = m_nVertical;
    const int fit = m_bFitToPage, paperWidth = m_nPaperWidth, paperHeight = m_nPaperHeight;
    m_nPaperWidth = m_printer.PaperWidth();
    m_nPaperHeight = m_printer.PaperHeight();
    m_nHorizontal = GetCurSel(IDC_HORIZONTAL_POSITION);
    m_nVertical = GetCurSel(IDC_VERTICAL_POSITION);
    m_bFitToPage = IsDlgButtonChecked(IDC_FIT_TO_PAGE);
    EnableControl(IDC_MAGNIFICATION, !m_bFitToPage);
    EnableControl(IDC_MAGNIFICATION_SPIN, !m_bFitToPage);
    m_nMagnification = GetDlgItemInt(IDC_MAGNIFICATION);
    if (m_nViewWidth <= 0 || m_nViewHeight <= 0) {
        // A view without an extent (a minimised window) fits at 100 and the spin keeps its range.
        m_nMaxMagnification = 100;
    } else {
        m_nMaxMagnification = std::min(m_nPaperWidth * 100 / m_nViewWidth, m_nPaperHeight * 100 / m_nViewHeight);
        SetRange(IDC_MAGNIFICATION_SPIN, 10, m_nMaxMagnification);
    }
    int shown = m_nMagnification;
    if (m_bFitToPage) m_nMagnification = m_nMaxMagnification;
    else if (m_nMagnification > m_nMaxMagnification) m_nMagnification = m_nMaxMagnification;
    else if (m_nMagnification < 10) m_nMagnification = 10;
    if (m_nMagnification != shown) SetDlgItemInt(IDC_MAGNIFICATION, m_nMagnification);
    SetPos(IDC_MAGNIFICATION_SPIN, m_nMagnification);
    return m_nMagnification != magnification || m_nHorizontal != horizontal || m_nVertical != vertical ||
           m_bFitToPage != fit || m_nPaperWidth != paperWidth || m_nPaperHeight != paperHeight;
}

void CKorvexPageSetupDlg::Refresh() {
    if (m_bInitialised && UpdateFromControls()) DrawSample();
}

UiRect CKorvexPageSetupDlg::SampleBlock(const UiRect& part) const {
    const int partWidth = part.right - part.left + 1, partHeight = part.bottom - part.top + 1;
    if (m_nPaperWidth <= 0 || m_nPaperHeight <= 0) return {part.left, part.top, part.left, part.top};
    const int printedWidth = std::min(m_nPaperWidth, m_nMagnification * m_nViewWidth / 100);
    const int printedHeight = std::min(m_nPaperHeight, m_nMagnification * m_nViewHeight / 100);
    const int width = printedWidth * partWidth / m_nPaperWidth;
    const int height = printedHeight * partHeight / m_nPaperHeight;
    const int left = Placed(part.left, partWidth, width, m_nHorizontal);
    const int top = Placed(part.top, partHeight, height, m_nVertical);
    return {left, top, left + width, top + height};
}

void CKorvexPageSetupDlg::DrawSample() {
    std::vector<ControlFill> fills;
    if (m_nPaperWidth > 0 && m_nPaperHeight > 0) {
        // The paper, as large as the sample holds it, with a grey edge.
        const int room = 8;
        const double scale = std::min(double(kSampleWidth - 2 * room) / m_nPaperWidth,
                                      double(kSampleHeight - 2 * room) / m_nPaperHeight);
        const int w = std::max(2, int(m_nPaperWidth * scale)), h = std::max(2, int(m_nPaperHeight * scale));
        const int x = (kSampleWidth - w) / 2, y = (kSampleHeight - h) / 2;
        fills.push_back({{x, y, x + w, y + h}, RGB(128, 128, 128)});
        const UiRect part{x + 1, y + 1, x + w - 2, y + h - 2};
        fills.push_back({{part.left, part.top, part.right + 1, part.bottom + 1}, RGB(255, 255, 255)});
        fills.push_back({SampleBlock(part), RGB(255, 0, 0)});
    }
    SetFills(IDC_SAMPLE, std::move(fills));
}

BOOL CKorvexPageSetupDlg::OnCommand(UINT id) {
    switch (id) {
    case IDC_FIT_TO_PAGE:
        Refresh();
        return TRUE;
    case IDC_PORTRAIT:
    case IDC_LANDSCAPE:
        CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, id);
        m_printer.orientation =
            id == IDC_LANDSCAPE ? PageSetupRequest::DMORIENT_LANDSCAPE : PageSetupRequest::DMORIENT_PORTRAIT;
        Refresh();
        return TRUE;
    case IDC_PRINTER_BUTTON: {
        PageSetupRequest chosen = m_printer;
        if (GetUiHost().PickPrinter(chosen)) {
            m_printer = chosen;
            ShowPage();
            Refresh();
        }
        return TRUE;
    }
    default:
        return CDialog::OnCommand(id);
    }
}

BOOL CKorvexPageSetupDlg::OnChange(UINT id) {
    switch (id) {
    case IDC_PRINT_QUALITY:
        m_nQuality = GetCurSel(IDC_PRINT_QUALITY);
        return TRUE;
    case IDC_HORIZONTAL_POSITION:
    case IDC_VERTICAL_POSITION:
    case IDC_MAGNIFICATION:
        Refresh();
        return TRUE;
    case IDC_MAGNIFICATION_SPIN:
        SetDlgItemInt(IDC_MAGNIFICATION, GetPos(IDC_MAGNIFICATION_SPIN));
        Refresh();
        return TRUE;
    case IDC_PAPER_SIZE:
        m_printer.paper = GetCurSel(IDC_PAPER_SIZE);
        Refresh();
        return TRUE;
    case IDC_PAPER_SOURCE:
        m_printer.source = GetCurSel(IDC_PAPER_SOURCE);
        return TRUE;
    case IDC_MARGIN_LEFT:
    case IDC_MARGIN_TOP:
    case IDC_MARGIN_RIGHT:
    case IDC_MARGIN_BOTTOM:
        TakeMargin(id);
        return TRUE;
    default:
        return CDialog::OnChange(id);
    }
}

void CKorvexPageSetupDlg::OnOK() {
    UpdateFromControls();
    m_nQuality = GetCurSel(IDC_PRINT_QUALITY);
    CPageSettings& s = GetPageSettings();
    s.resolutionMode = m_nQuality;
    s.horizontalAlign = m_nHorizontal;
    s.verticalAlign = m_nVertical;
    s.fitToPage = m_bFitToPage;
    s.scalePercent = m_nMagnification;
    if (m_nPaperWidth != m_nStartPaperWidth || m_nPaperHeight != m_nStartPaperHeight) s.settingsChanged = 1;
    SaveDialogValues(*this, IDD, kRememberedCount, kRemembered);
    EndDialog(IDOK);
}
