#pragma once
// CThreeDDetailDlg: the details of one model-list entry (dialog 355): the load size the model
// stands for, its offsets and rotations along the user's X, Y and Z, the measured size of a
// drawing and the scales of a 3DS model. Lengths are shown in the document's length unit; the
// page converts them. Rows that do not belong to the entry's kind are greyed.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CThreeDDetailDlg : public CDialog {
public:
    enum : UINT {
        IDD = 355,
        IDC_MODEL_LENGTH = 1055,
        IDC_MODEL_HEIGHT = 2029,
        IDC_MODEL_WIDTH = 1054,
        IDC_OFFSET1 = 1393,
        IDC_OFFSET2 = 1394,
        IDC_OFFSET3 = 1395,
        IDC_ROTATION1 = 1396,
        IDC_ROTATION2 = 1397,
        IDC_ROTATION3 = 1398,
        IDC_DXF_LENGTH = 1399,
        IDC_DXF_HEIGHT = 1400,
        IDC_DXF_WIDTH = 1401,
        IDC_SCALE1 = 1402,
        IDC_SCALE2 = 1403,
        IDC_SCALE3 = 1404,
    };
    // Unit texts beside the size, offset and drawing-size rows.
    static const UINT kSizeUnitIds[3];
    static const UINT kOffsetUnitIds[3];
    static const UINT kDxfUnitIds[3];

    CThreeDDetailDlg();

    // Greys the rows that do not belong to a DXF entry (dxf true) or a 3DS entry.
    void SetEntryKind(bool dxf) { m_bDXF = dxf; }
    // The unit text shown beside every length row.
    void SetLengthUnit(const CString& unit) { m_strUnit = unit; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fModelLength = 0.0f, m_fModelHeight = 0.0f, m_fModelWidth = 0.0f;
    float m_fOffset1 = 0.0f, m_fOffset2 = 0.0f, m_fOffset3 = 0.0f;
    float m_fRotation1 = 0.0f, m_fRotation2 = 0.0f, m_fRotation3 = 0.0f;
    float m_fDXFLength = 0.0f, m_fDXFHeight = 0.0f, m_fDXFWidth = 0.0f;
    float m_fScale1 = 1.0f, m_fScale2 = 1.0f, m_fScale3 = 1.0f;

private:
    bool m_bDXF = false;
    CString m_strUnit;
};
