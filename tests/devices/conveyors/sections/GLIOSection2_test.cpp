// The in/out section of a crane: its record, its room, the input direction's work for the crane,
// the output direction's rest and hand-over, the transfer offsets the crane travels to and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "IOSectionTestDoubles.h"
#include "core/MessageValue.h"
#include "core/ProfileDefaults.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A section whose conveying in and waiting for the crane hand each other the state without using
// time while `cycling` holds; it counts the states' steps.
class CyclingSection : public CGLIOSection2 {
public:
    bool cycling = true;
    int steps = 0;
    // Leaves `time` untouched while cycling, so the section still has time left after the change
    // of state and goes on to the next state within the same step.
    void StepConveyIn(float& time) override {
        ++steps;
        if (cycling) RaiseEvent(9);  // on to waiting for the crane
        else CGLIOSection2::StepConveyIn(time);
    }
    void StepWaitCrane(float& time) override {
        ++steps;
        // Closes the circle: conveying in raises the event that leads here, and this sets
        // conveying in again. Neither handler takes anything off `time`.
        if (cycling) SetState(ConveyIn);
        else CGLIOSection2::StepWaitCrane(time);
    }
};

bool HasFormItem(CGeneralDialog* sheet, const char* text) {
    for (const CString& item : sheet->m_colorFormPage.m_formItems)
        if (item == text) return true;
    return false;
}

// Fixture with one document and one idle crane. Its helpers name each device, give it the document
// and then add it to the document, and the tests do not delete what they add.
class IOSection2Test : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        crane = NewCrane();
    }
    // Takes an already built crane of a derived class, or builds a plain one when none is given.
    // The pointer returned is the one passed in, which is what lets callers cast it back to its
    // own class.
    CGLCrane* NewCrane(CGLCrane* made = nullptr, const char* name = "CRANE_00001") {
        auto* crane = made ? made : new CGLCrane;
        crane->SetDeviceNameEx(name, FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
        return crane;
    }
    // Without an owner the section goes to the fixture's crane. The mode is set before the section
    // is added to the crane, so the crane receives it already facing in its direction.
    CGLIOSection2* Section(int direction, CGLCrane* owner = nullptr, const char* name = "IOSECTION_00001") {
        if (!owner) owner = crane;
        auto* section = new CGLIOSection2;
        section->SetDeviceNameEx(name, FALSE);
        section->SetDocument(&doc);
        doc.AddElement(section, TRUE);
        section->SetMode(direction);
        owner->AddIOSection(section);
        return section;
    }
    // The crane stands idle at the section and takes what it is offered.
    void CraneWaitsAt(CGLCrane* at, CGLIOSection2* section) {
        // The four values belong together: the section's name as destination, stopped, arm mode 0
        // and job state 5. With them set, a waiting section starts its wait time.
        at->SetDestination(section->GetName());
        at->SetStopped(1);
        at->SetArmMode(0);
        at->SetJobState(5);
    }
    // Sub-steps of dt until the condition holds: the number of the sub-step it held after, or 0.
    template <class Done>
    int StepsUntil(CGLIOSection2* section, float dt, int limit, Done done) {
        // The condition is tested after each sub-step and not before the first, so the smallest
        // success is 1. A result of 0 means the limit ran out, which is why some tests just expect
        // more than 0.
        for (int i = 1; i <= limit; ++i) {
            section->UpdateStep(dt, FALSE, nullptr);
            if (done()) return i;
        }
        return 0;
    }
    // The load class defaults to a plain pallet; a test that needs another kind names it, as in
    // Pallet<CGLPalletOfBara>. Each load is 1.0 long and 0.8 wide, and the expected work values
    // count on that length.
    template <class Load = CGLPallet>
    Load* Pallet(const char* name) {
        auto* pallet = new Load;
        pallet->SetLength(1.0f);
        pallet->SetWidth(0.8f);
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetDocument(&doc);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    CGLPartSink* Sink() {
        auto* sink = new CGLPartSink;
        sink->SetDeviceNameEx("PART_SINK_00001", FALSE);
        sink->SetDocument(&doc);
        doc.AddElement(sink, TRUE);
        return sink;
    }
    void Step(CGLIOSection2* section, float seconds) {
        // Rounds to whole sub-steps of 1/16 s: 2.0 s gives 32 and 1.9375 s gives 31. A sixteenth
        // has an exact binary value, so repeated sums carry no rounding error and a wait of 2 s
        // ends exactly on a sub-step.
        for (int i = 0; i < int(seconds * 16 + 0.5f); ++i) section->UpdateStep(1.0f / 16, FALSE, nullptr);
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // document goes before the host it was given and before the user interface objects, and the
    // scratch directory goes last.
    ScratchDir dir;
    CHeadlessUiHost ui;
    // Refers to the member above it and must therefore stay declared after it.
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
};

}  // namespace

TEST(GLIOSection2Record, TheWholeRecordReadsBackToTheSameBytes) {
    CGLIOSection2 a;
    a.SetDeviceNameEx("IOSECTION_00009", FALSE);
    a.SetWorkCount(2);
    a.SetMode(1);
    a.SetInputPriority(-3);
    a.SetDeliveryReserved(1);
    a.SetInputRotateFrom(2);
    a.SetBarLength(5.5f);
    a.SetJobRequestGroup("G7");
    a.SetConveyerKind(2);
    a.SetState(CGLIOSection2::HandToNext);
    // Taken after all the setters, so the bytes hold each value set above. The getters below check
    // most of them one by one.
    const std::vector<uint8_t> first = RecordOf(a);
    CGLIOSection2 b;
    CArchive in(first);
    b.Serialize(in);
    EXPECT_EQ(b.GetWorkCount(), 2);
    EXPECT_EQ(b.GetMode(), 1);
    EXPECT_EQ(b.GetDirection(), 1);
    EXPECT_EQ(b.GetInputPriority(), -3);
    EXPECT_EQ(b.GetDeliveryReserved(), 1);
    EXPECT_EQ(b.GetState(), CGLIOSection2::HandToNext);
    EXPECT_FLOAT_EQ(b.GetBarLength(), 5.5f);
    EXPECT_EQ(b.GetJobRequestGroup(), "G7");
    // Writing the copy again also covers the values without a check of their own, such as the
    // input rotation and the conveyer kind: had one been lost in reading, the bytes would differ.
    EXPECT_EQ(RecordOf(b), first);

    // Behind the element part: the common version 5 and, after the section base, the version 11.
    CArchive element;
    // The qualified call writes just the element's part into an empty archive; its size is the
    // offset at which the next part of the full record starts.
    a.CGLElement::Serialize(element);
    const size_t base = element.TakeBuffer().size();
    // Stops the test before the indexing below if the record is too short to hold anything behind
    // the element part.
    ASSERT_GT(first.size(), base + 4);
    EXPECT_EQ(first[base], 5);
}

TEST_F(IOSection2Test, AnInputLoadSendsTheCraneItsStoringWorkAndTakesNoMoreUntilTaken) {
    CGLIOSection2* section = Section(0);
    // An empty section offers its whole default length of 1.3 as room.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 1.3f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 0.0f);  // never room for the crane itself
    CGLPallet* p = Pallet("P1");
    // The start angle is chosen so that the rotation on entry passes a full circle: 300 plus the
    // quarter turn is 390, which has to come out as 30.
    p->SetYRotation(300.0f);
    section->SetInputRotateFrom(1);
    ASSERT_TRUE(section->AcceptLoad(p));
    EXPECT_FLOAT_EQ(p->GetYRotation(), 390.0f - 360.0f);
    EXPECT_EQ(p->GetParent(), section);
    // Half of the 1.3 length: without the conveyor kind the load stands in the middle as soon as
    // it is accepted.
    EXPECT_FLOAT_EQ(p->GetX(), 0.65f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    // With a work count of 1 a single load uses up the room, so the next one is held back until
    // the crane has taken this one.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    // Must hold before the head is read below. Exactly one work also shows that accepting the load
    // did not announce it twice.
    ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
    const auto* work = static_cast<CMessage*>(crane->GetWorkList().GetHead());
    EXPECT_EQ(work->GetInt("m_nMessageType"), 2);
    EXPECT_EQ(work->GetString("SectionType"), "IOSection2");
    EXPECT_EQ(work->GetString("m_strDestinationElementName"), "IOSECTION_00001");
    EXPECT_EQ(work->GetString("m_strPalletName"), "P1");
    EXPECT_EQ(work->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_FLOAT_EQ(float(work->GetFloat("ZDisplacement")), 0.8f);
    EXPECT_NEAR(work->GetFloat("m_fXDestination"), 1.3, 1e-5);
    // Where the load stands on a 0.3 m high section: 0.05 of the height above the deck.
    EXPECT_NEAR(work->GetFloat("m_fYDestination"), 0.3 + 0.015, 1e-5);
    EXPECT_EQ(work->GetInt("m_nPriority"), 0);
    // The second name is absent from a work for one load, not present and empty, so a reader has
    // to test for null.
    EXPECT_EQ(work->GetValueObject("m_strPalletName2"), nullptr);
    EXPECT_NEAR(work->GetFloat("m_fZDestination"), 0.8, 1e-5);

    // The crane is not there: the section keeps waiting.
    Step(section, 5.0f);
    // Those 5 s are longer than the 2 s wait, so the wait time cannot have been running while the
    // crane was away.
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    // The crane stands at it: the wait time runs, then the load is offered.
    crane->SetDestination("IOSECTION_00001");
    crane->SetStopped(1);
    crane->SetArmMode(0);
    crane->SetJobState(5);
    // This is 31 sub-steps, one short of 2 s. The sub-step that finds the crane standing there
    // already counts towards the wait.
    Step(section, 1.9375f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitTransfer);
    // The 32nd sub-step completes the 2 s exactly and leaves no time over, so the state changes
    // but the load is not offered yet.
    Step(section, 0.0625f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToCrane);  // the wait used the whole sub-step
    Step(section, 0.0625f);
    EXPECT_EQ(p->GetParent(), crane);
    // Being taken by the crane also removes the load from the section's own count, which makes the
    // section idle and free again.
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
}

TEST_F(IOSection2Test, AnOutputLoadRestsForTheWaitTimeAndGoesOnWhenTheNextDeviceHasRoom) {
    CGLIOSection2* section = Section(1);
    // Putting the section into output on the crane gives it this facing; no test code sets a
    // rotation here.
    EXPECT_FLOAT_EQ(section->GetYRotation(), 90.0f);
    CGLPartSink* sink = Sink();
    section->SetNextDevice(sink);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(sink, nullptr), 0.0f);  // only the crane delivers
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 1.3f);
    // Set by hand to stand for a delivery that is on its way, so that the check below can see
    // acceptance clear it.
    section->SetDeliveryReserved(1);
    CGLPallet* p = Pallet("P2");
    // An empty barcode is replaced when the section accepts the load, so a device further on does
    // not receive a load without one.
    p->SetBarcode("");
    ASSERT_TRUE(section->AcceptLoad(p));
    EXPECT_EQ(p->GetBarcode(), "UnKnown");
    EXPECT_EQ(section->GetDeliveryReserved(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitTransfer);
    // The output direction asks nothing of the crane: the load came from there, so no storing work
    // may be sent back.
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    // 32 sub-steps use up the rest time to the end. As in the input direction the hand-over needs
    // time of its own and falls into the following sub-step.
    Step(section, 2.0f);
    EXPECT_EQ(p->GetParent(), section);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToNext);
    Step(section, 0.0625f);
    EXPECT_EQ(p->GetParent(), sink);
    // The load arrived at 0 and is turned as part of a successful hand-over. A refused load keeps
    // its angle, which the test with the refusing device checks.
    EXPECT_FLOAT_EQ(p->GetYRotation(), 180.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
}

TEST_F(IOSection2Test, TheTransferOffsetFollowsTheSlotTheFacingAndTheKind) {
    CGLIOSection2* section = Section(0);
    // The offsets in the table hold for this length and for the 1.0 passed in. With a work count
    // of 2 the slots lie at -0.2 and 0.2 around the middle for a facing of 90; at -90 the sign of
    // a slot turns over.
    section->SetLength(1.2f);
    const struct { int count; float rotation; int index; float offset; } cases[] = {
        {1, -90.0f, 1, 0.0f}, {2, 90.0f, 1, -0.2f}, {2, -90.0f, 1, 0.2f}, {2, 90.0f, 2, 0.2f}};
    for (const auto& c : cases) {
        section->SetWorkCount(c.count);
        section->SetYRotation(c.rotation);
        EXPECT_NEAR(section->GetTransferOffset(c.index, 1.0f), c.offset, 1e-5) << c.count << " " << c.rotation;
    }
    // Under another parent only the conveyor kind has an offset.
    CGLIOSection2 loose;
    loose.SetLength(1.2f);
    loose.SetYRotation(90.0f);
    EXPECT_FLOAT_EQ(loose.GetTransferOffset(1, 1.0f), 0.0f);
    // The form number becomes the section's kind through UpdateSectionKind, so the two calls are
    // made as a pair. The offset of 0.1 is then half of what the 1.2 long section has over the 1.0
    // passed in.
    loose.SetForm(3);
    loose.UpdateSectionKind();
    EXPECT_NEAR(loose.GetTransferOffset(1, 1.0f), 0.1f, 1e-5);
    // The crane travels to the section's offset from its platform's centre.
    section->SetWorkCount(1);
    section->SetYRotation(-90.0f);
    EXPECT_NEAR(crane->ComputeTransferOffset(section, 1, 1.0f), 0.6f - 0.8f, 1e-5);
}

TEST_F(IOSection2Test, ResetRemovesTheLoadsAndPlacesTheStoredModeAgain) {
    CGLIOSection2* section = Section(1);
    CGLPallet* p = Pallet("P3");
    ASSERT_TRUE(section->AcceptLoad(p));
    section->SetDeliveryReserved(1);
    EXPECT_TRUE(section->Reset());
    EXPECT_EQ(section->GetLoadCount(), 0);
    // Reset takes the load out of the document as well as out of the section, so `p` must not be
    // used from here on.
    EXPECT_EQ(doc.FindElementByName("P3"), nullptr);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    // Mode 1 survives the reset and the direction is derived from it again, while the reservation
    // made above is dropped.
    EXPECT_EQ(section->GetDirection(), 1);
    EXPECT_EQ(section->GetDeliveryReserved(), 0);
    EXPECT_EQ(section->GetIOSectionValue(), 1);
}

TEST_F(IOSection2Test, TheCraneStandingThereTakesTheLoadOnceTheWaitTimeHasRun) {
    // The wait ends with the sub-step that reaches 2 s; the load is offered in the next one.
    const struct { float dt; int offeredIn; } cases[] = {{0.25f, 9}, {0.3f, 7}};
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a crane and a section with names of their own, because the crane refers
        // to its section by name and the first pair stays in the document.
        const CString name = n == 0 ? "CRANE_00002" : "CRANE_00003";
        CGLCrane* at = NewCrane(new CGLCrane, name.c_str());
        CGLIOSection2* section = Section(0, at, n == 0 ? "IOSECTION_00002" : "IOSECTION_00003");
        CraneWaitsAt(at, section);
        CGLPallet* p = Pallet(n == 0 ? "PA" : "PB");
        ASSERT_TRUE(section->AcceptLoad(p));
        EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
        ASSERT_EQ(at->GetWorkList().GetCount(), 1);
        // The work carries the load's length, here the 1.0 that the helper gives each pallet.
        EXPECT_FLOAT_EQ(float(static_cast<CMessage*>(at->GetWorkList().GetHead())->GetFloat("PalletSize")), 1.0f);
        // At 0.25 s the 8th sub-step ends exactly on 2 s with nothing left, so the load goes in
        // the 9th. At 0.3 s the 7th reaches 2.1 s, and the offer still fits into the 0.1 s left of
        // that same sub-step.
        EXPECT_EQ(StepsUntil(section, c.dt, 40, [&] { return p->GetParent() == at; }), c.offeredIn) << c.dt;
        EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
        EXPECT_EQ(section->GetLoadCount(), 0);
        ++n;
    }
}

TEST_F(IOSection2Test, AWorkOfTwoGoesWithOneLoadAfterTheMultiInTimeOutOrWithBoth) {
    // The cast down is valid because the helper hands back the very object built here.
    auto* multi = static_cast<CGLMultiCrane*>(NewCrane(new CGLMultiCrane, "CRANE_00002"));
    CGLIOSection2* section = Section(0, multi, "IOSECTION_00002");
    section->SetWorkCount(2);
    // Allows the section to stop waiting for a second load. Without the time-out a section with a
    // work count of 2 sends its work when both loads are there, as the second half of the test
    // shows.
    section->SetMultiInTimeoutUsed(1);
    CGLPallet* p = Pallet("P1");
    ASSERT_TRUE(section->AcceptLoad(p));
    // One of two places is taken, and two thirds of the 1.3 length remain as room for the second
    // load.
    EXPECT_NEAR(section->GetEntrySpace(nullptr, nullptr), 0.8667f, 1e-4);
    // 40 sub-steps of 0.25 s make 10 s, the time-out in force here. The work for the single load
    // then appears in the multi crane's job list, where the plain crane's tests look at the work
    // list.
    EXPECT_EQ(StepsUntil(section, 0.25f, 60, [&] { return !multi->GetJobList().IsEmpty(); }), 40);
    const auto* work = static_cast<CMessage*>(multi->GetJobList().GetHead());
    EXPECT_EQ(work->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_EQ(work->GetValueObject("m_strPalletName2"), nullptr);
    // The conveyor is held back once by the time-out, then by the waiting work.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);

    CGLIOSection2* both = Section(0, multi, "IOSECTION_00003");
    both->SetWorkCount(2);
    ASSERT_TRUE(both->AcceptLoad(Pallet("P2")));
    ASSERT_TRUE(both->AcceptLoad(Pallet("P3")));
    // One work from the section above and one for this pair: the first of the two loads must not
    // have sent a work by itself.
    ASSERT_EQ(multi->GetJobList().GetCount(), 2);
    const auto* pair = static_cast<CMessage*>(multi->GetJobList().GetTail());
    EXPECT_EQ(pair->GetInt("m_nNyuSyukoMode"), 8);
    // The load that came last is named first in the work, and the one that came before it takes
    // the second name.
    EXPECT_EQ(pair->GetString("m_strPalletName"), "P3");
    EXPECT_EQ(pair->GetString("m_strPalletName2"), "P2");
    EXPECT_EQ(pair->GetString("SectionType2"), "IOSection2");
}

TEST_F(IOSection2Test, EachDeliveredLoadIsAnnouncedOnThePortOfItsLoadKind) {
    CGLIOSection2* section = Section(1);
    // One manager for each port. They keep the requests they receive, so a test can see both that
    // a request came and that the others got none.
    KeepingManager* managers[4];
    for (int i = 0; i < 4; ++i) {
        managers[i] = new KeepingManager;
        CString name;
        name.Format("JM_%d", i + 1);
        managers[i]->SetDeviceNameEx(name, FALSE);
        managers[i]->SetDocument(&doc);
        doc.AddElement(managers[i], TRUE);
        CString port;
        port.Format("JobRequestConnect%d", i + 1);
        section->AddControlLink1(port, managers[i]);
    }
    // A plain pallet goes to port 1; its kind in the table is not even passed on. For the other
    // class the kind selects the port, and not in rising order: 8 leads to port 3 and 4 to port 4.
    const struct { int loadKind; bool bara; int port; } cases[] = {
        {0, false, 1}, {2, false, 1}, {0, true, 1}, {2, true, 2}, {8, true, 3}, {4, true, 4}};
    int made = 0;
    for (const auto& c : cases) {
        CString name;
        name.Format("LOAD_%d", ++made);
        CGLElement* load = nullptr;
        if (c.bara) {
            auto* bara = Pallet<CGLPalletOfBara>(name.c_str());
            bara->SetLoadInfo(c.loadKind);
            load = bara;
        } else {
            load = Pallet(name.c_str());
        }
        size_t before[4];
        // The managers keep their requests from case to case, so each case compares with the
        // counts just before its own load instead of with fixed totals.
        for (int i = 0; i < 4; ++i) before[i] = managers[i]->requests.size();
        ASSERT_TRUE(section->AcceptLoad(load));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(managers[i]->requests.size(), before[i] + (i + 1 == c.port ? 1u : 0u)) << c.loadKind << c.bara;
        // Removes the load just delivered, so that the section's one place is free for the next
        // case.
        section->Reset();
    }
}

TEST_F(IOSection2Test, AnOutputLoadWaitsForTheNextDeviceToTakeIt) {
    CGLIOSection2* section = Section(1);
    auto* next = new Refuser;
    next->SetDeviceNameEx("NEXT", FALSE);
    next->SetDocument(&doc);
    doc.AddElement(next, TRUE);
    section->SetNextDevice(next);
    CGLPallet* p = Pallet("P");
    p->SetBarcode("");
    section->SetDeliveryReserved(1);
    ASSERT_TRUE(section->AcceptLoad(p));
    EXPECT_EQ(p->GetBarcode(), "UnKnown");
    EXPECT_EQ(section->GetDeliveryReserved(), 0);
    // Refused: the load stays, turned as it was, and is offered again.
    Step(section, 3.0f);
    EXPECT_EQ(p->GetParent(), section);
    EXPECT_EQ(section->GetLoadCount(), 1);
    EXPECT_FLOAT_EQ(p->GetYRotation(), 0.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::HandToNext);
    next->refuse = false;
    // One sub-step is enough after the refusals: the section stayed in its hand-over state and
    // does not rest the load a second time.
    Step(section, 0.0625f);
    EXPECT_EQ(p->GetParent(), next);
    EXPECT_EQ(section->GetLoadCount(), 0);
    EXPECT_EQ(section->GetState(), CGLIOSection2::Idle);
    // Taken at once: the wait ends in the 8th sub-step of 0.25 s, the hand-over comes in the 9th.
    CGLPallet* q = Pallet("Q");
    // The same section is used again without a reset, which shows that a hand-over leaves it ready
    // for the next delivery.
    ASSERT_TRUE(section->AcceptLoad(q));
    EXPECT_EQ(StepsUntil(section, 0.25f, 20, [&] { return q->GetParent() == next; }), 9);
}

TEST_F(IOSection2Test, TheConveyorKindCarriesTheLoadToTheMiddleBeforeTheWorkGoes) {
    CGLIOSection2* section = Section(0);
    section->SetForm(3);
    section->UpdateSectionKind();
    CGLPallet* p = Pallet("P");
    ASSERT_TRUE(section->AcceptLoad(p));
    // The conveyor kind takes the load in at its entry end; the other kinds set it in the middle
    // at once.
    EXPECT_FLOAT_EQ(p->GetX(), 0.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::ConveyIn);
    // The default speed is 0.8 m/s, so a sub-step moves the load 0.2 m. The 0.65 m to the middle
    // need 3.25 sub-steps and end in the 4th, where the load stops at 0.65 instead of running on
    // to 0.8.
    EXPECT_EQ(StepsUntil(section, 0.25f, 10, [&] { return !crane->GetWorkList().IsEmpty(); }), 4);
    EXPECT_FLOAT_EQ(p->GetX(), 0.65f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
}

TEST_F(IOSection2Test, TheLifterKindRaisesItsTableWhenTheCraneAsksForRoom) {
    CGLIOSection2* section = Section(1);
    section->SetForm(4);
    section->UpdateSectionKind();
    // The reset puts the table into its low position for the new kind, from which the checks below
    // start.
    section->Reset();
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.02f);
    EXPECT_FLOAT_EQ(section->GetHeight(), 0.8f);
    // Asking for room is more than a query here: the answer is 0 while the table is low, but the
    // question itself starts the lift. The crane has to ask again later.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 0.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::LiftUp);
    // The table rises from 0.02 to 0.5. Those 0.48 m are finished in the 10th sub-step, thus after
    // more than 2.25 s and within 2.5 s.
    EXPECT_EQ(StepsUntil(section, 0.25f, 20, [&] { return section->GetState() == CGLIOSection2::ReadyAtCrane; }), 10);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.5f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(crane, nullptr), 1.3f);
    // The delivery lowers the table; the load rests and is handed on.
    ASSERT_TRUE(section->AcceptLoad(Pallet("P")));
    // The way down comes before the rest time: the load begins its wait once the table is low
    // again, not on delivery.
    EXPECT_EQ(section->GetState(), CGLIOSection2::LiftDown);
    EXPECT_EQ(StepsUntil(section, 0.25f, 20, [&] { return section->GetState() == CGLIOSection2::WaitTransfer; }), 10);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.02f);
}

TEST_F(IOSection2Test, TheCarKindComesBackForALoadAndRunsOutWithIt) {
    CGLIOSection2* section = Section(0);
    section->SetForm(5);
    section->SetBarLength(4.0f);
    section->UpdateSectionKind();
    section->Reset();
    EXPECT_EQ(section->GetState(), CGLIOSection2::ReadyAtCrane);
    // The far end of the travel is the bar length less the section's own length, 4.0 - 1.3 = 2.7.
    // After a reset an input car stands out there.
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 2.7f);
    // The conveyor's question calls the car back; it gets room only once the car is home.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(section->GetState(), CGLIOSection2::CarBack);
    // The car moves 0.05 m in a sub-step of 0.25 s, and 2.7 / 0.05 gives 54 of them, the same for
    // both ways.
    EXPECT_EQ(StepsUntil(section, 0.25f, 80, [&] { return section->GetState() == CGLIOSection2::Idle; }), 54);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 0.0f);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 1.3f);
    CGLPallet* p = Pallet("P");
    ASSERT_TRUE(section->AcceptLoad(p));
    // The work goes to the crane on acceptance, before the car has moved, so the crane can already
    // set out. The conveyor kind sends it after the load has reached the middle.
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    EXPECT_EQ(section->GetState(), CGLIOSection2::CarOut);
    EXPECT_EQ(StepsUntil(section, 0.25f, 80, [&] { return section->GetState() == CGLIOSection2::WaitCrane; }), 54);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 2.7f);
    CraneWaitsAt(crane, section);
    EXPECT_GT(StepsUntil(section, 0.25f, 20, [&] { return p->GetParent() == crane; }), 0);
    // With the load gone the car stays at the crane's end and does not return by itself; the next
    // question from a conveyor calls it back.
    EXPECT_EQ(section->GetState(), CGLIOSection2::ReadyAtCrane);
    EXPECT_FLOAT_EQ(section->GetCarriagePosition(), 2.7f);
}

TEST_F(IOSection2Test, TheAutomaticModeTurnsByTimeOutAndByPriority) {
    CGLIOSection2* section = Section(0);
    crane->SetJobState(0);
    section->SetMode(2);
    // Choosing the automatic mode puts the section into output, although it was in input until
    // now.
    EXPECT_EQ(section->GetDirection(), 1);
    EXPECT_EQ(section->PollAutoMode(), 0);
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);  // a conveyor gets no room in output
    // The question refused above has started the clock: a conveyor that wants to deliver is what
    // makes an automatic section count towards its turn.
    EXPECT_TRUE(section->GetTimeoutClock().m_bRunning);
    // 20 sub-steps of 0.25 s are 5 s, after which the section turns to input, and the arrows below
    // follow the new direction.
    EXPECT_EQ(StepsUntil(section, 0.25f, 40, [&] { return section->GetDirection() == 0; }), 20);
    EXPECT_EQ(section->GetForwardArrow(), 1);
    EXPECT_EQ(section->GetBackwardArrow(), 0);

    // Priority below 0: the last load leaving turns the section to input.
    CGLIOSection2* out = Section(1, crane, "IOSECTION_00002");
    CGLPartSink* sink = Sink();
    out->SetNextDevice(sink);
    out->SetInputPriority(-1);
    out->SetMode(2);
    EXPECT_EQ(out->PollAutoMode(), 1);
    ASSERT_TRUE(out->AcceptLoad(Pallet("P")));
    EXPECT_GT(StepsUntil(out, 0.25f, 20, [&] { return out->GetLoadCount() == 0; }), 0);
    EXPECT_EQ(out->GetDirection(), 0);
    // While the crane brings a retrieval, a conveyor with a load gets no room.
    out->SetMode(2);
    out->SetDirection(0);
    out->SetDeliveryReserved(1);
    CGLPallet* waiting = Pallet("W");
    // Here the load is passed along with the question. The reservation alone holds it back, since
    // the same question gets the full 1.3 as soon as the flag is cleared.
    EXPECT_FLOAT_EQ(out->GetEntrySpace(nullptr, waiting), 0.0f);
    out->SetDeliveryReserved(0);
    EXPECT_FLOAT_EQ(out->GetEntrySpace(nullptr, waiting), 1.3f);

    // The crane's alternation overrides the priority.
    crane->SetSelectionLogic(1);  // retrieval's turn
    // In retrieval's turn a priority below 0, which would favour input, is lifted to 0, and the
    // other values pass unchanged.
    const struct { int priority; int effective; } cases[] = {{-3, 0}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        out->SetInputPriority(c.priority);
        EXPECT_EQ(out->GetEffectivePriority(), c.effective) << c.priority;
    }
}

// Two loads through one section in automatic mode with a priority below 0: the stored load taken
// by the crane turns the section to output, the retrieved load leaving for the next device turns it
// back to input.
TEST_F(IOSection2Test, AnAutomaticSectionAlternatesWithTheTwoLoadsItPasses) {
    CGLIOSection2* section = Section(0);
    CGLPartSink* sink = Sink();
    section->SetNextDevice(sink);
    section->SetInputPriority(-1);
    section->SetMode(2);
    // Comes after the mode for the same reason as above: the automatic mode begins in output, and
    // this run has to start by storing.
    section->SetDirection(0);
    CraneWaitsAt(crane, section);
    CGLPallet* stored = Pallet("IN");
    ASSERT_TRUE(section->AcceptLoad(stored));
    EXPECT_GT(StepsUntil(section, 0.25f, 40, [&] { return stored->GetParent() == crane; }), 0);
    // The turn happens with the crane taking the load, without a time-out and without a question
    // from a conveyor.
    EXPECT_EQ(section->GetDirection(), 1);
    EXPECT_EQ(section->GetBackwardArrow(), 1);

    section->SetDeliveryReserved(1);
    CGLPallet* retrieved = Pallet("OUT");
    ASSERT_TRUE(section->AcceptLoad(retrieved));
    // Accepting the retrieved load does not turn the section; it has to stay in output until that
    // load has left.
    EXPECT_EQ(section->GetDirection(), 1);
    EXPECT_GT(StepsUntil(section, 0.25f, 40, [&] { return retrieved->GetParent() == sink; }), 0);
    EXPECT_EQ(section->GetDirection(), 0);
    EXPECT_EQ(section->GetForwardArrow(), 1);
}

// A crane that alternates storing and retrieval: in retrieval's turn a section keeps a priority of 0
// or more and a negative one counts as 0; in storing's turn a priority of 0 or more counts as -1.
// The turn passes when the crane takes a work of the kind whose turn it is.
TEST_F(IOSection2Test, TheEffectivePriorityFollowsTheCranesAlternation) {
    CGLCrane* alternating = NewCrane(new CGLCrane, "CRANE_00002");
    CGLIOSection2* section = Section(0, alternating, "IOSECTION_00002");
    alternating->SetSelectionLogic(1);
    // Two works of the retrieval kind and none for storing. The first passes the turn on, the
    // second shows what happens when the kind whose turn it is has no work.
    for (int i = 0; i < 2; ++i) {
        auto work = std::make_unique<CMessage>();
        work->SetInt("m_nMessageType", 5);
        alternating->AddJob(std::move(work));
    }
    // Traced through both turns: 2 stays 2 in retrieval's turn and becomes -1 in storing's, while
    // -3 becomes 0 and then stays -3.
    const struct { int priority; int retrievalTurn; int storingTurn; } cases[] = {
        {2, 2, -1}, {0, 0, -1}, {-3, 0, -3}, {-1, 0, -1}};
    // Reads the whole table against the crane's present turn. It just sets and reads priorities,
    // so it can run several times without passing the turn on.
    auto expectTurn = [&](bool retrieval) {
        for (const auto& c : cases) {
            section->SetInputPriority(c.priority);
            EXPECT_EQ(section->GetEffectivePriority(), retrieval ? c.retrievalTurn : c.storingTurn)
                << c.priority << (retrieval ? " retrieval" : " storing");
        }
    };
    expectTurn(true);
    // Taking a work is what moves the alternation on, so the order of these calls and the checks
    // between them cannot be changed.
    ASSERT_NE(alternating->TakeNextWork(), nullptr);  // a retrieval in retrieval's turn passes it on
    expectTurn(false);
    ASSERT_NE(alternating->TakeNextWork(), nullptr);  // no storing work: the turn stays
    expectTurn(false);
    // Without alternation the section's own priority holds.
    alternating->SetSelectionLogic(0);
    for (const auto& c : cases) {
        section->SetInputPriority(c.priority);
        EXPECT_EQ(section->GetEffectivePriority(), c.priority);
    }
}

// The destinations of the record and the parameter list have rows of their own: confirming the
// sheet keeps them and takes what the planner typed.
TEST_F(IOSection2Test, TheSheetShowsAndKeepsTheThreeDestinations) {
    CGLIOSection2* section = Section(0);
    section->SetDefDestination("D1");
    section->SetEmptyDestination("E1");
    section->SetNextDestination("N1");
    ASSERT_EQ(section->EditProperties(), 1);
    // A reference, so that the text typed below reaches the sheet's own page and not a copy.
    auto& page = section->GetPropertySheet()->m_parameterPage;
    const struct { int row; const char* label; const char* text; } rows[] = {
        {9, "默认目的地", "D1"}, {10, "空托盘目的地", "E1"}, {13, "目的地（下一个）", "N1"}};
    for (const auto& r : rows) {
        EXPECT_TRUE(page.m_bParamShown[r.row]) << r.row;
        EXPECT_EQ(page.m_strParamLabel[r.row], r.label);
        EXPECT_EQ(page.m_strParam[r.row], r.text);
    }
    EXPECT_FALSE(page.m_bParamShown[11]);  // the group row is a traverser's
    // One row is changed and the other two are left as shown, so confirming must both take over
    // the new text and write back the old ones unharmed.
    page.m_strParam[13] = "N2";
    ASSERT_TRUE(section->GetPropertySheet()->PressOK());
    EXPECT_EQ(section->GetDefDestination(), "D1");
    EXPECT_EQ(section->GetEmptyDestination(), "E1");
    EXPECT_EQ(section->GetNextDestination(), "N2");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(IOSection2Test, ARecordSavedWithTheCarOutResumesItsTravel) {
    // Prepares a section as the car kind before a record is written from it or read into it; the
    // kind is set up by these calls and not left to the record.
    auto makeCar = [this](CGLIOSection2& s) {
        s.SetDocument(&doc);
        s.SetForm(5);
        s.UpdateSectionKind();
    };
    CGLIOSection2 a;
    makeCar(a);
    a.SetDirection(1);
    a.SetState(CGLIOSection2::CarOut);
    a.SetCarriagePosition(1.0f);
    a.GetTimeoutClock().Start();
    a.GetMultiInClock().Start();
    // Gives the clock an elapsed time other than 0, so that a copy that merely started its clock
    // afresh would be noticed.
    a.GetMultiInClock().Advance(3.0f);
    const std::vector<uint8_t> bytes = RecordOf(a);
    CGLIOSection2 b;
    makeCar(b);
    CArchive in(bytes);
    b.Serialize(in);
    EXPECT_EQ(RecordOf(b), bytes);
    EXPECT_EQ(b.GetState(), CGLIOSection2::CarOut);
    EXPECT_TRUE(b.GetMultiInClock().m_bRunning);
    EXPECT_FLOAT_EQ(b.GetMultiInClock().m_fElapsed, 3.0f);
    // The copy travels on from the stored position: one sub-step of 0.25 s adds 0.05 to the 1.0 it
    // was saved with.
    b.UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(b.GetCarriagePosition(), 1.05f);

    // The state index sits after the version, the work count, three texts and the direction.
    CArchive base;
    // Measures the part shared by the in/out sections. The section's own part begins at this
    // offset with its version.
    a.CInOutputSectionCommon::Serialize(base);
    const size_t at = base.TakeBuffer().size();
    std::vector<uint8_t> odd = bytes;
    // 4 bytes of version, 4 of work count, one for each of the three empty texts and 4 of
    // direction lead to the state. The offset holds as long as those texts are empty; 12 is an
    // index outside the states.
    odd[at + 4 + 4 + 3 + 4] = 12;
    CGLIOSection2 c;
    // Starts from a state other than that of a new section, so that keeping it can be told from
    // falling back to a default: an index out of range leaves the present state alone.
    c.SetState(CGLIOSection2::WaitCrane);
    CArchive oddIn(odd);
    c.Serialize(oddIn);
    EXPECT_EQ(c.GetState(), CGLIOSection2::WaitCrane);
    // Version 10 ends before the delivery-reserved flag.
    a.SetDeliveryReserved(1);
    std::vector<uint8_t> v10 = RecordOf(a);
    v10[at] = 10;
    // Drops the flag's 4 bytes at the end, to match the lower version number written at the head
    // of the section's part.
    v10.resize(v10.size() - 4);
    CGLIOSection2 d;
    CArchive v10In(v10);
    d.Serialize(v10In);
    EXPECT_EQ(d.GetDeliveryReserved(), 0);
    EXPECT_EQ(d.GetState(), CGLIOSection2::CarOut);
}

TEST_F(IOSection2Test, TheValuesAnswerTheRoomAndTheLoadCount) {
    CGLIOSection2* section = Section(0);
    int count = 0;
    // The count is the number of values and not of the comma-separated words: four names with
    // their types give 4.
    EXPECT_EQ(section->GetReadValueSchema(&count), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(section->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(count, 2);
    CMessageValue room, children, none;
    ASSERT_TRUE(section->GetValueByName("EntrySpace", room));
    // The value is worked out as the room an empty section has, the same 1.3 that a direct
    // question returns.
    EXPECT_FLOAT_EQ(float(room.GetFloat()), 1.3f);
    ASSERT_TRUE(section->AcceptLoad(Pallet("P")));
    ASSERT_TRUE(section->GetValueByName("ChildCount", children));
    EXPECT_EQ(children.GetInt(), 1);
    EXPECT_FALSE(section->GetValueByName("Nothing", none));
    // Workers see the loads only while the section shows them.
    EXPECT_EQ(section->FindChildForKind("", 1), nullptr);  // waiting for the crane
    CGLElement* taken = nullptr;
    // Taking follows the same rule as finding: with the load waiting for the crane, a worker comes
    // away with nothing.
    EXPECT_FALSE(section->TakeChildByBarcode(&taken, ""));
}

TEST_F(IOSection2Test, TheSheetShowsTheRowsOfItsParentAndKeepsTheWorkCountSound) {
    auto* multi = static_cast<CGLMultiCrane*>(NewCrane(new CGLMultiCrane, "CRANE_00002"));
    CGLIOSection2* section = Section(0, multi, "IOSECTION_00002");
    ASSERT_EQ(section->EditProperties(), 1);
    CGeneralDialog* sheet = section->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "IOSection parameters");
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    EXPECT_FALSE(HasFormItem(sheet, "升降台型"));
    EXPECT_FALSE(HasFormItem(sheet, "平板车型"));
    EXPECT_TRUE(HasFormItem(sheet, "传送带型"));
    EXPECT_TRUE(sheet->m_parameterPage.m_bParamShown[1]);  // the work count
    EXPECT_FALSE(sheet->m_parameterPage.m_bParamShown[11]);
    // Neither of the allowed counts 1 and 2. Confirming the sheet does not fail on it but brings
    // the section back to 1.
    sheet->m_parameterPage.m_nParam[1] = 3;
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(section->GetWorkCount(), 1);
    EXPECT_EQ(section->GetMultiInTimeoutUsed(), 0);
    ASSERT_EQ(section->EditProperties(), 1);
    // The sheet is opened anew, so the pointer is fetched again instead of relying on the one from
    // before.
    sheet = section->GetPropertySheet();
    sheet->m_parameterPage.m_nParam[1] = 2;
    // A time-out of 0 is entered together with a count of 2. It comes out as 1.0, and the clock's
    // limit is set along with the stored value.
    sheet->m_parameterPage.m_fCheckValue[1] = 0.0f;
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(section->GetWorkCount(), 2);
    EXPECT_EQ(section->GetMultiInTimeoutUsed(), 1);
    EXPECT_FLOAT_EQ(section->GetMultiInTimeout(), 1.0f);
    EXPECT_FLOAT_EQ(section->GetMultiInClock().m_fLimit, 1.0f);

    auto* car = new CGLTraverser2;
    car->SetDeviceNameEx("TRAVERSER_00001", FALSE);
    car->SetDocument(&doc);
    doc.AddElement(car, TRUE);
    CGLIOSection2 onCar;
    onCar.SetDocument(&doc);
    onCar.SetParent(car);
    ASSERT_EQ(onCar.EditProperties(), 1);
    EXPECT_TRUE(onCar.GetPropertySheet()->m_parameterPage.m_bParamShown[11]);  // the group
    EXPECT_TRUE(HasFormItem(onCar.GetPropertySheet(), "平板车型"));
    EXPECT_FALSE(onCar.GetPropertySheet()->m_parameterPage.m_bParamShown[1]);
    onCar.DestroyProperties();
    // The section is a local object while the car stays in the document, so the link between them
    // is undone before the section goes out of scope.
    onCar.SetParent(nullptr);
}

TEST_F(IOSection2Test, ANewSectionWritesItsDefaults) {
    // Built for its side effect: the constructor that gets a document writes the default
    // parameters to the settings file, which is read back below.
    CGLIOSection2 fresh(0.0f, 0.0f, 0.0f, "IOSECTION_00009", 9, &doc);
    std::ifstream file(SettingsFile());
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    size_t at = all.find("[IOSection2]");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : {"Speed=48.000000", "Length=1.300000", "Height=0.300000", "Width=1.200000",
                            "Color_1_Red=204", "Color_2_Green=127", "Form_1=1", "Form_2=1", "Arrow="}) {
        const size_t found = all.find(key, at);
        EXPECT_NE(found, std::string::npos) << key;
        // The search goes on from the last hit, so the keys must appear in the order listed. After
        // a key is missing the position is npos, and the keys behind it are reported as missing
        // too.
        at = found;
    }
    // Stores the car's form as the default for new sections. The section built next still comes
    // out as kind 1, so the stored form does not select the kind by itself.
    fw::WriteProfileString(SettingsFile(), "IOSection2", "Form_1", "5");
    CGLIOSection2 lifter(0.0f, 0.0f, 0.0f, "IOSECTION_00010", 10, &doc);
    EXPECT_EQ(lifter.GetSectionKind(), 1);
}

TEST_F(IOSection2Test, TheMakeDefaultCommandStoresASelectedSectionsParameters) {
    CCommandTable table;
    doc.AddDocumentCommands(table);
    CGLIOSection2* section = Section(0);
    section->SetSpeed(0.5f);
    doc.SelectElement(section);
    ASSERT_TRUE(table.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    // The file holds the speed per minute: 0.5 m/s is stored as 30, just as the default of 48
    // stands for 0.8 m/s.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "IOSection2", "Speed", ""), CString("30.000000"));
}

TEST_F(IOSection2Test, AnOutputSectionHandsOverAtItsEntryEnd) {
    CGLIOSection2* section = Section(0);
    EXPECT_FALSE(section->IsReversed());
    double x, y, z, rx, ry, rz;
    // Starts at 1 so that the 0 expected after the call must have been written by it.
    int flag = 1;
    ASSERT_EQ(section->GetExitPoint(0, &x, &y, &z, &flag, &rx, &ry, &rz), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(x, 0.65f);
    EXPECT_DOUBLE_EQ(ry, 0.0);
    // There is one exit point, at index 0; any caller has to look at the result before using the
    // coordinates.
    EXPECT_EQ(section->GetExitPoint(1, &x, &y, &z, &flag, &rx, &ry, &rz), 0);
    section->SetMode(1);
    EXPECT_TRUE(section->IsReversed());
    ASSERT_EQ(section->GetExitPoint(0, &x, &y, &z, &flag, &rx, &ry, &rz), 1);
    EXPECT_DOUBLE_EQ(x, -0.65f);
    EXPECT_DOUBLE_EQ(ry, 180.0);
    // The world exit point follows: it lies where the entry point lay in the input direction.
    float ex, ey, ez;
    section->GetExitPosition(&ex, &ey, &ez);
    // Copied by value, because the next change of mode moves the entry point and the comparison
    // needs where it lay in output.
    const float outEntry[3] = {section->GetEntryPoint()[0], section->GetEntryPoint()[1], section->GetEntryPoint()[2]};
    section->SetMode(0);
    float ix, iy, iz;
    section->GetExitPosition(&ix, &iy, &iz);
    EXPECT_NEAR(ix, outEntry[0], 1e-5);
    EXPECT_NEAR(iz, outEntry[2], 1e-5);
    // The two exits are one section length apart. Adding the x and z distances gives that length
    // because the section lies along one of the axes, whichever it is.
    EXPECT_NEAR(std::abs(ex - ix) + std::abs(ez - iz), 1.3f, 1e-4);
}

TEST_F(IOSection2Test, AnOutputSectionOfACraneShowsItsOwnPopup) {
    CGLIOSection2* section = Section(0);
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    section->GetContextMenu(nullptr, 0, 0);
    section->SetMode(1);
    section->GetContextMenu(nullptr, 0, 0);
    CGLIOSection2 loose;
    loose.SetMode(1);
    loose.GetContextMenu(nullptr, 0, 0);
    // Put back before the first assertion: a failing ASSERT leaves the test at once, and the
    // global host would then point to a local object that is gone.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 3u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "IOSection2(94)");
    EXPECT_EQ(menus.PopupMenus()[1].title, "IOSection2 out(148)");
    // Output mode alone does not bring up the other popup; this section has no crane as its
    // parent.
    EXPECT_EQ(menus.PopupMenus()[2].title, "IOSection2(94)");
}

TEST_F(IOSection2Test, TheWorkGoesToATraverserOfSectionsButNotToAPlainTransferCar) {
    auto* carOfSections = new CGLTraverser2;
    auto* plainCar = new CGLTraverser;
    int n = 0;
    // The cast gives both entries of the list one common type, which the loop needs to deduce its
    // element type.
    for (CGLTraverser* car : {static_cast<CGLTraverser*>(carOfSections), plainCar}) {
        CString name;
        name.Format("TRAVERSER_%05d", ++n);
        car->SetDeviceNameEx(name, FALSE);
        car->SetDocument(&doc);
        doc.AddElement(car, TRUE);
        auto* section = new CGLIOSection2;
        name.Format("IOSECTION_%05d", n + 10);
        section->SetDeviceNameEx(name, FALSE);
        section->SetDocument(&doc);
        doc.AddElement(section, TRUE);
        section->SetParent(car);
        name.Format("P%d", n);
        ASSERT_TRUE(section->AcceptLoad(Pallet(name.c_str())));
        // The section behaves alike under both cars and waits; whether a work was sent shows just
        // in the car's job list.
        EXPECT_EQ(section->GetState(), CGLIOSection2::WaitCrane);
    }
    ASSERT_EQ(carOfSections->GetJobList().GetCount(), 1);
    EXPECT_FLOAT_EQ(float(static_cast<CMessage*>(carOfSections->GetJobList().GetHead())->GetFloat("ZDisplacement")), 0.0f);
    EXPECT_TRUE(plainCar->GetJobList().IsEmpty());
}

// States that keep changing without using time end the step after 64 of them: the first such step
// of a run logs it once, later ones do not, and the section steps on normally once its states use
// time.
TEST_F(IOSection2Test, StatesChangingWithoutTimeEndTheStepAfterSixtyFourAndLogOncePerRun) {
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "io-section-bound", FALSE);
    std::vector<std::string> lines;
    CEventLog* log = doc.GetLogFiles().GetEventLog();
    ASSERT_NE(log, nullptr);
    // Collects the event log's lines as they are written, so the test can count them without
    // reading a file.
    log->SetLineListener([&lines](const CString& line) { lines.push_back(line.str()); });
    // Set up by hand because the fixture's helper builds the plain class, whose states use time.
    auto* section = new CyclingSection;
    section->SetDeviceNameEx("IOSECTION_00009", FALSE);
    section->SetDocument(&doc);
    doc.AddElement(section, TRUE);
    section->SetMode(1);
    crane->AddIOSection(section);
    CGLPallet* pallet = Pallet("PALLET_1");
    ASSERT_TRUE(section->AcceptLoad(pallet));
    // Accepting in output starts the rest time, so the state is forced to conveying in to enter
    // the circle of the two overridden handlers.
    section->SetState(CGLIOSection2::ConveyIn);

    auto bounded = [&] {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find("the section's states change without end; the step was cut short.") != std::string::npos;
        return n;
    };
    for (int i = 1; i <= 3; ++i) {
        section->steps = 0;
        EXPECT_EQ(section->UpdateStep(0.1f, FALSE, nullptr), 1);
        // The counter covers both states, so 64 is the total of handler calls in the step, 32 for
        // each of them.
        EXPECT_EQ(section->steps, 64) << i;
        EXPECT_EQ(bounded(), 1) << i;
    }
    // Once its states use time again the section goes on: the load is conveyed in by its speed.
    section->cycling = false;
    section->SetState(CGLIOSection2::ConveyIn);
    // Moves the load back to the entry end, so that the distance conveyed in the next step can be
    // read directly from its position.
    pallet->SetX(0.0f);
    section->steps = 0;
    EXPECT_EQ(section->UpdateStep(0.1f, FALSE, nullptr), 1);
    // A single handler call used the whole 0.1 s. The load moves 0.1 times the speed, which is
    // 0.08 m at the default of 0.8.
    EXPECT_EQ(section->steps, 1);
    EXPECT_NEAR(pallet->GetX(), 0.1f * section->GetSpeed(), 1e-5);
    EXPECT_EQ(bounded(), 1);

    // A reset starts a new run: its first cut step is logged again, and only once.
    doc.OnReset();
    // The reset also removes the first load, so `pallet` is not used again and a new one is
    // offered for the second run.
    ASSERT_EQ(section->GetLoadCount(), 0);
    section->cycling = true;
    ASSERT_TRUE(section->AcceptLoad(Pallet("PALLET_2")));
    section->SetState(CGLIOSection2::ConveyIn);
    for (int i = 1; i <= 2; ++i) {
        section->steps = 0;
        EXPECT_EQ(section->UpdateStep(0.1f, FALSE, nullptr), 1);
        EXPECT_EQ(section->steps, 64) << i;
        // The listener's lines are not cleared by the reset, so the total goes from 1 to 2 and has
        // to stay there in the second step.
        EXPECT_EQ(bounded(), 2) << i;
    }
    doc.GetLogFiles().Close();
}
