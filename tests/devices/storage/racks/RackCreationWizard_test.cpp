// The rack creation wizard driven as a planner drives it (headless): its pages and their checks,
// the level heights, the grid of bank numbers and first bays, its parameter file, and the wizard
// command that leaves a stock filled with racks at the next click.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "devices/storage/MessageBoxTrail.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/undo/UndoManager.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/racks/RackCreationWizard.h"
#include "devices/storage/racks/RackXMLWriter.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using W = RackCreationWizard;

// The wizard is modal, so its tests are scripts: Run hands the script to the headless host, and
// DoModal plays it while the dialog is open. The script must end the dialog itself, by closing it
// or by finishing on page 4. A failed ASSERT inside a script or helper leaves that function only,
// and the test goes on.
class RackWizardTest : public ::testing::Test {
protected:
    // Runs the wizard with the script; its result.
    int Run(const std::function<void(W&)>& script, W* wizard = nullptr) {
        // The local wizard is gone when Run returns, so a caller that wants to read its values
        // afterwards passes its own.
        W own;
        W& w = wizard ? *wizard : own;
        host.ScriptModal([&](CDialog& d) { script(static_cast<W&>(d)); });
        return w.DoModal();
    }
    static void Type(W& w, UINT id, const char* text) { ASSERT_TRUE(w.UserSetText(id, text)) << id; }
    static void Next(W& w) { ASSERT_TRUE(w.UserClick(W::IDC_NEXT)); }
    static void Back(W& w) { ASSERT_TRUE(w.UserClick(W::IDC_BACK)); }
    // Page 1 with the counts, then on to page 4 with the level count.
    static void ToGrid(W& w, const char* x, const char* y, const char* levels = "3") {
        // The pages are counts (1), cells (2), level heights (3) and the grid (4), so three clicks
        // on Next lead to the grid. A page check that fails on the way shows at the final
        // assertion.
        Type(w, W::IDC_XCOUNT, x);
        Type(w, W::IDC_YCOUNT, y);
        Next(w);
        Type(w, W::IDC_LEVELNUM, levels);
        Next(w);
        Next(w);
        ASSERT_EQ(w.GetPage(), 4);
    }
    // The bank ids the grid window shows, row by row.
    static std::vector<int> ShownBanks(W& w, int rows, int columns) {
        std::vector<int> banks;
        // The window is three cells wide whatever the grid's size, hence i * 3 + j: row 2, column
        // 2 is cell 4 even in a grid of two columns. Rows and columns must therefore fit the
        // window of four rows by three columns.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) banks.push_back(w.GetDlgItemInt(W::IDC_CELL_BANK + UINT(i * 3 + j)));
        return banks;
    }
    static std::vector<int> Values(const CIntArray& a) { return std::vector<int>(a.vec().begin(), a.vec().end()); }
    // Taken before an action, this count is the mark from which Boxes returns the messages shown
    // since.
    size_t Shown() const { return host.MessageBoxes().size(); }
    std::vector<CString> Boxes(size_t from = 0) const { return MessageBoxesSince(host, from); }

    ScratchDir scratch;
    CHeadlessUiHost host;
    // Declared after the host, the scope ends before the host it refers to is destroyed.
    ScopedUiHost scope{host};
};

TEST_F(RackWizardTest, ItStartsOnPageOneAndTheBackToBackFieldFollowsTheType) {
    Run([&](W& w) {
        EXPECT_EQ(w.GetWindowText(), CString("制作货架向导"));
        EXPECT_EQ(w.GetPage(), 1);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_NEXT), CString("下页"));
        EXPECT_FALSE(w.IsControlEnabled(W::IDC_BACK));
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE1), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_ORDER_ROWS), 1);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_XCOUNT), CString("2"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_BAYNUM), CString("12"));
        for (UINT id : {W::IDC_XCOUNT, W::IDC_EDGE, W::IDC_READ, W::IDC_PICTURE1, W::IDC_RACKTURN})
            EXPECT_TRUE(w.IsControlVisible(id)) << id;
        for (UINT id : std::initializer_list<UINT>{W::IDC_BETWEEN, W::IDC_BETWEEN_LABEL, W::IDC_CELLWIDTH,
                                                   W::IDC_HEIGHT_UP, W::IDC_SAVE, W::IDC_CELL_BANK, IDOK, IDCANCEL})
            EXPECT_FALSE(w.IsControlVisible(id)) << id;
        // Type 2 shows the back-to-back field, also after a visit to page 2; type 3 moves it.
        ASSERT_TRUE(w.UserClick(W::IDC_TYPE2));
        EXPECT_EQ(w.GetType(), 2);
        EXPECT_TRUE(w.IsControlVisible(W::IDC_BETWEEN));
        // Types 2 and 3 share this field, so its place under type 2 is copied here and compared
        // once type 3 has moved it.
        const UiRect type2 = w.GetControl(W::IDC_BETWEEN)->rect;
        Next(w);
        EXPECT_FALSE(w.IsControlVisible(W::IDC_BETWEEN));
        EXPECT_TRUE(w.IsControlVisible(W::IDC_CELLWIDTH));
        EXPECT_TRUE(w.IsControlEnabled(W::IDC_BACK));
        Back(w);
        EXPECT_TRUE(w.IsControlVisible(W::IDC_BETWEEN));
        EXPECT_FALSE(w.IsControlEnabled(W::IDC_BACK));
        ASSERT_TRUE(w.UserClick(W::IDC_TYPE3));
        EXPECT_FALSE(w.GetControl(W::IDC_BETWEEN)->rect == type2);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE2), 0);
        ASSERT_TRUE(w.UserClick(W::IDC_TYPE1));
        EXPECT_FALSE(w.IsControlVisible(W::IDC_BETWEEN));
        // Enter only repaints.
        w.OnOK();
        EXPECT_TRUE(w.IsOpen());
        EXPECT_EQ(w.GetPage(), 1);
        w.UserClose();
    });
}

TEST_F(RackWizardTest, ThePageChecksNameEveryBadValueAndKeepThePage) {
    // The rows probe both ends of the limits, 256 for counts and 100 for distances. A count of 0
    // on page 1 passes the page's own check and is stopped by the range check of the data
    // exchange, whose message lacks the ERROR prefix.
    struct Case {
        int page;
        UINT field;
        const char* value;
        const char* message;  // null: no message of the page's own
    } cases[] = {
        {1, W::IDC_XCOUNT, "257", "排数是0和256之间的正整数"},
        {1, W::IDC_YCOUNT, "-1", "列数是0和256之间的正整数"},
        {1, W::IDC_XSPACE, "100.5", "排的间隔是0和100之间的正整数"},
        {1, W::IDC_YSPACE, "-0.1", "列的间隔是0和100之间的正整数"},
        {1, W::IDC_BETWEEN, "101", "背靠间隔是0和100之间的正整数"},
        {1, W::IDC_EDGE, "200", "外框的间隔是0和100之间的正整数"},
        {1, W::IDC_XCOUNT, "0", nullptr},
        {2, W::IDC_CELLWIDTH, "0", "宽度是100以下的正整数"},
        {2, W::IDC_CELLLENGTH, "100.01", "深层100是以下的正整数"},
        {2, W::IDC_BAYNUM, "257", "列数是256以下的正整数"},
        {2, W::IDC_LEVELNUM, "0", "层数是256以下的正整数"},
    };
    for (const Case& c : cases) {
        size_t mark = 0;
        Run([&](W& w) {
            ASSERT_TRUE(w.UserClick(W::IDC_TYPE2));  // shows the back-to-back field
            if (c.page == 2) Next(w);
            mark = Shown();
            Type(w, c.field, c.value);
            Next(w);
            EXPECT_EQ(w.GetPage(), c.page) << c.value;
            w.UserClose();
        });
        const std::vector<CString> boxes = Boxes(mark);
        ASSERT_EQ(boxes.size(), 1u) << c.value;
        if (c.message)
            EXPECT_EQ(boxes[0], CString("ERROR: ") + c.message + "\n请参考以上提示输入正确值。\n") << c.value;
        else  // the data exchange's own range check
            EXPECT_EQ(boxes[0].Find("ERROR"), -1) << boxes[0].c_str();
    }
    // Several failures in one message, separated by a comma and a line feed.
    size_t mark = Shown();
    // Both fields are checked before the page complains, so one box carries the failures in field
    // order.
    Run([&](W& w) {
        Type(w, W::IDC_XCOUNT, "300");
        Type(w, W::IDC_EDGE, "-1");
        Next(w);
        w.UserClose();
    });
    EXPECT_EQ(Boxes(mark), std::vector<CString>{"ERROR: 排数是0和256之间的正整数,\n外框的间隔是0和100之间的正整数\n"
                                                "请参考以上提示输入正确值。\n"});
}

TEST_F(RackWizardTest, TheLevelHeightRowsScrollOverEveryLevelButTheTop) {
    Run([&](W& w) {
        Next(w);
        Type(w, W::IDC_LEVELNUM, "8");
        Next(w);
        ASSERT_EQ(w.GetPage(), 3);
        // The top level has no height of its own, so 8 levels need 7 heights.
        ASSERT_EQ(w.GetHeights().GetSize(), 7);
        for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(w.GetHeights()[k], 1.1f);
        for (int i = 0; i < W::kHeightRows; ++i) {
            EXPECT_TRUE(w.IsControlVisible(W::IDC_HEIGHT_ROW_FIELD + UINT(i)));
            EXPECT_EQ(w.GetDlgItemText(W::IDC_HEIGHT_ROW_LABEL + UINT(i)), FormatString("%d层高度", i + 1));
            EXPECT_EQ(w.GetDlgItemText(W::IDC_HEIGHT_ROW_FIELD + UINT(i)), CString("1.100000"));
        }
        EXPECT_TRUE(w.IsControlEnabled(W::IDC_HEIGHT_UP));
        Type(w, W::IDC_HEIGHT_ROW_FIELD, "2.5");
        // Five rows are shown for 7 heights, so the offset ends at 7 - 5 = 2 and the third click
        // changes nothing. The up arrow raises the offset: the first row then shows level 3.
        for (int click = 0; click < 3; ++click) ASSERT_TRUE(w.UserClick(W::IDC_HEIGHT_UP));
        EXPECT_EQ(w.GetHeightOffset(), 2);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_HEIGHT_ROW_LABEL), CString("3层高度"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_HEIGHT_ROW_LABEL + 4), CString("7层高度"));
        // Row index 4 at offset 2 belongs to index 6 of the heights. Scrolling has to store the
        // typed texts before the rows show other levels; otherwise this 3.25 and the 2.5 above
        // would be lost.
        Type(w, W::IDC_HEIGHT_ROW_FIELD + 4, "3.25");
        ASSERT_TRUE(w.UserClick(W::IDC_HEIGHT_DOWN));
        EXPECT_EQ(w.GetHeightOffset(), 1);
        EXPECT_FLOAT_EQ(w.GetHeights()[0], 2.5f);
        EXPECT_FLOAT_EQ(w.GetHeights()[6], 3.25f);
        // Back to page 2 and forward with the same level count keeps what was typed.
        Back(w);
        Next(w);
        EXPECT_FLOAT_EQ(w.GetHeights()[6], 3.25f);
        // A height not above 0 is named by its level.
        const size_t mark = Shown();
        Type(w, W::IDC_HEIGHT_ROW_FIELD + 1, "0");
        Next(w);
        EXPECT_EQ(w.GetPage(), 3);
        ASSERT_EQ(Boxes(mark).size(), 1u);
        // Levels count from 1 and the bad value sits in the second row, so the level named is the
        // offset + 1 + 1.
        EXPECT_EQ(Boxes(mark)[0], CString("ERROR: ") + FormatString("%d", w.GetHeightOffset() + 2) +
                                      "货架的高度是正整数\n\n请参考以上提示输入正确值。\n");
        // Another level count makes the heights again.
        Back(w);
        // A single level leaves no height to enter: the rows are hidden, both arrows are off, and
        // page 3 lets the user pass.
        Type(w, W::IDC_LEVELNUM, "1");
        Next(w);
        EXPECT_EQ(w.GetHeights().GetSize(), 0);
        EXPECT_FALSE(w.IsControlVisible(W::IDC_HEIGHT_ROW_FIELD));
        EXPECT_FALSE(w.IsControlEnabled(W::IDC_HEIGHT_UP));
        EXPECT_FALSE(w.IsControlEnabled(W::IDC_HEIGHT_DOWN));
        Next(w);
        EXPECT_EQ(w.GetPage(), 4);
        w.UserClose();
    });
}

// Counting along the rows gives 1 2 / 3 4, counting down the columns 1 3 / 2 4. The creation lists
// walk the grid in the chosen order, so the banks come out as 1, 2, 3, 4 in both cases, while the
// grid list stays row by row.
TEST_F(RackWizardTest, TheGridIsNumberedInTheChosenOrderAndCreatedInThatOrder) {
    struct Case {
        UINT orderButton;
        std::vector<int> grid;
    } cases[] = {{W::IDC_ORDER_ROWS, {1, 2, 3, 4}}, {W::IDC_ORDER_COLUMNS, {1, 3, 2, 4}}};
    for (const Case& c : cases) {
        // This wizard outlives its dialog, so the identifiers can be read after DoModal returns.
        // The script's w is the same object.
        W w;
        ASSERT_EQ(Run(
                      [&](W& w) {
                          ASSERT_TRUE(w.UserClick(c.orderButton));
                          ToGrid(w, "2", "2");
                          EXPECT_EQ(w.GetDlgItemText(W::IDC_NEXT), CString("完成"));
                          // Cell 3 starts the second window row. Cell 2 would be the third column,
                          // which a grid of two columns leaves hidden.
                          EXPECT_EQ(w.GetDlgItemText(W::IDC_CELL_TITLE + 3), CString("2排1列"));
                          EXPECT_EQ(ShownBanks(w, 2, 2), c.grid);
                          EXPECT_EQ(w.GetDlgItemInt(W::IDC_CELL_BAY + 4), 1);
                          EXPECT_FALSE(w.IsControlVisible(W::IDC_CELL_BANK + 2));
                          Next(w);
                      },
                      &w),
                  IDOK);
        EXPECT_EQ(Values(w.GetGridBankIds()), c.grid);
        EXPECT_EQ(Values(w.GetCreationBankIds()), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(Values(w.GetCreationStartBays()), (std::vector<int>{1, 1, 1, 1}));
    }
}

TEST_F(RackWizardTest, TheGridArrowsScrollOnlyAGridLargerThanTheWindow) {
    Run([&](W& w) {
        // Five columns and nine rows meet a window of three by four, so the offsets stop at 5 - 3
        // = 2 and 9 - 4 = 5. Seven clicks run into both ends.
        ToGrid(w, "5", "9");
        for (UINT id : {W::IDC_GRID_UP, W::IDC_GRID_DOWN, W::IDC_GRID_LEFT, W::IDC_GRID_RIGHT})
            EXPECT_TRUE(w.IsControlEnabled(id)) << id;
        for (int click = 0; click < 7; ++click) {
            ASSERT_TRUE(w.UserClick(W::IDC_GRID_DOWN));
            ASSERT_TRUE(w.UserClick(W::IDC_GRID_RIGHT));
        }
        EXPECT_EQ(w.GetRowOffset(), 5);
        EXPECT_EQ(w.GetColumnOffset(), 2);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_CELL_TITLE), CString("6排3列"));
        EXPECT_EQ(w.GetDlgItemInt(W::IDC_CELL_BANK), 5 * 5 + 2 + 1);
        // A number typed while scrolled is kept for its cell.
        Type(w, W::IDC_CELL_BANK + 11, "77");
        ASSERT_TRUE(w.UserClick(W::IDC_GRID_UP));
        ASSERT_TRUE(w.UserClick(W::IDC_GRID_LEFT));
        // Window cell 11 is row 3, column 2, counted from 0. With offsets 5 and 2 that is grid row
        // 8, column 4, where the row is multiplied by the 5 columns.
        EXPECT_EQ(w.GetGridBankIds()[8 * 5 + 4], 77);
        w.UserClose();
    });
    Run([&](W& w) {
        // Three columns by four rows fill the window exactly, the largest grid that needs no
        // scrolling.
        ToGrid(w, "3", "4");
        for (UINT id : {W::IDC_GRID_UP, W::IDC_GRID_DOWN, W::IDC_GRID_LEFT, W::IDC_GRID_RIGHT})
            EXPECT_FALSE(w.IsControlEnabled(id)) << id;
        EXPECT_TRUE(w.IsControlVisible(W::IDC_CELL_BANK + 11));
        w.UserClose();
    });
}

// A rack covers 12 bays from its first one. With first bays 1 and 13, two racks of one bank cover
// 1 to 12 and 13 to 24; with 1 and 12 both would hold bay 12. Bank 50 lies outside the numbers 1
// to 9 given to the grid, so no third rack takes part.
TEST_F(RackWizardTest, TheGridCheckRefusesOverlappingBaysAndNegativeIdentifiers) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> banks, bays;  // window cell, text
        const char* box;                                       // null: passes
    } cases[] = {
        {"one bank 12 bays apart", {{0, "50"}, {1, "50"}}, {{0, "1"}, {1, "13"}}, nullptr},
        {"one bank 11 bays apart",
         {{0, "50"}, {1, "50"}},
         {{0, "1"}, {1, "12"}},
         "ErrorMessage: 1排1列和1排2列之间的列开始数是\n值差12请数输入以上数值。"},
        {"a negative bank", {{7, "-1"}}, {}, "Error Message: 3排2列的ID值是负数。"},
        {"a negative first bay", {}, {{5, "-3"}}, "Error Message: 2排3列的列开始数的值是负数。"},
    };
    for (const Case& c : cases) {
        const size_t mark = Shown();
        const int result = Run([&](W& w) {
            ToGrid(w, "3", "3");
            for (const auto& [cell, text] : c.banks) Type(w, W::IDC_CELL_BANK + UINT(cell), text);
            for (const auto& [cell, text] : c.bays) Type(w, W::IDC_CELL_BAY + UINT(cell), text);
            Next(w);
            // A refused finish keeps the dialog open on page 4, and the script has to cancel it. A
            // passing one already has its IDOK, which must not be replaced by a close.
            if (w.IsOpen() && w.GetResult() != IDOK) {
                EXPECT_EQ(w.GetPage(), 4);
                w.UserClose();
            }
        });
        EXPECT_EQ(result, c.box ? IDCANCEL : IDOK) << c.what;
        if (c.box) EXPECT_EQ(Boxes(mark), std::vector<CString>{c.box}) << c.what;
        else EXPECT_TRUE(Boxes(mark).empty()) << c.what;
    }
}

// Coming back to the grid with nothing changed keeps the typed 9; a new order renumbers every cell
// and drops it.
TEST_F(RackWizardTest, TypedIdentifiersStayUntilTheNumberingIsTouched) {
    Run([&](W& w) {
        ToGrid(w, "2", "2");
        Type(w, W::IDC_CELL_BANK + 1, "9");
        Back(w);
        Next(w);
        EXPECT_EQ(ShownBanks(w, 2, 2), (std::vector<int>{1, 9, 3, 4}));
        // Another order numbers the grid again.
        Back(w);
        Back(w);
        Back(w);
        ASSERT_TRUE(w.UserClick(W::IDC_ORDER_COLUMNS));
        Next(w);
        Next(w);
        Next(w);
        EXPECT_EQ(ShownBanks(w, 2, 2), (std::vector<int>{1, 3, 2, 4}));
        w.UserClose();
    });
}

TEST_F(RackWizardTest, ParametersSavedFromTheGridAreReadBackIntoAnotherWizard) {
    const CString path = scratch.file("block.xml").c_str();
    host.AnswerFile(path);
    Run([&](W& w) {
        ASSERT_TRUE(w.UserClick(W::IDC_TYPE2));
        ASSERT_TRUE(w.UserClick(W::IDC_ORDER_COLUMNS));
        ASSERT_TRUE(w.UserClick(W::IDC_RACKTURN));
        Type(w, W::IDC_XSPACE, "2.5");
        Type(w, W::IDC_BETWEEN, "0.25");
        Next(w);
        Type(w, W::IDC_LEVELNUM, "4");
        Type(w, W::IDC_BAYNUM, "10");
        Next(w);
        Type(w, W::IDC_HEIGHT_ROW_FIELD + 2, "1.75");
        Next(w);
        ASSERT_EQ(w.GetPage(), 4);
        Type(w, W::IDC_CELL_BANK + 4, "21");  // row 2, column 2
        Type(w, W::IDC_CELL_BAY + 4, "11");
        ASSERT_TRUE(w.UserClick(W::IDC_SAVE));
        // Closing without finishing does not matter to the file, which the save button has already
        // written.
        w.UserClose();
    });
    ASSERT_FALSE(host.FileRequests().empty());
    const FileDialogRequest& save = host.FileRequests().back();
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.defaultExt, CString("xml"));
    EXPECT_EQ(save.filter, CString("xml(*.xml)|*.xml|All Files(*.*)|*.*|"));
    // No model saved: the data folder.
    EXPECT_EQ(save.initialDir, ModelFolder(nullptr));

    // A wizard of a saved model reads starting in the model's folder.
    CKorvexDoc model;
    // Setting the path is enough, no model has to be written: the dialog's starting folder follows
    // from the path.
    model.SetPathName(scratch.file("plant.emu").c_str());
    W fromModel(&model);
    host.AnswerFile(path);
    Run([&](W& w) {
        ASSERT_TRUE(w.UserClick(W::IDC_READ));
        EXPECT_EQ(w.GetType(), 2);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE2), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE1), 0);
        EXPECT_TRUE(w.IsControlVisible(W::IDC_BETWEEN));
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_ORDER_COLUMNS), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_RACKTURN), 1);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_XSPACE), CString("2.500000"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_BETWEEN), CString("0.250000"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_LEVELNUM), CString("4"));
        Next(w);
        Next(w);
        // The file's heights, not the defaults.
        EXPECT_EQ(w.GetDlgItemText(W::IDC_HEIGHT_ROW_FIELD + 2), CString("1.750000"));
        Next(w);
        // Column order alone would give 1 3 / 2 4. The 21 in the last cell shows that the file
        // carries the identifiers themselves and not just the order.
        EXPECT_EQ(ShownBanks(w, 2, 2), (std::vector<int>{1, 3, 2, 21}));
        EXPECT_EQ(w.GetDlgItemInt(W::IDC_CELL_BAY + 4), 11);
        // Leaving the grid and entering it again must not renumber it: identifiers read from a
        // file are kept like typed ones.
        Back(w);
        Next(w);
        EXPECT_EQ(ShownBanks(w, 2, 2), (std::vector<int>{1, 3, 2, 21}));
        w.UserClose();
    }, &fromModel);
    const FileDialogRequest& open = host.FileRequests().back();
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.initialDir, ModelFolderOf(CString(scratch.file("plant.emu").c_str())));
    EXPECT_NE(open.initialDir, ModelFolder(nullptr));
}

TEST_F(RackWizardTest, AFileThatCannotBeReadLeavesTheWizardAsItWas) {
    const std::string text = scratch.file("notes.txt");
    // The name is checked before the content and with regard to case: .txt and .XML are refused by
    // their ending. The third path has a valid ending but no file behind it, so reading fails with
    // an exception, which reaches the user as a message.
    struct Case {
        std::string path;
        const char* box;
    } cases[] = {{text, "文件名不正确。"},
                 {scratch.file("upper.XML"), "文件名不正确。"},
                 {scratch.file("none.xml"), "Exception occurred"}};
    for (const Case& c : cases) {
        host.AnswerFile(CString(c.path.c_str()));
        const size_t mark = Shown();
        Run([&](W& w) {
            Type(w, W::IDC_XCOUNT, "7");  // typed, not yet accepted by a page check
            ASSERT_TRUE(w.UserClick(W::IDC_READ));
            EXPECT_EQ(w.GetType(), 1);
            EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE1), 1);
            EXPECT_EQ(w.GetDlgItemText(W::IDC_BAYNUM), CString("12"));
            w.UserClose();
        });
        const std::vector<CString> boxes = Boxes(mark);
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_NE(boxes[0].Find(c.box), -1) << boxes[0].c_str();
    }
}

// A file of a type the wizard cannot build gives the wizard its other values and leaves the type
// chosen in the wizard.
TEST_F(RackWizardTest, AFileOfAnUnknownTypeKeepsTheChosenTypeAndGivesTheRest) {
    const std::string type4 = scratch.file("type4.xml");
    // The leading 4 is the type, while the wizard offers 1 to 3. The 3 after it comes back as the
    // first count and the 5 as the bay count.
    RackXMLWriter(type4).Write(4, 3, 3, 0, 0, 0, 0, 1, 0, {}, {}, 5, 2, 1.0f, 1.0f, {});
    host.AnswerFile(CString(type4.c_str()));
    const size_t mark = Shown();
    Run([&](W& w) {
        ASSERT_TRUE(w.UserClick(W::IDC_TYPE2));
        ASSERT_TRUE(w.UserClick(W::IDC_READ));
        EXPECT_EQ(w.GetType(), 2);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE2), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(W::IDC_TYPE1), 0);
        EXPECT_EQ(w.GetDlgItemText(W::IDC_XCOUNT), CString("3"));
        EXPECT_EQ(w.GetDlgItemText(W::IDC_BAYNUM), CString("5"));
        w.UserClose();
    });
    EXPECT_TRUE(Boxes(mark).empty());
}

// The wizard command, finished, and the click that places the stock.
class ClickHost : public CDocumentHost {
public:
    // Clicks land at the same floor point whatever the mouse does; true tells the caller that
    // there is one.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.0f, z = 2.0f;
        return true;
    }
};

// Here the document's command opens the wizard, which covers the way from the dialog to the placed
// stock. The click host is declared before the document and so outlives it, and TearDown closes
// the document while both still exist.
class RackWizardCommandTest : public RackWizardTest {
protected:
    void SetUp() override {
        doc.SetHost(&clickHost);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    ClickHost clickHost;
    CKorvexDoc doc;
    CCommandTable commands;
};

TEST_F(RackWizardCommandTest, FinishingTheWizardFillsTheNextStockWithItsRacks) {
    host.ScriptModal([&](CDialog& d) {
        auto& w = static_cast<W&>(d);
        // The flag is up while the wizard is open, stays up while the placement is pending and
        // falls once the stock is placed.
        EXPECT_EQ(doc.GetRackWizardFlag(), 1);
        Type(w, W::IDC_XCOUNT, "3");
        Type(w, W::IDC_YCOUNT, "2");
        Type(w, W::IDC_XSPACE, "2");
        Type(w, W::IDC_YSPACE, "1");
        Type(w, W::IDC_EDGE, "0.5");
        Next(w);
        Next(w);
        Next(w);
        Next(w);
    });
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_RACK_WIZARD));
    EXPECT_EQ(doc.GetRackWizardFlag(), 1);
    EXPECT_EQ(doc.GetPlacementCommand(), 33124u);
    const CDoubleArray& p = doc.GetRackWizardParameters();
    // The typed counts, spacings and edge come first, the bay and level counts last. The cell
    // sizes are floats widened to double: 1.1f is not equal to the double 1.1, so the comparison
    // needs the suffix.
    const double expected[13] = {3, 2, 2, 1, 0, 0.5, 0, 1, 1, 1.1f, 1.1f, 12, 3};
    for (int i = 0; i < 13; ++i) EXPECT_DOUBLE_EQ(p[i], expected[i]) << i;
    // 3 by 2 racks give 6 bank numbers, and 3 levels give 2 heights.
    EXPECT_EQ(doc.GetRackWizardBankNumbers().GetSize(), 6);
    EXPECT_EQ(doc.GetRackWizardLevelHeights().GetSize(), 2);

    doc.OnPlacementClick();
    CGLStock* stock = nullptr;
    std::vector<CGLRack*> racks;
    for (CObject* o : doc.GetModelList()) {
        if (auto* s = DynamicDownCast<CGLStock>(o)) stock = s;
        if (auto* r = DynamicDownCast<CGLRack>(o)) racks.push_back(r);
    }
    ASSERT_NE(stock, nullptr);
    // Three racks of 1.1, two gaps of 2 and an edge of 0.5 on both sides make 3.3 + 4 + 1 = 8.3.
    EXPECT_NEAR(stock->GetStockLength(), 8.3f, 1e-4f);
    EXPECT_NEAR(stock->GetStockWidth(), 28.5f, 1e-4f);
    EXPECT_FLOAT_EQ(stock->GetYRotation(), 90.0f);
    ASSERT_EQ(racks.size(), 6u);
    for (size_t k = 0; k < racks.size(); ++k) {
        EXPECT_EQ(racks[k]->GetName().Left(12), CString("ZAIRAI_RACK_"));
        // The racks enter the model in creation order, so their banks run from 1 to 6 along the
        // list.
        EXPECT_EQ(racks[k]->GetBank(), int(k) + 1);
        EXPECT_EQ(racks[k]->GetBayCount(), 12);
    }
    // The stock and its six racks form a single undo step.
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 1);
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);
}

TEST_F(RackWizardCommandTest, CancellingTheWizardKeepsNothing) {
    // The 7 is a marker: page 1 accepts a count of 3 before the dialog is closed, and the document
    // must still hold 7 afterwards. Values reach the document on finishing, not page by page.
    doc.GetRackWizardParameters()[0] = 7.0;
    host.ScriptModal([&](CDialog& d) {
        auto& w = static_cast<W&>(d);
        Type(w, W::IDC_XCOUNT, "3");
        Next(w);
        w.UserClose();
    });
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_RACK_WIZARD));
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);
    EXPECT_FALSE(doc.IsPlacementPending());
    EXPECT_DOUBLE_EQ(doc.GetRackWizardParameters()[0], 7.0);
    EXPECT_EQ(doc.GetRackWizardBankNumbers().GetSize(), 0);
}

}  // namespace
