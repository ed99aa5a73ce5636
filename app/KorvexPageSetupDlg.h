#pragma once
// CKorvexPageSetupDlg: the page set-up dialog of printing (template 385). Beside the printer's page
// (paper size and source, orientation, margins, the printer choice) it decides how the printed 3D
// view lies on the paper: print quality, horizontal and vertical position, and fit to page or a
// magnification in percent, with a sample that shows the picture on the paper. The choices are the
// program's one set of page settings, kept for the run and in "DialogDefaults.ini".
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/UiHost.h"

class CKorvexPageSetupDlg : public CDialog {
public:
    enum : UINT {
        IDD = 385,
        IDC_PRINTER_BUTTON = 1026,
        IDC_PORTRAIT = 1056,
        IDC_LANDSCAPE = 1057,
        IDC_SAMPLE = 1080,
        IDC_PAPER_SIZE = 1137,
        IDC_PAPER_SOURCE = 1138,
        IDC_MARGIN_LEFT = 1155,
        IDC_MARGIN_TOP = 1156,
        IDC_MARGIN_RIGHT = 1157,
        IDC_MARGIN_BOTTOM = 1158,
        IDC_FIT_TO_PAGE = 117,
        IDC_MAGNIFICATION_SPIN = 1388,
        IDC_MAGNIFICATION = 1390,
        IDC_HORIZONTAL_POSITION = 1569,
        IDC_VERTICAL_POSITION = 1570,
        IDC_PRINT_QUALITY = 1571,
    };
    // Dialog flags: the margins can be set; sizes are in thousandths of an inch.
    enum : DWORD { PSD_MARGINS = 0x2, PSD_INTHOUSANDTHSOFINCHES = 0x4 };
    // The sample's size in pixels.
    static constexpr int kSampleWidth = 150, kSampleHeight = 150;

    // Takes the program's choices and measures the active view of the active window.
    explicit CKorvexPageSetupDlg(DWORD flags = PSD_MARGINS, CDialog* parent = nullptr);

    // Loads the printer m_printer names and shows the dialog. IDOK with the choices taken; IDCANCEL
    // when cancelled (the paper size of the same printer and the orientation put back) or when the
    // printer cannot be used (GetError says why).
    int DoModal();
    UINT GetError() const { return m_printer.error; }
    DWORD GetFlags() const { return m_dwFlags; }

    // Takes the controls into the choices and fits the magnification to the paper; TRUE when the
    // magnification, a position, the fit flag or the paper size changed.
    BOOL UpdateFromControls();
    // Where the picture lands in a part of the sample (a rectangle whose right and bottom edges are
    // inside it): the block drawn red.
    UiRect SampleBlock(const UiRect& part) const;

    // The view measured at construction, thousandths of an inch (tests set it).
    void SetViewSize(int width, int height) { m_nViewWidth = width, m_nViewHeight = height; }
    int GetViewWidth() const { return m_nViewWidth; }
    int GetViewHeight() const { return m_nViewHeight; }
    // The magnification in use and the largest one that fits the paper.
    int GetMagnification() const { return m_nMagnification; }
    int GetMaxMagnification() const { return m_nMaxMagnification; }

    // The program's print choices, as the views' printing and the preview read them.
    static int GetPrintQuality();
    static int GetPrintHorizontalPosition();
    static int GetPrintVerticalPosition();
    static int GetPrintFitToPage();
    static int GetPrintMagnification();
    static int GetPrintSettingsChanged();

    // The printer and page; the caller gives the printer to start from and takes the answer.
    PageSetupRequest m_printer;

protected:
    // The window-capture keys and clicks come first.
    BOOL PreTranslateMessage(const DialogInput& input) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id) override;
    BOOL OnChange(UINT id) override;

private:
    void BuildControls();
    // Shows the printer's papers, sources, orientation and margins.
    void ShowPage();
    // Takes a margin edit into the page.
    void TakeMargin(UINT id);
    // Redraws the sample when the choices changed.
    void Refresh();
    void DrawSample();

    DWORD m_dwFlags;
    int m_nViewWidth = 0, m_nViewHeight = 0;
    int m_nPaperWidth = 0, m_nPaperHeight = 0;
    int m_nStartPaperWidth = 0, m_nStartPaperHeight = 0;
    int m_nQuality, m_nHorizontal, m_nVertical, m_bFitToPage, m_nMagnification;
    int m_nMaxMagnification = 100;
    bool m_bInitialised = false;
};
