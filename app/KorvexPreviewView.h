#pragma once
// CKorvexPreviewView: the program's print preview. It previews on the application's printer
// choice and adds "设定(&S)" (41028) to the preview bar: the page set-up dialog, after which the
// preview is drawn again, or opened afresh when the printer or the paper size changed.
#include "fw/ui/PreviewView.h"

class CKorvexPreviewView : public CPreviewView {
    KX_DECLARE_DYNCREATE(CKorvexPreviewView)
public:
    enum : UINT { ID_PREVIEW_PAGE_SETUP = 41028 };

    CKorvexPreviewView();

    // Command 41028.
    void OnPageSetup();

protected:
    void PrepareJob(PrintRequest& job) override;
};
