// The IP device's property file, its sheet (headless) and its connection rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/rules/IntelligentDevice2PropertyPage.h"
#include "logic/rules/IpDeviceModel.h"
#include "logic/rules/ThreeDFileListPage.h"

namespace {

// The property file's header line: the 26 headers of the file's column table, in order.
const char* const kHeaderLine = "出力量,プロパティ移送能力,移送能力,保有量,保有上限,保有下限,全保有量,出力量積算値,プロパティ入力ワーク変換係数,プロパティ出力ワーク変換係数,入力ワーク変換係数,出力ワーク変換係数,入力優先順位,出力優先順位,未発生ワーク累積数,入力可能フラグ,出力可能フラグ,出力積算可能フラグ,未発生分削除フラグ,保有値自動消滅フラグ,プロパティ出力ワークバーコード,出力ワークバーコード,未発生ワーク数最大値,未発生ワーク数,未入力変換ワーク数最大値,未入力変換ワーク数";

// Returns the raw bytes undecoded, so a caller compares them with text passed through
// fw::ToSystem. The check is an EXPECT because an ASSERT can't return from a function that yields
// a string.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(fw::ReadFileBytes(path, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Takes UTF-8 and stores it in the system code page, the encoding the property file is written in.
// A failed ASSERT here leaves this helper alone; the calling test runs on.
void WriteText(const std::string& path, const std::string& utf8) {
    const std::string bytes = fw::ToSystem(utf8);
    ASSERT_TRUE(fw::WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

// Gives the value texts in the order of kPropertyColumns, so two devices can be compared column by
// column. Each column's parameter must be in the built list, since the result of FindParameter is
// used directly. The texts are copied out before the list is deleted.
std::vector<std::string> ParameterTexts(CGLIntelligentDevice2* d) {
    std::vector<std::string> texts;
    CPtrList list;
    d->BuildParameterList(&list);
    for (const auto& column : CGLIntelligentDevice2::kPropertyColumns)
        texts.push_back(FindParameter(&list, column.parameter)->GetValueText(d, 0).str());
    DeleteParameterList(&list);
    return texts;
}

// With no box shown this gives an empty string, so a comparison fails cleanly where back() on an
// empty list would be undefined.
CString LastBox(IpModel& m) { return m.ui.MessageBoxes().empty() ? CString() : m.ui.MessageBoxes().back().text; }

} // namespace

// ---- The property file ---------------------------------------------------------------------------

// A file named without a folder is written and read beside the model.
TEST(IpDevicePropertyFile, WrittenInTheSystemCodePageAndReadBackWhole) {
    IpModel m;
    ScratchDir dir;
    m.doc.SetPathName(dir.file("model.emu").c_str());
    CGLIntelligentDevice2* d = m.Ip("D");
    d->SetHoldH(5.5);
    d->SetPriorityIn(2);
    CString path = "PropWrite.csv";
    // The first argument picks the direction: 2 writes the file named by path, 1 (further down)
    // reads it into the device.
    d->ReleaseMemory(2, &path);
    // Amounts carry six decimals, counts and priorities are plain integers, and flags are TRUE or
    // FALSE. Only the fifth value (5.5) and the thirteenth (2) come from the setters above; the
    // rest are what a fresh device holds.
    const std::string values =
        "0.000000,1.000000,1.000000,0.000000,5.500000,0.000000,0.000000,0.000000,1.000000,1.000000,1.000000,"
        "1.000000,2,0,0,TRUE,TRUE,TRUE,FALSE,FALSE,UNKNOWN,UNKNOWN,1,0.000000,1,0.000000";
    EXPECT_EQ(ReadText(dir.file("PropWrite.csv")), fw::ToSystem(std::string(kHeaderLine) + "\n" + values + "\n"));

    // Every one of the 26 comes back in a new device, and its open sheet shows them.
    d->SetSum(12.25);
    // These settings differ from a fresh device's values (FALSE, UNKNOWN and 1 in the line above),
    // so a column that was not read back would show up as a difference in E.
    d->SetUngenFlag(1);
    d->SetPropBarCode("P1");
    d->SetBarcode("B1");
    d->SetInMax(3);
    d->ReleaseMemory(2, &path);
    CGLIntelligentDevice2* e = m.Ip("E");
    // The sheet is opened before the file is read, so the page fields checked below can hold the
    // new values only if the read refreshes an open sheet.
    ASSERT_EQ(e->EditProperties(), 1);
    auto* page = FindSheetPage<CIntelligentDevice2PropertyPage>(e->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    e->ReleaseMemory(1, &path);
    EXPECT_EQ(ParameterTexts(e), ParameterTexts(d));
    EXPECT_DOUBLE_EQ(page->m_dHoldH, 5.5);
    EXPECT_EQ(page->m_nPriorityIn, 2);
    EXPECT_EQ(page->m_bUngenFlag, 1);
    EXPECT_EQ(page->m_strBarCode, "B1");
    // The barcode is shown on two pages, and the read must refresh both.
    EXPECT_EQ(e->GetPropertySheet()->m_generalPage.m_strCode, "B1");
    e->GetPropertySheet()->PressCancel();
}

TEST(IpDevicePropertyFile, HeadersQuotesShortLinesAndUnwritablePaths) {
    IpModel m;
    ScratchDir dir;
    m.doc.SetPathName(dir.file("model.emu").c_str());
    CGLIntelligentDevice2* d = m.Ip("D");
    std::string quoted;
    for (const auto& column : CGLIntelligentDevice2::kPropertyColumns) quoted += std::string(quoted.empty() ? "" : ",") + "\"" + column.header + "\"";
    // Most fields hold their own column number, so a value stored from the wrong column is
    // noticed: the fifth gives Hold_H 5 and the fourteenth Priority_out 14. The quoted first field
    // and the CRLF line ends must not disturb the parsing.
    WriteText(dir.file("q.csv"), quoted + "\r\n\"1.5\",2,3,4,5,6,7,8,9,10,11,12,13,14,15,TRUE,FALSE,TRUE,TRUE,TRUE,PB,B,4,24,5,26\r\n");
    CString path = "q.csv";
    ASSERT_EQ(d->ReadPropertyFile(path), 1);
    EXPECT_DOUBLE_EQ(d->GetOut(), 1.5);
    EXPECT_DOUBLE_EQ(d->GetHoldH(), 5.0);
    EXPECT_EQ(d->GetPriorityOut(), 14);
    EXPECT_EQ(d->GetOutFlag(), 0);
    EXPECT_EQ(d->GetPropBarCode(), "PB");
    EXPECT_EQ(d->GetInMax(), 5);
    EXPECT_TRUE(m.ui.MessageBoxes().empty());

    // One field fewer than the 26 needed, and no header line. The file is refused before anything
    // is stored: Out keeps the 1.5 of the previous read and does not become the 1 this line begins
    // with.
    WriteText(dir.file("short.csv"), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25\n");
    path = "short.csv";
    EXPECT_EQ(d->ReadPropertyFile(path), 0);
    EXPECT_EQ(LastBox(m), "文件的属性项目过少。\n文件项目数=25<必要的项目数26");
    EXPECT_DOUBLE_EQ(d->GetOut(), 1.5);

    // A file that can't be found is reported as a host message that starts with the device's name.
    path = "missing.csv";
    EXPECT_EQ(d->ReadPropertyFile(path), 0);
    EXPECT_NE(std::find(m.host.messages.begin(), m.host.messages.end(), "D,missing.csv is not specified."),
              m.host.messages.end());

    // The folder doesn't exist, so the file can't be opened for writing; the call returns 0 and
    // shows a box.
    path = dir.file("no-such-folder/out.csv").c_str();
    EXPECT_EQ(d->WritePropertyFile(path), 0);
    EXPECT_EQ(LastBox(m), "Open Error!");
}

// ---- The sheet -----------------------------------------------------------------------------------

TEST(IpDeviceSheet, PagesRefAndTheApplyChecks) {
    IpModel m;
    ScratchDir dir;
    CGLIntelligentDevice2* d = m.Ip("D");
    CGLPartSink* sink = m.Add(new CGLPartSink, "S");
    // Limited to a height of 0, the sink leaves the load made in the step below undelivered. That
    // gives the device a pending load, which Apply is expected to drop at the end of the test.
    sink->SetLimitFlag(1);
    sink->SetHeight(0.0f);
    IpModel::Connect(d, sink);
    d->SetStock(1.0);
    IpModel::Step(d, 1.0f);
    ASSERT_NE(d->GetPendingLoad(), nullptr);
    // Neither the 1 of a fresh device nor the 0 typed later, so the check after Apply can tell a
    // kept value from a reset or an accepted one.
    d->SetInMax(2);

    ASSERT_EQ(d->EditProperties(), 1);
    auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(d->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "IP Device Parameters");
    auto* page = dynamic_cast<CIntelligentDevice2PropertyPage*>(sheet->GetPage(2));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<CThreeDFileListPage*>(sheet->GetPage(3)), nullptr);
    // An index of -1 means that the sheet does not contain this page, although the object exists
    // as a member.
    EXPECT_EQ(sheet->GetPageIndex(&sheet->m_parameterPage), -1);
    EXPECT_EQ(sheet->m_IfPage.m_bShowTrigger, 0);
    // A second open only brings it forward.
    EXPECT_EQ(d->EditProperties(), 1);
    EXPECT_EQ(d->GetPropertySheet(), sheet);

    ASSERT_TRUE(sheet->SetActivePage(2));
    // The button for choosing a file is enabled only once the use of a barcode file is ticked.
    EXPECT_FALSE(page->IsControlEnabled(CIntelligentDevice2PropertyPage::IDC_REF));
    ASSERT_TRUE(page->UserClick(CIntelligentDevice2PropertyPage::IDC_USE_BARCODE_FILE));
    EXPECT_TRUE(page->IsControlEnabled(CIntelligentDevice2PropertyPage::IDC_REF));
    // The answer has to be queued before the click, because the click itself asks for the file.
    // The refused name leaves the field as it was.
    m.ui.AnswerFile(CString("x.DAT"));
    ASSERT_TRUE(page->UserClick(CIntelligentDevice2PropertyPage::IDC_REF));
    EXPECT_EQ(LastBox(m), "Invalid file name.");
    EXPECT_EQ(page->m_strBarcodeFile, "barcodefile.dat");
    m.ui.AnswerFile(CString("codes.dat"));
    ASSERT_TRUE(page->UserClick(CIntelligentDevice2PropertyPage::IDC_REF));
    EXPECT_EQ(page->m_strBarcodeFile, "codes.dat");

    // Two values that must be refused and one that is valid, applied together: each refusal keeps
    // only its own old value (In_max 2, factor 1.0), while Hold_H still becomes 7.5.
    ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_IN_MAX, "0"));
    ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_PROP_CONVERT_OUT, "0"));
    ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_HOLD_H, "7.5"));
    // Boxes from the file choice above are already in the list, so only those added from this
    // index on belong to Apply.
    const size_t before = m.ui.MessageBoxes().size();
    sheet->PressApply();
    std::vector<std::string> shown;
    for (size_t i = before; i < m.ui.MessageBoxes().size(); ++i) shown.push_back(m.ui.MessageBoxes()[i].text.str());
    EXPECT_EQ(shown, (std::vector<std::string>{"关于输入变换货物最大数，请输入1以上的整数。", "被输出货物的变换系数必须正确"}));
    EXPECT_EQ(d->GetInMax(), 2);
    EXPECT_DOUBLE_EQ(d->GetPropConvertOut(), 1.0);
    EXPECT_DOUBLE_EQ(d->GetConvertOut(), 1.0);
    EXPECT_DOUBLE_EQ(d->GetHoldH(), 7.5);
    EXPECT_EQ(d->GetUseBarcodeFile(), 1);
    EXPECT_EQ(d->GetBarcodeFile(), "codes.dat");
    EXPECT_EQ(d->GetPendingLoad(), nullptr);
    sheet->PressCancel();
    EXPECT_EQ(d->GetPropertySheet(), nullptr);
}

// A queue the sheet makes shorter adds the amounts of the slots it cuts off into its first slot
// (nothing that waits is lost); a longer one gets free slots of 0.
TEST(IpDeviceSheet, AShorterQueueAddsTheCutAmountsIntoItsFirstSlot) {
    struct Case {
        const char* typed;
        std::vector<double> slots;
    };
    // The queue starts as 2, 3, 9. Cut to one slot it holds 2 + 3 + 9 = 14; cut to two, the 9
    // joins the first slot, giving 11 and 3. At three nothing changes, and at five two zero slots
    // follow.
    const Case cases[] = {
        {"1", {14.0}},
        {"2", {11.0, 3.0}},
        {"3", {2.0, 3.0, 9.0}},
        {"5", {2.0, 3.0, 9.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        IpModel m;
        CGLElement* s = m.Add(new CGLElement, "S");
        CGLIntelligentDevice2* d = m.Ip("D");
        IpModel::Connect(s, d);
        // A device takes loads from a sender only as type 0 with In_flag set; otherwise the
        // AcceptLoad calls below would have no queue to fill.
        d->SetDeviceType(0);
        d->SetInFlag(1);
        d->SetInMax(3);
        // Each load takes the next free slot, so three loads fill the three slots of In_max
        // exactly.
        for (int quantity : {2, 3, 9}) ASSERT_TRUE(d->AcceptLoad(Carton(s, quantity)));
        ASSERT_EQ(d->GetInQueues().size(), 1u);
        ASSERT_EQ(d->GetInQueues()[0].vec(), (std::vector<double>{2.0, 3.0, 9.0}));
        ASSERT_EQ(d->EditProperties(), 1);
        auto* page = FindSheetPage<CIntelligentDevice2PropertyPage>(d->GetPropertySheet());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(d->GetPropertySheet()->SetActivePage(2));
        ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_IN_MAX, c.typed));
        d->GetPropertySheet()->PressApply();
        EXPECT_EQ(d->GetInQueues()[0].vec(), c.slots);
        d->GetPropertySheet()->PressCancel();
        m.doc.OnCloseDocument();
    }
}

// Every sender's queue is resized to what the sheet applies: a value above the most a queue
// takes is applied as that most, with no message.
TEST(IpDeviceSheet, AnInMaxAboveTheMostAQueueTakesIsAppliedAsThatMost) {
    IpModel m;
    CGLElement* s = m.Add(new CGLElement, "S");
    CGLIntelligentDevice2* d = m.Ip("D");
    IpModel::Connect(s, d);
    d->SetDeviceType(0);
    d->SetInFlag(1);
    // A sender's queue is made by its first load. Without this one there would be no queue for
    // Apply to resize.
    ASSERT_TRUE(d->AcceptLoad(Carton(s, 2)));
    ASSERT_EQ(d->GetInQueues().size(), 1u);
    ASSERT_EQ(d->EditProperties(), 1);
    auto* page = FindSheetPage<CIntelligentDevice2PropertyPage>(d->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(d->GetPropertySheet()->SetActivePage(2));
    // The largest int, then the first value past the limit of 1000. Both must end as 1000 slots,
    // and the unchanged box count shows that this is silent, unlike a typed 0.
    for (const char* typed : {"2147483647", "1001"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_IN_MAX, typed));
        const size_t before = m.ui.MessageBoxes().size();
        d->GetPropertySheet()->PressApply();
        EXPECT_EQ(m.ui.MessageBoxes().size(), before);
        EXPECT_EQ(d->GetInMax(), CGLIntelligentDevice2::kMaxInMax);
        ASSERT_EQ(d->GetInQueues().size(), 1u);
        EXPECT_EQ(d->GetInQueues()[0].vec().size(), size_t(CGLIntelligentDevice2::kMaxInMax));
        EXPECT_GT(d->GetInQueues()[0].vec()[0], 0.0);  // the waiting load keeps its slot
    }
    // The limit is not sticky: a later value in range is applied as typed and shrinks the queue
    // from 1000 slots to 7.
    ASSERT_TRUE(page->UserSetText(CIntelligentDevice2PropertyPage::IDC_IN_MAX, "7"));
    d->GetPropertySheet()->PressApply();
    EXPECT_EQ(d->GetInMax(), 7);
    EXPECT_EQ(d->GetInQueues()[0].vec().size(), 7u);
    d->GetPropertySheet()->PressCancel();
    m.doc.OnCloseDocument();
}

// ---- Connection rules ----------------------------------------------------------------------------

TEST(IpDeviceConnections, SwitchAndDivideDevicesLinkIpDevicesOnly) {
    IpModel m;
    CGLIntelligentDevice2* divide = m.Ip("DIV");
    CGLIntelligentDevice2* in1 = m.Ip("IN1");
    CGLIntelligentDevice2* out1 = m.Ip("OUT1");
    CGLIntelligentDevice2* out2 = m.Ip("OUT2");
    CGLIntelligentDevice2* extra = m.Ip("EXTRA");
    CGLPartSink* sink = m.Add(new CGLPartSink, "S");
    IpModel::Connect(in1, divide);
    IpModel::Connect(divide, out1);
    IpModel::Connect(divide, out2);
    // A normal device takes another input.
    EXPECT_TRUE(divide->CanConnectFrom(extra));
    EXPECT_TRUE(m.ui.MessageBoxes().empty());
    // DIV now has one input and two outputs. EXTRA would be a second input beside several outputs,
    // which a divide device may not have, though several on one side alone are allowed.
    divide->SetDeviceType(2);
    EXPECT_FALSE(divide->CanConnectFrom(extra));
    EXPECT_EQ(LastBox(m), "分割型智能导向物2不能同时建立多个输入连接和输出连接。\n 。但可以建立多个输入连接或多个输出连接。");
    // The same link asked from its other end must be refused too, as either device may be the one
    // that is asked.
    EXPECT_FALSE(extra->CanConnectTo(divide));
    // Ordinary devices, both ways.
    for (int type : {1, 2}) {
        // Types 1 and 2 share this rule. Three refused questions give exactly three boxes, so no
        // refusal is silent or reported twice.
        divide->SetDeviceType(type);
        const size_t before = m.ui.MessageBoxes().size();
        EXPECT_FALSE(divide->CanConnectTo(sink));
        EXPECT_FALSE(divide->CanConnectFrom(sink));
        EXPECT_FALSE(CGLIntelligentDevice2::ConnectionAllowed(sink, divide));
        ASSERT_EQ(m.ui.MessageBoxes().size(), before + 3);
        EXPECT_EQ(LastBox(m), "分割/切换智能导向物2不能与智能导向物2以外的设备相连。");
    }
    // Back as a normal device, the same links are allowed, so the refusals depend on the current
    // type alone.
    divide->SetDeviceType(0);
    EXPECT_TRUE(divide->CanConnectTo(sink));
    EXPECT_TRUE(divide->CanConnectFrom(sink));

    // A switch with two inputs and one output refuses first, as the source.
    CGLIntelligentDevice2* sw = m.Ip("SW");
    CGLIntelligentDevice2* target = m.Ip("T");
    IpModel::Connect(in1, sw);
    IpModel::Connect(extra, sw);
    IpModel::Connect(sw, out1);
    sw->SetDeviceType(1);
    // The target is a switch as well, but has no links of its own. The refusal therefore comes
    // from SW, which would get a second output beside its two inputs.
    target->SetDeviceType(1);
    EXPECT_FALSE(sw->CanConnectTo(target));
    EXPECT_EQ(LastBox(m), "切换型智能导向物2不能同时建立多个输入连接和输出连接。\n 。但可以单独建立多个输入连接或多个输出连接。");
}

TEST(IpDeviceConnections, BecomingADivideDeviceCutsOrdinaryDevicesWithOneMessage) {
    IpModel m;
    CGLIntelligentDevice2* d = m.Ip("D");
    CGLPartSink* s1 = m.Add(new CGLPartSink, "S1");
    CGLPartSink* s2 = m.Add(new CGLPartSink, "S2");
    // The two sinks are linked in different ways, one through ConnectElements and one by setting
    // both ends by hand. Both must land in the next map and both must be cut.
    ConnectElements(d, s1, 0, 0, 0);
    d->SetNextDevice(s2);
    s2->SetPreviousDevice(d);
    ASSERT_EQ(d->GetNextDeviceMap().GetCount(), 2);
    ASSERT_EQ(d->EditProperties(), 1);
    auto* page = FindSheetPage<CIntelligentDevice2PropertyPage>(d->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(d->GetPropertySheet()->SetActivePage(d->GetPropertySheet()->GetPageIndex(page)));
    ASSERT_TRUE(page->UserClick(CIntelligentDevice2PropertyPage::IDC_TYPE_DIVIDE));
    const size_t before = m.ui.MessageBoxes().size();
    // The click changes only the page; the device takes the new type here, and its links to
    // ordinary devices are cut in the same step.
    d->GetPropertySheet()->PressApply();
    EXPECT_EQ(d->GetDeviceType(), 2);
    // Two links are cut but one box appears, so the message is given once per change of type and
    // not per link.
    ASSERT_EQ(m.ui.MessageBoxes().size(), before + 1);
    EXPECT_EQ(LastBox(m), "分割/切换智能导向物2的输入和输入不能与智能导向物2以外的设备相连。");
    EXPECT_EQ(d->GetNextDeviceMap().GetCount(), 0);
    // The single next-device pointer must be cleared along with the map, or it would still name a
    // sink that is no longer linked.
    EXPECT_EQ(d->GetNextDevice(), nullptr);
    d->GetPropertySheet()->PressCancel();
}
