#pragma once
// The window capture: a dialog's image, frame included, copied to the clipboard, printed on one
// page or saved as a .bmp file. Dialogs reach it by Ctrl+Alt with C, P or F, or by the click
// gesture: three or more left clicks with Ctrl and Alt held within two seconds, one of them with
// C, P or F held to choose, then a right click on the same window.
#include <functional>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/Dialog.h"

enum CaptureMode { kCaptureNone = -1, kCaptureClipboard = 0, kCapturePrinter = 1, kCaptureFile = 2 };

// A key-down goes to CaptureKeyDown; anything else: FALSE.
BOOL CaptureKeyFilter(CDialog* window, const DialogInput& input);
// Ctrl+Alt with C, P or F captures the window to the clipboard, the printer or a file: TRUE.
BOOL CaptureKeyDown(CDialog* window, UINT key);
// The gesture state machine; TRUE when it used the input.
BOOL CaptureMouseHook(CDialog* window, const DialogInput& input);
// Captures the window in the mode; TRUE when it succeeded.
BOOL CaptureWindow(CDialog* window, int mode);

// Where a w x h image lands on a page: as large as fits, centred.
UiRect FitImageOnPage(int imageWidth, int imageHeight, int pageWidth, int pageHeight);

// The gesture's state (one for the program) and the folder of the last saved capture.
struct CaptureGestureState {
    CDialog* window = nullptr;
    long long firstClick = 0;  // seconds of the calendar clock
    int count = 0;
    int mode = kCaptureNone;
};
const CaptureGestureState& GetCaptureGestureState();
const CString& GetLastCaptureFolder();
// Forgets the gesture and the last folder (a second document or test starts clean).
void ResetWindowCapture();
// The calendar clock in seconds the gesture reads (null: the real one).
void SetCaptureClock(std::function<long long()> clock);
