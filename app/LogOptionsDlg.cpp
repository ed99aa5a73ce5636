/*
 * Edits the log output settings through working members. OnInitDialog loads m_settings into them
 * and into the pattern history, DoDataExchange carries the members to and from the controls, and
 * OnOK alone writes back, so cancelling leaves the settings as they were. The pattern combo box
 * stays outside that exchange: its text goes to m_history through Commit once input moves
 * elsewhere, tracked by m_bPatternBoxTouched, and ShowPatterns refills the box from the history.
 */
#include "app/LogOptionsDlg.h"

#include "core/log/LogOutputSettings.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

CLogOptionsDlg::CLogOptionsDlg(CLogOutputSettings& settings, CDialog* parent)
    : CDialog(IDD, parent), m_settings(settings) {
    SetWindowText("日志输出设置");
    AddControl(0, ControlKind::GroupBox, "指定日志文件输出路径");
    AddControl(IDC_FOLDER_EXECUTABLE, ControlKind::Radio, "Vemo执行文件所在的\"Log\"文件夹", {}, StyleGroup);
    AddControl(IDC_FOLDER_MODEL, ControlKind::Radio, "模型文件路径");
    AddControl(0, ControlKind::Static, "新建模型或者被保护的状态下保存的位置");
    AddControl(IDC_PROTECTED_FOLDER, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(IDC_BROWSE_PROTECTED, ControlKind::Button, "参照");
    AddControl(IDC_FOLDER_SPECIFIED, ControlKind::Radio, "指定保存位置");
    AddControl(IDC_SPECIFIED_FOLDER, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(IDC_BROWSE_SPECIFIED, ControlKind::Button, "参照");
    AddControl(IDC_SIMULATION_LOG, ControlKind::Check, "输出\".sim\"文件", {}, StyleGroup);
    AddControl(0, ControlKind::GroupBox, "\".log\"文件的输出设定");
    AddControl(IDC_LOG_MAN_CMD, ControlKind::Check, "输出\"MAN_CMD\"");
    AddControl(IDC_LOG_DEVICE_DATA, ControlKind::Check, "输出\"DEVICE_DATA\"");
    AddControl(IDC_LOG_ADD_ELEMENT, ControlKind::Check, "输出\"ADD_ELEMENT\"");
    AddControl(IDC_LOG_DELETE_ELEMENT, ControlKind::Check, "输出\"DELETE_ELEMENT\"");
    AddControl(IDC_LOG_OTHER_EVENTS, ControlKind::Check, "输出其它事件日志");
    AddControl(0, ControlKind::GroupBox, "追加设定(详细设置)");
    AddControl(IDC_PATTERN_FILTER, ControlKind::Check, "按字符串指定(使用正规表达式)");
    AddControl(IDC_OUTPUT_ON_MATCH, ControlKind::Radio, "一致的时候输出", {}, StyleGroup);
    AddControl(IDC_OUTPUT_ON_MISMATCH, ControlKind::Radio, "不一致的时候输出");
    AddControl(IDC_PATTERNS, ControlKind::Combo, "", {}, StyleGroup);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault | StyleGroup);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");

    OnCommandId(IDC_PATTERN_FILTER, [this] { OnPatternFilterClicked(); });
    OnCommandId(IDC_BROWSE_SPECIFIED, [this] { Browse(m_strSpecifiedFolder, IDC_SPECIFIED_FOLDER); });
    OnCommandId(IDC_BROWSE_PROTECTED, [this] { Browse(m_strProtectedFolder, IDC_PROTECTED_FOLDER); });
    OnChangeId(IDC_PATTERNS, [this] {
        // A negative index means no list item is selected, as with typed text, which waits for the
        // Commit in OnPatternBoxLeft.
        int selected = GetCurSel(IDC_PATTERNS);
        if (selected >= 0) m_history.Select(selected);
    });
}

BOOL CLogOptionsDlg::OnInitDialog() {
    const CLogOutputSettings& s = m_settings;
    // Anything outside 0 to 2 becomes -1, which checks no radio button, and OnOK then leaves the
    // stored choice alone. A stored 7, for example, survives OK unless the user picks a folder
    // option.
    m_nFolderChoice = s.m_nLogFolderChoice >= 0 && s.m_nLogFolderChoice <= 2 ? s.m_nLogFolderChoice : -1;
    m_strSpecifiedFolder = s.m_strSpecifiedLogFolder;
    m_strProtectedFolder = s.m_strNewOrProtectedLogFolder;
    m_bSimulationLog = s.m_bySimulationLog != 0;
    m_bLogManCmd = s.m_byLogManCmd != 0;
    m_bLogDeviceData = s.m_byLogDeviceData != 0;
    m_bLogAddElement = s.m_byLogAddElement != 0;
    m_bLogDeleteElement = s.m_byLogDeleteElement != 0;
    m_bLogOtherEvents = s.m_byLogOtherEvents != 0;
    m_nPatternFilter = s.m_byPatternFilter != 0;
    m_nPatternMode = s.m_byPatternMode == CLogOutputSettings::PATTERN_OUTPUT_ON_MISMATCH ? 1 : 0;

    CStringArray& patterns = m_history.GetPatterns();
    patterns.RemoveAll();
    for (const CString& pattern : s.m_listPatterns) {
        // The limit is tested before adding, and empty entries do not count towards it. Entries
        // past the limit are gone from the settings after OK, because OnOK rebuilds the list from
        // the history.
        if (patterns.GetSize() >= CLogPatternHistory::kMaxPatterns) break;
        if (!pattern.IsEmpty()) patterns.Add(pattern);
    }
    // The filter can be on with no patterns; the history is then told it is off, while
    // m_nPatternFilter keeps the check box ticked.
    m_history.SetFilter(m_nPatternFilter != 0 && patterns.GetSize() > 0);

    // The base call transfers the members to the controls, so they must be filled by now. The
    // combo box is not part of DoDataExchange and is filled afterwards.
    CDialog::OnInitDialog();
    ShowPatterns();
    EnablePatternControls();
    return TRUE;
}

void CLogOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_FOLDER_EXECUTABLE, m_nFolderChoice);
    DDX_Text(pDX, IDC_SPECIFIED_FOLDER, m_strSpecifiedFolder);
    DDX_Text(pDX, IDC_PROTECTED_FOLDER, m_strProtectedFolder);
    DDX_Check(pDX, IDC_SIMULATION_LOG, m_bSimulationLog);
    DDX_Check(pDX, IDC_LOG_MAN_CMD, m_bLogManCmd);
    DDX_Check(pDX, IDC_LOG_DEVICE_DATA, m_bLogDeviceData);
    DDX_Check(pDX, IDC_LOG_ADD_ELEMENT, m_bLogAddElement);
    DDX_Check(pDX, IDC_LOG_DELETE_ELEMENT, m_bLogDeleteElement);
    DDX_Check(pDX, IDC_LOG_OTHER_EVENTS, m_bLogOtherEvents);
    DDX_Check(pDX, IDC_PATTERN_FILTER, m_nPatternFilter);
    DDX_Radio(pDX, IDC_OUTPUT_ON_MATCH, m_nPatternMode);
}

void CLogOptionsDlg::OnOK() {
    // Text still pending in the pattern box has to reach the history first, or it would be absent
    // from the list saved below.
    if (m_bPatternBoxTouched) OnPatternBoxLeft();
    if (!UpdateData(TRUE)) return;
    CLogOutputSettings& s = m_settings;
    if (m_nFolderChoice >= 0) s.m_nLogFolderChoice = m_nFolderChoice;
    s.m_strSpecifiedLogFolder = m_strSpecifiedFolder;
    s.m_strNewOrProtectedLogFolder = m_strProtectedFolder;
    s.m_bySimulationLog = BYTE(m_bSimulationLog != 0);
    s.m_byLogManCmd = BYTE(m_bLogManCmd != 0);
    s.m_byLogDeviceData = BYTE(m_bLogDeviceData != 0);
    s.m_byLogAddElement = BYTE(m_bLogAddElement != 0);
    s.m_byLogDeleteElement = BYTE(m_bLogDeleteElement != 0);
    s.m_byLogOtherEvents = BYTE(m_bLogOtherEvents != 0);
    s.m_byPatternFilter = BYTE(m_nPatternFilter != 0);
    s.m_byPatternMode = BYTE(m_nPatternMode == 1 ? CLogOutputSettings::PATTERN_OUTPUT_ON_MISMATCH
                                                 : CLogOutputSettings::PATTERN_OUTPUT_ON_MATCH);
    s.m_listPatterns.RemoveAll();
    const CStringArray& patterns = m_history.GetPatterns();
    for (int i = 0; i < patterns.GetSize(); ++i) s.m_listPatterns.AddTail(patterns.GetAt(i));
    EndDialog(IDOK);
}

void CLogOptionsDlg::OnUserInput(UINT id) {
    // Input anywhere else means the pattern box has lost the focus.
    if (id == IDC_PATTERNS) m_bPatternBoxTouched = true;
    else if (m_bPatternBoxTouched) OnPatternBoxLeft();
}

BOOL CLogOptionsDlg::OnCommand(UINT id) {
    // Committing before the dispatch lets the command's handler work with the updated history, for
    // instance when the filter box is clicked right after typing.
    if (m_bPatternBoxTouched) OnPatternBoxLeft();
    return CDialog::OnCommand(id);
}

void CLogOptionsDlg::OnPatternBoxLeft() {
    // With the flag cleared, one edit is committed once, even if both OnUserInput and OnCommand
    // run for the same click.
    m_bPatternBoxTouched = false;
    m_history.Commit(GetDlgItemText(IDC_PATTERNS));
    ShowPatterns();
}

void CLogOptionsDlg::OnPatternFilterClicked() {
    // The member is toggled instead of being read from the box; the transfer in OnInitDialog
    // starts both equal.
    m_nPatternFilter = !m_nPatternFilter;
    m_history.SetFilter(m_nPatternFilter != 0);
    SetCurSel(IDC_PATTERNS, m_history.GetCurrent());
    EnablePatternControls();
}

void CLogOptionsDlg::Browse(CString& folder, UINT editId) {
    CString chosen;
    if (!GetHost()->PickFolder(LoadUiString(IDS_BROWSE_TITLE), folder, chosen)) return;
    folder = chosen;
    // OnOK reads the edits back into the members, so without this the old path would replace the
    // new one.
    SetDlgItemText(editId, folder);
}

void CLogOptionsDlg::ShowPatterns() {
    ResetContent(IDC_PATTERNS);
    const CStringArray& patterns = m_history.GetPatterns();
    for (int i = 0; i < patterns.GetSize(); ++i) AddItem(IDC_PATTERNS, patterns.GetAt(i));
    SetCurSel(IDC_PATTERNS, m_history.GetCurrent());
}

void CLogOptionsDlg::EnablePatternControls() {
    // Depends on the filter flag alone, so with an empty list the combo box is still enabled for a
    // first pattern.
    const bool on = m_nPatternFilter != 0;
    for (UINT id : {UINT(IDC_OUTPUT_ON_MATCH), UINT(IDC_OUTPUT_ON_MISMATCH), UINT(IDC_PATTERNS)}) EnableControl(id, on);
}
