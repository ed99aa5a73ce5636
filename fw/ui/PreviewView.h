#pragma once
// CPreviewView: the print preview of one print job as a portable window model. It draws the job's
// page through the host's preview painter and offers the preview bar's buttons as a command table
// (print, pages, zoom, close); a derived preview adds its own buttons. The host shows it
// (UiHost::ShowPrintPreview), owns it while the window is open and deletes it after it closed.
#include <functional>
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"

// What the host's preview window does for the model.
class IPreviewWindow {
public:
    virtual ~IPreviewWindow() = default;
    // Draws the page again.
    virtual void Redraw() = 0;
    // Closes the window; the host calls HostClosed and later deletes the model.
    virtual void Close() = 0;
};

class CPreviewView : public CObject {
    KX_DECLARE_DYNCREATE(CPreviewView)
public:
    enum : UINT {
        ID_PREVIEW_CLOSE = 58112,
        ID_PREVIEW_NUMPAGE = 58113,
        ID_PREVIEW_NEXT = 58114,
        ID_PREVIEW_PREV = 58115,
        ID_PREVIEW_PRINT = 58116,
        ID_PREVIEW_ZOOMIN = 58117,
        ID_PREVIEW_ZOOMOUT = 58118,
        // The preview bar's dialog template.
        IDD_PREVIEW_BAR = 386,
    };

    CPreviewView();
    ~CPreviewView() override;

    // The job to preview and how its page is drawn (set before the host shows the preview); a
    // derived preview completes the job first (PrepareJob). Without a drawing the page stays empty.
    void SetJob(PrintRequest job, std::function<BOOL(UiPagePainter&)> drawPage);
    // Runs once when the window has closed (the one who drew the page lets go of the preview).
    std::function<void()> onClosed;
    const PrintRequest& GetJob() const { return m_job; }
    // Draws the page on the preview's painter; FALSE when there is nothing to draw.
    BOOL DrawPage(UiPagePainter& page);

    // The preview bar: its buttons in order (0 a gap) and the commands behind them.
    const std::vector<UINT>& GetBarButtons() const { return m_buttons; }
    const CCommandTable& GetCommands() const { return m_commands; }
    CCommandTable& GetCommands() { return m_commands; }
    // Zoom steps of the window (0 the whole page) and whether two pages show side by side.
    int GetZoom() const { return m_nZoom; }
    bool IsTwoPage() const { return m_bTwoPage; }

    // The window draws the page again / closes (nothing when no window shows the preview).
    void Redraw();
    void Close();
    bool IsOpen() const { return m_pWindow != nullptr; }

    // ---- what hosts call ----
    void HostOpened(IPreviewWindow* window);
    // The window is gone; the model may be deleted afterwards.
    void HostClosed();

protected:
    // Completes the job before it is previewed (the printer it prints with).
    virtual void PrepareJob(PrintRequest& /*job*/) {}
    // Adds a button to the preview bar with its command.
    CommandEntry& AddButton(UINT id, const char* text, std::function<void()> handler,
                            std::function<void(CCmdUI&)> update = {});
    // Prints the job with the host's print dialog, closing the preview first.
    void OnPreviewPrint();

private:
    PrintRequest m_job;
    std::function<BOOL(UiPagePainter&)> m_drawPage;
    CCommandTable m_commands;
    std::vector<UINT> m_buttons;
    IPreviewWindow* m_pWindow = nullptr;
    int m_nZoom = 0;
    bool m_bTwoPage = false;
};
