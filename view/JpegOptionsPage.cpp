/*
 * Lets the user choose JPEG colour space, sampling and quality, and gives the choices out as
 * numbers through the getters. OnInitDialog sets defaults, lays remembered values over them and
 * then applies the rule that ties sampling to the colour space. Quality is checked in two stages:
 * OnChange strips characters while typing, and OnKillFocus enforces the range.
 */
#include "view/JpegOptionsPage.h"

#include <algorithm>

#include "fw/ui/SelectOnFocus.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/ComboBoxText.h"
#include "fw/ui/WindowText.h"
#include "gfx/JpegFile.h"

namespace {
// The same starting values as OnInitDialog sets; keep the two in step, and the row count equal to
// the 3 passed to AddControls there.
const PersistentControlDefault kRemembered[] = {
    {CJpegOptionsPage::IDC_COLOR_SPACE, "0"},
    {CJpegOptionsPage::IDC_SAMPLING, "0"},
    {CJpegOptionsPage::IDC_QUALITY, "80"},
};
// Index of "YUV(YCbCr)" in the colour space combo, so it depends on the order of the items in the
// constructor.
constexpr int kYuv = 1;

// Digits only, at most three of them.
CString DigitsOnly(const CString& text) {
    // "8a5" becomes "85", "-5" becomes "5" and "1000" becomes "100".
    std::string digits;
    for (char c : std::string(text.c_str()))
        if (c >= '0' && c <= '9' && digits.size() < 3) digits.push_back(c);
    return CString(digits.c_str());
}
}  // namespace

CJpegOptionsPage::CJpegOptionsPage(CDialog* parent) : CPersistentDialog(IDD, parent) {
    AddControl(0, ControlKind::Static, "可用空间", {8, 13, 63, 23});
    AddControl(IDC_COLOR_SPACE, ControlKind::Combo, "", {68, 12, 145, 80}, StyleDropList).items = {"RGB",
                                                                                                  "YUV(YCbCr)"};
    AddControl(0, ControlKind::Static, "采样系数", {8, 31, 63, 41});
    AddControl(IDC_SAMPLING, ControlKind::Combo, "", {68, 30, 145, 80}, StyleDropList).items = {"1", "2"};
    AddControl(0, ControlKind::Static, "品质水准", {8, 49, 63, 59});
    AddControl(IDC_QUALITY, ControlKind::Edit, "80", {68, 48, 120, 60}, StyleSelectOnFocus);
    DialogControl& spin = AddControl(IDC_SPIN, ControlKind::Spin, "", {120, 48, 130, 60});
    spin.rangeMin = kMinQuality;
    spin.rangeMax = kMaxQuality;
}

CJpegOptionsPage::~CJpegOptionsPage() = default;

BOOL CJpegOptionsPage::OnInitDialog() {
    CPersistentDialog::OnInitDialog();
    SetCurSel(IDC_COLOR_SPACE, 0);
    SetCurSel(IDC_SAMPLING, 0);
    SetRange(IDC_SPIN, kMinQuality, kMaxQuality);
    SetWindowTextAsLong(*this, IDC_QUALITY, 80);
    AddControls(3, kRemembered);
    RestoreControlValues();
    // Must follow the restore: remembered values may pair RGB with the second sampling entry,
    // which this sets back to the first.
    ApplyColorSpaceRule();
    return TRUE;
}

void CJpegOptionsPage::ApplyColorSpaceRule() {
    const bool yuv = GetCurSel(IDC_COLOR_SPACE) == kYuv;
    if (!yuv) SetCurSel(IDC_SAMPLING, 0);
    EnableControl(IDC_SAMPLING, yuv);
}

BOOL CJpegOptionsPage::OnChange(UINT id) {
    if (id == IDC_COLOR_SPACE) {
        ApplyColorSpaceRule();
        return TRUE;
    }
    if (id == IDC_QUALITY) {
        const CString text = GetDlgItemText(IDC_QUALITY);
        const CString digits = DigitsOnly(text);
        // Written only on a difference: cleaned text passes unchanged, so a change event raised by
        // this write would end there. The range is not checked yet, as typing 100 passes through
        // 1.
        if (digits != text) SetDlgItemText(IDC_QUALITY, digits);
        return TRUE;
    }
    if (id == IDC_SPIN) {
        SetWindowTextAsLong(*this, IDC_QUALITY, GetPos(IDC_SPIN));
        return TRUE;
    }
    return CPersistentDialog::OnChange(id);
}

BOOL CJpegOptionsPage::OnKillFocus(UINT id) {
    if (id == IDC_QUALITY) {
        int quality = 0;
        GetWindowTextAsInt(*this, IDC_QUALITY, quality);
        // 5 becomes 10 and 255 becomes 100. The casts give std::clamp one common type, which it
        // needs to deduce its parameter.
        const int kept = std::clamp(quality, int(kMinQuality), int(kMaxQuality));
        if (kept != quality) SetWindowTextAsLong(*this, IDC_QUALITY, kept);
        return TRUE;
    }
    return CPersistentDialog::OnKillFocus(id);
}

int CJpegOptionsPage::GetColorSpace() const {
    return GetCurSel(IDC_COLOR_SPACE) == kYuv ? kJpegColorSpaceYCbCr : kJpegColorSpaceRgb;
}

int CJpegOptionsPage::GetSampling() const {
    int sampling = 0;
    // The combo wrapper takes a non-const dialog, hence the cast; the selection is only read.
    CComboBox combo(const_cast<CJpegOptionsPage*>(this), IDC_SAMPLING);
    GetComboBoxTextAsInt(combo, &sampling);
    return sampling;
}

int CJpegOptionsPage::GetQuality() const {
    int quality = 0;
    // Returned as the edit holds it; limiting to 10 to 100 is left to OnKillFocus.
    GetWindowTextAsInt(*this, IDC_QUALITY, quality);
    return quality;
}
