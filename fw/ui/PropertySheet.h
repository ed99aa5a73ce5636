#pragma once
// CPropertySheet: pages under tabs with OK, Cancel and Apply. The sheet does not own its pages;
// pages added or removed while it is shown appear and go in its view.
// Pages are initialised when first shown. Changing page asks the active page (OnKillActive);
// Apply and OK check the active page, then write every initialised page's members (UpdateData)
// and call its OnApply; Cancel writes nothing.
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/PropertyPage.h"

class UiHost;

// What a host shows of a sheet.
class ISheetView {
public:
    virtual ~ISheetView() = default;
    virtual void ActivePageChanged(int index) = 0;
    virtual void ApplyEnabledChanged(bool enabled) = 0;
    virtual void TitleChanged() = 0;
    virtual IDialogView* PageView(int index) = 0;  // the view a page is shown on
    virtual void Close(int result) = 0;
    // The caption of a page's tab changed.
    virtual void PageCaptionChanged(int /*index*/) {}
    // A page was added at the index / removed from it while the sheet is shown.
    virtual void PageAdded(int /*index*/) {}
    virtual void PageRemoved(int /*index*/) {}
};

constexpr DWORD PSH_NOAPPLYNOW = 0x80;

class CPropertySheet {
public:
    explicit CPropertySheet(const char* caption = "", CDialog* parent = nullptr, int selectPage = 0);
    virtual ~CPropertySheet();
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    // Sets the caption of the page's tab (no page at the index: nothing).
    void SetPageCaption(int index, const char* caption);
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    // Changes page; FALSE when the active page refuses to be left or the index is wrong.
    BOOL SetActivePage(int index);

    void SetTitle(const char* title);
    CString GetTitle() const { return m_strTitle; }
    DWORD m_dwFlags = 0;
    bool HasApplyButton() const { return (m_dwFlags & PSH_NOAPPLYNOW) == 0; }
    // A sheet whose Apply is always active answers TRUE.
    virtual bool IsApplyEnabled() const;
    void PageModified();

    int DoModal();
    BOOL Create(CDialog* parent = nullptr);  // modeless
    BOOL DestroyWindow();
    void EndDialog(int result);
    bool IsOpen() const { return m_bOpen; }
    bool IsModal() const { return m_bModal; }
    int GetResult() const { return m_nResult; }

    // The buttons (the hosts call these; a sheet may route them to handlers of its own). PressOK
    // and PressApply answer FALSE when a page refused its values.
    virtual BOOL PressOK();
    virtual BOOL PressApply();
    virtual void PressCancel();

    virtual void OnInitSheet() {}
    virtual void PostNcDestroy() {}

    // ---- what hosts call ----
    bool HostOpen(UiHost* host, ISheetView* view, bool modal);
    void HostClosed();  // may delete this (PostNcDestroy)
    ISheetView* GetView() const { return m_pView; }
    UiHost* GetHost() const;

protected:
    // Checks the active page, writes every initialised page's members and calls their OnApply.
    BOOL ApplyPages();

private:
    void OpenPage(int index);

    std::vector<CPropertyPage*> m_pages;
    CString m_strTitle;
    CDialog* m_pParent;
    int m_nActive;
    ISheetView* m_pView = nullptr;
    UiHost* m_pHost = nullptr;
    bool m_bOpen = false;
    bool m_bModal = false;
    int m_nResult = 0;
};

// The first page of the sheet that is a T (a page class with a runtime class); null when the
// sheet has none or there is no sheet.
template <class T>
T* FindSheetPage(const CPropertySheet* sheet) {
    if (!sheet) return nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (T* page = DynamicDownCast<T>(dynamic_cast<CObject*>(sheet->GetPage(i)))) return page;
    return nullptr;
}

// Deletes and removes the first page of the sheet that is of the class or derived from it (a page
// the sheet's owner created on the heap); the number of pages the sheet had at the start.
int RemovePageOfClass(const CRuntimeClass* pageClass, CPropertySheet* sheet);
