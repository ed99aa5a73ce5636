#include "fw/ui/PreviewView.h"

#include <utility>

KX_IMPLEMENT_DYNCREATE(CPreviewView, CObject)

CPreviewView::CPreviewView() {
    AddButton(ID_PREVIEW_PRINT, "打印(&P)...", [this] { OnPreviewPrint(); });
    AddButton(ID_PREVIEW_NEXT, "下一页(&N)", {}, [this](CCmdUI& ui) { ui.Enable(m_job.maxPage > 1); });
    AddButton(ID_PREVIEW_PREV, "上一页(&V)", {}, [](CCmdUI& ui) { ui.Enable(FALSE); });
    AddButton(ID_PREVIEW_NUMPAGE, "两页(&T)",
              [this] {
                  m_bTwoPage = !m_bTwoPage;
                  Redraw();
              },
              [this](CCmdUI& ui) { ui.SetText(m_bTwoPage ? "一页(&O)" : "两页(&T)"); });
    AddButton(ID_PREVIEW_ZOOMIN, "放大(&I)",
              [this] {
                  ++m_nZoom;
                  Redraw();
              },
              [this](CCmdUI& ui) { ui.Enable(m_nZoom < 2); });
    AddButton(ID_PREVIEW_ZOOMOUT, "缩小(&O)",
              [this] {
                  --m_nZoom;
                  Redraw();
              },
              [this](CCmdUI& ui) { ui.Enable(m_nZoom > 0); });
    AddButton(ID_PREVIEW_CLOSE, "关闭(&C)", [this] { Close(); });
}

CPreviewView::~CPreviewView() = default;

void CPreviewView::SetJob(PrintRequest job, std::function<BOOL(UiPagePainter&)> drawPage) {
    m_job = std::move(job);
    PrepareJob(m_job);
    m_drawPage = std::move(drawPage);
}

BOOL CPreviewView::DrawPage(UiPagePainter& page) { return m_drawPage ? m_drawPage(page) : FALSE; }

CommandEntry& CPreviewView::AddButton(UINT id, const char* text, std::function<void()> handler,
                                      std::function<void(CCmdUI&)> update) {
    m_buttons.push_back(id);
    return m_commands.Add(id, text, std::move(handler), std::move(update));
}

void CPreviewView::Redraw() {
    if (m_pWindow) m_pWindow->Redraw();
}

void CPreviewView::Close() {
    if (m_pWindow) m_pWindow->Close();
}

void CPreviewView::OnPreviewPrint() {
    // The window goes first; the print dialog works on copies of the job and its drawing.
    PrintRequest job = m_job;
    std::function<BOOL(UiPagePainter&)> drawPage = m_drawPage;
    Close();
    if (drawPage) GetUiHost().Print(job, drawPage);
}

void CPreviewView::HostOpened(IPreviewWindow* window) { m_pWindow = window; }

void CPreviewView::HostClosed() {
    m_pWindow = nullptr;
    if (std::function<void()> closed = std::move(onClosed)) {
        onClosed = nullptr;
        closed();
    }
}
