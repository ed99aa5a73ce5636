#pragma once
// CFloorValueTableDlg: a window with the table of the floors' values, one line per floor: "nF" and
// the floor's length, width, height, centre x and centre z, each behind a tab, with CR LF at the
// end. The floor page that opens it fills in the count and the five columns, then shows or
// invalidates it; the text is rebuilt at every paint.
#include <vector>

#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CFloorValueTableDlg : public CDialog {
public:
    enum : UINT { IDD = 294, IDC_TABLE = 1907 };

    explicit CFloorValueTableDlg(CDialog* parent = nullptr);

    // Resizes the five columns to the count (new rows are 0).
    void SetFloorCount(int count);
    BOOL OnInitDialog() override;
    // Rebuilds the table text in the edit box.
    void OnPaint() override;
    // Repaints an open window at once.
    void Invalidate();

    // The table text of the current values.
    CString BuildTableText() const;
    // One value as the table writes it: five significant digits, the point placed after the integer
    // digits ("50.000", "12.500", "0.5000"); a negative value keeps its sign; a magnitude below 0.1
    // or from 100000 on (other than zero) in general notation ("%.5g").
    static CString FormatValue(double value);

    int m_nFloorCount = 4;
    std::vector<double> m_adLength;
    std::vector<double> m_adWidth;
    std::vector<double> m_adHeight;
    std::vector<double> m_adCenterX;
    std::vector<double> m_adCenterZ;
};
