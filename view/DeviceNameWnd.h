#pragma once
// CDeviceNameWnd: the small label window that a 3D view shows beside the mouse pointer with a
// device's name, a connection name or a measured value. A name label appears one second after
// it is asked for and closes five seconds later; a value label shows at once and closes after six
// seconds. The window is a child of the view that the view's host makes; the two timers run on
// the program's host (UiHost).
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

class CKorvexView;
class CViewHost;
class UiHost;

class CDeviceNameWnd {
public:
    enum : UINT { kShowDelayMs = 1000, kCloseDelayMs = 5000 };
    // Colour kinds: name labels, and value and connection-name labels.
    enum { kNameColor = 0, kValueColor = 1 };
    // Backgrounds (0x00BBGGRR) of the two colour kinds.
    static constexpr COLORREF kNameBackground = 0x0077CDEE;   // RGB(238, 205, 119)
    static constexpr COLORREF kValueBackground = 0x00EEE1E1;  // RGB(225, 225, 238)

    CDeviceNameWnd();
    // Kills running timers and destroys the window.
    ~CDeviceNameWnd();
    CDeviceNameWnd(const CDeviceNameWnd&) = delete;
    CDeviceNameWnd& operator=(const CDeviceNameWnd&) = delete;

    // A hidden label with the text beside the point (x, y) of the parent view (pixels, y down),
    // shown when the show timer fires. 0 for an empty text or when the window or its timer cannot
    // be made (the failure is reported); 1 otherwise.
    int ShowLabel(int x, int y, const CString& text, CKorvexView* parent, UINT id);
    // The value as "%.3f", shown at once in the value colour; 0 on failure as above.
    int ShowValue(int x, int y, double value, CKorvexView* parent, UINT id);
    // Nothing when the label is not active (answers FALSE); otherwise the timers stop, the window
    // is destroyed and the parent repainted; answers whether the window was destroyed.
    BOOL HideLabel();
    // The parent's window goes: timers and window go without a repaint, and the host is forgotten.
    void Detach();
    void SetColorKind(int kind) { m_nColorKind = kind; }
    int GetColorKind() const { return m_nColorKind; }
    int IsActive() const { return m_bActive; }
    const CString& GetText() const { return m_strText; }
    // The label's window: its host handle (0 when none), its rectangle in the parent's pixels and
    // whether it is shown.
    int GetWindowHandle() const { return m_nWindow; }
    UiRect GetWindowRect() const { return m_rect; }
    bool IsWindowVisible() const;
    // A timer of the label fired (the host calls it; tests may too).
    void OnTimer(UINT id);

    CString m_strText;
    int m_bShowTimerArmed = 0;
    int m_bCloseTimerArmed = 0;
    const UINT m_nShowTimerId = 1000;
    const UINT m_nCloseTimerId = 2000;
    int m_nCursorWidth = 32;
    int m_nCursorHeight = 32;
    int m_bActive = 0;
    CKorvexView* m_pParent = nullptr;
    int m_nColorKind = kNameColor;

private:
    // Makes the window with the text at its place beside (x, y); FALSE (reported) when it cannot.
    BOOL CreateWindowAt(int x, int y, const CString& text, CKorvexView* parent, UINT id);
    // Starts the show timer of a window just made and marks the label active: 1. Without the timer
    // the window goes again (reported) and 0.
    int StartShowing();
    BOOL StartTimer(UINT id, UINT elapseMs);
    void StopTimer(UINT id);
    void StopTimers();
    BOOL DestroyWindow();
    // "File = ... , Line = ... , Error = ..." to the parent document's timed messages.
    void ReportError(int line, const char* error);

    CViewHost* m_pHost = nullptr;
    UiHost* m_pUiHost = nullptr;  // the host the timers run on
    int m_nWindow = 0;
    UiRect m_rect;
    UINT m_nControlId = 0;
    // The host's timers behind the show and close timers (0 when not running).
    UINT m_nShowTimer = 0;
    UINT m_nCloseTimer = 0;
};
