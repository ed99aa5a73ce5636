// The hoist crane: jobs from offers, the work cycle with its phase requests and go-ahead commands,
// the choice of the delivery target, its points and home position, reset and deleted references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "devices/lifting/GLHoistCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLMan.h"

namespace {

// A device that offers loads: where it hands them over (its connection point) and how far a load
// still is from its end (its load position) are given by the test.
class Sender : public CGLElement {
public:
    // Lives on the test's stack and is not added to the document, so the crane meets it only as
    // the argument of GetEntrySpace.
    Sender(float x, float y, float z) : cx(x), cy(y), cz(z) { SetDeviceNameEx("SENDER", FALSE); }
    bool IsSteppable() override { return false; }
    void GetConnectionPosition(CGLElement*, float* x, float* y, float* z) override { *x = cx, *y = cy, *z = cz; }
    float GetLoadPosition(CGLElement*) override { return loadPosition; }
    float cx, cy, cz;
    // Zero means the load has reached the sender's end, so the crane's sensor position does not
    // hold the offer back unless a test raises this.
    float loadPosition = 0.0f;
};

// Field i (from 0) of a comma-separated line.
std::string Field(const std::string& line, int i) {
    // Moves past i commas, then cuts at the next one. For "3,a,b" and i = 2 the start goes 0, 2, 4
    // and the result is "b"; with no further comma the count is larger than the rest and substr
    // stops at the end. The line must hold at least i commas.
    size_t at = 0;
    for (; i > 0; --i) at = line.find(',', at) + 1;
    return line.substr(at, line.find(',', at) - at);
}

std::unique_ptr<CMessage> Command(const char* text) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(text);
    return m;
}

class HoistCraneTest : public ::testing::Test {
protected:
    HoistCraneTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
        ui.SetKeyHeld(UiKey::Control, true);
    }
    ~HoistCraneTest() override { SetDefaultParametersPath(previous); }
    void TearDown() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* element, const char* name) {
        // Name, number and document are set before the element joins the document, which is
        // searched by name when a load's target is looked up. The document keeps the element, so a
        // test must not delete it.
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++number);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLHoistCrane* AddCrane() { return Add(new CGLHoistCrane, "HOIST_CRANE_00001"); }
    // The height is what the crane adds to a hand-over height to get the hook height, and the
    // length is what the free entry space is compared with. The defaults 0.5 and 0.3 explain most
    // of the expected numbers.
    CGLBox* AddBox(const char* name, float length = 0.5f, float height = 0.3f) {
        auto* box = new CGLBox(0.0f, 0.0f, 0.0f, name, "", 0, length, height, 0.4f, 1.0f, 0.0f, 0.0f, nullptr);
        return Add(box, name);
    }
    // The manager takes the port's name as its own. Requests the crane sends on that port can then
    // be counted in the manager's list.
    CGLJobManager* LinkManager(CGLHoistCrane* crane, const char* port) {
        auto* manager = Add(new CGLJobManager, port);
        crane->AddControlLink1(port, manager);
        return manager;
    }
    // Steps the crane until the predicate holds; the steps taken, or -1 at the limit.
    template <class Done>
    int StepUntil(CGLHoistCrane* crane, Done done, float dt = 0.125f, int limit = 4000) {
        // The predicate is asked before each step, so a condition that already holds returns 0
        // without moving the crane. With the defaults the limit is 4000 steps of 0.125, or 500
        // seconds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            crane->UpdateStep(dt, FALSE, nullptr);
        }
        // Looks once more, because the last step may have been the one that met the condition.
        return done() ? limit : -1;
    }

    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
    CKorvexDoc doc;
    int number = 0;
};

TEST_F(HoistCraneTest, AnOfferMakesOneJobAtTheSendersHandOverPoint) {
    CGLHoistCrane* crane = AddCrane();
    Sender sender(-3.0f, 1.0f, 1.0f);
    CGLBox* box = AddBox("B1", 0.5f, 0.3f);
    // The offer is answered with no space, since the hook is not yet at the pick-up point, but it
    // queues the job. Asking again must not queue another.
    EXPECT_EQ(crane->GetEntrySpace(&sender, box), 0.0f);
    EXPECT_EQ(crane->GetEntrySpace(&sender, box), 0.0f);
    ASSERT_EQ(crane->GetJobList().GetCount(), 1);
    auto* job = static_cast<CMessage*>(crane->GetJobList().GetHead());
    EXPECT_EQ(job->GetString("ElementName"), CString("B1"));
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputXpos")), -3.0f);
    // The sender's point 1.0 plus the box height 0.3.
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputYpos")), 1.3f);  // the hook stays above the load
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputZpos")), 1.0f);
    EXPECT_EQ(crane->GetLastJobLoad(), box);

    // Once the job runs its load is known as the current job: still no second job.
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetJobElementName(), CString("B1"));
    crane->GetEntrySpace(&sender, box);
    EXPECT_TRUE(crane->GetJobList().IsEmpty());

    // A point outside the area is limited to it.
    Sender far(40.0f, 9.0f, -8.0f);
    // The limit applies to the point before the load's height is added: 9.0 becomes 3.5, and with
    // 0.3 the job gets 3.8. X goes from 40 to 5 and Z from -8 to -3.
    crane->GetEntrySpace(&far, AddBox("B2"));
    job = static_cast<CMessage*>(crane->GetJobList().GetHead());
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputXpos")), 5.0f);
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputYpos")), 3.5f + 0.3f);
    EXPECT_FLOAT_EQ(float(job->GetFloat("InputZpos")), -3.0f);

    // With the sensor position 0.5 a load still 0.8 from the sender's end gets neither.
    crane->SetPreviousSensorPosition(0.5f);
    // 0.8 is more than the sensor position 0.5, so the load is still too far off. The count stays
    // at 1, which is the job for B2.
    sender.loadPosition = 0.8f;
    EXPECT_EQ(crane->GetEntrySpace(&sender, AddBox("B3")), 0.0f);
    EXPECT_EQ(crane->GetJobList().GetCount(), 1);
}

// Compares the crane's job with the offset that each worker's own query gives, so the test holds
// no copy of the workers' geometry.
TEST_F(HoistCraneTest, AWorkersPickUpAddsTheOffsetOfItsCarriedLoad) {
    CGLHoistCrane* crane = AddCrane();
    // Standing at X = 1, the crane sees the world point X = 0 at -1. Left at the origin, a missing
    // conversion into its frame would not show.
    crane->SetPosition(1.0f, 0.0f, 0.0f);
    // Each kind of worker with its own carry-offset query; any other element adds nothing.
    struct Case {
        CGLElement* worker;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*offset)(CGLElement*, float*, float*, float*);
    } cases[] = {
        {Add(new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "W1", 0, &doc), "W1"),
         [](CGLElement* w, float* x, float* y, float* z) {
             *y = 0.5f;  // the point's height above the worker's floor
             static_cast<CGLInstructionListMan*>(w)->GetCarryPoint(x, y, z);
         }},
        {Add(new CGLAnimateMan2, "IM1"),
         [](CGLElement* w, float* x, float* y, float* z) { static_cast<CGLAnimateMan2*>(w)->GetHandPosition(x, y, z); }},
        {Add(new CGLMan, "MAN1"),
         [](CGLElement* w, float* x, float* y, float* z) { static_cast<CGLMan*>(w)->GetCarryPosition(x, y, z); }},
        {Add(new CGLAnimateMan, "AM1"),
         [](CGLElement* w, float* x, float* y, float* z) { static_cast<CGLAnimateMan*>(w)->GetHandPosition(x, y, z); }},
        {Add(new CGLPartSink, "SINK1"), [](CGLElement*, float* x, float* y, float* z) { *x = *y = *z = 0.0f; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // After a quarter turn an offset that ignored the worker's rotation would come out along
        // the wrong axis.
        c.worker->SetYRotation(90.0f);
        // Raises n before use, so the workers are cases 1 to 4 and the part sink is case 5. The
        // number also gives each round its own load name; a repeated name would count as a known
        // load.
        CGLBox* box = AddBox(FormatString("B%d", ++n).c_str(), 0.5f, 0.3f);
        float ox = 0, oy = 0, oz = 0;
        c.offset(c.worker, &ox, &oy, &oz);
        if (n <= 4) { EXPECT_GT(std::abs(ox) + std::abs(oz), 0.01f) << n; }  // a worker's load is off its position
        crane->SetHoistTarget(c.worker, box, 0.0f, 0.5f, 0.25f);
        // The pick-up point is the point itself, in the crane's frame.
        EXPECT_FLOAT_EQ(crane->GetEntryPoint()[0], -1.0f);
        // No step is run in this test, so the earlier jobs stay queued and the newest is at the
        // tail.
        auto* job = static_cast<CMessage*>(crane->GetJobList().GetTail());
        ASSERT_EQ(job->GetString("ElementName"), box->GetName());
        EXPECT_NEAR(float(job->GetFloat("InputXpos")), -1.0f + ox, 1e-5) << n;
        // Point height, carry offset and load height add up; for the sink, which has no offset,
        // this is 0.5 + 0 + 0.3 = 0.8.
        EXPECT_NEAR(float(job->GetFloat("InputYpos")), 0.5f + oy + 0.3f, 1e-5) << n;
        EXPECT_NEAR(float(job->GetFloat("InputZpos")), 0.25f + oz, 1e-5) << n;
        // Known loads make no second job; without a worker only the point is taken.
        crane->SetHoistTarget(c.worker, box, 0.0f, 0.5f, 0.25f);
        // With no worker there is nobody to fetch from, so no job is made, but the entry point
        // still moves: 2.0 in the world is 1.0 for the crane at X = 1.
        crane->SetHoistTarget(nullptr, AddBox(FormatString("X%d", n).c_str()), 2.0f, 0.5f, 0.25f);
        // One job per round so far shows that neither the repeated call nor the one without a
        // worker added any.
        EXPECT_EQ(crane->GetJobList().GetCount(), n);
        EXPECT_FLOAT_EQ(crane->GetEntryPoint()[0], 1.0f);
    }
}

// Runs one job from the queue to the waiting hook, checking which port is told at which phase, and
// then the pick timer.
TEST_F(HoistCraneTest, AJobRunsToThePickUpPointTellingItsPhasesAndThePickTimerGivesRoom) {
    CGLHoistCrane* crane = AddCrane();
    // Each port has its own manager, so a request sent on the wrong port or too early shows in its
    // count.
    CGLJobManager* arrival = LinkManager(crane, "JobRequestConnect1");
    CGLJobManager* start = LinkManager(crane, "JobRequestConnect2");
    CGLJobManager* atPickUp = LinkManager(crane, "JobRequestConnect3");
    Sender sender(-3.0f, 1.0f, 1.0f);
    CGLBox* box = AddBox("B1", 0.5f, 0.3f);
    crane->GetEntrySpace(&sender, box);

    std::vector<int> states;
    // One step both takes the job and sends the start request, so the first state recorded is
    // already 2.
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(start->m_listJobRequests.GetCount(), 1);
    auto* request = static_cast<CJobInfo*>(start->m_listJobRequests.GetHead());
    EXPECT_EQ(request->m_strRequestDeviceName, CString("HOIST_CRANE_00001"));
    EXPECT_EQ(request->m_strTrueRequestDeviceName, CString("HOIST_CRANE_00001"));
    states.push_back(crane->GetState());
    ASSERT_GE(StepUntil(crane, [&] {
                  // Adds a state only when it changes. The predicate runs before every step, so a
                  // state that lasts at least one step boundary is not missed.
                  if (states.back() != crane->GetState()) states.push_back(crane->GetState());
                  // The pick-up port must stay silent for the whole journey and be told on
                  // arrival.
                  if (crane->GetState() != 5) { EXPECT_EQ(atPickUp->m_listJobRequests.GetCount(), 0); }
                  return crane->GetState() == 5;
              }),
              0);
    // State 4, the wait for a conveyance command, is absent because the wait flag for loading is
    // not set.
    EXPECT_EQ(states, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(atPickUp->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(arrival->m_listJobRequests.GetCount(), 0);
    EXPECT_NEAR(crane->GetGirderPosition(), -3.0f, 1e-3);
    EXPECT_NEAR(crane->GetTrolleyPosition(), 1.0f, 1e-3);
    // The hook stops at the job's height, 1.0 + 0.3, so that the load fits beneath it.
    EXPECT_NEAR(crane->GetHookHeight(), 1.3f, 1e-3);

    // The first question starts the pick timer; the pick time later the load may come.
    EXPECT_EQ(crane->IsStopped(), 0);
    // Asking is what starts the timer: IsStopped is 0 before the question and 1 after it.
    EXPECT_EQ(crane->GetEntrySpace(&sender, box), 0.0f);
    EXPECT_EQ(crane->IsStopped(), 1);
    // 39 steps of 0.125 make 4.875 seconds, just short of the pick time 5.0; the next step reaches
    // it exactly. The step is a binary fraction, so the sum has no rounding error.
    for (int i = 0; i < 39; ++i) crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetEntrySpace(&sender, box), 0.0f);
    crane->UpdateStep(0.125f, FALSE, nullptr);
    // The space given exceeds the box length 0.5, so the whole load fits.
    EXPECT_FLOAT_EQ(crane->GetEntrySpace(&sender, box), 0.6f);
    // Another load is not the one the hook waits for.
    EXPECT_EQ(crane->GetEntrySpace(&sender, AddBox("B2")), 0.0f);
}

TEST_F(HoistCraneTest, GoAheadCommandsReleaseTheWaitingStatesAndOthersAreUsedUp) {
    CGLHoistCrane* crane = AddCrane();
    LinkManager(crane, "JobRequestConnect3");
    // Waits for a start and for a conveyance command, but not before unloading.
    crane->SetWaitFlags(1, 1, 0);
    Sender sender(2.0f, 0.0f, 0.0f);
    CGLBox* box = AddBox("B1");
    crane->GetEntrySpace(&sender, box);
    // Twenty steps, 2.5 seconds, show that the crane stays in state 1 with a job at hand until it
    // is told to start.
    for (int i = 0; i < 20; ++i) crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 1);
    EXPECT_EQ(crane->IsInStatus("WAKEUP"), 1);
    EXPECT_EQ(crane->IsInStatus("WAIT_PICKUP"), 0);
    // The command is only queued here; the next step takes it and changes the state.
    crane->AddCommandMessage(Command("SEND_STARTING_COMMAND"));
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 2);
    // With the loading flag set the hook arrives in state 4, where the earlier test without the
    // flag went straight to 5.
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetState() == 4; }), 0);
    EXPECT_EQ(crane->IsInStatus("WAIT_PICKUP"), 1);

    // A start command here is used up and changes nothing.
    crane->AddCommandMessage(Command("SEND_STARTING_COMMAND"));
    // A command that does not fit the state is taken from the queue all the same, so it cannot be
    // saved up for a later wait.
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_TRUE(crane->GetCommandQueue().IsEmpty());
    EXPECT_EQ(crane->GetState(), 4);
    EXPECT_EQ(crane->GetEntrySpace(&sender, box), 0.0f);

    // The conveyance command: the load may be taken at the first question.
    crane->AddCommandMessage(Command("SEND_CONVEYANCE_COMMAND"));
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 5);
    EXPECT_EQ(crane->IsInStatus("WAIT_PICKUP"), 1);
    // No pick time passes here, unlike in the test without the flag, where 5 seconds had to go by
    // first.
    EXPECT_FLOAT_EQ(crane->GetEntrySpace(&sender, box), 0.6f);
    // An unknown status name gives -1, so a caller can tell it from 0, which means a known status
    // that does not apply.
    EXPECT_EQ(crane->IsInStatus("FOO"), -1);
}

TEST_F(HoistCraneTest, ATakenLoadGoesToTheElementItNamesOrWaitsForItsManager) {
    auto* sink = Add(new CGLPartSink, "SINK1");
    // X = 20 lies beyond the reach of 5 so that the limit on the target can be seen; Z = 1 is
    // inside and stays.
    sink->SetPosition(20.0f, 0.0f, 1.0f);
    struct Case {
        int type;
        // Each case writes the sink's name into another field of the pallet, and the type must
        // make the crane look at that field.
        void (*name)(CGLPallet*, const char*);
    } cases[] = {
        {1, [](CGLPallet* p, const char* n) { p->SetDestination(n); }},
        {2, [](CGLPallet* p, const char* n) { p->SetBarcode(n); }},
        {3, [](CGLPallet* p, const char* n) { p->SetShiwakeCode(n); }},
    };
    int made = 0;
    for (const Case& c : cases) {
        // A new crane per case, so no target or next device is left over from the one before.
        CGLHoistCrane* crane = Add(new CGLHoistCrane, FormatString("HOIST_CRANE_%05d", ++made).c_str());
        auto* pallet = Add(new CGLPallet(0.0f, 0.0f, 0.0f, "P", 0, &doc, nullptr), FormatString("P%d", made).c_str());
        c.name(pallet, "SINK1");
        crane->SetTargetSelectType(c.type);
        // Puts the crane directly into the state of waiting for its load, which skips the journey
        // to a pick-up point.
        crane->SetState(5);
        ASSERT_TRUE(crane->AcceptLoad(pallet)) << c.type;
        EXPECT_EQ(crane->GetLoad(), pallet);
        EXPECT_EQ(pallet->GetParent(), crane);
        EXPECT_EQ(crane->GetState(), 6);
        EXPECT_EQ(crane->GetDeliveryTarget(), sink) << c.type;
        EXPECT_EQ(crane->GetNextDevice(), sink);
        // Choosing a target links both ways: the crane's next device is the sink and the sink's
        // previous device is the crane.
        EXPECT_EQ(sink->GetPreviousDevice(), crane);
        float x = 0, y = 0, z = 0, sx = 0, sy = 0, sz = 0;
        crane->GetTarget(&x, &y, &z);
        sink->GetCenterPosition(&sx, &sy, &sz);
        EXPECT_FLOAT_EQ(x, 5.0f);  // the sink's centre limited to the area
        EXPECT_FLOAT_EQ(z, sz);
        EXPECT_FLOAT_EQ(y, CGLHoistCrane::LoadHeightOf(pallet));
        // Clears the load and the target before the next case starts.
        crane->Reset();
    }

    // A load naming the crane itself has no target: the crane lifts it and waits.
    CGLHoistCrane* crane = Add(new CGLHoistCrane, "HOIST_CRANE_00009");
    CGLBox* box = AddBox("B9");
    box->SetDestination("HOIST_CRANE_00009");
    crane->SetState(5);
    ASSERT_TRUE(crane->AcceptLoad(box));
    EXPECT_EQ(crane->GetDeliveryTarget(), nullptr);
    // 25 seconds are enough for the lift. The hook ends at the top height, yet the state stays 6
    // because there is nowhere to go.
    for (int i = 0; i < 200; ++i) crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 6);
    EXPECT_NEAR(crane->GetHookHeight(), 3.5f, 1e-3);
    crane->Reset();

    // A manager on the arrival port hears of the load and sets the delivery later.
    CGLJobManager* manager = LinkManager(crane, "JobRequestConnect1");
    CGLBox* second = AddBox("B10");
    // The load names a sink that exists, so the missing next device below shows that a linked
    // manager takes precedence over the load's own destination.
    second->SetDestination("SINK1");
    crane->SetState(5);
    ASSERT_TRUE(crane->AcceptLoad(second));
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    // The request names the load as the true requester, whereas the start request of a job names
    // the crane there.
    EXPECT_EQ(static_cast<CJobInfo*>(manager->m_listJobRequests.GetHead())->m_strTrueRequestDeviceName, CString("B10"));
    EXPECT_EQ(crane->GetNextDevice(), nullptr);
    for (int i = 0; i < 200; ++i) crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 6);
    // Supplies the target while the crane waits in state 6, and the next step moves on to 7. The
    // crane stands at the origin, so the exit point equals the world point.
    crane->SetHoistTarget2(sink, 4.0f, 0.0f, -1.0f);
    crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 7);
    EXPECT_EQ(crane->GetDeliveryTarget(), sink);
    EXPECT_FLOAT_EQ(crane->GetExitPoint()[0], 4.0f);
    EXPECT_FLOAT_EQ(crane->GetExitPoint()[2], -1.0f);
}

TEST_F(HoistCraneTest, AppliedPropertiesPutThePointsAtTheEndsAndTheAnchorsFollowThePlacement) {
    CGLHoistCrane* crane = AddCrane();
    crane->SetPosition(2.0f, 0.0f, 3.0f);
    // The turn and the shift together make every mistake in the placement chain visible, as X and
    // Z trade places.
    crane->SetYRotation(90.0f);
    // Applies another size first, so the values checked afterwards must have been worked out anew
    // and are not simply those of construction.
    crane->SetLength(12.0f);
    crane->SetHeight(6.0f);
    crane->ApplyProperties();
    // The hoist base lies 0.5 below the height: 6.0 gives 5.5, and 4.0 below gives 3.5.
    EXPECT_FLOAT_EQ(crane->GetHoistBase(), 5.5f);
    crane->SetLength(10.0f);
    crane->SetHeight(4.0f);
    crane->ApplyProperties();
    EXPECT_FLOAT_EQ(crane->GetHoistBase(), 3.5f);
    EXPECT_EQ(std::vector<float>(crane->GetEntryPoint(), crane->GetEntryPoint() + 3), (std::vector<float>{-5, 0, 0}));
    EXPECT_EQ(std::vector<float>(crane->GetExitPoint(), crane->GetExitPoint() + 3), (std::vector<float>{5, 0, 0}));
    EXPECT_FLOAT_EQ(crane->GetHookHeight(), 3.5f);
    // The world points come from the placement chain, with no drawing.
    for (float end : {-5.0f, 5.0f}) {
        CVect3f expected(end, 0.0f, 0.0f);
        crane->PointToWorld(expected);
        float x = 0, y = 0, z = 0;
        // The centre position stands for the entry end at -5 and the exit position for the other
        // end at 5.
        if (end < 0) crane->GetCenterPosition(&x, &y, &z);
        else crane->GetExitPosition(&x, &y, &z);
        EXPECT_NEAR(x, expected.x, 1e-4) << end;
        EXPECT_NEAR(y, expected.y, 1e-4);
        EXPECT_NEAR(z, expected.z, 1e-4);
    }
    // The stored point stays in the crane's own frame, at distance 5 although the crane has been
    // moved and turned.
    EXPECT_NEAR(std::abs(crane->GetEntryPoint()[0]), 5.0f, 0.0f);
}

TEST_F(HoistCraneTest, TheHomePositionIsLimitedToTheAreaAndTheTravelHeight) {
    CGLHoistCrane crane;
    struct Case {
        float x, y, z;
        // The expected values are listed X, Z, Y, the order in which GetHomePosition returns them,
        // while the inputs run X, Y, Z.
        float homeX, homeZ, homeY;
    } cases[] = {
        {1.0f, 2.0f, 2.5f, 1.0f, 2.5f, 2.0f},    // inside: kept (travel height 1.5)
        {0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 3.0f},    // a lower travel height
        {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 3.0f},    // below the current home: the travel height stays
        {0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 3.0f},
        {7.0f, 4.0f, -4.0f, 5.0f, -3.0f, 3.5f},  // above the top: travel height 0; x and z limited
    };
    // All cases run on the same crane and build on each other, so their order matters. The first
    // sets the home Y to 2.0, leaving 3.5 - 2.0 = 1.5 as travel height; the second raises it to
    // 3.0; the next two ask for less and change nothing.
    for (const Case& c : cases) {
        crane.SetHomePosition(c.x, c.y, c.z);
        float x = 0, z = 0, y = 0;
        crane.GetHomePosition(&x, &z, &y);
        EXPECT_FLOAT_EQ(x, c.homeX) << c.x << "," << c.y << "," << c.z;
        EXPECT_FLOAT_EQ(z, c.homeZ);
        EXPECT_FLOAT_EQ(y, c.homeY);
    }
    // The mouse resizes length, width and height from 1 up to 50, 50 and 10.
    for (int kind : {1, 2, 3}) EXPECT_FLOAT_EQ(crane.GetDimensionForKind(kind, 0), 1.0f);
    EXPECT_FLOAT_EQ(crane.GetDimensionForKind(1, 1), 50.0f);
    EXPECT_FLOAT_EQ(crane.GetDimensionForKind(2, 1), 50.0f);
    EXPECT_FLOAT_EQ(crane.GetDimensionForKind(3, 1), 10.0f);
    // A kind the crane does not handle itself gets the base element's answer.
    EXPECT_FLOAT_EQ(crane.GetDimensionForKind(4, 1), CGLElement().GetDimensionForKind(4, 1));
}

// Runs a full cycle from offer to home. Type 0 delivers to the next device, whatever the load
// names.
TEST_F(HoistCraneTest, ADeliveredLoadGoesToTheNextDeviceAndTheCraneReturnsHome) {
    auto* sink = Add(new CGLPartSink, "SINK1");
    sink->SetPosition(3.0f, 0.0f, 0.0f);
    CGLHoistCrane* crane = AddCrane();
    crane->SetTargetSelectType(0);
    crane->SetNextDevice(sink);
    Sender sender(-3.0f, 0.0f, 0.0f);
    CGLBox* box = AddBox("B1");
    crane->GetEntrySpace(&sender, box);
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetState() == 5; }), 0);
    // The first question at the pick-up point starts the timer; the predicate below then keeps
    // asking until the space covers the box's length.
    crane->GetEntrySpace(&sender, box);
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetEntrySpace(&sender, box) >= box->GetLength(); }), 0);
    // The sender's part is played by the test: it hands the load over once there is room.
    ASSERT_TRUE(crane->AcceptLoad(box));
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetState() == 10; }), 0);
    float sx = 0, sy = 0, sz = 0;
    sink->GetCenterPosition(&sx, &sy, &sz);
    EXPECT_NEAR(crane->GetGirderPosition(), sx, 1e-3);
    EXPECT_NEAR(crane->GetTrolleyPosition(), sz, 1e-3);
    // The load hangs under the hook, so lowering it to the floor leaves the hook at the box
    // height, 0.3.
    EXPECT_NEAR(crane->GetHookHeight(), 0.3f, 1e-3);
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetState() == 0; }), 0);
    EXPECT_EQ(crane->GetLoad(), nullptr);
    EXPECT_EQ(crane->GetDeliveryTarget(), nullptr);
    // The box still exists but has left the crane, unlike in a reset, which removes the load from
    // the document.
    EXPECT_NE(box->GetParent(), crane);
    EXPECT_NEAR(crane->GetGirderPosition(), 0.0f, 1e-3);
    // The home Y is 0, so the travel height is the top height, 3.5.
    EXPECT_NEAR(crane->GetHookHeight(), 3.5f, 1e-3);
}

TEST_F(HoistCraneTest, AResetDuringADeliveryRemovesTheLoadAndEmptiesBothQueues) {
    // The fixed time decides the log's file name: day 07, hour 14 and minute 02 give
    // model_071402.LOG. The clock has to be in place before the log is opened.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "model", TRUE);
    CGLHoistCrane* crane = AddCrane();
    auto* sink = Add(new CGLPartSink, "SINK1");
    crane->SetTargetSelectType(0);
    crane->SetNextDevice(sink);
    CGLBox* box = AddBox("B1");
    crane->SetState(5);
    ASSERT_TRUE(crane->AcceptLoad(box));
    ASSERT_GE(StepUntil(crane, [&] { return crane->GetState() == 7; }), 0);
    Sender sender(-3.0f, 0.0f, 0.0f);
    // Queues a job during the delivery. Together with the command below this makes two waiting
    // messages for the reset to delete.
    crane->GetEntrySpace(&sender, AddBox("B2"));
    crane->AddCommandMessage(Command("SEND_COMPLETION_COMMAND"));
    ScriptedElement reference("REF", 99);
    // Writes a line of known level and event type, so the reset lines can be compared with it
    // without spelling out how the log prints these two.
    doc.LogElementEvent(3, 11, &reference, "reference");

    crane->Reset();
    EXPECT_EQ(crane->GetState(), 0);
    EXPECT_EQ(crane->GetLoad(), nullptr);
    // The reset takes the load out of the document as well, so box must not be used after this
    // point.
    EXPECT_EQ(doc.FindElementByName("B1"), nullptr);
    EXPECT_TRUE(crane->GetJobList().IsEmpty());
    EXPECT_TRUE(crane->GetCommandQueue().IsEmpty());
    EXPECT_EQ(crane->GetDeliveryTarget(), nullptr);
    EXPECT_EQ(crane->GetLastJobLoad(), nullptr);
    EXPECT_FLOAT_EQ(crane->GetHookHeight(), 3.5f);
    EXPECT_FLOAT_EQ(crane->GetGirderPosition(), 0.0f);

    // Each deleted message logs the reset at level 3 with event type 11, as the reference line.
    const std::vector<std::string> lines = ReadLogLines("model_071402.LOG");
    // Level is the line's first character and the event type its fifth field, counted from 0 as 4.
    auto levelAndKind = [](const std::string& line) { return line.substr(0, 1) + "," + Field(line, 4); };
    std::string expected;
    for (const std::string& line : lines)
        if (line.find(",REF,reference") != std::string::npos) expected = levelAndKind(line);
    // Had the reference line not been found, there would be nothing to compare the reset lines
    // with.
    ASSERT_FALSE(expected.empty());
    int resets = 0;
    for (const std::string& line : lines)
        if (line.find(",HOIST_CRANE_00001, This Device Reset. ") != std::string::npos) {
            ++resets;
            EXPECT_EQ(levelAndKind(line), expected) << line;
        }
    // One line for the job of B2 and one for the completion command; the load's removal adds none.
    EXPECT_EQ(resets, 2);
    doc.GetLogFiles().Close();
}

// Removes the offered load, the target and the held load in turn, and checks that the crane keeps
// no pointer to any of them.
TEST_F(HoistCraneTest, DeletedTargetsAndLoadsAreForgotten) {
    CGLHoistCrane* crane = AddCrane();
    auto* sink = Add(new CGLPartSink, "SINK1");
    crane->SetTargetSelectType(0);
    crane->SetNextDevice(sink);
    Sender sender(-3.0f, 0.0f, 0.0f);
    CGLBox* offered = AddBox("B2");
    crane->GetEntrySpace(&sender, offered);
    EXPECT_EQ(crane->GetLastJobLoad(), offered);
    doc.RemoveElement(offered, FALSE);
    // The last offered load is a pointer apart from the job, which knows its load by name.
    EXPECT_EQ(crane->GetLastJobLoad(), nullptr);

    CGLBox* box = AddBox("B1");
    crane->SetState(5);
    ASSERT_TRUE(crane->AcceptLoad(box));
    ASSERT_EQ(crane->GetDeliveryTarget(), sink);
    // The sink is held both as delivery target and as next device, so its removal has to clear
    // both.
    doc.RemoveElement(sink, FALSE);
    EXPECT_EQ(crane->GetDeliveryTarget(), nullptr);
    EXPECT_EQ(crane->GetNextDevice(), nullptr);
    // It waits as without a target, holding the load.
    for (int i = 0; i < 200; ++i) crane->UpdateStep(0.125f, FALSE, nullptr);
    EXPECT_EQ(crane->GetState(), 6);
    EXPECT_EQ(crane->GetLoad(), box);

    // The held load deleted: the crane forgets it and goes idle.
    doc.RemoveElement(box, FALSE);
    EXPECT_EQ(crane->GetLoad(), nullptr);
    // With its load gone the crane has nothing to deliver and must leave state 6, or it would wait
    // there for a target without end.
    EXPECT_EQ(crane->GetState(), 0);
}

}  // namespace
