/*
 * Turns five parallel columns of floor values into tab-separated text and puts it in a read-only
 * edit box. The columns are public and filled from outside, so m_nFloorCount alone decides the
 * number of rows. New values become visible only after a repaint, which Invalidate does at once.
 */
#include "propsheet/FloorValueTableDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CFloorValueTableDlg::CFloorValueTableDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("各地面数值表");
    for (const char* heading : {"地面", "长度", "宽度", "高度", "X轴中心", "Z轴中心"})
        AddControl(0, ControlKind::Static, heading);
    AddControl(IDC_TABLE, ControlKind::Edit, "", {}, StyleMultiLine | StyleReadOnly);
    SetFloorCount(m_nFloorCount);
}

void CFloorValueTableDlg::SetFloorCount(int count) {
    // A negative count becomes 0. Resizing keeps the rows below the count and drops those above
    // it.
    m_nFloorCount = count < 0 ? 0 : count;
    for (auto* column : {&m_adLength, &m_adWidth, &m_adHeight, &m_adCenterX, &m_adCenterZ})
        column->resize(size_t(m_nFloorCount), 0.0);
}

BOOL CFloorValueTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    OnPaint();
    return TRUE;
}

void CFloorValueTableDlg::OnPaint() { SetDlgItemText(IDC_TABLE, BuildTableText()); }

void CFloorValueTableDlg::Invalidate() {
    // A closed window needs no update, since OnInitDialog builds the text when it opens.
    if (IsOpen()) OnPaint();
}

CString CFloorValueTableDlg::BuildTableText() const {
    CString text;
    for (int n = 0; n < m_nFloorCount; ++n) {
        text += FormatString("%dF", n + 1);
        for (const auto* column : {&m_adLength, &m_adWidth, &m_adHeight, &m_adCenterX, &m_adCenterZ}) {
            text += "\t";
            // A column shorter than the count shows "0.0000" for its absent rows instead of being
            // read past its end.
            text += size_t(n) < column->size() ? FormatValue((*column)[size_t(n)]) : FormatValue(0.0);
        }
        text += "\r\n";
    }
    return text;
}

CString CFloorValueTableDlg::FormatValue(double value) {
    double magnitude = std::fabs(value);
    // Five significant digits, rounded, and the number of digits before the point.
    char scientific[32];
    // Rounding comes before the digits are counted, so a carry moves the point correctly: 9.99996
    // becomes "1.0000e+01", hence two integer digits and "10.000". Likewise 12.5 gives
    // "1.2500e+01", the digits 12500 and "12.500".
    std::snprintf(scientific, sizeof scientific, "%.4e", magnitude);
    const char* exponent = std::strchr(scientific, 'e');
    int integerDigits = exponent ? std::atoi(exponent + 1) + 1 : 1;
    char digits[6] = {scientific[0], scientific[2], scientific[3], scientific[4], scientific[5], '\0'};
    if (magnitude == 0.0) integerDigits = 0;
    bool placed = magnitude == 0.0 || (magnitude >= 0.1 && magnitude < 100000.0 && integerDigits >= 0 &&
                                       integerDigits <= 5);
    // Infinity and NaN leave here too, as does a value that rounds up to six integer digits:
    // 99999.6 is written "1e+05".
    if (!std::isfinite(value) || !placed) return FormatString("%.5g", value);
    CString text = value < 0 ? "-" : "";
    if (integerDigits == 0) {
        text += "0.";
        text += CString(digits).Left(4);
    } else {
        text += CString(digits).Left(integerDigits);
        text += ".";
        text += CString(digits).Mid(integerDigits);
    }
    return text;
}
