// The worker's exchanges with an outside host through a communication manager: the query keywords
// (request, reply names queued, suspension), the reports, the failures that take the dispatcher's
// error exit, and the answer operations that fill the variables and let the worker go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/LabelInfoOfOneLabel.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "worker/script/RecordingCommManager.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A job manager that notes the workers that told it they have no job left.
class NoJobManager : public CGLJobManager {
public:
    // Records the name first and then hands it to the base class, whose answer is returned
    // unchanged, so a script sees the same result as with a plain job manager.
    int ReportNoJob(const CString& worker) override {
        told.push_back(worker.str());
        return CGLJobManager::ReportNoJob(worker);
    }
    // Names stay in the order of the calls and repeats are kept, so a worker that reported twice
    // would show up as two entries.
    std::vector<std::string> told;
};

// Gives a test one worker, W1, and one recording manager, CM1. A test queues an instruction, runs
// a sub-step, compares the recorded calls, and then plays the host by calling one of the worker's
// Answer methods itself.
class HostExchangeTest : public WorkerRunFixture {
protected:
    // Both pointers are null until SetUp has run, so they may be used only from test bodies and
    // from helpers called there.
    CGLInstructionListMan* w = nullptr;
    RecordingCommManager* cm = nullptr;

    void SetUp() override {
        // GoogleTest calls just this override, so the base set-up has to be called by hand, and
        // before anything is added to the fixture.
        WorkerRunFixture::SetUp();
        w = AddWorker("W1");
        cm = Add(new RecordingCommManager("CM1"));
        // A timed wait, so that a test sees when the next instruction starts.
        w->RegisterInstruction("T_WAIT", [](CGLInstructionListMan& worker, CMessage*, int* started) {
            // Five seconds is longer than the steps a test takes after starting T_WAIT, so the
            // wait is still running when the test looks at the state.
            worker.m_fWaitTime = 5.0f;
            worker.m_fWaitElapsed = 0.0f;
            // The tests read three states: 6 means this wait is running, 9 means suspended until
            // the host replies, and 0 means idle.
            worker.m_nState = 6;
            *started = 1;
            return 0;
        });
    }
    // Returns the names in queue order. The order matters because an answer takes its names from
    // the front and pairs them with its values by position.
    std::vector<std::string> ReplyNames() { return Names(w->m_listReplyVariables); }
    // A variable that was never stored reads as an empty string, so an empty result alone does not
    // prove that something was written.
    std::string Var(const char* name) { return w->GetParameters().GetValue(name).str(); }
    // The worker back to an idle state without touching its queued names (as after a report's
    // acknowledgement).
    void Idle() {
        // FinishInstruction ends the suspension but leaves the reply names queued. A test that
        // reuses the worker for an unanswered query therefore has to clear m_listReplyVariables
        // itself.
        w->FinishInstruction();
        cm->calls.clear();
    }
    // The caller owns the new record. Tests hold it in a unique_ptr or delete it at their end,
    // since the worker copies what an answer passes in.
    static CPickingInfo* Picking(int count, const char* location = "A-1") {
        auto* record = new CPickingInfo;
        record->m_nPickingCount = count;
        record->m_strLocation = location;
        return record;
    }
};

// Follows one query through its whole life: the request goes out, later steps do nothing, the
// answer fills five variables and frees the worker, and the next instruction starts one sub-step
// later.
TEST_F(HostExchangeTest, APickingQuerySuspendsTheWorkerUntilTheAnswerFillsItsVariables) {
    Queue(w, "QUERY_PICKING_INFO",
          {{"CommManager", "CM1"}, {"NLocation", "@n"}, {"PickingDevice", "@d"}, {"Location", "@l"},
           {"PickingInfo", "@p"}, {"Status", "@s"}});
    Queue(w, "T_WAIT");

    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(cm->calls, std::vector<std::string>{"QueryPickingInfo(W1)"});
    // The names follow the order in which the answer delivers its values: code, device, location,
    // record, status. Swapping two of them would put values into the wrong variables without any
    // error.
    EXPECT_EQ(ReplyNames(), (std::vector<std::string>{"@n", "@d", "@l", "@p", "@s"}));
    EXPECT_EQ(w->m_nState, 9);
    // Suspended: later sub-steps start nothing.
    w->UpdateStep(1.0f, FALSE, nullptr);
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(cm->calls.size(), 1u);
    // T_WAIT is still queued after three sub-steps, which proves that the suspension holds back
    // the queue and not merely the query.
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"T_WAIT"});

    std::unique_ptr<CPickingInfo> record(Picking(7));
    // The code is cut into pairs: 01 gives the device STOCK01, and 02, 03 and 04 give the location
    // 02-03-04. The return value 1 means that the answer was taken and the code converted.
    EXPECT_EQ(w->AnswerPickingInfo("01020304", record.get(), TRUE), 1);
    record->m_nPickingCount = 99;  // the worker keeps a copy
    EXPECT_EQ(Var("@n"), "01020304");
    EXPECT_EQ(Var("@d"), "STOCK01");
    EXPECT_EQ(Var("@l"), "02-03-04");
    // The downcast gives null both for a missing variable and for an object of another class, so
    // the assertion below covers either case before the record is read.
    auto* stored = DynamicDownCast<CPickingInfo>(w->GetParameters().GetObject("@p"));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, record.get());
    EXPECT_EQ(stored->m_nPickingCount, 7);
    EXPECT_EQ(Var("@s"), "TRUE");
    EXPECT_TRUE(ReplyNames().empty());
    // The answer itself ends the suspension and clears the current command, but it does not start
    // T_WAIT. That is left to the next sub-step.
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());

    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_strCommand, "T_WAIT");
    EXPECT_EQ(w->m_nState, 6);
}

// Runs the query keywords through one table. Arguments that carry key values appear resolved in
// the recorded call, while arguments that receive results are queued by their variable names.
TEST_F(HostExchangeTest, EveryQuerySendsItsRequestAndQueuesItsReplyNamesInOrder) {
    struct Case {
        const char* keyword;
        // The initializer_list does not own its pairs. They live as long as the table because the
        // table is brace-initialised in place, so a Case must not be assembled in a helper
        // function and returned.
        std::initializer_list<std::pair<const char*, const char*>> args;
        const char* call;
        std::vector<std::string> names;
    };
    w->GetParameters().SetString("@pal", "P42");  // key values are read resolved
    // Both forms of REQUEST_LABEL_INFO are covered: @labels holds a list and is recorded as
    // CObList, whereas @none was never set and is recorded as null without failing.
    w->GetParameters().SetObject("@labels", new CObListObject);
    const Case cases[] = {
        {"QUERY_DELIVERY_INFO",
         {{"PalletID", "@pal"}, {"HomeDeliveryInfoList", "@list"}, {"Status", "@s"}},
         "SendHostMessage7(W1,P42)",
         {"@list", "@s"}},
        {"QUERY_ENTRY_LOCATION",
         {{"PalletID", "P1"}, {"NLocation", "@n"}, {"EntryDevice", "@d"}, {"Location", "@l"}},
         "SendHostCommand(W1,P1,0)",
         {"@n", "@d", "@l"}},
        {"QUERY_PALLET_PICKING_INFO",
         {{"PalletID", "P1"}, {"PickingInfoList", "@list"}, {"StockCount", "@c"}},
         "SendHostMessage1(W1,P1)",
         {"@list", "@c"}},
        {"QUERY_NEXT_DELIVERY_INFO",
         {{"HomeDeliveryInfoList", "@list"}, {"Status", "@s"}},
         "QueryNextDeliveryInfo(W1)",
         {"@list", "@s"}},
        {"QUERY_PALLET_PICKING_INFO2", {{"PalletID", "@pal"}, {"PickingInfoList", "@list"}}, "SendHostMessage4(W1,P42)",
         {"@list"}},
        {"QUERY_PICKING_INFO2",
         {{"LabelNo", "L7"}, {"NLocation", "@n"}, {"PickingDevice", "@d"}, {"Location", "@l"}, {"PickingInfo", "@list"},
          {"Status", "@s"}},
         "SendHostMessage3(W1,L7)",
         {"@n", "@d", "@l", "@list", "@s"}},
        {"QUERY_PICKING_INFO3",
         {{"PickingListNo", "K9"}, {"HomeNo", "@h"}, {"PickingInfoList", "@list"}, {"Status", "@s"}},
         "SendHostMessage2(W1,K9)",
         {"@h", "@list", "@s"}},
        {"QUERY_REENTRY_LOCATION",
         {{"PalletID", "P1"}, {"NLocation", "@n"}, {"EntryDevice", "@d"}, {"Location", "@l"}},
         "SendHostMessage5(W1,P1,0)",
         {"@n", "@d", "@l"}},
        {"QUERY_SHIPPING_LOCATION",
         {{"NLocation", "@n"}, {"ShippingDevice", "@d"}, {"Location", "@l"}, {"Status", "@s"}},
         "QueryShippingLocation(W1)",
         {"@n", "@d", "@l", "@s"}},
        {"REQUEST_LABEL_INFO", {{"ResultList", "@labels"}, {"ShippingNo", "@no"}}, "RequestLabelInfo(W1,CObList)",
         {"@no"}},
        {"REQUEST_LABEL_INFO", {{"ResultList", "@none"}, {"ShippingNo", "@no"}}, "RequestLabelInfo(W1,null)",
         {"@no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // No query in this loop is answered, so its names would stay in front of those of the next
        // row. They are cleared here because Idle does not touch them.
        w->m_listReplyVariables.RemoveAll();
        Idle();
        // Queue returns the message that already waits in the worker's queue, so arguments added
        // afterwards still reach the instruction.
        CMessage* m = Queue(w, c.keyword, c.args);
        m->SetString("CommManager", "@cm");  // the manager's name is read resolved too
        w->GetParameters().SetString("@cm", "CM1");
        w->UpdateStep(0.5f, FALSE, nullptr);
        EXPECT_EQ(cm->calls, std::vector<std::string>{c.call});
        EXPECT_EQ(ReplyNames(), c.names);
        EXPECT_EQ(w->m_nState, 9);
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
    }
    // Checked once after the loop, since the events of all rows pile up in the same list.
    EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
}

// The record must exist before the request goes out, because the answer carries only a label and
// has to find a product record to add it to.
TEST_F(HostExchangeTest, TheLabelQueryMakesTheProductRecordBeforeItAsksAndTheAnswerAddsTheLabel) {
    std::string seen;
    // The callback runs while the request is being made, so it sees the variables as they stand at
    // that moment. It refers to a local of this test and must not be called after the test ends.
    cm->onRequest = [&] {
        auto* record = DynamicDownCast<CLabelInfoOfOneProduct>(w->GetParameters().GetObject("@r"));
        if (record) seen = record->m_strProductInfo.str() + "/" + std::to_string(record->m_nCount);
    };
    Queue(w, "QUERY_LABEL_INFO",
          {{"CommManager", "CM1"}, {"HomeNo", "H1"}, {"ProductInfo", "P1"}, {"ShippingCount", "3"},
           {"OneHomeOneProductLabelInfo", "@r"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(cm->calls, std::vector<std::string>{"SendHostMessage6(W1,H1,P1,3)"});
    // An empty string here would mean that the record was not yet stored when the manager was
    // asked. P1/3 shows that it already held the product and the count.
    EXPECT_EQ(seen, "P1/3");
    EXPECT_EQ(ReplyNames(), std::vector<std::string>{"@r"});
    EXPECT_EQ(w->m_nState, 9);

    // The label lives on the stack, so the record must hold its own copy. The pointer comparison
    // below checks exactly that.
    CLabelInfoOfOneLabel label("S-100", "BOX", 2);
    EXPECT_EQ(w->AnswerLabelInfo(&label), 1);
    auto* record = DynamicDownCast<CLabelInfoOfOneProduct>(w->GetParameters().GetObject("@r"));
    ASSERT_NE(record, nullptr);
    // Asserted rather than expected, because reading the head of an empty list on the next line
    // would make no sense.
    ASSERT_EQ(record->m_labels.GetCount(), 1);
    auto* added = static_cast<CLabelInfoOfOneLabel*>(record->m_labels.GetHead());
    EXPECT_NE(added, &label);
    EXPECT_EQ(added->m_strShippingNo, "S-100");
    EXPECT_EQ(added->m_strCartonType, "BOX");
    EXPECT_EQ(added->m_nCount, 2);
    EXPECT_EQ(w->m_nState, 0);

    // A script line read through the keyword table names the product argument as the table does.
    Idle();
    Queue(w, "QUERY_LABEL_INFO",
          {{"CommManager", "CM1"}, {"HomeNo", "H2"}, {"ProdfuctInfo", "P2"}, {"ShippingCount", "1"},
           {"OneHomeOneProductLabelInfo", "@r2"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    // P2 can only have come from the argument spelled ProdfuctInfo, so the query accepts that
    // spelling as well as ProductInfo. Dropping either one would break scripts or callers that use
    // it.
    EXPECT_EQ(cm->calls, std::vector<std::string>{"SendHostMessage6(W1,H2,P2,1)"});
}

// A report differs from a query in that it queues no reply names. An acknowledgement through
// FinishInstruction, not an Answer method, ends its suspension.
TEST_F(HostExchangeTest, ReportsSuspendTheWorkerAndSendTheWorkerNameFirst) {
    struct Case {
        const char* keyword;
        std::initializer_list<std::pair<const char*, const char*>> args;
        const char* call;
    };
    // The four values differ from one another, so the expected REPORT_TANTOU call also fixes their
    // order: code, area, type, process.
    w->SetEmployeeCode("E01");
    w->SetJobArea("AREA");
    w->SetJobType("TYPE");
    w->SetJobProcess("PROC");
    auto* link = new CPalletProductsLinkInfo;
    link->m_strPalletID = "PAL9";
    link->m_strText2 = "0";
    // Two amounts for the same product: the recorded calls for this link end in 2, not in the
    // total of 5.
    link->AddProductAmount("A", 2);
    link->AddProductAmount("A", 3);
    w->GetParameters().SetObject("@link", link);
    // A filled list is recorded by the class of the record in it. An empty list and a missing
    // ResultList argument are both recorded as null, and neither counts as a failure.
    auto* results = new CObListObject;
    results->m_objects.AddTail(new CPickingInfo);
    w->GetParameters().SetObject("@results", results);
    w->GetParameters().SetObject("@empty", new CObListObject);
    // A location may be given through a variable or literally. The rows with @loc, 02-03-04 and
    // 0203 show that the text is passed on without being converted.
    w->GetParameters().SetString("@loc", "01020304");
    const Case cases[] = {
        {"REPORT_DELIVER_COMPLETE", {{"Info", "@link"}}, "ReportDeliverComplete(W1,CPalletProductsLinkInfo)"},
        {"REPORT_DELIVER_COMPLETE", {{"Info", "@none"}}, "ReportDeliverComplete(W1,null)"},
        {"REPORT_ENTRY_COMPLETE", {{"PalletID", "P9"}, {"NLocation", "@loc"}}, "SendHostMessage8(W1,01020304)"},
        {"REPORT_JOB_END", {}, "FormatHostField(W1)"},
        {"REPORT_PALLET_PRODUCTS_LINK", {{"Info", "@link"}}, "FormatHostRecord(W1,PAL9,0,2)"},
        {"REPORT_PICKING_COMPLETE", {}, "ReportPickingComplete(W1)"},
        {"REPORT_PICKING_COMPLETE2", {}, "ReportPickingComplete2(W1)"},
        {"REPORT_PICKING_COMPLETE3", {}, "ReportPickingComplete3(W1)"},
        {"REPORT_REAL_ENTRY", {{"NLocation", "02-03-04"}, {"Info", "@link"}}, "FormatHostRecord2(W1,02-03-04,2)"},
        {"REPORT_REAL_PICKING", {{"ResultList", "@results"}}, "FormatHostNumber(W1,CPickingInfo)"},
        {"REPORT_REAL_PICKING", {{"ResultList", "@empty"}}, "FormatHostNumber(W1,null)"},
        {"REPORT_REAL_PICKING", {}, "FormatHostNumber(W1,null)"},
        {"REPORT_REENTRY_COMPLETE", {{"PalletID", "P9"}, {"NLocation", "0203"}}, "SendHostMessage9(W1,0203)"},
        {"REPORT_TANTOU", {}, "BuildHostMessage(W1,E01,AREA,TYPE,PROC)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        Idle();
        Queue(w, c.keyword, c.args)->SetString("Device", "CM1");
        Queue(w, "T_WAIT");
        // Starts at -1 so that a report that never reached the manager is told apart from one sent
        // in the idle state.
        int stateAtReport = -1;
        // A manager may acknowledge from inside this call. If the worker suspended itself only
        // afterwards, it would overwrite that acknowledgement and wait for ever. The callback
        // refers to a variable of this turn, so each turn installs a new one before stepping.
        cm->onRequest = [&] { stateAtReport = w->m_nState; };
        w->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(cm->calls, std::vector<std::string>{c.call});
        EXPECT_EQ(stateAtReport, 9);  // suspended before the report went out
        EXPECT_EQ(w->m_nState, 9);
        EXPECT_TRUE(ReplyNames().empty());
        // The manager's acknowledgement lets the worker go on in the next sub-step.
        EXPECT_EQ(w->FinishInstruction(), 1);
        w->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(w->m_strCommand, "T_WAIT");
        // T_WAIT would run for five seconds, so it is broken off by hand. Without this the
        // instruction of the next row could not start.
        w->m_nState = 0;
        w->ResetExecutionState();
    }
    EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
}

// These two reports call the target directly and have nothing to wait for, so the worker stays in
// state 0 and the next report can start in the following sub-step.
TEST_F(HostExchangeTest, TheJobManagerAndThePalletizingStationHearAtOnceWithoutSuspension) {
    auto* jm = AddJobManager<NoJobManager>("JM1");
    auto* station = Add(new CGLEntryPalletizeStation);
    station->SetDeviceNameEx("ST1", FALSE);
    Queue(w, "REPORT_NO_JOB", {{"Device", "JM1"}});
    Queue(w, "REPORT_PALLETIZE_END", {{"Device", "ST1"}});
    Queue(w, "REPORT_NO_JOB", {{"Device", "CM1"}});  // no job manager: nothing to tell, no failure

    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(jm->told, std::vector<std::string>{"W1"});
    EXPECT_EQ(w->m_nState, 0);
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(station->GetPalletizingEndCount(), 1);
    EXPECT_EQ(w->m_nState, 0);
    // CM1 exists but is not a job manager, and the report passes quietly. A name that no device
    // bears, such as JM9 in the next test, is an error instead.
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    EXPECT_TRUE(cm->calls.empty());
    EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
}

// The failing checks must come before anything with an effect: no name is queued, no variable is
// set, no call is made and the worker does not suspend.
TEST_F(HostExchangeTest, AMissingTargetOrRecordTakesTheErrorExitAndChangesNothing) {
    auto* conveyor = Add(new CGLConveyer);
    conveyor->SetDeviceNameEx("CV1", FALSE);
    w->GetParameters().SetObject("@picking", new CPickingInfo);  // a record of another class
    struct Case {
        const char* keyword;
        std::initializer_list<std::pair<const char*, const char*>> args;
    };
    // The rows cover an unknown target, a missing target argument, an empty name, a device of the
    // wrong class, a missing record and a record of the wrong class.
    const Case cases[] = {
        {"QUERY_PICKING_INFO", {{"CommManager", "NONE"}, {"NLocation", "@n"}, {"Status", "@s"}}},
        {"QUERY_ENTRY_LOCATION", {{"PalletID", "P1"}, {"NLocation", "@n"}}},
        {"QUERY_LABEL_INFO",
         {{"CommManager", "NONE"}, {"HomeNo", "H"}, {"ProductInfo", "P"}, {"OneHomeOneProductLabelInfo", "@r"}}},
        {"REPORT_PALLETIZE_END", {{"Device", "CV1"}}},
        {"REPORT_PALLETIZE_END", {{"Device", ""}}},
        {"REPORT_REAL_ENTRY", {{"Device", "CM1"}, {"NLocation", "0101"}}},
        {"REPORT_REAL_ENTRY", {{"Device", "CM1"}, {"NLocation", "0101"}, {"Info", "@picking"}}},
        {"REPORT_PALLET_PRODUCTS_LINK", {{"Device", "CM1"}, {"Info", "@none"}}},
        {"REPORT_NO_JOB", {{"Device", "JM9"}}},
        {"REPORT_ENTRY_COMPLETE", {{"Device", "NONE"}, {"NLocation", "0101"}}},
    };
    // Events from earlier rows remain in the list, so the expected number grows by one for each
    // row.
    size_t events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        Queue(w, c.keyword, c.args);
        w->UpdateStep(1.0f, FALSE, nullptr);
        const std::vector<WorkerEvent> undefined = EventsOfKind("CMD_UNDEFINED");
        // This has to be an assertion: the lines below read the last event, which an empty vector
        // does not have.
        ASSERT_EQ(undefined.size(), ++events);
        EXPECT_EQ(undefined.back().level, "E");
        EXPECT_EQ(undefined.back().text, std::string("Command error [") + c.keyword + "].");
        EXPECT_TRUE(ReplyNames().empty());
        EXPECT_EQ(w->m_nState, 0);
        EXPECT_TRUE(cm->calls.empty());
        // Matters for QUERY_LABEL_INFO, which creates its product record before asking. With an
        // unknown manager the record must not be left behind in @r.
        EXPECT_FALSE(w->GetParameters().IsObject("@r"));
    }
    // The failure is reported as an event alone. No message box interrupts the run.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(HostExchangeTest, AfterAFailedQueryTheNextInstructionStartsInTheNextSubStep) {
    Queue(w, "QUERY_PICKING_INFO", {{"CommManager", "NONE"}, {"NLocation", "@n"}});
    Queue(w, "T_WAIT");
    // The failed query uses up this sub-step: T_WAIT is still queued afterwards although the
    // worker is idle again.
    w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(EventsOfKind("CMD_UNDEFINED").size(), 1u);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"T_WAIT"});
    EXPECT_EQ(w->m_nState, 0);
    w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(w->m_strCommand, "T_WAIT");
    EXPECT_EQ(w->m_nState, 6);
    EXPECT_EQ(EventsOfKind("CMD_UNDEFINED").size(), 1u);
}

// The code variable receives the code in each case, but the device and location change only if the
// code can be converted for that kind of query.
TEST_F(HostExchangeTest, LocationAnswersConvertTheCodeForTheirKind) {
    struct Case {
        const char* keyword;
        const char* code;
        int answer;
        const char* device;  // what the device and location variables hold afterwards
        const char* location;
    };
    // The same code can be good for one kind and not for another. 00000000 gives ROUND_ROBIN_01
    // for an entry but nothing for a picking, and 10000000 does the same for a re-entry and a
    // shipping. Letters are accepted, so AB12CD34 becomes STOCKAB and 12-CD-34, while the seven
    // characters of 0102030 are not.
    const Case cases[] = {
        {"QUERY_ENTRY_LOCATION", "01020304", 1, "STOCK01", "02-03-04"},
        {"QUERY_ENTRY_LOCATION", "00000000", 1, "ROUND_ROBIN_01", "0-0-0"},
        {"QUERY_REENTRY_LOCATION", "10000000", 1, "ROUND_ROBIN_01", "0-0-0"},
        {"QUERY_ENTRY_LOCATION", "0102030", 0, "old", "old"},
        {"QUERY_PICKING_INFO", "00000000", 0, "old", "old"},
        {"QUERY_PICKING_INFO2", "AB12CD34", 1, "STOCKAB", "12-CD-34"},
        {"QUERY_PICKING_INFO2", "01000000", 0, "old", "old"},
        {"QUERY_SHIPPING_LOCATION", "05060708", 1, "STOCK05", "06-07-08"},
        {"QUERY_SHIPPING_LOCATION", "10000000", 0, "old", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.code);
        Idle();
        w->m_listReplyVariables.RemoveAll();
        // A known old value shows whether the answer left the variable alone. An unset variable
        // could not be told from one overwritten with an empty text.
        w->GetParameters().SetString("@d", "old");
        w->GetParameters().SetString("@l", "old");
        w->GetParameters().SetString("@s", "");
        // One argument set serves all the keywords. Each reads the device argument it knows, and
        // all three device arguments lead to @d.
        Queue(w, c.keyword,
              {{"CommManager", "CM1"}, {"NLocation", "@n"}, {"EntryDevice", "@d"}, {"PickingDevice", "@d"},
               {"ShippingDevice", "@d"}, {"Location", "@l"}, {"PickingInfo", "@p"}, {"Status", "@s"}});
        w->UpdateStep(1.0f, FALSE, nullptr);
        ASSERT_EQ(w->m_nState, 9);
        const std::string keyword = c.keyword;
        int answer = -1;
        if (keyword == "QUERY_ENTRY_LOCATION") answer = w->AnswerEntryLocation(c.code);
        else if (keyword == "QUERY_REENTRY_LOCATION") answer = w->AnswerReentryLocation(c.code);
        else if (keyword == "QUERY_PICKING_INFO") answer = w->AnswerPickingInfo(c.code, nullptr, FALSE);
        else if (keyword == "QUERY_PICKING_INFO2") answer = w->AnswerPickingInfo2(c.code, nullptr, TRUE);
        else answer = w->AnswerShippingLocation(c.code, TRUE);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Var("@n"), c.code);
        EXPECT_EQ(Var("@d"), c.device);
        EXPECT_EQ(Var("@l"), c.location);
        EXPECT_TRUE(ReplyNames().empty());  // names of values not stored are dropped all the same
        // A return value of 0 for a code that does not convert still ends the suspension. This
        // differs from a refused answer, which also returns 0 but leaves the worker as it was.
        EXPECT_EQ(w->m_nState, 0);
        // Entry and re-entry answers have no status value, so @s is not checked for them. For the
        // others the status is stored even when the code did not convert.
        if (keyword != "QUERY_ENTRY_LOCATION" && keyword != "QUERY_REENTRY_LOCATION") {
            EXPECT_EQ(Var("@s"), keyword == "QUERY_PICKING_INFO" ? "FALSE" : "TRUE");
        }
    }
}

// Each answer must build a new list with its own records, since the lists passed in remain the
// property of the caller.
TEST_F(HostExchangeTest, ListAnswersStoreNewListsOfCopies) {
    CObList picking;
    picking.AddTail(Picking(1, "A-1"));
    picking.AddTail(Picking(2, "A-2"));
    picking.AddTail(new CDeliveryInfo);  // not a picking record: left out
    CObList deliveries;
    auto* delivery = new CDeliveryInfo;
    delivery->m_strTextA = "HOME1";
    delivery->m_nValueC = 4;
    delivery->m_strTextL = "L";
    deliveries.AddTail(delivery);

    // Gives null when the variable is missing or holds something other than a list, so the callers
    // assert on it before going further.
    auto listAt = [&](const char* name) { return DynamicDownCast<CObListObject>(w->GetParameters().GetObject(name)); };
    auto run = [&](const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        Idle();
        Queue(w, keyword, args)->SetString("CommManager", "CM1");
        w->UpdateStep(1.0f, FALSE, nullptr);
        // A failed assertion inside a lambda leaves only the lambda, so the test would carry on
        // with the next answer.
        ASSERT_EQ(w->m_nState, 9);
    };

    run("QUERY_PALLET_PICKING_INFO", {{"PickingInfoList", "@list"}, {"StockCount", "@c"}});
    EXPECT_EQ(w->AnswerPalletPickingInfo(&picking, 12), 1);
    ASSERT_NE(listAt("@list"), nullptr);
    // Three objects go in and two come out, because the delivery record is no picking record.
    ASSERT_EQ(listAt("@list")->m_objects.GetCount(), 2);
    auto* first = static_cast<CPickingInfo*>(listAt("@list")->m_objects.GetHead());
    EXPECT_NE(first, picking.GetHead());
    EXPECT_EQ(first->m_strLocation, "A-1");
    // The count is the second queued value and is stored so that it reads back as the number 12.
    EXPECT_EQ(w->GetParameters().GetInt("@c"), 12);

    run("QUERY_DELIVERY_INFO", {{"HomeDeliveryInfoList", "@del"}, {"Status", "@s"}});
    EXPECT_EQ(w->AnswerDeliveryInfo(&deliveries, FALSE), 1);
    ASSERT_NE(listAt("@del"), nullptr);
    ASSERT_EQ(listAt("@del")->m_objects.GetCount(), 1);
    auto* copied = static_cast<CDeliveryInfo*>(listAt("@del")->m_objects.GetHead());
    EXPECT_NE(copied, delivery);
    EXPECT_EQ(copied->m_strTextA, "HOME1");
    EXPECT_EQ(copied->m_nValueC, 4);
    EXPECT_EQ(copied->m_strTextL, "L");
    EXPECT_EQ(Var("@s"), "FALSE");

    run("QUERY_PALLET_PICKING_INFO2", {{"PickingInfoList", "@list2"}});
    EXPECT_EQ(w->AnswerPalletPickingInfo2(nullptr), 1);  // no list: an empty one
    ASSERT_NE(listAt("@list2"), nullptr);
    EXPECT_TRUE(listAt("@list2")->m_objects.IsEmpty());

    run("QUERY_PICKING_INFO3", {{"HomeNo", "@h"}, {"PickingInfoList", "@list3"}, {"Status", "@s"}});
    EXPECT_EQ(w->AnswerPickingInfo3("H7", &picking, TRUE), 1);
    EXPECT_EQ(Var("@h"), "H7");
    ASSERT_NE(listAt("@list3"), nullptr);
    EXPECT_EQ(listAt("@list3")->m_objects.GetCount(), 2);
    EXPECT_EQ(Var("@s"), "TRUE");

    run("REQUEST_LABEL_INFO", {{"ShippingNo", "@no"}});
    EXPECT_EQ(w->AnswerLabelShippingNo("S-5"), 1);
    EXPECT_EQ(Var("@no"), "S-5");
    EXPECT_EQ(w->m_nState, 0);

    // The test frees its originals, including the stray delivery record. Had the worker stored one
    // of these pointers instead of a copy, its list would now hold a dangling one.
    for (CObject* o : picking) delete o;
    for (CObject* o : deliveries) delete o;
}

// Reply names form one queue across queries, so answers must arrive in the order in which the
// queries were sent.
TEST_F(HostExchangeTest, TwoQueriesQueueTheirNamesAndTheFirstAnswerTakesTheFirstSet) {
    Queue(w, "QUERY_ENTRY_LOCATION",
          {{"CommManager", "CM1"}, {"NLocation", "@n1"}, {"EntryDevice", "@d1"}, {"Location", "@l1"}});
    Queue(w, "QUERY_SHIPPING_LOCATION",
          {{"CommManager", "CM1"}, {"NLocation", "@n2"}, {"ShippingDevice", "@d2"}, {"Location", "@l2"},
           {"Status", "@s2"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    // Ends the first suspension without an answer. The three names of the first query stay queued
    // and the second query adds its four behind them.
    w->FinishInstruction();  // handed over before any answer
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(ReplyNames(), (std::vector<std::string>{"@n1", "@d1", "@l1", "@n2", "@d2", "@l2", "@s2"}));

    EXPECT_EQ(w->AnswerEntryLocation("01020304"), 1);
    EXPECT_EQ(Var("@n1"), "01020304");
    EXPECT_EQ(Var("@d1"), "STOCK01");
    EXPECT_EQ(Var("@l1"), "02-03-04");
    EXPECT_EQ(Var("@n2"), "");
    // An entry answer takes exactly three names from the front, which leaves the four of the
    // shipping query ready for their own answer.
    EXPECT_EQ(ReplyNames(), (std::vector<std::string>{"@n2", "@d2", "@l2", "@s2"}));
}

TEST_F(HostExchangeTest, AnAnswerNoQueryAwaitsIsRefusedWithoutStoringAnything) {
    // Running a timed wait, nothing queued: a late answer must not end the wait.
    Queue(w, "T_WAIT");
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 6);
    std::unique_ptr<CPickingInfo> record(Picking(3));
    // The worker has no names queued, so the answer is refused before it touches the state.
    // Otherwise the wait would be cut short and T_WAIT lost.
    EXPECT_EQ(w->AnswerPickingInfo("01020304", record.get(), TRUE), 0);
    EXPECT_EQ(w->m_nState, 6);
    EXPECT_EQ(w->m_strCommand, "T_WAIT");

    // Suspended by a report: no names queued.
    w->m_nState = 0;
    w->ResetExecutionState();
    Queue(w, "REPORT_JOB_END", {{"Device", "CM1"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 9);
    // The state alone is not enough to accept an answer: a report also suspends with 9, but it
    // queued no name for the value.
    EXPECT_EQ(w->AnswerLabelShippingNo("S-1"), 0);
    EXPECT_EQ(w->m_nState, 9);

    // Suspended by a query whose answer fills fewer names than another answer needs.
    w->FinishInstruction();
    Queue(w, "QUERY_ENTRY_LOCATION",
          {{"CommManager", "CM1"}, {"NLocation", "@n"}, {"EntryDevice", "@d"}, {"Location", "@l"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 9);
    // Three names are queued, while a picking answer needs five and a shipping answer four. Both
    // are refused as a whole, so no part of the queue is used up.
    EXPECT_EQ(w->AnswerPickingInfo("01020304", record.get(), TRUE), 0);
    EXPECT_EQ(w->AnswerShippingLocation("01020304", TRUE), 0);
    EXPECT_EQ(w->m_nState, 9);
    EXPECT_EQ(ReplyNames(), (std::vector<std::string>{"@n", "@d", "@l"}));

    CStringList names;
    // No refused answer may have created a variable, not even the first of its values.
    w->GetParameters().GetNames(names);
    EXPECT_TRUE(names.IsEmpty());
    const std::vector<WorkerEvent> refused = EventsOfKind("SYSTEM_MSG");
    // One event for each refusal: one during the wait, one during the report and two during the
    // entry query.
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[0].level, "E");
    EXPECT_EQ(refused[0].source, "W1");
    EXPECT_EQ(refused[0].text, "Host answer refused: the worker is not waiting for it.");

    // The right answer still goes through afterwards.
    EXPECT_EQ(w->AnswerEntryLocation("01020304"), 1);
    EXPECT_EQ(Var("@d"), "STOCK01");
}

TEST_F(HostExchangeTest, AResetForgetsTheAwaitedAnswers) {
    Queue(w, "QUERY_PICKING_INFO", {{"CommManager", "CM1"}, {"NLocation", "@n"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    // Five names are queued although the query gave only NLocation. Arguments left out still take
    // their place, so the positions match the values of the answer.
    ASSERT_EQ(ReplyNames().size(), 5u);
    // If the names survived a reset, the first answer of the next run would fill variables of the
    // run before.
    w->Reset();
    EXPECT_TRUE(ReplyNames().empty());
    EXPECT_EQ(w->m_nState, 0);
}

}  // namespace
