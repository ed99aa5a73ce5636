// The script-driven worker: placement and creation, the script reader, walks and headings, arm
// poses, taking a stack of loads and handing it over first taken first, script problems and the
// reset, the record, the default parameters and names given by message.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/InstanceCounters.h"
#include "core/MessageValue.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A device of the model: its centre and connection point are its position; it takes loads when
// willing and notes them in order, and it can refuse the first one offered.
class Station : public CGLElement {
public:
    // The 5.0 entry space is far more than the 0.5 length AddBox gives its boxes, so room never
    // decides whether a station can take one. Refusal is controlled by refuseNext instead.
    Station(const char* name, float x, float z) {
        SetDeviceNameEx(name, FALSE);
        SetPosition(x, 0.0f, z);
        m_fEntrySpace = 5.0f;
    }
    // Left out of stepping: a station acts when the test calls Offer or when the worker hands it a
    // load, so the test fixes the order of events within a step.
    bool IsSteppable() override { return false; }
    // Reports the station's own position whichever element asks, so a walk to a station ends at
    // exactly the x and z given to the constructor and can be compared without an offset.
    void GetConnectionPosition(CGLElement*, float* x, float* y, float* z) override { GetPosition(x, y, z); }
    // Refuses at most one load each time refuseNext is set, because the flag clears itself. A
    // refused load is not noted in taken, so the same load has to be offered again before it shows
    // up there.
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuseNext) {
            refuseNext = false;
            ++refused;
            return 0;
        }
        taken.push_back(load);
        return 1;
    }
    // As a source does each step: offers its next box to the element it passes loads to.
    void Offer() {
        // Does nothing until a worker has linked itself as the next device, or once the boxes have
        // run out. The test calls this after every worker step, so most calls may end here or at
        // the room check.
        if (!m_pNextDevice || next >= boxes.size()) return;
        CGLElement* box = boxes[next];
        // The order matters: AcceptLoad is reached only when the box is shorter than the room
        // reported, and next moves on only after acceptance, so a refused box is offered again at
        // the next call. GetEntrySpace is more than a query here, since the worker's answer to it
        // also sets its walk to the source going.
        if (box->GetLength() < m_pNextDevice->GetEntrySpace(this, box) && m_pNextDevice->AcceptLoad(box)) ++next;
    }
    // Plain pointers that the station never deletes. boxes is the supply in offering order and
    // taken the deliveries in arrival order; next indexes the first box not yet passed on.
    std::vector<CGLElement*> boxes, taken;
    size_t next = 0;
    bool refuseNext = false;
    int refused = 0;
};

// Runs the worker step by step without drawing. Scripts are written to the scratch folder, workers
// and stations are added to the fixture's document, and the tests then check positions, arm
// angles, links and logged events after chosen steps.
class AnimateManTest : public WorkerRunFixture {
protected:
    void SetUp() override {
        WorkerRunFixture::SetUp();
        // The element counter is shared by the whole program, so without this the generated names
        // and numbers, such as MAN_00001, would depend on which tests ran before.
        ResetInstanceCounters();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a worker tries to open the script. An existing file of that name is overwritten,
    // which the looping tests rely on.
    void WriteScript(const std::string& name, const std::string& text) { std::ofstream(scratch.file(name)) << text; }
    // Setting the file name does not read the script; the first line is read in a later
    // UpdateStep. Stations named in the script can therefore be added after the worker.
    CGLAnimateMan* AddMan(const std::string& script, const char* name = "M1", const char* file = "man.dat") {
        WriteScript(file, script);
        auto* man = AddWorker<CGLAnimateMan>(name);
        man->SetDataFileName(file);
        return man;
    }
    Station* AddStation(const char* name, float x, float z) { return Add(new Station(name, x, z)); }
    CGLBox* AddBox(const char* name, float height) {
        auto* box = AddLoad<CGLBox>(name);
        box->SetLength(0.5f);
        box->SetHeight(height);
        return box;
    }
    // The shoulder comes first, then the elbow. The tests compare these pairs with exact equality,
    // which works because the poses are whole degrees changed in steps of 20.
    static std::pair<float, float> Arms(CGLAnimateMan* m) { return {m->GetShoulderAngle(), m->GetElbowAngle()}; }
};

// The constructor with a position and the default constructor leave different arm poses: rest
// (200, -130) against (150, -70), and a pick shoulder of 130 against 180. Changing one set of
// defaults must not be assumed to change the other.
TEST_F(AnimateManTest, PlacedCreatedAndArchivedWorkersTakeTheirOwnDefaults) {
    auto* placed = AddWorker<CGLAnimateMan>("P");
    EXPECT_FLOAT_EQ(placed->GetLength(), 1.3f);
    EXPECT_FLOAT_EQ(placed->GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(placed->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(placed->GetEntrySpace(nullptr, nullptr), 0.0f);  // no sender: nothing
    EXPECT_FLOAT_EQ(placed->GetSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(placed->GetUniformScale(), 1.0f);
    EXPECT_EQ(Arms(placed), std::make_pair(200.0f, -130.0f));
    EXPECT_FLOAT_EQ(placed->GetPickShoulderAngle(), 130.0f);
    EXPECT_EQ(placed->GetDataFileName(), ".\\animate_man1.dat");

    CGLAnimateMan archived;  // the archive's creation path: the defaults only
    EXPECT_EQ(Arms(&archived), std::make_pair(150.0f, -70.0f));
    EXPECT_FLOAT_EQ(archived.GetPickShoulderAngle(), 180.0f);
    EXPECT_FLOAT_EQ(archived.GetBoxZPosn(), 0.5f);

    // Creation by class shares the program-wide element counter.
    std::unique_ptr<CGLElement> first(archived.CreateInstance()), second(archived.CreateInstance());
    EXPECT_EQ(first->GetName(), "MAN_00001");
    EXPECT_EQ(second->GetName(), "MAN_00002");
    // The counter was reset in SetUp, and neither the placed worker nor the archived one advanced
    // it, so the second instance made by class gets number 2.
    EXPECT_EQ(second->GetElementNumber(), 2);
    EXPECT_EQ(second->GetDocument(), nullptr);
    EXPECT_FLOAT_EQ(second->GetX(), 0.0f);
}

// The target lies 5.0 away (3-4-5 triangle) and a step covers 1.5 * 0.2 = 0.3. Fifteen steps cover
// 4.5 and sixteen 4.8; the 0.2 then left is less than a step, and the worker is expected to be put
// on the target in that sixteenth step.
TEST_F(AnimateManTest, AWalkStopsExactlyOnTheTargetAndTheNextLineFollowsInTheNextStep) {
    AddStation("DEV", 3.0f, 4.0f);
    auto* cv = AddStation("CV1", 9.0f, 9.0f);
    auto* man = AddMan("GOTO,DEV\nPOWER_OFF,CV1\n");
    man->SetSpeed(1.5f);
    for (int step = 1; step <= 16; ++step) {
        EXPECT_EQ(man->UpdateStep(0.2f, FALSE, nullptr), 1) << step;
        if (step == 1) {
            // The heading is minus the angle of the target in the x-z plane: -atan2(4, 3) = -53.13
            // degrees. The first step of 0.3 splits into 0.3 * 0.6 = 0.18 in x and 0.3 * 0.8 =
            // 0.24 in z.
            EXPECT_NEAR(man->GetYRotation(), -53.1301f, 1e-3);
            EXPECT_NEAR(man->GetX(), 0.18f, 1e-5);
            EXPECT_NEAR(man->GetZ(), 0.24f, 1e-5);
        }
        if (step == 15) {
            EXPECT_LT(man->GetZ(), 4.0f);
        }
    }
    // Exact equality is intended: the arrival has to set the target's own coordinates, as summing
    // sixteen rounded moves would leave a remainder.
    EXPECT_EQ(man->GetX(), 3.0f);
    EXPECT_EQ(man->GetZ(), 4.0f);
    EXPECT_FALSE(man->IsBusy());
    // Still on, although the walk ended in this step: a finished line does not pull the next one
    // into the same step.
    EXPECT_EQ(cv->GetPower(), 1);
    man->UpdateStep(0.2f, FALSE, nullptr);  // the 17th step reads the next line
    EXPECT_EQ(cv->GetPower(), 0);
}

TEST_F(AnimateManTest, TheHeadingFollowsTheTargetsSide) {
    struct Case {
        float x, z, heading;
    } cases[] = {
        {0.0f, -2.0f, 90.0f},   // straight behind in -z
        {0.0f, 2.0f, 270.0f},   // straight ahead in +z
        {-2.0f, 0.0f, 180.0f},  // behind in -x
        {2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto* man = AddMan("GOTO,T\n", "M", "t.dat");
        auto* t = AddStation("T", c.x, c.z);
        // One step is enough, since the worker turns to its target in the step that reads the GOTO
        // line, long before it arrives.
        man->UpdateStep(0.1f, FALSE, nullptr);
        // The element keeps its heading within (-180, 180]: 270 is held as -90.
        EXPECT_NEAR(std::remainder(man->GetYRotation() - c.heading, 360.0f), 0.0f, 1e-4) << c.x << "," << c.z;
        // The reset comes before the removals so that the links between worker and station are
        // undone while both still exist, and so that the script is closed before the next case
        // rewrites t.dat.
        man->Reset();
        doc.RemoveElement(t, TRUE);
        doc.RemoveElement(man, TRUE);
    }
}

// Source and destination share the worker's position, so there is no distance to walk and the
// recorded steps show the arm movements. The refusal at the destination checks that a load turned
// down keeps its place at the front of the order.
TEST_F(AnimateManTest, ThreePickupsStackInTheArmsAndAreHandedOverFirstTakenFirst) {
    auto* src = AddStation("SRC", 0.0f, 0.0f);
    auto* dst = AddStation("DST", 0.0f, 0.0f);
    auto* man = AddMan("PICKUP,SRC\nPICKUP,SRC\nPICKUP,SRC\nDELIVER,DST\n");
    src->boxes = {AddBox("B1", 0.3f), AddBox("B2", 0.2f), AddBox("B3", 0.4f)};
    dst->refuseNext = true;
    std::vector<std::pair<float, float>> arms;
    std::vector<int> states;
    // Ends once three loads are delivered and the worker is at rest with no line in progress. The
    // bound of 200 turns a worker that hangs into a failed assertion below instead of an endless
    // loop.
    for (int i = 0; i < 200 && !(dst->taken.size() == 3 && man->GetMotionState() == 0 && !man->IsBusy()); ++i) {
        man->UpdateStep(0.1f, FALSE, nullptr);
        arms.push_back(Arms(man));
        states.push_back(man->GetMotionState());
        // Sampled before the first box is taken: a worker with its arms in the pick pose offers
        // its full length of 1.3 as room, while the same call during the first step still answers
        // 0.
        if (man->GetMotionState() == CGLAnimateMan::kReadyToTake && src->next == 0) {
            EXPECT_FLOAT_EQ(man->GetEntrySpace(src, src->boxes[0]), 1.3f);
        }
        // Remembered before the offer because Offer advances next on acceptance; comparing the two
        // tells whether a box changed hands in this step and which one it was.
        const size_t before = src->next;
        if (i == 0) {
            EXPECT_FLOAT_EQ(man->GetEntrySpace(src, src->boxes[0]), 0.0f);  // starts the walk
        }
        src->Offer();
        if (src->next != before) {
            auto* box = src->boxes[before];
            // Each box rests on the heights of those taken before it: 0 for B1, 0.3 on top of B1,
            // and 0.3 + 0.2 = 0.5 on top of B1 and B2. B3's own 0.4 does not enter into its
            // position.
            const float heights[] = {0.0f, 0.3f, 0.5f};
            EXPECT_FLOAT_EQ(box->GetY(), heights[before]);
            EXPECT_EQ(box->GetParent(), man);
            EXPECT_FALSE(box->IsDrawable());
        }
    }
    ASSERT_EQ(dst->taken.size(), 3u);
    EXPECT_EQ(dst->taken[0], src->boxes[0]);
    EXPECT_EQ(dst->taken[1], src->boxes[1]);
    EXPECT_EQ(dst->taken[2], src->boxes[2]);
    EXPECT_EQ(dst->refused, 1);
    EXPECT_FLOAT_EQ(man->GetStackHeight(), 0.0f);
    EXPECT_EQ(man->GetMotionState(), 0);
    EXPECT_FALSE(man->IsBusy());
    // The first pick: five arm steps from rest to the pick pose, the last at (140, -30), then
    // four back to rest, ending at (180, -110).
    ASSERT_GE(arms.size(), 10u);
    EXPECT_EQ(arms[0], std::make_pair(200.0f, -130.0f));  // the step that took the line
    // Each joint turns by 20 degrees a step and stops once it is within 20 of its goal, without
    // closing the rest. Toward (130, -10) the shoulder goes 180, 160, 140 and waits, while the
    // elbow needs five steps from -130 to -30. This is why the pose ends at (140, -30) and not on
    // the goal itself.
    EXPECT_EQ(arms[5], std::make_pair(140.0f, -30.0f));
    EXPECT_EQ(states[5], CGLAnimateMan::kReadyToTake);
    EXPECT_EQ(states[4], CGLAnimateMan::kArmsToPick);
    EXPECT_EQ(arms[9], std::make_pair(180.0f, -110.0f));
    EXPECT_EQ(states[9], CGLAnimateMan::kIdle);
    EXPECT_EQ(states[8], CGLAnimateMan::kArmsBackWithLoad);
    // Three boxes were both picked up and handed over, yet three events are expected, so a load is
    // logged once on its way through the worker and not at both ends.
    const auto arrivals = EventsOfKind("ARRIVE");
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].text, "B1 arrived at here.");
    EXPECT_EQ(arrivals[0].level, "I");
}

// In the first case the elbow sets the count: -130 to -30 takes five steps for the pick, and -110
// to -30 four for the delivery. In the second the shoulder starts at 150, already within 20 of the
// pick's 130, and stays there; the elbow goes -70, -50, -30 in two steps, returns to -50 and needs
// one more step to deliver.
TEST_F(AnimateManTest, ArmsTurnTwentyDegreesAStepWhateverTheStepLength) {
    // The steps of each pose change: those that end still moving toward the pose, and the one that
    // reaches it. The deliver pose is watched with the first load refused, so that the step that
    // reaches the pose ends in it.
    struct Case {
        bool placed;
        int pickSteps;
        std::pair<float, float> pick;
        int deliverSteps;
        std::pair<float, float> deliver;
    } cases[] = {
        {true, 5, {140.0f, -30.0f}, 4, {120.0f, -30.0f}},
        {false, 2, {150.0f, -30.0f}, 1, {150.0f, -30.0f}},  // the defaults' rest (150, -70)
    };
    for (const Case& c : cases) {
        auto* src = AddStation("S", 0.0f, 0.0f);
        auto* dst = AddStation("D", 0.0f, 0.0f);
        dst->refuseNext = true;
        WriteScript("p.dat", "PICKUP,S\nDELIVER,D\n");
        // The two constructors give the two rest poses under test. The default one takes no name
        // or document, so both are set explicitly afterwards for either worker.
        CGLAnimateMan* man = c.placed ? new CGLAnimateMan(0.0f, 0.0f, 0.0f, "M", 0, &doc) : new CGLAnimateMan;
        man->SetDeviceNameEx("M", FALSE);
        man->SetDocument(&doc);
        man->SetDataFileName("p.dat");
        Add(man);
        src->boxes = {AddBox("B", 0.3f)};
        int pickSteps = 0, deliverSteps = 0, previous = 0;
        std::pair<float, float> pick, deliver;
        for (int i = 0; i < 60 && dst->taken.empty(); ++i) {
            // Step lengths of 0.5 and 0.1 alternate, so an arm speed that depended on time would
            // change the step counts expected below.
            man->UpdateStep(i % 2 ? 0.1f : 0.5f, FALSE, nullptr);
            const int state = man->GetMotionState();
            // Counts the steps that end on the way to the pose plus the one that first reaches it.
            // Comparing with the previous state keeps further steps spent waiting in the pose out
            // of the count.
            if (state == CGLAnimateMan::kArmsToPick || (state == CGLAnimateMan::kReadyToTake && previous != state))
                pick = Arms(man), ++pickSteps;
            if (state == CGLAnimateMan::kArmsToDeliver || (state == CGLAnimateMan::kHandingOver && previous != state))
                deliver = Arms(man), ++deliverSteps;
            previous = state;
            src->Offer();
        }
        ASSERT_EQ(dst->taken.size(), 1u) << c.placed;
        EXPECT_EQ(pickSteps, c.pickSteps) << c.placed;
        EXPECT_EQ(pick, c.pick) << c.placed;
        EXPECT_EQ(deliverSteps, c.deliverSteps) << c.placed;
        EXPECT_EQ(deliver, c.deliver) << c.placed;
        man->Reset();
        doc.RemoveElement(src, TRUE);
        doc.RemoveElement(dst, TRUE);
        doc.RemoveElement(man, TRUE);
    }
}

// Stations whose names begin alike show that names are compared whole: a match on the beginning
// alone could take OVREL_SOURCE_BOXES for OVREL_SOURCE_BO and give a shoulder of 130 instead of
// 170. The keyword is case sensitive, a second argument is ignored, and a space after the comma
// counts as part of the name, so " A" finds no station.
TEST_F(AnimateManTest, ScriptLinesTakeTheKeywordAndTheFirstArgumentExactly) {
    AddStation("A", 2.0f, 0.0f);
    AddStation("OVREL_SOURCE_LIDX", 0.0f, 0.0f);
    AddStation("OVREL_SOURCE_BO", 0.0f, 0.0f);
    AddStation("OVREL_SOURCE_BOXES", 0.0f, 0.0f);
    struct Case {
        const char* line;
        bool busy;
        float pickShoulder;  // 0: not a pick
    } cases[] = {
        {"PICKUP,OVREL_SOURCE_LIDX", true, 60.0f},
        {"PICKUP,OVREL_SOURCE_BO", true, 130.0f},
        {"PICKUP,OVREL_SOURCE_BOXES", true, 170.0f},
        {"PICKUP,NOBODY", true, 130.0f},
        {"GOTO,A,B", true, 0.0f},
        {"GOTO", false, 0.0f},
        {"goto,A", false, 0.0f},
        {"GOTO, A", false, 0.0f},
    };
    for (const Case& c : cases) {
        auto* man = AddMan(std::string(c.line) + "\n", "M", "s.dat");
        // A single step reads the single line; busy then tells whether the line was taken up as
        // work that lasts.
        const BOOL answer = man->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(man->IsBusy(), c.busy) << c.line;
        if (c.pickShoulder != 0.0f) {
            EXPECT_FLOAT_EQ(man->GetPickShoulderAngle(), c.pickShoulder) << c.line;
            EXPECT_FLOAT_EQ(man->GetPickElbowAngle(), -10.0f) << c.line;
        }
        if (std::string(c.line) == "GOTO,A,B") {
            EXPECT_EQ(man->GetNextDevice(), doc.FindElementByName("A"));
        }
        if (std::string(c.line) == "goto,A") {
            EXPECT_EQ(answer, 0);  // an unknown keyword ends the step
        }
        if (std::string(c.line) == "PICKUP,NOBODY") {
            // A pickup from an unknown device does not lapse like a GOTO to one: the worker keeps
            // waiting on that line, here checked over twenty more steps.
            for (int i = 0; i < 20; ++i) man->UpdateStep(0.1f, FALSE, nullptr);
            EXPECT_TRUE(man->IsBusy());
        }
        man->Reset();
        doc.RemoveElement(man, TRUE);
    }
}

TEST_F(AnimateManTest, MissingOrHeldScriptsAreReportedEachStepAndTheResetStartsAgain) {
    auto* cv = AddStation("CV1", 5.0f, 0.0f);
    auto* missing = AddWorker<CGLAnimateMan>("LOST");
    missing->SetDataFileName("nowhere.dat");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(missing->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_EQ(missing->GetX(), 0.0f);

    auto* first = AddMan("POWER_OFF,CV1\nPOWER_ON,CV1\n", "FIRST", "shared.dat");
    auto* second = AddWorker<CGLAnimateMan>("SECOND");
    // The leading "./" spells the same file differently, so the check for a script already in use
    // has to compare the files meant and not the text of the names.
    second->SetDataFileName("./shared.dat");
    EXPECT_EQ(first->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(cv->GetPower(), 0);
    EXPECT_EQ(second->UpdateStep(0.1f, FALSE, nullptr), 0);
    EXPECT_FALSE(second->IsScriptOpen());
    EXPECT_EQ(first->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(cv->GetPower(), 1);
    // Running off the end answers 0, the same as a script that cannot be opened, but logs no
    // FILE_OPEN event. The count of four below depends on that: three from LOST and one from
    // SECOND.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first->UpdateStep(0.1f, FALSE, nullptr), 0);  // the end of the script

    const auto errors = EventsOfKind("FILE_OPEN");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].source, "LOST");
    EXPECT_EQ(errors[0].text, " is not specified.");
    EXPECT_EQ(errors[0].level, "E");
    EXPECT_EQ(errors[3].source, "SECOND");

    // The reset closes the script: the next run starts at its first line, and the other worker may
    // now have it.
    first->Reset();
    EXPECT_FALSE(first->IsScriptOpen());
    EXPECT_EQ(second->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(cv->GetPower(), 0);
    second->Reset();
    EXPECT_EQ(first->UpdateStep(0.1f, FALSE, nullptr), 1);
    // The power was already 0, but the check still tells the runs apart: had the worker resumed at
    // its second line, POWER_ON would have set it to 1, and the answer of 1 above shows that a
    // line was read.
    EXPECT_EQ(cv->GetPower(), 0);
    first->Reset();
}

// Reading GOTO links both ways: the worker's next device and the target's previous device. The
// source's link is made by hand in both directions, because the reset must also clear the pointer
// held by the source, or the source would go on offering loads to a worker that is no longer
// picking up.
TEST_F(AnimateManTest, TheResetUnlinksTheSourceAndTheNextDevice) {
    auto* src = AddStation("SRC", 1.0f, 0.0f);
    auto* dst = AddStation("DST", 2.0f, 0.0f);
    auto* man = AddMan("GOTO,DST\n");
    man->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(man->GetNextDevice(), dst);
    EXPECT_EQ(dst->GetPreviousDevice(), man);
    src->SetNextDevice(man);
    man->SetPreviousDevice(src);
    man->Reset();
    EXPECT_EQ(man->GetNextDevice(), nullptr);
    EXPECT_EQ(man->GetPreviousDevice(), nullptr);
    EXPECT_EQ(src->GetNextDevice(), nullptr);
    EXPECT_EQ(man->GetMotionState(), 0);
}

TEST_F(AnimateManTest, TheRecordRoundTripsAndTheLegacyRecordReadsTheSameFields) {
    auto* man = AddWorker<CGLAnimateMan>("R");
    man->SetFigureForm(1);
    man->SetUniformScale(1.5f);
    // The three offsets have different values, so two fields swapped in the record would show up
    // in the comparisons.
    man->SetBoxXPosn(0.1f), man->SetBoxYPosn(0.2f), man->SetBoxZPosn(0.7f);
    man->SetAnimationValue(9);
    CArchive out;
    out.m_bVersionHeader = true;
    man->Serialize(out);
    CArchive expected;
    expected.m_bVersionHeader = true;
    // The qualified call writes the base class part alone; the worker's own fields follow by hand,
    // which pins their order and width in the saved bytes.
    man->CGLElement::Serialize(expected);
    expected << int32_t(1) << int32_t(1) << int32_t(0) << 1.5f << 0.1f << 0.2f << 0.7f << int32_t(9) << 0.0f;
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CGLAnimateMan loaded;
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = true;
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // Saving the loaded worker again and comparing bytes also covers fields that have no getter
    // checked here, including those of the base class.
    CArchive again;
    again.m_bVersionHeader = true;
    loaded.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    CArchive legacy;
    legacy.m_bVersionHeader = false;
    man->CGLElement::Serialize(legacy);
    // The worker's part differs from the current record in its leading number, 2 instead of 1; the
    // figure form is the value after it, so reading the form back as 1 shows that the two were not
    // confused.
    legacy << int32_t(2) << int32_t(1) << int32_t(0) << 1.5f << 0.1f << 0.2f << 0.7f << int32_t(9) << 0.0f;
    CGLAnimateMan old;
    CArchive inLegacy(legacy.GetBuffer());
    // The flag is set by hand on the reading archive and must match the one used for writing, or
    // the base class part would be read in the wrong layout.
    inLegacy.m_bVersionHeader = false;
    old.Serialize(inLegacy);
    EXPECT_TRUE(inLegacy.IsAtEnd());
    EXPECT_EQ(old.GetFigureForm(), 1);
    EXPECT_FLOAT_EQ(old.GetUniformScale(), 1.5f);
    EXPECT_FLOAT_EQ(old.GetBoxXPosn(), 0.1f);
    EXPECT_FLOAT_EQ(old.GetBoxYPosn(), 0.2f);
    EXPECT_FLOAT_EQ(old.GetBoxZPosn(), 0.7f);
    EXPECT_EQ(old.GetAnimationValue(), 9);
}

TEST_F(AnimateManTest, TheDefaultsSectionIsWrittenAndItsScaleReachesOnlyWorkersMadeByClass) {
    ui.SetKeyHeld(UiKey::Control, false);
    // The path is shared by the whole program. It is saved here and put back at the end, along
    // with the Control key, so that later tests do not read or write this scratch file.
    const CString savedPath = GetDefaultParametersPath();
    SetDefaultParametersPath(scratch.file("Vemo.ini").c_str());
    { CGLAnimateMan first; }
    std::ifstream ini(scratch.file("Vemo.ini"));
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // Speed is stored in m/min: 1.1 m/s * 60 = 66. Colour parts are scaled by 255 and cut to whole
    // numbers, so 0.5 becomes 127 and 0.9 becomes 229.
    for (const char* line : {"[AnimateMan]", "Speed=66.000000", "Scale=1.000000", "BoxZPosn=0.500000", "Color_1_Red=127",
                             "Color_1_Green=229", "Color_1_Blue=255", "Color_3_Blue=76"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Replaces the whole file with two changed values. Both constructors pick up BoxZPosn, but the
    // placing constructor keeps its scale at 1.0 where creation by class takes the 2.0.
    std::ofstream(scratch.file("Vemo.ini")) << "[AnimateMan]\nScale=2.0\nBoxZPosn=0.8\n";
    std::unique_ptr<CObject> byClass(RUNTIME_CLASS(CGLAnimateMan)->CreateObject());
    EXPECT_FLOAT_EQ(static_cast<CGLAnimateMan*>(byClass.get())->GetUniformScale(), 2.0f);
    CGLAnimateMan placed(0.0f, 0.0f, 0.0f, "P", 1, nullptr);
    EXPECT_FLOAT_EQ(placed.GetUniformScale(), 1.0f);
    EXPECT_FLOAT_EQ(placed.GetBoxZPosn(), 0.8f);
    ui.SetKeyHeld(UiKey::Control, true);
    SetDefaultParametersPath(savedPath);
}

// The sheet's Y and Z rows are named the other way round from the members: row 4, labelled Y,
// edits BoxZPosn, and row 5, labelled Z, edits BoxYPosn. With 0.2 and 0.7 set, row 4 therefore
// shows 700 mm and row 5 shows 200 mm.
TEST_F(AnimateManTest, TheSheetShowsTheWalkingSpeedInTheDocumentsUnitAndSwapsTheBoxRows) {
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    auto* man = AddWorker<CGLAnimateMan>("S");
    man->SetSpeed(1.5f);
    man->SetBoxYPosn(0.2f), man->SetBoxZPosn(0.7f);
    ASSERT_EQ(man->EditProperties(), 1);
    CGeneralDialog* sheet = man->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Instruction List Man"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Man"));
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, CString("步行速度"));
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 90.0f);  // 1.5 m/s in m/min
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], CString("尺度比例"));
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], CString("货箱位置Y"));
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 700.0f);  // the depth offset, in mm
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[5], CString("货箱位置Z"));
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[5], 200.0f);  // the height offset
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found

    sheet->m_dimensionPage.m_fDimension[4] = 300.0f;
    sheet->m_generalPage.m_fSpeed1 = 60.0f;
    // The new speed is put into both the page's member and the edit control's text, so Apply finds
    // 60 in either place. It comes back as 60 / 60 = 1.0 m/s.
    sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED1, "60");
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    // The 300 mm typed into the Y row lands in the depth offset as 0.3, and the height offset
    // keeps its 0.2, so the swap holds when writing as well as when showing.
    EXPECT_FLOAT_EQ(man->GetBoxZPosn(), 0.3f);
    EXPECT_FLOAT_EQ(man->GetBoxYPosn(), 0.2f);
    EXPECT_FLOAT_EQ(man->GetSpeed(), 1.0f);
}

TEST_F(AnimateManTest, ADataFileNameByMessageMustStayInsideTheModelsFolder) {
    auto* man = AddWorker<CGLAnimateMan>("V");
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {
        {"scripts/man.dat", true}, {"/etc/passwd", false}, {"../man.dat", false},
        {"a\\..\\..\\b.dat", false}, {"C:\\x.dat", false}, {"", false},
    };
    for (const Case& c : cases) {
        // Set again through the direct setter for every case, so a refused name has a known value
        // to leave in place and an earlier accepted one cannot hide a failure.
        man->SetDataFileName("kept.dat");
        CMessageValue value;
        value.SetString(c.name);
        man->SetValueByName("DataFileName", value);
        EXPECT_EQ(man->GetDataFileName(), c.taken ? CString(c.name) : CString("kept.dat")) << c.name;
    }
    // One event for each of the five refused names; the accepted subfolder name logs nothing.
    EXPECT_EQ(EventsOfKind("SYSTEM_MSG").size(), 5u);
    // The parameter list itself (the XML parameter files) is not limited.
    CMessageValue speed;
    ASSERT_TRUE(man->GetValueByName("Speed", speed));
}

TEST_F(AnimateManTest, TheAddWorkerCommandPlacesAnInstructionListMan) {
    FloorClickHost placement;
    doc.SetHost(&placement);
    // The cast gives null if the command places some other class, so the assertion below checks
    // the type as well as that anything was placed.
    auto* man = dynamic_cast<CGLAnimateMan*>(PlaceThroughAddCommand(doc, 32945));
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->GetName(), "INSTRUCTION_LIST_MAN_00001");
    EXPECT_FLOAT_EQ(man->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(man->GetZ(), 3.0f);
    EXPECT_FLOAT_EQ(man->GetSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(man->GetLength(), 1.3f);
    EXPECT_EQ(Arms(man), std::make_pair(200.0f, -130.0f));
    // The document holds a pointer to the local placement host, so the fixture's host has to be
    // back before that object goes out of scope.
    doc.SetHost(&host);
}

} // namespace
