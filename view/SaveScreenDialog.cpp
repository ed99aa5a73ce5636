/*
 * Asks for a name, a format and a magnification, then renders the view at that size and writes a
 * bitmap or JPEG file. OnInitDialog builds the two option pages, restores the remembered controls
 * and picks the tab. From then on the current tab decides the extension, and each change of
 * magnification passes through UpdateState, which fills the read-only size fields. OnOK takes its
 * size from those fields, so they must be up to date before it renders. The settings are stored
 * only after a file was written.
 */
#include "view/SaveScreenDialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"
#include "fw/SystemErrorText.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/ComboBoxText.h"
#include "fw/ui/UiHost.h"
#include "fw/ui/WaitCursor.h"
#include "fw/ui/WindowText.h"
#include "gfx/Dib.h"
#include "gfx/JpegFile.h"
#include "view/KorvexView.h"
#include "view/ScreenSaveNames.h"

namespace {

// The file name is not remembered: OnInitDialog proposes one each time.
const PersistentControlDefault kRemembered[] = {
    {CSaveScreenDialog::IDC_FOLDER, ""},
    {CSaveScreenDialog::IDC_MAGNIFICATION, "100"},
    {CSaveScreenDialog::IDC_TAB, "0"},
};

struct FormatRow {
    const char* title;
    const char* extensions[4];
    const char* filter;
};
// The rows are indexed by tab, so their order must match TAB_BMP and TAB_JPEG. The first extension
// of a row is the one put on a name that has none of them; null entries fill up the array.
const FormatRow kFormats[2] = {
    {"BMP/DIB", {".bmp", ".dib", nullptr, nullptr}, "BMP/DIB Files (*.bmp;*.dib)|*.bmp|"},
    {"JPG/JFIF", {".jpg", ".jpeg", ".jfif", nullptr}, "JPG/JFIF Files (*.jpg;*.jpeg;*.jfif)|*.jpg|"},
};

bool SameTextNoCase(const CString& a, const char* b) {
    const std::string x(a.c_str()), y(b);
    // Comparing the sizes first keeps std::equal from reading past the end of y. The casts matter
    // because tolower is undefined for most negative char values, which bytes of a non-ASCII name
    // can have.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

}  // namespace

CSaveScreenDialog::CSaveScreenDialog(CKorvexView* view)
    : CPersistentDialog(IDD), m_pView(view), m_pageBmp(this), m_pageJpeg(this) {
    SetWindowText("保存画面");
    AddControl(0, ControlKind::Static, "文件夹", {7, 9, 40, 19});
    AddControl(IDC_FOLDER, ControlKind::Edit, "", {44, 7, 230, 19}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "文件名", {7, 27, 40, 37});
    AddControl(IDC_FILE_NAME, ControlKind::Edit, "", {44, 25, 210, 37});
    AddControl(IDC_BROWSE, ControlKind::Button, "...", {212, 25, 230, 37});
    AddControl(0, ControlKind::Static, "倍率", {7, 45, 40, 55});
    DialogControl& magnification = AddControl(IDC_MAGNIFICATION, ControlKind::Combo, "", {44, 43, 84, 100});
    magnification.items = {"100", "200", "300", "400", "500"};
    DialogControl& spin = AddControl(IDC_SPIN, ControlKind::Spin, "", {84, 43, 94, 55});
    spin.rangeMin = kMinMagnification;
    spin.rangeMax = kMaxMagnification;
    AddControl(0, ControlKind::Static, "%", {96, 45, 104, 55});
    AddControl(0, ControlKind::Static, "输出尺寸", {110, 45, 145, 55});
    AddControl(IDC_OUTPUT_WIDTH, ControlKind::Edit, "", {147, 43, 180, 55}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "X", {182, 45, 188, 55});
    AddControl(IDC_OUTPUT_HEIGHT, ControlKind::Edit, "", {190, 43, 222, 55}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "pix", {224, 45, 236, 55});
    AddControl(IDC_TAB, ControlKind::Tab, "", {7, 62, 236, 150});
    AddControl(IDC_BMP_PAGE_FRAME, ControlKind::GroupBox, "", {11, 90, 232, 146});
    AddControl(IDC_JPEG_PAGE_FRAME, ControlKind::GroupBox, "", {11, 90, 232, 146});
    AddControl(IDOK, ControlKind::Button, "OK", {130, 156, 180, 170}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {186, 156, 236, 170});
    ResolveScreenSaveFolder(ModelFolder(m_pView ? m_pView->GetDocument() : nullptr));
}

CSaveScreenDialog::~CSaveScreenDialog() = default;

BOOL CSaveScreenDialog::OnInitDialog() {
    m_tab.Attach(this, IDC_TAB);
    CPersistentDialog::OnInitDialog();
    m_pageBmp.SetParentControl(IDC_BMP_PAGE_FRAME);
    m_pageBmp.Create(CBitmapEncodingPage::IDD, this);
    m_tab.AddTab(IDC_BMP_PAGE_FRAME, kFormats[TAB_BMP].title);
    m_pageJpeg.SetParentControl(IDC_JPEG_PAGE_FRAME);
    m_pageJpeg.Create(CJpegOptionsPage::IDD, this);
    m_tab.AddTab(IDC_JPEG_PAGE_FRAME, kFormats[TAB_JPEG].title);
    m_tab.SetSelectedColor(0xFF0000);
    m_tab.SetHoverColor(0xFFFFFF);

    SetRange(IDC_SPIN, kMinMagnification, kMaxMagnification);
    // The library sits beside the settings file.
    const BOOL jpeg = LoadJpegLibrary(fw::JoinPath(fw::GetPathFolder(EnsureDialogDefaultsPath()), "Jpeg.dll").c_str());

    AddControls(3, kRemembered);
    RestoreControlValues();
    // The field only carries the remembered path: its text is handed to the screen save folder
    // setting, and the field is then filled from that setting, which may differ.
    const CString storedFolder = GetDlgItemText(IDC_FOLDER);
    if (!storedFolder.IsEmpty()) UseStoredScreenSaveFolder(storedFolder);
    SetDlgItemText(IDC_FOLDER, GetScreenSaveFolder());

    CString base;
    if (m_pView && m_pView->GetDocument()) base = fw::GetPathTitle(m_pView->GetDocument()->GetPathName());
    SetDlgItemText(IDC_FILE_NAME, ProposeScreenSaveName(base));
    ApplyFormatExtension();

    const int restoredTab = GetCurSel(IDC_TAB);
    if (jpeg) {
        m_tab.SelectTab(restoredTab == TAB_JPEG ? TAB_JPEG : TAB_BMP, true);
    } else {
        // The bitmap tab is selected before the JPEG tab is disabled, so that the disabled tab is
        // not left as the current one.
        m_tab.SelectTab(TAB_BMP, true);
        m_tab.EnableTab(TAB_JPEG, false);
    }
    // The selected tab may differ from the remembered one, so the extension is fitted again: a
    // name ending in .jpg gets .bmp when the library did not load.
    ApplyFormatExtension();
    UpdateState();
    return TRUE;
}

void CSaveScreenDialog::OnDestroy() {
    if (m_pageBmp.IsOpen()) m_pageBmp.DestroyWindow();
    if (m_pageJpeg.IsOpen()) m_pageJpeg.DestroyWindow();
    UnloadJpegLibrary();
}

int CSaveScreenDialog::GetMagnification() const {
    int value = 0;
    CComboBox combo(const_cast<CSaveScreenDialog*>(this), IDC_MAGNIFICATION);
    // Text that does not read as a number counts as 0, so the output size shows 0 until a number
    // is entered.
    if (!GetComboBoxTextAsInt(combo, &value)) return 0;
    return value;
}

void CSaveScreenDialog::UpdateState() {
    EnableControl(IDOK, !GetDlgItemText(IDC_FILE_NAME).IsEmpty());
    const long m = GetMagnification();
    // Multiplying before dividing keeps the precision: 1024 at 150 gives 153600 / 100 = 1536,
    // whereas 150 / 100 on its own would be 1. The remainder is dropped, so 333 at 150 gives 499.
    SetWindowTextAsLong(*this, IDC_OUTPUT_WIDTH, long(m_nBaseWidth) * m / 100);
    SetWindowTextAsLong(*this, IDC_OUTPUT_HEIGHT, long(m_nBaseHeight) * m / 100);
}

void CSaveScreenDialog::ClampMagnification() {
    const int m = GetMagnification();
    const int kept = std::clamp(m, int(kMinMagnification), int(kMaxMagnification));
    // Emptiness is tested on its own, so a number is written even when the value read is already
    // within range.
    if (kept != m || GetDlgItemText(IDC_MAGNIFICATION).IsEmpty()) SetDlgItemInt(IDC_MAGNIFICATION, kept);
    UpdateState();
    m_bSpinMoved = 1;
}

BOOL CSaveScreenDialog::ApplyFormatExtension() {
    const CString name = GetDlgItemText(IDC_FILE_NAME);
    if (name.IsEmpty()) return FALSE;
    const int tab = std::clamp(GetCurrentTab(), 0, 1);
    const CString extension = fw::GetPathExtension(name);
    // Any extension of the row is accepted in upper or lower case, so photo.JPEG stays as it is on
    // the JPEG tab. On the bitmap tab the five characters of .JPEG are cut and the name becomes
    // photo.bmp.
    for (const char* known : kFormats[tab].extensions)
        if (known && SameTextNoCase(extension, known)) return FALSE;
    const std::string whole(name.c_str());
    const std::string stem = whole.substr(0, whole.size() - size_t(extension.GetLength()));
    SetDlgItemText(IDC_FILE_NAME, CString((stem + kFormats[tab].extensions[0]).c_str()));
    return TRUE;
}

void CSaveScreenDialog::OnBrowse() {
    const int tab = std::clamp(GetCurrentTab(), 0, 1);
    FileDialogRequest request;
    request.open = false;
    // Adding 1 skips the dot, so .bmp is passed as bmp.
    request.defaultExt = kFormats[tab].extensions[0] + 1;
    request.fileName = GetDlgItemText(IDC_FILE_NAME);
    // The current tab's filter comes first, then the other one (1 - tab swaps 0 and 1); the last
    // bar closes the list.
    request.filter = CString(kFormats[tab].filter) + kFormats[1 - tab].filter + "|";
    if (!GetScreenSaveFolder().IsEmpty()) request.initialDir = GetScreenSaveFolder();
    request.overwritePrompt = true;
    if (!GetHost()->PickFile(request)) return;
    SetDlgItemText(IDC_FILE_NAME, fw::GetPathFileName(request.path));
    KeepBrowsedScreenSaveFolder(request.path);
    SetDlgItemText(IDC_FOLDER, GetScreenSaveFolder());
    UpdateState();
}

BOOL CSaveScreenDialog::OnCommand(UINT id) {
    if (id == IDC_BROWSE) {
        OnBrowse();
        return TRUE;
    }
    return CPersistentDialog::OnCommand(id);
}

BOOL CSaveScreenDialog::OnChange(UINT id) {
    switch (id) {
    case IDC_FILE_NAME:
        UpdateState();
        return TRUE;
    case IDC_MAGNIFICATION: {
        // Digits only, at most three.
        const std::string text(GetDlgItemText(IDC_MAGNIFICATION).c_str());
        std::string digits;
        // 12a50 becomes 125: the letter is skipped and the fourth digit dropped. The range is not
        // applied here but when the field loses the focus or OK is pressed, so a number can pass
        // through values below the minimum while it is typed.
        for (char c : text)
            if (c >= '0' && c <= '9' && digits.size() < 3) digits.push_back(c);
        if (digits != text) SetDlgItemText(IDC_MAGNIFICATION, digits.c_str());
        UpdateState();
        m_bSpinMoved = 1;
        return TRUE;
    }
    case IDC_SPIN:
        // The spin writes its position into the combo; the output size follows.
        SetDlgItemInt(IDC_MAGNIFICATION, GetPos(IDC_SPIN));
        m_bSpinMoved = 0;
        UpdateState();
        return TRUE;
    case IDC_TAB:
        m_tab.OnSelChange();
        ApplyFormatExtension();
        return TRUE;
    default:
        return CPersistentDialog::OnChange(id);
    }
}

BOOL CSaveScreenDialog::OnKillFocus(UINT id) {
    if (id == IDC_MAGNIFICATION) {
        ClampMagnification();
        return TRUE;
    }
    return CPersistentDialog::OnKillFocus(id);
}

void CSaveScreenDialog::OnOK() {
    // Enter can press the default button while the magnification still has the focus, so the value
    // is clamped here as well.
    ClampMagnification();
    if (GetDlgItemText(IDC_FILE_NAME).IsEmpty()) return;
    ApplyFormatExtension();
    UpdateState();
    const CString path = fw::JoinPath(GetScreenSaveFolder(), GetDlgItemText(IDC_FILE_NAME));
    EnableControl(IDOK, false);
    const int tab = GetCurrentTab();
    long width = 0, height = 0;
    GetWindowTextAsLong(*this, IDC_OUTPUT_WIDTH, width);
    GetWindowTextAsLong(*this, IDC_OUTPUT_HEIGHT, height);
    int w = int(width), h = int(height);
    // The picture is made and written under the wait cursor. A bitmap file that cannot be
    // created or written is reported once the cursor is back (the JPEG writer reports its own).
    int bitmapWriteError = 0;
    const BOOL written = [&]() -> BOOL {
        ScopedWaitCursor waiting;
        // w and h are passed by address, so the encoders below use the size the renderer leaves
        // there rather than the one read from the fields.
        std::unique_ptr<BYTE[]> buffer = m_pView ? m_pView->RenderToBuffer(-1.0, &w, &h) : nullptr;
        if (!buffer) return FALSE;
        if (tab == TAB_BMP) {
            const PackedDib dib = m_pageBmp.EncodePicture(buffer.get(), 32, w, h);
            if (dib.empty()) return FALSE;
            // errno keeps old values, so it is cleared first. A failure that sets none is reported
            // as EIO, which keeps bitmapWriteError non-zero.
            errno = 0;
            if (WriteDIB(path.c_str(), dib)) return TRUE;
            bitmapWriteError = errno ? errno : EIO;
            return FALSE;
        }
        if (tab == TAB_JPEG)
            return WriteJpegFile(path.c_str(), buffer.get(), w, h, m_pageJpeg.GetColorSpace(),
                                 m_pageJpeg.GetSampling(), m_pageJpeg.GetQuality());
        return FALSE;
    }();
    EnableControl(IDOK, true);
    if (bitmapWriteError) CSystemErrorText(bitmapWriteError, path).Show(MB_OK | MB_ICONWARNING);
    if (written) {
        // The controls are read before EndDialog closes the window. After a failure nothing is
        // stored and the dialog stays open for another try.
        SaveControlValues();
        m_pageBmp.SaveControlValues();
        m_pageJpeg.SaveControlValues();
        EndDialog(IDOK);
    }
}
