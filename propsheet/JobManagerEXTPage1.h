#pragma once
// CJobManagerEXTPage1: the job command page (dialog 221 "job command list") of a job manager's
// sheet: the four job command files, one at a time, browsed with "<<" and ">>". The page shows
// the file's name and its command lines with the comments the reader took out put back in place;
// it is never read back (nothing on it is edited). The command and comment lists belong to the
// job manager (or the zone manager, which shows its zone file here with its own labels).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CJobManagerEXTPage1 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CJobManagerEXTPage1)
public:
    enum : UINT {
        IDD = 221,
        IDC_PREVIOUS = 1151,
        IDC_NEXT = 1152,
        IDC_LISTING = 1467,
        IDC_FILE_NAME = 1468,
        IDC_LABEL = 1526,
    };
    static constexpr int kFileCount = 4;

    CJobManagerEXTPage1();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id) override;
    BOOL OnSetActive() override;

    // The names and command lists of the four files, the address of their four consecutive comment
    // lists, four labels (null keeps the current ones) and the tab caption; file 1 is shown.
    void SetJobFiles(const CString& name1, CStringList* list1, const CString& name2, CStringList* list2,
                     const CString& name3, CStringList* list3, const CString& name4, CStringList* list4,
                     CStringList* commentLists, const CString* labels, CString title);
    // Makes file index (0 .. 3) current and builds its listing (command lines merged with comments).
    void ShowJobFile(int index);
    // From the current file on, back or forth, the first file with command lines is shown.
    void OnPrevious();
    void OnNext();
    // The tab caption; empty: string 100 "命令清单".
    CString GetTitle() const { return m_strTitle; }

    CString m_strFileName[kFileCount];
    CString m_strCurrentFileName;
    CString m_strLabel[kFileCount] = {"Job  1", "Job  2", "Job  3", "Job  4"};
    CStringList* m_pCommandList[kFileCount] = {};
    CStringList* m_pCommentList[kFileCount] = {};
    CString m_strText;
    CString m_strCurrentLabel;
    int m_nCurrent = 0;
    CString m_strTitle;
};
