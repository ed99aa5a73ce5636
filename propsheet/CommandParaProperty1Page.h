#pragma once
// CCommandParaProperty1Page: the text command parameters of a job manager (dialog 292
// "命令参数1"), ten rows a page over up to 100 parameters, paged with "<" and ">". Only rows whose
// parameter is in use can be edited, and only their values are kept.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CCommandParaProperty1Page : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CCommandParaProperty1Page)
public:
    enum : UINT { IDD = 292, IDC_PREV = 1152, IDC_NEXT = 1745, IDC_PAGE_LABEL = 1473 };
    enum { kParamCount = 100, kRowCount = 10 };
    static const UINT kNameIds[kRowCount];
    static const UINT kContentIds[kRowCount];
    static const UINT kValueIds[kRowCount];

    CCommandParaProperty1Page();

    virtual void SetParameters(const CString& title, const int used[kParamCount], const CString names[kParamCount],
                               const CString contents[kParamCount], const CString values[kParamCount]);
    virtual void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    // Copies the 100 values into the element when it is a job manager; nothing otherwise.
    void ApplyValuesToJobManager(CObject* element);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnNextPage();
    void OnPrevPage();

    CString m_strTitle;
    CString m_strRowContent[kRowCount];
    CString m_strRowName[kRowCount];
    CString m_strRowValue[kRowCount];
    int m_bRowUsed[kRowCount] = {};
    int m_bParamUsed[kParamCount] = {};
    CString m_strParamName[kParamCount];
    CString m_strParamContent[kParamCount];
    CString m_strParamValue[kParamCount];
    int m_nPage = 1;
    int m_nPageCount = 1;

private:
    void ShowPage();
    void UpdateRows();
    void StoreShownValues();
    void Turn(int step);
};
