// The processing machine at work: change-over with its reports, acceptance of an announced part,
// output parts made at half time, blocked unloading, power, break and the subscriptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/MachineProcess.h"

namespace {

// The gateway: keeps what it is sent.
class Gateway : public CGLElement {
public:
    // Holds the messages in order of arrival and owns them. The tests index it from 0, so an
    // assertion on the number received has to come before an access by index.
    std::vector<std::unique_ptr<CMessage>> received;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    // Keeps only the StatusChanged reports and returns their Status numbers in order of arrival. A
    // report sent twice or left out therefore changes the vector, which is how the tests prove
    // that a status was reported exactly once.
    std::vector<int> Statuses() const {
        std::vector<int> out;
        for (const auto& m : received)
            if (m->GetReportEventName() == "StatusChanged") out.push_back(m->GetInt("Status"));
        return out;
    }
};

// An output section with a fixed room that takes what fits.
class RoomSection : public CGLElement {
public:
    // At 0 nothing with a length fits, so a test has to raise it before the section offers room.
    float room = 0.0f;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    // Only the parent changes. The room is neither checked nor reduced here, so several loads can
    // enter one after another as long as each fits on its own.
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        return TRUE;
    }
};

std::unique_ptr<CMessage> Command(const char* command) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    return m;
}

class KSVMachineCycleTest : public ::testing::Test {
protected:
    // The machine, the gateway and IN1 are already in the document when this body runs, because
    // the member initialisers put them there.
    KSVMachineCycleTest() {
        host.SetKeyHeld(UiKey::Control, true);
        machine->SetLength(2.0f);
        // With no loading or unloading time, the step counts in the tests come from the
        // change-over and processing times alone.
        machine->m_fLoadTime = 0.0f;
        machine->m_fUnloadTime = 0.0f;
        CMachineProcess* p1 = machine->AddProcess();
        p1->AddInputPart("A", 1);
        p1->AddOutputPart("A", 1);
        // Process 2 turns one A into three C in 4 s, so its half time is at 2 s.
        CMachineProcess* p2 = machine->AddProcess();
        p2->AddInputPart("A", 1);
        p2->AddOutputPart("C", 3);
        p2->m_fProcessingTime = 4.0f;
        // Each record is from, to, seconds. Only the change from process 1 to process 2 takes
        // time, 3 s, which is 24 steps of 0.125 s.
        machine->GetChangeTimes() = {{1, 1, 0.0f}, {1, 2, 3.0f}, {2, 1, 0.0f}, {2, 2, 0.0f}};
        machine->AddInputPair("A", "IN1");
        machine->AddOutputPair("C", "OUT1");
        machine->AddOutputPair("A", "OUT1");
        // The definition that output parts called C are made from. Its barcode, its length of 0.6
        // and its blue of 0.3 are the values the first test finds again on the new boxes. It is
        // put in the part list only, not in the document, so the destructor has to delete it.
        auto* c = new CGLBox(0, 0, 0, "C", "C-BAR", 0, 0.6f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, nullptr);
        doc.GetPartList().AddTail(c);
        // Process and status are set directly, so a test starts on a machine that is ready and has
        // not reported anything yet.
        machine->m_nProcessNo = 1;
        machine->m_nStatus = CGLKSVMachine::kIdle;
        machine->AddNamedLink1(gateway);
        Subscribe("StatusChanged", {"ChangeTime", "Status", "LotName"});
    }
    // Runs before the members are destroyed, so the document and its part list still exist here.
    ~KSVMachineCycleTest() override {
        // The registered part list is the caller's to empty.
        for (CObject* o : doc.GetPartList()) delete o;
        doc.GetPartList().RemoveAll();
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The parameter names travel as string entries with empty values. The entries name what a
    // report should carry.
    void Subscribe(const char* event, std::vector<const char*> names) {
        auto m = Command("SetReportEvent");
        m->SetReportEventName(event);
        m->SetGateway("G");
        for (const char* n : names) m->SetString(n, "");
        machine->ReceiveMessage(std::move(m));
    }
    // 0.125 is exact in binary, so the timers add up without rounding and the tests can demand
    // exact step counts.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) machine->UpdateStep(0.125f, FALSE, nullptr);
    }
    void Request(const char* process, const char* lot) {
        auto m = Command("SetUpNextProcess");
        m->SetString("NextProcessName", process);
        m->SetString("LotName", lot);
        machine->ReceiveMessage(std::move(m));
    }
    // Takes an announced part as far as the acceptance: the notice naming IN1 is handed over as a
    // job, one step lets the machine work on it, and only then is the part created and its entry
    // space asked for. The caller still has to call AcceptLoad.
    CGLElement* Announce(const char* partName) {
        auto notice = std::make_unique<CMessage>();
        notice->SetFloat("m_fXDestination", 0.0f);
        notice->SetFloat("m_fYDestination", 0.0f);
        notice->SetFloat("m_fZDestination", 0.0f);
        notice->SetString("m_strDestinationElementName", "IN1");
        machine->AddJob(std::move(notice));
        Step();
        CGLElement* part = Add(new CGLBox(0, 0, 0, "", "", 0, 0.5f, 0.5f, 0.5f, 1, 1, 1, nullptr), partName);
        // 2.0 is the length given to the machine in the constructor.
        EXPECT_EQ(machine->GetEntrySpace(in, part), 2.0f);
        return part;
    }

    // Declaration order matters: Add uses the document, so doc must be declared before the three
    // elements whose initialisers call it.
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLKSVMachine* machine = Add(new CGLKSVMachine, "M9");
    Gateway* gateway = Add(new Gateway, "G");
    CGLElement* in = Add(new CGLElement, "IN1");
};

TEST_F(KSVMachineCycleTest, ChangeOverThenOutputPartsAtHalfTime) {
    Request("Process02", "LOT5");
    Step();
    // Stops the test here if no report came, since the next lines read received[0].
    ASSERT_EQ(gateway->Statuses(), std::vector<int>{5});
    EXPECT_EQ(gateway->received[0]->GetString("LotName"), "LOT5");
    EXPECT_EQ(gateway->received[0]->GetCommand(), "ReportEvent");
    EXPECT_EQ(gateway->received[0]->GetSender(), "M9");
    // The change-over outlasts its 24 steps slightly: after 1 + 25 = 26 steps status 5 is still
    // the last one reported, and the 27th step reports 2 and switches the process number.
    Step(25);
    EXPECT_EQ(gateway->Statuses(), std::vector<int>{5});
    Step();
    EXPECT_EQ(gateway->Statuses(), (std::vector<int>{5, 2}));
    EXPECT_EQ(machine->m_nProcessNo, 2);

    CGLElement* part = Announce("P1");
    ASSERT_TRUE(machine->AcceptLoad(part));
    EXPECT_EQ(gateway->Statuses(), (std::vector<int>{5, 2, 0}));
    Step();  // the part is in place: processing starts
    ASSERT_EQ(machine->m_nState, 2);
    // Asked for in the middle of processing, so the end of the test can show that the process
    // number does not change yet.
    Request("Process01", "LOT6");
    int steps = 0;
    // The input part has to stay the only child until the timer is past half of the 4 s. The limit
    // of 100 turns a timer that stands still into a failure instead of an endless loop.
    while (machine->m_fTimer <= 2.0f && steps < 100) {
        ASSERT_EQ(machine->GetChildList2()->GetCount(), 1);
        Step();
        ++steps;
    }
    // 16 steps bring the timer to exactly 2.0, which still satisfies the loop condition; the 17th
    // brings it to 2.125.
    EXPECT_EQ(steps, 17);
    EXPECT_EQ(doc.FindElementByName("P1"), nullptr);
    std::vector<std::string> names;
    for (CObject* o : *machine->GetChildList2()) {
        auto* box = static_cast<CGLElement*>(o);
        names.emplace_back(box->GetName().c_str());
        EXPECT_EQ(box->GetBarcode(), "C-BAR");
        EXPECT_FLOAT_EQ(box->GetLength(), 0.6f);
        EXPECT_FLOAT_EQ(box->GetColor1Blue(), 0.3f);
        EXPECT_EQ(box->GetParent(), machine);
        EXPECT_EQ(doc.FindElementByName(box->GetName()), box);
    }
    ASSERT_EQ(names.size(), 3u);
    // A new name is the input part's name, a running number from 1 and the box's own element
    // number. If the first box has number 12, the names are P1_1_12, P1_2_13 and P1_3_14.
    const int a = static_cast<CGLElement*>(machine->GetChildList2()->GetHead())->GetElementNumber();
    EXPECT_EQ(names, (std::vector<std::string>{"P1_1_" + std::to_string(a), "P1_2_" + std::to_string(a + 1),
                                               "P1_3_" + std::to_string(a + 2)}));
    EXPECT_EQ(machine->m_nProcessNo, 2);  // the request waits for the waiting state
}

TEST_F(KSVMachineCycleTest, BlockedOutputLocksOnce) {
    auto* out = Add(new RoomSection, "OUT1");
    out->SetPosition(1.1f, 0.0f, 0.0f);
    // Less than the 0.6 length of a C box, so unloading is blocked.
    out->room = 0.2f;
    machine->GetSections().AddTail(out);
    // Set directly instead of requested, so no change-over reports come before the ones compared
    // below.
    machine->m_nProcessNo = 2;
    CGLElement* part = Announce("P1");
    ASSERT_TRUE(machine->AcceptLoad(part));
    // 40 steps are 5 s, enough for the 32 steps of processing and the steps around it.
    Step(40);  // loading, 4 s of processing, unloading tried
    ASSERT_EQ(machine->m_nState, 3);
    Step(5);
    // The lock is reported once, although the machine stays blocked for five more steps.
    EXPECT_EQ(gateway->Statuses(), (std::vector<int>{0, 1}));
    ASSERT_EQ(machine->GetChildList2()->GetCount(), 3);
    for (CObject* o : *machine->GetChildList2()) EXPECT_FLOAT_EQ(static_cast<CGLElement*>(o)->GetX(), 1.1f);
    // Now a box of 0.6 fits. The room does not shrink as boxes enter, so a single step clears the
    // three of them.
    out->room = 1.0f;
    Step();
    EXPECT_EQ(machine->GetChildList2()->GetCount(), 0);
    EXPECT_EQ(machine->m_nState, 0);
}

TEST_F(KSVMachineCycleTest, PowerBreakAcceptanceAndSubscriptions) {
    struct Case {
        const char* name;
        int status;
    };
    // The two cases differ in the device name: without power L1_M3 goes to fail and M9 to lock.
    // UpdateStep returns FALSE while the power is off.
    for (const Case& c : {Case{"L1_M3", CGLKSVMachine::kFail}, Case{"M9", CGLKSVMachine::kLock}}) {
        machine->SetDeviceNameEx(c.name, FALSE);
        machine->SetPower(0);
        EXPECT_FALSE(machine->UpdateStep(0.125f, FALSE, nullptr));
        EXPECT_EQ(machine->m_nStatus, c.status) << c.name;
        machine->SetPower(1);
    }
    // Put back by hand, so the break begins from state 0 whatever the power cuts left behind.
    machine->m_nState = 0;
    auto brk = Command("SetBreakPeriod");
    brk->SetInt("BreakPeriod", 60);
    machine->ReceiveMessage(std::move(brk));
    Step();
    EXPECT_EQ(machine->m_nStatus, CGLKSVMachine::kBreak);
    // Counts the step just made, which already belongs to the break. 480 steps give exactly 60 s,
    // and that is not yet enough to end it.
    int steps = 1;
    while (machine->m_nState == 7 && steps < 1000) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 481);  // the timer first exceeds 60 in the 481st step

    // No current process: no part is taken and no count changes.
    machine->m_nProcessNo = 0;
    CGLElement* part = Add(new CGLBox, "P2");
    EXPECT_FALSE(machine->AcceptLoad(part));
    for (CObject* o : machine->GetProcesses())
        for (void* e : static_cast<CMachineProcess*>(o)->m_listInput)
            EXPECT_EQ(static_cast<MachinePartEntry*>(e)->currentCount, 0);

    // Neither call adds an entry: StatusChanged is already subscribed, and the other one names no
    // parameters. The list stays at the one subscription made in the constructor.
    Subscribe("StatusChanged", {"Status"});
    Subscribe("Other", {});
    EXPECT_EQ(machine->GetReportSubscriptions().GetCount(), 1);
    // Drops the reports of the power cuts and the break, so that only what the next step sends is
    // counted.
    gateway->received.clear();
    machine->m_nProcessNo = 1;
    Step();
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(gateway->received[0]->GetParameterCount(), 3);  // the first subscription's parameters
}

}  // namespace
