// The pages a job manager's sheet shows beside its rows, driven through the real manager: its job
// files listed with their comments, the successive-job page's controls and the check of its worker
// table on leaving, the worker generation page's units, figure file and colours, and the request
// controller's lists.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/JobRequestCtlDlg.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

using S = CSuccessiveJobCtrlPage;
using G = CGenerateWorkerPage;
using R = CJobRequestCtlDlg;

// Drives three of a job manager's own pages and its job command page through a real sheet, using
// clicks, typed text and queued dialog answers. A test sets the manager's members first, because
// the page takes its shown values from them on opening, then works the controls and reads back the
// page's state. Edits made on a page reach the manager's members when the sheet is applied, so the
// member checks follow OnApplyButton. The document, the recorded user interface and the scratch
// folder come from the base fixture, and message boxes pile up in the recorder throughout a test.
class JobManagerOwnPagesTest : public JobManagerTestBase {
protected:
    // Leaves the active page for the first page of the sheet.
    void Leave(CGLJobManager* jm) { jm->GetPropertySheet()->SetActivePage(0); }
    // Copies exactly three values so that a plain array can be compared with a vector; the pointer
    // must lead to at least three ints.
    static std::vector<int> Row(const int* values) { return {values[0], values[1], values[2]}; }
};

TEST_F(JobManagerOwnPagesTest, TheJobCommandPageShowsAJobFileWithItsCommentsInPlace) {
    CGLJobManager* jm = AddManager("JM");
    const std::string path = scratch.file("Job1.dat");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadJobFile opens it.
    std::ofstream(path) << "// head\r\n  //indented\r\nWAIT,1\r\nWAIT,2 //at the end\r\n//tail\r\n";
    ASSERT_TRUE(jm->LoadJobFile(1, path.c_str(), jm->m_listJobCommands1));
    CJobManagerEXTPage1* page = OpenPage<CJobManagerEXTPage1>(jm);
    ASSERT_NE(page, nullptr);
    // The listing matches the file except for the two blanks before "//indented"; the comment
    // behind "WAIT,2" keeps its place on the command's line.
    EXPECT_EQ(page->GetDlgItemText(CJobManagerEXTPage1::IDC_LISTING),
              "// head\r\n//indented\r\nWAIT,1\r\nWAIT,2 //at the end\r\n//tail\r\n");
    EXPECT_EQ(page->GetDlgItemText(CJobManagerEXTPage1::IDC_LABEL), "Job  1");
    CGeneralDialog* sheet = jm->GetPropertySheet();
    EXPECT_EQ(sheet->GetPage(sheet->GetPageIndex(page))->GetCaption(), "命令清单");
}

// Runs each table through a manager of its own: open the page, leave it, compare the messages and
// the page's values, then apply and compare the manager's members.
TEST_F(JobManagerOwnPagesTest, LeavingTheSuccessiveJobPageMendsTheWorkerTable) {
    // The combination counts must rise from row to row, and a row that breaks this is cleared
    // together with its maximum. With {2, 6, 4}, row 3's 4 is not above row 2's 6, so {2, 6, 0}
    // remains and the maxima {1, 3, 5} become {1, 3, 0}.
    struct Case {
        const char* what;
        int combos[3], maxima[3];
        const char* typedRow1;  // typed into row 1's combinations after ticking row 1 (null: not)
        std::vector<CString> boxes;
        std::vector<int> wantCombos, wantMaxima;
        // Expected enabling of the row 2 check and the row 3 check after the page is left. In
        // these cases a check is on exactly when the row before it still has a count: {5, 0, 0}
        // gives true for row 2 and false for row 3.
        bool check118, check119;
    } cases[] = {
        {"row 3 not above row 2", {2, 6, 4}, {1, 3, 5}, nullptr,
         {"请设置为：作业员最大数控制 3 的作要求组合数 > 作业员最大数控制 2 的作要求组合数"}, {2, 6, 0}, {1, 3, 0}, true, true},
        {"rows 1 and 2 equal", {5, 5, 0}, {2, 4, 0}, nullptr,
         {"请设置为：作业员最大数控制 2 的作要求组合数 > 作业员最大数控制 1 的作要求组合数"}, {5, 0, 0}, {2, 0, 0}, true, false},
        {"row 2 without row 1", {0, 4, 0}, {0, 2, 0}, nullptr,
         {"没有设定作业员最大数控制 1 就设定了作业员最大数控制 2 。"}, {0, 0, 0}, {0, 0, 0}, false, false},
        {"row 1 ticked with a negative count", {0, 0, 0}, {0, 0, 0}, "-2",
         {"把作业员最大数控制 1 的作要求组合数设定为正整数。"}, {0, 0, 0}, {0, 0, 0}, false, false},
        {"a sound table", {3, 5, 0}, {2, 4, 0}, nullptr, {}, {3, 5, 0}, {2, 4, 0}, true, true},
    };
    for (const Case& c : cases) {
        CGLJobManager* jm = AddManager(c.what);
        // No case edits this limit, so the 9 read back below shows that mending the rows leaves it
        // alone.
        jm->m_nMaxWorkers = 9;
        // The comma joins both assignments into the loop's single statement; with a semicolon
        // there, the second would fall outside the loop, where i no longer exists.
        for (int i = 0; i < 3; ++i) jm->m_nMaxWorkerCombos[i] = c.combos[i], jm->m_nMaxWorkersOfControl[i] = c.maxima[i];
        S* page = OpenPage<S>(jm);
        ASSERT_NE(page, nullptr) << c.what;
        // Needed only where the table starts empty: the tick on row 1 is what opens its edit and
        // the row 2 check. The typed "-2" is then refused on leaving, and the row falls back to
        // zero.
        if (c.typedRow1) {
            ASSERT_TRUE(page->UserClick(S::IDC_ROW1_ENABLED)) << c.what;
            EXPECT_TRUE(page->IsControlEnabled(S::IDC_ROW1_COMBINATIONS)) << c.what;
            EXPECT_TRUE(page->IsControlEnabled(S::IDC_ROW2_ENABLED)) << c.what;
            ASSERT_TRUE(page->UserSetText(S::IDC_ROW1_COMBINATIONS, c.typedRow1)) << c.what;
        }
        // The recorder keeps the boxes of earlier cases, so the count is taken just before leaving
        // and only what comes after it is compared.
        const size_t before = ui.MessageBoxes().size();
        Leave(jm);
        const std::vector<CString> all = BoxTexts();
        EXPECT_EQ(std::vector<CString>(all.begin() + long(before), all.end()), c.boxes) << c.what;
        int workers = 0, combos[3], maxima[3];
        // Reads the page's own values before anything is applied, so a wrong table here points at
        // the check on leaving and not at the transfer to the manager.
        page->GetWorkerLimits(workers, combos, maxima);
        EXPECT_EQ(workers, 9) << c.what;
        EXPECT_EQ(Row(combos), c.wantCombos) << c.what;
        EXPECT_EQ(Row(maxima), c.wantMaxima) << c.what;
        EXPECT_EQ(page->IsControlEnabled(S::IDC_ROW2_ENABLED), c.check118) << c.what;
        EXPECT_EQ(page->IsControlEnabled(S::IDC_ROW3_ENABLED), c.check119) << c.what;
        // Looks only at rows the check has cleared, those that opened with a count and are
        // expected at zero. For {2, 6, 4} that is row 3 alone; the case with typed text opened
        // with zeros and has no such row.
        for (int i = 0; i < 3; ++i)
            if (c.wantCombos[size_t(i)] == 0 && c.combos[i] != 0) {
                const UINT edit = i == 0 ? S::IDC_ROW1_COMBINATIONS : i == 1 ? S::IDC_ROW2_COMBINATIONS : S::IDC_ROW3_COMBINATIONS;
                EXPECT_FALSE(page->IsControlEnabled(edit)) << c.what << " row " << i + 1;
            }
        // Applying hands the mended table to the manager.
        ASSERT_EQ(jm->GetPropertySheet()->OnApplyButton(), 1) << c.what;
        EXPECT_EQ(Row(jm->m_nMaxWorkerCombos), c.wantCombos) << c.what;
        // The manager already holds the applied values, so Cancel merely closes this sheet before
        // the next case opens its own.
        jm->GetPropertySheet()->OnCancelButton();
    }
}

TEST_F(JobManagerOwnPagesTest, TheSuccessiveJobPageEnablesItsControlsByTheChoicesMade) {
    // A page built without a sheet or manager shows the constructor's defaults, before any
    // manager's values replace them.
    S fresh;
    EXPECT_FLOAT_EQ(fresh.m_fCutoffSeconds, 60.0f);
    EXPECT_EQ(fresh.m_nStartRequestCount, 1);

    CGLJobManager* jm = AddManager("JM");
    // Take mode 1 leaves the six sort, tour and first-group radios off. They open with mode 2, set
    // by the click on IDC_TAKE_BY_GROUP, and close again with mode 0.
    jm->m_nSuccessiveTakeMode = 1;
    jm->m_nSuccessiveCountOption = 1;
    jm->m_bPreferLastCombination = 1;
    jm->m_nMaxWorkerCombos[0] = 3;
    jm->m_nMaxWorkerCombos[1] = 5;
    S* page = OpenPage<S>(jm);
    ASSERT_NE(page, nullptr);
    const UINT sortRadios[] = {S::IDC_SORT_ASCENDING, S::IDC_SORT_DESCENDING,  S::IDC_TOUR_ONE_WAY,
                               S::IDC_TOUR_TURN,      S::IDC_FIRST_GROUP_NEXT, S::IDC_FIRST_GROUP_RESET};
    // Gathers the states in the order of the ids given, so one comparison covers a group of
    // controls and a failure prints the whole group.
    auto enabled = [&](std::initializer_list<UINT> ids) {
        std::vector<bool> states;
        for (UINT id : ids) states.push_back(page->IsControlEnabled(id));
        return states;
    };
    for (UINT id : sortRadios) EXPECT_FALSE(page->IsControlEnabled(id)) << id;
    EXPECT_EQ(enabled({S::IDC_PREFER_LAST_COMBINATION, S::IDC_COMBINATION_PER_WORKER}), (std::vector<bool>{true, true}));
    // Rows 1 and 2 in use; row 3's edits are off and its check on (row 2 has a count).
    EXPECT_EQ(enabled({S::IDC_ROW3_COMBINATIONS, S::IDC_ROW3_MAX_WORKERS, S::IDC_ROW3_ENABLED, S::IDC_ROW2_COMBINATIONS}),
              (std::vector<bool>{false, false, true, true}));
    // The successive limit, the start count and the release delay are not in use yet, so their
    // edits are off, and so are the cut-off check and its edit.
    EXPECT_EQ(enabled({S::IDC_MAX_SUCCESSIVE, S::IDC_START_REQUEST_COUNT, S::IDC_USE_CUTOFF, S::IDC_CUTOFF_SECONDS,
                       S::IDC_RELEASE_DELAY_SECONDS}),
              (std::vector<bool>{false, false, false, false, false}));

    page->UserClick(S::IDC_TAKE_BY_GROUP);
    EXPECT_EQ(page->m_nTakeOrder, 2);
    for (UINT id : sortRadios) EXPECT_TRUE(page->IsControlEnabled(id)) << id;
    // "通常" clears the flags and greys the checks, which keep their ticks until the values are shown again.
    page->UserClick(S::IDC_COUNT_NORMAL);
    EXPECT_EQ(page->m_bPreferLastCombination, 0);
    EXPECT_EQ(page->IsDlgButtonChecked(S::IDC_PREFER_LAST_COMBINATION), 1);
    EXPECT_EQ(enabled({S::IDC_PREFER_LAST_COMBINATION, S::IDC_COMBINATION_PER_WORKER}), (std::vector<bool>{false, false}));
    // "组合" takes the shown ticks back in.
    page->UserClick(S::IDC_COUNT_COMBINATION);
    EXPECT_EQ(page->m_bPreferLastCombination, 1);
    page->UserClick(S::IDC_COUNT_NORMAL);
    // The cut-off depends on the start request count: this tick opens the count's edit and the
    // cut-off check, while the cut-off seconds wait for the cut-off's own tick. The clicks below
    // rely on this order.
    page->UserClick(S::IDC_USE_START_REQUEST_COUNT);
    EXPECT_EQ(enabled({S::IDC_START_REQUEST_COUNT, S::IDC_USE_CUTOFF, S::IDC_CUTOFF_SECONDS}),
              (std::vector<bool>{true, true, false}));
    // Values typed and not yet read stay through the clicks that redraw the page.
    ASSERT_TRUE(page->UserSetText(S::IDC_MAX_WORKERS, "9"));
    ASSERT_TRUE(page->UserSetText(S::IDC_ROW1_COMBINATIONS, "4"));
    page->UserClick(S::IDC_USE_CUTOFF);
    page->UserClick(S::IDC_USE_MAX_SUCCESSIVE);
    page->UserClick(S::IDC_RELEASE_DELAY);
    EXPECT_EQ(enabled({S::IDC_CUTOFF_SECONDS, S::IDC_MAX_SUCCESSIVE, S::IDC_RELEASE_DELAY_SECONDS}),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(page->IsDlgButtonChecked(S::IDC_USE_MAX_SUCCESSIVE), 1);
    // Unticking row 2 is one more redraw between the typing and the reading, and the typed 9 and 4
    // must survive it as well.
    page->UserClick(S::IDC_ROW2_ENABLED);
    EXPECT_EQ(page->IsDlgButtonChecked(S::IDC_ROW2_ENABLED), 0);
    EXPECT_EQ(page->GetDlgItemText(S::IDC_MAX_WORKERS), "9");
    EXPECT_EQ(page->GetDlgItemText(S::IDC_ROW1_COMBINATIONS), "4");
    // Unticking row 1 clears it and the rows after it.
    page->UserClick(S::IDC_ROW1_ENABLED);
    int workers = 0, combos[3], maxima[3];
    page->GetWorkerLimits(workers, combos, maxima);
    EXPECT_EQ(Row(combos), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(enabled({S::IDC_ROW1_COMBINATIONS, S::IDC_ROW2_ENABLED, S::IDC_ROW3_ENABLED}),
              (std::vector<bool>{false, false, false}));
    page->UserClick(S::IDC_TAKE_IN_ORDER);
    for (UINT id : sortRadios) EXPECT_FALSE(page->IsControlEnabled(id)) << id;
    // Take mode 0 and count option 0 come from the last radios clicked. The worker rows were
    // emptied from row 1 on, which leaves no row standing without its predecessor, hence no
    // message.
    ASSERT_EQ(jm->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(jm->m_nSuccessiveTakeMode, 0);
    EXPECT_EQ(jm->m_nSuccessiveCountOption, 0);
    EXPECT_EQ(jm->m_bUseStartRequestCount, 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(JobManagerOwnPagesTest, TheWorkerGenerationPageShowsDisplayUnitsAndKeepsScalesAndColours) {
    // The units must be chosen before the page opens, since the texts are converted when the page
    // is filled.
    doc.SetUnitCodes(0, 1, 0);  // mm, min, m/min
    CGLJobManager* jm = AddManager("JM");
    // The members hold metres and seconds. Shown in the chosen units, 1.5 m/s becomes 1.5 * 60 =
    // 90, 30 s becomes 30 / 60 = 0.5 and 2 m becomes 2000; scales and rotations are shown
    // unconverted.
    jm->m_fWorkerWalkSpeed = 1.5f;
    jm->m_fWorkerTakeTime = 30.0f;
    jm->m_fWorkerForkHeight = 2.0f;
    jm->m_fWorkerScaleX = 1.5f;
    jm->m_fWorker3dsRotY = 30.0f;
    const float colours[12] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f, 0.25f};
    // Walks the colour table as one run of twelve floats, three for each of four colours, so entry
    // [1][2] is index 5.
    for (int i = 0; i < 12; ++i) (&jm->m_fWorkerColor[0][0])[i] = colours[i];
    G* page = OpenPage<G>(jm);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDlgItemText(G::IDC_WALK_SPEED), "90");
    EXPECT_EQ(page->GetDlgItemText(G::IDC_PICK_TIME), "0.5");
    EXPECT_EQ(page->GetDlgItemText(G::IDC_FORK_HEIGHT), "2000");
    EXPECT_EQ(page->GetDlgItemText(G::IDC_SCALE_X), "1.5");
    EXPECT_EQ(page->GetDlgItemText(G::IDC_MODEL_ROT_Y), "30");
    EXPECT_EQ(page->GetDlgItemText(G::IDC_SPEED_UNIT1), doc.GetSpeedUnitName());
    EXPECT_EQ(page->GetDlgItemText(G::IDC_TIME_UNIT2), doc.GetTimeUnitName());
    EXPECT_EQ(page->GetDlgItemText(G::IDC_LENGTH_UNIT1), doc.GetLengthUnitName());
    // Each length among the size values shows the unit on its row; scales and rotations show none.
    std::vector<UINT> besideUnits;
    const auto& controls = page->Controls();
    // Compares each control with the one after it, which relies on a unit label directly following
    // its edit in the page's list. Writing i + 1 < size() also keeps an empty list from wrapping
    // below zero.
    for (size_t i = 0; i + 1 < controls.size(); ++i)
        if (controls[i + 1].id >= G::IDC_SIZE_LENGTH_UNIT1 && controls[i + 1].id <= G::IDC_SIZE_LENGTH_UNIT8) {
            besideUnits.push_back(controls[i].id);
            EXPECT_EQ(controls[i + 1].rect.top, controls[i].rect.top + 2);
            EXPECT_EQ(page->GetDlgItemText(controls[i + 1].id), doc.GetLengthUnitName());
        }
    EXPECT_EQ(besideUnits, (std::vector<UINT>{G::IDC_FORK_HEIGHT, G::IDC_LOAD_OFFSET_X, G::IDC_LOAD_OFFSET_Y,
                                              G::IDC_LOAD_OFFSET_Z, G::IDC_AVOID_DISTANCE, G::IDC_MODEL_POS_X,
                                              G::IDC_MODEL_POS_Y, G::IDC_MODEL_POS_Z}));
    float back[12];
    page->GetColors(back);
    EXPECT_EQ(std::vector<float>(back, back + 12), std::vector<float>(colours, colours + 12));
    // The display colour's swatch is drawn in its colour; a click on it stores the choice / 255.
    ControlPicture picture;
    ASSERT_TRUE(page->DrawControl(G::IDC_DISPLAY_COLOR, 10, 10, picture));
    // The display colour is the last triple, 1.0, 0.0, 0.25. The product 0.25 * 255 = 63.75 is cut
    // to 63, not rounded to 64.
    EXPECT_EQ(picture.fills.at(0).color, RGB(255, 0, 63));
    const UiRect swatch = page->GetControl(G::IDC_COLOR2)->rect;
    // The answer has to be queued before the click, because the colour choice is asked for while
    // the click is handled.
    ui.AnswerColor(RGB(51, 102, 255));
    page->OnLButtonDown(swatch.left + 1, swatch.top + 1);
    page->GetColors(back);
    // The second swatch owns floats 3 to 5: 51 / 255 = 0.2, 102 / 255 = 0.4 and 255 / 255 = 1.
    EXPECT_EQ(std::vector<float>(back + 3, back + 6), (std::vector<float>{0.2f, 0.4f, 1.0f}));

    // The way back divides the speed and multiplies the time: 45 m/min is 0.75 m/s and 2 min is
    // 120 s. The untouched fork height must come back from "2000" as 2 m.
    page->SetDlgItemText(G::IDC_WALK_SPEED, "45");
    page->SetDlgItemText(G::IDC_PICK_TIME, "2");
    page->SetDlgItemText(G::IDC_SCALE_X, "2.5");
    ASSERT_EQ(jm->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(jm->m_fWorkerWalkSpeed, 0.75f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerTakeTime, 120.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerForkHeight, 2.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerScaleX, 2.5f);
    EXPECT_FLOAT_EQ(jm->m_fWorker3dsRotY, 30.0f);
    EXPECT_FLOAT_EQ(jm->m_fWorkerColor[1][2], 1.0f);

    // The figure file: a name not ending exactly in "3ds" is kept but not loaded; Cancel changes
    // nothing.
    const CString figure = CString(KORVEX_TEST_DATA_DIR) + "/../../fixtures/test1.3ds";
    // An empty chosen value stands for Cancel. The case that loads a figure comes last, so the two
    // before it still find the manager without a graphic.
    struct Case {
        std::optional<CString> chosen;
        CString file;
        bool message, loaded;
    } cases[] = {{std::nullopt, jm->m_strWorker3dsFile, false, false},
                 {CString("figures/Man.3Ds"), "figures/Man.3Ds", true, false},
                 {figure, figure, false, true}};
    for (const Case& c : cases) {
        const size_t boxes = ui.MessageBoxes().size();
        ui.AnswerFile(c.chosen);
        page->UserClick(G::IDC_BROWSE_MODEL);
        EXPECT_EQ(page->m_strModelFile, c.file);
        EXPECT_EQ(ui.MessageBoxes().size() - boxes, c.message ? 1u : 0u) << c.file;
        if (c.message) {
            EXPECT_EQ(ui.MessageBoxes().back().text, "Invalid file name.");
        }
        // The graphic appears on the manager straight after browsing; no apply stands between the
        // click and this check.
        EXPECT_EQ(jm->m_pWorker3dsGraphic != nullptr, c.loaded) << c.file;
    }
    EXPECT_EQ(ui.FileRequests().back().filter, "data files(*.3ds)|*.3ds|All Files (*.*)|*.*||");
}

TEST_F(JobManagerOwnPagesTest, TheRequestControllerOffersEightPortsAndTakesATypedTextAsNone) {
    CGLJobManager* jm = AddManager("JM");
    // The load check is a pair of flags: 1 ignores a next device that has goods, 2 one that is
    // empty. Starting from 2 ticks only the second box, and ticking the first as well gives 1 + 2
    // = 3.
    jm->m_nNextDeviceLoadCheck = 2;
    R* page = OpenPage<R>(jm);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsDlgButtonChecked(R::IDC_IGNORE_IF_NEXT_HAS_GOODS), 0);
    EXPECT_EQ(page->IsDlgButtonChecked(R::IDC_IGNORE_IF_NEXT_EMPTY), 1);
    const struct {
        UINT list;
        int selection;
    } lists[] = {{R::IDC_STORAGE_AREA_PORT, 0}, {R::IDC_SIZE_SOURCE_PORT, 1}, {R::IDC_GOODS_TEST_PORT, 0},
                 {R::IDC_EMPTY_TEST_PORT, 0}};
    for (const auto& l : lists) {
        std::vector<CString> items;
        for (int i = 0; i < page->GetItemCount(l.list); ++i) items.push_back(page->GetItemText(l.list, i));
        EXPECT_EQ(items, (std::vector<CString>{"TargetDeviceName1", "TargetDeviceName2", "TargetDeviceName3",
                                               "TargetDeviceName4", "TargetDeviceName5", "TargetDeviceName6",
                                               "TargetDeviceName7", "TargetDeviceName8"}))
            << l.list;
        EXPECT_EQ(page->GetCurSel(l.list), l.selection) << l.list;
    }
    page->UserClick(R::IDC_IGNORE_IF_NEXT_HAS_GOODS);
    // The typed text matches none of the eight names, so the list has no selection and -1 is
    // stored. Selections count from zero, so 6 below is "TargetDeviceName7".
    page->UserSetText(R::IDC_GOODS_TEST_PORT, "my own port");
    page->UserSelect(R::IDC_EMPTY_TEST_PORT, 6);
    ASSERT_EQ(jm->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(page->GetIgnoreFlags(), 3);
    EXPECT_EQ(jm->m_nNextDeviceLoadCheck, 3);
    EXPECT_EQ(jm->m_nLoadedCheckConnection, -1);
    EXPECT_EQ(jm->m_nEmptyCheckConnection, 6);
    EXPECT_EQ(jm->m_nReserveSizeConnection, 1);
}

}  // namespace
