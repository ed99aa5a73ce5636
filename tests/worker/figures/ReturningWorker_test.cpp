// The returning worker: its arm rates, the cycle from home to a source, to the load's target and
// home again, offers while it walks home, refused loads, the reset, its record, sheet and
// parameters, and its place in the shared creation counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/GLElementParamProperty.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan3.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A device of the model at a point: it offers its boxes (their parent) and takes loads.
class Spot : public CGLElement {
public:
    // The entry space of 5.0 is well above the 0.5 length of the boxes these tests make, so a
    // worker with a load finds no lack of room here.
    Spot(const char* name, float x, float z) {
        SetDeviceNameEx(name, FALSE);
        SetPosition(x, 0.0f, z);
        m_fEntrySpace = 5.0f;
    }
    bool IsSteppable() override { return false; }
    BOOL AcceptLoad(CGLElement* load) override {
        taken.push_back(load);
        return 1;
    }
    // Asks for room before it hands over. The room query is also what calls the worker, so it has
    // to come first even while the answer is 0. The index advances only when the load is taken, so
    // a refused box is offered again on the next step. With a box of 0.5 and a room of 0 the
    // comparison fails and AcceptLoad is not called.
    void Offer(CGLElement* worker) {
        if (next >= boxes.size()) return;
        CGLElement* box = boxes[next];
        if (box->GetLength() < worker->GetEntrySpace(this, box) && worker->AcceptLoad(box)) ++next;
    }
    std::vector<CGLElement*> boxes, taken;
    size_t next = 0;
};

class ReturningWorkerTest : public WorkerRunFixture {
protected:
    // The counters outlive a single test, so they are set back here; the tests that expect names
    // ending in 00001 depend on it.
    void SetUp() override {
        WorkerRunFixture::SetUp();
        ResetInstanceCounters();
    }
    CGLAnimateMan3* AddMan(float x, float z, float heading) {
        auto* man = AddWorker<CGLAnimateMan3>("R1", x, z, heading);
        return man;
    }
    Spot* AddSpot(const char* name, float x, float z) { return Add(new Spot(name, x, z)); }
    // Makes a load that its source can offer. The parent is set through the base class, and the
    // box is also entered in the source's own list, because Offer reads that list while the worker
    // looks at the parent.
    CGLBox* AddBox(Spot* source, const char* name, const char* destination) {
        auto* box = AddLoad<CGLBox>(name);
        box->SetLength(0.5f);
        box->SetDestination(destination);
        box->CGLElement::SetParent(source);
        source->boxes.push_back(box);
        return box;
    }
    // Each round offers, steps and then tests the condition, so the condition is first looked at
    // after one step. The result is the 1-based step, or 0 when the limit runs out, which is why
    // callers assert a value above 0. The default limit covers 4000 x 0.05 = 200 s. A null source
    // means that nothing is offered, and a condition that stays false runs exactly the limit.
    template <class Done>
    int RunUntil(CGLAnimateMan3* man, Spot* source, Done done, float dt = 0.05f, int limit = 4000) {
        for (int step = 1; step <= limit; ++step) {
            if (source) source->Offer(man);
            man->UpdateStep(dt, FALSE, nullptr);
            if (done()) return step;
        }
        return 0;
    }
};

TEST_F(ReturningWorkerTest, ArmRatesFollowTheTimesWhenTheSheetIsApplied) {
    auto* man = AddMan(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -60.0f);
    EXPECT_FLOAT_EQ(man->GetPickElbowRate(), 40.0f);
    EXPECT_FLOAT_EQ(man->GetUniformScale(), 0.63f);
    man->SetPickTime(0.5f);
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -60.0f);  // the setter stores the time only
    ASSERT_EQ(man->EditProperties(), 1);
    CGeneralDialog* sheet = man->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Man3"));
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], CString("货箱位置Y"));
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 800.0f);  // the height offset, in mm
    // Applying the sheet is what turns the stored time into rates. Halving the pick time from 1.0
    // to 0.5 doubles both: -60 becomes -120 and 40 becomes 80.
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -120.0f);
    EXPECT_FLOAT_EQ(man->GetPickElbowRate(), 80.0f);

    // From rest to the pick pose in 0.25 s.
    Spot* source = AddSpot("SRC", 0.0f, 0.0f);  // the worker stands at its exit point
    // A null load is enough to call the worker: the query itself starts the pick.
    man->GetEntrySpace(source, nullptr);
    man->UpdateStep(0.05f, FALSE, nullptr);  // arrives at once
    // The count starts at 1 because the arrival step above belongs to the 0.25 s: 5 x 0.05. The
    // bound of 50 ends the loop if the pose is never reached.
    int steps = 1;
    while (man->GetMotionState() != CGLAnimateMan3::kReadyToTake && steps < 50) {
        man->UpdateStep(0.05f, FALSE, nullptr);
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_FLOAT_EQ(man->GetShoulderAngle(), 130.0f);
    EXPECT_FLOAT_EQ(man->GetElbowAngle(), -20.0f);
}

TEST_F(ReturningWorkerTest, AfterADeliveryTheWorkerWalksHomeAndFacesAsBefore) {
    auto* man = AddMan(0.0f, 0.0f, 30.0f);
    Spot* source = AddSpot("SRC", 3.0f, 0.0f);
    Spot* target = AddSpot("DST", 0.0f, 4.0f);
    auto* box = AddBox(source, "BOX1", "DST");
    ASSERT_GT(RunUntil(man, source, [&] { return !target->taken.empty(); }), 0);
    EXPECT_EQ(target->taken, std::vector<CGLElement*>{box});
    EXPECT_FALSE(man->IsHomeUnset());
    // The home heading is taken together with the home point at the first offer, before the walk
    // turns the worker.
    EXPECT_FLOAT_EQ(man->GetHomeHeading(), 30.0f);
    // The walk home is awaited first, so that the idle state found next is the end of that walk
    // and not an earlier one.
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan3::kWalkHome; }), 0);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan3::kIdle; }), 0);
    // A float comparison with 0 leaves practically no tolerance, so the worker has to land on the
    // home point itself; stopping within a step's length of it would fail.
    EXPECT_FLOAT_EQ(man->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(man->GetZ(), 0.0f);
    EXPECT_FLOAT_EQ(man->GetYRotation(), 30.0f);
}

TEST_F(ReturningWorkerTest, AnOfferWhileWalkingHomeStartsANewPickAtOnce) {
    auto* man = AddMan(0.0f, 0.0f, 0.0f);
    Spot* source = AddSpot("SRC", 3.0f, 0.0f);
    Spot* target = AddSpot("DST", 0.0f, 4.0f);
    AddBox(source, "BOX1", "DST");
    ASSERT_GT(RunUntil(man, source, [&] { return man->GetMotionState() == CGLAnimateMan3::kWalkHome; }), 0);
    // One more step on the way home, so that the position kept below is one the worker passes
    // through while walking.
    man->UpdateStep(0.05f, FALSE, nullptr);
    const float x = man->GetX(), z = man->GetZ();
    auto* second = AddBox(source, "BOX2", "DST");
    // The answer is 0 because the worker is still away from the source, yet the same call has
    // already switched it to the new walk. The position checks show that the switch itself moves
    // nothing.
    EXPECT_FLOAT_EQ(man->GetEntrySpace(source, second), 0.0f);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan3::kWalkToSource);
    EXPECT_FLOAT_EQ(man->GetX(), x);  // from where it is
    EXPECT_FLOAT_EQ(man->GetZ(), z);
    // The source's index already stands behind BOX1, so the offers go on with BOX2 and the target
    // ends with two loads.
    ASSERT_GT(RunUntil(man, source, [&] { return target->taken.size() == 2; }), 0);
}

TEST_F(ReturningWorkerTest, ALoadNotHeldByThePickSourceIsRefused) {
    auto* man = AddMan(0.0f, 0.0f, 0.0f);
    // Worker and both devices share one point, so distance cannot explain a refusal; only the
    // identity of the source is left.
    Spot* source = AddSpot("SRC", 0.0f, 0.0f);
    Spot* other = AddSpot("OTHER", 0.0f, 0.0f);
    auto* box = AddBox(other, "BOX1", "");
    man->GetEntrySpace(source, box);
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan3::kReadyToTake; }), 0);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(other, box), 0.0f);
    // AcceptLoad is given no sender, so the worker judges by the load's parent, which is still the
    // other device. The refusal leaves it ready, as the room for the true source on the next line
    // shows.
    EXPECT_EQ(man->AcceptLoad(box), 0);
    EXPECT_GT(man->GetEntrySpace(source, box), 0.0f);
    // Changing the parent alone turns the refusal into an acceptance.
    box->CGLElement::SetParent(source);
    EXPECT_EQ(man->AcceptLoad(box), 1);
    // No destination and nothing connected after it: it keeps the load in state 7.
    ASSERT_GT(RunUntil(man, nullptr, [&] { return man->GetMotionState() == CGLAnimateMan3::kPrepareDelivery; }), 0);
    // The condition never holds, so this runs all 20 steps, 1 s, to show that the state lasts.
    RunUntil(man, nullptr, [] { return false; }, 0.05f, 20);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan3::kPrepareDelivery);
    EXPECT_EQ(man->GetLoad(), box);
    // Dropping the reference to the carried load must also end the delivery; otherwise the worker
    // would go on with a load it no longer has.
    man->RemoveReference(box);
    EXPECT_EQ(man->GetLoad(), nullptr);
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan3::kIdle);
}

TEST_F(ReturningWorkerTest, TheResetPutsTheWorkerHomeOnlyAfterAnOffer) {
    auto* man = AddMan(1.0f, 2.0f, 45.0f);
    // Moved away from the creation point at x = 1.0, so that the two resets below can tell that
    // point from the place where the offer is received.
    man->SetX(1.5f);
    EXPECT_EQ(man->Reset(), 1);
    EXPECT_FLOAT_EQ(man->GetX(), 1.5f);  // no home taken: it stays where it stands
    Spot* source = AddSpot("SRC", 4.0f, 2.0f);
    // The offer takes the home point where the worker stands now, x = 1.5 and z = 2.0. The second
    // reset brings it back there and clears the home point again.
    man->GetEntrySpace(source, nullptr);
    RunUntil(man, nullptr, [] { return false; }, 0.05f, 10);
    EXPECT_NE(man->GetX(), 1.5f);
    EXPECT_EQ(man->Reset(), 1);
    EXPECT_FLOAT_EQ(man->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(man->GetZ(), 2.0f);
    EXPECT_TRUE(man->IsHomeUnset());
    EXPECT_EQ(man->GetMotionState(), CGLAnimateMan3::kIdle);
}

TEST_F(ReturningWorkerTest, TheRecordRoundTripsWithoutTheHomePoint) {
    auto* man = AddMan(1.0f, 0.0f, 0.0f);
    man->SetFigureForm(2);
    man->SetBoxZPosn(0.4f);
    man->SetPickTime(0.5f);
    EXPECT_FLOAT_EQ(man->GetEntrySpace(nullptr, nullptr), 0.0f);  // takes a home point, no offer
    EXPECT_FALSE(man->IsHomeUnset());
    CArchive out;
    out.m_bVersionHeader = true;
    man->Serialize(out);
    CArchive expected;
    expected.m_bVersionHeader = true;
    man->CGLElement::Serialize(expected);
    // Ten values of four bytes each follow the element part. The test compares only this beginning
    // of the record; the pick time of 0.5 is not among these values and is checked through the
    // copy instead.
    expected << int32_t(2) << int32_t(2) << int32_t(0) << 0.63f << -0.2f << 0.8f << 0.4f << 0.0f << 0.0f << int32_t(0);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CGLAnimateMan3 back;
    CArchive in(bytes);
    in.m_bVersionHeader = true;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetFigureForm(), 2);
    EXPECT_FLOAT_EQ(back.GetBoxZPosn(), 0.4f);
    EXPECT_FLOAT_EQ(back.GetPickTime(), 0.5f);
    EXPECT_TRUE(back.IsHomeUnset());
    CArchive again;
    again.m_bVersionHeader = true;
    back.Serialize(again);
    // The first worker had a home point and the copy has none, yet both write the same bytes, so
    // the home point leaves no trace in the record.
    EXPECT_EQ(again.TakeBuffer(), bytes);
    const std::vector<uint8_t> prefix = expected.TakeBuffer();
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), bytes.begin()));
}

TEST_F(ReturningWorkerTest, ParametersAndTheSharedCreationCounter) {
    auto* man = AddMan(0.0f, 0.0f, 0.0f);
    CPtrList list;
    man->BuildParameterList(&list);
    std::vector<CString> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    // The range of the last eight names needs at least eight entries, so the test stops here if
    // there are fewer.
    ASSERT_GE(names.size(), 8u);
    EXPECT_EQ(std::vector<CString>(names.end() - 8, names.end()),
              (std::vector<CString>{"ManForm", "Speed", "Scale", "BoxXPosn", "BoxYPosn", "BoxZPosn", "PickUpTime",
                                    "DeliverTime"}));
    EXPECT_NE(std::find(names.begin(), names.end(), CString("Length")), names.end());  // the sizes stay
    DeleteParameterList(&list);

    CGLAnimateMan animated;
    // The three initialisers run from left to right, which fixes the numbers 1, 2 and 3. The
    // prefix depends on the class while the number goes on across both classes. Workers built
    // directly, such as the two prototypes, do not use up a number.
    std::unique_ptr<CGLElement> a(animated.CreateInstance()), b(man->CreateInstance()), c(animated.CreateInstance());
    EXPECT_EQ(a->GetName(), "MAN_00001");
    EXPECT_EQ(b->GetName(), "MAN3_00002");
    EXPECT_EQ(c->GetName(), "MAN_00003");
    EXPECT_FLOAT_EQ(b->GetUniformScale(), 0.63f);
}

TEST_F(ReturningWorkerTest, TheDeviceMenuPlacesAReturningWorker) {
    FloorClickHost placement;
    doc.SetHost(&placement);
    auto* man = dynamic_cast<CGLAnimateMan3*>(PlaceThroughAddCommand(doc, 33041));
    // The usual host goes back before the assertion, because a failed ASSERT leaves the test at
    // once and the document would keep a pointer to a local object.
    doc.SetHost(&host);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->GetName(), "MAN3_00001");
    EXPECT_TRUE(man->IsWorker());
}

TEST_F(ReturningWorkerTest, TheSelectionCommandsChangeSpeedAndTimesOfSelectedWorkers) {
    auto* man = AddMan(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(doc.SelectElement(man));
    // Each row pairs a command's id with the getter that must show the new value, so an id that
    // reaches the wrong field fails. The value before the change is checked too, which pins the
    // defaults 1.1, 1.0 and 1.0.
    const struct {
        int stringId;
        float before, value;
        float (CGLAnimateMan3::*get)();
    } cases[] = {
        {11546, 1.1f, 0.8f, &CGLAnimateMan3::GetSpeed},
        {11592, 1.0f, 2.0f, &CGLAnimateMan3::GetPickTime},
        {11593, 1.0f, 0.5f, &CGLAnimateMan3::GetDeliverTime},
    };
    for (const auto& c : cases) {
        float value = 0.0f;
        ASSERT_TRUE(doc.GetSelectedParameter(c.stringId, value)) << c.stringId;
        EXPECT_FLOAT_EQ(value, c.before) << c.stringId;
        doc.SetSelectedParameter(c.stringId, c.value);
        EXPECT_FLOAT_EQ((man->*c.get)(), c.value) << c.stringId;
    }
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -60.0f);  // the times alone: the sheet recomputes the rates
}

} // namespace
