#pragma once
// Hiding and showing the window of an open modeless dialog without closing it: the dialog keeps
// its controls, its values and its timers while hidden. A host whose windows can be hidden
// implements the interface; on any other host (the headless one) the calls change nothing that
// shows, and the dialog's own flag tells what a planner would see.
class CDialog;

class IDialogWindowShow {
public:
    virtual ~IDialogWindowShow() = default;
    virtual void ShowDialogWindow(CDialog& dlg, bool show) = 0;
};

// Asks the dialog's host to hide or show its window (nothing when the dialog is not open).
void ShowDialogWindow(CDialog& dlg, bool show);
