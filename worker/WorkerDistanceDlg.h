#pragma once
// CWorkerDistanceDlg: the modal window "WorkerDistance" that charts, for every instruction-list
// worker of a document, the distance it walked for each job manager, and saves the figures to a
// CSV file ("保存到文件(&F)").
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "worker/WorkerDistanceChart.h"

class CKorvexDoc;

class CWorkerDistanceDlg : public CDialog {
public:
    enum : UINT {
        IDD = 380,
        IDC_CHART = 1,
        IDC_GOODS_HEADING = 1839,
        IDC_MANAGER_HEADING = 1159,
        IDC_DISTANCE_HEADING = 1160,
        IDC_SAVE_TO_FILE = 1151,
    };
    // The document command that opens the window.
    enum : UINT { ID_WORKER_DISTANCE = 33799 };

    explicit CWorkerDistanceDlg(CKorvexDoc* document, CDialog* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;
    void OnVScroll(UINT id, int code, int thumbPos) override;
    // Asks for the file and writes it; nothing when the user cancels.
    void OnSaveToFile();
    // Every worker's lines "worker,manager,metres" in model-list order into the file, created or
    // emptied first. FALSE (with a message) when it cannot be written; no part of it is left then.
    BOOL WriteDistanceFile(const CString& path) const;

    // The chart keeps the size of its window as the host last painted it.
    mutable CWorkerDistanceChart m_wndChart;
};
