#pragma once
// CPatternSelectPage1: a general page of the element sheet (dialog 276 "Pattern Select") with up to
// nine check boxes and nine groups of up to six exclusive choices. The device fills captions,
// labels and values through the parameter-sheet builder before the sheet is shown and reads them
// back when it is applied; items it did not fill stay disabled with their template texts.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CPatternSelectPage1 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CPatternSelectPage1)
public:
    enum : UINT { IDD = 276 };
    enum { kCheckCount = 9, kGroupCount = 9, kChoiceCount = 6 };
    static const UINT kCheckIds[kCheckCount];
    static const UINT kGroupIds[kGroupCount];
    static const UINT kFirstRadioIds[kGroupCount];

    CPatternSelectPage1();

    // The caption the device gives the page; the sheet makes it the tab's text when it opens (the
    // page's tab text itself stays the framework's caption, read through CPropertyPage).
    virtual void SetCaption(const CString& caption) { m_strTabCaption = caption; }
    CString GetCaption() const { return m_strTabCaption; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Leaving the page reads the checks and selections back.
    BOOL OnKillActive() override { return UpdateData(TRUE); }

    int m_bCheck[kCheckCount] = {};
    int m_bCheckEnabled[kCheckCount] = {};
    CString m_strCheckLabel[kCheckCount];
    int m_bGroupEnabled[kGroupCount] = {};
    CString m_strGroupCaption[kGroupCount];
    // Zero-based choice of each group; -1 none.
    int m_nSelection[kGroupCount];
    int m_bChoiceEnabled[kGroupCount][kChoiceCount] = {};
    CString m_strChoiceLabel[kGroupCount][kChoiceCount];
    CString m_strTabCaption;

private:
    void UpdateControls();
};
