#pragma once
// CJobManagerEXTPage2: the sub command page (dialog 246 "job sub command list") of a job manager's
// sheet: the sub command file, split into up to 31 named lists, shown four slots at a time on
// numbered pages browsed with "<" and ">". Page 1 shows the comments before the first list and
// lists 1 to 3, page p the lists 4p-4 to 4p-1, each with its comments in place. "Load Data" has
// the job manager load another sub command file; nothing else leaves the page.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGLElement;

class CJobManagerEXTPage2 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CJobManagerEXTPage2)
public:
    enum : UINT {
        IDD = 246,
        IDC_PREVIOUS_PAGE = 1152,
        IDC_FILE_NAME = 1468,
        IDC_SLOT2 = 1469,
        IDC_SLOT4 = 1470,
        IDC_SLOT3 = 1471,
        IDC_LABEL = 1526,
        IDC_SLOT_LABEL1 = 1528,
        IDC_SLOT_LABEL2 = 1529,
        IDC_SLOT_LABEL3 = 1530,
        IDC_SLOT_LABEL4 = 1531,
        IDC_LOAD_DATA = 1579,
        IDC_SLOT1 = 1580,
        IDC_NEXT_PAGE = 1745,
        IDC_PAGE_COUNTER = 1746,
    };
    static constexpr int kListCount = 31;
    static constexpr int kSlotCount = 4;

    CJobManagerEXTPage2();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;

    // The file's name, the 31 list names and the 31 consecutive lists, the file's comment list and
    // the element that loads files (may be null); page 1 is shown. The page count follows the last
    // non-empty list (0 when every list is empty).
    void SetSubCommandFile(const CString& fileName, const CString* names, CStringList* lists,
                           CStringList* commentList, CGLElement* element);
    // Fills the four slots for the current page.
    void ShowPage();
    void OnPreviousPage();
    void OnNextPage();
    // ">" while a later page exists, "<" while an earlier one does.
    void UpdateButtons();
    // "Load Data": a ".dat" file chosen is loaded by the element; any other name is refused.
    void OnLoadData();
    // Never set: the sheet shows "附有区域信息的命令清单".
    CString GetTitle() const { return m_strTitle; }

    CString m_strFileName;
    CString m_strSlotText[kSlotCount];
    CString m_strSlotLabel[kSlotCount];
    CString m_strPageCounter = "0/0";
    int m_nPage = 1;
    int m_nPageCount = 0;
    CStringList* m_pSubList[kListCount] = {};
    CString m_strSubName[kListCount];
    CStringList* m_pCommentList = nullptr;
    CGLElement* m_pElement = nullptr;
    CString m_strTitle;

private:
    void ShowCounter();
    void PageMoved();
    CString m_strEmptyLabel;  // the "File Name" static shows nothing once data is shown
};
