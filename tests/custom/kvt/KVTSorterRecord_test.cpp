// The sorter controller's model-file record: the controller's part written item by item as the
// record table gives it, a controller in the middle of a batch written, read and written again
// unchanged, and the records of older versions read with their version gates.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/ElementRecordBytes.h"
#include "core/Message.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class SorterRecordTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }
};

// The controller's part of a version-v record with the values Fill gives, item by item.
std::vector<uint8_t> ControllerRecord(int v) {
    CArchive ar;
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto texts = [&](std::initializer_list<const char*> values) { for (const char* x : values) ar << CString(x); };
    auto map = [&](const char* key, const char* value) { ar.WriteCount(1), texts({key, value}); };
    ints({v});                                  // 1 version
    texts({"B3", "07"});                        // 2 working area and type
    ints({1});                                  // 3 stopper type
    texts({"2"});                               // 4 chute mode
    if (v > 1) texts({"3"}), ar.WriteCount(0);  // 5 operation mode, batch records
    if (v > 2) ints({4}), texts({"12", "C:\\B\\E12B30711.txt", "07"});  // 6
    if (v > 3) ar.WriteCount(1), texts({"C:\\B\\E13B30711.txt"});      // 7 queue
    if (v > 4) texts({"C:\\B\\E12B30711.txt"});                         // 8 batch file in work
    if (v > 5) texts({"11"});                                           // 9 processing ID
    if (v > 6) {                                                         // 10 conditions
        ints({1, 0, 1, 0, 1, 1});
        ar << 5.5f;
        map("05", "JOB_REQUESTED");
        ints({1});
        ar << 2.25f;
    }
    if (v > 7) map("06", "FINISH"), ints({1, 2});  // 11 case supply, batch state
    if (v > 8) ints({1}), map("07", "FULL");       // 12 full chutes of terminals
    if (v > 9) map("08", "FULL");                  // 13 full chutes of conveyors
    if (v > 10) ints({1});                         // 14 stopper mode
    ar.WriteCount(0), ar.WriteCount(0), ar.WriteCount(0);  // 15 the three lists
    return ar.TakeBuffer();
}

void Fill(CGLKVTSorterController& c) {
    c.SetWorkingArea("B3");
    c.SetWorkingType("07");
    c.SetStopperType(1);
    c.m_strChuteMode = "2";
    c.m_strUntenMode = "3";
    c.m_nPendingCaseSupply = 4;
    c.m_strBatchKey = "12";
    c.m_strBatchSource = "C:\\B\\E12B30711.txt";
    c.m_strBatchText3 = "07";
    c.m_BatchFileQueue.AddTail("C:\\B\\E13B30711.txt");
    c.m_strCurrentBatchFile = "C:\\B\\E12B30711.txt";
    c.m_strBatchProcessID = "11";
    c.m_bBatchWaitStopper = 1, c.m_bFeedWaitStopper = 1, c.m_bFeedWaitBoxes = 1, c.m_bFeedDelay = 1;
    c.m_fFeedDelayTime = 5.5f;
    c.m_StopperRequests.SetAt("05", "JOB_REQUESTED");
    c.m_bFeedDelayRunning = 1;
    c.m_fFeedDelayLeft = 2.25f;
    c.m_CaseSupplyStatus.SetAt("06", "FINISH");
    c.m_nCaseSupplyState = 1;
    c.m_nBatchState = 2;
    c.m_nChuteFullHandling = 1;
    c.m_TerminalFullChutes.SetAt("07", "FULL");
    c.m_ConveyorFullChutes.SetAt("08", "FULL");
    c.m_nStopperMode = 1;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Write(CGLKVTSorterController& c) {
    CArchive ar;
    c.Serialize(ar);
    return ar.TakeBuffer();
}

std::vector<uint8_t> WriteObject(CObject* object) {
    CArchive ar;
    ar.WriteObject(object);
    return ar.TakeBuffer();
}

CMessage* Record(const char* kind, std::initializer_list<std::pair<const char*, const char*>> texts, int suryou) {
    auto* m = new CMessage;
    m->SetCommand(kind);
    for (const auto& [name, value] : texts) m->SetString(name, value);
    m->SetInt("Suryou", suryou);
    return m;
}

TEST_F(SorterRecordTest, TheControllerWritesTheTablesVersion11) {
    CGLKVTSorterController c;
    Fill(c);
    CArchive base;
    c.CGLElement::Serialize(base);
    EXPECT_EQ(Write(c), Concat(base.TakeBuffer(), ControllerRecord(11)));
}

TEST_F(SorterRecordTest, AControllerInTheMiddleOfABatchIsWrittenAndReadUnchanged) {
    CGLKVTSorterController c;
    Fill(c);
    c.GetBatchDataList().AddTail(Record("BatchData", {{"BatchNo", "12"}, {"ChuteNo", "05"}, {"AreaNo", "B3"}}, 3));
    c.GetChuteAssignList().AddTail(Record("ChuteData", {{"BatchNo", "12"}, {"ShiwakeKubun", "K1"}}, 0));
    c.GetSorterDataList().AddTail(Record("SorterData", {{"BatchNo", "12"}, {"ID", "ID1"}}, 4));
    c.GetBoxList().AddTail(Record("ChuteData", {{"BatchNo", "12"}, {"ChuteNo", "05"}}, 2));
    c.GetBoxList().AddTail(Record("ChuteData", {{"BatchNo", "12"}, {"ChuteNo", "06"}}, 1));

    const std::vector<uint8_t> first = WriteObject(&c);
    CArchive in(first);
    auto* read = DynamicDownCast<CGLKVTSorterController>(in.ReadObject(RUNTIME_CLASS(CGLKVTSorterController)));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(WriteObject(read), first);
    EXPECT_EQ(read->GetBoxList().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(read->GetBatchDataList().GetHead())->GetInt("Suryou"), 3);
    EXPECT_EQ(read->m_strCurrentBatchFile, "C:\\B\\E12B30711.txt");
    EXPECT_EQ(read->m_nStopperMode, 1);
    delete read;
}

TEST_F(SorterRecordTest, OlderRecordsReadWithTheirVersionGatesAndAreWrittenAsVersion11) {
    // Version 1: only the filters, the stopper type and the chute mode before the three lists.
    CGLKVTSorterController v1;
    CArchive base;
    v1.CGLElement::Serialize(base);
    const std::vector<uint8_t> element = base.TakeBuffer();
    {
        CArchive in(Concat(element, ControllerRecord(1)));
        v1.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(v1.GetWorkingArea(), "B3");
        EXPECT_EQ(v1.GetStopperType(), 1);
        EXPECT_EQ(v1.m_strChuteMode, "2");
        EXPECT_EQ(v1.m_strUntenMode, "");
        EXPECT_TRUE(v1.m_strCurrentBatchFile.IsEmpty());
        EXPECT_EQ(v1.m_nBatchState, 0);
    }
    // Every version reads to the end with the fields it has; saved again it is version 11.
    for (int v = 2; v <= 11; ++v) {
        SCOPED_TRACE(v);
        CGLKVTSorterController c;
        CArchive in(Concat(element, ControllerRecord(v)));
        c.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(c.m_strBatchKey, v > 2 ? "12" : "");
        EXPECT_EQ(c.m_BatchFileQueue.GetCount(), v > 3 ? 1 : 0);
        EXPECT_EQ(c.m_strBatchProcessID, v > 5 ? "11" : "");
        EXPECT_EQ(c.HasChuteRequest("05"), v > 6 ? 1 : 0);
        EXPECT_EQ(c.m_nBatchState, v > 7 ? 2 : 0);
        EXPECT_EQ(c.m_ConveyorFullChutes.Contains("08"), v > 9);
        EXPECT_EQ(c.m_nStopperMode, v > 10 ? 1 : 0);
        if (v == 5) {
            // The fields of version 5 with what a new controller has for the later ones.
            CGLKVTSorterController expected;
            Fill(expected);
            expected.m_strBatchProcessID = "";
            expected.m_bBatchWaitStopper = expected.m_bFeedWaitStopper = expected.m_bFeedWaitBoxes = 0;
            expected.m_bFeedDelay = expected.m_bFeedDelayRunning = 0;
            expected.m_fFeedDelayTime = expected.m_fFeedDelayLeft = 0.0f;
            expected.m_StopperRequests.RemoveAll();
            expected.m_CaseSupplyStatus.RemoveAll();
            expected.m_nCaseSupplyState = expected.m_nBatchState = expected.m_nChuteFullHandling = 0;
            expected.m_TerminalFullChutes.RemoveAll();
            expected.m_ConveyorFullChutes.RemoveAll();
            expected.m_nStopperMode = 0;
            EXPECT_EQ(Write(c), Write(expected));
        }
    }
}

}  // namespace
