#pragma once
// The movie settings: AviSettings holds the file name, frame size, frame rate, playback speed and
// compressor choice as the settings dialog edits them (by table choice or custom value), and
// CAviSettingsDialog is that dialog (template 381, "视频输出设置").
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "gfx/AviWriter.h"

struct AviSettings {
    // Size choices: the four fixed sizes, the view's current size, a custom size.
    enum : int { kCurrentSize = 4, kCustomSize = 5 };
    static constexpr int kFrameRates[9] = {10, 12, 15, 20, 24, 25, 30, 50, 60};
    static constexpr double kSpeeds[7] = {0.25, 1.0 / 3.0, 0.5, 1.0, 2.0, 3.0, 4.0};
    static const char* const kFrameRateTexts[9];
    static const char* const kSpeedTexts[7];

    CString fileName = "videofile1.avi";
    int width = 640, height = 480;
    int sizeChoice = 1;
    int frameRateChoice = 2;  // an index of kFrameRates, or minus a custom rate
    int speedChoice = 3;      // an index of kSpeeds, or -1 for customSpeed
    double customSpeed = 1.0;
    bool hasCompression = false;
    AviCompressionRecord compression;

    int FrameRate() const;
    double PlaybackSpeed() const;
    // The settings of an existing writer, for a view whose client area is clientWidth x height.
    static AviSettings FromWriter(const CAviWriter& writer, int clientWidth, int clientHeight);
    // The size choice of a frame size.
    static int SizeChoiceOf(int width, int height, int clientWidth, int clientHeight);
};

class CAviSettingsDialog : public CDialog {
public:
    enum : UINT {
        IDD = 381,
        IDC_SIZE_320 = 2109, IDC_SIZE_640 = 1005, IDC_SIZE_352 = 1006, IDC_SIZE_720 = 1007,
        IDC_SIZE_CURRENT = 1008, IDC_SIZE_CUSTOM = 1009,
        IDC_WIDTH = 2111, IDC_HEIGHT = 2112, IDC_FRAME_RATE = 2110, IDC_SPEED = 2114,
        IDC_COMPRESSOR = 2113, IDC_CHOOSE = 1152, IDC_FILE = 1392, IDC_BROWSE = 1151,
        IDS_AVI_FILTER = 718, IDS_FULL_FRAMES = 719,
    };
    static const UINT kSizeIds[6];

    CAviSettingsDialog(const AviSettings& settings, int clientWidth, int clientHeight, CDialog* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id) override;

    const AviSettings& GetSettings() const { return m_settings; }

private:
    void SelectSize(int choice);
    void ShowCompressor();

    AviSettings m_settings;
    int m_nClientWidth, m_nClientHeight;
};
