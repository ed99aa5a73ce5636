#pragma once
// CLocationBar: the main frame's bar for the position of the current device, absolute or relative
// to another device (dialog 201). This is its least form: the controls, the owner frame, and the
// creation, docking and showing that the frame does; filling and editing positions come with the
// bar's own work.
#include "app/InitDialogBar.h"

class CKorvexDoc;
class CMainFrame;

class CLocationBar : public CInitDialogBar {
public:
    enum : UINT {
        IDD = 201,
        IDC_X = 1308,
        IDC_Z = 1309,
        IDC_Y = 1310,
        IDC_UNIT_X = 1311,
        IDC_UNIT_Z = 1313,
        IDC_ABSOLUTE = 1314,
        IDC_RELATIVE = 1315,
        IDC_UNIT_Y = 1316,
        IDC_REFERENCE_NAME = 1332,
        IDC_REFERENCE_LABEL = 1333,
        IDC_SETUP = 1832,
    };

    CLocationBar();

    void SetOwnerFrame(CMainFrame* frame) { m_pOwnerFrame = frame; }
    CMainFrame* GetOwnerFrame() const { return m_pOwnerFrame; }
    // The fields show the document's current element: its name and its x, y and z in the
    // display unit ("%.3f"); nothing changes while nothing is selected.
    void Refresh(CKorvexDoc* doc);

private:
    CMainFrame* m_pOwnerFrame = nullptr;
};
