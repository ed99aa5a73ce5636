// The left/right merge conveyor's property sheet run without a window, its ports, placement from a
// picked point through an input end, and the resize handles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "devices/conveyors/GatewayTestSupport.h"
#include "LRMergeTestSupport.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "view/ConnectionDirections.h"

namespace {

// Keeps the list's order and its duplicates, which the row checks depend on: a name listed twice
// comes back twice. The cast from void* is unchecked, so the list may hold nothing but
// CGLElementParamProperty pointers.
std::vector<CString> Names(CPtrList* list) {
    std::vector<CString> names;
    for (void* p : *list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
    return names;
}

} // namespace

// Each test opens the sheet with EditProperties, edits the page fields directly and confirms with
// PressOK, then compares the conveyor with what was typed. The sheet works in millimetres and the
// conveyor's own values are a thousandth of that, so a trunk of 1.0 shows as 1000 and a typed -200
// is stored as -0.2.
class LRMergeSheetTest : public LRMergeTest {
protected:
    LRMergeSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
    // The message boxes shown since the last call.
    std::vector<CString> Boxes() {
        // The host's log of message boxes only grows here, so the fixture remembers how far it has
        // read. With three boxes logged and m_nSeenBoxes at 2, a call returns the third alone and
        // moves the mark to 3.
        std::vector<CString> texts;
        const auto& boxes = m_host.MessageBoxes();
        for (size_t i = m_nSeenBoxes; i < boxes.size(); ++i) texts.push_back(boxes[i].text);
        m_nSeenBoxes = boxes.size();
        return texts;
    }
    size_t m_nSeenBoxes = 0;
};

// Label and value share an index on the dimension page, while the row titles of the parameter page
// are indexed separately. A wrong index would therefore put a right number under the wrong label,
// which is why both are checked.
TEST_F(LRMergeSheetTest, TheSheetShowsItsRows) {
    CGLLRMergeConveyer* m = AddLRMerge();
    ASSERT_EQ(m->EditProperties(), 1);
    CGeneralDialog* sheet = m->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "LRMerge Conveyer");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "支线的长度(右)");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "支线的长度(左)");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[5], "干线长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[6], "角度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[12], "支线(左)传感器位置");
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[5], 1000.0f);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[6], 90.0f);  // no unit
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[11], -200.0f);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "合流优先度");
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    // Asking again while the sheet exists must answer with the same object rather than build a
    // second one. DestroyProperties then ends it, so the test leaves no open sheet behind.
    EXPECT_EQ(m->EditProperties(), 1);
    EXPECT_EQ(m->GetPropertySheet(), sheet);
    m->DestroyProperties();
}

// Confirming limits the angle to 0 to 180 and pulls a sensor that lies forward of its stop back
// onto the stop. In the second case the right stop is -100 and the sensor 0, so the sensor is
// stored as -0.1 and one message is shown. The angle is corrected without a message: 200 becomes
// 180 and the expected list stays empty.
TEST_F(LRMergeSheetTest, ConfirmingCorrectsAngleSensorsAndSectionForm) {
    struct Case {
        float angle;                                         // as typed
        float rStop, rSensor, lStop, lSensor;                // mm as typed
        float width;                                         // mm
        int form3;
        float expectAngle, expectRSensor, expectLSensor;
        std::vector<CString> messages;
    } cases[] = {
        {200.0f, 0.0f, -200.0f, 0.0f, -200.0f, 400.0f, 0, 180.0f, -0.2f, -0.2f, {}},
        {-5.0f, -100.0f, 0.0f, 0.0f, -200.0f, 400.0f, 0, 0.0f, -0.1f, -0.2f,
         {"主线传送带停止位置 >= 主线传感器的位置"}},
        {60.0f, 0.0f, -200.0f, -300.0f, -100.0f, 400.0f, 0, 60.0f, -0.2f, -0.3f,
         {"支线传送带停止位置 >= 支线传感器的位置"}},
        {90.0f, 0.0f, -200.0f, 0.0f, -200.0f, 500.0f, 1, 90.0f, -0.2f, -0.2f, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        // Discards whatever earlier cases have logged, so that the comparison after PressOK sees
        // this case's messages alone.
        Boxes();
        CGLLRMergeConveyer* m = AddLRMerge();
        ASSERT_EQ(m->EditProperties(), 1);
        CGeneralDialog* sheet = m->GetPropertySheet();
        sheet->m_dimensionPage.m_fDimension[4] = k.width;
        sheet->m_dimensionPage.m_fDimension[6] = k.angle;
        sheet->m_dimensionPage.m_fDimension[9] = k.rStop;
        sheet->m_dimensionPage.m_fDimension[10] = k.lStop;
        sheet->m_dimensionPage.m_fDimension[11] = k.rSensor;
        sheet->m_dimensionPage.m_fDimension[12] = k.lSensor;
        sheet->m_colorFormPage.m_nForm[3] = k.form3;
        sheet->m_parameterPage.m_nSelect[1] = 2;  // anticlockwise at the right entry
        ASSERT_TRUE(sheet->PressOK());
        EXPECT_FLOAT_EQ(m->GetMergeAngle(), k.expectAngle);
        EXPECT_FLOAT_EQ(m->GetRSensorPosition(), k.expectRSensor);
        EXPECT_FLOAT_EQ(m->GetLSensorPosition(), k.expectLSensor);
        EXPECT_EQ(Boxes(), k.messages);
        EXPECT_EQ(m->GetInputRotation(), 1);
        // The corrected angles 0 and 180 are the ends where the tangent of half the angle is zero
        // or unbounded, so a plain division there would not give a finite offset.
        EXPECT_TRUE(std::isfinite(m->MergeOffset(CGLLRMergeConveyer::kRightLine)));
        // With the third form set to 1 the lengths follow the width instead of the typed values: a
        // width of 0.5 gives 1.5 over both lines, three widths, and 0.75 for the trunk and each
        // line, one and a half widths.
        if (k.form3 == 1) {
            EXPECT_FLOAT_EQ(m->GetLength(), 1.5f);
            EXPECT_FLOAT_EQ(m->GetTrunkLength(), 0.75f);
            EXPECT_FLOAT_EQ(m->GetStartLength(), 0.75f);
            EXPECT_FLOAT_EQ(m->GetEndLength(), 0.75f);
        } else {
            EXPECT_FLOAT_EQ(m->GetLength(), m->GetStartLength() + m->GetEndLength());
        }
        // The anticlockwise choice opens again as it was left.
        ASSERT_EQ(m->EditProperties(), 1);
        // GetInputRotation answers 1 for this choice, not the selection's 2, so reopening the
        // sheet is what shows that the direction survived as well as the flag.
        EXPECT_EQ(m->GetPropertySheet()->m_parameterPage.m_nSelect[1], 2);
        m->DestroyProperties();
    }
}

// Unequal lines of 1.5 and 0.5 make the two input ends distinguishable. From x = 1.0 the left end
// lies at 1.0 + 0.5 = 1.5 and the right end at 1.0 - 1.5 = -0.5, so a swap of the lines or of a
// sign fails.
TEST_F(LRMergeSheetTest, PortsAndPlacementThroughTheLeftEnd) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetPosition(1.0f, 0.0f, 2.0f);
    m->SetStartLength(1.5f);
    m->SetEndLength(0.5f);
    m->SetTrunkLength(0.8f);
    m->OnParametersLoaded();
    m->ComputeConnectionPoints(nullptr);
    float x = 0, y = 0, z = 0;
    // A successful query also has a side effect: the port is remembered, and GetDecisionValue,
    // ComputeCurve and the entry direction then work from it.
    ASSERT_TRUE(m->GetConnectionPoint(1, &x, &y, &z));
    EXPECT_EQ(m->GetDecisionValue(), 1);
    EXPECT_NEAR(x, 1.5f, 1e-5);
    EXPECT_NEAR(y, 0.7f, 1e-5);
    EXPECT_NEAR(z, 2.0f, 1e-5);
    m->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, -0.5f, 1e-5);
    m->GetExitPosition(&x, &y, &z);  // the trunk at 90 degrees leaves along +z
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(z, 2.8f, 1e-5);
    EXPECT_FALSE(m->GetConnectionPoint(2, &x, &y, &z));

    // Port 1 is queried again after the refused query for 2, so that the placement below surely
    // starts with the left end as the remembered port.
    ASSERT_TRUE(m->GetConnectionPoint(1, &x, &y, &z));
    // Coming in through the left end turns the conveyor by half a turn, 30 - 180 = -150. The
    // returned point lies one left line length, 0.5, from the picked one: -0.433 in x and +0.25 in
    // z. The element itself takes the picked x of 4.0, not the returned one.
    ASSERT_EQ(m->ComputeCurve(0, 30.0f, &x, &z, 4.0f, 5.0f), 1);
    EXPECT_FLOAT_EQ(m->GetYRotation(), -150.0f);
    EXPECT_NEAR(x, 4.0f - 0.8660254f * 0.5f, 1e-5);
    EXPECT_NEAR(z, 5.0f + 0.5f * 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(m->GetX(), 4.0f);
    // Placing from the exit forgets the queried port.
    ASSERT_EQ(m->ComputeCurve(1, 30.0f, &x, &z, 0.0f, 0.0f), 1);
    EXPECT_EQ(m->GetDecisionValue(), 0);
    EXPECT_FLOAT_EQ(m->GetYRotation(), 120.0f);  // 30 - 270, within +-180
    EXPECT_NEAR(x, 0.8f * 0.8660254f, 1e-5);
}

// The second argument of GetDimensionForKind picks the limit, 0 for the lower and 1 for the upper.
// The angle handle, kind 10, runs from 10 to 170 and so is narrower than the 0 to 180 the sheet
// accepts.
TEST_F(LRMergeSheetTest, ResizeHandles) {
    CGLLRMergeConveyer* m = AddLRMerge();
    struct Case {
        int kind;
        float low, high;
    } cases[] = {{10, 10.0f, 170.0f}, {7, 0.4f, 25.0f}, {8, 0.4f, 25.0f}, {9, 0.4f, 50.0f}, {2, 0.1f, 2.0f}};
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(m->GetDimensionForKind(k.kind, 0), k.low) << k.kind;
        EXPECT_FLOAT_EQ(m->GetDimensionForKind(k.kind, 1), k.high) << k.kind;
    }
    // A first argument of 1 stores the value and 0 reads it back. When reading, the last argument
    // plays no part: 0.0 is passed and 45 comes back.
    m->GetDimensionForKind2(1, 9, 1.75f);
    m->GetDimensionForKind2(1, 10, 45.0f);
    EXPECT_FLOAT_EQ(m->GetTrunkLength(), 1.75f);
    EXPECT_FLOAT_EQ(m->GetDimensionForKind2(0, 10, 0.0f), 45.0f);
}

// With a trunk angle of 45 and a heading of 10 the exit direction is 10 + 45 + 180 = 235. The
// entry direction depends on the last port queried: 10 + 180 = 190 after the left end, and the
// heading unchanged after port 0. The queries must therefore come right before the calls they
// affect.
TEST_F(LRMergeSheetTest, TheConnectionDirectionsFollowTheTrunkAndTheQueriedPort) {
    CGLLRMergeConveyer* m = AddLRMerge();
    m->SetMergeAngle(45.0f);
    EXPECT_FLOAT_EQ(GetExitDirection(m, 10.0f), 235.0f);
    float x, y, z;
    ASSERT_TRUE(m->GetConnectionPoint(1, &x, &y, &z));  // the left end: entered head-on
    EXPECT_FLOAT_EQ(GetEntryDirection(m, 10.0f), 190.0f);
    ASSERT_TRUE(m->GetConnectionPoint(0, &x, &y, &z));
    EXPECT_FLOAT_EQ(GetEntryDirection(m, 10.0f), 10.0f);
}

TEST_F(LRMergeSheetTest, AddBoxGoesToTheRightLineAndReportsTheCondition) {
    CGLLRMergeConveyer* m = AddLRMerge();
    TestGateway gateway;
    // The gateway has to be linked before the box arrives, since the report it should receive is
    // sent while the load is being added.
    m->AddNamedLink1(&gateway);
    auto subscribe = Message("SetReportEvent");
    subscribe->SetReportEventName("ConditionChange");
    subscribe->SetVariable("ChildCount");
    m->ReceiveMessage(std::move(subscribe));
    ASSERT_EQ(m->GetReportEvents().GetCount(), 1);
    m->ReceiveMessage(Message("AddBox"));
    ASSERT_EQ(m->Line(CGLLRMergeConveyer::kRightLine).GetCount(), 1);
    ASSERT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(gateway.received[0]->GetCommand(), "ReportEvent");
    m->ReceiveMessage(Message("AddPallet"));  // no room behind the box: deleted at the end of the tick
    EXPECT_EQ(m->GetLoadCount(), 1);
    // The raw pointer is released into the list, which from then on is the only holder of the
    // message until ResetMessage empties it. The reset clears subscriptions and messages but
    // leaves the load on the line, hence the count of 1 afterwards.
    m->GetSecondMessages().AddTail(Message("X").release());
    m->ReceiveMessage(Message("ResetMessage"));
    EXPECT_TRUE(m->GetReportEvents().IsEmpty());
    EXPECT_TRUE(m->GetSecondMessages().IsEmpty());
    EXPECT_EQ(m->GetLoadCount(), 1);
    // The gateway is a local object, so its link is taken off before it goes out of scope and the
    // conveyor is left with a dangling pointer.
    m->RemoveNamedLink1("GATEWAY_1");
}

TEST_F(LRMergeSheetTest, ParameterRowsOfTheValueProtocolAndTheDeviceFile) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CPtrList values;
    m->BuildParameterList(&values);
    const std::vector<CString> names = Names(&values);
    // The trunk's "Length" row follows "Speed"; the element base's "Length" stays ahead of it.
    const std::vector<CString> expected{"ConveyerForm", "Legs", "Arrow", "Speed", "Length", "Angle", "InputRotation",
                                        "BranchInputRotation", "MergePriority", "MergeMainStopPointPosition",
                                        "MergeBranchStopPointPosition", "MergeMainSensorPointPosition",
                                        "MergeBranchSensorPointPosition", "MergePointRotation", "LogChildElementCount"};
    // Guards the iterator arithmetic below: stepping back by expected.size() from the end is valid
    // only if the list is at least that long. Only the tail is compared, because the element
    // base's rows come first.
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<CString>(names.end() - long(expected.size()), names.end()), expected);
    EXPECT_EQ(std::count(names.begin(), names.end(), CString("Length")), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), CString("Color3R")), 0);
    DeleteParameterList(&values);

    CPtrList grouped;
    m->BuildGroupedParameterList(&grouped);
    CGLElementParamProperty* dims = FindParameter(&grouped, "Dimention");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(grouped.GetHead(), dims);
    EXPECT_EQ(Names(GetGroupMembers(dims)),
              (std::vector<CString>{"Length", "Length_2", "Height", "Width", "BranchLength", "R_StopPosition",
                                    "L_StopPosition", "R_SensorPosition", "L_SensorPosition", "Angle"}));
    const std::vector<CString> all = Names(&grouped);
    // Gives the position of the first row with that name, so the two comparisons below check the
    // order of the form rows without fixing their exact places.
    const auto at = [&all](const char* n) { return std::find(all.begin(), all.end(), CString(n)) - all.begin(); };
    EXPECT_LT(at("Form3"), at("Form2"));
    EXPECT_LT(at("Form2"), at("Form"));
    EXPECT_EQ(all[all.size() - 2], "Arrow");
    EXPECT_EQ(all.back(), "Legs");
    for (const char* gone : {"BarCode", "Color3"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    // The list holds raw pointers, so each one built here is released through DeleteParameterList
    // after its last use.
    DeleteParameterList(&grouped);
}
