// "DELIVER_INSERT" and "UNLOAD_INSERT": the worker walks to the point beside a straight conveyor
// nearest to it and inserts its loads there when the gap between the conveyor's loads is wide
// enough.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// The tests share one geometry: the conveyor's axis lies on z 0 and runs along x, so a worker's x
// gives its position along the conveyor and the sign of its z the side it stands on.
class InsertDeliveryTest : public WorkerRunFixture {
protected:
    // A straight conveyor of 4 m centred at (2, 0, 0): it runs from x 0 to x 4.
    CGLConveyer* AddConveyor(const char* name = "C1") {
        auto* c = new CGLConveyer(2.0f, 0.0f, 0.0f, name, ++number, &doc);
        c->SetLength(4.0f);
        doc.AddElement(c, TRUE);
        return c;
    }
    // The width is the size that matters here, since it is what an insertion compares with the
    // gap; the length is the same for every box.
    CGLBox* AddBox(const char* name, float width) {
        auto* box = AddLoad<CGLBox>(name, name);
        box->SetLength(0.5f);
        box->SetWidth(width);
        return box;
    }
};

TEST_F(InsertDeliveryTest, TheWorkerStandsBesideTheConveyorAtTheNearestPoint) {
    CGLConveyer* conveyor = AddConveyor();
    float ex = 0, ey = 0, ez = 0, xx = 0, xy = 0, xz = 0;
    // Despite its name this call yields the entry end at x 0 and not the middle at x 2. The two
    // asserts secure this, because the expected positions below are measured from these ends.
    conveyor->GetCenterPosition(&ex, &ey, &ez);
    conveyor->GetExitPosition(&xx, &xy, &xz);
    ASSERT_NEAR(ex, 0.0f, 1e-4);
    ASSERT_NEAR(xx, 4.0f, 1e-4);
    struct Case {
        float x, z;
        int side;
        double position;
        float footX;  // where the worker reaches the conveyor
    };
    // Worked through for the first row: the foot F of the worker at (3, 1.5) is (3, 0), 1 m from
    // the exit end Q2 at x 4, so the position is 4 - 1 = 3. In the last row F is 0.5 m from the
    // entry end Q1, which is the position itself.
    const Case cases[] = {
        {3.0f, 1.5f, 1, 3.0, 3.0f},    // nearer the exit: length - |F - Q2|
        {3.0f, -1.5f, -1, 3.0, 3.0f},  // the other side
        {0.5f, 1.0f, 1, 0.5, 0.5f},    // nearer the entry: |F - Q1|
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        auto* w = AddWorker("W", c.x, c.z);
        w->m_strCommand = "DELIVER_INSERT";
        EXPECT_EQ(CGLInstructionListMan::SideOfLine({c.x, c.z}, {ex, ez}, {xx, xz}), c.side);
        w->ComputeInsertStand(conveyor, CString());
        EXPECT_NEAR(w->m_dInsertPosition, c.position, 1e-5);
        EXPECT_EQ(w->m_nState, 2);
        // Half the worker's width plus the clearance out from the conveyor's axis, on its side.
        const double out = w->GetWidth() * 0.5 + 0.2 * w->GetScaleX();
        EXPECT_NEAR(w->GetGotoAction().GetTargetX(), c.footX, 1e-4);
        // The walk ends beside the conveyor, on the worker's own side, while the point it reaches
        // for, checked next, lies on the axis at z 0.
        EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), c.side * out, 1e-4);
        EXPECT_NEAR(w->m_fTargetX, c.footX, 1e-4);
        EXPECT_NEAR(w->m_fTargetZ, 0.0f, 1e-4);
        doc.RemoveElement(w, TRUE);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InsertDeliveryTest, BeyondTheExitEndTheLoadGoesInAtTheFarEnd) {
    CGLConveyer* conveyor = AddConveyor();
    // At z 0 the worker stands on the extended axis itself, on neither side of it. The foot at x 6
    // lies beyond the end in both rounds, so the position is limited to the length of 4.
    for (float z : {0.0f, 0.5f}) {
        SCOPED_TRACE(z);
        auto* w = AddWorker("W", 6.0f, z);
        w->ComputeInsertStand(conveyor, CString());
        EXPECT_NEAR(w->m_dInsertPosition, 4.0, 1e-5);
        EXPECT_EQ(w->m_nState, 2);
        doc.RemoveElement(w, TRUE);
    }
    // Beyond the entry end: at the start.
    auto* w = AddWorker("W", -2.0f, 0.3f);
    w->ComputeInsertStand(conveyor, CString());
    EXPECT_NEAR(w->m_dInsertPosition, 0.0, 1e-5);
}

TEST_F(InsertDeliveryTest, TheInputNameIsTheSecondPartOfTheDeviceArgument) {
    AddConveyor();
    // Both parts may be variables.
    for (const char* device : {"C1.IN2", "@dev.@input"}) {
        SCOPED_TRACE(device);
        auto* w = AddWorker("W", 3.0f, 1.5f);
        w->GetParameters().SetString("@dev", "C1");
        w->GetParameters().SetString("@input", "IN2");
        CMessage* instruction = Queue(w, "DELIVER_INSERT", {{"Device", device}});
        w->m_strCommand = "DELIVER_INSERT";
        int started = 0;
        EXPECT_EQ(w->HandleInsertDelivery(instruction, &started), 0);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(w->m_strTargetName, "C1");
        EXPECT_NEAR(w->m_dInsertPosition, 3.0, 1e-5);
        // The walk names its target and ends in the delivery posture.
        EXPECT_EQ(w->m_strWalkTargetText, "INPUT|IN2");
        EXPECT_EQ(w->m_fArmTargetA, w->m_fArmAngle[4]);
        EXPECT_EQ(w->m_fArmTargetB, w->m_fArmAngle[5]);
        doc.RemoveElement(w, TRUE);
    }
}

// A straight conveyor whose input IN2 stands apart from its plain position.
class ConveyorWithInput : public CGLConveyer {
public:
    using CGLConveyer::CGLConveyer;
    // The three coordinates of IN2 differ from the plain position (2, 0, 0), which makes it
    // visible which of them a result was taken from. Other names fall through to the normal
    // conveyor.
    void GetPositionAt(CString input, float* x, float* y, float* z) override {
        if (input == "IN2") *x = 1.0f, *y = 0.8f, *z = 0.5f;
        else CGLConveyer::GetPositionAt(input, x, y, z);
    }
};

TEST_F(InsertDeliveryTest, TheNamedInputGivesTheHeightAndBeyondTheEntryTheReachPoint) {
    auto* conveyor = new ConveyorWithInput(2.0f, 0.0f, 0.0f, "C1", ++number, &doc);
    conveyor->SetLength(4.0f);
    doc.AddElement(conveyor, TRUE);
    struct Case {
        const char* input;
        float x, z;             // the worker
        float reachX, reachY, reachZ;
    };
    // Beside the conveyor just the height 0.8 comes from the input, while x and z remain those of
    // the foot. Beyond the entry there is no foot on the conveyor, and the whole point is taken
    // over.
    const Case cases[] = {
        {"IN2", 3.0f, 1.5f, 3.0f, 0.8f, 0.0f},   // beside: the foot, at the input's height
        {"IN2", -2.0f, 0.3f, 1.0f, 0.8f, 0.5f},  // beyond the entry: the input's own point
        {"", -2.0f, 0.3f, 2.0f, 0.0f, 0.0f},     // no input: the plain position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.x));
        auto* w = AddWorker("W", c.x, c.z);
        w->m_strCommand = "DELIVER_INSERT";
        w->ComputeInsertStand(conveyor, c.input);
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_NEAR(w->m_fTargetX, c.reachX, 1e-4);
        EXPECT_NEAR(w->m_fTargetY, c.reachY, 1e-4);
        EXPECT_NEAR(w->m_fTargetZ, c.reachZ, 1e-4);
        doc.RemoveElement(w, TRUE);
    }
}

TEST_F(InsertDeliveryTest, ATargetThatIsNoStraightConveyorIsReportedAndTheWalkStillStarts) {
    struct Case {
        const char* what;
        CGLElement* target;
        bool straight;
    };
    const Case cases[] = {
        {"straight conveyor", AddConveyor("STRAIGHT"), true},
        {"left turn conveyor", Add(new CGLLeftTurnConveyer(2.0f, 0.0f, 0.0f, "LEFT", ++number, &doc)), false},
        {"right turn conveyor", Add(new CGLRightTurnConveyer(2.0f, 0.0f, 0.0f, "RIGHT", ++number, &doc)), false},
        {"curve conveyor", Add(new CGLLeftTurnCurveConveyer), false},
        {"turn curve conveyor", Add(new CGLTurnCurveConveyer(2.0f, 0.0f, 0.0f, "CURVE", ++number, &doc, 1)), false},
        {"older right curve", Add(new CGLRightTurnCurveConveyer), false},
        {"worker", AddWorker("NOT_A_CONVEYOR", 0.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Message boxes add up over the test, so they are cleared for each target; otherwise the
        // count of one below would include earlier reports.
        boxes.clear();
        auto* w = AddWorker("W", 3.0f, 1.5f);
        w->m_strCommand = "DELIVER_INSERT";
        w->ComputeInsertStand(c.target, CString());
        if (c.straight) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            // The text says that the command does not support devices other than straight
            // conveyors.
            EXPECT_NE(boxes[0].find("命令(DELIVER_INSERT)不支持直线传送带以外的设备。"), std::string::npos) << boxes[0];
        }
        // The report does not stop the instruction: state 2, the walk, is reached for the
        // unsupported targets as well.
        EXPECT_EQ(w->m_nState, 2);
        doc.RemoveElement(w, TRUE);
    }
}

TEST_F(InsertDeliveryTest, AHeldLoadFitsAGapAsWideAsItselfAStackedLoadNeedsMore) {
    // An empty conveyor of 4 m offers its whole length as the gap.
    struct Case {
        const char* what;
        bool inHand;
        float width;
        bool inserted;
    };
    // The gap is 4.0. A held load passes when its width is at most the gap, a stacked one when it
    // is strictly narrower, so the width 4.0 separates the two rules.
    const Case cases[] = {
        {"held, narrower", true, 3.9f, true},      {"held, as wide", true, 4.0f, true},
        {"held, wider", true, 4.1f, false},        {"stacked, narrower", false, 3.9f, true},
        {"stacked, as wide", false, 4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new conveyor for each case, since a box inserted before would narrow the gap that the
        // next assert expects to be 4.
        CGLConveyer* conveyor = AddConveyor();
        auto* w = AddWorker("W", 2.0f, 1.0f);
        CGLBox* box = AddBox("B", c.width);
        ASSERT_FLOAT_EQ(conveyor->GetHandOverOffset(w, box, 2.0f), 4.0f);
        if (c.inHand) {
            w->TakeIntoHand(box, 1);
        } else {
            box->SetParent(w);
            w->GetChildList()->AddTail(box);
            w->m_fStackHeight = box->GetHeight();
        }
        w->m_strCommand = "DELIVER_INSERT";
        w->m_pTargetDevice = conveyor;
        w->m_strTargetName = conveyor->GetName();
        // Normally worked out with the standing point; here it is set by hand because the walk is
        // left out. Measured from the entry at x 0 it puts the box at x 2.
        w->m_dInsertPosition = 2.0;
        w->m_nState = 4;
        float remaining = 0.1f;
        EXPECT_EQ(w->RunCompletionStep(remaining), c.inserted ? 6 : 5);
        EXPECT_EQ(box->GetParent() == conveyor, c.inserted);
        EXPECT_EQ(w->m_nState, c.inserted ? 5 : 4);
        if (c.inserted) {
            EXPECT_NEAR(box->GetX(), 2.0f, 1e-4);
            EXPECT_EQ(w->GetLoad(), nullptr);
            EXPECT_TRUE(w->GetChildList()->IsEmpty());
            EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.0f);
        } else {
            w->SetLoad(nullptr);
            w->GetChildList()->RemoveAll();
        }
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(conveyor, TRUE);
    }
}

TEST_F(InsertDeliveryTest, AQueuedInsertionWalksBesideTheConveyorAndPutsTheHeldLoadThere) {
    for (const char* keyword : {"DELIVER_INSERT", "UNLOAD_INSERT_WITH_TIME_LOG"}) {
        SCOPED_TRACE(keyword);
        CGLConveyer* conveyor = AddConveyor();
        // The worker starts at x 3, within the conveyor's length, so the nearest point is straight
        // ahead: it has to arrive with x still 3 and insert the box at that same x.
        auto* w = AddWorker("W", 3.0f, 3.0f);
        CGLBox* box = AddBox("BOX", 0.5f);
        w->TakeIntoHand(box, 1);
        Queue(w, keyword, {{"Device", "C1"}, {"Time", "0.5"}});
        float t = 0.0f;
        // Runs until the hand, the current command and the queue are all empty, so the time log
        // and the given time are covered too. The limit of 30 ends a run that gets stuck, and the
        // check after the loop tells that from a finished one. The step of 1/16 adds up without
        // rounding.
        for (; t < 30.0f && (w->GetLoad() || !w->m_strCommand.IsEmpty() || !w->GetInstructions().IsEmpty());
             t += 0.0625f)
            w->UpdateStep(0.0625f, FALSE, nullptr);
        EXPECT_LT(t, 30.0f);
        EXPECT_EQ(box->GetParent(), conveyor);
        EXPECT_EQ(w->GetLoad(), nullptr);
        EXPECT_NEAR(w->GetX(), 3.0f, 1e-3);
        EXPECT_NEAR(box->GetX(), 3.0f, 1e-3);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(conveyor, TRUE);
    }
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
