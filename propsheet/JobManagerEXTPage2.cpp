/*
 * Pages through a sub command file by treating it as a row of positions: 0 for the leading
 * comments, then one for each list, four to a page. SetSubCommandFile stores the list pointers,
 * which must stay valid while the page is in use, and works out the page count. ShowPage recounts
 * the file's lines from the start each time, because comments are placed by line number. The
 * results go into members first and reach the controls with UpdateData(FALSE).
 */
#include "propsheet/JobManagerEXTPage2.h"

#include "core/GLElement.h"
#include "fw/Path.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/UiHost.h"
#include "propsheet/CommentMerger.h"

KX_IMPLEMENT_DYNCREATE(CJobManagerEXTPage2, CObject)

namespace {

using P = CJobManagerEXTPage2;
const UINT kSlotEdits[P::kSlotCount] = {P::IDC_SLOT1, P::IDC_SLOT2, P::IDC_SLOT3, P::IDC_SLOT4};
const UINT kSlotLabels[P::kSlotCount] = {P::IDC_SLOT_LABEL1, P::IDC_SLOT_LABEL2, P::IDC_SLOT_LABEL3,
                                         P::IDC_SLOT_LABEL4};
constexpr int kMaxInitialName = 260;

int LineCount(const CStringList* list) { return list ? list->GetCount() : 0; }

}  // namespace

CJobManagerEXTPage2::CJobManagerEXTPage2() : CPropertyPage(IDD, "附有区域信息的命令清单") {
    AddControl(IDC_LABEL, ControlKind::Static, "File Name", {7, 9, 50, 17});
    AddControl(IDC_FILE_NAME, ControlKind::Edit, "", {52, 7, 250, 19}, StyleReadOnly);
    AddControl(IDC_LOAD_DATA, ControlKind::Button, "Load Data", {255, 7, 300, 19});
    for (int i = 0; i < kSlotCount; ++i) {
        // Slots are 46 apart: the last starts at 24 + 46 * 3 = 162 and its edit ends at 206, just
        // above the paging buttons at 210.
        const int top = 24 + 46 * i;
        const CString caption = FormatString("Sub Command List%d", i + 1);
        AddControl(kSlotLabels[i], ControlKind::Static, caption.c_str(), {7, top, 200, top + 8});
        AddControl(kSlotEdits[i], ControlKind::Edit, "", {7, top + 10, 300, top + 44}, StyleMultiLine | StyleReadOnly);
    }
    AddControl(IDC_PREVIOUS_PAGE, ControlKind::Button, "<", {200, 210, 220, 222});
    AddControl(IDC_PAGE_COUNTER, ControlKind::Static, "0/0", {224, 212, 260, 220});
    AddControl(IDC_NEXT_PAGE, ControlKind::Button, ">", {264, 210, 284, 222});
}

void CJobManagerEXTPage2::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
    DDX_Text(pDX, IDC_LABEL, m_strEmptyLabel);
    for (int i = 0; i < kSlotCount; ++i) {
        DDX_Text(pDX, kSlotEdits[i], m_strSlotText[i]);
        DDX_Text(pDX, kSlotLabels[i], m_strSlotLabel[i]);
    }
    DDX_Text(pDX, IDC_PAGE_COUNTER, m_strPageCounter);
}

BOOL CJobManagerEXTPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // SetSubCommandFile changes the page count without touching the buttons, so their first state
    // is set here.
    UpdateButtons();
    return TRUE;
}

BOOL CJobManagerEXTPage2::OnCommand(UINT id) {
    switch (id) {
    case IDC_PREVIOUS_PAGE: OnPreviousPage(); return TRUE;
    case IDC_NEXT_PAGE: OnNextPage(); return TRUE;
    case IDC_LOAD_DATA: OnLoadData(); return TRUE;
    default: return CPropertyPage::OnCommand(id);
    }
}

void CJobManagerEXTPage2::SetSubCommandFile(const CString& fileName, const CString* names, CStringList* lists,
                                            CStringList* commentList, CGLElement* element) {
    m_strFileName = fileName;
    m_nPageCount = 0;
    for (int k = 0; k < kListCount; ++k) {
        m_strSubName[k] = names ? names[k] : CString();
        m_pSubList[k] = lists ? lists + k : nullptr;
        // List k + 1 sits at position k + 1. If list 3 (k = 2) is the last filled one, the count
        // is 3 / 4 + 1 = 1; with list 4 it is 4 / 4 + 1 = 2. Empty lists in between still take
        // their slots.
        if (LineCount(m_pSubList[k]) > 0) m_nPageCount = (k + 1) / kSlotCount + 1;
    }
    m_pElement = element;
    m_pCommentList = commentList;
    m_nPage = 1;
    ShowCounter();
    ShowPage();
}

void CJobManagerEXTPage2::ShowCounter() { m_strPageCounter = FormatString("%d/%d", m_nPage, m_nPageCount); }

void CJobManagerEXTPage2::ShowPage() {
    CCommentMerger merger(m_pCommentList);
    // Positions: 0 the comments before the first list, k (1 .. 31) list k.
    const int firstPosition = kSlotCount * (m_nPage - 1);
    int n = 0;
    // n becomes the number of the last file line before this page. A list takes one header line
    // plus its own lines, even when empty: with 5, 0 and 2 lines in lists 1 to 3, page 2 starts
    // from n = 6 + 1 + 3 = 10.
    for (int k = 1; k < firstPosition && k <= kListCount; ++k) n += LineCount(m_pSubList[k - 1]) + 1;
    // Passes over the comments that belong to earlier pages; without this they would turn up in
    // the first slot here.
    merger.SkipComments(n);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int position = firstPosition + slot;
        m_strSlotText[slot].Empty();
        if (position == 0) {
            m_strSlotLabel[slot].Empty();
            merger.EmitComments(m_strSlotText[slot], 0);
            continue;
        }
        if (position > kListCount) {
            m_strSlotLabel[slot].Empty();
            continue;
        }
        ++n;  // the list's header line
        merger.EmitComments(m_strSlotText[slot], n);
        // The returned n carries the line count on to the next slot, whose header is line n + 1.
        n = merger.WriteLines(m_strSlotText[slot], m_pSubList[position - 1], n);
        m_strSlotLabel[slot] = m_strSubName[position - 1];
    }
}

void CJobManagerEXTPage2::PageMoved() {
    ShowCounter();
    ShowPage();
    UpdateButtons();
    // This comes last so that the controls receive the counter and slot texts just built.
    UpdateData(FALSE);
}

void CJobManagerEXTPage2::OnPreviousPage() {
    if (m_nPage < 2) return;
    --m_nPage;
    PageMoved();
}

void CJobManagerEXTPage2::OnNextPage() {
    if (m_nPage >= m_nPageCount) return;
    ++m_nPage;
    PageMoved();
}

void CJobManagerEXTPage2::UpdateButtons() {
    // When every list is empty the count is 0 and the page is 1, so both conditions are false and
    // both buttons are disabled.
    EnableControl(IDC_NEXT_PAGE, m_nPage < m_nPageCount);
    EnableControl(IDC_PREVIOUS_PAGE, m_nPage > 1);
}

void CJobManagerEXTPage2::OnLoadData() {
    FileDialogRequest request;
    request.open = true;
    request.defaultExt = "dat";
    request.filter = "data files (*.dat)|*.dat|All Files (*.*)|*.*||";
    request.fileName = fw::GetPathFileName(m_strFileName).Left(kMaxInitialName);
    // Cancelling, or an empty path, returns before anything on the page changes.
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return;
    m_strFileName = request.path;
    if (fw::GetPathExtension(request.path) != ".dat") {
        MessageBox("Invalid file name.", nullptr, MB_OK);
        return;
    }
    if (m_pElement) m_pElement->GetSubCommandFileName("SubCommandFile1", request.path);
    UpdateButtons();
    UpdateData(FALSE);
}
