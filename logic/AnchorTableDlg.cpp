/*
 * Edits an anchor point's destination table on private copies of its entries, of which the rows
 * show one pager page at a time. LoadEntries brings the copies in, ShowRows puts the current page
 * into the row members, StoreShownKeys writes typed keys back, and SaveEntries hands out new
 * copies. The rows are only a window on m_aEntries, so typed keys must be read and stored before
 * the pager moves or the rows are refilled.
 */
#include "logic/AnchorTableDlg.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "logic/AnchorTable.h"

KX_IMPLEMENT_DYNCREATE(CAnchorTableDlg, CObject)

namespace {

const StringTableEntry kAnchorTableStrings[] = {
    {CAnchorTableDlg::IDS_NO_KEY, nullptr, "请指定安全钥匙。"},
    {CAnchorTableDlg::IDS_KEY_IN_USE, nullptr, "已经使用此安全钥匙。"},
    {CAnchorTableDlg::IDS_NO_DESTINATION, nullptr, "请选择目的地。"},
};
const StringTableRegistrar kRegisterAnchorTableStrings(kAnchorTableStrings,
                                                       sizeof(kAnchorTableStrings) / sizeof(kAnchorTableStrings[0]));

CAnchorTable* EntryAt(const CObArray& entries, int index) { return static_cast<CAnchorTable*>(entries[index]); }

}  // namespace

// The ids do not run in sequence, so they are looked up by row; the same index in both tables
// names the key and destination of one row.
const UINT CAnchorTableDlg::kRowKeyIds[kRowCount] = {1390, 1054, 1391, 1379, 1380};
const UINT CAnchorTableDlg::kRowDestinationIds[kRowCount] = {1422, 1424, 1426, 1427, 1429};

CAnchorTableDlg::CAnchorTableDlg() : CPropertyPage(IDD, "目的地平台") {
    AddControl(IDC_VALID, ControlKind::Check, "有效");
    AddControl(0, ControlKind::Static, "默认目的地");
    AddControl(IDC_DEFAULT_DESTINATION, ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "目的地表");
    for (int i = 0; i < kRowCount; ++i) {
        AddControl(kRowKeyIds[i], ControlKind::Edit);
        AddControl(kRowDestinationIds[i], ControlKind::Edit);
        AddControl(IDC_DELETE_FIRST + UINT(i), ControlKind::Button, "删除");
        // The row's pointers lead into this object's own arrays, so they hold as long as the page
        // does; a copied page would still point at the rows of the first.
        m_rows[i] = Row{&m_bRowUsed[i], &m_strRowKey[i], &m_strRowDestination[i]};
        OnCommandId(IDC_DELETE_FIRST + UINT(i), [this, i] { OnDeleteRow(i); });
    }
    AddControl(0, ControlKind::Static, "页码");
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1");
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    AddControl(0, ControlKind::Static, "登录目的地 Key");
    AddControl(IDC_NEW_KEY, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "选择目的地和终端");
    AddControl(IDC_DESTINATION_LIST, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(IDC_REGISTER, ControlKind::Button, "登录");
    OnCommandId(IDC_VALID, [this] { OnValid(); });
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS, [this] { OnPreviousPage(); });
    OnCommandId(IDC_REGISTER, [this] { OnRegister(); });
}

CAnchorTableDlg::~CAnchorTableDlg() { DeleteAnchorTables(m_aEntries); }

// ---- filled by the anchor point ----

void CAnchorTableDlg::SetDefaultDestination(BOOL valid, const CString& name) {
    m_bValid = valid;
    m_strDefaultDestination = name;
    m_bValidEnabled = name.IsEmpty() ? 0 : 1;
}

void CAnchorTableDlg::SetDestinationNames(const CStringList& names) {
    m_listDestinations.RemoveAll();
    m_listDestinations.AddTail(names);
    // The terminal has to be added last, because OnRegister recognises it by its position at the
    // end of the list and not by its text.
    m_listDestinations.AddTail(CString(kAnchorTerminalText));
}

void CAnchorTableDlg::LoadEntries(const CObArray& entries) {
    // The copies are appended without clearing m_aEntries, so a second call on the same page would
    // list the entries twice.
    AppendAnchorTableCopies(entries, m_aEntries);
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    ShowRows();
}

// Nothing is removed from the caller's array here; a caller that wants to replace its table
// empties it first.
void CAnchorTableDlg::SaveEntries(CObArray& entries) { AppendAnchorTableCopies(m_aEntries, entries); }

// ---- the page ----

void CAnchorTableDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VALID, m_bValid);
    DDX_Text(pDX, IDC_DEFAULT_DESTINATION, m_strDefaultDestination);
    for (int i = 0; i < kRowCount; ++i) {
        DDX_Text(pDX, kRowKeyIds[i], m_strRowKey[i]);
        DDX_Text(pDX, kRowDestinationIds[i], m_strRowDestination[i]);
    }
    DDX_Text(pDX, IDC_NEW_KEY, m_strNewKey);
}

BOOL CAnchorTableDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ResetContent(IDC_DESTINATION_LIST);
    for (const CString& name : m_listDestinations) AddItem(IDC_DESTINATION_LIST, name);
    SetCurSel(IDC_DESTINATION_LIST, 0);
    UpdateButtons();
    m_pager.SetItemCount(m_aEntries.GetSize());
    return TRUE;
}

BOOL CAnchorTableDlg::OnKillActive() {
    UpdateData(TRUE);
    StoreShownKeys();
    return CPropertyPage::OnKillActive();
}

void CAnchorTableDlg::UpdateButtons() {
    EnableControl(IDC_VALID, m_bValidEnabled != 0);
    // The delete buttons follow the in-use flags that ShowRows sets, so ShowRows has to run before
    // this when the entries or the page have changed.
    for (int i = 0; i < kRowCount; ++i) EnableControl(IDC_DELETE_FIRST + UINT(i), *m_rows[i].pUsed != 0);
}

void CAnchorTableDlg::ShowRows() {
    int count = m_aEntries.GetSize();
    m_pager.SetItemCount(count);
    int row = 0;
    if (count > 0) {
        int last = m_pager.GetLastIndex();
        // With 7 entries and five rows a page, the second page starts at index 5: entries 5 and 6
        // fill rows 0 and 1, and the loop below clears rows 2 to 4.
        for (int index = m_pager.GetFirstIndex(); index <= last && index < count && row < kRowCount; ++index, ++row) {
            const CAnchorTable* entry = EntryAt(m_aEntries, index);
            *m_rows[row].pKey = entry->m_strKey;
            *m_rows[row].pDestination = entry->m_bTerminal ? CString(kAnchorTerminalText) : entry->m_strDestination;
            *m_rows[row].pUsed = 1;
        }
    }
    for (; row < kRowCount; ++row) {
        m_rows[row].pKey->Empty();
        m_rows[row].pDestination->Empty();
        *m_rows[row].pUsed = 0;
    }
}

void CAnchorTableDlg::StoreShownKeys() {
    int first = m_pager.GetFirstIndex();
    for (int row = 0; row < kRowCount; ++row) {
        int index = first + row;
        // A row without an entry is passed over, so text typed into an empty row is dropped and
        // creates nothing.
        if (!*m_rows[row].pUsed || index >= m_aEntries.GetSize()) continue;
        EntryAt(m_aEntries, index)->m_strKey = *m_rows[row].pKey;
    }
}

void CAnchorTableDlg::OnNextPage() { TurnPage(true); }

void CAnchorTableDlg::OnPreviousPage() { TurnPage(false); }

void CAnchorTableDlg::TurnPage(bool forward) {
    UpdateData(TRUE);
    StoreShownKeys();
    // When there is no further page the rows stay as they are; the keys typed so far have already
    // reached their entries.
    if (!(forward ? m_pager.NextPage() : m_pager.PreviousPage())) return;
    ShowRows();
    UpdateButtons();
    UpdateData(FALSE);
}

void CAnchorTableDlg::OnDeleteRow(int row) {
    // Keys typed into the rows are kept before the rows are shown again.
    UpdateData(TRUE);
    StoreShownKeys();
    // The row counts within the page: row 1 on a page that starts at index 5 means entry 6.
    int index = m_pager.GetFirstIndex() + row;
    if (row < 0 || row >= kRowCount || !*m_rows[row].pUsed || index >= m_aEntries.GetSize()) return;
    // The array holds plain pointers, so the entry is deleted here before its place is removed.
    delete m_aEntries[index];
    m_aEntries.RemoveAt(index);
    ShowRows();
    UpdateData(FALSE);
    UpdateButtons();
}

void CAnchorTableDlg::OnValid() { m_bValid = m_bValid ? 0 : 1; }

void CAnchorTableDlg::OnRegister() {
    UpdateData(TRUE);
    if (m_strNewKey.IsEmpty()) {
        MessageBox(LoadUiString(IDS_NO_KEY));
        return;
    }
    // Keys are unique in the table when registered: a key that an entry already holds is refused,
    // and the field is emptied for another try.
    for (CObject* o : m_aEntries) {
        if (static_cast<CAnchorTable*>(o)->m_strKey != m_strNewKey) continue;
        m_strNewKey.Empty();
        UpdateData(FALSE);
        MessageBox(LoadUiString(IDS_KEY_IN_USE));
        return;
    }
    int selected = GetCurSel(IDC_DESTINATION_LIST);
    if (selected < 0) {
        MessageBox(LoadUiString(IDS_NO_DESTINATION));
        return;
    }
    // Keys typed into the rows are kept before the table moves to its last page.
    StoreShownKeys();
    // With two neighbours the list has three items, so selection 2 is the terminal and selections
    // 0 and 1 are real destinations.
    int terminal = selected == GetItemCount(IDC_DESTINATION_LIST) - 1 ? 1 : 0;
    m_aEntries.Add(new CAnchorTable(m_strNewKey, GetItemText(IDC_DESTINATION_LIST, selected), terminal));
    m_pager.SetItemCount(m_aEntries.GetSize());
    // The new entry stands at the end, so the pager goes forward until there is no next page. The
    // count has to be set first, as a sixth entry opens a second page.
    while (m_pager.NextPage()) {
    }
    ShowRows();
    UpdateData(FALSE);
    UpdateButtons();
}

CAnchorTableDlg* FindAnchorTablePage(CPropertySheet* sheet) { return FindSheetPage<CAnchorTableDlg>(sheet); }
