#pragma once
// CWorkerDistanceChart: the scrolling chart of the worker distance window. Every instruction-list
// worker of the document draws its rows, 30 pixels a row, one for each job manager it walked for;
// the chart frames them and shows the part of them that its window's client area holds from the
// vertical scroll offset down. It takes no input apart from its scroll bar.
#include <vector>

class CGLInstructionListMan;
class CKorvexDoc;
struct ControlPicture;

class CWorkerDistanceChart {
public:
    static constexpr int kRowHeight = 30;

    void SetDocument(CKorvexDoc* document) { m_pDocument = document; }
    CKorvexDoc* GetDocument() const { return m_pDocument; }
    // The document's workers in model-list order (none without a document).
    std::vector<CGLInstructionListMan*> CollectWorkers() const;
    // 30 pixels for each row of every worker.
    int GetTotalHeight() const;
    // The client area of the chart's window (pixels), as the host last showed it.
    void SetClientSize(int width, int height) {
        m_nClientWidth = width;
        m_nClientHeight = height;
    }
    int GetClientWidth() const { return m_nClientWidth; }
    int GetClientHeight() const { return m_nClientHeight; }
    // The rows that the whole chart holds beyond a client area of rows (never below 0).
    int GetScrollRange() const;
    int GetScrollOffset() const { return m_nScrollOffset; }
    // A line (30 pixels) or a page (60) up or down, or the thumb's row; other codes change nothing.
    // The offset stays within 0 and the range. Answers whether it moved.
    bool OnVScroll(int code, int thumbPos);
    // The silver chart of the given width: every worker's rows from y = 2 in a font of a 19th of the
    // client height, framed by grey lines; shown from the scroll offset, the scroll bar at its row.
    void Paint(ControlPicture& dc, int width) const;

private:
    // Keeps only what lies in the whole rows in view.
    void ShowWholeRowsOnly(ControlPicture& dc) const;
    CKorvexDoc* m_pDocument = nullptr;  // not owned
    int m_nScrollOffset = 0;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
};
