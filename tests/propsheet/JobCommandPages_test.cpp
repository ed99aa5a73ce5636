// The job command page and the sub command page of a job manager's sheet, filled through the
// sheet builder: command lines merged with the comments their reader took out, browsing files and
// numbered pages, the tab captions, and loading another sub command file.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/PropertySheetTestDevice.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/CommentMerger.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/JobManagerEXTPage2.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using P1 = CJobManagerEXTPage1;
using P2 = CJobManagerEXTPage2;

// Order matters to the callers: in a comment list, a number entry places the entries that follow
// it, so the texts are appended exactly as given.
CStringList Lines(std::initializer_list<const char*> texts) {
    CStringList list;
    for (const char* t : texts) list.AddTail(t);
    return list;
}

// An element that loads sub command files: it records each load.
class CSubCommandDevice : public CSheetTestDevice {
public:
    std::vector<CString> loads;
    // Takes the place of a real load: nothing is read, and the key and path are joined into one
    // string, such as "SubCommandFile1=in/sub.dat", so a test can compare whole loads.
    void GetSubCommandFileName(CString key, CString path) override { loads.push_back(key + "=" + path); }
};

class JobCommandPagesTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the builder and its sheet
    // already exist when the strings are registered. Registration still comes before any test body
    // fills a page or reads a caption.
    JobCommandPagesTest() { RegisterPropertySheetStrings(); }
    CHeadlessUiHost host;
    // Declared before the device, builder and sheet reference, so the headless host is in force
    // while they are built and is still there when they are destroyed in reverse order.
    ScopedUiHost scope{host};
    CSubCommandDevice device;
    CParameterSheetBuilder builder{&device, "Job Manager"};
    // A reference into the builder, which itself takes the device's address; these three
    // declarations must stay in this order.
    CGeneralDialog& sheet = *builder.GetSheet();

    // The job command page over four files; file 1 holds the lines and comments given.
    P1& ShowJobFile1(CStringList& lines, CStringList& comments) {
        // The array belongs to the fixture and is reused by each case of a loop. Without clearing
        // it, the comments of earlier cases would pile up in the listing.
        comments1[0].RemoveAll();
        comments1[0].AddTail(comments);
        // Files 2 to 4 share the one empty list, which must therefore stay empty. The null labels
        // and the empty title leave the page's defaults in place.
        builder.AddJobManagerPage1("Job1.dat", &lines, "", &empty, "", &empty, "", &empty, comments1, nullptr,
                                   CString());
        return *builder.GetJobManagerPage1();
    }
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& r : host.MessageBoxes()) texts.push_back(r.text);
        return texts;
    }
    CStringList empty;
    CStringList comments1[4];
};

// Entries before any number stand above the first line, and a number n puts the entries after it
// below line n. AFTERn// text is joined to the end of line n itself. In the first case "1" sends
// "//after one" below L1, "AFTER3//end" gives "L3//end", and "3" puts "//tail" last. The last line
// has no line end when no comment follows it, yet entries numbered beyond the last line, though
// not shown, still leave one after L3.
TEST_F(JobCommandPagesTest, TheListingPutsEachCommentBackWhereItStood) {
    struct Case {
        const char* what;
        CStringList lines, comments;
        const char* listing;
    } cases[] = {
        {"comments before, after, at the end of a line and after the last",
         Lines({"L1", "L2", "L3"}),
         Lines({"//top", "1", "//after one", "AFTER3//end", "3", "//tail"}),
         "//top\r\nL1\r\n//after one\r\nL2\r\nL3//end\r\n//tail\r\n"},
        {"a definition joins the block of the marker before it; no line end after the last line",
         Lines({"L1", "L2", "L3"}), Lines({"DEFINE_PARAMETER_PROPERTY1 P", "2", "//c"}),
         "DEFINE_PARAMETER_PROPERTY1 P\r\nL1\r\nL2\r\n//c\r\nL3"},
        {"a comment ending the last line, whole-line comments around", Lines({"A", "B"}),
         Lines({"//head", "AFTER2//x", "2", "//tail"}), "//head\r\nA\r\nB//x\r\n//tail\r\n"},
        {"no comments", Lines({"A", "B"}), Lines({}), "A\r\nB"},
        {"only a definition", Lines({"A", "B"}), Lines({"DEFINE_CONNECTION_NAME D"}), "DEFINE_CONNECTION_NAME D\r\nA\r\nB"},
        {"entries numbered beyond the last line are not shown", Lines({"L1", "L2", "L3"}),
         Lines({"5", "//far", "AFTER7//farther"}), "L1\r\nL2\r\nL3\r\n"},
        {"comments without lines", Lines({}), Lines({"//only"}), "//only\r\n"},
    };
    // The cases are not const because the page is filled through non-const list references. The
    // text is read from the member, so no window is created here.
    for (Case& c : cases) EXPECT_EQ(ShowJobFile1(c.lines, c.comments).m_strText, c.listing) << c.what;
}

// The test is on the leading characters and is case-sensitive. "//AFTER3" is a whole-line comment
// because the slashes come first, and "AFTER12//x" yields 12. Whatever matches none of the
// prefixes counts as a marker, so "after3" and "/x" become markers with number 0.
TEST_F(JobCommandPagesTest, CommentEntriesAreClassifiedByTheirFirstCharacters) {
    struct Case {
        const char* entry;
        int kind, number;
    } cases[] = {{"//AFTER3", kCommentLine, -1}, {"DEFINE_X", kCommentDefinition, -1}, {"AFTER12//x", kCommentInline, 12},
                 {"7", kCommentMarker, 7},        {"after3", kCommentMarker, 0},        {"/x", kCommentMarker, 0}};
    for (const Case& c : cases) {
        // Preset to -1, which is also what the line comment and definition cases expect, as those
        // entries carry no line number.
        int number = -1;
        EXPECT_EQ(ClassifyCommentEntry(c.entry, &number), c.kind) << c.entry;
        EXPECT_EQ(number, c.number) << c.entry;
    }
}

// Files 2 and 3 have names but no lines, so Next goes from file 1 straight to file 4 and Previous
// goes straight back. The label follows the file's own number, giving "Job  4" and not "Job  2".
// Repeating a button at either end leaves the same file on show.
TEST_F(JobCommandPagesTest, TheJobCommandPageBrowsesTheFilesThatHoldLines) {
    CStringList file1 = Lines({"A1"}), file4 = Lines({"D1", "D2"});
    CStringList comments[4];
    builder.AddJobManagerPage1("one.dat", &file1, "two.dat", &empty, "three.dat", &empty, "four.dat", &file4,
                               comments, nullptr, CString());
    P1& page = *builder.GetJobManagerPage1();
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&page)));
    EXPECT_EQ(sheet.GetPage(sheet.GetPageIndex(&page))->GetCaption(), "命令清单");
    struct Step {
        UINT button;
        const char* file;
        const char* label;
        const char* text;
    } steps[] = {{0, "one.dat", "Job  1", "A1"},
                 {P1::IDC_NEXT, "four.dat", "Job  4", "D1\r\nD2"},
                 {P1::IDC_NEXT, "four.dat", "Job  4", "D1\r\nD2"},
                 {P1::IDC_PREVIOUS, "one.dat", "Job  1", "A1"},
                 {P1::IDC_PREVIOUS, "one.dat", "Job  1", "A1"}};
    for (const Step& s : steps) {
        // Button 0 means no click: the first step checks what the page shows when it opens.
        if (s.button) page.UserClick(s.button);
        EXPECT_EQ(page.GetDlgItemText(P1::IDC_FILE_NAME), s.file) << s.button;
        EXPECT_EQ(page.GetDlgItemText(P1::IDC_LABEL), s.label) << s.button;
        EXPECT_EQ(page.GetDlgItemText(P1::IDC_LISTING), s.text) << s.button;
    }
    // Labels and a title replace the defaults; the page is added once however often it is filled.
    const int pages = sheet.GetPageCount();
    const CString labels[4] = {"Zone", "b", "c", "d"};
    builder.AddJobManagerPage1("z.txt", &file1, "", &empty, "", &empty, "", &empty, comments, labels, "区域");
    EXPECT_EQ(sheet.GetPageCount(), pages);
    EXPECT_EQ(page.m_strCurrentLabel, "Zone");
    EXPECT_EQ(page.GetTitle(), "区域");
    // The sheet belongs to the fixture and outlives file1, file4 and comments, so its window is
    // closed while the lists passed by address still exist.
    sheet.DestroyWindow();
}

// 31 sub command lists; the ones named hold the lines given.
struct SubFile {
    CString names[P2::kListCount];
    CStringList lists[P2::kListCount];
    // One comment list serves all 31 lists, so its line numbers run on through the whole file and
    // do not restart with each list.
    CStringList comments;
    SubFile() {
        // Names count from 1 and indexes from 0, so lists[0] goes with S1.
        for (int k = 0; k < P2::kListCount; ++k) names[k] = FormatString("S%d", k + 1);
    }
};

// Each page has four slots, but the first slot of page 1 is kept for the text ahead of list 1.
// Page 1 thus ends with list 3, and the page count is the last filled list divided by 4, rounded
// down, plus 1: list 3 gives 1, list 4 gives 2, list 9 gives 3 and list 31 gives 8. Gaps before
// the last filled list still take up slots. With no lines at all the count is 0, while the counter
// reads "1/0".
TEST_F(JobCommandPagesTest, TheSubCommandPageCountsPagesByTheLastListWithLines) {
    struct Case {
        std::vector<int> filled;  // 1-based lists with one line
        int pages;
        const char* counter;
        bool next, previous;
    } cases[] = {{{}, 0, "1/0", false, false}, {{2, 6}, 2, "1/2", true, false}, {{1, 9}, 3, "1/3", true, false},
                 {{3}, 1, "1/1", false, false}, {{4}, 2, "1/2", true, false},   {{31}, 8, "1/8", true, false}};
    for (const Case& c : cases) {
        SubFile file;
        for (int k : c.filled) file.lists[k - 1].AddTail(FormatString("line of %d", k));
        // A fresh page for each case starts on page 1, which is why Previous is expected to be
        // disabled throughout. It is declared before the sheet that holds its address, so it is
        // destroyed after it.
        P2 page;
        page.SetSubCommandFile("sub.dat", file.names, file.lists, &file.comments, &device);
        EXPECT_EQ(page.m_nPageCount, c.pages);
        CPropertySheet own("s");
        own.AddPage(&page);
        ASSERT_TRUE(own.Create());
        EXPECT_EQ(page.GetDlgItemText(P2::IDC_PAGE_COUNTER), c.counter);
        EXPECT_EQ(page.IsControlEnabled(P2::IDC_NEXT_PAGE), c.next) << c.counter;
        EXPECT_EQ(page.IsControlEnabled(P2::IDC_PREVIOUS_PAGE), c.previous) << c.counter;
        own.DestroyWindow();
    }
}

TEST_F(JobCommandPagesTest, TheSubCommandPagesShowTheListsWithTheirCommentsFourSlotsAPage) {
    // Header lines count as data lines: list 1 is lines 1 (header), 2, 3; lists 2 and 3 are the
    // headers 4 and 5; list 4 is lines 6, 7, 8; lists 5 to 8 the headers 9 to 12; list 9 lines 13, 14.
    SubFile file;
    file.lists[0].AddTail(Lines({"a1", "a2"}));
    file.lists[3].AddTail(Lines({"d1", "d2"}));
    file.lists[8].AddTail("i1");
    // The numbers count the header lines too: 3 is a2, 7 is d1 and 14 is i1. Marker 1 is the
    // header of list 1, which is not shown itself, so its comment opens that list's slot above a1.
    file.comments.AddTail(Lines({"//lead", "1", "//under header 1", "AFTER3//end of a2", "3", "//after list 1",
                                 "7", "//after d1", "AFTER14//end of i1", "14", "//last"}));
    builder.AddJobManagerPage2("sub.dat", file.names, file.lists, &file.comments);
    P2& page = sheet.m_jobManagerPage2;
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&page)));
    EXPECT_EQ(sheet.GetPage(sheet.GetPageIndex(&page))->GetCaption(), "附有区域信息的命令清单");
    // Slot i, counted from 0, on page p shows list 4 * (p - 1) + i. On page 3, slot 1 is list 9,
    // labelled S9; slot 0 of page 1 would be list 0, so it has no label and holds the leading
    // comment. Unlike the job listing, a slot's last line keeps its line end, as d2 shows.
    struct Shown {
        const char* counter;
        std::vector<CString> labels, texts;
    } shown[] = {
        {"1/3",
         {"", "S1", "S2", "S3"},
         {"//lead\r\n", "//under header 1\r\na1\r\na2//end of a2\r\n//after list 1\r\n", "", ""}},
        {"2/3", {"S4", "S5", "S6", "S7"}, {"d1\r\n//after d1\r\nd2\r\n", "", "", ""}},
        {"3/3", {"S8", "S9", "S10", "S11"}, {"", "i1//end of i1\r\n//last\r\n", "", ""}},
    };
    const UINT slots[4] = {P2::IDC_SLOT1, P2::IDC_SLOT2, P2::IDC_SLOT3, P2::IDC_SLOT4};
    const UINT labels[4] = {P2::IDC_SLOT_LABEL1, P2::IDC_SLOT_LABEL2, P2::IDC_SLOT_LABEL3, P2::IDC_SLOT_LABEL4};
    for (const Shown& s : shown) {
        EXPECT_EQ(page.GetDlgItemText(P2::IDC_PAGE_COUNTER), s.counter);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.GetDlgItemText(labels[i]), s.labels[size_t(i)]) << s.counter << " slot " << i + 1;
            EXPECT_EQ(page.GetDlgItemText(slots[i]), s.texts[size_t(i)]) << s.counter << " slot " << i + 1;
        }
        page.UserClick(P2::IDC_NEXT_PAGE);  // the last click is refused: ">" is disabled on page 3
    }
    EXPECT_EQ(page.m_nPage, 3);
    EXPECT_FALSE(page.IsControlEnabled(P2::IDC_NEXT_PAGE));
    EXPECT_EQ(page.GetDlgItemText(P2::IDC_LABEL), "");
    page.UserClick(P2::IDC_PREVIOUS_PAGE);
    EXPECT_EQ(page.GetDlgItemText(P2::IDC_PAGE_COUNTER), "2/3");
    EXPECT_TRUE(page.IsControlEnabled(P2::IDC_PREVIOUS_PAGE));

    // A later call refills the page on the sheet and keeps its element.
    const int pages = sheet.GetPageCount();
    SubFile other;
    builder.AddJobManagerPage2("other.dat", other.names, other.lists, &other.comments);
    EXPECT_EQ(sheet.GetPageCount(), pages);
    EXPECT_EQ(page.m_strFileName, "other.dat");
    EXPECT_EQ(page.m_pElement, &device);
    // The refill also goes back to the first page, since page 2 was on show before it, and the new
    // file has no lines, so the count is 0.
    EXPECT_EQ(page.m_strPageCounter, "1/0");
    sheet.DestroyWindow();
}

// The extension is compared with case, so ".Dat" and ".DAT" are refused with a message and only
// ".dat" reaches the device. The cases share one page and depend on their order: the cancelled one
// expects the original name, and the box keeps "data/old.dat" until the last case loads.
TEST_F(JobCommandPagesTest, LoadDataLoadsOnlyAFileNamedDotDat) {
    SubFile file;
    builder.AddJobManagerPage2("data/old.dat", file.names, file.lists, &file.comments);
    P2& page = sheet.m_jobManagerPage2;
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&page)));
    struct Case {
        std::optional<CString> chosen;
        const char* fileName;
        std::vector<CString> boxes, loads;
    } cases[] = {
        {std::nullopt, "data/old.dat", {}, {}},
        {CString("in/sub.Dat"), "in/sub.Dat", {"Invalid file name."}, {}},
        {CString("in/sub.DAT"), "in/sub.DAT", {"Invalid file name."}, {}},
        {CString("in/sub.dat"), "in/sub.dat", {}, {"SubCommandFile1=in/sub.dat"}},
    };
    for (const Case& c : cases) {
        // The answer has to be set before the click, because the file dialog is opened and
        // answered inside it. An empty optional stands for cancelling.
        host.AnswerFile(c.chosen);
        // Messages add up over the cases, so only those after this count are compared.
        const size_t boxes = host.MessageBoxes().size();
        device.loads.clear();
        page.UserClick(P2::IDC_LOAD_DATA);
        const FileDialogRequest& asked = host.FileRequests().back();
        EXPECT_EQ(asked.defaultExt, "dat");
        EXPECT_EQ(asked.filter, "data files (*.dat)|*.dat|All Files (*.*)|*.*||");
        // The member takes the chosen name even when it is refused; only a cancelled dialog leaves
        // it alone.
        EXPECT_EQ(page.m_strFileName, c.fileName);
        // The box shows a new name only once the file is loaded.
        EXPECT_EQ(page.GetDlgItemText(P2::IDC_FILE_NAME), c.loads.empty() ? "data/old.dat" : c.fileName);
        const std::vector<CString> all = Boxes();
        EXPECT_EQ(std::vector<CString>(all.begin() + long(boxes), all.end()), c.boxes) << c.fileName;
        EXPECT_EQ(device.loads, c.loads) << c.fileName;
    }
    // The first request is the one made while the name was still "data/old.dat", and it proposes
    // the name without its folder.
    EXPECT_EQ(host.FileRequests().front().fileName, "old.dat");
    sheet.DestroyWindow();
}

}  // namespace
