#pragma once
// CLocationBar: the main frame's bar for the position of the current device (dialog 201). It
// shows the device's x, height and z in the document's length unit, absolute or relative to a
// named reference device, and its "Setup" button moves the device to the values typed (the
// document's command 1832). The field after "Y" holds the model's z and the one after "Z" the
// height (y): the bar shows the floor plane as x and y.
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
    // Absolute mode with its button checked, the name field and its label disabled, the unit
    // labels "mm" and the values "0.000".
    BOOL OnInitBar() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the document's current element (a grouped one's group representative unless the
    // document edits inside groups): absolute, its name and its x, y, z in the display unit
    // ("%.3f", "-0.000" shown as "0.000"); relative, its position minus the reference device's
    // (nothing changes when no device has the reference name). Nothing changes while nothing is
    // selected.
    void Refresh(CKorvexDoc* doc);
    // The unit labels take the document's length-unit name, then the bar shows the device anew.
    void OnUnitsChanged(CKorvexDoc* doc);
    // "绝对位置" and "相对位置" (the relative mode starts from "0.000" in every field).
    void OnAbsolute();
    void OnRelative();
    // "Setup": the document's command through the frame's command table.
    void OnSetup();

    CString m_strReferenceName;
    int m_bAbsolute = 1;
    float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f;

private:
    void ShowValue(UINT id, double displayValue);
    void EnableReferenceName(bool enable);

    CMainFrame* m_pOwnerFrame = nullptr;
};
