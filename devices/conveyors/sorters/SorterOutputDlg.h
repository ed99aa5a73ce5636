#pragma once
// CSorterOutputDlg: the modal dialog 225 that builds a compact sorter's output parts: on which
// sides, how many, their size, depth, gap and angle, the offset from the sorter's start and an
// optional grouping. The caller sets m_pSorter before showing the dialog; Generate asks the sorter
// to build them.
#include "fw/ui/Dialog.h"

class CGLCompactSorter;
class CKorvexDoc;

class CSorterOutputDlg : public CDialog {
public:
    enum : UINT {
        IDD = 225,
        IDC_SIZE = 1054,
        IDC_DEPTH = 1055,
        IDC_GENERATE = 1151,
        IDC_UNIT1 = 1456,
        IDC_UNIT2 = 1457,
        IDC_UNIT3 = 1458,
        IDC_SIDE1 = 1495,
        IDC_SIDE2 = 1496,
        IDC_GROUP_SIZE = 1497,
        IDC_COUNT = 1498,
        IDC_GROUP = 1499,
        IDC_GAP = 1500,
        IDC_OFFSET = 1501,
        IDC_ANGLE = 1502,
    };
    // Message texts: the input is incomplete; the outputs could not be built.
    enum : UINT { IDS_INPUT_INCOMPLETE = 432, IDS_OUTPUTS_FAILED = 433 };

    explicit CSorterOutputDlg(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CGLCompactSorter* m_pSorter = nullptr;
    int m_bSide1 = 0;
    int m_bSide2 = 0;
    CString m_strUnit1;
    CString m_strUnit2;
    float m_fGap = 0.0f;
    double m_dDepth = 0.0;
    double m_dSize = 0.0;
    int m_nCount = 0;
    int m_nGroupSize = 0;
    int m_bGroup = 0;
    float m_fOffset = 0.0f;
    CString m_strUnit3;
    float m_fAngle = 0.0f;

private:
    CKorvexDoc* Document() const;
    void OnSideClicked();
    void EnableOutputFields();
    void OnGenerate();
};
