#pragma once
// CPropertyPage: one page of a property sheet, a dialog model of its own. Its members are written
// only when the sheet applies (Apply or OK); leaving the page checks its values without writing
// them, and Cancel leaves every member as it was.
#include "fw/ui/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId = 0, const char* caption = "");

    CString GetCaption() const { return m_strCaption; }
    void SetCaption(const char* caption) { m_strCaption = caption ? caption : ""; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    bool IsInitialised() const { return m_bInitialised; }

    // Marks the page as changed (the sheet's Apply button becomes active).
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_bModified; }

    virtual BOOL OnSetActive() { return TRUE; }
    // Leaving the page: default checks the values (ValidateData); FALSE keeps the page.
    virtual BOOL OnKillActive() { return ValidateData(); }
    // After the sheet wrote the page's members: default calls OnOK and answers TRUE.
    virtual BOOL OnApply();
    void OnOK() override { m_bModified = false; }
    void OnCancel() override {}

    // Used by the sheet.
    void AttachToSheet(CPropertySheet* sheet) { m_pSheet = sheet; }
    void MarkInitialised(bool done) { m_bInitialised = done; }

protected:
    void OnUserInput(UINT id) override { SetModified(TRUE); }

private:
    CString m_strCaption;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bInitialised = false;
    bool m_bModified = false;
};
