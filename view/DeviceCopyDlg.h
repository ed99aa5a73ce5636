#pragma once
// CDeviceCopyDlg: the modal dialog 202 "Device copy" of the views' multiple copy. It takes how many
// copies to paste and the spacing between neighbouring copies along the three axes, in the
// document's length unit; OK stays disabled while nothing is selected. The caller reads m_nCount
// and the spacings after OK.
#include "fw/ui/Dialog.h"

class CGLElement;
class CKorvexDoc;

class CDeviceCopyDlg : public CDialog {
public:
    enum : UINT {
        IDD = 202,
        IDC_INTERVAL_X = 1054,
        IDC_INTERVAL_Y = 1055,  // labelled "Z轴方向": the model's height axis
        IDC_INTERVAL_Z = 1056,  // labelled "Y轴方向": the model's z axis
        IDC_UNIT_Z = 1311,
        IDC_UNIT_X = 1313,
        IDC_UNIT_Y = 1316,
        IDC_COUNT = 1317,
    };

    explicit CDeviceCopyDlg(CKorvexDoc* document, CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CGLElement* m_pCurrent = nullptr;
    CKorvexDoc* m_pDocument;
    int m_nCount = 1;
    float m_fIntervalX = 0.0f;
    float m_fIntervalY = 0.0f;
    float m_fIntervalZ = 0.0f;
};
