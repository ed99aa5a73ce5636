/*
 * Edits a working copy of a catalogue's patterns, six to a page, and hands the result back in one
 * step. SetPatterns clones the list, the dialog's commands change the clones, and StorePatterns
 * moves them into the catalogue. m_pRowPatterns links the two sides: ShowRows points each row at a
 * pattern on the pager's current page, and SaveRowTexts writes the edit fields back through those
 * pointers. Typed text lives only in the controls until that happens, so commands that read or
 * replace patterns save the rows first.
 */
#include "logic/picking/PickingPatternRegistrationDlg.h"

#include <set>
#include <string>

#include "fw/CodePage.h"
#include "fw/ui/StringTable.h"
#include "logic/picking/PickingPatternDefSheet.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// ValidatePatterns fills the single %s of either text with the refused ID, so an edited text has
// to keep exactly that placeholder.
const StringTableEntry kRegistrationStrings[] = {
    {CPickingPatternRegistrationDlg::IDS_ID_LENGTH, nullptr, "关于ID:%s，请指定2位字符串。"},
    {CPickingPatternRegistrationDlg::IDS_ID_REPEATED, nullptr, "ID:%s重复。"},
};
const StringTableRegistrar kRegisterRegistrationStrings(kRegistrationStrings,
                                                        sizeof(kRegistrationStrings) / sizeof(kRegistrationStrings[0]));

}  // namespace

const UINT CPickingPatternRegistrationDlg::kIdEditIds[kRowCount] = {1918, 1920, 1922, 1924, 1926, 1928};
const UINT CPickingPatternRegistrationDlg::kCommentEditIds[kRowCount] = {1919, 1921, 1923, 1925, 1927, 1929};
const UINT CPickingPatternRegistrationDlg::kDefineIds[kRowCount] = {1151, 1152, 1153, 1154, 1155, 1156};
// The last ID leaves the run because 1961 is already the first copy button; handlers therefore
// look IDs up by row instead of computing them from the first one.
const UINT CPickingPatternRegistrationDlg::kDeleteIds[kRowCount] = {1956, 1957, 1958, 1959, 1960, 1162};
const UINT CPickingPatternRegistrationDlg::kCopyIds[kRowCount] = {1961, 1962, 1963, 1964, 1965, 1966};
const UINT CPickingPatternRegistrationDlg::kPasteIds[kRowCount] = {1967, 1968, 1969, 1970, 1971, 1972};

// Rows are 18 units apart, so row 5 sits at y = 20 + 18 * 5 = 110 and the buttons below start at
// 20 + 108 + 6 = 134. Each handler captures its row by value, since the loop variable is gone by
// the time a button is pressed.
CPickingPatternRegistrationDlg::CPickingPatternRegistrationDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("登录拣选类型");
    AddControl(0, ControlKind::Static, "类型ID", {7, 7, 47, 17});
    AddControl(0, ControlKind::Static, "注释", {52, 7, 172, 17});
    for (int row = 0; row < kRowCount; ++row) {
        const int y = 20 + 18 * row;
        AddControl(kIdEditIds[row], ControlKind::Edit, "", {7, y, 47, y + 14});
        AddControl(kCommentEditIds[row], ControlKind::Edit, "", {52, y, 172, y + 14});
        AddControl(kDefineIds[row], ControlKind::Button, "类型定义", {177, y, 227, y + 14});
        AddControl(kDeleteIds[row], ControlKind::Button, "删除", {232, y, 262, y + 14});
        AddControl(kCopyIds[row], ControlKind::Button, "复制", {267, y, 297, y + 14});
        AddControl(kPasteIds[row], ControlKind::Button, "粘贴", {302, y, 332, y + 14});
        OnCommandId(kDefineIds[row], [this, row] { OnDefineRow(row); });
        OnCommandId(kDeleteIds[row], [this, row] { OnDeleteRow(row); });
        OnCommandId(kCopyIds[row], [this, row] { OnCopyRow(row); });
        OnCommandId(kPasteIds[row], [this, row] { OnPasteRow(row); });
    }
    const int y = 20 + 18 * kRowCount + 6;
    AddControl(IDC_ADD, ControlKind::Button, "添加", {7, y, 57, y + 14});
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<", {177, y, 197, y + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1", {202, y + 2, 242, y + 12});
    AddControl(IDC_NEXT, ControlKind::Button, ">", {247, y, 267, y + 14});
    AddControl(IDOK, ControlKind::Button, "OK", {222, y + 22, 272, y + 36}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {282, y + 22, 332, y + 36});
    OnCommandId(IDC_ADD, [this] { OnAdd(); });
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS, [this] { OnPreviousPage(); });
}

// Defined here because the header only forward-declares CPickingPatternInfo, and destroying the
// unique_ptr members needs the complete type.
CPickingPatternRegistrationDlg::~CPickingPatternRegistrationDlg() = default;

// Run this before the dialog opens, as OnInitDialog sizes the pager from the working list. A null
// list leaves nothing to edit and turns StorePatterns into a no-op.
void CPickingPatternRegistrationDlg::SetPatterns(CObList* patterns) {
    m_pCataloguePatterns = patterns;
    m_patterns.clear();
    if (!patterns) return;
    for (CObject* o : *patterns)
        m_patterns.push_back(std::make_unique<CPickingPatternInfo>(*static_cast<CPickingPatternInfo*>(o)));
}

void CPickingPatternRegistrationDlg::StorePatterns() {
    if (!m_pCataloguePatterns) return;
    while (!m_pCataloguePatterns->IsEmpty()) delete m_pCataloguePatterns->RemoveHead();
    // release() passes ownership to the catalogue, so clearing the vector afterwards destroys only
    // empty pointers. The working list is then empty: storing again without a new SetPatterns
    // would leave the catalogue with no patterns.
    for (auto& pattern : m_patterns) m_pCataloguePatterns->AddTail(pattern.release());
    m_patterns.clear();
    // The patterns now belong to the catalogue, which may delete them, so the rows must not keep
    // pointing at them.
    for (auto*& shown : m_pRowPatterns) shown = nullptr;
}

BOOL CPickingPatternRegistrationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The pager needs its page size and item count before ShowRows asks it for the index range.
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    m_pager.SetItemCount(GetPatternCount());
    ShowRows();
    return TRUE;
}

CPickingPatternInfo* CPickingPatternRegistrationDlg::GetPattern(int index) const {
    if (index < 0 || index >= GetPatternCount()) return nullptr;
    return m_patterns[static_cast<size_t>(index)].get();
}

CPickingPatternInfo* CPickingPatternRegistrationDlg::GetRowPattern(int row) const {
    return row >= 0 && row < kRowCount ? m_pRowPatterns[row] : nullptr;
}

// Patterns fill the rows from the top without gaps. With 8 patterns and a first index of 6, rows 0
// and 1 show patterns 6 and 7, while rows 2 to 5 are blanked and disabled.
void CPickingPatternRegistrationDlg::ShowRows() {
    const int first = m_pager.GetFirstIndex();
    for (int row = 0; row < kRowCount; ++row) {
        CPickingPatternInfo* pattern = first + row <= m_pager.GetLastIndex() ? GetPattern(first + row) : nullptr;
        m_pRowPatterns[row] = pattern;
        SetDlgItemText(kIdEditIds[row], pattern ? pattern->m_strPatternID.c_str() : "");
        SetDlgItemText(kCommentEditIds[row], pattern ? pattern->m_strComment.c_str() : "");
        for (const UINT* ids : {kIdEditIds, kCommentEditIds, kDefineIds, kDeleteIds, kCopyIds, kPasteIds})
            EnableControl(ids[row], pattern != nullptr);
    }
}

void CPickingPatternRegistrationDlg::SaveRowTexts() {
    // Stopping at the first empty row is enough because ShowRows leaves no gap above a filled one.
    for (int row = 0; row < kRowCount && m_pRowPatterns[row]; ++row) {
        m_pRowPatterns[row]->m_strPatternID = GetDlgItemText(kIdEditIds[row]);
        m_pRowPatterns[row]->m_strComment = GetDlgItemText(kCommentEditIds[row]);
    }
}

CString CPickingPatternRegistrationDlg::ValidatePatterns() const {
    std::set<std::string> seen;
    // Length is checked before repetition, so two blank IDs are reported as a wrong length, not as
    // a repeat. "AB" passes, and so does a single character that takes two bytes in the system
    // code page.
    for (const auto& pattern : m_patterns) {
        const CString& id = pattern->m_strPatternID;
        // The length counts the bytes the ID takes in the system code page.
        if (fw::ToSystem(id.c_str()).size() != 2) return FormatString(LoadUiString(IDS_ID_LENGTH).c_str(), id.c_str());
        if (!seen.insert(id.c_str()).second) return FormatString(LoadUiString(IDS_ID_REPEATED).c_str(), id.c_str());
    }
    return CString();
}

void CPickingPatternRegistrationDlg::OnOK() {
    // Validation reads the patterns, not the edit fields, so the visible page has to be saved
    // first; other pages were saved when they were left. A refusal keeps the dialog open with
    // those texts stored in the working patterns.
    SaveRowTexts();
    const CString message = ValidatePatterns();
    if (!message.IsEmpty()) {
        MessageBox(message.c_str());
        return;
    }
    EndDialog(IDOK);
}

void CPickingPatternRegistrationDlg::OnNextPage() { TurnPage(true); }

void CPickingPatternRegistrationDlg::OnPreviousPage() { TurnPage(false); }

// Saving after the pager has moved still reaches the right patterns, because SaveRowTexts follows
// m_pRowPatterns, which changes only in the ShowRows call that comes after it.
void CPickingPatternRegistrationDlg::TurnPage(bool forward) {
    if (!(forward ? m_pager.NextPage() : m_pager.PreviousPage())) return;
    // The rows still show the page left: their texts go into its patterns first.
    SaveRowTexts();
    ShowRows();
}

void CPickingPatternRegistrationDlg::OnAdd() {
    // Growing the vector may move its unique_ptrs but not the patterns they own, so the row
    // pointers stay valid for the SaveRowTexts call below.
    m_patterns.push_back(std::make_unique<CPickingPatternInfo>());
    m_pager.SetItemCount(GetPatternCount());
    SaveRowTexts();
    ShowRows();
}

void CPickingPatternRegistrationDlg::CopyToClipboard(const CPickingPatternInfo& pattern) {
    if (!m_pClipboard) m_pClipboard = std::make_unique<CPickingPatternInfo>();
    // The clipboard holds its own copy, so a cut pattern can still be pasted after the original is
    // destroyed.
    m_pClipboard->CopyFrom(pattern);
}

void CPickingPatternRegistrationDlg::OnDeleteRow(int row) {
    CPickingPatternInfo* pattern = GetRowPattern(row);
    if (!pattern) return;
    // Saving first puts the typed ID and comment into the cut copy, and copying has to precede the
    // erase, which destroys the pattern.
    SaveRowTexts();
    CopyToClipboard(*pattern);
    for (auto it = m_patterns.begin(); it != m_patterns.end(); ++it)
        if (it->get() == pattern) {
            m_patterns.erase(it);
            break;
        }
    // The pointer dangles after the erase; ShowRows then reassigns every row, since later patterns
    // have moved up by one.
    m_pRowPatterns[row] = nullptr;
    m_pager.SetItemCount(GetPatternCount());
    ShowRows();
}

void CPickingPatternRegistrationDlg::OnCopyRow(int row) {
    CPickingPatternInfo* pattern = GetRowPattern(row);
    if (!pattern) return;
    SaveRowTexts();
    CopyToClipboard(*pattern);
}

void CPickingPatternRegistrationDlg::OnPasteRow(int row) {
    CPickingPatternInfo* pattern = GetRowPattern(row);
    if (!pattern || !m_pClipboard) return;
    // The ID is copied too: pasting a copied "AB" over another row gives two patterns "AB", which
    // OK refuses until one is changed.
    pattern->CopyFrom(*m_pClipboard);
    ShowRows();
}

void CPickingPatternRegistrationDlg::OnDefineRow(int row) {
    CPickingPatternInfo* pattern = GetRowPattern(row);
    if (!pattern) return;
    // The sheet receives the ID and the pattern's values, so text just typed must be in the
    // pattern before the sheet is built.
    SaveRowTexts();
    CPickingPatternDefSheet sheet(pattern->m_strPatternID, this);
    sheet.LoadPattern(*pattern);
    if (sheet.DoModal() == IDOK) sheet.StorePattern(*pattern);
}
