#pragma once
// CCommandParaProperty2Page: the choice command parameters of a job manager (dialog 293
// "命令参数2"): nine rows, each a group of up to six radio buttons under the parameter's name with
// its explanation. The selections are read back by the sheet's exchange.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/List.h"
#include "fw/ui/PropertyPage.h"

class CCommandParaProperty2Page : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CCommandParaProperty2Page)
public:
    enum : UINT { IDD = 293 };
    enum { kRowCount = 9, kChoiceCount = 6 };
    static const UINT kFirstRadioIds[kRowCount];
    static const UINT kGroupIds[kRowCount];
    static const UINT kExplanationIds[kRowCount];

    CCommandParaProperty2Page();

    // The k-th string of a row's list (k < 6) captions choice k; strings after the sixth are
    // ignored and choices past the end of the list are unused.
    virtual void SetParameters(const CString& title, const int used[kRowCount], const int selections[kRowCount],
                               const CStringList choices[kRowCount], const CString explanations[kRowCount],
                               const CString names[kRowCount]);
    virtual void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    // Copies the 9 selections into the element when it is a job manager; nothing otherwise.
    void ApplySelectionsToJobManager(CObject* element);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Leaving the page reads the selections back.
    BOOL OnKillActive() override { return UpdateData(TRUE); }

    int m_bRowUsed[kRowCount] = {};
    CString m_strRowName[kRowCount];
    CString m_strRowExplanation[kRowCount];
    int m_nSelection[kRowCount];
    int m_bChoiceUsed[kChoiceCount][kRowCount] = {};
    CString m_strChoice[kChoiceCount][kRowCount];
    CString m_strTitle;

private:
    void UpdateControls();
};
