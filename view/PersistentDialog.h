#pragma once
// CPersistentDialog: a dialog that remembers what the user last entered. Values live in
// "DialogDefaults.ini" in the per-user settings folder (fw::GetProgramWriteFolder, never the
// program's own folder): one section "IDD<template>" per dialog, one key "IDC<control>" per registered
// control, kept as text whose meaning depends on the control's class.
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/Dialog.h"

struct PersistentControlDefault {
    UINT id;
    const char* text;
};

class CPersistentDialog : public CDialog {
public:
    explicit CPersistentDialog(UINT templateId, CDialog* parent = nullptr);
    ~CPersistentDialog() override;

    BOOL Create(UINT templateId, CDialog* parent = nullptr);

    // Registers a control with its default text (a second registration replaces the first).
    void AddControl(UINT id, const char* defaultText);
    void AddControls(int count, const PersistentControlDefault* controls);
    using CDialog::AddControl;

    // Reads every registered control's value from the file and sets the controls; 1 when every
    // control was set, 0 for template 0.
    BOOL RestoreControlValues();
    // Reads the controls and writes every registered value to the file; 0 for template 0.
    BOOL SaveControlValues();

    struct ControlRecord {
        UINT id = 0;
        CString className;
        CString stored;
        CString current;
        int changed = 0;
    };
    // The records in the order the old framework's map of 17 buckets visits them.
    std::vector<const ControlRecord*> Records() const;

    // With the capture keys on, every key goes to the window capture first (for the capture
    // window, or the dialog itself): Ctrl+Alt with C, P or F copies, prints or saves the window's
    // image, and the key is used up. Clicks are the dialog's own (the click gesture belongs to the
    // page set-up dialog).
    BOOL PreTranslateMessage(const DialogInput& input) override;

    int m_bCaptureKeys = 1;
    CDialog* m_pCaptureWindow = nullptr;

private:
    std::vector<size_t> VisitOrder() const;
    std::vector<ControlRecord> m_records;  // registration order
};

// The file path (one for the process). EnsureDialogDefaultsPath sets it on first use and creates
// the file empty when it does not exist.
CString EnsureDialogDefaultsPath();
CString GetDialogDefaultsPath();
void SetDialogDefaultsPath(const char* path);  // tests, and a host that knows better

// The same storage for a dialog that is not a CPersistentDialog.
BOOL RestoreDialogValues(CDialog& dlg, UINT templateId, int count, const PersistentControlDefault* controls);
BOOL SaveDialogValues(CDialog& dlg, UINT templateId, int count, const PersistentControlDefault* controls);
