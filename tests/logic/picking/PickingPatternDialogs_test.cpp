// The picking pattern registration dialog and the pattern definition sheet, run on a real catalogue
// through the headless host: rows and pages, cut, copy and paste, the ID checks, the definition
// pages' checks and what reaches the catalogue on OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ElementContextMenus.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/picking/PickingPatternDefPage1.h"
#include "logic/picking/PickingPatternDefPage2.h"
#include "logic/picking/PickingPatternDefSheet.h"
#include "logic/picking/PickingPatternInfo.h"
#include "logic/picking/PickingPatternRegistrationDlg.h"

namespace {

using Dlg = CPickingPatternRegistrationDlg;
using Page1 = CPickingPatternDefPage1;
using Page2 = CPickingPatternDefPage2;

class PatternDialogTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CGLPickingPatternCatalogue catalogue;

    // Adds the patterns in the order given, each with a comment derived from its ID: "01" gets
    // "C01". The catalogue keeps the records.
    void Fill(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            auto* p = new CPickingPatternInfo;
            p->m_strPatternID = id;
            p->m_strComment = CString("C") + id;
            catalogue.AddPattern(p);
        }
    }
    // Reads the IDs in list order, so comparing them also checks the order of the patterns.
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (CObject* o : catalogue.GetPatterns()) out.push_back(static_cast<CPickingPatternInfo*>(o)->m_strPatternID.str());
        return out;
    }
    // Runs the catalogue's registration dialog with the script.
    void Edit(std::function<void(Dlg&)> script) {
        // The script has to be queued before EditPatterns, which runs the dialog modally and
        // returns once the script has ended it. A failed ASSERT leaves the lambda it stands in,
        // not the test.
        ui.ScriptModal([script](CDialog& d) {
            auto* dlg = dynamic_cast<Dlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        catalogue.EditPatterns();
    }
    CString LastBox() const { return ui.MessageBoxes().empty() ? CString() : ui.MessageBoxes().back().text; }
};

TEST_F(PatternDialogTest, RowsShowThePatternsOfThePageAndAnAddedPatternNeedsAnId) {
    Fill({"01", "02", "03"});
    Edit([this](Dlg& d) {
        EXPECT_EQ(d.GetWindowText(), "登录拣选类型");
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/1");
        for (int row = 0; row < Dlg::kRowCount; ++row) {
            // Three patterns fill rows 0 to 2. The remaining rows must be blank with all their
            // controls disabled, so that no button can act on a pattern that is not there.
            const bool used = row < 3;
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[row]), used ? FormatString("0%d", row + 1) : CString()) << row;
            EXPECT_EQ(d.GetDlgItemText(Dlg::kCommentEditIds[row]), used ? FormatString("C0%d", row + 1) : CString());
            for (const UINT* ids : {Dlg::kIdEditIds, Dlg::kCommentEditIds, Dlg::kDefineIds, Dlg::kDeleteIds,
                                    Dlg::kCopyIds, Dlg::kPasteIds})
                EXPECT_EQ(d.IsControlEnabled(ids[row]), used) << row << " " << ids[row];
        }
        // Add opens the next free row, index 3, with an empty ID. OK refuses it with the same
        // message as an ID of the wrong length, which is why the text after "ID:" is blank here.
        ASSERT_TRUE(d.UserClick(Dlg::IDC_ADD));
        EXPECT_TRUE(d.IsControlEnabled(Dlg::kIdEditIds[3]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[3]), "");
        ASSERT_TRUE(d.UserClick(IDOK));
        EXPECT_EQ(LastBox(), "关于ID:，请指定2位字符串。");
        EXPECT_NE(d.GetResult(), IDOK);  // stays open
        // The refused OK left the dialog running, so the same script can mend the row and press OK
        // again.
        ASSERT_TRUE(d.UserSetText(Dlg::kIdEditIds[3], "04"));
        ASSERT_TRUE(d.UserClick(IDOK));
        EXPECT_EQ(d.GetResult(), IDOK);
    });
    EXPECT_EQ(Ids(), (std::vector<std::string>{"01", "02", "03", "04"}));
}

TEST_F(PatternDialogTest, IdsMustTakeTwoBytesAndAppearOnceAndTheFirstFailureIsReported) {
    struct Case {
        std::vector<const char*> rows;  // the texts typed into rows 1 to 3
        const char* message;            // null: OK closes the dialog
    };
    // A length failure wins over a duplicate: with "01", "A", "01" the box names A, although rows
    // 1 and 3 are equal. A duplicate is named by the repeated ID, not by its row, and need not
    // involve row 1.
    const Case cases[] = {
        {{"A", "02", "03"}, "关于ID:A，请指定2位字符串。"},
        {{"01", "ABC", "03"}, "关于ID:ABC，请指定2位字符串。"},
        {{"拣", "02", "03"}, nullptr},  // one character of two bytes in the system code page
        {{"01", "02", "02"}, "ID:02重复。"},
        {{"01", "A", "01"}, "关于ID:A，请指定2位字符串。"},
        {{"03", "01", "01"}, "ID:01重复。"},
    };
    for (const Case& c : cases) {
        // Every case gets its own catalogue, so the IDs accepted in one case cannot clash with
        // those of the next.
        CGLPickingPatternCatalogue fresh;
        for (const char* id : {"01", "02", "03"}) {
            auto* p = new CPickingPatternInfo;
            p->m_strPatternID = id;
            fresh.AddPattern(p);
        }
        // The host gathers the boxes of all cases, so the count before the run is needed to tell
        // that a refused OK shows exactly one more.
        const size_t boxes = ui.MessageBoxes().size();
        bool closed = false;
        ui.ScriptModal([&](CDialog& d) {
            for (int row = 0; row < 3; ++row) d.UserSetText(Dlg::kIdEditIds[row], c.rows[size_t(row)]);
            d.UserClick(IDOK);
            closed = d.GetResult() == IDOK;
            // A refused OK does not end the dialog; Cancel does, so that EditPatterns can return.
            if (!closed) d.UserClick(IDCANCEL);
        });
        fresh.EditPatterns();
        EXPECT_EQ(closed, c.message == nullptr) << c.rows[0];
        if (c.message) {
            ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1) << c.rows[0];
            EXPECT_EQ(LastBox(), c.message);
        } else {
            EXPECT_EQ(static_cast<CPickingPatternInfo*>(fresh.GetPatterns().GetHead())->m_strPatternID, "拣");
        }
    }
}

// A page has six rows, so seven patterns make two pages and the last one lands in row 0 of the
// second. Turning the page must store the texts typed so far, because the same edit controls then
// show other patterns.
TEST_F(PatternDialogTest, PagesKeepTheTextsTypedAndTheSeventhPatternStandsAloneOnPageTwo) {
    Fill({"01", "02", "03", "04", "05", "06", "07"});
    Edit([](Dlg& d) {
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/2");
        ASSERT_TRUE(d.UserSetText(Dlg::kIdEditIds[0], "X1"));
        ASSERT_TRUE(d.UserSetText(Dlg::kCommentEditIds[5], "typed"));
        ASSERT_TRUE(d.UserClick(Dlg::IDC_NEXT));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "2/2");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[0]), "07");
        for (int row = 1; row < Dlg::kRowCount; ++row) EXPECT_FALSE(d.IsControlEnabled(Dlg::kIdEditIds[row])) << row;
        ASSERT_TRUE(d.UserClick(Dlg::IDC_PREVIOUS));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[0]), "X1");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kCommentEditIds[5]), "typed");
        // OK is pressed on page one, yet pattern 07 of the page not shown must reach the catalogue
        // as well.
        d.UserClick(IDOK);
    });
    EXPECT_EQ(Ids(), (std::vector<std::string>{"X1", "02", "03", "04", "05", "06", "07"}));
    EXPECT_EQ(static_cast<CPickingPatternInfo*>(catalogue.GetPatterns().GetAt(catalogue.GetPatterns().FindIndex(5)))
                  ->m_strComment,
              "typed");
}

TEST_F(PatternDialogTest, CopyDeleteAndPasteWorkOnTheRowsPatterns) {
    Fill({"01", "02", "03"});
    catalogue.GetPatterns();
    Edit([this](Dlg& d) {
        // Nothing cut or copied yet: a paste does nothing.
        ASSERT_TRUE(d.UserSetText(Dlg::kIdEditIds[0], "0A"));
        ASSERT_TRUE(d.UserClick(Dlg::kPasteIds[1]));
        EXPECT_EQ(d.GetClipboardPattern(), nullptr);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[0]), "0A");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[1]), "02");

        // The process unit has no field in the row. Setting it on the record shows that a copy
        // carries the whole definition and not just the two visible texts.
        d.GetRowPattern(2)->m_nProcessUnit = 2;
        ASSERT_TRUE(d.UserClick(Dlg::kCopyIds[2]));
        // Paste overwrites the pattern of its row and inserts none: the rows now read 03, 02, 03.
        ASSERT_TRUE(d.UserClick(Dlg::kPasteIds[0]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[0]), "03");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kCommentEditIds[0]), "C03");
        EXPECT_EQ(d.GetRowPattern(0)->m_nProcessUnit, 2);
        // The pasted row must hold a record of its own. If both rows shared one, an edit in either
        // would change the other.
        EXPECT_NE(d.GetRowPattern(0), d.GetRowPattern(2));
        ASSERT_TRUE(d.UserClick(IDOK));
        EXPECT_EQ(LastBox(), "ID:03重复。");

        // Delete is a cut: the pattern leaves the list and waits for a paste.
        ASSERT_TRUE(d.UserSetText(Dlg::kCommentEditIds[1], "cut me"));
        ASSERT_TRUE(d.UserClick(Dlg::kDeleteIds[1]));
        // Cutting row 1 from 03, 02, 03 leaves 03, 03: the last pattern moves up and row 2 goes
        // dead. Pasting 02 over row 0 then gives 02, 03, which has no duplicate, so OK closes the
        // dialog.
        EXPECT_EQ(d.GetPatternCount(), 2);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[1]), "03");
        EXPECT_FALSE(d.IsControlEnabled(Dlg::kIdEditIds[2]));
        ASSERT_TRUE(d.UserClick(Dlg::kPasteIds[0]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdEditIds[0]), "02");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kCommentEditIds[0]), "cut me");
        ASSERT_TRUE(d.UserClick(IDOK));
        EXPECT_EQ(d.GetResult(), IDOK);
    });
    EXPECT_EQ(Ids(), (std::vector<std::string>{"02", "03"}));
}

TEST_F(PatternDialogTest, CancelKeepsTheCatalogueEvenAfterADefinitionWasConfirmed) {
    Fill({"01", "02"});
    // Kept to compare addresses after Cancel, which must leave the very same record in place. The
    // OK pass does not use it, since the patterns are replaced there.
    const CObject* first = catalogue.GetPatterns().GetHead();
    // Cancel comes first because the OK pass changes the catalogue, and both passes expect to
    // start from 01 and 02.
    for (int ok : {0, 1}) {
        // The sheet opens from inside the dialog's script, at the click on Define, so its own
        // script must already be waiting by then.
        ui.ScriptModalSheet([](CPropertySheet& s) {
            EXPECT_EQ(s.GetTitle(), "02 パターン定義");
            ASSERT_EQ(s.GetPageCount(), 2);
            ASSERT_TRUE(s.GetPage(0)->UserClick(Page1::IDC_UNIT_ROUTER));
            EXPECT_TRUE(s.PressOK());
        });
        Edit([ok](Dlg& d) {
            ASSERT_TRUE(d.UserSetText(Dlg::kCommentEditIds[0], "edited"));
            ASSERT_TRUE(d.UserClick(Dlg::kDefineIds[1]));
            // OK in the sheet writes to the dialog's working pattern at once. Whether the
            // catalogue gets it depends on how the dialog itself ends.
            EXPECT_EQ(d.GetRowPattern(1)->m_nProcessUnit, 2);
            ASSERT_TRUE(d.UserClick(Dlg::IDC_ADD));
            d.UserSetText(Dlg::kIdEditIds[2], "03");
            d.UserClick(ok ? IDOK : IDCANCEL);
        });
        const auto* p1 = static_cast<CPickingPatternInfo*>(catalogue.GetPatterns().GetHead());
        const auto* p2 = static_cast<CPickingPatternInfo*>(catalogue.GetPatterns().GetTail());
        if (!ok) {
            EXPECT_EQ(Ids(), (std::vector<std::string>{"01", "02"}));
            EXPECT_EQ(p1, first);
            EXPECT_EQ(p1->m_strComment, "C01");
            // The confirmed definition had set 2 in the working copy; the catalogue's record still
            // holds 0.
            EXPECT_EQ(p2->m_nProcessUnit, 0);
        } else {
            // OK replaces the patterns by the dialog's, in its order.
            EXPECT_EQ(Ids(), (std::vector<std::string>{"01", "02", "03"}));
            EXPECT_EQ(p1->m_strComment, "edited");
            // The added 03 is now the tail, so p2 no longer points at pattern 02 and the record is
            // looked up by its index.
            const auto* second = static_cast<CPickingPatternInfo*>(
                catalogue.GetPatterns().GetAt(catalogue.GetPatterns().FindIndex(1)));
            EXPECT_EQ(second->m_nProcessUnit, 2);
        }
    }
}

// ---- the definition sheet ----

class DefSheetTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    // Lives as long as the test, so a second Run starts from what the first one stored unless Init
    // is called in between.
    CPickingPatternInfo pattern;

    // Runs the sheet "P1" on the pattern; the script ends it. OK stores the pages.
    void Run(std::function<void(CPropertySheet&, Page1&, Page2&)> script) {
        // The pages work on values loaded before the sheet opens. The pattern is written only when
        // DoModal returns IDOK, so Cancel needs no undo. The script may hold references to the
        // pages because the sheet outlives the modal run.
        CPickingPatternDefSheet sheet("P1");
        sheet.LoadPattern(pattern);
        ui.ScriptModalSheet([&](CPropertySheet& s) { script(s, sheet.GetPage1(), sheet.GetPage2()); });
        if (sheet.DoModal() == IDOK) sheet.StorePattern(pattern);
    }
    CString LastBox() const { return ui.MessageBoxes().empty() ? CString() : ui.MessageBoxes().back().text; }
};

TEST_F(DefSheetTest, BasicPageBindsThePatternAndRefusesUnitsThatDoNotFit) {
    Run([](CPropertySheet& s, Page1& p, Page2&) {
        EXPECT_EQ(s.GetTitle(), "P1 パターン定義");
        EXPECT_EQ(p.GetCaption(), "基本定义");
        EXPECT_EQ(s.GetPage(1)->GetCaption(), "Section 的定义");
        EXPECT_EQ(p.GetDlgItemText(Page1::kColumnIds[0]), "1");
        EXPECT_EQ(p.GetDlgItemText(1405), "16");
        // One radio button, one edit field and one check box are changed; the checks after the run
        // tie each to its field: 2 for the start, 21 for the column and 1 for the flag.
        ASSERT_TRUE(p.UserClick(Page1::IDC_START_ID));
        ASSERT_TRUE(p.UserSetText(1404, "21"));
        ASSERT_TRUE(p.UserClick(Page1::IDC_ITEM_TM));
        EXPECT_TRUE(s.PressOK());
    });
    EXPECT_EQ(pattern.m_nBatchStart, 2);
    EXPECT_EQ(pattern.m_nColBaraCount, 21);
    EXPECT_EQ(pattern.m_bItemIsTMJobRequest, 1);

    struct Case {
        UINT unit, start, end;
        bool multi;
        const char* message;  // null: passes
    };
    // Each refused case breaks one rule. In the second, multi-job is on while the unit is not ID;
    // in the third, a repeating end meets the router unit. The last case combines multi-job and a
    // repeating end with the ID unit, which allows both.
    const Case cases[] = {
        {Page1::IDC_UNIT_ID, Page1::IDC_START_RENZOKU, Page1::IDC_END_NORMAL, false,
         "处理单位是ID的情况，批处理开始要选择文件顺序(有要求)、文件顺序(无要求)、ID要求中的一个。"},
        {Page1::IDC_UNIT_RENZOKU, Page1::IDC_START_FILE_REQUESTED, Page1::IDC_END_NORMAL, true,
         "只有处理单位是ID的情况，才可以指定多元化工作。"},
        {Page1::IDC_UNIT_ROUTER, Page1::IDC_START_FILE_UNREQUESTED, Page1::IDC_END_REPEAT, false,
         "处理单位ID是连续作业区分或ID的时候，可以指定批处理结束的反复作业。"},
        {Page1::IDC_UNIT_ID, Page1::IDC_START_ID, Page1::IDC_END_REPEAT, true, nullptr},
    };
    for (const Case& c : cases) {
        // An accepted run stores its choices in the shared pattern, so each case starts again from
        // the defaults.
        pattern.Init();
        const size_t boxes = ui.MessageBoxes().size();
        Run([&](CPropertySheet& s, Page1& p, Page2&) {
            p.UserClick(c.unit);
            p.UserClick(c.start);
            p.UserClick(c.end);
            // A click toggles the box. It starts cleared after Init, so one click switches it on.
            if (c.multi) p.UserClick(Page1::IDC_MULTI_JOB);
            // The page is checked when it is left as well as on OK. A refusal keeps page 0 active,
            // and PressOK fails for the same reason, so the script has to cancel.
            EXPECT_EQ(s.SetActivePage(1), c.message == nullptr) << c.unit;
            if (c.message) {
                EXPECT_EQ(s.GetActiveIndex(), 0);
                EXPECT_EQ(LastBox(), c.message);
                EXPECT_FALSE(s.PressOK());
                s.PressCancel();
            } else {
                EXPECT_EQ(ui.MessageBoxes().size(), boxes);
                EXPECT_TRUE(s.PressOK());
            }
        });
        if (!c.message) {
            // The stored numbers are those of the chosen buttons: ID as the unit is 1, where the
            // router unit gave 2 in the test above.
            EXPECT_EQ(pattern.m_nProcessUnit, 1);
            EXPECT_EQ(pattern.m_nMultiJob, 1);
            EXPECT_EQ(pattern.m_nBatchEnd, 1);
        } else {
            EXPECT_EQ(pattern.m_nMultiJob, 0);  // Cancel left the pattern alone
        }
    }
}

TEST_F(DefSheetTest, SectionPageChecksAllTenSectionsAndKeepsChoicesAcrossPages) {
    struct Case {
        int section;  // 1 to 10
        int key1, key2, select;
        const char* message;
    };
    // The numbers are list positions, and 0 means no choice. Refused are a second key without a
    // first, two equal keys, and a record rule whose key is missing: rule 3 needs the second key
    // and rule 2 the first. Section 7 has keys 2 and 1, which differ, so rule 3 passes.
    const Case cases[] = {
        {3, 0, 1, 0, "没有指定第3 Section的分选第一个关键字和分选第二个关键字。"},
        {9, 1, 1, 0, "第9 Section的分选第一个关键字和分选第二个关键字相同。"},
        {4, 1, 0, 3, "没有选择第4的Section的分类第二关键字的情况下，执行记录的选择里指定了第二关键字开头记录。"},
        {5, 0, 0, 2, "没有选择第5的Section的分类第一关键字的情况下，执行记录的选择里指定了第一关键字开头记录。"},
        {7, 2, 1, 3, nullptr},
    };
    for (const Case& c : cases) {
        pattern.Init();
        Run([&](CPropertySheet& s, Page1&, Page2& p) {
            ASSERT_TRUE(s.SetActivePage(1));
            EXPECT_EQ(p.GetDlgItemText(Page2::IDC_PAGE_LABEL), "1/2");
            EXPECT_EQ(p.GetItemText(Page2::kListIds[0][3], 2), "ｿｰﾄ第1ｷｰ先頭ﾚｺｰﾄﾞ");
            // The page shows five sections at a time, so 6 to 10 need the second view. Section 9
            // is then in row (9 - 1) % 5 = 3, and section 7 in row 1.
            const bool second = c.section > 5;
            if (second) {
                ASSERT_TRUE(p.UserClick(Page2::IDC_NEXT));
            }
            const int row = (c.section - 1) % 5;
            EXPECT_EQ(p.GetDlgItemText(Page2::kNumberIds[row]), FormatString("%d", c.section));
            // Within a row, list 0 is the first key, list 1 the second and list 3 the record rule.
            p.UserSelect(Page2::kListIds[row][0], c.key1);
            p.UserSelect(Page2::kListIds[row][1], c.key2);
            p.UserSelect(Page2::kListIds[row][3], c.select);
            // Sections 1 to 5 shown: a section of the other page is still checked.
            if (second) {
                ASSERT_TRUE(p.UserClick(Page2::IDC_PREVIOUS));
            }
            if (c.message) {
                // OK and the move to the basic page both run the section check, so both are
                // refused until the sheet is cancelled.
                EXPECT_FALSE(s.PressOK());
                EXPECT_EQ(LastBox(), c.message);
                EXPECT_FALSE(s.SetActivePage(0));
                s.PressCancel();
            } else {
                EXPECT_TRUE(s.PressOK());
            }
        });
        // Sections are numbered from 1 on screen and from 0 in the array: section 7 is stored at
        // index 6.
        const CPickingPatternSectionInfo& stored = pattern.m_Sections[c.section - 1];
        if (c.message) {
            EXPECT_EQ(stored.m_nSortKey1 + stored.m_nSortKey2 + stored.m_nSelectRule, 0) << c.section;
        } else {
            EXPECT_EQ(stored.m_nSortKey1, 2);
            EXPECT_EQ(stored.m_nSortKey2, 1);
            EXPECT_EQ(stored.m_nSelectRule, 3);
        }
    }
}

TEST_F(DefSheetTest, ListsOfTheSecondPageSurvivePagingAndOkWritesEverySection) {
    // Set before the sheet loads the pattern and never touched in it, so it shows that OK writes
    // back a loaded choice unchanged.
    pattern.m_Sections[0].m_nArrangeRule = 3;
    Run([](CPropertySheet& s, Page1&, Page2& p) {
        ASSERT_TRUE(s.SetActivePage(1));
        EXPECT_EQ(p.GetCurSel(Page2::kListIds[0][4]), 3);
        ASSERT_TRUE(p.UserSelect(Page2::kListIds[0][2], 1));
        ASSERT_TRUE(p.UserClick(Page2::IDC_NEXT));
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_PAGE_LABEL), "2/2");
        EXPECT_EQ(p.GetDlgItemText(Page2::kNumberIds[0]), "6");
        // Fills sections 6 to 10. The clear rule runs 0, 1, 2, 3, 0 down the rows, so lists
        // restored into the wrong row would show. The first key is 5 and the second stays unset,
        // which the checks accept.
        for (int row = 0; row < Page2::kRowCount; ++row) {
            ASSERT_TRUE(p.UserSelect(Page2::kListIds[row][0], 5));
            ASSERT_TRUE(p.UserSelect(Page2::kListIds[row][2], row % 4));
            ASSERT_TRUE(p.UserSelect(Page2::kListIds[row][4], 2));
        }
        // Going back and forth makes the same lists show both halves in turn: the 1 chosen for
        // section 1 and the choices of the second half must each return.
        ASSERT_TRUE(p.UserClick(Page2::IDC_PREVIOUS));
        EXPECT_EQ(p.GetCurSel(Page2::kListIds[0][2]), 1);
        ASSERT_TRUE(p.UserClick(Page2::IDC_NEXT));
        for (int row = 0; row < Page2::kRowCount; ++row) {
            EXPECT_EQ(p.GetCurSel(Page2::kListIds[row][0]), 5);
            EXPECT_EQ(p.GetCurSel(Page2::kListIds[row][2]), row % 4);
        }
        EXPECT_TRUE(s.PressOK());
    });
    EXPECT_EQ(pattern.m_Sections[0].m_nClearRule, 1);
    EXPECT_EQ(pattern.m_Sections[0].m_nArrangeRule, 3);
    // Index i belongs to row i - 5 of the second view, so section 10, index 9, expects clear rule
    // 4 % 4 = 0.
    for (int i = 5; i < 10; ++i) {
        EXPECT_EQ(pattern.m_Sections[i].m_nSortKey1, 5) << i;
        EXPECT_EQ(pattern.m_Sections[i].m_nClearRule, (i - 5) % 4) << i;
        EXPECT_EQ(pattern.m_Sections[i].m_nArrangeRule, 2) << i;
    }

    // Cancel leaves the pattern as it was.
    Run([](CPropertySheet& s, Page1&, Page2& p) {
        ASSERT_TRUE(s.SetActivePage(1));
        ASSERT_TRUE(p.UserSelect(Page2::kListIds[0][2], 3));
        s.PressCancel();
    });
    // Still the 1 stored by the first run; the 3 chosen before Cancel is dropped with the sheet.
    EXPECT_EQ(pattern.m_Sections[0].m_nClearRule, 1);
}

// ---- reach: the catalogue's pop-up and the document's command ----

TEST_F(PatternDialogTest, ThePopUpOffersRegistrationAndTheDocumentCommandOpensItForTheCurrentCatalogue) {
    const MenuItem popup = LoadElementPopup(CGLPickingPatternCatalogue::kContextMenuPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{33704, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
    EXPECT_EQ(popup.items[0].text, "登录类型(&C)");

    CKorvexDoc doc;
    // This catalogue belongs to the local document, unlike the fixture's own, which is in no
    // document and plays no part here.
    auto* owned = new CGLPickingPatternCatalogue;
    doc.AddElement(owned, TRUE);
    owned->SetDeviceNameEx("CAT", FALSE);
    auto* p = new CPickingPatternInfo;
    p->m_strPatternID = "01";
    owned->AddPattern(p);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command works on the selected element, so the selection must come before Update, which
    // reports it as enabled, and before Execute.
    doc.SelectElement(owned);
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "登录拣选类型");
        ASSERT_TRUE(d.UserSetText(Dlg::kIdEditIds[0], "05"));
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(commands.Update(CGLPickingPatternCatalogue::ID_EDIT_PATTERNS).m_bEnabled);
    commands.Execute(CGLPickingPatternCatalogue::ID_EDIT_PATTERNS);
    CPickingPatternInfo found;
    // The search goes through the document, so finding "05" shows that the dialog's OK reached the
    // catalogue the document holds.
    EXPECT_TRUE(doc.FindPickingPattern("05", &found));
    // This fixture has no TearDown that closes a document, so the test closes its own.
    doc.OnCloseDocument();
}

}  // namespace
