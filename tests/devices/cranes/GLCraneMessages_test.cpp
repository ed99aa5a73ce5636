// The crane's device messages through a recording gateway: value requests and settings, report
// and update registrations, command lists, and answers without a gateway.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CraneTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "core/undo/UndoManager.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

// Each test starts with a document holding one crane of 8 bays and 4 levels, with the recording
// gateway linked to it. Messages go in through ReceiveMessage; what the crane sends back collects
// in gateway.received, and what it logs collects in host.messages. Both lists grow through a test,
// so the sizes checked are running totals unless a test clears them.
class CraneMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        crane = AddCraneToDocument(doc, 8, 4);
        crane->AddNamedLink1(&gateway);
    }
    // Makes a pallet in the document and then puts it into a rack: side 1 goes to rack 1 and any
    // other side to rack 2. A rack that doesn't answer 1 is reported as a failure here, but the
    // pallet is still returned and the test goes on.
    CGLPallet* Store(const char* name, int side, int bay, int level) {
        CGLPallet* p = AddPalletToDocument(doc, name, side, bay, level);
        EXPECT_EQ(side == 1 ? crane->AddPalletToRack1(p) : crane->AddPalletToRack2(p), 1);
        return p;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const std::string& m : host.messages) n += m.find(text) != std::string::npos;
        return n;
    }
    // Builds a registration with both event names set. Callers pass "" for the name that doesn't
    // belong to the command, so one helper serves report and update registrations alike.
    std::unique_ptr<CMessage> Registration(const char* command, const char* report, const char* update) {
        auto m = Message(command);
        m->SetReportEventName(report);
        m->SetUpdateEventName(update);
        return m;
    }

    ScratchDir dir;
    // Declared before the document, and so destroyed after it: the document keeps a valid host for
    // its whole life.
    RecordingHost host;
    CKorvexDoc doc;
    TestGateway gateway;
    CGLCrane* crane = nullptr;
};

}  // namespace

// The request carries names in two ways, as strings with a value and as variables without one. The
// crane answers by name: a known name is filled in whichever way it came, and an unknown one
// travels back with the text it had.
TEST_F(CraneMessageTest, GetValueAnswersTheCranesValuesAndLeavesUnknownNames) {
    TestGateway in1, in2;
    in1.SetDeviceNameEx("IN_1", FALSE);
    in2.SetDeviceNameEx("IN_2", FALSE);
    crane->SetIOSection(1, &in1, nullptr);
    crane->SetIOSection(2, &in2, nullptr);
    Store("P9", 2, 7, 3);
    auto m = Message("GetValue");
    // An empty text under a known name is replaced like a variable; the answer must read "IN_2",
    // the name of the input given to section 2.
    m->SetString("InputSection2Name", "");
    m->SetVariable("PalletRack2List");
    m->SetVariable("PalletRack1List");
    m->SetString("Whatever", "as it came");
    m->SetString("OututSection1Name", "unset");
    m->SetVariable("BayCount");
    crane->ReceiveMessage(std::move(m));
    // Must stop the test on failure, because the next line takes element 0 of the vector.
    ASSERT_EQ(gateway.received.size(), 1u);
    const CMessage& answer = *gateway.received[0];
    EXPECT_EQ(answer.GetCommand(), "Return(GetValue)");
    EXPECT_EQ(answer.GetSender(), "CRANE_00001");
    EXPECT_EQ(answer.GetString("InputSection2Name"), "IN_2");
    EXPECT_EQ(answer.GetString("Whatever"), "as it came");
    EXPECT_EQ(answer.GetString("OututSection1Name"), "unset");
    EXPECT_EQ(answer.GetInt("BayCount"), 8);
    // Rack 1 holds nothing, and its list is still present in the answer with zero items rather
    // than missing.
    EXPECT_EQ(answer.GetValueObject("PalletRack1List")->GetListItemCount(), 0);
    const CMessageValue* list = answer.GetValueObject("PalletRack2List");
    ASSERT_EQ(list->GetListItemCount(), 1);
    POSITION pos = list->GetListHeadPosition();
    const CMessageValue* item = list->GetNextListItem(pos);
    // A stored pallet is itself a list inside the list. The loop below only looks for the names
    // and "P9" somewhere in its text, so the layout of that text isn't fixed by this test.
    EXPECT_EQ(item->GetTypeName(), "LIST");
    std::string text = item->ToText().str();
    for (const char* part : {"PalletName", "P9", "Bank", "Bay", "Level"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// Settings arrive as text and are converted by the crane: "FALSE" becomes 0 and "0.9" becomes 0.9.
// When each name is known there is no answer at all, so a sender takes silence as success.
TEST_F(CraneMessageTest, SetValueAppliesKnownNamesAndAnswersOnlyTheUnknown) {
    auto m = Message("SetValue");
    m->SetString("Power", "FALSE");
    m->SetString("CraneHorizontalSpeed", "0.9");
    crane->ReceiveMessage(std::move(m));
    EXPECT_EQ(crane->GetPower(), 0);
    EXPECT_FLOAT_EQ(crane->GetHorizontalSpeed(), 0.9f);
    EXPECT_TRUE(gateway.received.empty());

    // The first message was moved into the crane, so m is empty here and needs a new one.
    m = Message("SetValue");
    m->SetString("CraneVerticalSpeed", "0.5");
    m->SetString("Colour", "red");
    crane->ReceiveMessage(std::move(m));
    EXPECT_FLOAT_EQ(crane->GetVerticalSpeed(), 0.5f);
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(gateway.received[0]->GetCommand(), "ERROR(SetValue)");
    EXPECT_EQ(gateway.received[0]->GetDestination(), "HOST");
    // One parameter means that the applied CraneVerticalSpeed isn't echoed. The unknown name comes
    // back with "UnknownParameter" in place of its value "red", and the known setting beside it
    // has still taken effect.
    EXPECT_EQ(gateway.received[0]->GetParameterCount(), 1);
    EXPECT_EQ(gateway.received[0]->GetString("Colour"), "UnknownParameter");
}

// The setters and SetValue store zero and negative values as they are; Reset is what replaces
// them. Speeds 0 and -1 both become 0.7, the acceleration -1 becomes 0.4 and the slow time -2
// becomes 1.0.
TEST_F(CraneMessageTest, MotionValuesSetToNothingAreBoundedWhenTheResetSetsTheProfilesUp) {
    auto m = Message("SetValue");
    m->SetString("CraneHorizontalSpeed", "0");
    m->SetString("CraneVerticalSpeed", "-1");
    crane->ReceiveMessage(std::move(m));
    crane->SetHAcceleration(-1.0f);
    crane->SetVSlowTime(-2.0f);
    // Shows that the zero really was stored. Without this check the test would also pass if
    // SetValue had refused the value and left the default.
    ASSERT_FLOAT_EQ(crane->GetHorizontalSpeed(), 0.0f);
    crane->Reset();
    EXPECT_FLOAT_EQ(crane->GetHorizontalSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(crane->GetVerticalSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(crane->GetHAcceleration(), 0.4f);
    EXPECT_FLOAT_EQ(crane->GetVSlowTime(), 1.0f);
    // The travel axis moves again at its bounded speed.
    crane->SetAxisTargets(crane->GetLiftPosition(), 3.0f);
    crane->StartAxes();
    for (int i = 0; i < 16; ++i) {
        // Set anew in each pass because AdvanceAxes takes the time by reference and leaves in it
        // only what it didn't use. Sixteen steps of 1/16 make one second, in which an acceleration
        // of 0.4 from rest covers 0.5 * 0.4 * 1 = 0.2.
        float dt = 0.0625f;
        crane->AdvanceAxes(dt);
    }
    EXPECT_GT(crane->GetTravelPosition(), 1.0f);
}

// Known commands with an event name the crane doesn't offer, and a command it doesn't know, get an
// answer with the text under "ErrorInfo". The prefix here is "Error(", while a SetValue with
// unknown names answers "ERROR(", so a receiver that compares case must handle both.
TEST_F(CraneMessageTest, UnknownCommandsAndEventsAnswerWithTheirErrorText) {
    const struct { const char* command; const char* report; const char* update; const char* answer; const char* info; } cases[] = {
        {"SetReportEvent", "FinishPicking", "", "Error(SetReportEvent)", "Unknown Report Event"},
        {"SetUpdateEvent", "", "RemoveFromWorkList", "Error(SetUpdateEvent)", "Unknown Update Event"},
        {"Jump", "", "", "Error(Jump)", "Unknown Command"},
    };
    for (const auto& c : cases) {
        // Cleared in each pass so that element 0 is the answer to this case and not to an earlier
        // one.
        gateway.received.clear();
        crane->ReceiveMessage(Registration(c.command, c.report, c.update));
        ASSERT_EQ(gateway.received.size(), 1u) << c.command;
        EXPECT_EQ(gateway.received[0]->GetCommand(), c.answer);
        EXPECT_EQ(gateway.received[0]->GetString("ErrorInfo"), c.info);
        EXPECT_EQ(gateway.received[0]->GetSender(), "CRANE_00001");
        EXPECT_EQ(gateway.received[0]->GetDestination(), "HOST");
    }
    // A refused registration must not stay in the list, where it would also be saved with the
    // crane.
    EXPECT_TRUE(crane->GetReportEventMessages().IsEmpty());
    EXPECT_TRUE(crane->GetUpdateEventMessages().IsEmpty());
}

// Sending the same registration twice leaves one entry, so a host that repeats its setup doesn't
// get each report twice. Accepted registrations are not answered.
TEST_F(CraneMessageTest, AReportIsRegisteredOnceAndSentFilledFromThePallet) {
    for (int i = 0; i < 2; ++i) {
        auto m = Registration("SetReportEvent", "FinishStoring", "");
        m->SetDestination("HOST");
        // Variables are names left open at registration. They are filled from the pallet when the
        // event fires: P4, stored on side 2, gives PalletName "P4" and Bank 2.
        m->SetVariable("PalletName");
        m->SetVariable("Bank");
        crane->ReceiveMessage(std::move(m));
    }
    crane->ReceiveMessage(Registration("SetUpdateEvent", "", "AddToWorkList"));
    crane->ReceiveMessage(Registration("SetUpdateEvent", "", "AddToWorkList"));
    EXPECT_EQ(crane->GetReportEventMessages().GetCount(), 1);
    EXPECT_EQ(crane->GetUpdateEventMessages().GetCount(), 1);
    EXPECT_TRUE(gateway.received.empty());

    CGLPallet* p = Store("P4", 2, 3, 1);
    // Nobody registered for this event, so firing it returns 0 and sends nothing; the single
    // message counted below belongs to FinishStoring.
    EXPECT_EQ(crane->FireReportEvent("FinishShippingToExit1", p), 0);
    EXPECT_EQ(crane->FireReportEvent("FinishStoring", p), 1);
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(gateway.received[0]->GetCommand(), "ReportEvent");
    EXPECT_EQ(gateway.received[0]->GetSender(), "CRANE_00001");
    EXPECT_EQ(gateway.received[0]->GetDestination(), "HOST");
    EXPECT_EQ(gateway.received[0]->GetString("PalletName"), "P4");
    EXPECT_EQ(gateway.received[0]->GetInt("Bank"), 2);

    // Drops report and update registrations together with one command.
    crane->ReceiveMessage(Message("ResetMessage"));
    EXPECT_TRUE(crane->GetReportEventMessages().IsEmpty());
    EXPECT_TRUE(crane->GetUpdateEventMessages().IsEmpty());
}

namespace {

// A "CommandList" message whose list holds the given messages and one item that is no message.
std::unique_ptr<CMessage> CommandList(std::initializer_list<const CMessage*> items) {
    auto list = Message("CommandList");
    for (const CMessage* item : items) {
        auto value = std::make_unique<CMessageValue>();
        // The callers keep ownership of their messages and pass plain pointers; a message can
        // therefore be listed again in a later command list.
        value->SetSubMessage(item);
        list->AddListItem("CommandList", "Command", std::move(value));
    }
    // The item without a message must be passed over without an error answer, or the counts of
    // received messages in the test below would be higher.
    auto plain = std::make_unique<CMessageValue>();
    plain->SetString("not a message");
    list->AddListItem("CommandList", "Text", std::move(plain));
    return list;
}

}  // namespace

TEST_F(CraneMessageTest, ACommandListRunsItsSubMessagesWithinItsNestingBound) {
    auto job = Message("AddToWorkList");
    job->SetInt("m_nPriority", 3);
    auto get = Message("GetValue");
    get->SetVariable("LevelCount");
    // The job is queued without an answer and the request is answered, so exactly one message
    // arrives. LevelCount 4 is the second size given to the crane in SetUp.
    crane->ReceiveMessage(CommandList({job.get(), get.get()}));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(gateway.received[0]->GetInt("LevelCount"), 4);

    // A list without its parameter does nothing.
    crane->ReceiveMessage(Message("CommandList"));
    EXPECT_EQ(gateway.received.size(), 1u);

    // Lists nested within lists run 16 deep and no deeper.
    auto nested = CommandList({job.get()});
    // Starts from one list and wraps it kCommandListDepth + 1 times, giving 18 levels at a bound
    // of 16. The job at the centre isn't reached and the work list stays at 1. Each assignment
    // deletes the message just wrapped, so SetSubMessage must have taken what it needs from it by
    // then.
    for (int depth = 1; depth < CGLCrane::kCommandListDepth + 2; ++depth) nested = CommandList({nested.get()});
    crane->ReceiveMessage(std::move(nested));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    nested = CommandList({job.get()});
    // Wraps one time fewer than the bound, giving exactly 16 levels, and the innermost job is
    // queued.
    for (int depth = 1; depth < CGLCrane::kCommandListDepth; ++depth) nested = CommandList({nested.get()});
    crane->ReceiveMessage(std::move(nested));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 2);
}

// The message names a gateway that isn't linked. The answer doesn't fall back to the linked one;
// it is dropped with a single log line.
TEST_F(CraneMessageTest, AnAnswerWithoutAKnownGatewayIsLoggedAndDropped) {
    auto m = Message("GetValue");
    m->SetGateway("GATEWAY_9");
    crane->ReceiveMessage(std::move(m));
    EXPECT_TRUE(gateway.received.empty());
    int logged = 0;
    for (const std::string& line : host.messages) logged += line.find("No Gateway GATEWAY_9") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

// Executed updates are kept by their WorkID. A second one with the same ID takes the place of the
// first, and an ID that never came gives null.
TEST_F(CraneMessageTest, AnExecutedUpdateReplacesTheEarlierOne) {
    for (const char* value : {"first", "second"}) {
        auto m = Message("ExecUpdateEvent");
        m->SetString("WorkID", "W1");
        m->SetString("Note", value);
        crane->ReceiveMessage(std::move(m));
    }
    ASSERT_NE(crane->GetExecutedUpdate("W1"), nullptr);
    EXPECT_EQ(crane->GetExecutedUpdate("W1")->GetString("Note"), "second");
    EXPECT_EQ(crane->GetExecutedUpdate("W2"), nullptr);
}

// The lowest priority number comes first and equal numbers keep their order of arrival. The queue
// grows as M1, M1 M2, M3 M1 M2, M3 M1 M4 M2 and ends as M5 M3 M1 M4 M2; saving and reading must
// keep that order.
TEST_F(CraneMessageTest, QueuedWorkAndRegistrationsAreSavedAndReadBackInOrder) {
    const struct { const char* name; int priority; } jobs[] = {{"M1", 4}, {"M2", 9}, {"M3", 2}, {"M4", 4}, {"M5", 0}};
    for (const auto& j : jobs) {
        auto m = Message("AddToWorkList");
        m->SetString("m_strPalletName", j.name);
        m->SetInt("m_nPriority", j.priority);
        crane->ReceiveMessage(std::move(m));
    }
    crane->ReceiveMessage(Registration("SetReportEvent", "FinishShippingToIOSection", ""));
    crane->ReceiveMessage(Registration("SetUpdateEvent", "", "AddToWorkList"));

    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(crane);
    CArchive in(out.GetBuffer());
    // The crane read back isn't added to the document, so the test owns it and deletes it through
    // this pointer.
    std::unique_ptr<CGLCrane> read(in.ReadObjectOf<CGLCrane>());
    ASSERT_NE(read, nullptr);
    std::string order;
    // The list hands out CObject pointers; the cast relies on the work list holding messages and
    // nothing else.
    for (CObject* o : read->GetWorkList()) order += static_cast<CMessage*>(o)->GetString("m_strPalletName").str();
    EXPECT_EQ(order, "M5M3M1M4M2");
    ASSERT_EQ(read->GetReportEventMessages().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(read->GetReportEventMessages().GetHead())->GetReportEventName(),
              "FinishShippingToIOSection");
    ASSERT_EQ(read->GetUpdateEventMessages().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(read->GetUpdateEventMessages().GetHead())->GetUpdateEventName(), "AddToWorkList");
}

TEST_F(CraneMessageTest, StoredPalletsAreFoundByNameAndBarcodeSideOneFirst) {
    // The twin on side 2 is stored first on purpose: the searches must then prefer side 1 because
    // of the side and not because of the order of storing.
    CGLPallet* second = Store("TWIN", 2, 1, 1);
    CGLPallet* first = Store("TWIN", 1, 5, 2);
    first->SetBarcode("B-1");
    second->SetBarcode("B-1");
    CGLPallet* other = Store("OTHER", 2, 2, 2);
    other->SetBarcode("B-2");
    EXPECT_EQ(crane->FindStoredLoadByName("TWIN"), first);
    EXPECT_EQ(crane->FindStoredLoadByBarcode("B-1"), first);
    EXPECT_EQ(crane->FindStoredLoadByBarcode("B-2"), other);
    EXPECT_EQ(crane->FindStoredLoadByName("NONE"), nullptr);
    // By location: the pallet's own bank, bay and level, side 1 searched before side 2.
    EXPECT_EQ(crane->FindStoredLoadAt(1, 5, 2), first);
    EXPECT_EQ(crane->FindStoredLoadAt(2, 2, 2), other);
    EXPECT_EQ(crane->FindStoredLoadAt(1, 2, 2), nullptr);
    // The search compares the location the pallet itself carries, not the cell it sits in. Here
    // both twins claim 1,5,2 and the one in rack 1 wins. Once that one is renumbered to bank 2,
    // the twin in rack 2 is found for bank 1.
    second->SetBankBayLevel(1, 5, 2);
    EXPECT_EQ(crane->FindStoredLoadAt(1, 5, 2), first);
    first->SetBankBayLevel(2, 5, 2);
    EXPECT_EQ(crane->FindStoredLoadAt(1, 5, 2), second) << "found on side 2";
    EXPECT_EQ(crane->FindStoredLoadAt(2, 5, 2), first) << "found on side 1";
    // Gives both twins back the locations that match their cells.
    first->SetBankBayLevel(1, 5, 2);
    second->SetBankBayLevel(2, 1, 1);
    // Sides other than 1 and 2 hold nothing and count 0 instead of failing.
    const int counts[] = {0, 1, 2, 0};
    for (int side = 0; side < 4; ++side) EXPECT_EQ(crane->GetStoredLoadCount(side), counts[side]) << side;

    // Receives the number of name and type pairs, not of the parts between commas: four parts give
    // 2.
    int n = 0;
    EXPECT_EQ(crane->GetReadValueSchema(&n), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(crane->GetWriteValueSchema(&n), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(crane->GetEntrySpace(crane, nullptr), 0.0f);
}

TEST_F(CraneMessageTest, AddedPalletsGoOntoTheForkAndClearPalletFromRackEmptiesBothSidesAsOneUndoStep) {
    // The checks after the clearing go through cells and names, never through these pointers,
    // because the pallets have left the document by then.
    CGLPallet* a = Store("PA", 1, 2, 1);
    CGLPallet* b = Store("PB", 2, 3, 2);
    crane->ReceiveMessage(Message("AddPallet"));
    CGLElement* added = crane->GetLoad2();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetParent(), crane);
    EXPECT_EQ(crane->GetJobState(), 6);
    EXPECT_EQ(Logged(" Picked Up " + std::string(added->GetName().c_str())), 1);
    // While it carries one, another is refused (and leaves the model with the tick).
    crane->ReceiveMessage(Message("AddPallet"));
    EXPECT_EQ(crane->GetLoad2(), added);
    // Counted without a pallet name, so a pick-up of the second pallet under any name would show.
    EXPECT_EQ(Logged(" Picked Up "), 1);

    // Taken after the AddPallet messages, so the difference below belongs to the clearing alone:
    // two pallets removed, one step to undo.
    const int undoBefore = doc.GetUndoManager()->GetUndoCount();
    crane->ReceiveMessage(Message("ClearPalletFromRack"));
    EXPECT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 0);
    EXPECT_EQ(crane->GetCellLoad(1, 2, 1), nullptr);
    EXPECT_EQ(crane->GetCellLoad(2, 3, 2), nullptr);
    EXPECT_EQ(doc.FindElementByName("PA"), nullptr);
    EXPECT_EQ(doc.FindElementByName("PB"), nullptr);
    if (doc.IsUndoEnabled()) {
        EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undoBefore + 1);
    }
    EXPECT_EQ(crane->GetLoad2(), added);  // the fork's pallet is not in a rack
    (void)a, (void)b;
}

// Three things must fit for the host to be found: the second control list, the port
// ControlConnect5 and the right kind of element. The gateway is linked on that port ahead of host2
// and must be passed over.
TEST_F(CraneMessageTest, TheWarehouseHostIsFoundOnTheSecondControlListAndNamesOnTheFourthPort) {
    CGLAutoWareHouseSIM host1, host2;
    host1.SetDeviceNameEx("HOST_1", FALSE);
    host2.SetDeviceNameEx("HOST_2", FALSE);
    crane->AddControlLink1("ControlConnect5", &host1);
    EXPECT_EQ(crane->GetWarehouseHost(), nullptr);
    crane->AddControlLink2("ControlConnect4", &host1);
    crane->AddControlLink2("ControlConnect5", &gateway);
    crane->AddControlLink2("ControlConnect5", &host2);
    EXPECT_EQ(crane->GetWarehouseHost(), &host2);

    // This check looks from the other end, at the host's own first list and the name of the device
    // linked there. A different name, a host without links and a null host all give false.
    host1.AddControlLink1("ControlConnect4", crane);
    EXPECT_TRUE(CGLCrane::IsLinkedOnControlConnect4(&host1, "CRANE_00001"));
    EXPECT_FALSE(CGLCrane::IsLinkedOnControlConnect4(&host1, "CRANE_00002"));
    EXPECT_FALSE(CGLCrane::IsLinkedOnControlConnect4(&host2, "CRANE_00001"));
    EXPECT_FALSE(CGLCrane::IsLinkedOnControlConnect4(nullptr, "CRANE_00001"));
    // The two hosts are locals and die before the fixture's crane, so the links in both directions
    // have to be undone first or the crane would be left with pointers to them.
    host1.RemoveControlLink1(crane);
    for (CGLElement* e : {static_cast<CGLElement*>(&host1), static_cast<CGLElement*>(&host2),
                          static_cast<CGLElement*>(&gateway)}) {
        // Both lists are cleared for each element, whichever of them it was linked on.
        crane->RemoveControlLink1(e);
        crane->RemoveControlLink2(e);
    }
}
