// The input section: the crane's storage job for an arriving load, the hand-over to a waiting car,
// the two places, the automated warehouse's work-list mode and pallet routing, the device
// messages and reports, reset, and its records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Message.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Archive.h"

namespace {

// Writes the section through its own Serialize into a fresh storing archive and hands back the raw
// bytes, so two sections can be compared as whole records, including fields that no getter check
// covers.
std::vector<uint8_t> RecordOf(CGLInputSection& section) {
    CArchive out;
    section.Serialize(out);
    return out.TakeBuffer();
}

class InputSectionTest : public InOutSectionFixture {
protected:
    // The name goes both to the section itself and to the fixture's Add, so the two must agree for
    // lookups by name to work. With a null parent the section has nobody to hand its load to,
    // which some tests rely on.
    CGLInputSection* Section(CGLElement* parent, const char* name = "INPUT_00001") {
        return Add(new CGLInputSection(0.0f, 0.0f, 0.0f, name, 1, &doc, parent), name);
    }
};

class Controller : public CPradolCarTrackController {
public:
    // Ignores the section that asks and returns whatever the test last stored in answer, so a
    // routing case can set the controller's reply just before a load is accepted.
    CString GetOutputSectionFor(CGLElement*) override { return answer; }
    CString answer = "UNKNOWN";
};

}  // namespace

// Later tests lean on these values: the length of 1.3 comes back as the entry space of an empty
// section, and the process time of 2 s is eight steps of 0.25 s.
TEST(GLInputSectionDefaults, ANewSectionIsAShortTurnedPieceWithTwoSecondsOfProcessTime) {
    CGLInputSection s;
    EXPECT_FLOAT_EQ(s.GetYRotation(), -90.0f);
    EXPECT_FLOAT_EQ(s.GetProcessTime(), 2.0f);
    EXPECT_FLOAT_EQ(s.GetLength(), 1.3f);
    EXPECT_FLOAT_EQ(s.GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(s.GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(s.GetSectionSpeed(), 2.0f);
    EXPECT_EQ(s.GetWorkListMode(), 0);
    EXPECT_FALSE(s.IsOccupied());
}

TEST_F(InputSectionTest, AnArrivingLoadIsAnnouncedToTheCraneAsAStorageJob) {
    // The expected y is the section's y plus its height, 1.5 + 0.4 = 1.9. Action 1 adds the lift's
    // top height of 0.5, giving 2.4. Action 2 leaves y alone and moves the z target from -2.0 to
    // -4.0. The size is the pallet's extent as seen from the turned section, so turning the load
    // by 90 degrees changes 1.0 to 0.8.
    struct Case {
        int action;
        float loadTurn, y, z, size;
    } const cases[] = {{0, 0.0f, 1.9f, -2.0f, 1.0f}, {0, 90.0f, 1.9f, -2.0f, 0.8f}, {1, 0.0f, 2.4f, -2.0f, 1.0f},
                       {2, 0.0f, 1.9f, -4.0f, 1.0f}};
    int n = 0;
    for (const Case& c : cases) {
        auto* crane = Add(new CGLCrane, FormatString("CRANE_%d", n).c_str());
        // The counter moves on here, so the first case uses CRANE_0 and INPUT_0 but PALLET_1. Each
        // name is still used once in the document.
        CGLInputSection* section = Section(crane, FormatString("INPUT_%d", n++).c_str());
        section->SetPosition(4.0f, 1.5f, -2.0f);
        section->SetYRotation(-90.0f);
        section->SetHeight(0.4f);
        section->SetAction(c.action);
        // A load that answers its own length and width, turned or not.
        auto* box = NewLoad<CPradolPallet>(FormatString("PALLET_%d", n).c_str());
        box->SetYRotation(c.loadTurn);
        // Position, turn, height and action have to be set before this call, because the job is
        // built and sent to the parent crane while the load is being accepted. No UpdateStep is
        // needed to find it in the work list.
        ASSERT_TRUE(section->AcceptLoad(box));
        SCOPED_TRACE(testing::Message() << "action " << c.action << " turn " << c.loadTurn);
        ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
        const auto* job = static_cast<CMessage*>(crane->GetWorkList().GetHead());
        EXPECT_NEAR(job->GetFloat("m_fXDestination"), 4.0, 1e-5);
        EXPECT_NEAR(job->GetFloat("m_fYDestination"), c.y, 1e-5);
        EXPECT_NEAR(job->GetFloat("m_fZDestination"), c.z, 1e-5);
        EXPECT_EQ(job->GetString("m_strDestinationElementName"), section->GetName());
        EXPECT_EQ(job->GetInt("m_nMessageType"), 2);
        EXPECT_EQ(job->GetString("m_strPalletName"), box->GetName());
        EXPECT_EQ(job->GetInt("m_nPriority"), 0);
        EXPECT_NEAR(job->GetFloat("PalletSize"), c.size, 1e-5);
        // The load rests on the section, hidden, at its origin.
        EXPECT_EQ(box->GetParent(), section);
        EXPECT_FALSE(box->IsDrawable());
        EXPECT_TRUE(section->IsOccupied());
    }
}

TEST_F(InputSectionTest, WithoutAParentTheLoadWaitsAndNoJobIsSent) {
    CGLInputSection* section = Section(nullptr);
    CGLBox* box = NewLoad("BOX_1");
    ASSERT_TRUE(section->AcceptLoad(box));  // the job message is dropped, not leaked
    // Twenty steps make 5 s, well past the process time of 2 s. The timer still reads 0 because it
    // does not run without a carrier to wait for, so the load stays in the second place.
    for (int i = 0; i < 20; ++i) section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(section->GetSecondHeldLoad(), box);
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
}

// At 0.25 s a step, 1.5 s fill six steps and the hand-over comes in the seventh. A process time of
// 0 hands over in the very first step. A car that waits for another section's name never gets the
// load, and the timer does not start for it.
TEST_F(InputSectionTest, TheLoadGoesToTheWaitingCarOnceTheProcessTimeHasPassed) {
    struct Case {
        float processTime;
        const char* carWaitsFor;
        int handedInStep;  // 0: never
    } const cases[] = {{1.5f, "INPUT_00001", 7}, {0.0f, "INPUT_00001", 1}, {1.5f, "INPUT_00002", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processTime << " " << c.carWaitsFor);
        auto* car = new WaitingCarrier;
        car->waitingFor = c.carWaitsFor;
        // The section lives on the stack and has no document, with the car as its parent. The
        // clean-up at the end of the loop body therefore has to be done by hand.
        CGLInputSection section(0.0f, 0.0f, 0.0f, "INPUT_00001", 1, nullptr, car);
        section.SetProcessTime(c.processTime);
        CGLBox* box = NewLoad("BOX");
        ASSERT_TRUE(section.AcceptLoad(box));
        int handed = 0;
        // The loop ends at the first hand-over, so handed keeps the number of that step. Twelve
        // steps are 3 s, enough to show that a load which should stay is not merely late.
        for (int step = 1; step <= 12 && !handed; ++step) {
            section.UpdateStep(0.25f, FALSE, nullptr);
            if (!car->taken.empty()) handed = step;
        }
        EXPECT_EQ(handed, c.handedInStep);
        if (c.handedInStep) {
            EXPECT_EQ(car->taken.front(), box);
            EXPECT_FALSE(section.IsOccupied());
            EXPECT_FLOAT_EQ(section.GetTimerElapsed(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(section.GetTimerElapsed(), 0.0f);
            EXPECT_EQ(section.GetSecondHeldLoad(), box);
            // Nobody took the load in this case, so it is taken out here. The section must not go
            // on holding a box that the document removes a few lines below.
            CGLElement* held = nullptr;
            section.TakeHeldLoad(held);
        }
        // The section outlives the car until the end of the loop body, so the link is cut first.
        // Otherwise the section would be destroyed with a pointer to a deleted parent.
        section.SetParent(nullptr);
        delete car;
        // The next case creates a load with the same name, so this one has to leave the document
        // first.
        doc.RemoveElement(box, 1);
    }
}

TEST_F(InputSectionTest, SingleModeTakesOneLoadAndDoubleModeMovesTheFirstOnToTakeAnother) {
    auto* car = Add(new WaitingCarrier, "CAR");
    // A car that is not stopped takes nothing, so the loads stay where the section puts them and
    // the two places can be looked at in peace.
    car->stopped = 0;
    CGLInputSection* single = Section(car, "INPUT_S");
    CGLBox* a = NewLoad("A");
    CGLBox* b = NewLoad("B");
    // Entry space is the full length of 1.3 while the section is empty and 0 once its single place
    // is filled. The refusal of the second load follows the same state.
    EXPECT_FLOAT_EQ(single->GetEntrySpace(nullptr, nullptr), 1.3f);
    EXPECT_TRUE(single->AcceptLoad(a));
    EXPECT_FLOAT_EQ(single->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(single->AcceptLoad(b));

    CGLInputSection* twin = Section(car, "INPUT_D");
    // This switches to two places. A new load now enters the first place, and the next UpdateStep
    // moves it to the second if that is free. Until that step has run, another load is refused, as
    // the attempt with C shows.
    twin->SetTrackMember(1);
    EXPECT_TRUE(twin->AcceptLoad(b));
    EXPECT_EQ(twin->GetFirstHeldLoad(), b);
    CGLBox* c = NewLoad("C");
    EXPECT_FALSE(twin->AcceptLoad(c));
    twin->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(twin->GetSecondHeldLoad(), b);
    EXPECT_TRUE(twin->AcceptLoad(c));
    EXPECT_EQ(twin->GetFirstHeldLoad(), c);
    // The offsets of the two places along the section.
    EXPECT_FLOAT_EQ(twin->GetHeldLoadOffset("B"), 0.6f);
    EXPECT_FLOAT_EQ(twin->GetHeldLoadOffset("C"), -0.5f);
    EXPECT_FLOAT_EQ(single->GetHeldLoadOffset("A"), 0.0f);
    EXPECT_EQ(twin->FindChildByName("C"), c);

    CGLElement* out = nullptr;
    // Taking by name can reach the first place past the load in the second. The plain take then
    // returns B, and once both places are empty it reports false.
    EXPECT_TRUE(twin->TakeHeldLoadByName("C", out));
    EXPECT_EQ(out, c);
    EXPECT_TRUE(twin->TakeHeldLoad(out));
    EXPECT_EQ(out, b);
    EXPECT_FALSE(twin->TakeHeldLoad(out));
}

// In this mode the box's text is a saved destination. Accepting the box moves the text into the
// destination and clears it, so "OLD" becomes "D7" and the text ends up empty. The parent is a
// crane here too, yet no storage job reaches its work list.
TEST_F(InputSectionTest, WorkListModeRestoresTheDestinationSavedOnABox) {
    auto* crane = Add(new CGLCrane, "CRANE");
    CGLInputSection* section = Section(crane);
    section->SetWorkListMode(1);
    CGLBox* box = NewLoad("BOX");
    box->SetDestination("OLD");
    box->SetText("D7");
    ASSERT_TRUE(section->AcceptLoad(box));
    EXPECT_EQ(box->GetDestination(), "D7");
    EXPECT_EQ(box->GetText(), "");
    EXPECT_EQ(crane->GetWorkList().GetCount(), 0);

    // A load that is not a box keeps its destination.
    CGLInputSection* other = Section(crane, "INPUT_2");
    other->SetWorkListMode(1);
    CGLPallet* pallet = NewLoad<CGLPallet>("PALLET");
    pallet->SetDestination("KEEP");
    ASSERT_TRUE(other->AcceptLoad(pallet));
    EXPECT_EQ(pallet->GetDestination(), "KEEP");
    EXPECT_EQ(crane->GetWorkList().GetCount(), 0);
}

TEST_F(InputSectionTest, CustomerPalletsAreRoutedByTheEnhancementForm) {
    auto* car = Add(new WaitingCarrier, "CAR");
    auto* controller = Add(new Controller, "CTL");
    // Form 1 picks by content: an empty pallet takes the empty destination, a full one the
    // controller's answer, even if that overwrites "X" with "UNKNOWN". Form 2 fills in the default
    // just where the pallet has no real destination, which means an empty one or "UNKNOWN". So
    // "SET" stays, and a default of "UNKNOWN" is not written.
    struct Case {
        int form, boxes;
        const char* empty;
        const char* def;
        const char* before;
        const char* controllerAnswer;
        const char* expected;
    } const cases[] = {
        {1, 0, "E1", "", "X", "C1", "E1"},          // an empty pallet goes to the empty destination
        {1, 0, "UNKNOWN", "", "X", "C1", "C1"},     // ... never to "UNKNOWN": the controller decides
        {1, 3, "E1", "", "X", "UNKNOWN", "UNKNOWN"},  // a full pallet takes the controller's answer
        {2, 3, "", "DEF", "", "", "DEF"},
        {2, 3, "", "DEF", "UNKNOWN", "", "DEF"},
        {2, 3, "", "DEF", "SET", "", "SET"},
        {2, 3, "", "UNKNOWN", "", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        CGLInputSection* section = Section(car, FormatString("INPUT_%d", n++).c_str());
        section->SetEnhancementForm(c.form);
        section->SetEmptyDestination(c.empty);
        section->SetDefDestination(c.def);
        // The section finds the controller through its second set of named links. The link, the
        // form and both destinations must be in place before AcceptLoad, since routing happens
        // during that call.
        section->GetNamedLinks2().SetAt("CTL", controller);
        controller->answer = c.controllerAnswer;
        auto* pallet = NewLoad<CPradolPallet>(FormatString("P%d", n).c_str());
        // The boxes go on before the pallet is accepted, because the section decides between empty
        // and full at that moment.
        for (int b = 0; b < c.boxes; ++b) pallet->AddBox(new CPradolDummyBox);
        pallet->SetDestination(c.before);
        ASSERT_TRUE(section->AcceptLoad(pallet));
        EXPECT_EQ(pallet->GetDestination(), c.expected);
    }
    // Without a controller the pallet keeps its destination; other loads are never routed.
    CGLInputSection* alone = Section(car, "INPUT_ALONE");
    alone->SetEnhancementForm(1);
    auto* pallet = NewLoad<CPradolPallet>("P_ALONE");
    for (int b = 0; b < 2; ++b) pallet->AddBox(new CPradolDummyBox);
    pallet->SetDestination("MINE");
    ASSERT_TRUE(alone->AcceptLoad(pallet));
    EXPECT_EQ(pallet->GetDestination(), "MINE");
}

TEST_F(InputSectionTest, DeviceMessagesAnswerValuesAndKeepTheThreeReportEvents) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->stopped = 0;
    CGLInputSection* section = Section(car);
    auto* gateway = Add(new TestGateway, "GW");
    // Messages name their gateway as "GW", and the section resolves that name through its first
    // set of named links. Without this entry the answers and reports below would have no receiver.
    section->GetNamedLinks1().SetAt("GW", gateway);
    auto through = [](const char* command) {
        auto m = Message(command);
        m->SetGateway("GW");
        return m;
    };
    ASSERT_TRUE(section->AcceptLoad(NewLoad("BOX")));
    auto get = through("GetValue");
    get->SetVariable("ChildCount");
    // The message is moved in, so the section owns it from here and get must not be used again.
    // The answer is expected in the gateway straight after the call, without a step.
    section->ReceiveMessage(std::move(get));
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(gateway->received[0]->GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(gateway->received[0]->GetSender(), section->GetName());
    EXPECT_EQ(gateway->received[0]->GetValueObject("ChildCount")->GetTypeName(), "INTEGER");
    // ChildCount is the number of loads held, 1 for the box accepted above. The condition report
    // further down uses the same variable.
    EXPECT_EQ(gateway->received[0]->GetInt("ChildCount"), 1);

    // Four names are sent but three subscriptions remain, because "Foo" is no event the section
    // knows.
    for (const char* event : {"ArrivedBox", "ConditionChange", "AddBoxToNextDevice", "Foo"}) {
        auto m = through("SetReportEvent");
        m->SetReportEventName(event);
        section->ReceiveMessage(std::move(m));
    }
    EXPECT_EQ(section->GetReportSubscriptions().GetCount(), 3);

    // "ArrivedBox" when raised: one report naming the load.
    gateway->received.clear();
    // The event is raised directly instead of waiting for a load to arrive. That it returns true
    // and produces one message depends on the "ArrivedBox" subscription made in the loop above.
    EXPECT_TRUE(section->ReportEvent("ArrivedBox", section->GetSecondHeldLoad()));
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(gateway->received[0]->GetCommand(), "ReportEvent");
    EXPECT_EQ(gateway->received[0]->GetString("ArrivedElementName"), "BOX");

    // A condition report goes out from the step in which its condition holds.
    gateway->received.clear();
    // Drops the earlier subscriptions, so that the single report counted after the next step can
    // come from the condition alone.
    section->ReceiveMessage(through("ResetMessage"));
    EXPECT_EQ(section->GetReportSubscriptions().GetCount(), 0);
    auto condition = through("SetReportEvent");
    condition->SetReportEventName("ConditionChange");
    // The box is still held, so ChildCount = 1 is true already when the condition is set. The
    // report is sent by UpdateStep, not by the subscription message.
    condition->AddReportCondition("ChildCount", "=", 1);
    section->ReceiveMessage(std::move(condition));
    section->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(gateway->received[0]->GetCommand(), "ReportEvent");

    // "AddBox" on an occupied section: the refused box is gone after the tick.
    const int models = doc.GetModelList().GetCount();
    section->ReceiveMessage(through("AddBox"));
    Tick(0.25f);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

// The section has no named link called "NOBODY", so the answer cannot be delivered. The log line
// must contain the missing name, which is what the search looks for.
TEST_F(InputSectionTest, AnAnswerWithoutAReceiverIsDroppedAndLogged) {
    CGLInputSection* section = Section(nullptr);
    auto get = Message("GetValue");
    get->SetGateway("NOBODY");
    get->SetVariable("ChildCount");
    section->ReceiveMessage(std::move(get));  // freed: the sanitizer build finds a leak
    bool logged = false;
    for (const std::string& line : host.messages) logged |= line.find("NOBODY") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(InputSectionTest, ResetRemovesTheHeldLoadsAndStartsTheTimerAnew) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->waitingFor = "INPUT_00001";
    // The car waits at the section, so the timer runs, but it refuses the load. The load and a
    // running timer are thus both present when Reset is called.
    car->takes = false;
    CGLInputSection* section = Section(car);
    CGLBox* box = NewLoad("BOX");
    ASSERT_TRUE(section->AcceptLoad(box));
    section->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_GT(section->GetTimerElapsed(), 0.0f);
    section->Reset();
    EXPECT_FALSE(section->IsOccupied());
    EXPECT_FLOAT_EQ(section->GetTimerElapsed(), 0.0f);
    // Reset also takes the load out of the document. It is looked up by name instead of through
    // box, which should not be used after the reset.
    EXPECT_EQ(doc.FindElementByName("BOX"), nullptr);
}

// Each field gets a value of its own before the first record is written, so a field that is
// skipped or read in the wrong order shows up in the byte comparison. The getters then check a few
// of them by meaning.
TEST(GLInputSectionRecord, TheCurrentRecordReadsBackToTheSameBytes) {
    CGLInputSection a;
    a.SetDeviceNameEx("INPUT_00009", FALSE);
    a.SetSectionSpeed(1.5f);
    a.SetRotateAtInput(1);
    a.SetInputRotation(90.0f);
    a.SetEnhancementForm(2);
    a.SetDefDestination("DEF");
    a.SetEmptyDestination("EMPTY");
    a.SetNextDestination("NEXT");
    a.SetInputRotateFrom(2);
    a.SetAction(1);
    a.SetLiftUpMax(0.7f);
    a.SetPhaseById(3);
    a.SetBarLength(5.0f);
    a.SetJobRequestGroup("G1");
    a.SetConveyerKind(2);
    a.SetEntrySpace(a.GetLength() * 0.5f);  // what reading sets
    const std::vector<uint8_t> first = RecordOf(a);
    CGLInputSection b;
    CArchive in(first);
    b.Serialize(in);
    EXPECT_EQ(RecordOf(b), first);
    EXPECT_EQ(b.GetDefDestination(), "DEF");
    EXPECT_EQ(b.GetPhaseId(), 3);
    EXPECT_EQ(b.GetJobRequestGroup(), "G1");
    // Phase 3 was read back together with action 1, so the section answers 0 whatever entry space
    // was stored. The length plays no part until the lift is idle again.
    EXPECT_FLOAT_EQ(b.GetEntrySpace(nullptr, nullptr), 0.0f);  // lift not idle

    // The layout version follows the element part directly.
    CArchive element;
    // The qualified call writes the base part alone. Its size is therefore the offset at which the
    // section's own data begins.
    a.CGLElement::Serialize(element);
    const size_t base = element.TakeBuffer().size();
    ASSERT_GT(first.size(), base + 4);
    // The version is a four-byte integer stored with its lowest byte first, so the byte at the
    // offset is the version itself, 11.
    EXPECT_EQ(first[base], 11);
}

TEST(GLInputSectionRecord, OlderLayoutsReadWhatTheyHeld) {
    // Version 6 holds one int after the animation speeds, version 5 no animation block at all.
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        // The base part is written by a real section and the rest by hand in the order of the old
        // layout. The order and the types of the values below are the point of the test and must
        // not follow changes to the current record.
        CGLInputSection source;
        CArchive out;
        source.CGLElement::Serialize(out);
        out << int32_t(version) << 1.5f << int32_t(1) << 90.0f << int32_t(2) << CString("DEF") << CString("E")
            << CString("N") << int32_t(1) << int32_t(1);
        if (version == 6) out << 0.6f << 0.05f << 0.1f << 0.3f << 0.4f << int32_t(77) << int32_t(2);
        out << int32_t(12345);  // what follows the record
        CArchive in(out.TakeBuffer());
        CGLInputSection b;
        b.Serialize(in);
        EXPECT_FLOAT_EQ(b.GetSectionSpeed(), 1.5f);
        EXPECT_EQ(b.GetDefDestination(), "DEF");
        EXPECT_EQ(b.GetInputRotateFrom(), 1);
        EXPECT_EQ(b.GetAction(), 1);
        // Version 5 has nothing to read here, so the lift height keeps its default of 0.5 and the
        // phase stays 0. In version 6 the first animation value, 0.6, becomes the lift height and
        // the last int becomes the phase.
        EXPECT_FLOAT_EQ(b.GetLiftUpMax(), version == 6 ? 0.6f : 0.5f);
        EXPECT_EQ(b.GetPhaseId(), version == 6 ? 2 : 0);
        int32_t tail = 0;
        in >> tail;
        // The marker comes back intact when the reader took exactly as many bytes as the old
        // layout holds. One value too many or too few would shift it, and with it whatever follows
        // the section in a model.
        EXPECT_EQ(tail, 12345);
    }
}

TEST_F(InputSectionTest, TheShortLegacyLayoutAndAReferenceReadBack) {
    // Files without the document header: speed, a spare float, then the element part.
    doc.SetVersionHeader(FALSE);
    CGLInputSection a;
    a.SetSectionSpeed(0.75f);
    a.SetLength(2.0f);
    CArchive out;
    // The choice of layout depends on the document's header flag, which the section reaches
    // through the archive. Both the writing and the reading archive need the pointer, or the two
    // sides would disagree on the layout.
    out.m_pDocument = &doc;
    a.Serialize(out);
    CArchive in(out.TakeBuffer());
    in.m_pDocument = &doc;
    CGLInputSection b;
    b.Serialize(in);
    EXPECT_FLOAT_EQ(b.GetSectionSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(b.GetLength(), 2.0f);
    // The entry space follows the length that was read, 2.0, and not the 1.3 of a new section.
    EXPECT_FLOAT_EQ(b.GetEntrySpace(nullptr, nullptr), 2.0f);
    EXPECT_EQ(b.GetDocument(), &doc);
    doc.SetVersionHeader(TRUE);

    // A carrier's record names its section by reference.
    CGLInputSection named;
    named.SetDeviceNameEx("INPUT_00042", FALSE);
    CArchive refOut;
    // The cast to a CObject pointer selects the archive's object reference form, which stores the
    // class along with the data. Reading it creates a new section that belongs to the caller,
    // hence the delete at the end.
    refOut << static_cast<const CObject*>(&named);
    CArchive refIn(refOut.TakeBuffer());
    CGLInputSection* read = nullptr;
    refIn >> read;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "INPUT_00042");
    delete read;
}

// ---- Lift and car ---------------------------------------------------------------------------------

namespace {

using IS = CGLInputSection;

// Steps the section by quarter seconds until the carrier took something; the step, 0 when it did not
// within `steps`.
int StepsUntilTaken(CGLInputSection& s, WaitingCarrier& car, int steps) {
    // The car's list of taken loads must be empty at the call, since a load from an earlier
    // hand-over would make this return 1 at once.
    for (int step = 1; step <= steps; ++step) {
        s.UpdateStep(0.25f, FALSE, nullptr);
        if (!car.taken.empty()) return step;
    }
    return 0;
}

}  // namespace

TEST_F(InputSectionTest, ALiftRaisesTheLoadHoldsItForTheCarrierAndLowersAgain) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->waitingFor = "INPUT_00001";
    car->stopped = 0;
    CGLInputSection* s = Section(car);
    s->SetAction(1);
    // Reset puts the carriage at the start of the chosen action. For the lift this is the rest
    // height of 0.02, from which the heights below are counted.
    s->Reset();
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.02f);
    EXPECT_EQ(s->GetPhaseId(), IS::kIdle);
    CGLBox* box = NewLoad("BOX");
    ASSERT_TRUE(s->AcceptLoad(box));
    EXPECT_EQ(s->GetPhaseId(), IS::kRaise);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(nullptr, nullptr), 0.0f);

    // 0.48 m at 0.2 m/s: 2.4 s of raising.
    for (int i = 0; i < 9; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_NEAR(s->GetCarriagePosition(), 0.47f, 1e-5f);
    EXPECT_EQ(s->GetPhaseId(), IS::kRaise);
    s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.5f);
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);

    // The load waits at the top while the carrier is elsewhere; once it waits here, 2 s pass first.
    for (int i = 0; i < 20; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);
    EXPECT_FLOAT_EQ(s->GetTimerElapsed(), 0.0f);
    car->stopped = 1;
    // The hold of 2 s ends within the eighth step. A section without a lift needs a ninth for the
    // same time.
    EXPECT_EQ(StepsUntilTaken(*s, *car, 12), 8);
    EXPECT_EQ(car->taken.front(), box);
    EXPECT_EQ(s->GetPhaseId(), IS::kLower);

    // Lowered empty to the rest height again, where the next load can enter.
    for (int i = 0; i < 9; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kLower);
    s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kIdle);
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.02f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(nullptr, nullptr), 1.3f);
}

TEST_F(InputSectionTest, ALongSubStepRunsOnThroughTheNextPhases) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->waitingFor = "INPUT_00001";
    CGLInputSection* s = Section(car);
    s->SetAction(1);
    s->SetProcessTime(0.5f);
    s->Reset();
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    // 2.4 s up, 0.5 s held, handed over, then 0.1 s of lowering.
    s->UpdateStep(3.0f, FALSE, nullptr);
    EXPECT_EQ(car->taken.size(), 1u);
    EXPECT_EQ(s->GetPhaseId(), IS::kLower);
    // The time left over from one phase is passed to the next within the same call. The 0.1 s of
    // lowering at 0.2 m/s take 0.02 off the top height, which leaves 0.48.
    EXPECT_NEAR(s->GetCarriagePosition(), 0.48f, 1e-4f);
}

TEST_F(InputSectionTest, ADoubleLiftRaisesTheSecondLoadWithoutComingToRest) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->waitingFor = "INPUT_00001";
    CGLInputSection* s = Section(car);
    s->SetAction(1);
    s->SetTrackMember(1);
    s->SetProcessTime(0.0f);
    s->Reset();
    CGLBox* a = NewLoad("A");
    CGLBox* b = NewLoad("B");
    ASSERT_TRUE(s->AcceptLoad(a));
    EXPECT_EQ(s->GetFirstHeldLoad(), a);
    s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetSecondHeldLoad(), a);  // the raise moved it on
    // One step was run above, so this is the tenth since the raise began. The 2.4 s of raising end
    // inside it, and with a process time of 0 the hand-over falls into the same step.
    ASSERT_EQ(StepsUntilTaken(*s, *car, 20), 9);
    EXPECT_EQ(s->GetPhaseId(), IS::kLower);
    // While the lift goes down the first place takes the next load ...
    EXPECT_FLOAT_EQ(s->GetEntrySpace(nullptr, nullptr), 1.3f);
    ASSERT_TRUE(s->AcceptLoad(b));
    EXPECT_EQ(s->GetPhaseId(), IS::kLower);
    int phase = IS::kLower;
    // The limit of twelve steps keeps the loop from running on if the phase never changes. It
    // leaves at the first step that ends in another phase.
    for (int i = 0; i < 12 && phase == IS::kLower; ++i) {
        s->UpdateStep(0.25f, FALSE, nullptr);
        phase = s->GetPhaseId();
    }
    // ... which goes up as soon as the lift is down.
    EXPECT_EQ(phase, IS::kRaise);
    EXPECT_EQ(s->GetSecondHeldLoad(), b);
    // The carriage is already above its rest height at the end of that step, because the time left
    // after lowering went straight into the next raise.
    EXPECT_GT(s->GetCarriagePosition(), 0.02f);
}

TEST_F(InputSectionTest, TheCarCarriesTheLoadOutAlongTheRailAndSwitchingActionsPlacesTheMechanism) {
    auto* car = Add(new WaitingCarrier, "CAR");
    car->waitingFor = "INPUT_00001";
    car->stopped = 0;
    CGLInputSection* s = Section(car);
    s->SetAction(1);
    s->Reset();
    ASSERT_TRUE(s->AcceptLoad(NewLoad("BOX")));
    // Twelve steps are 3 s, more than the 2.4 s of raising. The car is not stopped, so the load is
    // still there at the top when the action is switched.
    for (int i = 0; i < 12; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_EQ(s->GetPhaseId(), IS::kHold);

    // From the lift to the car with the load held: the car starts out from the near end, and the
    // section moves sideways by half the rail's overhang.
    const float z = s->GetZ();
    // ApplyProperties compares the previous action with the current one to decide whether the
    // mechanism has to be placed anew, so both are set before the call. The sideways move is half
    // of the 2.7 m rail overhang, 1.35.
    s->SetPreviousAction(1);
    s->SetAction(2);
    EXPECT_EQ(s->ApplyProperties(), 1);
    EXPECT_EQ(s->GetPhaseId(), IS::kRaise);
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.0f);
    EXPECT_NEAR(s->GetZ(), z + 1.35f, 1e-5f);
    // 2.7 m out at 0.2 m/s: 13.5 s.
    for (int i = 0; i < 53; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kRaise);
    for (int i = 0; i < 2; ++i) s->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);
    EXPECT_NEAR(s->GetCarriagePosition(), 2.7f, 1e-4f);

    // Back to no action: the mechanism is put away, and a stored phase is not run any more.
    s->SetPreviousAction(2);
    s->SetAction(0);
    s->ApplyProperties();
    EXPECT_FLOAT_EQ(s->GetCarriagePosition(), 0.0f);
    EXPECT_NEAR(s->GetZ(), z, 1e-5f);
    car->stopped = 1;
    // Without an action the plain process time applies again: eight steps fill the 2 s and the
    // ninth hands over. The phase still reads hold afterwards, since it is merely kept and no
    // longer run.
    EXPECT_EQ(StepsUntilTaken(*s, *car, 12), 9);
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);
    s->SetPhaseById(4);  // no such phase: nothing changes
    EXPECT_EQ(s->GetPhaseId(), IS::kHold);
}

// The process time of the input, output and sorter sections and the wait time of the crane's
// in/out section survive a save: a model saved and opened again runs its sections at the times
// the planner set, not at the defaults.
TEST(SectionProcessTime, ThePlannersTimeIsKeptInTheSavedModel) {
    // The sections share no common accessor for their time, so each case brings its own pair of
    // functions. They take the element as a plain CGLElement and cast it inside, which is valid
    // because each pair is matched to the class created beside it.
    struct Case {
        const char* name;
        CGLElement* section;
        std::function<float(CGLElement*)> read;
        std::function<void(CGLElement*, float)> write;
    };
    auto input = [](CGLElement* e) { return static_cast<CInOutputSectionCommon*>(e); };
    const Case cases[] = {
        {"IN", new CGLInputSection, [&](CGLElement* e) { return input(e)->GetProcessTime(); },
         [&](CGLElement* e, float t) { input(e)->SetProcessTime(t); }},
        {"OUT", new CGLOutputSection, [&](CGLElement* e) { return input(e)->GetProcessTime(); },
         [&](CGLElement* e, float t) { input(e)->SetProcessTime(t); }},
        {"SORT", new CGLIOSection, [&](CGLElement* e) { return input(e)->GetProcessTime(); },
         [&](CGLElement* e, float t) { input(e)->SetProcessTime(t); }},
        {"IO2", new CGLIOSection2, [](CGLElement* e) { return static_cast<CGLIOSection2*>(e)->GetWaitTime(); },
         [](CGLElement* e, float t) { static_cast<CGLIOSection2*>(e)->SetWaitTime(t); }},
    };
    CKorvexDoc doc;
    int number = 0;
    for (const Case& k : cases) {
        // Checking the default of 2 s first makes sure that the 7.5 found after loading can only
        // come from the saved model.
        EXPECT_FLOAT_EQ(k.read(k.section), 2.0f) << k.name;
        k.write(k.section, 7.5f);
        k.section->SetDeviceNameEx(k.name, FALSE);
        k.section->SetElementNumberOnly(++number);
        doc.AddElement(k.section, TRUE);
    }
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    for (const Case& k : cases) {
        // The loaded document holds new objects, so they are found by the name given before
        // saving. The same read function then works on them, provided the element came back as the
        // same class.
        CGLElement* read = back.FindElementByName(k.name);
        ASSERT_NE(read, nullptr) << k.name;
        EXPECT_FLOAT_EQ(k.read(read), 7.5f) << k.name;
        // The time of the current process is the run's, not the setting's.
        EXPECT_FLOAT_EQ(read->GetTimerLimit(), 0.0f) << k.name;
    }
    doc.OnCloseDocument();
    back.OnCloseDocument();
}
