// The job manager's property sheet: its rows and pages in order, opening it twice, the command
// pages only with defined parameters, and what applying it takes from the form list and the three
// own pages (request control, successive jobs, worker generation), the reference manager and the
// reference worker. Also the two preset managers' own sheets and the entry palletizing station's
// request.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "JobManagerTestBase.h"
#include "common/GlTestContext.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/GLEntryPalletizeJM.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/JobRequestCtlDlg.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Opens the property sheets of real job managers, changes their pages and checks what OK, Apply
// and Cancel leave in the manager, its workers and the managers that refer to it. The plain and
// entry palletizing managers keep their sheet open after EditProperties returns, so a test fetches
// it with GetPropertySheet and works on it afterwards. The inspection and packing manager runs its
// sheet modally, so the edits are queued as scripts before the call. Further tests follow an entry
// palletizing station's requests to its manager and the manager's drawing. The base fixture
// supplies the document and the recorded message boxes, which add up over a test.
class JobManagerSheetTest : public JobManagerTestBase {
protected:
    // Column 1 of a form row holds the string id of its label; the index is a row of the table,
    // not a form code.
    static CString FormText(const CChoiceTable& forms, int index) { return LoadUiString(UINT(forms[index]->GetAt(1))); }
};

// Lists the captions from the given page to the last one, and nothing when that index is at or
// past the page count. The index must not be negative, so a failed page lookup has to be caught
// before the call.
std::vector<CString> PageCaptions(const CGeneralDialog& sheet, int from) {
    std::vector<CString> captions;
    for (int i = from; i < sheet.GetPageCount(); ++i) captions.push_back(sheet.GetPage(i)->GetCaption());
    return captions;
}

TEST_F(JobManagerSheetTest, TheSheetHoldsTheRowsAndThenTheJobFileAndOwnPagesInOrder) {
    CGLJobManager* jm = AddManager("JM");
    jm->m_strJobRequestGroup = "G1";
    jm->m_strJobRequestGroupRefTM = "REF";
    jm->m_nHelpLevel = 3;
    // This one command must reappear as the whole text of the job command page.
    jm->m_listJobCommands1.AddTail("WAIT,1");
    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "General TaskMaster parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "General TM");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFileLabel[1], "作业文件1 >>");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "运送工具的长度");
    const CGeneralDialogPage4& rows = sheet->m_parameterPage;
    // Takes rows 9 to 14, the end pointer lying one past the last. Parameters 13 and 14 are
    // therefore the request group and the reference manager, the same places that hold "G1" and
    // "REF".
    EXPECT_EQ(std::vector<CString>(rows.m_strParamLabel + 9, rows.m_strParamLabel + 15),
              (std::vector<CString>{"作业区域", "作业类型", "作业工程", "批量处理ID", "作业要求小组", "作业要求组合参照TM"}));
    EXPECT_EQ(rows.m_strParam[13], "G1");
    EXPECT_EQ(rows.m_strParam[14], "REF");
    EXPECT_EQ(rows.m_strParamLabel[1], "帮助的搜索级别");
    // The worker-form list shows the form table with the manager's form chosen.
    EXPECT_EQ(sheet->m_colorFormPage.m_nForm[1], FindChoiceIndex(jm->m_nManForm, jm->m_arrManFormTable));

    // After the fixed pages: the job command page, no command-parameter page, the three own pages.
    const int first = sheet->GetPageIndex(jm->GetSheetBuilder()->GetJobManagerPage1());
    ASSERT_GT(first, 0);
    EXPECT_EQ(PageCaptions(*sheet, first),
              (std::vector<CString>{"命令清单", "要求控制器", "连续作业控制/人数控制", "作业员生成/删除"}));
    // With no command parameter defined, the request controller stands at first + 1 and the other
    // two own pages follow it. The manager must remember the positions they really have.
    EXPECT_EQ(jm->m_nSuccessivePageIndex, first + 2);
    EXPECT_EQ(jm->m_nGenerateWorkerPageIndex, first + 3);
    CJobManagerEXTPage1* files = jm->GetSheetBuilder()->GetJobManagerPage1();
    EXPECT_EQ(files->m_strCurrentFileName, "Job1.dat");
    EXPECT_EQ(files->m_strText, "WAIT,1");

    // A second opening brings the first sheet forward and builds nothing.
    const int pages = sheet->GetPageCount();
    ASSERT_EQ(jm->EditProperties(), 1);
    EXPECT_EQ(jm->GetPropertySheet(), sheet);
    EXPECT_EQ(sheet->GetPageCount(), pages);
    EXPECT_EQ(ui.OpenSheets().size(), 1u);
    EXPECT_EQ(ui.Log().back(), "Sheet \"General TaskMaster parameters\" activated");

    // Cancel ends the sheet and deletes its own pages with it.
    sheet->OnCancelButton();
    EXPECT_EQ(jm->GetPropertySheet(), nullptr);

    // With a row of each command parameter table defined, both pages stand before the own pages.
    jm->m_nParam1Used[0] = 1;
    jm->m_strParam1Name[0] = "@Speed";
    jm->m_nParam2Used[0] = 1;
    jm->m_strParam2Name[0] = "@Mode";
    jm->EditProperties();
    // Cancel ended the earlier sheet, so the old pointer must be replaced before use. The value of
    // first still holds because the new pages come after the job command page.
    sheet = jm->GetPropertySheet();
    EXPECT_EQ(PageCaptions(*sheet, first),
              (std::vector<CString>{"命令清单", "命令参数1", "命令参数2", "要求控制器", "连续作业控制/人数控制",
                                    "作业员生成/删除"}));
}

TEST_F(JobManagerSheetTest, ApplyingTakesTheFormRehomesTheWorkersAndReadsTheRequestControlPage) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // The worker starts with foreign owner and place names, so that finding "JM" in both after the
    // apply can only be the apply's work.
    w->SetOwnerManagerName("OLD");
    w->SetCurrentPlace("SOMEWHERE");
    jm->m_nReserveSizeConnection = 3;
    CJobRequestCtlDlg* page = OpenPage<CJobRequestCtlDlg>(jm);
    ASSERT_NE(page, nullptr);
    // The lists offer the eight ports and show the members.
    EXPECT_EQ(page->GetItemCount(CJobRequestCtlDlg::IDC_GOODS_TEST_PORT), 8);
    EXPECT_EQ(page->GetItemText(CJobRequestCtlDlg::IDC_GOODS_TEST_PORT, 7), "TargetDeviceName8");
    EXPECT_EQ(page->GetCurSel(CJobRequestCtlDlg::IDC_SIZE_SOURCE_PORT), 3);

    CGeneralDialog* sheet = jm->GetPropertySheet();
    // Turns form code 1 into its table row, because the page takes a row. Applying turns the row
    // back into the code, which is why m_nManForm is expected to be 1 whatever the row is.
    const int forklift = FindChoiceIndex(1, jm->m_arrManFormTable);
    // Stops the test if the row is not the forklift, since the checks that follow would then be
    // about some other form.
    ASSERT_EQ(FormText(jm->m_arrManFormTable, forklift), "叉车");
    sheet->m_colorFormPage.m_nForm[1] = forklift;
    page->CheckDlgButton(CJobRequestCtlDlg::IDC_IGNORE_IF_NEXT_HAS_GOODS, 1);
    page->SetCurSel(CJobRequestCtlDlg::IDC_GOODS_TEST_PORT, 2);
    page->CheckDlgButton(CJobRequestCtlDlg::IDC_RESERVE_TEMPORARY, 1);
    page->SetCurSel(CJobRequestCtlDlg::IDC_STORAGE_AREA_PORT, 5);
    page->CheckDlgButton(CJobRequestCtlDlg::IDC_FILTER_BY_DESTINATION, 1);
    ASSERT_EQ(sheet->OnApplyButton(), 1);

    EXPECT_EQ(jm->m_nManForm, 1);
    EXPECT_EQ(w->GetOwnerManagerName(), "JM");
    EXPECT_EQ(w->GetCurrentPlace(), "JM");
    EXPECT_EQ(jm->m_nNextDeviceLoadCheck, 1);
    EXPECT_EQ(jm->m_nLoadedCheckConnection, 2);
    EXPECT_EQ(jm->m_bReserveKarioki, 1);
    EXPECT_EQ(jm->m_nReserveKariokiConnection, 5);
    // The size port was not touched on the page, so the 3 it was opened with has to survive the
    // apply.
    EXPECT_EQ(jm->m_nReserveSizeConnection, 3);
    EXPECT_EQ(jm->m_bFilterByDestination, 1);
    EXPECT_EQ(jm->m_bCaptureNeeded, 1);

    // Swapping the two ticks and applying again on the open sheet must replace the stored flags: 2
    // alone, not 1 + 2 = 3.
    page->CheckDlgButton(CJobRequestCtlDlg::IDC_IGNORE_IF_NEXT_HAS_GOODS, 0);
    page->CheckDlgButton(CJobRequestCtlDlg::IDC_IGNORE_IF_NEXT_EMPTY, 1);
    page->SetCurSel(CJobRequestCtlDlg::IDC_EMPTY_TEST_PORT, 6);
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_nNextDeviceLoadCheck, 2);
    EXPECT_EQ(jm->m_nEmptyCheckConnection, 6);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Applies one open sheet several times, so settings a step does not touch carry over from the step
// before it.
TEST_F(JobManagerSheetTest, TheSuccessiveJobPageSetsCountTimerAndWorkerLimits) {
    CGLJobManager* jm = AddManager("JM");
    jm->m_nMaxWorkerCombos[0] = 2;
    jm->m_nMaxWorkersOfControl[0] = 3;
    CSuccessiveJobCtrlPage* page = OpenPage<CSuccessiveJobCtrlPage>(jm);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsDlgButtonChecked(CSuccessiveJobCtrlPage::IDC_ROW1_ENABLED), 1);
    EXPECT_EQ(page->GetDlgItemInt(CSuccessiveJobCtrlPage::IDC_ROW1_MAX_WORKERS), 3);
    EXPECT_EQ(page->GetDlgItemText(CSuccessiveJobCtrlPage::IDC_CUTOFF_SECONDS).GetLength() > 0, true);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    using P = CSuccessiveJobCtrlPage;
    // The wanted number of boxes is the total since the test began, not the number for one case.
    // Only the count 0 is reported, so the totals run 0, 0, 1, 1.
    struct Case {
        const char* what;
        int limit;
        const char* count;
        int useEnd, useStart;
        int wantCount;
        bool wantLimit;
        size_t wantBoxes;
    };
    // The end timer gets its limit only in the case where the successive limit, the end time and
    // the start count are all on. A count of -1 is stored as it stands and adds no message.
    const Case cases[] = {
        {"limit off: count 1 whatever the edit holds", 0, "5", 1, 0, 1, false, 0},
        {"limit on", 1, "4", 1, 1, 4, true, 0},
        {"limit on with 0: reported and set to 1", 1, "0", 0, 1, 1, false, 1},
        {"end time off", 1, "-1", 0, 1, -1, false, 1},
    };
    for (const Case& c : cases) {
        page->CheckDlgButton(P::IDC_USE_MAX_SUCCESSIVE, c.limit);
        page->SetDlgItemText(P::IDC_MAX_SUCCESSIVE, c.count);
        page->CheckDlgButton(P::IDC_USE_CUTOFF, c.useEnd);
        page->CheckDlgButton(P::IDC_USE_START_REQUEST_COUNT, c.useStart);
        page->SetDlgItemText(P::IDC_CUTOFF_SECONDS, "30");
        ASSERT_EQ(sheet->OnApplyButton(), 1) << c.what;
        EXPECT_EQ(jm->m_nContinuousJobCount, c.wantCount) << c.what;
        EXPECT_EQ(bool(jm->m_timerEndTime.m_bHasLimit), c.wantLimit) << c.what;
        EXPECT_EQ(ui.MessageBoxes().size(), c.wantBoxes) << c.what;
    }
    EXPECT_EQ(ui.MessageBoxes()[0].text, "连续作业数是1以上的整数。当前设定为1。");
    // The last case applied with the end time unticked, and the 30 seconds typed are stored all
    // the same.
    EXPECT_FLOAT_EQ(jm->m_fEndTime, 30.0f);

    // Normal count option drops the two combination checks; the release and worker settings follow.
    page->CheckDlgButton(P::IDC_PREFER_LAST_COMBINATION, 1);
    // The previous radio is cleared by hand before the new one is set, so that one choice of the
    // group remains when the page is read.
    page->CheckDlgButton(P::IDC_TAKE_IN_ORDER, 0);
    page->CheckDlgButton(P::IDC_TAKE_BY_GROUP, 1);
    page->CheckDlgButton(P::IDC_RELEASE_NORMAL, 0);
    page->CheckDlgButton(P::IDC_NO_RELEASE, 1);
    page->CheckDlgButton(P::IDC_RELEASE_DELAY, 1);
    page->SetDlgItemText(P::IDC_RELEASE_DELAY_SECONDS, "2.5");
    page->SetDlgItemText(P::IDC_MAX_WORKERS, "7");
    // Row 2 is filled by setting its texts, without a click on its check, and is still taken over.
    // Its 5 lies above row 1's 2, so the table stays {2, 5, 0} with the maxima {3, 6, 0}.
    page->SetDlgItemText(P::IDC_ROW2_COMBINATIONS, "5");
    page->SetDlgItemText(P::IDC_ROW2_MAX_WORKERS, "6");
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_bPreferLastCombination, 0);
    EXPECT_EQ(jm->m_nSuccessiveTakeMode, 2);
    EXPECT_EQ(jm->m_nWorkerReleaseMode, 2);
    EXPECT_EQ(jm->m_bWorkerReleaseDelay, 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerReleaseDelay, 2.5f);
    EXPECT_EQ(jm->m_nMaxWorkers, 7);
    EXPECT_EQ(std::vector<int>(jm->m_nMaxWorkerCombos, jm->m_nMaxWorkerCombos + 3), (std::vector<int>{2, 5, 0}));
    EXPECT_EQ(std::vector<int>(jm->m_nMaxWorkersOfControl, jm->m_nMaxWorkersOfControl + 3),
              (std::vector<int>{3, 6, 0}));
}

// Covers both directions of a reference: a manager takes the group of the one it names, and passes
// its own on to the managers naming it.
TEST_F(JobManagerSheetTest, TheReferenceManagerGivesItsGroupAndReferringManagersTakeThisOne) {
    CGLJobManager* a = AddManager("A");
    CGLJobManager* b = AddManager("B");
    CGLJobManager* c = AddManager("C");
    // The conveyor puts the name "C1" in the document without being a job manager, so the
    // reference must fail by type and not merely because the name is unknown.
    auto* conveyor = new CGLConveyer;
    conveyor->SetDeviceNameEx("C1", FALSE);
    doc.AddElement(conveyor, TRUE);
    b->m_strJobRequestGroupRefTM = "A";
    c->m_strJobRequestGroupRefTM = "B";
    b->m_strJobRequestGroup = "OLD";

    // A names a conveyor: reported, A keeps its group; B and, through B, C take A's group.
    a->m_strJobRequestGroupRefTM = "C1";
    a->m_strJobRequestGroup = "GA";
    a->EditProperties();
    // C names B and not A, so its "GA" proves that the group travels on past the first referring
    // manager. B's "OLD" is overwritten on the way.
    ASSERT_EQ(a->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"不存在作业要求组合参照TM:C1。 "}));
    EXPECT_EQ(a->m_strJobRequestGroup, "GA");
    EXPECT_EQ(b->m_strJobRequestGroup, "GA");
    EXPECT_EQ(c->m_strJobRequestGroup, "GA");

    // A job manager named as reference gives its group.
    b->m_strJobRequestGroupRefTM.Empty();
    b->m_strJobRequestGroup = "GB";
    b->EditProperties();
    b->GetPropertySheet()->m_parameterPage.m_strParam[14] = "A";
    ASSERT_EQ(b->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(b->m_strJobRequestGroup, "GA");
    // The single box is the one from A's bad reference; B's valid one adds none.
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
}

// Follows one reference name from the time when no such worker exists to the time when it does, on
// the same open page.
TEST_F(JobManagerSheetTest, AReferenceWorkerOverridesTheEditedSettingsAtEveryApply) {
    CGLJobManager* jm = AddManager("JM");
    CGenerateWorkerPage* page = OpenPage<CGenerateWorkerPage>(jm);
    ASSERT_NE(page, nullptr);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    using G = CGenerateWorkerPage;
    // A figure file whose extension is not exactly "3ds" is named but not loaded.
    ui.AnswerFile(CString(scratch.file("figure.3DS").c_str()));
    page->OnCommand(G::IDC_BROWSE_MODEL);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Invalid file name."}));
    EXPECT_EQ(page->m_strModelFile, CString(scratch.file("figure.3DS").c_str()));
    EXPECT_EQ(jm->m_pWorker3dsGraphic, nullptr);
    // No worker is called "X" yet. The apply still succeeds, reports the name and stores the
    // values typed on the page.
    page->SetDlgItemText(G::IDC_REFERENCE_WORKER, "X");
    page->SetDlgItemText(G::IDC_WALK_SPEED, "1.25");
    page->SetDlgItemText(G::IDC_GENERATED_NAME, "P_010");
    page->CheckDlgButton(G::IDC_AUTO_GENERATE, 1);
    page->SetDlgItemText(G::IDC_SCALE_Y, "750");
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Invalid file name.", "不存在参照作业员:X 。"}));
    EXPECT_FLOAT_EQ(jm->m_fWorkerWalkSpeed, float(doc.SpeedFromDisplayUnit(1.25f))) << "the page's values stay";
    EXPECT_EQ(jm->m_strGeneratedWorkerName, "P_010");
    EXPECT_EQ(jm->m_bAutoGenerateWorkers, 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerScaleY, 750.0f);

    // The worker joins the document after the page was opened and applied, so the name must be
    // looked up afresh at the next apply.
    auto* x = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "X", ++number, &doc);
    doc.AddElement(x, TRUE);
    x->SetSpeed(0.75f);
    x->SetPickTime(4.0f);
    // The second round types "2" again over the worker's speed that the first apply put on the
    // page. It shows that the override is repeated and not done just once.
    for (int round = 0; round < 2; ++round) {
        page->SetDlgItemText(G::IDC_WALK_SPEED, "2");
        ASSERT_EQ(sheet->OnApplyButton(), 1);
        EXPECT_FLOAT_EQ(jm->m_fWorkerWalkSpeed, 0.75f) << round;
        EXPECT_FLOAT_EQ(jm->m_fWorkerTakeTime, 4.0f) << round;
        // Compared as a number and not as text, so the check does not depend on how many digits
        // the page prints.
        EXPECT_FLOAT_EQ(float(atof(page->GetDlgItemText(G::IDC_WALK_SPEED).c_str())),
                        float(doc.SpeedToDisplayUnit(0.75f)))
            << "the page shows the worker's settings";
    }
    EXPECT_EQ(ui.MessageBoxes().size(), 2u) << "the reference worker found draws no message";
    EXPECT_EQ(jm->m_strReferenceWorkerName, "X");
}

// This manager has a sheet of its own kind: it shares the job command page but does not carry the
// request controller page.
TEST_F(JobManagerSheetTest, TheEntryPalletizingSheetKeepsTheFormChosenOnIt) {
    auto* jm = new CGLEntryPalletizeJM;
    jm->SetDeviceNameEx("EPJM", FALSE);
    doc.AddElement(jm, TRUE);
    ASSERT_EQ(jm->EditProperties(), 1);
    CGeneralDialog* sheet = jm->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "job manager parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Job Manager");
    EXPECT_EQ(sheet->m_generalPage.m_strCodeLabel, "作业员号");
    // Takes labels 1 to 3, the three job files.
    EXPECT_EQ(std::vector<CString>(sheet->m_generalPage.m_strCommandFileLabel + 1,
                                   sheet->m_generalPage.m_strCommandFileLabel + 4),
              (std::vector<CString>{"作业文件1 >>", "作业文件2 >>", "作业文件3 >>"}));
    std::vector<CString> forms;
    for (const CString& item : sheet->m_colorFormPage.m_formItems) forms.push_back(item);
    EXPECT_EQ(forms, (std::vector<CString>{"简易", "叉车", "厂内叉车", "高位叉车", "拣货叉车"}));
    EXPECT_NE(sheet->GetPageIndex(jm->GetSheetBuilder()->GetJobManagerPage1()), -1);
    EXPECT_EQ(FindSheetPage<CJobRequestCtlDlg>(sheet), nullptr);

    // Row 1 of the form list is "叉车", and its code is 1 as well, so row and code need no
    // conversion here.
    sheet->m_colorFormPage.m_nForm[1] = 1;
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(jm->m_nManForm, 1);
    // Unlike Apply, OK also ends the sheet, so the manager must no longer point at it.
    EXPECT_EQ(jm->GetPropertySheet(), nullptr);
}

TEST_F(JobManagerSheetTest, TheInspectionAndPackingSheetReadsTheTimeTableOnOk) {
    auto* jm = new CGLKenpinKonpouJM;
    jm->SetDeviceNameEx("KENPIN", FALSE);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // Owner name and job manager name are stored separately, and OK has to replace both.
    w->SetOwnerManagerName("OLD");
    w->SetJobManagerName("OLD");
    const std::string path = scratch.file("Times.dat");
    // The stream closes at the end of the statement, so the table is complete before OK reads it.
    std::ofstream(path) << "T1,a,b,2.5,0\n";

    ui.ScriptModalSheet([](CPropertySheet&) {});  // cancelled: nothing read
    // The scripts are used up in order: the first belongs to the EditProperties call that returns
    // 0, this one to the call that returns 1. It captures by reference, which holds because it
    // runs inside that call, while path and jm still exist.
    ui.ScriptModalSheet([&](CPropertySheet& s) {
        auto& sheet = static_cast<CGeneralDialog&>(s);
        EXPECT_EQ(sheet.GetTitle(), "KenpinKonpou TaskMaster parameters");
        EXPECT_EQ(sheet.m_generalPage.m_strClass, "Kenpin TM");
        EXPECT_EQ(sheet.m_generalPage.m_strDataFile, "KenpinKonpou.dat");
        EXPECT_EQ(sheet.m_parameterPage.m_strParamLabel[12], "批量处理ID");
        // The sheet proposes its standard data file; pointing it at the scratch table decides what
        // OK loads.
        sheet.m_generalPage.m_strDataFile = path.c_str();
        sheet.m_colorFormPage.m_nForm[1] = FindChoiceIndex(1, jm->m_arrManFormTable);
        sheet.PressOK();
    });
    EXPECT_EQ(jm->EditProperties(), 0);
    EXPECT_FALSE(jm->IsTimeTableLoaded());
    EXPECT_EQ(jm->EditProperties(), 1);
    EXPECT_TRUE(jm->IsTimeTableLoaded());
    // The row for "T1" gives 2.5 per piece, so eight pieces take 2.5 * 8 = 20.
    EXPECT_FLOAT_EQ(jm->QueryJobTime("T1", 8), 20.0f);
    EXPECT_EQ(jm->m_nManForm, 1);
    EXPECT_EQ(w->GetOwnerManagerName(), "KENPIN");
    EXPECT_EQ(w->GetJobManagerName(), "KENPIN");
    EXPECT_EQ(jm->m_bCaptureNeeded, 1);
}

TEST_F(JobManagerSheetTest, AnEntryPalletizingStationAsksForItsNextPalletOncePerPallet) {
    auto* jm = new CGLEntryPalletizeJM;
    jm->SetDeviceNameEx("EPJM", FALSE);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    // With one command in the list, the worker given the job must end up with exactly one
    // instruction.
    jm->m_listJobCommands1.AddTail("WAIT,1");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    auto* station = new CGLEntryPalletizeStation;
    station->SetDeviceNameEx("ENTRY_PALLETIZE_STATION_04", FALSE);
    doc.AddElement(station, TRUE);
    station->AddControlLink1("JobRequestConnect1", jm);

    // A return of 1 marks a step that made a request. W1 is idle, so the request goes to it at
    // once and nothing is left waiting.
    EXPECT_EQ(station->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_EQ(jm->m_strTargetDeviceName1, "ENTRY_PALLETIZE_STATION_04");
    EXPECT_EQ(w->GetInstructions().GetCount(), 1);
    // Asked once: the next steps ask nothing until a pallet has come and its boxes are finished.
    EXPECT_EQ(station->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0);
    // A conveyor serves as the pallet here; the station accepts it as its load.
    auto* pallet = new CGLConveyer;
    pallet->SetDeviceNameEx("P1", FALSE);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    EXPECT_EQ(station->UpdateStep(0.1f, FALSE, nullptr), 0);
    // Finishing the boxes is not enough: the step still returns 0 until a next device is set, and
    // only then is the next pallet asked for.
    station->EndPalletizing();
    EXPECT_EQ(station->UpdateStep(0.1f, FALSE, nullptr), 0) << "no next device to pass the pallet to";
    auto* next = new CGLConveyer;
    next->SetDeviceNameEx("NEXT", FALSE);
    doc.AddElement(next, TRUE);
    station->SetNextDevice(next);
    EXPECT_EQ(station->UpdateStep(0.1f, FALSE, nullptr), 1);
    // W1 is still busy with the first request, so the second stays in the manager's list.
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 1) << "no idle worker: the request waits";
}

// Seen from the side, the entry palletizing manager (height 1 m) carries its half-size copy 0.2 m
// above its body, in colour 1.
TEST(EntryPalletizeJMDraw, TheHalfSizeCopyStandsAboveTheBodyInColourOne) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    CGLEntryPalletizeJM jm;
    jm.SetColor1(1.0f, 0.0f, 0.0f);
    // The scene is drawn twice, for the geometry and for the pixels, so the view is rebuilt on
    // each call. It spans 4 m in height with y = 0 in the middle, which puts a height y at (2 + y)
    // metres above the lower edge.
    auto draw = [&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        jm.Draw(nullptr, 0, 1);
    };
    // Starts below the window's lower edge at 0, so a drawing that yields no vertices fails the
    // comparison.
    float highest = -1.0f;
    for (const FeedbackPrimitive& p : CaptureFeedback(draw))
        for (const auto& v : p.vertices) highest = std::max(highest, v[1]);
    const double pixelsPerMetre = GlTestContext::kHeight / 4.0;
    // The copy's top lies at 1.7 m, or 3.7 m above the lower edge; with a window 400 pixels high
    // that would be 3.7 * 100 = 370.
    EXPECT_NEAR(highest, (2.0 + 1.7) * pixelsPerMetre, 0.5);  // 1.0 + 0.2 + half of 1.0
    // Feedback mode returns vertices and writes no pixels, so the buffers are cleared and the
    // scene drawn again before colours are read.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    const int x = GlTestContext::kWidth / 2;
    // 0.5 m is the middle of the body, which reaches from 0 to 1.0; 1.45 m is the middle of the
    // copy, from 1.2 to 1.7.
    for (double metres : {0.5, 1.45}) {
        const auto pixel = gl->ReadPixel(x, int((2.0 + metres) * pixelsPerMetre));
        EXPECT_GT(pixel[0], 100) << metres;
        EXPECT_LT(pixel[1], 40) << metres;
    }
    // 1.1 m is halfway between the body's top at 1.0 and the copy's foot at 1.2, so the black
    // background must show there.
    const auto gap = gl->ReadPixel(x, int((2.0 + 1.1) * pixelsPerMetre));
    EXPECT_LT(gap[0], 40) << "nothing between the body and the copy";
    gl->Reset();
}

}  // namespace
