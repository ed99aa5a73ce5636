/*
 * Converts movie settings between an AVI writer, a plain settings value and the controls of a
 * dialog. FromWriter turns the writer's raw numbers into table choices, the dialog edits its own
 * copy, and GetSettings hands that copy back. Size, rate and speed are kept as table indexes, with
 * another form for values outside the tables, so tables, texts and control ids must keep the same
 * order. Frame size and file name travel through DoDataExchange, while OnOK reads the radios and
 * combos itself once that exchange has succeeded.
 */
#include "view/AviSettingsDialog.h"

#include <cmath>
#include <cstdlib>

#include "fw/Path.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kAviStrings[] = {
    {CAviSettingsDialog::IDS_AVI_FILTER, nullptr, "视频剪辑 (*.avi)|*.avi||"},
    {CAviSettingsDialog::IDS_FULL_FRAMES, nullptr, "全帧(非压缩的)"},
};
const StringTableRegistrar kRegisterAviStrings(kAviStrings, 2);

// Row i belongs to size choice i and to kSizeIds[i]; the two choices after these rows have no
// fixed numbers.
const int kFixedSizes[4][2] = {{320, 240}, {640, 480}, {352, 240}, {720, 480}};

// A compressor choice of type "vidc" with the given handler, quality default.
AviCompressionRecord CompressorChoice(DWORD handler) {
    AviCompressionRecord record;
    record.fccType = MakeFourCC('v', 'i', 'd', 'c');
    record.fccHandler = handler;
    return record;
}

CString LoadText(UINT id) {
    CString text;
    CStringTable::Instance().Lookup(id, text);
    return text;
}

}  // namespace

// Same order as kFrameRates, because the combo's selected index is stored directly as
// frameRateChoice.
const char* const AviSettings::kFrameRateTexts[9] = {"10 fps", "12 fps", "15 fps", "20 fps", "24 fps",
                                                     "25 fps", "30 fps", "50 fpd", "60 fps"};
const char* const AviSettings::kSpeedTexts[7] = {"1/4倍速", "1/3倍速", "1/2倍速", "等倍速", "2倍速", "3倍速", "4倍速"};
const UINT CAviSettingsDialog::kSizeIds[6] = {IDC_SIZE_320, IDC_SIZE_640, IDC_SIZE_352,
                                              IDC_SIZE_720, IDC_SIZE_CURRENT, IDC_SIZE_CUSTOM};

// A negative choice holds the rate itself: -18 gives 18. An index past the table falls back to
// entry 2, 15 fps.
int AviSettings::FrameRate() const {
    if (frameRateChoice < 0) return -frameRateChoice;
    return frameRateChoice < 9 ? kFrameRates[frameRateChoice] : kFrameRates[2];
}

// A choice outside 0 to 6 uses customSpeed, so -1 is not the only value that selects it.
double AviSettings::PlaybackSpeed() const {
    if (speedChoice < 0 || speedChoice >= 7) return customSpeed;
    return kSpeeds[speedChoice];
}

// Fixed sizes are tried first: 640 x 480 gives 1 even when the client area has that size too.
int AviSettings::SizeChoiceOf(int width, int height, int clientWidth, int clientHeight) {
    for (int i = 0; i < 4; ++i)
        if (kFixedSizes[i][0] == width && kFixedSizes[i][1] == height) return i;
    return width == clientWidth && height == clientHeight ? kCurrentSize : kCustomSize;
}

AviSettings AviSettings::FromWriter(const CAviWriter& writer, int clientWidth, int clientHeight) {
    AviSettings s;
    s.fileName = writer.GetFileName();
    s.width = writer.GetWidth();
    s.height = writer.GetHeight();
    s.sizeChoice = SizeChoiceOf(s.width, s.height, clientWidth, clientHeight);
    // Starts as a custom rate and is replaced on a table match: 25 becomes index 5, 18 stays -18.
    s.frameRateChoice = -writer.GetFrameRate();
    for (int i = 0; i < 9; ++i)
        if (kFrameRates[i] == writer.GetFrameRate()) s.frameRateChoice = i;
    s.speedChoice = -1;
    s.customSpeed = writer.GetPlaybackSpeed();
    // The doubles are compared exactly, so a speed of 0.33 matches no entry and stays custom with
    // choice -1.
    for (int i = 0; i < 7; ++i)
        if (kSpeeds[i] == writer.GetPlaybackSpeed()) s.speedChoice = i;
    s.hasCompression = true;
    s.compression = *writer.GetCompressionRecord();
    return s;
}

CAviSettingsDialog::CAviSettingsDialog(const AviSettings& settings, int clientWidth, int clientHeight,
                                       CDialog* parent)
    : CDialog(IDD, parent), m_settings(settings), m_nClientWidth(clientWidth), m_nClientHeight(clientHeight) {
    SetWindowText("视频输出设置");
    const char* sizeTexts[6] = {"320 x 240 像素", "640 x 480 像素", "352 x 240 像素",
                                "720 x 480 像素", "使用当前画面尺寸。", "自定义"};
    for (int i = 0; i < 6; ++i)
        AddControl(kSizeIds[i], ControlKind::Radio, sizeTexts[i], {10, 10 + 14 * i, 120, 22 + 14 * i},
                   i == 0 ? StyleGroup : 0);
    // Shares the row of the custom radio (10 + 14 * 5 = 80); StyleGroup here ends the radio group
    // begun by the first size button.
    AddControl(IDC_WIDTH, ControlKind::Edit, "", {124, 80, 160, 92}, StyleGroup);
    AddControl(0, ControlKind::Static, "x", {162, 82, 168, 92});
    AddControl(IDC_HEIGHT, ControlKind::Edit, "", {170, 80, 206, 92});
    AddControl(0, ControlKind::Static, "画面比率：", {10, 100, 60, 110});
    DialogControl& rates = AddControl(IDC_FRAME_RATE, ControlKind::Combo, "", {64, 98, 130, 160});
    for (const char* t : AviSettings::kFrameRateTexts) rates.items.push_back(t);
    AddControl(0, ControlKind::Static, "再生速度：", {10, 116, 60, 126});
    DialogControl& speeds = AddControl(IDC_SPEED, ControlKind::Combo, "", {64, 114, 130, 180});
    for (const char* t : AviSettings::kSpeedTexts) speeds.items.push_back(t);
    AddControl(IDC_COMPRESSOR, ControlKind::Static, "", {10, 134, 160, 144});
    AddControl(IDC_CHOOSE, ControlKind::Button, "选择", {164, 132, 206, 146});
    AddControl(0, ControlKind::Static, "输出文件名：", {10, 152, 60, 162});
    AddControl(IDC_FILE, ControlKind::Edit, "", {64, 150, 180, 162});
    AddControl(IDC_BROWSE, ControlKind::Button, "参照", {182, 150, 206, 162});
    AddControl(IDOK, ControlKind::Button, "OK", {100, 172, 150, 186}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {156, 172, 206, 186});
}

void CAviSettingsDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE, m_settings.fileName);
    DDX_Text(pDX, IDC_WIDTH, m_settings.width);
    // Tests the value just read, so it has to follow its own transfer. Preset sizes meet the same
    // limits, since SelectSize puts them in these fields.
    DDV_MinMaxInt(pDX, m_settings.width, 32, 3200);
    DDX_Text(pDX, IDC_HEIGHT, m_settings.height);
    DDV_MinMaxInt(pDX, m_settings.height, 32, 3200);
}

BOOL CAviSettingsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A choice outside 0 to 5 is shown as custom, which leaves both size fields editable.
    const int size = m_settings.sizeChoice >= 0 && m_settings.sizeChoice < 6 ? m_settings.sizeChoice : 5;
    for (int i = 0; i < 6; ++i) CheckDlgButton(kSizeIds[i], i == size ? 1 : 0);
    EnableControl(IDC_WIDTH, size == AviSettings::kCustomSize);
    EnableControl(IDC_HEIGHT, size == AviSettings::kCustomSize);
    if (m_settings.frameRateChoice < 0 || m_settings.frameRateChoice > 9)
        SetDlgItemText(IDC_FRAME_RATE, FormatString("%d", -m_settings.frameRateChoice));
    else
        SetCurSel(IDC_FRAME_RATE, m_settings.frameRateChoice);
    if (m_settings.speedChoice < 0 || m_settings.speedChoice > 6)
        SetDlgItemText(IDC_SPEED, FormatString("%f", m_settings.customSpeed));
    else
        SetCurSel(IDC_SPEED, m_settings.speedChoice);
    // Only full frames can be written here: the proposed compressor cannot be opened.
    if (!m_settings.hasCompression || m_settings.compression.fccType != MakeFourCC('v', 'i', 'd', 'c')) {
        m_settings.compression = CompressorChoice(MakeFourCC('c', 'v', 'i', 'd'));
        m_settings.hasCompression = true;
    }
    ShowCompressor();
    return TRUE;
}

void CAviSettingsDialog::ShowCompressor() { SetDlgItemText(IDC_COMPRESSOR, LoadText(IDS_FULL_FRAMES)); }

// Writes the preset's numbers into the disabled fields because DoDataExchange takes the size from
// there: choice 2 puts in 352 and 240. Custom returns early and keeps the current numbers as a
// starting point.
void CAviSettingsDialog::SelectSize(int choice) {
    const bool custom = choice == AviSettings::kCustomSize;
    EnableControl(IDC_WIDTH, custom);
    EnableControl(IDC_HEIGHT, custom);
    if (custom) return;
    int w = m_nClientWidth, h = m_nClientHeight;
    if (choice < 4) {
        w = kFixedSizes[choice][0];
        h = kFixedSizes[choice][1];
    }
    SetDlgItemInt(IDC_WIDTH, w);
    SetDlgItemInt(IDC_HEIGHT, h);
}

BOOL CAviSettingsDialog::OnCommand(UINT id) {
    for (int i = 0; i < 6; ++i)
        if (id == kSizeIds[i]) {
            SelectSize(i);
            return TRUE;
        }
    if (id == IDC_CHOOSE) {
        // The chooser offers full frames only.
        m_settings.compression = CompressorChoice(MakeFourCC('D', 'I', 'B', ' '));
        m_settings.hasCompression = true;
        ShowCompressor();
        return TRUE;
    }
    if (id == IDC_BROWSE) {
        FileDialogRequest request;
        request.open = false;
        request.defaultExt = "avi";
        request.fileName = GetDlgItemText(IDC_FILE);
        request.filter = LoadText(IDS_AVI_FILTER);
        // Only the field changes here; m_settings.fileName follows when OK runs the exchange.
        if (GetHost()->PickFile(request)) SetDlgItemText(IDC_FILE, request.path);
        return TRUE;
    }
    return CDialog::OnCommand(id);
}

void CAviSettingsDialog::OnOK() {
    // A failed exchange keeps the dialog open and leaves the size, rate and speed choices
    // untouched.
    if (!UpdateData(TRUE)) return;
    for (int i = 0; i < 6; ++i)
        if (IsDlgButtonChecked(kSizeIds[i])) m_settings.sizeChoice = i;
    const int rate = GetCurSel(IDC_FRAME_RATE);
    if (rate >= 0) {
        m_settings.frameRateChoice = rate;
    } else {
        const int typed = std::atoi(GetDlgItemText(IDC_FRAME_RATE).c_str());
        // Typed 18 is stored as -18. Text without a leading number parses as 0 and, like 75, falls
        // back to index 2, 15 fps.
        m_settings.frameRateChoice = typed >= 1 && typed <= 60 ? -typed : 2;
    }
    const int speed = GetCurSel(IDC_SPEED);
    if (speed >= 0) {
        m_settings.speedChoice = speed;
    } else {
        const double typed = std::atof(GetDlgItemText(IDC_SPEED).c_str());
        // Typed 1.5 is stored as choice -1 with customSpeed 1.5; 0 or 61 gives index 3, normal
        // speed, and leaves customSpeed as it was.
        if (typed > 0.0 && typed <= 60.0) {
            m_settings.speedChoice = -1;
            m_settings.customSpeed = typed;
        } else {
            m_settings.speedChoice = 3;
        }
    }
    EndDialog(IDOK);
}
