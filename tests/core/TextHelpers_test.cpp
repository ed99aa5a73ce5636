/*
 * Exercises the text helpers on packed colon records, storage locations, pack units, string lists
 * and file paths, and then the error boxes. Most tests are plain input and output tables. Where a
 * helper may show a box, a MessageRecorder takes over the message sink for its lifetime, so the
 * test can count the boxes and read them. The last two tests run a document: one checks that a
 * device error stops it, the other that boxes reach the UI host when no sink is set.
 */
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/TextHelpers.h"
#include "core/GLElement.h"
#include "core/UserMessageSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tests/core/TestLinkDevices.h"

TEST(PackedTables, ExtractFields) {
    const CString two = "*A:B:C:*D::F:";
    CStringArray f;
    // Records start with an asterisk and are counted from 1, and a colon closes each field. Record
    // 2 is "D::F:", whose empty middle field is kept as an empty string.
    EXPECT_TRUE(ExtractColonFields(two, 2, f, 3));
    EXPECT_EQ(f.GetAt(0), "D");
    EXPECT_EQ(f.GetAt(1), "");
    EXPECT_EQ(f.GetAt(2), "F");
    EXPECT_FALSE(ExtractColonFields(two, 3, f, 3));
    EXPECT_FALSE(ExtractColonFields("NULL", 1, f, 3));

    CStringArray g;
    // Two fields where three are asked for count as a failure, yet the array is still sized to 3
    // and holds the two that were found. Callers that ignore the result see partial data.
    EXPECT_FALSE(ExtractColonFields("*X:Y:", 1, g, 3));
    ASSERT_EQ(g.GetSize(), 3);
    EXPECT_EQ(g.GetAt(0), "X");
    EXPECT_EQ(g.GetAt(1), "Y");
}

TEST(PackedTables, AppendPadsAndColumnsAreDistinct) {
    CStringArray r1, r2;
    r1.Add("P1");
    r1.Add("10");
    r2.Add("P2");
    CPtrList records;
    records.AddTail(&r1);
    records.AddTail(&r2);
    CString text;
    AppendColonRecords(text, records, 3);
    // Short records are padded to the width of 3: P1 has two fields and gets one empty one, P2 has
    // one and gets two.
    EXPECT_EQ(text, "*P1:10::*P2:::");

    // Columns are read from records of fifteen fields, as the packed tables are written.
    CStringArray rows[3];
    CPtrList table;
    const char* firsts[] = {"A", "B", "A"};
    for (int i = 0; i < 3; ++i) {
        rows[i].Add(firsts[i]);
        rows[i].Add(FormatString("%d", i));
        table.AddTail(&rows[i]);
    }
    CString packed, out;
    AppendColonRecords(packed, table, 15);
    // The first column holds A, B, A. The repeated A is dropped, so the answer is 2 and the output
    // keeps the order of first appearance.
    EXPECT_EQ(CollectColumnValues(packed, 1, out), 2);
    EXPECT_EQ(out, "*A:*B:");
    CString shortRecords;
    EXPECT_EQ(CollectColumnValues("*A:1:*B:2:", 1, shortRecords), 1);  // the first read already fails
    CString none;
    EXPECT_EQ(CollectColumnValues("NULL", 1, none), 0);
}

TEST(Locations, BankBayLevel) {
    MessageRecorder messages;
    int bank = -1, bay = -1, level = -1;
    // The last three parts are taken as numbers and the leading "R1" is ignored, so "03" becomes
    // 3.
    ParseBankBayLevel("R1-03-10-2", bank, bay, level);
    EXPECT_EQ(bank, 3);
    EXPECT_EQ(bay, 10);
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(messages.Texts().empty());
    // Two parts are too few, which brings up a box naming the text. The empty text further down is
    // passed over silently, so the count stays at 1.
    ParseBankBayLevel("3-10", bank, bay, level);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "正在试图改变00-00-00格式以外的位置 (3-10)。");
    ParseBankBayLevel("", bank, bay, level);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST(Locations, StockLocation) {
    MessageRecorder messages;
    // With dashes, the part in front of the last three is the stock and anything before it is
    // dropped. Without dashes, the last six digits are read in pairs: "AB021503" gives AB, 02, 15
    // and 03.
    const struct { const char* text; const char* stock; int bank, bay, level; } cases[] = {
        {"ST1-02-15-3", "ST1", 2, 15, 3}, {"AB021503", "AB", 2, 15, 3}, {"X-ST1-02-15-3", "ST1", 2, 15, 3}};
    for (const auto& c : cases) {
        CString stock;
        int bank = 0, bay = 0, level = 0;
        ParseStockLocation(c.text, stock, bank, bay, level);
        EXPECT_EQ(stock, c.stock) << c.text;
        // Bank, bay and level are folded into one number, 2 * 10000 + 15 * 100 + 3 = 21503, so a
        // single check covers all three.
        EXPECT_EQ(bank * 10000 + bay * 100 + level, c.bank * 10000 + c.bay * 100 + c.level) << c.text;
    }
    // The preset values show that a text without a stock part leaves the outputs alone. The two
    // bad texts together bring up one box, not two.
    CString stock = "keep";
    int bank = 7, bay = 7, level = 7;
    ParseStockLocation("02-15-3", stock, bank, bay, level);
    ParseStockLocation("ABC", stock, bank, bay, level);
    EXPECT_EQ(stock, "keep");
    EXPECT_EQ(bank, 7);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST(Words, PackUnitsAndSuffix) {
    EXPECT_EQ(PackUnitToText(7), "outer");
    EXPECT_EQ(PackUnitToText(0), "bara");
    // Blanks around the word and its case are ignored. "case" gives 0, the same number that prints
    // as "bara".
    EXPECT_EQ(ParsePackUnit("  Inner "), 1);
    EXPECT_EQ(ParsePackUnit("case"), 0);
    EXPECT_TRUE(HasTimeLogSuffix("LINE_WITH_TIME_LOG"));
    EXPECT_FALSE(HasTimeLogSuffix("LINE_with_time_log"));
    EXPECT_TRUE(ContainsDoubleByteChar("棚A"));
    EXPECT_FALSE(ContainsDoubleByteChar("RACK-01"));
}

static CStringList ListOf(std::initializer_list<const char*> items) {
    CStringList l;
    for (const char* s : items) l.AddTail(s);
    return l;
}

static CString Joined(const CStringList& l) {
    CString s;
    for (const CString& t : l) s += t;
    return s;
}

TEST(StringLists, RotateAndSort) {
    // The list is cut at "C" and the later part comes first. Flag 1 moves "C" itself into the
    // earlier part, and flag 2 reverses that earlier part. With 3 the cut is D and ABC, which
    // gives D + CBA.
    const struct { int flags; const char* result; } cases[] = {{0, "CDAB"}, {1, "DABC"}, {2, "CDBA"}, {3, "DCBA"}};
    for (const auto& c : cases) {
        CStringList l = ListOf({"A", "B", "C", "D"});
        RotateStringList(l, "C", c.flags);
        EXPECT_EQ(Joined(l), c.result) << c.flags;
    }
    // With four items flag 3 looks like a plain reversal. Five items tell them apart: DE keeps its
    // order and ABC is reversed.
    CStringList five = ListOf({"A", "B", "C", "D", "E"});
    RotateStringList(five, "C", 3);
    EXPECT_EQ(Joined(five), "DECBA");
    CStringList l = ListOf({"b", "B", "a", "c"});
    // A key that is not in the list leaves the order untouched.
    RotateStringList(l, "Z", 1);
    EXPECT_EQ(Joined(l), "bBac");
    SortStringList(l, 0);
    // Sorting respects case, so "B" comes before "a". A flag of 1 gives the exact reverse.
    EXPECT_EQ(Joined(l), "Babc");
    SortStringList(l, 1);
    EXPECT_EQ(Joined(l), "cbaB");
}

TEST(Paths, SplitAndRelativeRoundTrip) {
    CString folder, name, ext;
    // Only the last dot starts the extension. The folder keeps its trailing backslash and the
    // extension its dot.
    SplitFilePath("C:\\models\\line.a.kvx", folder, name, ext);
    EXPECT_EQ(folder, "C:\\models\\");
    EXPECT_EQ(name, "line.a");
    EXPECT_EQ(ext, ".kvx");

    // Relative paths are written with backslashes even for slash-separated input, and start with a
    // dot for the model's own folder or two dots for its parent. Resolving has to restore the
    // original slashes exactly.
    const struct { const char* path; const char* relative; } cases[] = {
        {"/plant/models/data/orders.csv", ".\\data\\orders.csv"},
        {"/plant/models/orders.csv", ".\\orders.csv"},
        {"/plant/shared/orders.csv", "..\\shared\\orders.csv"}};
    for (const auto& c : cases) {
        CString path = c.path;
        EXPECT_TRUE(MakePathRelativeTo(path, "/plant/models/line.kvx"));
        EXPECT_EQ(path, c.relative);
        EXPECT_TRUE(ResolvePathRelativeTo(path, "/plant/models/line.kvx"));
        EXPECT_EQ(path, c.path);
    }
    CString empty;
    EXPECT_FALSE(MakePathRelativeTo(empty, "/plant/models/line.kvx"));
    EXPECT_EQ(MakeFullPath("/a/b/../c"), "/a/c");
}

TEST(ErrorBoxes, DeviceErrorStopsARunningDocument) {
    MessageRecorder messages;
    CKorvexDoc doc;
    auto* e = new ScriptedElement("CRANE_00001", 1);
    // The element reports at every step it is given, so a second sub-step would show up as a
    // second entry in steps.
    e->onStep = [](ScriptedElement& me, float, BOOL) { ReportDeviceError(&me, "no location %d", 5); };
    doc.AddElement(e, TRUE);
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    doc.OnStartStop();
    doc.Tick(0.01);  // the error ends the tick's ten sub-steps in the first
    EXPECT_EQ(e->steps.size(), 1u);
    EXPECT_FALSE(doc.IsRunning());
    // The element that reported the error is left selected in the stopped document.
    EXPECT_EQ(e->IsSelected(), 1);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "DEVICE ERROR:CRANE_00001\n下列原因停止模拟。\n\nno location 5");
    EXPECT_NO_THROW(ReportDeviceError(e, "again"));  // a stopped document is not inside a step
    ShowErrorWithReason(nullptr, "%s", "disk full");
    EXPECT_EQ(messages.Texts().back(), "下列原因发生了错误。\n\ndisk full");
}

// Without a sink of its own the error boxes go to the UI host: the desktop shows them, the
// headless host answers and logs them as it does every other box.
TEST(ErrorBoxes, WithoutASinkTheBoxesGoThroughTheUiHost) {
    // The sink is shared by the whole program, so the previous one is kept and put back.
    const UserMessageSink previous = SetUserMessageSink(nullptr);
    CHeadlessUiHost host;
    std::vector<CString> logged;
    host.SetLogSink([&logged](const CString& line) { logged.push_back(line); });
    {
        // Declared before the document, so that the document is destroyed while this host is still
        // in place.
        ScopedUiHost scope(host);
        CKorvexDoc doc;
        auto* e = new ScriptedElement("CRANE_00001", 1);
        doc.AddElement(e, TRUE);
        ReportDeviceError(e, "no location %d", 5);
        ShowErrorWithReason(nullptr, "%s", "disk full");
        doc.OnCloseDocument();
    }
    // Restored ahead of the checks, because a failing ASSERT_EQ returns from the test at once and
    // would leave later tests without their sink.
    SetUserMessageSink(previous);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "DEVICE ERROR:CRANE_00001\n下列原因停止模拟。\n\nno location 5");
    EXPECT_EQ(host.MessageBoxes()[0].type, UINT(MB_OK));
    EXPECT_EQ(host.MessageBoxes()[1].text, "下列原因发生了错误。\n\ndisk full");
    int loggedBoxes = 0;
    // A line counts when it holds both texts, so the sum of 1 means that the device error was
    // logged as a message box exactly once.
    for (const CString& line : logged) loggedBoxes += line.Find("MessageBox") >= 0 && line.Find("DEVICE ERROR:CRANE_00001") >= 0;
    EXPECT_EQ(loggedBoxes, 1);
}
