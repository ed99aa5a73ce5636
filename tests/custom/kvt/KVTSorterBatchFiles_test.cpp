// The sorter controller takes batch files: the title filters, the companion files read into the
// tables, the queue of batch files offered while one is in work, and batch files whose companion
// files cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "KVTSorterTestSupport.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"

namespace {

using BatchFileTest = KVTSorterFixture;

const std::vector<std::string> kQ = {R"("7","05","K1","2")", "7,06,K2", "7,07"};
const std::vector<std::string> kP = {"7,ID1,3,2,SH1,K1,4,KK,2", R"(7,ID2,3,2,SH2,"K2",1,KK)", "7,ID3,3,2,SH3,K3,1"};
const std::vector<std::string> kR = {"7,B1,05,K1,1,2", "7,B2,05,K1,2,2", "7,B3,05,K1,3,1,4", "7,B4,06,K2,1,1"};

TEST_F(BatchFileTest, AnAcceptedBatchFileFillsTheTablesFromItsThreeCompanionFiles) {
    ctrl->SetWorkingArea("B3");
    ctrl->SetWorkingType("07");
    ctrl->m_strBatchProcessID = "11";
    WriteBatch("12B30711.txt", kQ, kP, kR);
    EXPECT_NE(Offer("E12B30711.txt"), 0);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);

    // The start line names the batch number, the chute mode and the operation mode of the P lines.
    std::vector<WorkerEvent> events = EventsOfKind("");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, "S");
    EXPECT_EQ(events[0].kind, "SYSTEM_MSG");
    EXPECT_EQ(events[0].text, " Start 12 2 3");
    EXPECT_EQ(ctrl->m_strChuteMode, "2");
    EXPECT_EQ(ctrl->GetOperationModeText(), "3");

    // The assignments served the sort lines and are gone; a P line of seven tokens is skipped.
    EXPECT_TRUE(ctrl->GetChuteAssignList().IsEmpty());
    CObList& lines = ctrl->GetSorterDataList();
    ASSERT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(Field(lines, "ID"), (std::vector<std::string>{"ID1", "ID2"}));
    EXPECT_EQ(Field(lines, "ShiwakeKubun"), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(Field(lines, "ChuteNo"), (std::vector<std::string>{"05", "06"}));
    EXPECT_EQ(Field(lines, "MatomeCount"), (std::vector<std::string>{"2", ""}));
    auto* first = static_cast<CMessage*>(lines.GetHead());
    EXPECT_EQ(first->GetInt("Suryou"), 4);
    EXPECT_EQ(first->GetInt("YusenBangou"), 5);  // chute mode "2": the chute's number
    EXPECT_EQ(first->GetInt("Counter"), 0);

    // Boxes and one batch record per batch and chute, with the title's area, picking and terminal.
    CObList& boxes = ctrl->GetBoxList();
    ASSERT_EQ(boxes.GetCount(), 4);
    auto* third = static_cast<CMessage*>(boxes.GetAt(boxes.FindIndex(2)));
    EXPECT_EQ(third->GetInt("HakoBunkatsuBangou"), 3);
    EXPECT_EQ(third->GetInt("SagyoKubun"), 4);
    CObList& batches = ctrl->GetBatchDataList();
    ASSERT_EQ(batches.GetCount(), 2);
    EXPECT_EQ(Field(batches, "ChuteNo"), (std::vector<std::string>{"05", "06"}));
    EXPECT_EQ(Field(batches, "AreaNo"), (std::vector<std::string>{"B3", "B3"}));
    EXPECT_EQ(Field(batches, "Pick"), (std::vector<std::string>{"07", "07"}));
    EXPECT_EQ(Field(batches, "Term"), (std::vector<std::string>{"11", "11"}));
    auto* chute5 = static_cast<CMessage*>(batches.GetHead());
    EXPECT_EQ(chute5->GetInt("Suryou"), 3);
    EXPECT_EQ(chute5->GetInt("Counter"), 0);
    EXPECT_FALSE(chute5->GetBool("BranchCompleted"));
    EXPECT_EQ(ctrl->m_strBatchKey, "12");
    EXPECT_EQ(ctrl->m_strBatchText3, "07");
}

// A batch file named relative to the model has its companion files read from the same folder
// beside the model, whatever folder the program was started from.
TEST_F(BatchFileTest, TheCompanionFilesOfARelativeBatchPathAreReadBesideTheModel) {
    ctrl->SetWorkingArea("B3");
    ctrl->SetWorkingType("07");
    ctrl->m_strBatchProcessID = "11";
    std::filesystem::create_directories(scratch.path() / "lots");
    const std::string suffix = "12B30711.txt";
    WriteLines("lots/E" + suffix, {});
    WriteLines("lots/Q" + suffix, kQ);
    WriteLines("lots/P" + suffix, kP);
    WriteLines("lots/R" + suffix, kR);
    for (const char* folder : {"lots\\", "lots/"}) {
        SCOPED_TRACE(folder);
        const CString path = CString(folder) + ("E" + suffix).c_str();
        CString f1, f2, f3, f4;
        ParseBatchFileTitle(path, f1, f2, f3, f4);
        EXPECT_NE(ctrl->OfferBatchFile(f1, path, f3, f4), 0);
        EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
        EXPECT_EQ(ctrl->GetSorterDataList().GetCount(), 2);
        EXPECT_EQ(ctrl->GetBoxList().GetCount(), 4);
        EXPECT_TRUE(EventsOfKind("FILE_OPEN").empty());
        ctrl->Reset();
    }
}

TEST_F(BatchFileTest, TheTitleAndTheFiltersDecideWhetherAFileIsTaken) {
    struct Case {
        const char* area;
        const char* type;
        const char* id;
        const char* file;
        bool taken;
    };
    const Case cases[] = {
        {"B3", "07", "11", "E12B30711.txt", true},
        {"nn", "07", "11", "E12C90711.txt", true},   // "nn": any area
        {"", "", "", "E123C90899.txt", true},        // no filter at all
        {"B3", "", "11", "E1B39911.txt", true},      // no type: any type
        {"B3", "07", "11", "E12B40711.txt", false},  // another area
        {"B3", "07", "11", "E12B30811.txt", false},  // another type
        {"B3", "07", "11", "E12B30712.txt", false},  // another terminal group
        {"", "", "", "EB30711.txt", false},          // seven characters
        {"", "", "", "E1234B30711.txt", false},      // eleven characters
        {"", "", "", "X12B30711.txt", false},        // no "E"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ctrl->Reset();
        ctrl->SetWorkingArea(c.area);
        ctrl->SetWorkingType(c.type);
        ctrl->m_strBatchProcessID = c.id;
        const std::string suffix = std::string(c.file).substr(1);
        WriteBatch(suffix, kQ, kP, kR);
        const int answer = Offer(c.file);
        EXPECT_EQ(answer != 0, c.taken);
        EXPECT_EQ(ctrl->GetBoxList().GetCount(), c.taken ? 4 : 0);
        EXPECT_EQ(ctrl->m_strCurrentBatchFile.IsEmpty(), !c.taken);
        EXPECT_TRUE(ctrl->m_BatchFileQueue.IsEmpty());
        // The batch operator reports the batch done: the controller is free for the next case.
        ctrl->OnBatchDone(ctrl->m_strCurrentBatchFile);
    }
}

TEST_F(BatchFileTest, TokensLoseOnePairOfQuotesAndShortLinesMakeNoRecord) {
    const std::pair<const char*, const char*> quotes[] = {
        {R"("A")", "A"}, {R"(")", ""}, {R"("")", ""}, {R"(A")", R"(A")"}, {R"(""A"")", R"("A")"}, {"AB", "AB"}};
    for (const auto& [text, stripped] : quotes) EXPECT_EQ(CGLKVTSorterController::StripQuotes(text), stripped) << text;

    EXPECT_EQ(ctrl->ParseChuteAssignLine("7,05"), nullptr);
    EXPECT_EQ(ctrl->ParseSorterDataLine("7,ID,3,2,SH,K,1"), nullptr);
    EXPECT_EQ(ctrl->ParseBoxLine("7,B,05,K,1"), nullptr);
    EXPECT_EQ(ctrl->ParseChuteAssignLine("// 7,05,K1"), nullptr);
    // The tokens end at the first empty one.
    EXPECT_EQ(ctrl->ParseChuteAssignLine("7,,05,K1"), nullptr);
}

TEST_F(BatchFileTest, ASortLineTakesTheChuteOfItsSortKeyAndItsPriorityByChuteMode) {
    for (const char* line : {"7,05,K1,9", "7,06,K2", "7,08,K1,4"}) ctrl->GetChuteAssignList().AddTail(ctrl->ParseChuteAssignLine(line));
    struct Case {
        const char* key;
        const char* mode;
        const char* chute;
        int priority;
        bool hasPriority;
    };
    const Case cases[] = {
        {"K1", "2", "05", 5, true},  // the chute number as priority; the first assignment wins
        {"K1", "3", "05", 9, true},  // mode "3": the assignment's priority
        {"K2", "3", "06", 0, true},  // ... which an assignment of three tokens lacks
        {"K2", "1", "06", 6, true},
        {"K9", "2", "", 0, false},   // no assignment: neither chute nor priority
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " mode " + c.mode);
        CMessage record;
        ctrl->AssignChuteToSorterData(&record, c.key, c.mode);
        EXPECT_EQ(record.GetString("ChuteNo"), c.chute);
        EXPECT_EQ(record.GetInt("YusenBangou"), c.priority);
        EXPECT_EQ(record.GetValueObject("YusenBangou") != nullptr, c.hasPriority);
    }
}

TEST_F(BatchFileTest, ABatchFileOfferedDuringAnotherWaitsAndStartsWhenTheFirstIsDone) {
    CGLBatchOperator op;
    op.SetDeviceNameEx("BATCH_OPERATOR", FALSE);
    ctrl->AddControlLink2("ControlConnect1", &op);
    WriteBatch("12B30711.txt", kQ, kP, kR);
    WriteBatch("13B30711.txt", {"13,05,K1"}, {"13,ID9,1,1,SH9,K1,2,KK"}, {"13,B9,05,K1,1,2"});
    const CString second(BatchPath("E13B30711.txt").c_str());
    auto* entry = new CGLBatchOperatorInfo;
    entry->SetFilePath(second);
    entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op.AddBatch(entry);

    EXPECT_NE(Offer("E12B30711.txt"), 0);
    EXPECT_EQ(Offer("E13B30711.txt"), 0);
    EXPECT_EQ(ctrl->m_BatchFileQueue.GetCount(), 1);
    EXPECT_EQ(Field(ctrl->GetSorterDataList(), "BatchNo"), (std::vector<std::string>{"7", "7"}));
    // A report of another path changes nothing.
    ctrl->OnBatchDone(second);
    EXPECT_EQ(ctrl->m_BatchFileQueue.GetCount(), 1);

    ctrl->OnBatchDone(CString(BatchPath("E12B30711.txt").c_str()));
    EXPECT_TRUE(ctrl->m_BatchFileQueue.IsEmpty());
    EXPECT_EQ(ctrl->m_strCurrentBatchFile, second);
    EXPECT_EQ(ctrl->m_strBatchKey, "13");
    EXPECT_EQ(Field(ctrl->GetSorterDataList(), "BatchNo"), (std::vector<std::string>{"7", "7", "13"}));
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kRunning);
    ctrl->RemoveControlLink2(&op);
}

TEST_F(BatchFileTest, ABatchWhoseFilesCannotBeReadLeavesNothingAndTheNextIsLoaded) {
    struct Case {
        const char* what;
        bool q, p, r;
    };
    const Case cases[] = {{"no Q file", false, true, true}, {"no P file", true, false, true}, {"no R file", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl->Reset();
        WriteBatch("12B30711.txt", kQ, kP, kR);
        for (const char* name : {"Q14B30711.txt", "P14B30711.txt", "R14B30711.txt"}) std::remove(scratch.file(name).c_str());
        using Lines = std::vector<std::string>;
        WriteBatch("14B30711.txt", c.q ? Lines{"14,05,K1"} : Lines{}, c.p ? Lines{"14,ID,1,1,SH,K1,1,KK"} : Lines{},
                   c.r ? Lines{"14,B,05,K1,1,1"} : Lines{});
        const size_t eventsBefore = EventsOfKind("").size();
        EXPECT_EQ(Offer("E14B30711.txt"), 0);
        std::vector<WorkerEvent> events = EventsOfKind("");
        ASSERT_EQ(events.size(), eventsBefore + 1);
        EXPECT_EQ(events.back().level, "E");
        EXPECT_EQ(events.back().kind, "FILE_OPEN");
        EXPECT_EQ(events.back().text, " Open Error. ");
        for (CObList* list : {&ctrl->GetChuteAssignList(), &ctrl->GetSorterDataList(), &ctrl->GetBoxList(),
                              &ctrl->GetBatchDataList()})
            EXPECT_TRUE(list->IsEmpty());
        EXPECT_TRUE(ctrl->m_strCurrentBatchFile.IsEmpty());
        // The next offer is loaded, not queued behind the batch that never ran.
        EXPECT_NE(Offer("E12B30711.txt"), 0);
        EXPECT_TRUE(ctrl->m_BatchFileQueue.IsEmpty());
        EXPECT_EQ(ctrl->GetBoxList().GetCount(), 4);
        ctrl->OnBatchDone(ctrl->m_strCurrentBatchFile);
    }
}

TEST_F(BatchFileTest, AFailedBatchKeepsTheRecordsOfEarlierBatchesAndTakesTheQueuedOne) {
    WriteBatch("12B30711.txt", kQ, kP, kR);
    WriteBatch("14B30711.txt", {"14,05,K1"}, {"14,ID,1,1,SH,K1,1,KK"}, {});
    WriteBatch("13B30711.txt", {"13,05,K1"}, {"13,ID9,1,1,SH9,K1,2,KK"}, {"13,B9,05,K1,1,2"});
    EXPECT_NE(Offer("E12B30711.txt"), 0);
    EXPECT_EQ(Offer("E14B30711.txt"), 0);
    EXPECT_EQ(Offer("E13B30711.txt"), 0);
    ASSERT_EQ(ctrl->m_BatchFileQueue.GetCount(), 2);
    // Batch 12 is done: batch 14 has no R file, so its sort line goes again and batch 13 follows.
    ctrl->OnBatchDone(CString(BatchPath("E12B30711.txt").c_str()));
    EXPECT_TRUE(ctrl->m_BatchFileQueue.IsEmpty());
    EXPECT_EQ(ctrl->m_strCurrentBatchFile, CString(BatchPath("E13B30711.txt").c_str()));
    EXPECT_EQ(Field(ctrl->GetSorterDataList(), "BatchNo"), (std::vector<std::string>{"7", "7", "13"}));
    EXPECT_EQ(Field(ctrl->GetBatchDataList(), "BatchNo"), (std::vector<std::string>{"7", "7", "13"}));
}

}  // namespace
