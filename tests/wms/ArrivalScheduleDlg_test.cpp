// The in-track's arrival dialog (command 33112): paging five entries at a time, the times typed in
// the rows, the CSV files of the folders chosen, adding and deleting entries, and OK or Cancel on
// the element's timetable.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "view/ViewElementOperation.h"
#include "wms/ArrivalScheduleDlg.h"
#include "wms/GLInTrack.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

using Dlg = CArrivalScheduleDlg;

// The least an element needs to take part as a berth: it can be named, added to the document and
// linked to the in-track, and it reports that it is not steppable.
class Berth : public CGLElement {
public:
    bool IsSteppable() override { return false; }
};

// Reads the row labels in the order of kLabelIds, so index 0 is the top row of the page.
std::vector<std::string> Labels(CDialog& d) {
    std::vector<std::string> labels;
    for (UINT id : Dlg::kLabelIds) labels.emplace_back(d.GetDlgItemText(id).c_str());
    return labels;
}

std::vector<std::string> Items(CDialog& d, UINT id) {
    std::vector<std::string> items;
    for (int i = 0; i < d.GetItemCount(id); ++i) items.emplace_back(d.GetItemText(id, i).c_str());
    return items;
}

// Each test builds an in-track with berths and entries, then drives the dialog from a script while
// it is open and checks the track's timetable after it has closed.
class ArrivalScheduleDlgTest : public ::testing::Test {
protected:
    // The link is entered on both sides under the same connection name, the berth in the track's
    // first set and the track in the berth's second. The dialog's target list shows the berths
    // linked this way.
    Berth* AddBerth(const char* name) {
        auto* berth = new Berth;
        berth->SetDeviceNameEx(name, FALSE);
        doc.AddElement(berth, TRUE);
        track->AddControlLink1("ControlConnect1", berth);
        berth->AddControlLink2("ControlConnect1", track);
        return berth;
    }
    void AddEntries(const char* berth, int count) {
        for (int i = 0; i < count; ++i)
            track->AddScheduleEntry(COleDateTime(1998, 3, 2, 8, i, 0), FormatString("F\\T%d.csv", i + 1), berth);
    }
    // Opens the dialog through the in-track's schedule command.
    void Edit(CHeadlessUiHost::DialogScript script) {
        // The script has to be queued before the command runs, because Run opens the modal dialog
        // and comes back only once the script has closed it.
        host.ScriptModal(std::move(script));
        ASSERT_TRUE(ViewElementOperation::Run(33112, track));
    }
    std::string MakeFolder(const char* name, std::vector<const char*> files) {
        const std::string folder = dir.file(name);
        std::filesystem::create_directories(folder);
        for (const char* f : files) std::ofstream(folder + "/" + f) << "x\n";
        return folder;
    }

    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    // Declared after doc because the initialiser already uses it; members are initialised in the
    // order they are declared.
    CGLInTrack* track = [this] {
        auto* t = new CGLInTrack(0, 0, 0, "IN_TRACK_1", 1, &doc);
        t->SetDeviceNameEx("IN_TRACK_1", FALSE);
        doc.AddElement(t, TRUE);
        return t;
    }();
};

TEST_F(ArrivalScheduleDlgTest, PagesFiveEntriesAtATimeAndAddsTheChosenFilesOfTheLastFolder) {
    AddBerth("B2");
    AddBerth("B1");
    AddEntries("B1", 12);
    const std::string f1 = MakeFolder("F1", {"a.csv", "B.CSV", "c.txt"});
    // A directory whose name ends in .csv must not turn up in the file list, and neither must
    // c.txt.
    std::filesystem::create_directories(f1 + "/sub.csv");
    const std::string f2 = MakeFolder("F2", {"d.Csv"});
    host.AnswerFolder(CString(f1.c_str()));
    host.AnswerFolder(CString(f2.c_str()));
    // Set inside the script and checked afterwards; if the dialog never opened, none of the
    // expectations in the script would run and the test could pass unnoticed.
    bool ran = false;
    Edit([&](CDialog& d) {
        ran = true;
        EXPECT_EQ(d.GetTemplateId(), 287u);
        // The berths sorted, the first one shown.
        EXPECT_EQ(Items(d, Dlg::IDC_TARGET), (std::vector<std::string>{"B1", "B2"}));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TARGET), "B1");
        // Twelve entries at five a page make pages of 5, 5 and 2.
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/3");
        EXPECT_EQ(Labels(d), (std::vector<std::string>{"1番目", "2番目", "3番目", "4番目", "5番目"}));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kTimeIds[1]), "08:01:00");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[1]), "T2.csv");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[1]), "未着車");
        EXPECT_FALSE(d.IsControlEnabled(Dlg::IDC_PREVIOUS));
        // A time that does not read is replaced when the page changes; one that reads is kept.
        EXPECT_TRUE(d.UserSetText(Dlg::kTimeIds[0], "7:99"));
        EXPECT_TRUE(d.UserSetText(Dlg::kTimeIds[1], "9:15"));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_NEXT));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_NEXT));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "3/3");
        EXPECT_EQ(Labels(d), (std::vector<std::string>{"11番目", "12番目", "未定义", "未定义", "未定义"}));
        EXPECT_FALSE(d.IsControlEnabled(Dlg::IDC_NEXT));
        // A click on a disabled control is refused by the host, so the page cannot run past the
        // last one.
        EXPECT_FALSE(d.UserClick(Dlg::IDC_NEXT));
        EXPECT_TRUE(d.IsControlEnabled(Dlg::IDC_PREVIOUS));
        EXPECT_FALSE(d.IsControlEnabled(Dlg::kTimeIds[2]));
        EXPECT_FALSE(d.IsControlEnabled(Dlg::kDeleteIds[2]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[2]), "");
        EXPECT_TRUE(d.UserClick(Dlg::IDC_PREVIOUS));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_PREVIOUS));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kTimeIds[0]), "00:00:00");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kTimeIds[1]), "9:15");

        // The CSV files of both folders, sorted without regard to case; no file is picked yet.
        EXPECT_TRUE(d.UserClick(Dlg::IDC_ADD));
        // A successful add jumps to the page of the new entry. Staying on 1/3 therefore shows that
        // nothing was added, which the page count alone would not, as a thirteenth entry still
        // fits on page 3.
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/3");
        EXPECT_TRUE(d.UserClick(Dlg::IDC_CHOOSE_FOLDER));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_CHOOSE_FOLDER));
        // The second folder adds to the list instead of replacing it.
        EXPECT_EQ(Items(d, Dlg::IDC_FILES), (std::vector<std::string>{"a.csv", "B.CSV", "d.Csv"}));
        EXPECT_TRUE(d.UserSelect(Dlg::IDC_FILES, 0));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_ADD));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "3/3");
        // Two full pages hold ten entries, so the thirteenth sits in the third row, index 2.
        EXPECT_EQ(d.GetDlgItemText(Dlg::kLabelIds[2]), "13番目");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[2]), "a.csv");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kTimeIds[2]), "00:00:00");
        EXPECT_TRUE(d.IsControlEnabled(Dlg::kTimeIds[2]));
        EXPECT_TRUE(d.UserSetText(Dlg::kTimeIds[2], "10:30:00"));
        // OK also takes over the times typed on the page still showing; 10:30:00 was entered
        // without a page change after it.
        EXPECT_TRUE(d.UserClick(IDOK));
    });
    EXPECT_TRUE(ran);
    ASSERT_EQ(host.FolderRequests().size(), 2u);
    EXPECT_EQ(host.FolderRequests()[0].title, "着車トラック情報ファイルがあるフォルダを選択してください");
    // The second folder request starts where the first one ended.
    EXPECT_EQ(host.FolderRequests()[1].initialDir, CString(f1.c_str()));
    ASSERT_EQ(track->GetSchedule("B1")->GetSize(), 13);
    EXPECT_EQ(track->GetEntry("B1", 0)->m_strTimeText, "00:00:00");
    EXPECT_EQ(track->GetEntry("B1", 1)->m_strTimeText, "9:15");
    const CInTrackScheduleInfo* added = track->GetEntry("B1", 12);
    EXPECT_EQ(added->m_strFolder, CString(f2.c_str()));
    EXPECT_EQ(added->m_strFileName, "a.csv");
    EXPECT_EQ(added->m_strTimeText, "10:30:00");
    EXPECT_EQ(added->m_nState, 0);
    // Re-armed: the first entry at its new time.
    ASSERT_NE(track->GetPending("B1"), nullptr);
    EXPECT_EQ(track->GetPending("B1")->m_nIndex, 0);
    EXPECT_EQ(track->GetPending("B1")->m_strTime, "00:00:00");
    EXPECT_EQ(track->GetSchedule("B2")->GetSize(), 0);
}

TEST_F(ArrivalScheduleDlgTest, DeletesTheRowsEntryAndCancelLeavesTheTimetable) {
    AddBerth("B1");
    AddBerth("B2");
    AddEntries("B1", 7);
    AddEntries("B2", 1);
    track->GetEntry("B1", 5)->m_nState = CInTrackScheduleInfo::kFinished;
    track->GetEntry("B1", 6)->m_nState = CInTrackScheduleInfo::kError;
    track->GetEntry("B1", 4)->m_nState = CInTrackScheduleInfo::kArrived;
    // A state outside the known ones shows as an empty text.
    track->GetEntry("B1", 3)->m_nState = 9;
    // Both runs below make the same edits and differ only in the closing button, so any difference
    // in the timetable comes from Cancel or OK.
    auto edits = [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[3]), "");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[4]), "着車中");
        EXPECT_TRUE(d.UserClick(Dlg::IDC_NEXT));
        // Page two starts at index 5, so row 0 shows the sixth entry and row 1 the seventh.
        EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[0]), "終了");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[1]), "事故");
        // Deleting the sixth entry: the seventh moves up, the typed time goes with the old row.
        EXPECT_TRUE(d.UserSetText(Dlg::kTimeIds[1], "11:00:00"));
        EXPECT_TRUE(d.UserClick(Dlg::kDeleteIds[0]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[0]), "T7.csv");
        // The seventh entry shows its stored time from minute 6, not the 11:00:00 typed a moment
        // ago; a delete refills the rows from the entries.
        EXPECT_EQ(d.GetDlgItemText(Dlg::kTimeIds[0]), "08:06:00");
        EXPECT_EQ(Labels(d)[1], "未定义");
        // Six entries are left, so the second page has one used row and the delete button of the
        // next row no longer responds.
        EXPECT_FALSE(d.UserClick(Dlg::kDeleteIds[1]));
        // The other berth: its own page.
        const int b2 = d.FindItemExact(Dlg::IDC_TARGET, "B2");
        // The index is looked up by name, so the step does not depend on where B2 stands in the
        // list.
        EXPECT_TRUE(d.UserSelect(Dlg::IDC_TARGET, b2));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/1");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[0]), "T1.csv");
    };
    Edit([&](CDialog& d) {
        edits(d);
        EXPECT_TRUE(d.UserClick(IDCANCEL));
    });
    // The dialog edits its own copy of the entries, so after Cancel both the deleted entry and the
    // old times are still on the track.
    ASSERT_EQ(track->GetSchedule("B1")->GetSize(), 7);
    EXPECT_EQ(track->GetEntry("B1", 5)->m_strFileName, "T6.csv");
    EXPECT_EQ(track->GetEntry("B1", 6)->m_strTimeText, "08:06:00");

    Edit([&](CDialog& d) {
        edits(d);
        EXPECT_TRUE(d.UserClick(IDOK));
    });
    ASSERT_EQ(track->GetSchedule("B1")->GetSize(), 6);
    EXPECT_EQ(track->GetEntry("B1", 5)->m_strFileName, "T7.csv");
    // Index 5 now holds what was index 6, and its state came along with it.
    EXPECT_EQ(track->GetEntry("B1", 5)->m_nState, CInTrackScheduleInfo::kError);
    // Only the four members the dialog edits are copied back.
    EXPECT_EQ(track->GetEntry("B1", 5)->m_strDateText, "");
    EXPECT_EQ(track->GetSchedule("B2")->GetSize(), 1);
}

TEST_F(ArrivalScheduleDlgTest, WithoutBerthsNothingCanBeAdded) {
    const std::string f = MakeFolder("F", {"a.csv"});
    host.AnswerFolder(CString(f.c_str()));
    Edit([&](CDialog& d) {
        EXPECT_EQ(d.GetItemCount(Dlg::IDC_TARGET), 0);
        // The page count does not fall below one, even with no entries at all.
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/1");
        EXPECT_FALSE(d.IsControlEnabled(Dlg::IDC_NEXT));
        EXPECT_TRUE(d.UserClick(Dlg::IDC_CHOOSE_FOLDER));
        EXPECT_TRUE(d.UserSelect(Dlg::IDC_FILES, 0));
        // The button accepts the click, but with no berth selected there is no timetable to put
        // the entry in, so the first row stays undefined.
        EXPECT_TRUE(d.UserClick(Dlg::IDC_ADD));
        EXPECT_EQ(Labels(d)[0], "未定义");
        EXPECT_TRUE(d.UserClick(IDOK));
    });
    EXPECT_EQ(track->GetScheduleMap().GetCount(), 0);
}

}  // namespace
