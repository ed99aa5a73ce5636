/*
 * Translates message-box type codes into buttons, default answers and names, and a control's kind
 * into its window class name. MessageBoxDefaultAnswer takes its buttons from MessageBoxButtons, so
 * both follow the same order.
 */
#include "fw/ui/UiTypes.h"

#include "fw/ui/DateTimePicker.h"
#include "fw/ui/DialogControl.h"

// Writes only the slots the set uses and returns their count; the rest of out stays untouched and
// must not be read. An unknown set counts as a single OK.
int MessageBoxButtons(UINT type, int out[3]) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: out[0] = IDOK; out[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: out[0] = IDABORT; out[1] = IDRETRY; out[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: out[0] = IDYES; out[1] = IDNO; out[2] = IDCANCEL; return 3;
    case MB_YESNO: out[0] = IDYES; out[1] = IDNO; return 2;
    case MB_RETRYCANCEL: out[0] = IDRETRY; out[1] = IDCANCEL; return 2;
    default: out[0] = IDOK; return 1;
    }
}

int MessageBoxDefaultAnswer(UINT type) {
    int buttons[3];
    int n = MessageBoxButtons(type, buttons);
    // The default-button bits become a zero-based index: MB_YESNO | MB_DEFBUTTON2 is 0x104, which
    // gives 1 and so IDNO. With MB_DEFBUTTON3 the index 2 lies past the two buttons, and the
    // first, IDYES, is answered.
    int index = int((type & MB_DEFMASK) >> 8);
    return buttons[index < n ? index : 0];
}

const char* DialogResultName(int result) {
    switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

const char* DialogControl::ClassName() const {
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Picture: return "Static";
    // Date-time pickers share the Edit kind, so the kind alone cannot name the class.
    case ControlKind::Edit: return IsDateTimePicker(*this) ? "SysDateTimePick32" : "Edit";
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Button:
    case ControlKind::GroupBox: return "Button";
    case ControlKind::Combo: return "ComboBox";
    case ControlKind::List: return "ListBox";
    case ControlKind::Slider: return "msctls_trackbar32";
    case ControlKind::Spin: return "msctls_updown32";
    case ControlKind::Tab: return "SysTabControl32";
    case ControlKind::Tree: return "SysTreeView32";
    case ControlKind::Progress: return "msctls_progress32";
    }
    return "Static";
}
