/*
 * Builds the arrival timetable dialog and supplies the arrival-specific steps behind the paging
 * and berth handling it shares with CScheduleMapDlg. Choosing a folder lists its CSV names,
 * selecting one remembers the name, and the add button turns that name and the folder into a new
 * entry of the current berth's list. Arrival times travel as text: ShowRowTimes puts an entry's
 * time into its row, and SaveShownTimes takes the typed text back.
 */
#include "wms/ArrivalScheduleDlg.h"

#include <filesystem>
#include <system_error>

#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "wms/InTrackScheduleInfo.h"

// One time field per row, in row order. The ids are not evenly spaced, so they have to be looked
// up by row, not calculated.
const UINT CArrivalScheduleDlg::kTimeIds[kRowCount] = {1003, 1009, 1014, 1019, 1024};

namespace {
constexpr const char* kFolderTitle = "着車トラック情報ファイルがあるフォルダを選択してください";
// The time of a new entry, and the replacement for a typed text that does not parse.
constexpr const char* kNoTime = "00:00:00";
}  // namespace

CArrivalScheduleDlg::CArrivalScheduleDlg(CDialog* parent) : CScheduleMapDlg(IDD, parent) {
    SetWindowText("到车日程");
    MoveWindow({0, 0, 391, 255});
    AddControl(0, ControlKind::GroupBox, "选择到车文件", {7, 7, 130, 248});
    AddControl(IDC_CHOOSE_FOLDER, ControlKind::Button, "选择文件夹", {14, 20, 123, 34});
    AddControl(IDC_FILES, ControlKind::List, "", {14, 38, 123, 220});
    AddControl(IDC_ADD, ControlKind::Button, "添加 >>", {14, 226, 123, 240});
    AddControl(0, ControlKind::GroupBox, "到车日程信息", {136, 7, 384, 226});
    AddTargetBox("到车车位ID", {143, 22, 190, 32}, {192, 20, 300, 80}, {143, 40, 378, 200});
    // The five controls of a row share one index r across the id tables. The fields reach from y -
    // 2 to y + 12 around a label from y to y + 10, which centres the label on them.
    for (int r = 0; r < kRowCount; ++r) {
        const int y = RowTop(r);
        AddControl(kLabelIds[r], ControlKind::Static, "未定义", {149, y, 189, y + 10});
        AddControl(kTimeIds[r], ControlKind::Edit, "", {191, y - 2, 236, y + 12});
        AddControl(kFileIds[r], ControlKind::Edit, "", {239, y - 2, 310, y + 12}, StyleReadOnly);
        AddControl(kStateIds[r], ControlKind::Edit, "", {313, y - 2, 345, y + 12}, StyleReadOnly);
        AddControl(kDeleteIds[r], ControlKind::Button, "删除", {348, y - 2, 374, y + 12});
    }
    AddPager(200, 205);
    AddOkCancel(274, 232);
    BindSharedHandlers();
    OnCommandId(IDC_CHOOSE_FOLDER, [this] { OnChooseFolder(); });
    OnChangeId(IDC_FILES, [this] { OnFileSelected(); });
    OnCommandId(IDC_ADD, [this] { OnAdd(); });
}

// A state outside the four known ones gives an empty text.
CString CArrivalScheduleDlg::StateName(int state) {
    switch (state) {
    case CInTrackScheduleInfo::kWaiting: return "未着車";
    case CInTrackScheduleInfo::kArrived: return "着車中";
    case CInTrackScheduleInfo::kFinished: return "終了";
    case CInTrackScheduleInfo::kError: return "事故";
    default: return "";
    }
}

// The copy is a new object that the caller takes over. Fields are copied one by one, so a field
// added to the entry class has to be added here as well or copies will lose it.
CInTrackScheduleInfo* CArrivalScheduleDlg::CopyEntry(const CInTrackScheduleInfo& entry) const {
    auto* copy = new CInTrackScheduleInfo;
    copy->m_nState = entry.m_nState;
    copy->m_strFolder = entry.m_strFolder;
    copy->m_strFileName = entry.m_strFileName;
    copy->m_strTimeText = entry.m_strTimeText;
    return copy;
}

// A row without an entry is emptied and disabled, so a time can only be typed where there is an
// entry to take it.
void CArrivalScheduleDlg::ShowRowTimes(int row, const CInTrackScheduleInfo* entry) {
    SetDlgItemText(kTimeIds[row], entry ? entry->m_strTimeText.c_str() : "");
    EnableControl(kTimeIds[row], entry != nullptr);
}

// A text that parses is stored exactly as typed, without being reformatted. Typing "abc" stores
// "00:00:00" and also shows it, so the row and its entry agree.
void CArrivalScheduleDlg::SaveShownTimes() {
    for (int r = 0; r < GetShownRowCount(); ++r) {
        CInTrackScheduleInfo* entry = ShownEntry(r);
        if (!entry) continue;
        CString text = GetDlgItemText(kTimeIds[r]);
        COleDateTime time;
        if (!time.ParseDateTime(text.c_str())) {
            text = kNoTime;
            SetDlgItemText(kTimeIds[r], text.c_str());
        }
        entry->m_strTimeText = text;
    }
}

// ---- Files --------------------------------------------------------------------------------------

void CArrivalScheduleDlg::OnChooseFolder() {
    CString folder;
    // Leaving the picker without a choice returns before the current folder is changed.
    if (!GetHost()->PickFolder(kFolderTitle, m_strFolder.c_str(), folder)) return;
    m_strFolder = folder;
    AddFolderFiles(folder);
}

void CArrivalScheduleDlg::AddFolderFiles(const CString& folder) {
    std::error_code ec;
    // With the error code argument, a folder that cannot be opened gives an empty range here and
    // not an exception, so no names are added.
    for (const auto& item : std::filesystem::directory_iterator(fw::ResolvePath(folder).c_str(), ec)) {
        const std::string name = item.path().filename().string();
        // Directories are skipped even when their name ends in ".csv".
        if (name == "." || name == ".." || item.is_directory(ec)) continue;
        const CString text(name.c_str());
        if (fw::GetPathExtension(text).CompareNoCase(".csv") != 0) continue;
        // The list keeps its names sorted without regard to case, as a sorted list box does.
        int at = 0;
        while (at < GetItemCount(IDC_FILES) && GetItemText(IDC_FILES, at).CompareNoCase(text) <= 0) ++at;
        // The search stops at the first name greater than the new one, so equal names go after
        // those already listed. With "a.csv" and "C.csv" in the list, "B.csv" is inserted at 1.
        InsertItem(IDC_FILES, at, text.c_str());
    }
}

void CArrivalScheduleDlg::OnFileSelected() {
    const int selected = GetCurSel(IDC_FILES);
    // With nothing selected, the name remembered earlier is kept.
    if (selected >= 0) m_strSelectedFile = GetItemText(IDC_FILES, selected);
}

void CArrivalScheduleDlg::OnAdd() {
    CObArray* entries = CurrentEntries();
    // Without a remembered file name or a current list, the button does nothing.
    if (m_strSelectedFile.IsEmpty() || !entries) return;
    if (entries->GetSize() > 0) ReadBack();
    auto* entry = new CInTrackScheduleInfo;
    entry->m_nState = CInTrackScheduleInfo::kWaiting;
    entry->m_strFolder = m_strFolder;
    entry->m_strFileName = m_strSelectedFile;
    entry->m_strTimeText = kNoTime;
    // The entry goes to the end of the list, which is why the last page is the one to show
    // afterwards.
    entries->Add(entry);
    ShowLastPage();
}
