// The batch device: loads passed on by its rules, the actions, the step (pulses, timers,
// every-step rules), the batch schedule, the record and the removal of devices its rules name.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "BatchDeviceModel.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/ElementSnapshot.h"
#include "core/ProfileDefaults.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/StringArrayObject.h"
#include "logic/batch/BatchDeviceSchedInfo.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDeviceManager.h"

namespace {

// A sink with its limit on and no height answers no entry space.
void Fill(CGLPartSink* sink) {
    // Both calls are needed: the limit flag makes the height count, and a height of 0 then leaves
    // no room. Later space queries through a batch device answer 0 for this sink.
    sink->SetLimitFlag(1);
    sink->SetHeight(0.0f);
}

// The box is offered the way a carrying device offers it: space first, then the load.
BOOL Offer(CGLElement* sender, CGLBatchDevice* device, CGLElement* load) {
    // The query does more than measure: it tells the device who is asking, which GetAsker()
    // returns later. AcceptLoad() takes only the load, so source-dependent rules depend on this
    // call coming first. Space of 0.001 or less counts as none.
    if (device->GetEntrySpace(sender, load) <= 0.001f) return 0;
    return device->AcceptLoad(load);
}

// A row may be shorter than the nine schedule columns; the tests use that to build entries with no
// planned times.
CStringArray Row(std::vector<const char*> texts) {
    CStringArray row;
    for (const char* t : texts) row.Add(t);
    return row;
}

} // namespace

// Three boxes go to P, Q, P. Q is then filled, and its turn comes next. Neither policy skips on to
// P: the box is refused, the last device stays P, and Q is chosen again on the next try. A refused
// offer therefore does not use up a turn.
TEST(GLBatchDevice, CyclicPoliciesTakeTurnsAndARefusingDeviceIsChosenAgain) {
    for (const char* policy : {"CYCLIC_STRICT", "CYCLIC_NEXT_FREE"}) {
        SCOPED_TRACE(policy);
        BatchModel m;
        auto* sender = m.Add(new CGLElement, "S");
        CGLBatchDevice* ip = m.Device("IP2_00001");
        auto* p = m.Add(new CGLPartSink, "P");
        auto* q = m.Add(new CGLPartSink, "Q");
        BatchModel::Connect(sender, ip);
        BatchModel::Connect(ip, p);
        BatchModel::Connect(ip, q);
        // release() gives up the smart pointer's ownership, because the rule list holds plain
        // pointers.
        ip->GetRules().AddTail(ArrivalRule("Rule1", "SELECT_DEVICE", policy).release());
        std::string order;
        for (int i = 0; i < 3; ++i) {
            CGLElement* box = m.doc.CreateBox();
            ASSERT_TRUE(Offer(sender, ip, box));
            order += ip->GetLastNextDevice()->GetName().str();
        }
        EXPECT_EQ(order, "PQP");
        Fill(q);
        CGLElement* box = m.doc.CreateBox();
        EXPECT_FALSE(Offer(sender, ip, box));
        // Offer() already stopped at the space query, so AcceptLoad() is called directly to show
        // that it refuses by itself too.
        EXPECT_FALSE(ip->AcceptLoad(box));
        EXPECT_EQ(ip->GetLastNextDevice(), p);
        CBatchDeviceExpr* rule = CGLBatchDevice::FindRuleByName(ip->GetRules(), "Rule1");
        // Choosing is a pure question here: it reads the last device, P, and answers the one after
        // it without moving the turn on.
        EXPECT_EQ(ip->ChooseNextDevice(rule->m_ThenOutcome, box), q);
        // A device without room is not offered the load, so nothing is logged for it.
        EXPECT_EQ(m.CountLogged("IP2_00001,BOX_"), 3);
        EXPECT_FALSE(m.Logged("IP2_00001," + box->GetName().str() + " arrived at here."));
    }
}

// The next device reports room, so the offer gets past the space query and fails only at the
// hand-over. By then the arrival has been logged, yet the parent and the last next device must be
// as they were before.
TEST(GLBatchDevice, AnOfferTheNextDeviceRefusesIsLoggedAndTheLoadKeepsItsCarrier) {
    BatchModel m;
    auto* sender = m.Add(new CGLElement, "S");
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* refusing = m.Add(new CGLElement, "R");  // room, but it takes no load
    BatchModel::Connect(sender, ip);
    BatchModel::Connect(ip, refusing);
    ip->GetRules().AddTail(ArrivalRule("Rule1", "SELECT_DEVICE", "CYCLIC_STRICT").release());
    CGLElement* box = m.doc.CreateBox();
    // Only the parent pointer is set, with no entry in the sender's child list. The pointer is
    // cleared again at the end, before the model is torn down.
    box->SetParent(sender);
    ASSERT_GT(ip->GetEntrySpace(sender, box), 0.001f);
    EXPECT_FALSE(ip->AcceptLoad(box));
    EXPECT_EQ(box->GetParent(), sender);
    EXPECT_EQ(m.CountLogged("IP2_00001," + box->GetName().str() + " arrived at here."), 1);
    // The last next device is recorded when a load is taken, not when a device is chosen, so it is
    // still null here.
    EXPECT_EQ(ip->GetLastNextDevice(), nullptr);
    box->SetParent(nullptr);
}

TEST(GLBatchDevice, ChoosesFixedFirstOrLeastBusyDevices) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    CGLElement* x = m.Add(new CGLElement, "X");
    CGLElement* y = m.Add(new CGLElement, "Y");
    CGLElement* z = m.Add(new CGLElement, "Z");
    for (CGLElement* d : {x, y, z}) BatchModel::Connect(ip, d);
    // X carries two boxes, Y and Z one each. The boxes go straight into the child lists without a
    // parent, which is why the lists are emptied by hand at the end.
    for (CGLElement* d : {x, x, y, z}) d->GetChildList()->AddTail(m.doc.CreateBox());
    struct Case {
        const char* mode;
        const char* policy;
        CGLElement* fixed;
        CGLElement* chosen;
    };
    // LESSER_WORK_COUNT finds Y and Z tied at one load and answers Z, the later one. Mode ANY
    // ignores the policy and takes the first device. CYCLIC_STRICT with no earlier turn also
    // starts at X. An unknown policy answers null, unless the outcome names a device itself, as
    // the last case does with Y.
    const Case cases[] = {
        {"SELECT_DEVICE", "LESSER_WORK_COUNT", nullptr, z}, {"SELECT_DEVICE", "CYCLIC_FIRST_FREE", nullptr, x},
        {"ANY", "LESSER_WORK_COUNT", nullptr, x},           {"SELECT_DEVICE", "CYCLIC_STRICT", nullptr, x},
        {"SELECT_DEVICE", "OTHER", nullptr, nullptr},       {"NONE", "", nullptr, nullptr},
        {"SELECT_DEVICE", "OTHER", y, y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.policy);
        CBatchDeviceNextInf outcome;
        outcome.m_strMode = c.mode;
        outcome.m_strPolicy = c.policy;
        outcome.m_pDevice = c.fixed;
        EXPECT_EQ(ip->ChooseNextDevice(outcome, nullptr), c.chosen);
    }
    for (CGLElement* d : {x, y, z}) d->GetChildList()->RemoveAll();
}

// The barcode pattern is tested before the condition. B12 does not match ^A[0-9]+$, so the ELSE
// outcome applies and REF is never read. A12 matches, so REF's Ready is read, is TRUE, and the
// THEN outcome applies. Neither sink is connected to the device: the outcomes reach them by
// pointer alone.
TEST(GLBatchDevice, RulesFilterLoadsByBarcodeAndSourceBeforeTheyEvaluate) {
    BatchModel m;
    auto* sender = m.Add(new CGLElement, "S");
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* thenSink = m.Add(new CGLPartSink, "THEN");
    auto* elseSink = m.Add(new CGLPartSink, "ELSE");
    auto* reference = m.Add(new ReadCountingDevice, "REF");
    reference->values["Ready"] = "TRUE";
    BatchModel::Connect(sender, ip);
    auto rule = ArrivalRule("Rule1", "ANY", "");
    rule->m_ThenOutcome.m_pDevice = thenSink;
    // The copy is taken before the destination is switched on below, so the ELSE outcome shares
    // the arrival setup but sets no destination.
    rule->m_ElseOutcome = rule->m_ThenOutcome;
    rule->m_ElseOutcome.m_pDevice = elseSink;
    rule->m_bBarcodeFilter = 1;
    rule->m_bBarcodeRegExp = 1;
    rule->m_strBarcodePattern = "^A[0-9]+$";
    rule->m_IfTerms.AddTail(Condition(reference, "Ready", "==", "BOOL", "TRUE"));
    rule->m_ThenOutcome.m_bSetDestination = 1;
    rule->m_ThenOutcome.m_strDestination = "DOCK1";
    rule->m_ElseOutcome.m_bSetBarcode = 1;
    rule->m_ElseOutcome.m_strBarcode = "REJECTED";
    CString message;
    // Compile comes after the terms and the pattern are in place, and before the rule is handed
    // over. It answers 0 when there is no error to report.
    ASSERT_EQ(rule->Compile(message), 0);
    ip->GetRules().AddTail(rule.release());

    CGLElement* b12 = m.doc.CreateBox();
    b12->SetBarcode("B12");
    ASSERT_TRUE(Offer(sender, ip, b12));
    EXPECT_EQ(b12->GetParent(), elseSink);
    EXPECT_EQ(b12->GetBarcode(), CString("REJECTED"));
    // No read at all shows that the filter decided alone. A condition evaluated first would have
    // counted here.
    EXPECT_EQ(reference->Reads("Ready"), 0);

    CGLElement* a12 = m.doc.CreateBox();
    a12->SetBarcode("A12");
    ASSERT_TRUE(Offer(sender, ip, a12));
    EXPECT_EQ(a12->GetParent(), thenSink);
    EXPECT_EQ(a12->GetDestination(), CString("DOCK1"));
    EXPECT_GT(reference->Reads("Ready"), 0);

    // A rule that names its source by text alone never fires.
    CBatchDeviceExpr* only = static_cast<CBatchDeviceExpr*>(ip->GetRules().GetHead());
    // The rule is edited in place through the pointer in the list, so the next query already sees
    // the change.
    only->m_strSourceName = "S";
    EXPECT_EQ(ip->GetEntrySpace(sender, m.doc.CreateBox()), 0.0f);
    // Naming the device itself makes it fire for that sender only.
    only->m_pSourceDevice = sender;
    EXPECT_GT(ip->GetEntrySpace(sender, a12), 0.0f);
    EXPECT_EQ(ip->GetEntrySpace(thenSink, a12), 0.0f);
    // The asker is recorded even when the answer is 0, as it was for THEN just above.
    EXPECT_EQ(ip->GetAsker(), thenSink);
}

// The rule removes the load instead of passing it on: the sink receives nothing, while the sender
// still sees its offer accepted. The scratch folder, clock and settings are declared before the
// model, so they outlive the document that uses them.
TEST(GLBatchDevice, DeleteBoxSchedulesTheLoadsDeletionAndLogsIt) {
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CLogOutputSettings settings;
    BatchModel m;
    m.doc.SetLogSettings(&settings);
    // The file name is built from the clock at opening: day 07, hour 14 and minute 02 give
    // model_071402.LOG. The manual clock must therefore be in place before this call.
    m.doc.GetLogFiles().Open("", "model", TRUE);
    auto* sender = m.Add(new CGLElement, "S");
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* sink = m.Add(new CGLPartSink, "K");
    BatchModel::Connect(sender, ip);
    BatchModel::Connect(ip, sink);
    auto rule = ArrivalRule("Rule1", "ANY", "", "DeleteBox");
    // Float1 counts the runs of the rule. Items are numbered from 1 in rule texts and from 0 in
    // the getters, so Float1 is GetFloatItem(0).
    rule->m_ThenTerms.AddTail(Action(ip, "Float1", "+=", "FLOAT", "1"));
    ip->GetRules().AddTail(rule.release());
    CGLElement* box = m.doc.CreateBox();
    ASSERT_TRUE(Offer(sender, ip, box));
    EXPECT_EQ(ip->GetFloatItem(0), 1.0f) << "the rule's actions run once for the deletion";
    const std::vector<std::string> events = ReadLogLines("model_071402.LOG");
    m.doc.GetLogFiles().Close();
    bool found = false;
    // The event stands under the name of the carrier that held the box, S, and names the batch
    // device as the one that deleted it.
    for (const std::string& line : events)
        if (line.rfind("S,", 0) == 0 && line.find(",DELETE_ELEMENT,IP2_00001, Deleted by " + box->GetName().str() + ".") !=
                                            std::string::npos)
            found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(sink->GetLoadCount(), 0);
}

// One arrival rule pulses a flag on another device, and one rule adds 1 to Float1 on each step.
// Ten steps give 10.0, so the arrival itself did not run the second rule. Counter item 2 is on for
// the steps 0 to 3 only: 4 x 0.5 s = 2.0 s.
TEST(GLBatchDevice, TheStepResetsPulsesCountsTimersAndRunsEveryStepRules) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    CGLBatchDevice* other = m.Device("IP2_00002");
    auto* sender = m.Add(new CGLElement, "S");
    auto* sink = m.Add(new CGLPartSink, "K");
    BatchModel::Connect(sender, ip);
    BatchModel::Connect(ip, sink);
    auto arrival = ArrivalRule("Rule1", "ANY", "");
    arrival->m_ThenTerms.AddTail(Action(other, "Flag2", "P", "BOOL", ""));
    ip->GetRules().AddTail(arrival.release());
    // Left as constructed, without ArrivalRule(), the rule waits for no load and is run by
    // UpdateStep().
    auto everyStep = std::make_unique<CBatchDeviceExpr>();
    everyStep->m_strName = "Rule2";
    everyStep->m_ThenTerms.AddTail(Action(ip, "Float1", "+=", "FLOAT", "1"));
    ip->GetRules().AddTail(everyStep.release());
    ip->SetCountUpEnabledItem(2, 1);

    ASSERT_TRUE(Offer(sender, ip, m.doc.CreateBox()));
    EXPECT_EQ(other->GetFlagItem(1), 1);
    for (int i = 0; i < 10; ++i) {
        if (i == 4) ip->SetCountUpEnabledItem(2, 0);
        ASSERT_TRUE(ip->UpdateStep(0.5f, FALSE, nullptr));
        if (i == 0) {
            // The flag belongs to the other device, which is not stepped here. The device that set
            // the pulse also takes it back, in its own next step.
            EXPECT_EQ(other->GetFlagItem(1), 0);
        }
    }
    EXPECT_EQ(ip->GetFloatItem(0), 10.0f);
    EXPECT_EQ(ip->GetCounterSeconds(2), 2.0f);
    EXPECT_EQ(ip->GetCounterSeconds(3), 0.0f);

    // A device without power does not step.
    ip->SetPower(0);
    EXPECT_FALSE(ip->UpdateStep(0.5f, FALSE, nullptr));
    EXPECT_EQ(ip->GetFloatItem(0), 10.0f);

    // Reset clears the values and the memory of the last device, but the rules are configuration
    // and stay.
    ip->Reset();
    EXPECT_EQ(ip->GetFloatItem(0), 0.0f);
    EXPECT_EQ(ip->GetLastNextDevice(), nullptr);
    EXPECT_EQ(ip->GetRules().GetCount(), 2);
}

// Entry states run 0 (no planned times), 1 (waiting), 2 (running), 3 (finished). Both the
// StartStopFlag value and the clock move an entry along, and each finish is reported to the
// manager with its ID and actual times.
TEST(GLBatchDevice, TheScheduleStartsAndFinishesBatchesAndReportsThemToTheManager) {
    BatchModel m;
    // The run starts at midnight, so the time of day set on the clock below equals the seconds
    // since the start of the run.
    m.doc.SetStartDateTime(COleDateTime(2026, 1, 5, 0, 0, 0));
    m.doc.ResetClock();
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* manager = m.Add(new HearingScheduleManager, "MANAGER");
    manager->AddControlLink1(CGLBatchDeviceManager::kLinkName, ip);
    ip->AddControlLink2(CGLBatchDeviceManager::kLinkName, manager);
    manager->AddRow(Row({"B2", "IP2_00001", "", "01/05/2026 09:00:00", "01/05/2026 10:00:00", "", "", "", ""}));
    manager->AddRow(Row({"B1", "IP2_00001", "", "01/05/2026 08:00:00", "01/05/2026 08:30:00", "", "", "", ""}));
    manager->AddRow(Row({"X1", "IP2_00009", "", "01/05/2026 08:00:00", "01/05/2026 08:30:00", "", "", "", ""}));
    manager->AddRow(Row({"S1", "IP2_00001", "", "01/05/2026 08:00:00"}));
    // Each device gets the rows that carry its name, in row order: entry 0 is B2, 1 is B1 and 2 is
    // S1. X1 names another device and is left out. S1 has four columns only and is kept with state
    // 0 and no planned start.
    manager->DistributeSchedule(CGLBatchDeviceManager::kLinkName);
    ASSERT_EQ(ip->GetSchedule().GetCount(), 3);
    // The entry is looked up anew at each call, because LoadSchedule() further down replaces the
    // list and old pointers would dangle.
    auto entry = [&](int i) { return static_cast<CBatchDeviceSchedInfo*>(ip->GetSchedule().GetAt(ip->GetSchedule().FindIndex(i))); };
    EXPECT_EQ(entry(2)->GetState(), 0);
    EXPECT_EQ(entry(2)->GetPlannedStart(), CString());

    // Started by hand: the waiting entry planned first, once.
    m.doc.SetClockTimeOfDay(7 * 3600 + 15 * 60, -1);
    CMessageValue on;
    on.SetBool(TRUE);
    ASSERT_TRUE(SetDeviceValue(ip, "StartStopFlag", "", &on));
    // Switching on again while running must not start a second batch, so B2 is still waiting
    // afterwards.
    ASSERT_TRUE(SetDeviceValue(ip, "StartStopFlag", "", &on));
    EXPECT_EQ(entry(1)->GetState(), 2);
    EXPECT_EQ(entry(0)->GetState(), 1);
    EXPECT_EQ(entry(1)->GetActualStart(), CString("01/05/2026 07:15"));
    m.doc.SetClockTimeOfDay(7 * 3600 + 20 * 60, -1);
    CMessageValue off;
    off.SetBool(FALSE);
    ASSERT_TRUE(SetDeviceValue(ip, "StartStopFlag", "", &off));
    EXPECT_EQ(entry(1)->GetState(), 3);
    EXPECT_EQ(entry(1)->GetActualEnd(), CString("01/05/2026 07:20"));
    EXPECT_EQ(ip->GetStartStopCounter(), 1);
    ASSERT_EQ(manager->finished.size(), 1u);
    EXPECT_EQ(manager->finished[0].id, CString("B1"));
    EXPECT_EQ(manager->finished[0].actualStart, CString("01/05/2026 07:15"));
    // Stopping with nothing running only counts.
    ASSERT_TRUE(SetDeviceValue(ip, "StartStopFlag", "", &off));
    EXPECT_EQ(ip->GetStartStopCounter(), 1);
    // This pair starts and finishes B2 by hand, which makes it the manager's second report and
    // leaves the counter at 2.
    ip->StartStop(1);
    ip->StartStop(0);
    EXPECT_EQ(ip->GetStartStopCounter(), 2);
    EXPECT_EQ(entry(0)->GetState(), 3);

    // By the clock: an entry planned at 09:00:00 starts in the first step one second past it.
    CObList rows;
    // The first row, B2, is copied into a list of its own. The copies are deleted right after
    // LoadSchedule(), so the device must build its own entries from them.
    rows.AddTail(new CStringArrayObject(static_cast<CStringArrayObject*>(manager->GetRows().GetHead())->m_texts));
    ip->LoadSchedule(rows);
    DeleteAllObjects(rows);
    ASSERT_EQ(ip->GetSchedule().GetCount(), 1);
    // The comparison is strict: at 08:59:59 and at 09:00:00 exactly the entry still waits. Only
    // 09:00:01 starts it.
    for (int seconds : {9 * 3600 - 1, 9 * 3600}) {
        m.doc.SetClockTimeOfDay(seconds, -1);
        ip->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(entry(0)->GetState(), 1) << seconds;
        EXPECT_FALSE(ip->GetStartStopFlag());
    }
    m.doc.SetClockTimeOfDay(9 * 3600 + 1, -1);
    ip->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(entry(0)->GetState(), 2);
    EXPECT_TRUE(ip->GetStartStopFlag());
    EXPECT_EQ(entry(0)->GetActualStart(), CString("01/05/2026 09:00"));
    m.doc.SetClockTimeOfDay(10 * 3600 + 1, -1);
    ip->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(entry(0)->GetState(), 3);
    EXPECT_FALSE(ip->GetStartStopFlag());
    // The reports so far are B1 and B2 by hand and now B2 by the clock, so the newest one has
    // index 2.
    ASSERT_EQ(manager->finished.size(), 3u);
    EXPECT_EQ(manager->finished[2].id, CString("B2"));
    EXPECT_EQ(manager->finished[2].actualEnd, CString("01/05/2026 10:00"));

    // A time of day alone counts from the start of the run.
    m.doc.SetClockTimeOfDay(3600, -1);
    // 01:00:00 is 3600 s into the run; 3600 is not yet past it, 3601 is. A text that cannot be
    // read as a time is never reached, so it cannot start a batch by accident.
    EXPECT_FALSE(ip->IsScheduledTimeReached("01:00:00"));
    m.doc.SetClockTimeOfDay(3601, -1);
    EXPECT_TRUE(ip->IsScheduledTimeReached("01:00:00"));
    EXPECT_FALSE(ip->IsScheduledTimeReached("not a time"));
}

// The first model is destroyed before the second one loads, so what the loaded device knows can
// come only from the bytes. Saving it again must give the same bytes, which also covers the fields
// that are not compared one by one.
TEST(GLBatchDevice, TheRecordReadsBackAsItWasWritten) {
    std::vector<uint8_t> first;
    {
        BatchModel m;
        auto* sender = m.Add(new CGLElement, "S");
        CGLBatchDevice* ip = m.Device("IP2_00001");
        CGLBatchDevice* other = m.Device("IP2_00002");
        auto* sink = m.Add(new CGLPartSink, "K");
        BatchModel::Connect(sender, ip);
        BatchModel::Connect(ip, sink);
        BatchModel::Connect(ip, other);
        ip->AddNamedLink2(other);
        other->AddNamedLink2(ip);
        for (int r = 1; r <= 2; ++r) {
            auto rule = ArrivalRule(r == 1 ? "Rule1" : "Rule2", "SELECT_DEVICE", "CYCLIC_STRICT");
            rule->m_pSourceDevice = sender;
            rule->m_IfTerms.AddTail(Condition(other, "Float2", "<", "FLOAT", "3"));
            // The link to the following term is stored in the earlier term, so it is set on the
            // first one before the second is added.
            static_cast<CBatchDeviceExprTerm*>(rule->m_IfTerms.GetHead())->m_nConjunction = 3;
            rule->m_IfTerms.AddTail(Condition(ip, "Str1", "REGEXP", "STRING", "A.*"));
            rule->m_ThenTerms.AddTail(Action(other, "TimerCounter3", "+=", "INTEGER", "2", "Counter"));
            rule->m_ElseOutcome.m_bSetColor = 1;
            rule->m_ElseOutcome.m_fGreen = 0.5f;
            CString message;
            ASSERT_EQ(rule->Compile(message), 0);
            ip->GetRules().AddTail(rule.release());
        }
        CObList rows;
        rows.AddTail(new CStringArrayObject(Row({"B1", "IP2_00001", "", "01/05/2026 08:00:00", "01/05/2026 09:00:00"})));
        rows.AddTail(new CStringArrayObject(Row({"B2", "IP2_00001", ""})));
        ip->LoadSchedule(rows);
        DeleteAllObjects(rows);
        ip->SetFloatItem(4, 2.5f);
        ip->SetFlagItem(31, 1);
        ip->SetStrItem(0, "ABC");
        ip->SetCountUpEnabledItem(1, 1);
        ip->SetCounterSeconds(1, 3.25f);
        ip->SetCurrentRule("Rule2");
        ip->SetNextRuleNumber(3);
        // Rule1 holds: Float2 of the other device is 0, below 3, and Str1 is ABC, which matches
        // A.*. With no earlier turn the cyclic policy takes K, the first device connected, so K is
        // the last next device that the record must bring back.
        ASSERT_TRUE(Offer(sender, ip, m.doc.CreateBox()));
        first = m.doc.SaveToBytes();
    }
    BatchModel m2;
    ASSERT_TRUE(m2.doc.LoadFromBytes(first));
    auto* ip = DynamicDownCast<CGLBatchDevice>(m2.doc.FindElementByName("IP2_00001"));
    ASSERT_NE(ip, nullptr);
    EXPECT_EQ(ip->GetRules().GetCount(), 2);
    EXPECT_EQ(ip->GetSchedule().GetCount(), 2);
    EXPECT_EQ(ip->GetStrItem(0), CString("ABC"));
    EXPECT_EQ(ip->GetCounterSeconds(1), 3.25f);
    EXPECT_EQ(ip->GetNextDeviceMap().GetOrderCount(), 2);
    ASSERT_NE(ip->GetLastNextDevice(), nullptr);
    EXPECT_EQ(ip->GetLastNextDevice()->GetName(), CString("K"));
    // The comparison comes before the step below, which changes the counter and so the record.
    // 3.25 s plus one step of 0.5 s gives 3.75 s.
    EXPECT_EQ(m2.doc.SaveToBytes(), first);
    // The loaded switch keeps its counter counting.
    ASSERT_TRUE(ip->UpdateStep(0.5f, FALSE, nullptr));
    EXPECT_EQ(ip->GetCounterSeconds(1), 3.75f);
}

// The old layout is written by hand: the plain element's record, a 1, and the division. Loading
// must stop exactly there and leave alone what the record does not hold, which is why a rule is
// put into the device first.
TEST(GLBatchDevice, AnEarlyRecordEndsAfterTheDivision) {
    CGLElement plain;
    CArchive store;
    plain.Serialize(store);
    store << int32_t(1) << int32_t(12);
    CArchive load(store.TakeBuffer());
    BatchModel m;
    CGLBatchDevice device;
    device.GetRules().AddTail(ArrivalRule("Kept", "ANY", "").release());
    device.Serialize(load);
    EXPECT_TRUE(load.IsAtEnd());
    EXPECT_EQ(device.GetDivision(), 12);
    EXPECT_EQ(device.GetRules().GetCount(), 1);
}

// Rule2 reads CONV_7 in its second term. After the deletion the term is still in the rule but
// marked invalid, and the device pointers in the asker and the next-device map are gone, so
// nothing points at the deleted conveyor.
TEST(GLBatchDevice, DeletingANamedDeviceInvalidatesItsTermsAndIsLogged) {
    BatchModel m;
    auto* sender = m.Add(new CGLElement, "S");
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* conveyor = m.Add(new ReadCountingDevice, "CONV_7");
    conveyor->values["Busy"] = "FALSE";
    BatchModel::Connect(sender, ip);
    BatchModel::Connect(ip, conveyor);
    ip->GetRules().AddTail(ArrivalRule("Rule1", "ANY", "").release());
    auto rule = ArrivalRule("Rule2", "ANY", "");
    rule->m_IfTerms.AddTail(Condition(ip, "Flag1", "==", "BOOL", "FALSE"));
    static_cast<CBatchDeviceExprTerm*>(rule->m_IfTerms.GetHead())->m_nConjunction = 2;
    rule->m_IfTerms.AddTail(Condition(conveyor, "Busy", "==", "BOOL", "FALSE"));
    CString message;
    ASSERT_EQ(rule->Compile(message), 0);
    ip->GetRules().AddTail(rule.release());
    // The query makes the conveyor the asker, so that the deletion has a remembered pointer to
    // clear.
    ip->GetEntrySpace(conveyor, m.doc.CreateBox());
    ASSERT_EQ(ip->GetAsker(), conveyor);

    m.doc.RemoveElement(conveyor, 1);
    // The logged text says that device CONV_7 was deleted from Rule2. Rule1 names no device in a
    // term, so it gets no such line.
    EXPECT_TRUE(m.Logged("IP2_00001,Rule2 からデバイス CONV_7 が削除されました"));
    EXPECT_FALSE(m.Logged("Rule1 からデバイス"));
    CBatchDeviceExpr* changed = CGLBatchDevice::FindRuleByName(ip->GetRules(), "Rule2");
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(static_cast<CBatchDeviceExprTerm*>(changed->m_IfTerms.GetTail())->m_bValid);
    // Compiled again, the condition ends in a dangling AND: no condition is left.
    EXPECT_FALSE(changed->HasCondition());
    EXPECT_EQ(ip->GetAsker(), nullptr);
    EXPECT_EQ(ip->GetNextDeviceMap().GetOrderCount(), 0);

    // The answer is the number of rules removed: 1 the first time, 0 when the name is no longer
    // there.
    EXPECT_EQ(CGLBatchDevice::DeleteRuleByName(ip->GetRules(), "Rule2"), 1);
    EXPECT_EQ(CGLBatchDevice::DeleteRuleByName(ip->GetRules(), "Rule2"), 0);
    EXPECT_EQ(CGLBatchDevice::FindRuleByName(ip->GetRules(), "Rule2"), nullptr);
}

// Sizes are stored as text with six decimals and colours as whole numbers from 0 to 255: 0.2 x 255
// = 51 and 0.6 x 255 = 153. Reading back divides again, hence the small tolerance on the blue
// part.
TEST(GLBatchDevice, DefaultsLiveInTheIntelligentPoint2Section) {
    ScratchDir scratch;
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    EXPECT_EQ(ip->GetLength(), 0.2f);
    EXPECT_EQ(ip->GetColor2Red(), 0.5f);
    // The order is length, width, height, while the section is checked for a Height of 0.25 and a
    // Width of 0.75.
    ip->SetDimensions(0.5f, 0.75f, 0.25f);
    ip->SetColor1(0.0f, 1.0f, 0.0f);
    ip->SetColor2(0.2f, 0.4f, 0.6f);
    ip->SyncDefaultParameters(1);
    fw::ProfileSectionReader reader(GetDefaultParametersPath().c_str(), "IntelligentPoint2");
    const struct {
        const char* key;
        const char* text;
    } keys[] = {{"Length", "0.500000"}, {"Height", "0.250000"}, {"Width", "0.750000"}, {"Color_1_Green", "255"},
                {"Color_2_Red", "51"},   {"Color_2_Blue", "153"}};
    for (const auto& k : keys) {
        CString text;
        double number = 0.0;
        ASSERT_TRUE(reader.Read(k.key, &text, &number)) << k.key;
        EXPECT_EQ(text, CString(k.text)) << k.key;
    }
    m.ui.SetKeyHeld(UiKey::Control, false);
    auto* fresh = m.Device("IP2_00002");
    EXPECT_EQ(fresh->GetLength(), 0.5f);
    EXPECT_EQ(fresh->GetWidth(), 0.75f);
    EXPECT_EQ(fresh->GetColor1Green(), 1.0f);
    EXPECT_NEAR(fresh->GetColor2Blue(), 0.6f, 0.005f);
    EXPECT_EQ(fresh->GetDivision(), 24);
}

// Restoring exchanges the device's state with the one in the snapshot, so the same snapshot serves
// undo and redo: two rules, one, then two again. The paste then keeps A and the rule Inside, and
// drops S, B and the rule Outside, whose condition reads B.
TEST(GLBatchDevice, APasteKeepsOnlyTheDevicesAndRulesInsideThePastedSet) {
    BatchModel m;
    auto* sender = m.Add(new CGLElement, "S");
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* a = m.Add(new CGLPartSink, "A");
    auto* b = m.Add(new CGLPartSink, "B");
    BatchModel::Connect(sender, ip);
    BatchModel::Connect(ip, a);
    BatchModel::Connect(ip, b);
    auto inside = ArrivalRule("Inside", "ANY", "");
    inside->m_ThenOutcome.m_pDevice = a;
    inside->m_ThenTerms.AddTail(Action(ip, "Float1", "+=", "FLOAT", "1"));
    ip->GetRules().AddTail(inside.release());
    auto outside = ArrivalRule("Outside", "ANY", "");
    outside->m_IfTerms.AddTail(Condition(b, "Height", ">", "FLOAT", "0"));
    ip->GetRules().AddTail(outside.release());

    // Undo: one snapshot brings the device maps back and forth.
    std::unique_ptr<CElementSnapshot> snapshot(ip->CreateSnapshot());
    ip->FillSnapshot(snapshot.get());
    ip->DisconnectNextDevice(a);
    ASSERT_EQ(CGLBatchDevice::DeleteRuleByName(ip->GetRules(), "Outside"), 1);
    EXPECT_EQ(ip->GetNextDeviceMap().GetOrderCount(), 1);
    CObList referenced;
    EXPECT_TRUE(snapshot->CollectReferencedElements(referenced));
    EXPECT_TRUE(referenced.Find(b));
    ip->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(ip->GetNextDeviceMap().GetOrderCount(), 2);
    EXPECT_EQ(ip->GetRules().GetCount(), 2);
    ip->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(ip->GetRules().GetCount(), 1);
    ip->RestoreSnapshot(snapshot.get());
    ASSERT_EQ(ip->GetRules().GetCount(), 2);
    // A snapshot whose device is deleted for good forgets it in its rule copies too.
    snapshot->RemoveReferencesTo(b);
    referenced.RemoveAll();
    snapshot->CollectReferencedElements(referenced);
    EXPECT_FALSE(referenced.Find(b));
    // The restored map has its old order as well, with A ahead of B. Cyclic choices depend on that
    // order.
    POSITION first = ip->GetNextDeviceMap().GetHeadValuePosition();
    EXPECT_EQ(ip->GetNextDeviceMap().GetNextValue(first), a);

    CObList pasted;
    pasted.AddTail(ip);
    pasted.AddTail(a);
    CMapStringToPtr renames;
    CObList strays;
    ip->RestrictToSet(&pasted, &renames, &strays, 0);
    EXPECT_EQ(ip->GetNextDeviceMap().GetOrderCount(), 1);
    EXPECT_EQ(ip->GetPreviousDeviceMap().GetOrderCount(), 0);
    ASSERT_EQ(ip->GetRules().GetCount(), 1);
    EXPECT_NE(CGLBatchDevice::FindRuleByName(ip->GetRules(), "Inside"), nullptr);
}

// Traffic in the reverse direction: the next device asks and hands the box back, and it ends up in
// BACK. The asker is recorded as in the forward query. A device with nothing before it answers no
// space and refuses.
TEST(GLBatchDevice, LoadsAndSpaceQueriesGoBackToTheFirstPreviousDevice) {
    BatchModel m;
    CGLBatchDevice* ip = m.Device("IP2_00001");
    auto* back = m.Add(new CGLPartSink, "BACK");
    auto* next = m.Add(new CGLElement, "NEXT");
    BatchModel::Connect(back, ip);
    BatchModel::Connect(ip, next);
    CGLElement* box = m.doc.CreateBox();
    EXPECT_GT(ip->GetFreeSpaceFromTail(next, box), 0.0f);
    EXPECT_EQ(ip->GetAsker(), next);
    EXPECT_TRUE(ip->AcceptLoadFromNext(box));
    EXPECT_EQ(box->GetParent(), back);
    CGLBatchDevice* lone = m.Device("IP2_00002");
    EXPECT_EQ(lone->GetFreeSpaceFromTail(next, box), 0.0f);
    EXPECT_FALSE(lone->AcceptLoadFromNext(box));
}

TEST(GLBatchDevice, SeenFromAboveTheUpperConeShowsColourOne) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    BatchModel m;
    CGLBatchDevice device;
    gl->ResetToPlanView(0.5);
    device.Draw(nullptr, 0, 1);
    // Drawing must be complete before the pixels are read. The cone's tip lies at the centre of
    // the plan view, and each channel may differ by 2 to allow for rounding.
    glFinish();
    const auto apex = gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    const int want[3] = {255, 0, 0};
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(int(apex[size_t(i)]) - want[i]), 2) << i;
    // Outside the cones' bases nothing is drawn.
    const auto outside = gl->ReadPixel(4, 4);
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}
