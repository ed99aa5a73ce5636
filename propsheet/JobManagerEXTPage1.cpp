/*
 * Shows one of four command files as text that cannot be edited. SetJobFiles stores the names,
 * labels and list pointers; ShowJobFile copies the chosen entry into the current members and
 * builds the listing; UpdateData(FALSE) then carries those members to the controls through
 * DoDataExchange. The lists are read again whenever a file is shown, so they must outlive the
 * page.
 */
#include "propsheet/JobManagerEXTPage1.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "propsheet/CommentMerger.h"

KX_IMPLEMENT_DYNCREATE(CJobManagerEXTPage1, CObject)

namespace {
constexpr UINT kStrDefaultTitle = 100;  // "命令清单"
}  // namespace

CJobManagerEXTPage1::CJobManagerEXTPage1() : CPropertyPage(IDD, "命令清单") {
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<", {7, 7, 30, 19});
    AddControl(IDC_NEXT, ControlKind::Button, ">>", {34, 7, 57, 19});
    AddControl(IDC_LABEL, ControlKind::Static, "File Name", {62, 9, 110, 17});
    AddControl(IDC_FILE_NAME, ControlKind::Edit, "", {112, 7, 300, 19}, StyleReadOnly);
    AddControl(IDC_LISTING, ControlKind::Edit, "", {7, 24, 300, 200}, StyleMultiLine | StyleReadOnly);
}

void CJobManagerEXTPage1::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LABEL, m_strCurrentLabel);
    DDX_Text(pDX, IDC_FILE_NAME, m_strCurrentFileName);
    DDX_Text(pDX, IDC_LISTING, m_strText);
}

BOOL CJobManagerEXTPage1::OnCommand(UINT id) {
    if (id == IDC_PREVIOUS) OnPrevious();
    else if (id == IDC_NEXT) OnNext();
    else return CPropertyPage::OnCommand(id);
    return TRUE;
}

BOOL CJobManagerEXTPage1::OnSetActive() {
    // Building the listing again here picks up changes made to the lists since it was last shown.
    ShowJobFile(m_nCurrent);
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CJobManagerEXTPage1::SetJobFiles(const CString& name1, CStringList* list1, const CString& name2,
                                      CStringList* list2, const CString& name3, CStringList* list3,
                                      const CString& name4, CStringList* list4, CStringList* commentLists,
                                      const CString* labels, CString title) {
    const CString* names[kFileCount] = {&name1, &name2, &name3, &name4};
    CStringList* lists[kFileCount] = {list1, list2, list3, list4};
    for (int k = 0; k < kFileCount; ++k) {
        m_strFileName[k] = *names[k];
        m_pCommandList[k] = lists[k];
        // A null array gives each file a null comment list rather than an offset from null.
        m_pCommentList[k] = commentLists ? commentLists + k : nullptr;
        if (labels) m_strLabel[k] = labels[k];
    }
    m_strTitle = title;
    // m_strTitle keeps an empty title as it is; the fallback reaches the caption alone. The
    // temporary string behind c_str() lives until the whole call ends.
    SetCaption(title.IsEmpty() ? LoadUiString(kStrDefaultTitle).c_str() : title.c_str());
    ShowJobFile(0);
}

void CJobManagerEXTPage1::ShowJobFile(int index) {
    if (index < 0 || index >= kFileCount) return;
    m_nCurrent = index;
    m_strCurrentFileName = m_strFileName[index];
    m_strCurrentLabel = m_strLabel[index];
    // Both merger calls below write into this text, so the previous file's listing has to go
    // first.
    m_strText.Empty();
    CCommentMerger merger(m_pCommentList[index]);
    merger.EmitComments(m_strText, 0);
    merger.WriteLines(m_strText, m_pCommandList[index], 0);
}

void CJobManagerEXTPage1::OnPrevious() {
    for (int k = m_nCurrent - 1; k >= 0; --k)
        if (m_pCommandList[k] && !m_pCommandList[k]->IsEmpty()) {
            ShowJobFile(k);
            break;
        }
    UpdateData(FALSE);
}

void CJobManagerEXTPage1::OnNext() {
    // With files 1 and 4 filled and index 0 current, indexes 1 and 2 are passed over and 3 is
    // shown. If nothing matches, the current file stays.
    for (int k = m_nCurrent + 1; k < kFileCount; ++k)
        if (m_pCommandList[k] && !m_pCommandList[k]->IsEmpty()) {
            ShowJobFile(k);
            break;
        }
    UpdateData(FALSE);
}
