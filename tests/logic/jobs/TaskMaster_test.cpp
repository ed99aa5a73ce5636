// The order-driven task master: jobs from the sections of an order, the record text of a picking
// list, the scheduler gate of the step, the record in its versions, the extension page and the
// stored defaults. Orders are real order records in the document's order database; the scheduler
// is the real scheduler class with its notice counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "JobManagerTestBase.h"
#include "common/SettingsFile.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/GLTaskMaster.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/KwtzTMExtensionDlg.h"
#include "propsheet/GeneralDialog.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

// A scheduler that counts the notices of finished orders.
class CountingScheduler : public CGLOrderScheduler {
public:
    std::vector<CGLElement*> notices;
    void OnSourceFinished(CGLElement* device) override { notices.push_back(device); }
};

struct Line {
    const char *from, *to, *product, *productExt, *location;
    int quantity, style;
    const char *group, *trace;
};

class TaskMasterTest : public JobManagerTestBase {
protected:
    CGLTaskMaster* tm = nullptr;

    void SetUp() override {
        JobManagerTestBase::SetUp();
        tm = new CGLTaskMaster;
        tm->SetDeviceNameEx("TM1", FALSE);
        tm->SetElementNumberOnly(++number);
        tm->SetDocument(&doc);
        doc.AddElement(tm, TRUE);
    }

    COrderInfo* AddOrder(const char* key, const char* id) {
        auto* order = new COrderInfo(id, "shipment", "", "00");
        EXPECT_TRUE(doc.GetOrderFileDB()->AddOrderInfo(key, order));
        return order;
    }
    // A section with one empty list (without attributes) per name.
    static void AddSection(CObList& into, const char* target, const char* process,
                           std::initializer_list<const char*> lists) {
        auto* section = new COrderSection("", "", "MASTER", target, process);
        for (const char* id : lists) section->AddOrderList(id, new CObList(10));
        into.AddTail(section);
    }
    std::vector<CJobInfo*> Queue() {
        std::vector<CJobInfo*> out;
        for (CObject* o : tm->m_listJobRequests) out.push_back(static_cast<CJobInfo*>(o));
        return out;
    }
    static std::vector<uint8_t> Write(CGLElement& e) {
        CArchive out;
        e.Serialize(out);
        return out.TakeBuffer();
    }
};

// A section whose lists carry attributes (From, To) given per list.
COrderSection* SectionWithAttributes(CObList& into, const char* target, const char* process,
                                     std::initializer_list<std::tuple<const char*, const char*, const char*>> lists,
                                     const std::vector<Line>& lines) {
    auto* section = new COrderSection("", "", "MASTER", target, process);
    for (const auto& [id, from, to] : lists) {
        auto* orderLines = new CObList(10);
        for (const Line& l : lines) {
            auto* data = new COrderData;
            data->SetFrom(l.from);
            data->SetTo(l.to);
            data->SetProductID(l.product);
            data->SetProductIDExt(l.productExt);
            data->SetLocation(l.location);
            data->SetQuantity(l.quantity);
            data->SetStyle(l.style);
            data->SetGroup(l.group);
            data->SetTraceCode(l.trace);
            orderLines->AddTail(data);
        }
        section->AddOrderList(id, orderLines, new COrderListAttr(id, to, from));
    }
    into.AddTail(section);
    return section;
}

TEST_F(TaskMasterTest, AnOrderQueuesOneRequestPerListOfTheSectionsMeantForTheTaskMaster) {
    tm->SetDirectMode(1);
    COrderInfo* order = AddOrder("orders\\ord7.xml", "ORD7");
    SectionWithAttributes(order->m_listManOutOrder, "", "01", {{"L1", "", ""}, {"L2", "", "D5"}}, {});
    // Another task master's section, and one of the right target with a process code that queues nothing.
    AddSection(order->m_listManOutOrder, "TM9", "01", {"X1"});
    AddSection(order->m_listManOutOrder, "TM1", "02", {"X2"});
    AddSection(order->m_listPicking, "TM1", "03", {"P1"});
    AddSection(order->m_listPicking, "", "01", {"X3"});
    AddSection(order->m_listPicking, "TM1", "02", {"X4"});
    AddSection(order->m_listReplenish, "", "01", {"X5"});

    EXPECT_EQ(tm->ReadDataFile("orders\\ord7.xml"), 1);
    const std::vector<CJobInfo*> queue = Queue();
    ASSERT_EQ(queue.size(), 3u);
    const struct {
        const char *list, *destination;
    } expected[] = {{"L1", ""}, {"L2", "D5"}, {"P1", ""}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queue[i]->m_strRequestDeviceName, "TM1");
        EXPECT_EQ(queue[i]->m_strRequestLocation, "");
        EXPECT_EQ(queue[i]->m_nJobType, 1);
        EXPECT_EQ(queue[i]->m_strPickingListNo, expected[i].list);
        EXPECT_EQ(queue[i]->m_strBatchID, "ORD7");
        EXPECT_EQ(queue[i]->m_strLoadDestination, expected[i].destination);
    }
    EXPECT_EQ(tm->m_bBatchActive, 1);

    // Unknown orders, orders for nobody here, and direct mode off queue nothing.
    EXPECT_EQ(tm->ReadDataFile("orders\\none.xml"), 0);
    COrderInfo* other = AddOrder("orders\\other.xml", "ORD8");
    AddSection(other->m_listManOutOrder, "TM9", "01", {"Y1"});
    EXPECT_EQ(tm->ReadDataFile("orders\\other.xml"), 0);
    tm->SetDirectMode(0);
    EXPECT_EQ(tm->ReadDataFile("orders\\ord7.xml"), 1);
    EXPECT_EQ(Queue().size(), 3u);
}

TEST_F(TaskMasterTest, ThePickingSectionOfTheTaskMasterBecomesTheCurrentOneEvenWithoutJobs) {
    tm->SetDirectMode(1);
    COrderInfo* order = AddOrder("o.xml", "ORD1");
    const std::vector<Line> manOut = {{"F1", "T1", "MAN", "", "01", 1, 0, "", ""}};
    const std::vector<Line> picking = {{"F2", "T2", "PICK", "", "02", 2, 0, "", ""}};
    SectionWithAttributes(order->m_listManOutOrder, "TM1", "01", {{"L1", "", ""}}, manOut);
    SectionWithAttributes(order->m_listPicking, "TM1", "02", {{"L1", "", ""}}, picking);
    EXPECT_EQ(tm->ReadDataFile("o.xml"), 1);
    EXPECT_EQ(Queue().size(), 1u);
    EXPECT_EQ(tm->BuildRecordText("L1"), "*L1::::F2:T2:PICK::02:2:Bara::::::");
    tm->Reset();
    EXPECT_EQ(tm->m_pCurrentOrderLines, nullptr);
    EXPECT_EQ(tm->BuildRecordText("L1"), "");
}

TEST_F(TaskMasterTest, RecordTextOfAPickingList) {
    COrderInfo* order = AddOrder("o.xml", "ORD1");
    std::vector<Line> lines = {{"F9", "T9", "P7", "X", "03-04-05", 12, 1, "G4", "TC9"}};
    SectionWithAttributes(order->m_listManOutOrder, "TM1", "01", {{"PL5", "A1", "A2"}}, lines);
    lines.push_back({"", "", "P8", "", "", 3, 2, "", ""});
    lines.push_back({"", "", "P9", "", "", 0, 4, "", ""});
    lines.push_back({"", "", "P0", "", "", 0, 3, "", ""});
    SectionWithAttributes(order->m_listManOutOrder, "TM1", "01", {{"PL6", "", ""}}, lines);
    ASSERT_EQ(tm->ReadDataFile("o.xml"), 1);
    EXPECT_EQ(tm->BuildRecordText("PL5"), "*PL5:A1:A2::F9:T9:P7:X:03-04-05:12:Inner:G4:::TC9::");
    // PL6 is in the second section: the first one is the current one.
    EXPECT_EQ(tm->BuildRecordText("PL6"), "");

    CObList rows{10};
    EXPECT_EQ(tm->BuildRecordRows(rows, "PL5"), 1);
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(static_cast<CStringArrayObject*>(rows.GetHead())->m_texts.GetSize(), 15);
    tm->DeleteAllInList(rows);
    EXPECT_EQ(tm->BuildRecordRows(rows, "NOPE"), 0);

    // The style column for each kind, through a current section holding the four lines.
    COrderInfo* styles = AddOrder("s.xml", "ORD2");
    SectionWithAttributes(styles->m_listManOutOrder, "TM1", "01", {{"PL6", "", ""}}, lines);
    ASSERT_EQ(tm->ReadDataFile("s.xml"), 1);
    EXPECT_EQ(tm->BuildRecordText("PL6"),
              "*PL6::::F9:T9:P7:X:03-04-05:12:Inner:G4:::TC9::"
              "*PL6::::::P8:::3:Outer::::::"
              "*PL6::::::P9:::0:::::::"
              "*PL6::::::P0:::0:::::::");
}

TEST_F(TaskMasterTest, AStartedJobCarriesTheRecordTextOrNull) {
    tm->SetDirectMode(1);
    COrderInfo* order = AddOrder("o.xml", "ORD7");
    SectionWithAttributes(order->m_listManOutOrder, "TM1", "01", {{"PL5", "A1", "A2"}},
                          {{"F9", "T9", "P7", "X", "03-04-05", 12, 1, "G4", "TC9"}});
    ASSERT_EQ(tm->ReadDataFile("o.xml"), 1);
    tm->m_listJobCommands1.AddTail("WAIT,1");
    CGLInstructionListMan* w = AddWorker(tm, "W1");
    CJobInfo known(tm, nullptr);
    known.m_nJobType = 1;
    known.m_strRequestDeviceName = "TM1";
    known.m_strPickingListNo = "PL5";
    known.m_strBatchID = "ORD7";
    EXPECT_TRUE(tm->StartNextJob(w, &known));
    EXPECT_EQ(tm->m_strPickingList, "*PL5:A1:A2::F9:T9:P7:X:03-04-05:12:Inner:G4:::TC9::");
    EXPECT_EQ(tm->m_strPickingListNo, "PL5");
    EXPECT_EQ(tm->m_strJobBatchID, "ORD7");
    EXPECT_EQ(tm->m_strCollectLabelNo, "PL5");
    EXPECT_EQ(w->GetJobManagerName(), "TM1");
    EXPECT_EQ(w->m_strOrderId, "ORD7");
    EXPECT_FALSE(w->GetInstructions().IsEmpty());
    CJobInfo unknown(tm, nullptr);
    unknown.m_nJobType = 1;
    unknown.m_strPickingListNo = "PL9";
    EXPECT_TRUE(tm->StartNextJob(w, &unknown));
    EXPECT_EQ(tm->m_strPickingList, "NULL");
    tm->m_pCurrentJob = nullptr;
}

TEST_F(TaskMasterTest, WithASchedulerTheStepWaitsForAnOrderAndReportsTheDryQueueOnce) {
    auto* scheduler = new CountingScheduler;
    scheduler->SetDeviceNameEx("XML_SCHEDULER_00009", FALSE);
    scheduler->SetElementNumberOnly(++number);
    scheduler->SetDocument(&doc);
    doc.AddElement(scheduler, TRUE);
    scheduler->AddControlLink1("ControlConnect1", tm);
    tm->AddControlLink2("ControlConnect1", scheduler);
    tm->SetDirectMode(1);
    tm->m_listJobCommands1.AddTail("WAIT,1");
    CGLInstructionListMan* w = AddWorker(tm, "W1");
    COrderInfo* order = AddOrder("o.xml", "ORD7");
    SectionWithAttributes(order->m_listManOutOrder, "", "01", {{"L1", "", ""}}, {});

    for (int i = 0; i < 3; ++i) EXPECT_EQ(tm->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_TRUE(scheduler->notices.empty());

    ASSERT_EQ(tm->ReadDataFile("o.xml"), 1);
    EXPECT_EQ(tm->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_TRUE(tm->m_listJobRequests.IsEmpty()) << "the request went to the worker";
    EXPECT_FALSE(w->GetInstructions().IsEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tm->UpdateStep(0.1f, FALSE, nullptr), 1);
    ASSERT_EQ(scheduler->notices.size(), 1u);
    EXPECT_EQ(scheduler->notices[0], tm);

    // The next order is reported again once its queue has run dry.
    ASSERT_EQ(tm->ReadDataFile("o.xml"), 1);
    tm->m_listIdleWorkers.AddTail(w);
    for (int i = 0; i < 3; ++i) tm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(scheduler->notices.size(), 2u);
}

TEST_F(TaskMasterTest, RecordVersionsAndTheExtensionPage) {
    tm->SetLogAnalysisCode("LOGCD215");
    tm->SetWorkProcessDivision("07");
    tm->SetJobSequenceNoText("42");
    tm->SetDirectMode(1);
    const std::vector<uint8_t> bytes = Write(*tm);
    {
        CGLTaskMaster read;
        CArchive in(bytes);
        read.Serialize(in);
        EXPECT_EQ(read.GetLogAnalysisCode(), "LOGCD215");
        EXPECT_EQ(read.GetWorkProcessDivision(), "07");
        EXPECT_EQ(read.GetJobSequenceNoText(), "42");
        EXPECT_EQ(read.GetDirectMode(), 1);
        EXPECT_EQ(Write(read), bytes);
    }
    // The tail as versions 1 and 3 wrote it, after the picking manager's record.
    CGLTaskMaster base;
    base.SetDirectMode(0);
    const std::vector<uint8_t> head = [&] {
        CArchive out;
        base.CGLBypassPickingJM::Serialize(out);
        return out.TakeBuffer();
    }();
    auto withTail = [&](auto&& writeTail) {
        CArchive out;
        base.CGLBypassPickingJM::Serialize(out);
        writeTail(out);
        return out.TakeBuffer();
    };
    const std::vector<uint8_t> v1 = withTail([](CArchive& ar) { ar << int32_t(1) << CString("LOGCD103") << int32_t(1); });
    const std::vector<uint8_t> v3 = withTail([](CArchive& ar) { ar << int32_t(3) << CString("LOGCD104") << CString("05"); });
    ASSERT_GT(v1.size(), head.size());
    {
        CGLTaskMaster read;
        read.SetJobSequenceNoText("1");
        CArchive in(v1);
        read.Serialize(in);
        EXPECT_EQ(read.GetLogAnalysisCode(), "LOGCD103");
        EXPECT_EQ(read.GetDirectMode(), 1);
        EXPECT_EQ(read.GetWorkProcessDivision(), "00");
        EXPECT_EQ(read.GetJobSequenceNoText(), "1");
        EXPECT_EQ(read.m_nArchiveVersion, 4);
    }
    {
        CGLTaskMaster read;
        CArchive in(v3);
        read.Serialize(in);
        EXPECT_EQ(read.GetLogAnalysisCode(), "LOGCD104");
        EXPECT_EQ(read.GetWorkProcessDivision(), "05");
        EXPECT_EQ(read.GetJobSequenceNoText(), "1");
        EXPECT_EQ(read.GetDirectMode(), 0);
    }

    // The page shows the four values; applying takes back all but the name.
    ASSERT_EQ(tm->EditProperties(), 1);
    auto* page = FindSheetPage<CKwtzTMExtensionDlg>(tm->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), "KWT作业管理器扩展信息");
    EXPECT_EQ(page->GetManagerId(), "TM1");
    EXPECT_EQ(page->GetWorkLogCode(), "LOGCD215");
    EXPECT_EQ(page->GetJobProcessCode(), "07");
    EXPECT_EQ(page->GetJobSequenceNo(), 42);
    page->SetManagerId("OTHER");
    page->SetWorkLogCode("LOGCD901");
    page->SetJobProcessCode("09");
    page->SetJobSequenceNo(7);
    EXPECT_EQ(tm->ApplyProperties(), 1);
    EXPECT_EQ(tm->GetName(), "TM1");
    EXPECT_EQ(tm->GetLogAnalysisCode(), "LOGCD901");
    EXPECT_EQ(tm->GetWorkProcessDivision(), "09");
    EXPECT_EQ(tm->GetJobSequenceNoText(), "7");
    tm->DestroyProperties();
    EXPECT_EQ(tm->GetPropertySheet(), nullptr);
}

TEST_F(TaskMasterTest, StartValuesWorkLogCodesStoredDefaultsAndTheDeviceRow) {
    CGLTaskMaster fresh;
    EXPECT_EQ(fresh.GetLogAnalysisCode(), "LOGCD000");
    EXPECT_EQ(fresh.GetWorkProcessDivision(), "00");
    EXPECT_EQ(fresh.GetJobSequenceNoText(), "1");
    EXPECT_EQ(fresh.GetDirectMode(), 0);
    EXPECT_FLOAT_EQ(fresh.GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(fresh.GetWidth(), 0.6f);
    EXPECT_FLOAT_EQ(fresh.GetHeight(), 0.8f);
    EXPECT_FLOAT_EQ(fresh.GetColor1Green(), 0.5f);
    EXPECT_EQ(fresh.m_strPickingType, "D4") << "the picking manager's defaults stay";
    EXPECT_STREQ(fresh.GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGLJobManager");

    const WorkLogCode* codes = CGLTaskMaster::GetWorkLogCodes();
    EXPECT_STREQ(codes[0].code, "LOGCD000");
    EXPECT_STREQ(codes[CGLTaskMaster::kWorkLogCodeCount - 1].code, "LOGCD910");
    EXPECT_STREQ(CGLTaskMaster::FindWorkLogText("LOGCD215"), "(ピッキング)パレットによるピッキング");
    EXPECT_EQ(CGLTaskMaster::FindWorkLogText("LOGCD999"), nullptr);

    // The profile's "XML TM" section is read unless Ctrl is held at creation.
    { std::ofstream(SettingsFile(), std::ios::binary) << "[XML TM]\r\nLength=2.500000\r\n"; }
    {
        CGLTaskMaster held;
        EXPECT_FLOAT_EQ(held.GetLength(), 0.6f);
    }
    ui.SetKeyHeld(UiKey::Control, false);
    {
        CGLTaskMaster read;
        EXPECT_FLOAT_EQ(read.GetLength(), 2.5f);
    }
    std::ifstream ini(SettingsFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[XML TM Worker]"), std::string::npos);

    const AddDeviceRow* row = FindAddDeviceRow(33652);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLTaskMaster));
}

} // namespace
