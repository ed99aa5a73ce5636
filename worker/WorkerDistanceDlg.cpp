/*
 * Adds a document command that opens a modal window around the distance chart and exports the same
 * figures as text. DrawControl passes the control's size to the chart and has it paint; OnVScroll
 * moves the chart's offset and asks for a repaint. Saving goes through the file picker to
 * WriteDistanceFile, which takes the workers from the chart's own CollectWorkers, so the file
 * follows the order of the rows.
 */
#include "worker/WorkerDistanceDlg.h"

#include <filesystem>
#include <fstream>

#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {
// The document command; the window is the only thing it opens.
const DocumentDeviceCommand kWorkerDistance(CWorkerDistanceDlg::ID_WORKER_DISTANCE, "WorkerDistance...",
                                            [](CKorvexDoc& doc) {
                                                // The dialog lives on the stack until DoModal
                                                // returns and holds only a plain pointer to the
                                                // document.
                                                CWorkerDistanceDlg dlg(&doc);
                                                dlg.DoModal();
                                            });
}  // namespace

CWorkerDistanceDlg::CWorkerDistanceDlg(CKorvexDoc* document, CDialog* parent) : CDialog(IDD, parent) {
    m_wndChart.SetDocument(document);
    SetWindowText("WorkerDistance");
    AddControl(IDC_GOODS_HEADING, ControlKind::Static, "货物名", {10, 6, 110, 16});
    AddControl(IDC_MANAGER_HEADING, ControlKind::Static, "作业管理器名", {120, 6, 200, 16});
    AddControl(IDC_DISTANCE_HEADING, ControlKind::Static, "距离(m)", {205, 6, 290, 16});
    AddControl(IDC_CHART, ControlKind::Static, "", {7, 18, 293, 168}, StyleVScroll | StyleReadOnly);
    AddControl(IDC_SAVE_TO_FILE, ControlKind::Button, "保存到文件(&F)", {7, 174, 87, 188});
    OnCommandId(IDC_SAVE_TO_FILE, [this] { OnSaveToFile(); });
}

BOOL CWorkerDistanceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

BOOL CWorkerDistanceDlg::DrawControl(UINT id, int width, int height, ControlPicture& picture) const {
    if (id != IDC_CHART) return FALSE;
    // The size has to be set before painting: the font, the rows in view and the scroll range come
    // from the height, and later scrolling is limited by it too.
    m_wndChart.SetClientSize(width, height);
    m_wndChart.Paint(picture, width);
    return TRUE;
}

void CWorkerDistanceDlg::OnVScroll(UINT id, int code, int thumbPos) {
    if (id != IDC_CHART) return;
    m_wndChart.OnVScroll(code, thumbPos);
    // The host paints the chart again, at the offset and with the scroll bar where they are now.
    Changed(IDC_CHART);
}

void CWorkerDistanceDlg::OnSaveToFile() {
    FileDialogRequest request;
    request.open = false;
    request.defaultExt = "csv";
    request.fileName = "WorkerDistance.csv";
    request.initialDir = ModelFolder(m_wndChart.GetDocument());
    request.filter = "csv file (*.csv)|*.csv|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return;
    WriteDistanceFile(request.path);
}

BOOL CWorkerDistanceDlg::WriteDistanceFile(const CString& path) const {
    const std::string file = fw::ResolvePath(path).str();
    // Binary mode keeps the line ends as the workers write them.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        UiMessageBox(FormatString("Open Error!\n%s", path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (CGLInstructionListMan* worker : m_wndChart.CollectWorkers()) worker->WriteDistanceLines(out);
    // Closing flushes what is still buffered, so a write error may show only now; the test has to
    // follow it. The file must also be closed before it can be removed on Windows.
    out.close();
    if (!out.fail()) return TRUE;
    std::error_code ignored;
    // The error_code form does not throw, so the message below appears even if the removal fails.
    std::filesystem::remove(file, ignored);
    UiMessageBox(FormatString("Write Error!\n%s", path.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
