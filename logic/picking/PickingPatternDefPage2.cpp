/*
 * Edits the ten sections of a pattern through five rows of drop-down lists, one pager page at a
 * time. The page works on its own copy in m_sections, filled by LoadPattern and written out by
 * StorePattern. ShowSections puts the current sections into the rows and notes in m_nRowSections
 * which section each row holds; ReadCombos follows those notes to bring the selections back. It
 * must therefore run before the rows are refilled and before Validate, as TurnPage and
 * OnKillActive do.
 */
#include "logic/picking/PickingPatternDefPage2.h"

#include "fw/ui/StringTable.h"
#include "logic/picking/PickingPatternInfo.h"

KX_IMPLEMENT_DYNCREATE(CPickingPatternDefPage2, CObject)

namespace {

// Each text carries one %d, which Validate fills with the section number counted from 1; a new
// text needs exactly that placeholder.
const StringTableEntry kDefPage2Strings[] = {
    {CPickingPatternDefPage2::IDS_SAME_KEYS, nullptr, "第%d Section的分选第一个关键字和分选第二个关键字相同。"},
    {CPickingPatternDefPage2::IDS_NO_FIRST_KEY, nullptr,
     "没有指定第%d Section的分选第一个关键字和分选第二个关键字。"},
    {CPickingPatternDefPage2::IDS_FIRST_KEY_RECORD, nullptr,
     "没有选择第%d的Section的分类第一关键字的情况下，执行记录的选择里指定了第一关键字开头记录。"},
    {CPickingPatternDefPage2::IDS_SECOND_KEY_RECORD, nullptr,
     "没有选择第%d的Section的分类第二关键字的情况下，执行记录的选择里指定了第二关键字开头记录。"},
};
const StringTableRegistrar kRegisterDefPage2Strings(kDefPage2Strings,
                                                    sizeof(kDefPage2Strings) / sizeof(kDefPage2Strings[0]));

// The position in each of these lists is the value stored in the section, so reordering or
// inserting an entry changes the meaning of patterns already saved.
const char* const kSortKeys[] = {"無し", "ID", "連続作業区分", "ﾛｹｰｼｮﾝA移動順位", "ﾛｹｰｼｮﾝB移動順位", "ﾛｹｰｼｮﾝA", "ﾛｹｰｼｮﾝB"};
const char* const kClearRules[] = {"無し", "ﾛｹｰｼｮﾝA空白行", "ﾛｹｰｼｮﾝB空白行", "重複行"};
// Positions 2 and 3 must stay equal to SELECT_FIRST_KEY_RECORD and SELECT_SECOND_KEY_RECORD, which
// Validate tests.
const char* const kSelectRules[] = {"全ﾚｺｰﾄ", "先頭ﾚｺｰﾄ", "ｿｰﾄ第1ｷｰ先頭ﾚｺｰﾄﾞ", "ｿｰﾄ第2ｷｰ先頭ﾚｺｰﾄﾞ"};
const char* const kArrangeRules[] = {"無し", "ID", "ﾛｹｰｼｮﾝA", "ﾛｹｰｼｮﾝB"};

struct ListEntries {
    const char* const* texts;
    int count;
};
// One entry per list of a row, in the order SectionValue uses; both sort keys share one set of
// texts.
const ListEntries kListEntries[CPickingPatternDefPage2::kListCount] = {
    {kSortKeys, 7}, {kSortKeys, 7}, {kClearRules, 4}, {kSelectRules, 4}, {kArrangeRules, 4}};

// The section's five values in the order of a row's lists.
int* SectionValue(CPickingPatternSectionInfo& section, int list) {
    // Returns a pointer into the section, so the same lookup serves reading in ShowSections and
    // writing in ReadCombos. The index must lie in 0 to 4; it is not checked.
    int* values[CPickingPatternDefPage2::kListCount] = {&section.m_nSortKey1, &section.m_nSortKey2,
                                                        &section.m_nClearRule, &section.m_nSelectRule,
                                                        &section.m_nArrangeRule};
    return values[list];
}

}  // namespace

const UINT CPickingPatternDefPage2::kNumberIds[kRowCount] = {1932, 1933, 1934, 1935, 1936};
// The first two rows interleave their IDs and the others run on, so an ID has to be looked up by
// row and list.
const UINT CPickingPatternDefPage2::kListIds[kRowCount][kListCount] = {
    {1937, 1939, 1941, 1943, 1945},
    {1938, 1940, 1942, 1944, 1946},
    {1579, 1580, 1581, 1582, 1583},
    {1584, 1585, 1586, 1587, 1588},
    {1589, 1590, 1591, 1592, 1593},
};

CPickingPatternDefPage2::CPickingPatternDefPage2() : CPropertyPage(IDD, "Section 的定义") {
    const char* headers[kListCount] = {"分类键1", "分类键2", "清除记录", "选择执行记录", "整理执行"};
    AddControl(0, ControlKind::Static, "Section No", {7, 7, 47, 17});
    for (int c = 0; c < kListCount; ++c)
        AddControl(0, ControlKind::Static, headers[c], {52 + 80 * c, 7, 128 + 80 * c, 17});
    for (int row = 0; row < kRowCount; ++row) {
        // Rows are 18 units apart, from 20 for the first to 92 for the last. The 80 units of a
        // combo's height include its opened list, so the rectangles may overlap.
        const int y = 20 + 18 * row;
        AddControl(kNumberIds[row], ControlKind::Static, "", {7, y + 2, 47, y + 12});
        for (int c = 0; c < kListCount; ++c)
            AddControl(kListIds[row][c], ControlKind::Combo, "", {52 + 80 * c, y, 128 + 80 * c, y + 80},
                       StyleDropList);
    }
    const int y = 20 + 18 * kRowCount + 6;
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<", {292, y, 312, y + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1", {317, y + 2, 357, y + 12});
    AddControl(IDC_NEXT, ControlKind::Button, ">", {362, y, 382, y + 14});
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS, [this] { OnPreviousPage(); });
}

void CPickingPatternDefPage2::LoadPattern(const CPickingPatternInfo& pattern) {
    for (int i = 0; i < kSectionCount; ++i) m_sections[i].CopyFrom(pattern.m_Sections[i]);
}

// Takes the sections as last read from the lists; selections on the rows shown arrive there
// through ReadCombos.
void CPickingPatternDefPage2::StorePattern(CPickingPatternInfo& pattern) const {
    for (int i = 0; i < kSectionCount; ++i) pattern.m_Sections[i].CopyFrom(m_sections[i]);
}

BOOL CPickingPatternDefPage2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    // Ten sections at five rows each make two pages. The pager must know this before ShowSections
    // asks it for the first index.
    m_pager.SetItemCount(kSectionCount);
    for (int row = 0; row < kRowCount; ++row)
        for (int c = 0; c < kListCount; ++c) {
            // The lists need their entries before ShowSections can select one by position.
            ResetContent(kListIds[row][c]);
            for (int k = 0; k < kListEntries[c].count; ++k) AddItem(kListIds[row][c], kListEntries[c].texts[k]);
        }
    ShowSections();
    return TRUE;
}

void CPickingPatternDefPage2::ShowSections() {
    const int first = m_pager.GetFirstIndex();
    for (int row = 0; row < kRowCount; ++row) {
        const int index = first + row;
        // On the second page first is 5, so row 0 shows index 5 under the number 6. A row without
        // a section is blanked and marked -1.
        const bool shown = index <= m_pager.GetLastIndex() && index < kSectionCount;
        m_nRowSections[row] = shown ? index : -1;
        SetDlgItemText(kNumberIds[row], shown ? FormatString("%d", index + 1).c_str() : "");
        for (int c = 0; c < kListCount; ++c)
            SetCurSel(kListIds[row][c], shown ? *SectionValue(m_sections[index], c) : -1);
    }
}

void CPickingPatternDefPage2::ReadCombos() {
    for (int row = 0; row < kRowCount; ++row) {
        // Before the first ShowSections all rows are marked -1, so a call that early changes
        // nothing.
        if (m_nRowSections[row] < 0) continue;
        for (int c = 0; c < kListCount; ++c) {
            const int selected = GetCurSel(kListIds[row][c]);
            // A list without a selection leaves the section's value as it was.
            if (selected >= 0) *SectionValue(m_sections[m_nRowSections[row]], c) = selected;
        }
    }
}

void CPickingPatternDefPage2::OnNextPage() { TurnPage(true); }

void CPickingPatternDefPage2::OnPreviousPage() { TurnPage(false); }

void CPickingPatternDefPage2::TurnPage(bool forward) {
    // At either end the pager refuses to move and the rows stay untouched.
    if (!(forward ? m_pager.NextPage() : m_pager.PreviousPage())) return;
    // The pager has already moved, but m_nRowSections still names the old page. Going from page
    // one to two, the selections land in sections 0 to 4, and then ShowSections loads 5 to 9. The
    // other way round, the edits would be overwritten unread.
    ReadCombos();
    ShowSections();
    m_pager.Refresh();
}

CString CPickingPatternDefPage2::Validate() const {
    using S = CPickingPatternSectionInfo;
    for (int i = 0; i < kSectionCount; ++i) {
        const S& s = m_sections[i];
        UINT failure = 0;
        // Zero stands for no failure, and the message IDs are all nonzero. If section index 2 has
        // sort key 1 in both lists, the result is the same-keys message with the number 3.
        if (s.m_nSortKey1 == s.m_nSortKey2 && s.m_nSortKey1 != S::KEY_NONE) failure = IDS_SAME_KEYS;
        else if (s.m_nSortKey1 == S::KEY_NONE && s.m_nSortKey2 != S::KEY_NONE) failure = IDS_NO_FIRST_KEY;
        else if (s.m_nSortKey1 == S::KEY_NONE && s.m_nSortKey2 == S::KEY_NONE &&
                 s.m_nSelectRule == SELECT_FIRST_KEY_RECORD)
            failure = IDS_FIRST_KEY_RECORD;
        else if (s.m_nSortKey2 == S::KEY_NONE && s.m_nSelectRule == SELECT_SECOND_KEY_RECORD)
            failure = IDS_SECOND_KEY_RECORD;
        if (failure) return FormatString(LoadUiString(failure).c_str(), i + 1);
    }
    return CString();
}

BOOL CPickingPatternDefPage2::OnKillActive() {
    // Only the rows on display need reading, as TurnPage saved the others. Validate still checks
    // all ten, so the section named in the message may be on the page not shown.
    ReadCombos();
    const CString message = Validate();
    if (message.IsEmpty()) return TRUE;
    MessageBox(message.c_str());
    return FALSE;
}
