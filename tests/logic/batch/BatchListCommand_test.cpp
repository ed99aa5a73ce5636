// The batch operator's batch job command (33186 of its pop-up, run by the document on its current
// element): the folder's batch files, the batch list kept up to date with them or with the
// schedule, and the two batch start dialogs driven as a planner would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BatchDeviceModel.h"
#include "common/ScratchDir.h"
#include "common/WorkingFolder.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/CommandTable.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/BatchListDialog.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/batch/ScheduledBatchDialog.h"

namespace {

// Takes every batch offered.
class Taker : public CGLElement {
public:
    // The paths in the order offered; a test compares the whole list, so a batch offered twice or
    // out of turn shows up.
    std::vector<std::string> offers;
    // Only the path, the second argument, is recorded. The returned 1 accepts the batch, and the
    // tests then expect its entry to be kRunning.
    int ParseCommandCode(CString code, CString path, CString, CString) override {
        offers.push_back(path.str());
        return 1;
    }
};

// One operator in a model whose clock stands at 06:00 on 14 March 2005, with its commands
// registered and itself selected. The constructor makes the folder but does not tell the operator
// of it, so that a test can also run the command with no folder set; the others call UseFolder
// first.
struct CommandModel : BatchModel {
    ScratchDir scratch;
    // Must come after scratch, from which it is initialised. The ending slash matters too, because
    // file names are joined to it directly and the tests expect paths of the form folder + name.
    std::string folder = scratch.file("batches") + "/";
    CGLBatchOperator* op = Add(new CGLBatchOperator, "BATCH_OPERATOR_00001");
    CCommandTable commands;

    CommandModel() {
        std::filesystem::create_directories(folder);
        // These clock values decide which start times are due, and they supply the date that the
        // scheduled dialog puts before a bare time of day.
        doc.SetStartDateTime(COleDateTime(2005, 3, 14, 6, 0, 0));
        doc.ResetClock();
        doc.AddDeviceCommands(commands);
        doc.SelectElement(op);
    }
    // Mostly the files stay empty, since the title alone carries batch, area, picking and
    // terminal; text is needed where the areas are read from the records. An existing file of that
    // name is overwritten.
    void File(const std::string& name, const std::string& text = "") { std::ofstream(folder + name) << text; }
    void Remove(const std::string& name) { std::filesystem::remove(folder + name); }
    void UseFolder() { op->SetBatchFolder(folder.c_str()); }
    bool Run() { return commands.Execute(33186); }
    CGLBatchOperatorInfo* Entry(int n) { return op->GetBatchInfo(n); }
    // File titles in list order, without folder and extension.
    std::vector<CString> Titles() {
        std::vector<CString> titles;
        for (int n = 0; n < op->GetBatchCount(); ++n) titles.push_back(GetPathTitle(Entry(n)->m_strFilePath));
        return titles;
    }
    // A control link is made from both ends under one name: the operator holds the taker as link 1
    // and the taker holds the operator as link 2. Call it before Run, or a started batch has
    // nobody to take it.
    Taker* LinkTaker() {
        auto* taker = Add(new Taker, "TAKER");
        op->AddControlLink1("ControlConnect1", taker);
        taker->AddControlLink2("ControlConnect1", op);
        return taker;
    }
    // Gives the operator a schedule through a linked manager. Here the manager holds link 1 and
    // the operator link 2, the reverse of the taker's link. In the rows, field 1 is the name,
    // fields 3 and 4 are start and end time, and field 6, where there is one, is the title of the
    // batch file.
    void Schedule(const std::vector<std::vector<const char*>>& rows) {
        auto* manager = Add(new CGLBatchDeviceManager, "MANAGER");
        manager->AddControlLink1(CGLBatchDeviceManager::kLinkName, op);
        op->AddControlLink2(CGLBatchDeviceManager::kLinkName, manager);
        CObList list;
        for (const auto& row : rows) {
            auto* texts = new CStringArrayObject;
            for (const char* t : row) texts->m_texts.Add(t);
            list.AddTail(texts);
        }
        op->SetScheduleRows(list);
        // The row objects belong to this helper and end here, so a test must look at the
        // operator's entries and not at the rows.
        DeleteAllObjects(list);
    }
};

using List = CBatchListDialog;
using Scheduled = CScheduledBatchDialog;

// ---- Without a schedule -------------------------------------------------------------------------

TEST(BatchListCommand, TheListFollowsTheFolderInFileNameOrder) {
    CommandModel m;
    // Two of the five names count. "E1K10102" splits into batch 1, area K1, picking 01 and
    // terminal 02; "readme" and "E3" do not have that form, and E4K10102 is no csv file. They are
    // created out of order so that the sorting shows.
    for (const char* name : {"E22K10102.csv", "E1K10102.csv", "readme.csv", "E3.csv", "E4K10102.txt"}) m.File(name);
    m.UseFolder();
    std::vector<CString> shown;
    // The script is queued before the command runs, because Run returns only after the dialog has
    // closed. Each later command that shows a dialog needs a script of its own.
    m.ui.ScriptModal([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "BATCH_OPERATOR_00001");
        for (int r = 0; r < 3; ++r) shown.push_back(d.GetDlgItemText(List::kRowIds[r][List::kFile]));
        EXPECT_EQ(d.GetDlgItemText(List::kRowIds[0][List::kState]), "未指定");
        EXPECT_EQ(d.GetDlgItemText(List::kRowIds[1][List::kBatch]), "22");
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(shown, (std::vector<CString>{"E1K10102", "E22K10102", ""}));
    EXPECT_EQ(m.Titles(), (std::vector<CString>{"E1K10102", "E22K10102"}));
    EXPECT_EQ(m.Entry(0)->m_strFilePath, CString(m.folder.c_str()) + "E1K10102.csv");

    // A deleted file's entry leaves; a new file is appended. An "nn" batch reads its areas.
    m.Remove("E1K10102.csv");
    m.File("E7K10102.csv");
    // The fourth field gives the area: 01, 03, 01 again and then "-9". The expected list is 01,
    // 03, so a repeated area is held once and a field that is no location code adds none.
    m.File("E5nn0102.csv", "a,b,c,01-02-03-04\na,b,c,03-01-01-01\na,b,c,01-05-01-01\na,b,c,-9\n");
    m.ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(m.Run());
    // E22 was already listed and stays in front. E7 was created before E5, yet the new entries
    // come in name order.
    EXPECT_EQ(m.Titles(), (std::vector<CString>{"E22K10102", "E5nn0102", "E7K10102"}));
    std::vector<CString> areas;
    for (const CString& a : m.Entry(1)->GetAreaList()) areas.push_back(a);
    EXPECT_EQ(areas, (std::vector<CString>{"01", "03"}));
    // The folder is known, so the command must not have asked for a file.
    EXPECT_TRUE(m.ui.FileRequests().empty());
}

TEST(BatchListCommand, ARelativeFolderIsTheOneBesideTheModelNotInTheWorkingFolder) {
    CommandModel m;
    // Only the path counts here; no model file is written. Its folder is the scratch folder, so
    // "batches/" has to lead to the batches folder in there.
    m.doc.SetPathName(CString(m.scratch.file("model.emu").c_str()));
    m.File("E1K10102.csv");
    // A folder of the same name where the program works is not listed.
    std::filesystem::create_directories(WorkingFolder() / "batches");
    // A decoy: if the relative name were taken from the working folder, the list would show
    // E9K10102 in place of E1K10102.
    std::ofstream(WorkingFolder() / "batches" / "E9K10102.csv") << "";
    m.op->SetBatchFolder("batches/");
    m.ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(m.Titles(), std::vector<CString>{"E1K10102"});
    EXPECT_TRUE(m.ui.FileRequests().empty());
    // The working folder is not part of the scratch folder, so the decoy has to be removed by
    // hand. The check after it then also proves that the command left nothing there.
    std::filesystem::remove_all(WorkingFolder() / "batches");
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

TEST(BatchListCommand, WithoutAFolderTheCommandAsksForAFileAndKeepsItsFolder) {
    CommandModel m;
    m.File("E1K10102.csv");
    // Cancelled: nothing changes.
    ASSERT_TRUE(m.Run());
    // No answer was queued for the file dialog, which counts as Cancel. The command still reports
    // that it ran.
    ASSERT_EQ(m.ui.FileRequests().size(), 1u);
    EXPECT_EQ(m.ui.FileRequests()[0].defaultExt, "csv");
    EXPECT_EQ(m.ui.FileRequests()[0].fileName, "*.csv");
    EXPECT_EQ(m.op->GetBatchCount(), 0);
    EXPECT_EQ(m.op->GetBatchFolder(), "");
    // The user picks a file, but the operator keeps the folder part, with its ending slash, and
    // lists what is in it.
    m.ui.AnswerFile(CString((m.folder + "E1K10102.csv").c_str()));
    m.ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(m.op->GetBatchFolder(), CString(m.folder.c_str()));
    EXPECT_EQ(m.Titles(), std::vector<CString>{"E1K10102"});
}

TEST(BatchListCommand, TheDialogPagesTicksAndStartsWhatIsDue) {
    CommandModel m;
    // Nine files on pages of eight rows make two pages, with E9 alone on the second. Row indexes
    // start at 0, so kRowIds[1] is row 2 and, on the first page, belongs to E2K10102 and Entry(1).
    for (int n = 1; n <= 9; ++n) m.File(FormatString("E%dK10102.csv", n).str());
    m.UseFolder();
    Taker* taker = m.LinkTaker();
    m.ui.ScriptModal([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(List::IDC_PAGE_LABEL), "1/2");
        // Row 2: a start time typed, then ticked: waiting with that time at once.
        d.UserSetText(List::kRowIds[1][List::kStart], "12:00");
        d.UserClick(List::kRowIds[1][List::kSelect]);
        EXPECT_EQ(d.GetDlgItemText(List::kRowIds[1][List::kState]), "作業待ち");
        // Row 3 ticked without a time, row 4 ticked with a later time typed after the tick.
        d.UserClick(List::kRowIds[2][List::kSelect]);
        d.UserClick(List::kRowIds[3][List::kSelect]);
        d.UserSetText(List::kRowIds[3][List::kStart], "23:00");
        // Turning the page reuses the same controls for other entries. The 23:00 typed after the
        // tick is in no entry through the tick itself, so it has to be stored as the page is left,
        // or it would be gone on the way back.
        d.UserClick(List::IDC_NEXT);
        EXPECT_EQ(d.GetDlgItemText(List::IDC_PAGE_LABEL), "2/2");
        EXPECT_EQ(d.GetDlgItemText(List::kRowIds[0][List::kFile]), "E9K10102");
        for (int r = 1; r < 8; ++r) EXPECT_EQ(d.GetDlgItemText(List::kRowIds[r][List::kFile]), "") << r;
        d.UserClick(List::IDC_PREVIOUS);
        EXPECT_EQ(d.GetDlgItemText(List::kRowIds[3][List::kStart]), "23:00");
        d.UserClick(List::IDC_BATCH_START);
    });
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(m.op->GetStartNow(), 1);
    // At 06:00 only row 3 (no start time) is due; rows 2 and 4 wait for their times.
    EXPECT_EQ(taker->offers, std::vector<std::string>{m.folder + "E3K10102.csv"});
    EXPECT_EQ(m.Entry(1)->m_nStatus, CGLBatchOperatorInfo::kWaiting);
    EXPECT_EQ(m.Entry(1)->m_strStartTime, "12:00");
    EXPECT_EQ(m.Entry(2)->m_nStatus, CGLBatchOperatorInfo::kRunning);
    EXPECT_EQ(m.Entry(3)->m_strStartTime, "23:00");
    // Row 1 was never ticked, so starting leaves it alone.
    EXPECT_EQ(m.Entry(0)->m_nStatus, CGLBatchOperatorInfo::kUnspecified);
}

TEST(BatchListCommand, CancelKeepsWhatTheCheckBoxesDidAndStartsNothing) {
    CommandModel m;
    for (const char* name : {"E1K10102.csv", "E2K10102.csv"}) m.File(name);
    m.UseFolder();
    Taker* taker = m.LinkTaker();
    m.ui.ScriptModal([](CDialog& d) {
        // The time comes before the tick, because the tick is what writes both the waiting state
        // and the time into the entry. Cancel does not undo that; it only holds back the start.
        d.UserSetText(List::kRowIds[1][List::kStart], "12:00");
        d.UserClick(List::kRowIds[1][List::kSelect]);
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(m.Entry(1)->m_nStatus, CGLBatchOperatorInfo::kWaiting);
    EXPECT_EQ(m.Entry(1)->m_strStartTime, "12:00");
    EXPECT_EQ(m.op->GetStartNow(), 0);
    EXPECT_TRUE(taker->offers.empty());
    // Without an operator no dialog is shown, and -1 tells this apart from IDOK and IDCANCEL.
    CBatchListDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), -1);
}

// ---- With a schedule ----------------------------------------------------------------------------

TEST(BatchListCommand, AScheduleMakesOneEntryPerRowNamedAfterItAndFindsItsFile) {
    CommandModel m;
    for (const char* name : {"E1K10102.csv", "E2K10102.csv"}) m.File(name);
    m.UseFolder();
    // Rows of nine fields name a batch file in field 6, rows of six name none. E1K10102 is in the
    // folder; E9K10102 is not, so the second entry keeps its times but has an empty path.
    m.Schedule({{"R1", "OP1", "m", "03/14/2005 08:00", "03/14/2005 09:00", "x", "E1K10102", "y", "z"},
                {"R2", "OP1", "m", "03/14/2005 09:00", "03/14/2005 10:00", "x", "E9K10102", "y", "z"},
                {"R3", "OP2", "m", "10:00", "11:00", "x"},
                {"R4", "OP1", "m", "11:00", "12:00", "x"}});
    m.ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(m.Run());
    ASSERT_EQ(m.op->GetBatchCount(), 4);
    std::vector<CString> names;
    for (int n = 0; n < 4; ++n) names.push_back(m.Entry(n)->m_strScheduleName);
    // A name used by several rows gets a number counted in row order, even with another name
    // between them: OP1 gives OP1-1, OP1-2 and OP1-3. OP2 occurs once and stays as it is.
    EXPECT_EQ(names, (std::vector<CString>{"OP1-1", "OP1-2", "OP2", "OP1-3"}));
    EXPECT_EQ(m.Entry(0)->m_strFilePath, CString(m.folder.c_str()) + "E1K10102.csv");
    EXPECT_EQ(m.Entry(0)->m_strBatchNo + m.Entry(0)->m_strAreaNo + m.Entry(0)->m_strPicking + m.Entry(0)->m_strTerminal,
              "1K10102");
    EXPECT_EQ(m.Entry(1)->m_strFilePath, "");
    EXPECT_EQ(m.Entry(1)->m_strStartTime + "|" + m.Entry(1)->m_strEndTime, "03/14/2005 09:00|03/14/2005 10:00");
    // The file entries are a list apart from the batch entries. It holds both files of the folder,
    // including E2K10102, which no row names.
    EXPECT_EQ(m.op->GetFileEntryList().GetCount(), 2);

    // A file deleted later empties that entry's file fields; the entry stays.
    m.Remove("E1K10102.csv");
    m.ui.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    ASSERT_TRUE(m.Run());
    ASSERT_EQ(m.op->GetBatchCount(), 4);
    EXPECT_EQ(m.Entry(0)->m_strFilePath + m.Entry(0)->m_strBatchNo, "");
    EXPECT_EQ(m.Entry(0)->m_strScheduleName, "OP1-1");
    EXPECT_EQ(m.op->GetFileEntryList().GetCount(), 1);

    // After the reset the first command asks for the folder; Cancel ends it without a change.
    m.op->Reset();
    ASSERT_TRUE(m.Run());
    // The count covers the whole test, so the two commands before the reset asked for nothing.
    EXPECT_EQ(m.ui.FileRequests().size(), 1u);
    EXPECT_EQ(m.op->GetBatchCount(), 0);
}

TEST(BatchListCommand, AScheduleRowOfAnotherSizeEndsTheCommandWithBothListsEmpty) {
    CommandModel m;
    m.File("E1K10102.csv");
    m.UseFolder();
    // The first row has six fields and would do by itself; the second has seven. One bad row is
    // enough to drop the entries of the good one and the file list, although the folder holds a
    // usable file.
    m.Schedule({{"R1", "OP1", "m", "08:00", "09:00", "x"}, {"R2", "OP1", "m", "08:00", "09:00", "x", "y"}});
    ASSERT_TRUE(m.Run());
    EXPECT_EQ(m.op->GetBatchCount(), 0);
    EXPECT_TRUE(m.op->GetFileEntryList().IsEmpty());
    // Find gives a negative value when the text is absent, so each log line must be without
    // "Modal".
    for (const CString& line : m.ui.Log()) EXPECT_LT(line.Find("Modal"), 0) << line;  // no dialog shown
}

// ---- The scheduled batch start dialog -----------------------------------------------------------

struct ScheduledDialogModel : CommandModel {
    // The dialog gets pointers to these two lists: the batches to start, and the files that can be
    // chosen for them. The model owns the entries of both.
    CObList batches, files;

    ScheduledDialogModel() {
        // These files do not exist on disk. The dialog works from the entries, so parsing the
        // title is enough: "E2nn0304" gives batch 2, area nn, picking 03 and terminal 04.
        for (const char* path : {"d/E1K10102.csv", "d/E2nn0304.csv"}) {
            CString batchNo, area, picking, terminal;
            ParseBatchFileTitle(path, batchNo, area, picking, terminal);
            auto* file = new CGLBatchOperatorInfo(path, batchNo, area, picking, terminal);
            files.AddTail(file);
        }
        CStringList areas;
        areas.AddTail("01");
        areas.AddTail("03");
        // The tail is the "nn" file, whose title names no single area; its areas are set by hand
        // as there are no records to read.
        static_cast<CGLBatchOperatorInfo*>(files.GetTail())->SetAreaList(areas);
    }
    ~ScheduledDialogModel() {
        DeleteAllObjects(batches);
        DeleteAllObjects(files);
    }
    // Adds an entry with no file assigned. The list keeps ownership, so the caller may read
    // through the pointer but must not delete it.
    CGLBatchOperatorInfo* Batch(const char* name, const char* start, int status = 0) {
        auto* entry = new CGLBatchOperatorInfo;
        entry->m_strScheduleName = name;
        entry->m_strStartTime = start;
        entry->m_nStatus = status;
        batches.AddTail(entry);
        return entry;
    }
    // Opens the dialog directly, without the command, the operator or a schedule, and returns
    // DoModal's result. The script runs inside DoModal, so it may refer to the test's locals.
    int Show(std::function<void(CDialog&)> script) {
        ui.ScriptModal(std::move(script));
        CScheduledBatchDialog dialog;
        return dialog.DoModal(&batches, &files, &doc);
    }
};

TEST(ScheduledBatchDialog, AFileChoiceBringsItsFieldsAndTheTickMakesTheBatchWait) {
    ScheduledDialogModel m;
    CGLBatchOperatorInfo* entry = m.Batch("OP1", "");
    CGLBatchOperatorInfo* running = m.Batch("OP2", "", CGLBatchOperatorInfo::kRunning);
    running->m_strFilePath = "d/E1K10102.csv";
    const int result = m.Show([&](CDialog& d) {
        const UINT file = Scheduled::kRowIds[0][Scheduled::kFile], select = Scheduled::kRowIds[0][Scheduled::kSelect];
        // Three items are "未指定" and the two files, so item n is file n counted from 1. A failing
        // ASSERT leaves only this script, not the test around it.
        ASSERT_EQ(d.GetItemCount(file), 3);
        EXPECT_EQ(d.GetItemText(file, 0), "未指定");
        EXPECT_EQ(d.GetItemText(file, 2), "E2nn0304");
        // An entry without a file cannot be ticked; choosing one below is what makes the tick
        // possible.
        EXPECT_FALSE(d.IsControlEnabled(select));
        ASSERT_TRUE(d.UserSelect(file, 2));
        EXPECT_EQ(entry->m_strFilePath + "|" + entry->m_strBatchNo + entry->m_strAreaNo + entry->m_strPicking +
                      entry->m_strTerminal,
                  "d/E2nn0304.csv|2nn0304");
        // The choice brings the file's area list along as well, here 01 and 03, and not just the
        // four title fields.
        EXPECT_EQ(entry->GetAreaList().GetCount(), 2);
        EXPECT_EQ(d.GetDlgItemText(Scheduled::kRowIds[0][Scheduled::kArea]), "nn");
        ASSERT_TRUE(d.UserClick(select));
        EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kWaiting);
        EXPECT_EQ(d.GetDlgItemText(Scheduled::kRowIds[0][Scheduled::kState]), "作業待ち");
        // "未指定" takes it all back.
        ASSERT_TRUE(d.UserSelect(file, 0));
        EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kUnspecified);
        EXPECT_EQ(entry->m_strFilePath + entry->m_strBatchNo + entry->m_strTerminal, "");
        EXPECT_TRUE(entry->GetAreaList().IsEmpty());
        // A running entry cannot be re-assigned or unticked.
        EXPECT_EQ(d.GetCurSel(Scheduled::kRowIds[1][Scheduled::kFile]), 1);
        EXPECT_FALSE(d.IsControlEnabled(Scheduled::kRowIds[1][Scheduled::kFile]));
        EXPECT_FALSE(d.IsControlEnabled(Scheduled::kRowIds[1][Scheduled::kSelect]));
        EXPECT_EQ(d.IsDlgButtonChecked(Scheduled::kRowIds[1][Scheduled::kSelect]), 1);
        d.UserClick(IDCANCEL);
    });
    // The changes checked in the script were made in the entries at once, before the dialog was
    // closed.
    EXPECT_EQ(result, IDCANCEL);
    CScheduledBatchDialog dialog;
    // Both lists are required; if either is null the result is -1 and no script is needed.
    EXPECT_EQ(dialog.DoModal(&m.batches, nullptr, &m.doc), -1);
    EXPECT_EQ(dialog.DoModal(nullptr, &m.files, &m.doc), -1);
}

TEST(ScheduledBatchDialog, TimesOfDayGetTheSimulatedDateWhenTheDialogClosesByEitherButton) {
    // A fresh model for each button, since closing the dialog changes the entries.
    for (UINT button : {UINT(IDCANCEL), UINT(Scheduled::IDC_BATCH_START)}) {
        ScheduledDialogModel m;
        CGLBatchOperatorInfo* a = m.Batch("A", "");
        CGLBatchOperatorInfo* b = m.Batch("B", "12/01/2005 09:45");
        CGLBatchOperatorInfo* c = m.Batch("C", "");
        const int result = m.Show([&](CDialog& d) {
            // The three entries cover the cases: "09:45" gets the model's date and becomes
            // "03/14/2005 09:45", B already has a date and keeps it, and "9:7x" is no time, so it
            // stays as typed and is reported.
            d.UserSetText(Scheduled::kRowIds[0][Scheduled::kStart], "09:45");
            d.UserClick(Scheduled::kRowIds[0][Scheduled::kStartValid]);  // off
            d.UserSetText(Scheduled::kRowIds[2][Scheduled::kStart], "9:7x");
            d.UserClick(button);
        });
        EXPECT_EQ(result, button == IDCANCEL ? IDCANCEL : IDOK);
        EXPECT_EQ(a->m_strStartTime, "03/14/2005 09:45");
        // Switching the start time off does not keep it from getting its date.
        EXPECT_EQ(a->m_bStartTimeEnabled, 0);
        EXPECT_EQ(b->m_strStartTime, "12/01/2005 09:45");
        EXPECT_EQ(c->m_strStartTime, "9:7x");
        // One message for C alone; the empty end times of all three entries raise none.
        ASSERT_EQ(m.ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(m.ui.MessageBoxes()[0].text, "开始时间或结束时间格式错误。 9:7x");
    }
}

TEST(ScheduledBatchDialog, AStartTimeTypedOnOnePageSurvivesPaging) {
    ScheduledDialogModel m;
    // This dialog has ten rows a page, so OP10, the eleventh entry, opens the second page and the
    // rows below it are empty and disabled.
    for (int n = 0; n < 11; ++n) m.Batch(FormatString("OP%d", n).c_str(), "");
    m.Show([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(Scheduled::IDC_PAGE_LABEL), "1/2");
        d.UserSetText(Scheduled::kRowIds[0][Scheduled::kStart], "03/15/2005 10:00");
        d.UserClick(Scheduled::kRowIds[0][Scheduled::kStartValid]);
        d.UserClick(Scheduled::IDC_NEXT);
        EXPECT_EQ(d.GetDlgItemText(Scheduled::kRowIds[0][Scheduled::kProcess]), "OP10");
        EXPECT_EQ(d.GetDlgItemText(Scheduled::kRowIds[1][Scheduled::kProcess]), "");
        EXPECT_FALSE(d.IsControlEnabled(Scheduled::kRowIds[1][Scheduled::kFile]));
        d.UserClick(Scheduled::IDC_PREVIOUS);
        EXPECT_EQ(d.GetDlgItemText(Scheduled::kRowIds[0][Scheduled::kStart]), "03/15/2005 10:00");
        // The switch is on at first and one click turned it off; that state has to survive paging
        // just as the text does.
        EXPECT_EQ(d.IsDlgButtonChecked(Scheduled::kRowIds[0][Scheduled::kStartValid]), 0);
        d.UserClick(IDCANCEL);
    });
    EXPECT_TRUE(m.ui.MessageBoxes().empty());
}

TEST(BatchListCommand, WithAScheduleTheScheduledDialogStartsTheTickedBatches) {
    CommandModel m;
    m.File("E1K10102.csv");
    m.UseFolder();
    Taker* taker = m.LinkTaker();
    // With both times empty the batch is due at once. Field 6 names the file, so the dialog opens
    // with it already chosen and the row can be ticked straight away.
    m.Schedule({{"R1", "OP1", "m", "", "", "x", "E1K10102", "y", "z"}});
    m.ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "批处理开始作业对话框");
        EXPECT_EQ(d.GetCurSel(Scheduled::kRowIds[0][Scheduled::kFile]), 1);
        d.UserClick(Scheduled::kRowIds[0][Scheduled::kSelect]);
        d.UserClick(Scheduled::IDC_BATCH_START);
    });
    ASSERT_TRUE(m.Run());
    // The taker gets the full path, although the schedule held only the title.
    EXPECT_EQ(taker->offers, std::vector<std::string>{m.folder + "E1K10102.csv"});
    EXPECT_EQ(m.Entry(0)->m_nStatus, CGLBatchOperatorInfo::kRunning);
}

} // namespace
