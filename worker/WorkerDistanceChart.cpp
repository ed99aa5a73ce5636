/*
 * Builds the picture of the distance rows of all workers in the document. Paint collects the
 * workers afresh, finds the row count and the largest distance, lets each worker draw its rows,
 * adds the frame and cuts the result at the last whole row in view. The scroll offset is kept in
 * pixels, as a multiple of the row height, while the scroll bar's position and range count rows.
 */
#include "worker/WorkerDistanceChart.h"

#include <algorithm>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "fw/ui/DialogControl.h"
#include "fw/ui/StringTable.h"
#include "worker/GLInstructionListMan.h"

namespace {
constexpr UINT IDS_CHART_FONT = 737;
const StringTableEntry kChartStrings[] = {{IDS_CHART_FONT, nullptr, "SimSun"}};
const StringTableRegistrar kChartStringsRegistrar(kChartStrings, 1);
}  // namespace

std::vector<CGLInstructionListMan*> CWorkerDistanceChart::CollectWorkers() const {
    std::vector<CGLInstructionListMan*> workers;
    if (!m_pDocument) return workers;
    for (CObject* o : m_pDocument->GetModelList())
        if (auto* worker = DynamicDownCast<CGLInstructionListMan>(o)) workers.push_back(worker);
    return workers;
}

int CWorkerDistanceChart::GetTotalHeight() const {
    int rows = 0;
    for (CGLInstructionListMan* worker : CollectWorkers()) rows += worker->GetDistanceRowCount();
    return kRowHeight * rows;
}

int CWorkerDistanceChart::GetScrollRange() const {
    // Both heights are rounded down to whole rows: 12 rows in a client area of 170 pixels show 5,
    // so the range is 7.
    return std::max(0, GetTotalHeight() / kRowHeight - m_nClientHeight / kRowHeight);
}

bool CWorkerDistanceChart::OnVScroll(int code, int thumbPos) {
    int offset = m_nScrollOffset;
    switch (code) {
    case SB_LINEUP: offset -= kRowHeight; break;
    case SB_LINEDOWN: offset += kRowHeight; break;
    case SB_PAGEUP: offset -= 2 * kRowHeight; break;
    case SB_PAGEDOWN: offset += 2 * kRowHeight; break;
    case SB_THUMBTRACK:
    // The thumb position is a row number, as Paint reports it in scrollPos.
    case SB_THUMBPOSITION: offset = thumbPos * kRowHeight; break;
    default: return false;
    }
    // With a range of 7 the offset stops at 210: a page down from 180 ends there and counts as
    // moved, the next one does not.
    offset = std::clamp(offset, 0, GetScrollRange() * kRowHeight);
    const bool moved = offset != m_nScrollOffset;
    m_nScrollOffset = offset;
    return moved;
}

// A whole number of rows shows, whatever height in pixels the host gives the window: nothing is
// drawn below the last whole row in view.
void CWorkerDistanceChart::ShowWholeRowsOnly(ControlPicture& dc) const {
    // The limit is in chart coordinates, before scrolling: an offset of 60 and a height of 170
    // give 60 + 30 * 5 = 210.
    const int limit = m_nScrollOffset + kRowHeight * (m_nClientHeight / kRowHeight);
    for (ControlFill& fill : dc.fills) fill.rect.bottom = std::min(fill.rect.bottom, limit);
    std::erase_if(dc.fills, [limit](const ControlFill& f) { return f.rect.top >= limit; });
    // Lines wholly below the limit go first; the clamping that follows would otherwise draw them
    // along the last visible row.
    std::erase_if(dc.lines, [limit](const ControlPicture::Line& l) { return std::min(l.y1, l.y2) >= limit; });
    for (ControlPicture::Line& line : dc.lines) {
        line.y1 = std::min(line.y1, limit - 1);
        line.y2 = std::min(line.y2, limit - 1);
    }
    std::erase_if(dc.texts, [limit](const ControlPicture::Text& t) { return t.y + t.height > limit; });
}

void CWorkerDistanceChart::Paint(ControlPicture& dc, int width) const {
    constexpr COLORREF kGrey = RGB(100, 100, 100);
    const std::vector<CGLInstructionListMan*> workers = CollectWorkers();
    int rows = 0;
    double maximum = 0.0;
    for (CGLInstructionListMan* worker : workers) {
        rows += worker->GetDistanceRowCount();
        // Every worker is handed the same maximum, so it must be known before the first row is
        // drawn.
        maximum = std::max(maximum, worker->GetMaxDistance());
    }
    dc.fills.push_back({UiRect{0, 0, width, kRowHeight * rows}, RGB(192, 192, 192)});
    dc.SelectFont(LoadUiString(IDS_CHART_FONT), m_nClientHeight / 19);
    int y = 2;
    for (CGLInstructionListMan* worker : workers) {
        int w = width;
        worker->DrawDistanceRows(dc, y, maximum, w);
    }
    const int bottom = y - 10;
    const int left = int(width * 0.01), right = int(width * 0.992);
    dc.lines.push_back({int(width * 0.68), 0, int(width * 0.68), bottom, kGrey});
    dc.lines.push_back({right, 0, right, bottom, kGrey});
    dc.lines.push_back({left, bottom, right, bottom, kGrey});
    dc.lines.push_back({left, 0, right, 0, kGrey});
    dc.lines.push_back({left, 0, left, bottom, kGrey});
    // Comes after all drawing, since it trims only what the picture already holds.
    ShowWholeRowsOnly(dc);
    dc.scrollY = m_nScrollOffset;
    dc.scrollPos = m_nScrollOffset / kRowHeight;
    dc.scrollMax = GetScrollRange();
}
