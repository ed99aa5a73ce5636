/*
 * Grabs a dialog's image and sends it to the clipboard, a printer page or a bitmap file.
 * CaptureKeyDown and CaptureMouseHook are the two triggers, and both end in CaptureWindow, which
 * takes the picture once and branches on the mode. The click gesture lives in one program-wide
 * state, so clicks on a second dialog start the count again. The last save folder and the
 * replaceable clock are shared in the same way. Failures are reported to the user where they
 * happen and come back as FALSE.
 */
#include "view/WindowCapture.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cmath>

#include "fw/Path.h"
#include "fw/SystemErrorText.h"
#include "fw/ui/UiHost.h"
#include "gfx/Dib.h"

namespace {

// "不能打开剪贴板。", the text the edit commands show when the clipboard refuses a copy.
constexpr UINT IDS_CANNOT_OPEN_CLIPBOARD = 112;

CaptureGestureState g_gesture;
CString g_lastFolder;
std::function<long long()> g_clock;

// Whole seconds, from the clock given to SetCaptureClock when there is one, otherwise from
// std::time.
long long Now() { return g_clock ? g_clock() : (long long)std::time(nullptr); }

bool CtrlAndAltHeld() {
    UiHost& host = GetUiHost();
    return host.IsKeyHeld(UiKey::Control) && host.IsKeyHeld(UiKey::Alt);
}

// Clearing the window makes the next Ctrl+Alt left click on a dialog start a new sequence, because
// no real window matches null.
void ResetSequence() {
    g_gesture.window = nullptr;
    g_gesture.firstClick = Now();
    g_gesture.count = 0;
    g_gesture.mode = kCaptureNone;
}

// TRUE only when the print call ends with IDOK, so a result other than that counts as not printed.
BOOL PrintImage(CDialog* window, const UiImage& image) {
    PrintRequest job;
    job.jobName = window->GetWindowText();
    job.maxPage = 1;
    int result = GetUiHost().Print(job, [&](UiPagePainter& page) -> BOOL {
        UiRect target = FitImageOnPage(image.width, image.height, page.PageWidth(), page.PageHeight());
        // The converted DIB is only tested for being empty and then dropped; the drawing below
        // works from the image itself.
        if (DDBToDIB(image, 0).empty()) {
            UiMessageBox("DIB への変換失敗", MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        if (!page.DrawImage(image, target)) {
            CSystemErrorText(EIO, "CDC::StretchBlt() failed").Show(MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        return TRUE;
    });
    return result == IDOK ? TRUE : FALSE;
}

// Suggests the window's title with ".bmp" as the file name. A cancelled file dialog returns FALSE
// without a message and leaves the remembered folder as it was.
BOOL SaveImage(CDialog* window, const UiImage& image) {
    FileDialogRequest request;
    request.open = false;
    request.fileName = window->GetWindowText() + ".bmp";
    request.filter = "BMP/DIB Files (*.bmp;*.dib)|*.bmp;*.dib||";
    request.defaultExt = "bmp";
    request.overwritePrompt = true;
    if (!g_lastFolder.IsEmpty()) request.initialDir = g_lastFolder;
    if (!GetUiHost().PickFile(request)) return FALSE;
    const CString path = request.path;
    // The folder is remembered before the conversion and the write, so the next save starts there
    // even if this one fails.
    g_lastFolder = fw::GetPathFolder(path);
    PackedDib dib = DDBToDIB(image, 1);
    if (dib.empty()) {
        UiMessageBox(FormatString("%s: DIB への変換失敗", path.c_str()), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // A file that cannot be created or written is reported, not counted as saved.
    errno = 0;
    if (!WriteDIB(path, dib)) {
        // errno was set to 0 before the write, so a value found here does not come from an earlier
        // call. If it is still 0, EIO stands in and the message has an error to describe.
        CSystemErrorText(errno ? errno : EIO, path).Show(MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

const CaptureGestureState& GetCaptureGestureState() { return g_gesture; }
const CString& GetLastCaptureFolder() { return g_lastFolder; }

// Puts the gesture back to its initial values, with first click 0 and not the current time. A
// clock set with SetCaptureClock stays in place.
void ResetWindowCapture() {
    g_gesture = CaptureGestureState{};
    g_lastFolder.Empty();
}

void SetCaptureClock(std::function<long long()> clock) { g_clock = std::move(clock); }

BOOL CaptureKeyFilter(CDialog* window, const DialogInput& input) {
    return input.kind == DialogInput::KeyDown ? CaptureKeyDown(window, input.key) : FALSE;
}

// TRUE means that the key was a capture key, not that the capture worked: the result of
// CaptureWindow is dropped here. Without Ctrl and Alt, or with another letter, the key is left
// alone.
BOOL CaptureKeyDown(CDialog* window, UINT key) {
    if (!CtrlAndAltHeld()) return FALSE;
    switch (key) {
    case 'C': CaptureWindow(window, kCaptureClipboard); return TRUE;
    case 'P': CaptureWindow(window, kCapturePrinter); return TRUE;
    case 'F': CaptureWindow(window, kCaptureFile); return TRUE;
    default: return FALSE;
    }
}

// Left clicks build up the count and choose the mode, and the right click fires the capture. A
// left click without both keys held, or a right click before a mode is chosen, throws the sequence
// away.
BOOL CaptureMouseHook(CDialog* window, const DialogInput& input) {
    switch (input.kind) {
    case DialogInput::KeyDown:
        return CaptureKeyDown(window, input.key);
    case DialogInput::LeftButtonDown:
    case DialogInput::LeftButtonDblClk: {
        if (!CtrlAndAltHeld()) {
            ResetSequence();
            return FALSE;
        }
        long long now = Now();
        // Later clicks count only on the same window and less than 2 seconds after the first one.
        // With a first click at second 10, a click at 11 still belongs to the sequence, while one
        // at 12 becomes the first click of a new one. Time is measured from the first click, not
        // from the previous one.
        if (!(window == g_gesture.window && now < g_gesture.firstClick + 2)) {
            g_gesture.window = window;
            g_gesture.firstClick = now;
            g_gesture.mode = kCaptureNone;
            g_gesture.count = 0;
        }
        // The letter keys are looked at from the third click on; the first two clicks return FALSE
        // whatever is held.
        if (++g_gesture.count < 3) return FALSE;
        UiHost& host = GetUiHost();
        // With several letters held, P wins over C and C over F. With none held, the mode chosen
        // by an earlier click of the sequence stays.
        if (host.IsLetterKeyHeld('P')) g_gesture.mode = kCapturePrinter;
        else if (host.IsLetterKeyHeld('C')) g_gesture.mode = kCaptureClipboard;
        else if (host.IsLetterKeyHeld('F')) g_gesture.mode = kCaptureFile;
        else return FALSE;
        return TRUE;
    }
    case DialogInput::RightButtonDown: {
        // Neither the time nor Ctrl and Alt are checked here; a chosen mode and the same window
        // are enough.
        if (window == g_gesture.window && g_gesture.mode != kCaptureNone) {
            int mode = g_gesture.mode;
            // The mode is copied first because the reset clears it. Resetting before the capture
            // means the gesture is already over while the print or file dialog is open.
            ResetSequence();
            CaptureWindow(window, mode);
            return TRUE;
        }
        ResetSequence();
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// The smaller of the two ratios is used so that neither side overruns the page, and small images
// are enlarged too. A 400 x 200 image on a 1000 x 1000 page has ratios 2.5 and 5, becomes 1000 x
// 500 and lands at {0, 250, 1000, 750}.
UiRect FitImageOnPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight) {
    // The sign of a size is ignored, and a zero side returns an empty rectangle before it could be
    // used as a divisor.
    int w = std::abs(imageWidth), h = std::abs(imageHeight);
    if (w == 0 || h == 0) return UiRect{};
    double scale = std::min(double(pageWidth) / w, double(pageHeight) / h);
    int tw = int(std::floor(w * scale)), th = int(std::floor(h * scale));
    int x = (pageWidth - tw) / 2, y = (pageHeight - th) / 2;
    return UiRect{x, y, x + tw, y + th};
}

BOOL CaptureWindow(CDialog* window, int mode) {
    if (!window) return FALSE;
    UiImage image;
    // The picture is taken before the mode is acted on, so the print and file dialogs opened later
    // cannot appear in it.
    if (!GetUiHost().GrabWindowImage(*window, image) || image.IsEmpty()) {
        CSystemErrorText(ENODEV, "CBitmap::CreateCompatibleBitmap() failed").Show(MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    switch (mode) {
    case kCaptureClipboard:
        if (GetUiHost().SetClipboardImage(image)) return TRUE;
        // The window system kept the clipboard from the program: the picture is not on it.
        UiMessageBox(IDS_CANNOT_OPEN_CLIPBOARD, MB_OK | MB_ICONWARNING);
        return FALSE;
    case kCapturePrinter: return PrintImage(window, image);
    case kCaptureFile: return SaveImage(window, image);
    default: return FALSE;
    }
}
