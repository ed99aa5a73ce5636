/*
 * Ties the preview to the application's printer settings: PrepareJob puts them in the job, and
 * OnPageSetup runs the set-up dialog through the application, then either repaints or reopens.
 */
#include "app/KorvexPreviewView.h"

#include "app/KorvexApp.h"
#include "app/KorvexPageSetupDlg.h"
#include "app/MainFrame.h"

KX_IMPLEMENT_DYNCREATE(CKorvexPreviewView, CPreviewView)

CKorvexPreviewView::CKorvexPreviewView() {
    AddButton(ID_PREVIEW_PAGE_SETUP, "设定(&S)", [this] { OnPageSetup(); });
}

void CKorvexPreviewView::PrepareJob(PrintRequest& job) {
    if (CKorvexApp* app = GetKorvexApp()) job.printer = app->GetPrinterSettings();
}

void CKorvexPreviewView::OnPageSetup() {
    CKorvexApp* app = GetKorvexApp();
    if (!app) return;
    CKorvexPageSetupDlg dlg(CKorvexPageSetupDlg::PSD_MARGINS);
    if (app->DoPrintDialog(dlg) != IDOK) return;
    if (CKorvexPageSetupDlg::GetPrintSettingsChanged()) {
        // Another printer or paper: a fresh preview on the new page.
        Close();
        // Only the local app pointer is used once Close has run, so reopening does not depend on
        // this view.
        if (CMainFrame* frame = app->GetMainFrame()) frame->GetModel().commands.Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW);
    } else {
        Redraw();
    }
}
