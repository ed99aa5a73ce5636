// The merge conveyor's device messages and values, its property sheet run without a window, its
// context menus, and the editing hooks: feeders attached by the picked part, disconnecting,
// alignment by a connection point, resizing and connecting through a new straight conveyor.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "devices/conveyors/GatewayTestSupport.h"
#include "MergeTestSupport.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/MessageValue.h"
#include "core/undo/UndoManager.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Fixture for the sheet and editing tests. The unit codes set here make the sheet work in
// millimetres while the merge itself keeps metres, so a sensor at -0.2 shows as -200 and a typed
// width of 400 is stored as 0.4. Angles are not converted.
class MergeSheetTest : public MergeTest {
protected:
    MergeSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
    // The message boxes shown since the last call.
    std::vector<CString> Boxes() {
        // The host keeps every box it was asked to show, so this copies only those from the
        // remembered index on and then moves the index to the end. Calling it and dropping the
        // result marks the boxes so far as seen.
        std::vector<CString> texts;
        const auto& boxes = m_host.MessageBoxes();
        for (size_t i = m_nSeenBoxes; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
        m_nSeenBoxes = boxes.size();
        return texts;
    }
    size_t m_nSeenBoxes = 0;
};

// One load is put on each of the three lines, so a count that looked at the main line alone would
// answer 1 instead of 3.
TEST_F(MergeSheetTest, ValuesAndSchemasCountEveryLine) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    TestGateway gateway;
    m->AddNamedLink1(&gateway);
    Offer(m, nullptr, "A");
    Offer(m, Feeder(m, CGLMergeConveyer::kBranchLine), "B");
    Offer(m, Feeder(m, CGLMergeConveyer::kBranch2Line), "C");
    // The answer does not come back as a return value: the merge sends it through its named link,
    // and the gateway appends it to its received messages. The last entry is therefore the answer
    // to the question just asked.
    auto ask = [&](const char* name) {
        auto msg = Message("GetValue");
        msg->SetVariable(name);
        m->ReceiveMessage(std::move(msg));
        return gateway.received.back()->GetValueObject(name);
    };
    EXPECT_EQ(ask("EntrySpace")->GetTypeName(), "FLOAT");
    EXPECT_FLOAT_EQ(float(ask("EntrySpace")->GetFloat()), 0.0f);
    // The answer carries the count as FLOAT, whereas the read schema further down lists ChildCount
    // as INTEGER.
    EXPECT_EQ(ask("ChildCount")->GetTypeName(), "FLOAT");
    EXPECT_FLOAT_EQ(float(ask("ChildCount")->GetFloat()), 3.0f);
    EXPECT_EQ(gateway.received.back()->GetCommand(), "Answer(GetValue)");
    int count = 0;
    // The count is the number of name and type pairs, not of comma-separated words: four words
    // here give 2, and the eight words of the read schema give 4.
    EXPECT_EQ(m->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m->GetReadValueSchema(&count), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(count, 4);
    // Settable through the parameter rows only.
    CMessageValue speed;
    speed.SetFloat(1.5f);
    EXPECT_EQ(m->SetValueByName("Speed", speed), 1);
    EXPECT_FLOAT_EQ(m->GetSpeed(), 1.5f);
    EXPECT_EQ(m->SetValueByName("ChildCount", speed), 0);
    // The gateway is a local of this test, so the link is taken off before it goes out of scope
    // and the merge is left with a pointer to nothing.
    m->RemoveNamedLink1("GATEWAY_1");
}

TEST_F(MergeSheetTest, AddBoxSubscriptionsAndReset) {
    CGLMergeConveyer* m = AddMerge();
    TestGateway gateway;
    m->AddNamedLink1(&gateway);
    // Only a ConditionChange subscription is stored. The second message, with another event name,
    // is dropped without an entry, which is why the list holds one and not two.
    auto subscribe = Message("SetReportEvent");
    subscribe->SetReportEventName("ConditionChange");
    subscribe->SetVariable("ChildCount");
    m->ReceiveMessage(std::move(subscribe));
    auto ignored = Message("SetReportEvent");
    ignored->SetReportEventName("SomethingElse");
    m->ReceiveMessage(std::move(ignored));
    ASSERT_EQ(m->GetReportEvents().GetCount(), 1);
    m->ReceiveMessage(Message("AddBox"));
    ASSERT_EQ(m->Line(0).GetCount(), 1);
    // Taking the box changes ChildCount from 0 to 1, and that change sends the one report.
    // Subscribing sends nothing by itself, or there would be two messages here.
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(gateway.received[0]->GetCommand(), "ReportEvent");
    // A full main line refuses the next box, which goes at the end of the tick.
    m->ReceiveMessage(Message("AddPallet"));
    EXPECT_EQ(m->Line(0).GetCount(), 1);
    // Reset empties both message lists and leaves the loads and the queue alone.
    m->GetSecondMessages().AddTail(Message("X").release());
    EXPECT_EQ(m->Reset(), 1);
    EXPECT_TRUE(m->GetReportEvents().IsEmpty());
    EXPECT_TRUE(m->GetSecondMessages().IsEmpty());
    EXPECT_EQ(m->Line(0).GetCount(), 1);
    m->RemoveNamedLink1("GATEWAY_1");
}

// Rows are found by their slot, and the slots depend on the layout. The triple form has an extra
// row for the left branch's length in slot 6, which pushes the angle to slot 7; with a single
// branch the angle is in slot 6. Code that reads or writes a slot must therefore know the layout
// first.
TEST_F(MergeSheetTest, TheSheetShowsTheRowsOfEachLayout) {
    CGLMergeConveyer* triple = AddMerge(CGLMergeConveyer::kTriple);
    ASSERT_EQ(triple->EditProperties(), 1);
    CGeneralDialog* sheet = triple->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "LRMerge Conveyer");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "到分合点的长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[6], "支线的长度(左)");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[7], "角度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[14], "支线(左)传感器位置");
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[7], 90.0f);  // no unit
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[14], -200.0f);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "合流优先度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[3], "支线1");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[4], "支线2");
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[4][0], 0.9f);
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    triple->DestroyProperties();

    CGLMergeConveyer* right = AddMerge();
    ASSERT_EQ(right->EditProperties(), 1);
    sheet = right->GetPropertySheet();
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[6], "角度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[12], "支线传感器位置");
    EXPECT_FALSE(sheet->m_colorFormPage.m_bColorShown[4]);
    // Asking for the properties while the sheet is open succeeds again and keeps the same sheet
    // object, so pointers to it stay valid until the sheet is closed.
    EXPECT_EQ(right->EditProperties(), 1);
    EXPECT_EQ(right->GetPropertySheet(), sheet);
    right->DestroyProperties();
}

// The angle is brought into 1 to 90 without a message: -30 becomes 1 and 95 becomes 90. A sensor
// typed beyond its line's stop position is pulled back to it, with a message: a stop at -100 mm
// and a sensor at 0 end with the sensor at -0.1 m.
TEST_F(MergeSheetTest, ConfirmingCorrectsAngleSensorsAndSectionForm) {
    struct Case {
        int layout;
        float angle;        // as typed
        float mainStop, mainSensor, leftStop, leftSensor;  // mm as typed
        float width;        // mm
        int form3;
        // The left sensor is checked for the triple layout only; in the rows with a single branch
        // its value is just a filler.
        float expectAngle, expectMainSensor, expectLeftSensor;
        std::vector<CString> messages;
    } cases[] = {
        {1, -30.0f, 0.0f, -200.0f, 0.0f, -200.0f, 400.0f, 0, 1.0f, -0.2f, -0.2f, {}},
        {1, 95.0f, -100.0f, 0.0f, 0.0f, -200.0f, 400.0f, 0, 90.0f, -0.1f, -0.2f,
         {"主线传送带停止位置 >= 主线传感器的位置"}},
        {3, 60.0f, 0.0f, -200.0f, -300.0f, -100.0f, 400.0f, 0, 60.0f, -0.2f, -0.3f,
         {"支线传送带停止位置 >= 支线传感器的位置"}},
        {1, 90.0f, 0.0f, -200.0f, 0.0f, -200.0f, 500.0f, 1, 90.0f, -0.2f, -0.2f, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        // Empties the backlog, so that the comparison after OK sees this case's messages alone.
        Boxes();
        CGLMergeConveyer* m = AddMerge(k.layout);
        ASSERT_EQ(m->EditProperties(), 1);
        CGeneralDialog* sheet = m->GetPropertySheet();
        const bool triple = k.layout == 3;
        sheet->m_dimensionPage.m_fDimension[4] = k.width;
        // The angle and the main sensor each sit one slot later in the triple layout, while the
        // width and the main stop position keep theirs.
        sheet->m_dimensionPage.m_fDimension[triple ? 7 : 6] = k.angle;
        sheet->m_dimensionPage.m_fDimension[9] = k.mainStop;
        sheet->m_dimensionPage.m_fDimension[triple ? 12 : 11] = k.mainSensor;
        if (triple) {
            sheet->m_dimensionPage.m_fDimension[11] = k.leftStop;
            sheet->m_dimensionPage.m_fDimension[14] = k.leftSensor;
        }
        sheet->m_colorFormPage.m_nForm[3] = k.form3;
        sheet->m_parameterPage.m_nSelect[1] = 2;  // anticlockwise at the main entry
        ASSERT_TRUE(sheet->PressOK());
        EXPECT_FLOAT_EQ(m->GetMergeAngle(), k.expectAngle);
        EXPECT_FLOAT_EQ(m->GetMainSensorPosition(), k.expectMainSensor);
        if (triple) {
            EXPECT_FLOAT_EQ(m->GetBranch2SensorPosition(), k.expectLeftSensor);
        }
        EXPECT_EQ(Boxes(), k.messages);
        // Choice 2 is stored as two values, rotation 1 and an angle of 90 degrees. Opening the
        // sheet again has to turn the pair back into choice 2.
        EXPECT_EQ(m->GetInputRotation(), 1);
        EXPECT_FLOAT_EQ(m->GetInputRotationAngle(), 90.0f);
        // With this section form the lengths follow from the width and replace those the merge
        // had: a width of 0.5 m gives 0.75 m for each of the three pieces, one and a half widths,
        // and 1.5 m for the whole main line.
        if (k.form3 == 1) {
            EXPECT_FLOAT_EQ(m->GetLength(), 1.5f);
            EXPECT_FLOAT_EQ(m->GetBranchLength(), 0.75f);
            EXPECT_FLOAT_EQ(m->GetStartLength(), 0.75f);
            EXPECT_FLOAT_EQ(m->GetEndLength(), 0.75f);
        } else {
            EXPECT_FLOAT_EQ(m->GetLength(), m->GetStartLength() + m->GetEndLength());
        }
        // The anticlockwise choice opens again as it was left.
        ASSERT_EQ(m->EditProperties(), 1);
        // The sheet is fetched from the merge again, because the earlier pointer belongs to the
        // sheet that was confirmed.
        EXPECT_EQ(m->GetPropertySheet()->m_parameterPage.m_nSelect[1], 2);
        m->DestroyProperties();
    }
}

TEST_F(MergeSheetTest, ContextMenusOfBothPopups) {
    const MenuItem single = LoadElementPopup(kMergeConveyorPopup);
    const MenuItem triple = LoadElementPopup(kTripleMergeConveyorPopup);
    // Finds the first nested popup, or null if there is none, hence the two assertions before it
    // is used. The result points into the popup passed in, which has to outlive it.
    auto resize = [](const MenuItem& popup) -> const MenuItem* {
        for (const MenuItem& item : popup.items)
            if (item.kind == MenuItem::Kind::Popup) return &item;
        return nullptr;
    };
    ASSERT_NE(resize(single), nullptr);
    ASSERT_NE(resize(triple), nullptr);
    std::vector<UINT> ids;
    for (const MenuItem& i : resize(single)->items) ids.push_back(i.id);
    EXPECT_EQ(ids, (std::vector<UINT>{33751, 33752, 33741, 33742, 33745, 33746}));
    ids.clear();
    for (const MenuItem& i : resize(triple)->items) ids.push_back(i.id);
    // The order counts as well as the set: the triple popup has one more entry, 33813, between
    // 33745 and 33746.
    EXPECT_EQ(ids, (std::vector<UINT>{33751, 33752, 33741, 33742, 33745, 33813, 33746}));
    EXPECT_EQ(single.items.front().id, 32782u);
    EXPECT_EQ(single.items.back().id, 32777u);
    bool viaConveyor = false;
    for (const MenuItem& i : single.items) viaConveyor |= i.id == 33235u;
    EXPECT_TRUE(viaConveyor);
}

// The fourth argument of ConnectElements is the picked part, and it decides which line the feeder
// serves: 0 for the main line, 1 for the branch, 2 for the second branch. IsFeedingDevice answers
// with the same numbers.
TEST_F(MergeSheetTest, FeedersAttachedByThePickedPart) {
    CGLMergeConveyer* right = AddMerge();
    CGLConveyer* branch = AddConveyor("BRANCH_FEED");
    CGLConveyer* main = AddConveyor("MAIN_FEED");
    ASSERT_EQ(ConnectElements(branch, right, 0, 1, 0), 1);  // picking name 1: the branch
    ASSERT_EQ(ConnectElements(main, right, 0, 0, 0), 1);
    EXPECT_EQ(right->IsFeedingDevice(branch), 1);
    EXPECT_EQ(right->IsFeedingDevice(main), 0);
    EXPECT_EQ(right->GetPreviousBranchDevice(), branch);
    // Their loads run on their own lines.
    TestLoad* b = AddLoad("B");
    TestLoad* a = AddLoad("A");
    branch->AcceptLoad(b);
    main->AcceptLoad(a);
    StepFor(3.0f, 0.0625f);
    EXPECT_EQ(b->GetParent(), right);
    // After three seconds the load may still be on the branch or already past the merge point, so
    // both places count. What must not happen is that it entered by the main line.
    EXPECT_TRUE(right->Line(CGLMergeConveyer::kBranchLine).Find(b) || right->GetTrunk().Find(b));
    EXPECT_FALSE(right->Line(CGLMergeConveyer::kMainLine).Find(b));

    CGLMergeConveyer* triple = AddMerge(CGLMergeConveyer::kTriple);
    CGLConveyer* left = AddConveyor("LEFT_FEED");
    ASSERT_EQ(ConnectElements(left, triple, 0, 2, 0), 1);
    EXPECT_EQ(triple->IsFeedingDevice(left), 2);

    // Disconnecting: a feeder answers 1 and loses its highlight; anything else 0.
    triple->ShowConnectionHighlights(TRUE);
    EXPECT_EQ(left->GetHighlightCode(), 3);
    EXPECT_EQ(triple->DisconnectFeeder(left), 1);
    EXPECT_EQ(left->GetHighlightCode(), 0);
    // This conveyor feeds the other merge, so the triple one has nothing to disconnect.
    EXPECT_EQ(triple->DisconnectFeeder(main), 0);
    // The general disconnect routine forgets the feeder of either list.
    ASSERT_EQ(ConnectElements(left, triple, 0, 2, 0), 1);
    EXPECT_EQ(DisconnectBothWays(left, triple), 1);
    EXPECT_TRUE(triple->GetBranch2Feeders().IsEmpty());
    EXPECT_EQ(DisconnectBothWays(branch, right), 1);
    EXPECT_TRUE(right->GetBranchFeeders().IsEmpty());
    // A branch feeder connected again to the main line feeds the main line.
    ASSERT_EQ(ConnectElements(branch, right, 0, 1, 0), 1);
    ASSERT_EQ(right->IsFeedingDevice(branch), 1);
    // There is no disconnect in between: connecting to part 0 must itself take the conveyor out of
    // the branch's feeders, or its loads would go on entering the branch line. As 0 is simply the
    // main line's number, the next device is checked too.
    ASSERT_EQ(ConnectElements(branch, right, 0, 0, 0), 1);
    EXPECT_EQ(right->IsFeedingDevice(branch), 0);
    EXPECT_EQ(branch->GetNextDevice(), right);
}

// The angle is the direction of travel at the chosen end, so the merge's rotation depends on the
// part. A right branch subtracts its branch angle (30 - 90 = -60), a left one adds it (20 + 60 =
// 80), and the main entry takes the angle as it is. In mode 1 the exit is meant and the picked
// part plays no role.
TEST_F(MergeSheetTest, AlignmentByAConnectionPoint) {
    struct Case {
        int layout, mode, part;
        float angle, branchAngle;
        float rotation, outX, outZ;  // for the reference point (2, 3)
    } cases[] = {
        {2, 0, 1, 20.0f, 60.0f, 80.0f, 2.0f - 0.9396926f, 3.0f + 0.3420201f},
        {1, 0, 1, 30.0f, 90.0f, -60.0f, 2.0f - 0.8660254f, 3.0f + 0.5f},
        {3, 0, 2, 30.0f, 90.0f, 120.0f, 2.0f - 0.8660254f, 3.0f + 0.5f},
        {1, 0, 0, 30.0f, 90.0f, 30.0f, 2.0f - 0.8660254f, 3.0f + 0.5f},
        {1, 1, 1, 30.0f, 90.0f, 30.0f, 2.0f + 0.8660254f, 3.0f - 0.5f},  // through the exit
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rotation);
        CGLMergeConveyer* m = AddMerge(k.layout);
        m->SetMergeAngle(k.branchAngle);
        // The part is read from this value inside ComputeCurve, so it has to be set before the
        // call.
        m->SetDecisionValue2(k.part);
        float x = 0, z = 0;
        EXPECT_EQ(m->ComputeCurve(k.mode, k.angle, &x, &z, 2.0f, 3.0f), 1);
        EXPECT_NEAR(x, k.outX, 1e-5);
        EXPECT_NEAR(z, k.outZ, 1e-5);
        EXPECT_FLOAT_EQ(m->GetYRotation(), k.rotation);
        // The reference point becomes the merge's own position, and the returned point is where
        // the chosen end then lies, one metre away along the angle: for 30 degrees an entry is at
        // 2 - cos 30 and 3 + sin 30, the exit on the opposite side.
        EXPECT_FLOAT_EQ(m->GetX(), 2.0f);
        EXPECT_FLOAT_EQ(m->GetZ(), 3.0f);
    }
}

TEST_F(MergeSheetTest, ConnectionPointsAndResizing) {
    CGLMergeConveyer* m = AddMerge(CGLMergeConveyer::kTriple);
    m->SetPosition(5.0f, 0.0f, 1.0f);
    // The points are stored, not worked out on each query, so they have to be computed after the
    // move. The main entry then lies one start length before the merge point, at 5 - 1 = 4.
    m->ComputeConnectionPoints(nullptr);
    float x, y, z;
    ASSERT_EQ(m->GetConnectionPoint(0, &x, &y, &z), 1);
    EXPECT_NEAR(x, 4.0f, 1e-5);
    EXPECT_NEAR(y, 0.7f, 1e-5);
    ASSERT_EQ(m->GetConnectionPoint(1, &x, &y, &z), 1);  // right branch entry at +z
    EXPECT_NEAR(x, 5.0f, 1e-5);
    EXPECT_NEAR(z, 2.0f, 1e-5);
    ASSERT_EQ(m->GetConnectionPoint(2, &x, &y, &z), 1);
    EXPECT_NEAR(z, 0.0f, 1e-5);
    EXPECT_EQ(m->GetDecisionValue(), 2);
    // A query records the part asked for even when it fails, so the decision value is 3 afterwards
    // although there is no such point.
    EXPECT_EQ(m->GetConnectionPoint(3, &x, &y, &z), 0);
    EXPECT_EQ(m->GetDecisionValue(), 3);
    m->GetEntryPosition(1, &x, &y, &z);  // the views' entry query picks the part too
    EXPECT_NEAR(z, 2.0f, 1e-5);
    EXPECT_EQ(m->GetDecisionValue(), 1);
    CGLMergeConveyer* right = AddMerge();
    EXPECT_EQ(right->GetConnectionPoint(2, &x, &y, &z), 0);  // no second branch
    EXPECT_EQ(m->GetPositionFor(0, &x, &y, &z), 1);
    EXPECT_NEAR(x, 6.0f, 1e-5);
    EXPECT_NEAR(m->GetWorldX(), 6.0f, 1e-5);
    // The shift moves the stored exit point directly, from 6 to 7, without computing the
    // connection points again.
    m->ShiftBoundingBox(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(m->GetWorldX(), 7.0f, 1e-5);

    struct Limit {
        int kind;
        float low, high;
    } limits[] = {{7, 0.4f, 25.0f}, {8, 0.4f, 25.0f}, {9, 0.4f, 50.0f}, {10, 10.0f, 90.0f}, {15, 0.4f, 50.0f},
                  {2, 0.1f, 2.0f}};
    for (const Limit& l : limits) {
        EXPECT_FLOAT_EQ(m->GetDimensionForKind(l.kind, 0), l.low) << l.kind;
        EXPECT_FLOAT_EQ(m->GetDimensionForKind(l.kind, 1), l.high) << l.kind;
    }
    // A first argument of 1 stores the value and returns 0; a first argument of 0 returns the
    // stored value and ignores the third argument, so the 0 passed next does not overwrite the
    // 2.5.
    EXPECT_FLOAT_EQ(m->GetDimensionForKind2(1, 15, 2.5f), 0.0f);
    EXPECT_FLOAT_EQ(m->GetDimensionForKind2(0, 15, 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(m->GetBranchLength2(), 2.5f);
}

TEST_F(MergeSheetTest, ConnectingThroughANewStraightConveyorIsOneUndoStep) {
    CGLMergeConveyer* m = AddMerge();
    m->SetSpeed(0.5f);
    CGLConveyer* target = AddConveyor("TARGET");
    target->SetPosition(6.0f, 0.0f, 0.0f);
    // Both counts are taken after the setup, so the differences below come from the one call under
    // test. Making the conveyor and linking it at both ends must add a single undo entry.
    const int undo = m_doc.GetUndoManager()->GetUndoCount();
    const int before = m_doc.GetModelList().GetCount();
    m->ConnectViaConveyor(target);
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    CGLElement* made = m->GetNextDevice();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetName().Left(18) == "STRAIGHT_CONVEYER_");
    EXPECT_EQ(made->GetNextDevice(), target);
    EXPECT_EQ(target->GetPreviousDevice(), made);
    // The new conveyor takes its speed from the merge it was started from.
    EXPECT_FLOAT_EQ(made->GetSpeed(), 0.5f);
    EXPECT_EQ(m_doc.GetUndoManager()->GetUndoCount(), undo + 1);
}

TEST_F(MergeSheetTest, ParameterRowsOfTheValueProtocolAndTheDeviceFile) {
    CGLMergeConveyer* triple = AddMerge(CGLMergeConveyer::kTriple);
    CGLMergeConveyer* right = AddMerge();
    EXPECT_EQ(triple->GetParameterPattern(), 1);
    EXPECT_EQ(right->GetParameterPattern(), 0);
    for (CGLMergeConveyer* m : {triple, right}) {
        const bool isTriple = m == triple;
        CPtrList list;
        m->BuildGroupedParameterList(&list);
        CGLElementParamProperty* dims = FindParameter(&list, "Dimention");
        ASSERT_NE(dims, nullptr);
        EXPECT_EQ(list.GetHead(), dims);
        CPtrList* members = GetGroupMembers(dims);
        ASSERT_NE(members, nullptr);
        for (const char* name : {"Length", "Length_2", "BranchLength", "Main_StopPosition", "Angle"})
            EXPECT_NE(FindParameter(members, name), nullptr) << name;
        // Comparing the lookup with the layout checks both directions: the row must be there for
        // the triple form and must be missing for the single one.
        EXPECT_EQ(FindParameter(members, "BranchLength2") != nullptr, isTriple);
        EXPECT_EQ(FindParameter(members, "L_SensorPosition") != nullptr, isTriple);
        EXPECT_EQ(FindParameter(members, "Branch_StopPosition") != nullptr, !isTriple);
        EXPECT_EQ(FindParameter(&list, "Color4") != nullptr, isTriple);
        EXPECT_EQ(FindParameter(&list, "Color3") != nullptr, isTriple);
        EXPECT_EQ(FindParameter(&list, "BarCode"), nullptr);
        // The entries a merge conveyor adds stand in front of the ones they follow up: Color4 ahead
        // of Color3, and Form3, Form2, Form in that order, next to each other.
        std::vector<CString> names;
        for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
        // A name that is missing gives the size of the list, not an error. If Form2 were last and
        // Form missing, the check that they are neighbours would still pass, so the position of
        // Form is also compared with the size.
        const auto at = [&names](const char* n) { return std::find(names.begin(), names.end(), CString(n)) - names.begin(); };
        if (isTriple) {
            EXPECT_EQ(at("Color4") + 1, at("Color3"));
        }
        EXPECT_EQ(at("Form3") + 1, at("Form2"));
        EXPECT_EQ(at("Form2") + 1, at("Form"));
        EXPECT_LT(at("Form"), long(names.size()));
        // The caller frees the entries as well as the list; the names compared above are copies
        // and do not depend on them.
        DeleteParameterList(&list);
    }
    CPtrList values;
    // The ungrouped list uses other names for some of the same settings, such as BranchAngle where
    // the grouped one has Angle, so a name from one list cannot simply be looked up in the other.
    right->BuildParameterList(&values);
    for (const char* name : {"Legs", "Arrow", "Speed", "BranchAngle", "MergePriority", "MergeMainStopPointPosition",
                             "MergeBranchSensorPointPosition", "Power"})
        EXPECT_NE(FindParameter(&values, name), nullptr) << name;
    DeleteParameterList(&values);
}
