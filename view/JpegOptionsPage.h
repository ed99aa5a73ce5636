#pragma once
// CJpegOptionsPage: the "JPG/JFIF" page of the save-screen dialog (template 383), a child dialog
// that chooses the JPEG colour space ("RGB" or "YUV(YCbCr)"), the sampling factor ("1" or "2",
// only with YUV) and the quality (10 to 100). The choices are remembered in "DialogDefaults.ini"
// once a save has succeeded.
#include "view/PersistentDialog.h"

class CJpegOptionsPage : public CPersistentDialog {
public:
    enum : UINT { IDD = 383, IDC_COLOR_SPACE = 1570, IDC_SAMPLING = 1569, IDC_QUALITY = 2077, IDC_SPIN = 1388 };
    enum : int { kMinQuality = 10, kMaxQuality = 100 };

    explicit CJpegOptionsPage(CDialog* parent = nullptr);
    ~CJpegOptionsPage() override;

    BOOL OnInitDialog() override;
    BOOL OnChange(UINT id) override;
    BOOL OnKillFocus(UINT id) override;

    // The writer's values: colour space 3 with "YUV(YCbCr)", else 2; the sampling combo's text as
    // a number (0 when it reads as none); the quality edit's number.
    int GetColorSpace() const;
    int GetSampling() const;
    int GetQuality() const;

    // With YUV the sampling is free; otherwise it is "1" and disabled.
    void ApplyColorSpaceRule();
};
