// Printing the 3D view on one page: the scene is rendered off screen at a size that the page and
// the page settings give, then drawn onto the page, scaled and aligned.
#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/SystemErrorText.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/PreviewView.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "view/KorvexView.h"
#include "view/PageSettings.h"
#include "view/ViewHost.h"

// Renders the scene off screen and draws the picture on a single page, with OnPrint as the shared
// page painter for the printer and the preview. PlanPrint first turns the page size, the settings
// and the view's read size into a bitmap size, a page rectangle and a scale. OnPrint then puts the
// bitmap size and scale into the view's own fields, renders, and sets the screen size and scale
// again before it redraws the window. The page settings are one object for the whole program,
// created on first use.
CPageSettings& GetPageSettings() {
    static CPageSettings settings;
    return settings;
}

namespace {

// Mode 2 allows the full page resolution, mode 1 half and any other mode a quarter: a page 4800
// wide limits the bitmap to 4800, 2400 or 1200.
int ResolutionDivisor(int mode) { return mode == 1 ? 2 : mode == 2 ? 1 : 4; }

// For a page of 1000 and a size of 600, 1 gives 200, 2 gives 400 and any other value 0. A picture
// larger than the page gets a negative position when centred or aligned to the far edge.
int AlignedPosition(int page, int size, int align) {
    if (align == 1) return (page - size) / 2;
    if (align == 2) return page - size;
    return 0;
}

// The rendered picture (red, green, blue, alpha, bottom row first) as a window image.
UiImage ImageOfPixels(const std::vector<BYTE>& rgba, int width, int height) {
    UiImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 32;
    image.stride = width * 4;
    image.bits.resize(size_t(image.stride) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Row 0 of the image comes from the last row of the source, which turns the picture
        // upright. The caller must supply at least width * height * 4 bytes; OnPrint checks this.
        const BYTE* src = rgba.data() + size_t(height - 1 - y) * size_t(width) * 4;
        BYTE* dst = image.bits.data() + size_t(y) * size_t(image.stride);
        for (int x = 0; x < width; ++x) {
            // Red and blue change places, as the image stores blue first.
            dst[4 * x] = src[4 * x + 2];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x];
            dst[4 * x + 3] = 0;
        }
    }
    return image;
}

}  // namespace

// The plan is filled only on success. A view of 1000 x 500 fitted to a page of 4000 x 3000 in mode
// 0 is drawn at 4000 x 2000, but the limits of 1000 x 750 cut its bitmap to 1000 x 500 and the
// scale from 4 to 1.
BOOL CKorvexView::PlanPrint(int pageWidth, int pageHeight, bool preview, const CPageSettings& settings,
                            PrintPlan& plan) const {
    if (m_nReadWidth <= 0 || m_nReadHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return FALSE;
    int limitX, limitY;
    if (preview) {
        UiRect desktop = GetUiHost().GetDesktopRect();
        limitX = desktop.Width() + 1;
        limitY = desktop.Height() + 1;
    } else {
        int divisor = ResolutionDivisor(settings.resolutionMode);
        limitX = pageWidth / divisor;
        limitY = pageHeight / divisor;
    }
    const double vx = m_nReadWidth, vy = m_nReadHeight;
    double s = std::min(pageWidth / vx, pageHeight / vy);
    if (!settings.fitToPage) {
        // The percentage applies to the size that fits the page, not to the view's size: 50 in a
        // case that fits at scale 4 gives scale 2.
        double q = settings.scalePercent * 0.01;
        s = std::min(q * pageWidth / vx, q * pageHeight / vy);
    }
    int dx = int(s * vx), dy = int(s * vy);
    if (dx <= 0 || dy <= 0) return FALSE;
    int bx = dx, by = dy;
    // Only the bitmap shrinks; the size and position on the page stay the same at every
    // resolution.
    if (dx > limitX || dy > limitY) {
        double r = std::min(double(limitX) / dx, double(limitY) / dy);
        bx = int(std::floor(dx * r));
        by = int(std::floor(dy * r));
        s *= r;
    }
    if (bx <= 0 || by <= 0) return FALSE;
    plan.drawWidth = dx;
    plan.drawHeight = dy;
    plan.bitmapWidth = bx;
    plan.bitmapHeight = by;
    plan.scale = s;
    plan.x = AlignedPosition(pageWidth, dx, settings.horizontalAlign);
    plan.y = AlignedPosition(pageHeight, dy, settings.verticalAlign);
    return TRUE;
}

// Makes lists and fonts get built again for the context in use, since OpenGL lists of one context
// are not available in another unless the two share them. OnPrint calls it on entering the
// offscreen context and again before going back to the window.
void CKorvexView::ResetDisplayLists() {
    if (m_pDocument)
        for (int i = 0; i < m_pDocument->GetFloorCount(); ++i)
            if (const CDXFDataEntry* drawing = m_pDocument->GetFloorDrawing(i); drawing && drawing->m_bShow)
                m_pDocument->MarkFloorDrawing(i, 1);
    if (m_pDocument)
        for (CObject* o : m_pDocument->GetModelList())
            if (auto* e = static_cast<CGLElement*>(o); e && e->GetDxfDrawing()) e->SetDisplayList(1);
    m_fonts.Clear();
}

BOOL CKorvexView::OnFilePrint(const PageSetupRequest* printer) {
    PrintRequest job;
    job.jobName = m_strTitle;
    job.maxPage = 1;
    if (printer) job.printer = *printer;
    return GetUiHost().Print(job, [this](UiPagePainter& page) { return OnPrint(page); }) == IDOK ? TRUE : FALSE;
}

void CKorvexView::AddPrintCommands(CCommandTable& table) {
    table.Add(ID_FILE_PRINT_PREVIEW, "打印预览(&V)", [this] { OnFilePrintPreview(); });
}

BOOL CKorvexView::OnFilePrintPreview() {
    // The program's preview class decides the printer and adds its own buttons.
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CKorvexPreviewView"));
    // The type is tested before release, so an object of the wrong class is still freed by its
    // owner.
    if (!DynamicDownCast<CPreviewView>(object.get())) {
        UiMessageBox(IDS_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::unique_ptr<CPreviewView> preview(static_cast<CPreviewView*>(object.release()));
    ClosePrintPreview();
    PrintRequest job;
    job.jobName = m_strTitle;
    job.maxPage = 1;
    preview->SetJob(job, [this](UiPagePainter& page) { return OnPrint(page); });
    CPreviewView* shown = preview.get();
    // The comparison keeps a preview that closes late from clearing the pointer to a newer one.
    shown->onClosed = [this, shown] {
        if (m_pPrintPreview == shown) m_pPrintPreview = nullptr;
    };
    // Set before the host takes ownership, so that a preview closed during the call can still
    // clear it through onClosed.
    m_pPrintPreview = shown;
    if (!GetUiHost().ShowPrintPreview(std::move(preview))) {
        m_pPrintPreview = nullptr;
        UiMessageBox(IDS_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CKorvexView::ClosePrintPreview() {
    CPreviewView* preview = m_pPrintPreview;
    if (!preview) return;
    // Cleared before Close, so a nested call finds no preview and returns.
    m_pPrintPreview = nullptr;
    // The page is this view's: the preview draws nothing more once the view goes.
    preview->onClosed = nullptr;
    preview->SetJob(preview->GetJob(), {});
    preview->Close();
}

BOOL CKorvexView::OnPrint(UiPagePainter& page) {
    PrintPlan plan;
    if (!m_pHost || !PlanPrint(page.PageWidth(), page.PageHeight(), page.IsPreview(), GetPageSettings(), plan))
        return FALSE;
    // Kept in locals because Render works from the members, which are overwritten below.
    const int screenWidth = m_nWidth, screenHeight = m_nHeight;
    const double screenScale = m_dPrintScale;
    std::unique_ptr<COffscreenContext> context = m_pHost->CreateOffscreenContext(plan.bitmapWidth, plan.bitmapHeight);
    if (!context || !context->MakeCurrent()) {
        CSystemErrorText(ENODEV, "").Show(MB_OK | MB_ICONWARNING);
        Render(1);
        return FALSE;
    }
    SetContextTextureState();

    m_dPrintScale = plan.scale;
    m_nReadWidth = plan.bitmapWidth;
    m_nReadHeight = plan.bitmapHeight;
    m_nWidth = plan.bitmapWidth;
    m_nHeight = plan.bitmapHeight;
    m_bPrinting = 1;
    ResetDisplayLists();
    Render(1);
    std::vector<BYTE> rgba;
    BOOL drawn = FALSE;
    // A short read must not reach ImageOfPixels, which does not check the buffer's size.
    if (context->ReadPixels(rgba) &&
        rgba.size() >= size_t(plan.bitmapWidth) * size_t(plan.bitmapHeight) * 4) {
        UiImage image = ImageOfPixels(rgba, plan.bitmapWidth, plan.bitmapHeight);
        const UiRect target{plan.x, plan.y, plan.x + plan.drawWidth, plan.y + plan.drawHeight};
        drawn = page.DrawImage(image, target);
    }
    if (!drawn) CSystemErrorText(EIO, "").Show(MB_OK | MB_ICONWARNING);

    ResetDisplayLists();
    m_nWidth = screenWidth;
    m_nHeight = screenHeight;
    m_bPrinting = 0;
    m_dPrintScale = screenScale;
    context->DoneCurrent();
    context.reset();
    // Comes after the size, scale and printing flag are set back and the offscreen context is
    // gone, so this render is for the window.
    Render(1);
    return drawn;
}
