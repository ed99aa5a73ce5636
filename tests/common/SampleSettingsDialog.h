/*
 * Ties a set of controls to stored values and to member variables through the control IDs. The
 * constructor creates the controls, opening the dialog fills the lists and restores the stored
 * values, and OK reads the controls into the members before it saves.
 */
#pragma once
// A small dialog that remembers its values, shared by the headless and the Qt host tests: the same
// handler code runs under both hosts.
#include "fw/ui/DataExchange.h"
#include "view/PersistentDialog.h"

class SampleSettingsDialog : public CPersistentDialog {
public:
    enum : UINT {
        IDC_SPEED = 1001,   // float 0..12000
        IDC_NAME = 1002,
        IDC_SHOW = 1003,    // check box
        IDC_UNIT = 1004,    // drop-down list
        IDC_FORMAT = 1005,  // editable combo box
        IDC_LABEL = 1006,   // static: not stored
    };

    explicit SampleSettingsDialog(UINT templateId = 900) : CPersistentDialog(templateId) {
        SetWindowText("Settings");
        // The calls name CDialog explicitly, so they reach its AddControl whatever a class in
        // between declares.
        CDialog::AddControl(IDC_LABEL, ControlKind::Static, "Speed");
        CDialog::AddControl(IDC_SPEED, ControlKind::Edit);
        CDialog::AddControl(IDC_NAME, ControlKind::Edit);
        CDialog::AddControl(IDC_SHOW, ControlKind::Check, "Show");
        CDialog::AddControl(IDC_UNIT, ControlKind::Combo, "", {}, StyleDropList);
        CDialog::AddControl(IDC_FORMAT, ControlKind::Combo);
        CDialog::AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
        CDialog::AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    }

    BOOL OnInitDialog() override {
        // The lists are filled before the base set-up and the restore, so that both find entries
        // to select.
        for (const char* unit : {"mm", "cm", "m"}) AddItem(IDC_UNIT, unit);
        for (const char* format : {"BMP", "JPEG"}) AddItem(IDC_FORMAT, format);
        CDialog::OnInitDialog();
        // The unit's default is a position counted from 0, so 2 means "m", while the format's is
        // the text itself.
        static const PersistentControlDefault defaults[] = {
            {IDC_SPEED, "1.5"}, {IDC_NAME, "CONVEYER"}, {IDC_SHOW, "0"},
            {IDC_UNIT, "2"},    {IDC_FORMAT, "BMP"},    {IDC_LABEL, "ignored"},
        };
        // The count must equal the number of rows in the table.
        AddControls(6, defaults);
        RestoreControlValues();
        return TRUE;
    }

    void OnOK() override {
        // Input that fails the exchange, such as a speed of 12001, returns here: nothing is saved
        // and the dialog stays open.
        if (!UpdateData(TRUE)) return;
        SaveControlValues();
        EndDialog(IDOK);
    }

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_SPEED, m_fSpeed);
        // Checks the value the line above has just read, so it must stay after it.
        DDV_MinMaxFloat(pDX, m_fSpeed, 0.0f, 12000.0f);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Check(pDX, IDC_SHOW, m_bShow);
        DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
        DDX_CBString(pDX, IDC_FORMAT, m_strFormat);
    }

    float m_fSpeed = 0.0f;
    CString m_strName;
    int m_bShow = 0;
    int m_nUnit = 0;
    CString m_strFormat;
};
