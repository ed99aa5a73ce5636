// The cross conveyors' property sheet run without a window, the context menu, the parameter list,
// device messages, and the connection points, placement by an arm end and resizing.
#include <cmath>
#include <memory>

#include "CrossTestSupport.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Fixes the display units, since the sheet shows and takes values in the document's units while
// the crossing keeps metres and metres per second. A length of 2.0 then appears as 2000.
class CrossSheetTest : public CrossTest {
protected:
    CrossSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
};

TEST_F(CrossSheetTest, TheSheetShowsTheCrossingsRows) {
    CGLCrossConveyer* c = AddCross();
    c->SetColor4Red(0.25f);
    // EditProperties builds the sheet and fills its pages without waiting for an answer, so the
    // pages can be read directly afterwards.
    ASSERT_EQ(c->EditProperties(), 1);
    CGeneralDialog* sheet = c->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Cross Conveyer");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "支线部分的长度");
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 2000.0f);
    const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    EXPECT_EQ(colors.m_strColorLabel[2], "合流1的颜色");
    EXPECT_EQ(colors.m_strColorLabel[3], "合流2的颜色");
    EXPECT_EQ(colors.m_strColorLabel[4], "分流1的颜色");
    EXPECT_EQ(colors.m_strColorLabel[5], "分流2的颜色");
    EXPECT_TRUE(colors.m_bColorShown[4] && colors.m_bColorShown[5]);
    // Row 4 of the colour page belongs to branch 1, whose colour the crossing keeps as colour 4.
    EXPECT_FLOAT_EQ(colors.m_fColor[4][0], 0.25f);
    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strParamLabel[1], "站点No(分流1)");
    // The sheet counts stations from 1 and the crossing from 0: a stored 98 shows as 99.
    EXPECT_EQ(params.m_nParam[1], 99);
    EXPECT_EQ(params.m_nParam[2], 99);
    EXPECT_EQ(params.m_strParamLabel[10], "目的地（分流2）");
    EXPECT_EQ(params.m_strSelectTitle[1], "回避等待状态");
    EXPECT_EQ(params.m_strSelectTitle[3], "合流优先度");
    EXPECT_EQ(sheet->m_dataLogPage.m_strLogLabel, "传送带上的箱数");
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    EXPECT_EQ(c->EditProperties(), 1);
    // Asking again while the sheet is open returns the same sheet, so edits in progress are not
    // replaced by a second one.
    EXPECT_EQ(c->GetPropertySheet(), sheet);
    c->DestroyProperties();
}

// Each case types values into an open sheet, confirms them and checks what the crossing kept. A
// fresh crossing is used each time because confirming can change lengths that the next case relies
// on.
TEST_F(CrossSheetTest, ConfirmingKeepsLengthsStationsAndArmColoursSound) {
    struct Case {
        float length;      // mm as typed
        int form3;
        int station;       // as typed
        // A typed 300 mm is below the width of 0.4 m and is raised to it. Form 1 in the last case
        // overrides both lengths with 1.2 m, whatever was typed.
        float expectLength, expectBranch;
        // Stations are stored one lower than typed, so 5 becomes 4. The values 0, -3 and 100 lie
        // outside 1 to 99 and end up as 98, the same as a typed 99.
        int expectStored;
    } cases[] = {
        {300.0f, 0, 0, 0.4f, 2.0f, 98},
        {3000.0f, 0, -3, 3.0f, 2.0f, 98},
        {3000.0f, 0, 100, 3.0f, 2.0f, 98},
        {3000.0f, 0, 5, 3.0f, 2.0f, 4},
        {3000.0f, 1, 99, 1.2f, 1.2f, 98},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.station);
        CGLCrossConveyer* c = AddCross();
        ASSERT_EQ(c->EditProperties(), 1);
        CGeneralDialog* sheet = c->GetPropertySheet();
        sheet->m_dimensionPage.m_fDimension[1] = k.length;
        sheet->m_colorFormPage.m_nForm[3] = k.form3;
        sheet->m_parameterPage.m_nParam[1] = k.station;
        sheet->m_parameterPage.m_nParam[2] = k.station;
        for (int i = 0; i < 3; ++i) {
            sheet->m_colorFormPage.m_fColor[4][i] = i == 0 ? 1.0f : 0.0f;
            sheet->m_colorFormPage.m_fColor[5][i] = i == 2 ? 1.0f : 0.0f;
        }
        ASSERT_TRUE(sheet->PressOK());
        // Confirming closes the sheet and the crossing drops its pointer, so the sheet has to be
        // fetched again after the next EditProperties.
        EXPECT_EQ(c->GetPropertySheet(), nullptr);
        EXPECT_FLOAT_EQ(c->GetLength(), k.expectLength);
        EXPECT_FLOAT_EQ(c->GetBranchLength(), k.expectBranch);
        // The threshold is where the square begins on the entry lane, (length - width) / 2: 1.3
        // for a length of 3.0, and 0 when the length equals the width. It shows that confirming
        // also works the geometry out again.
        EXPECT_FLOAT_EQ(c->GetThreshold(0), (k.expectLength - 0.4f) * 0.5f);
        EXPECT_EQ(c->GetStationNo1(), k.expectStored);
        EXPECT_EQ(c->GetStationNo2(), k.expectStored);
        EXPECT_FLOAT_EQ(c->GetColor4Red(), 1.0f);
        EXPECT_FLOAT_EQ(c->GetColor5Blue(), 1.0f);
        ASSERT_EQ(c->EditProperties(), 1);
        // Reopening adds the 1 back, so a corrected entry shows as 99 and not as it was typed.
        EXPECT_EQ(c->GetPropertySheet()->m_parameterPage.m_nParam[1], k.expectStored + 1);
        c->DestroyProperties();
    }
}

TEST_F(CrossSheetTest, ContextMenu151) {
    const MenuItem popup = LoadElementPopup(kCrossConveyorPopup);
    // Separators count as entries, so the positions used below depend on this exact number.
    ASSERT_EQ(popup.items.size(), 18u);
    EXPECT_EQ(popup.items[0].id, 32782u);
    EXPECT_EQ(popup.items[1].kind, MenuItem::Kind::Separator);
    const MenuItem& resize = popup.items[13];
    // The resize commands are nested one level down, and the branch length is the last of them.
    ASSERT_EQ(resize.kind, MenuItem::Kind::Popup);
    EXPECT_EQ(resize.text, "用鼠标改变尺寸");
    ASSERT_EQ(resize.items.size(), 4u);
    EXPECT_EQ(resize.items[3].id, 33745u);
    EXPECT_EQ(resize.items[3].text, "支线长度");
    EXPECT_EQ(popup.items[15].id, 33235u);
    EXPECT_EQ(popup.items.back().id, 32777u);
}

TEST_F(CrossSheetTest, DeviceParameterRows) {
    CPtrList list;
    CGLCrossConveyer* c = AddCross();
    c->BuildGroupedParameterList(&list);
    // The key is spelled this way in the list itself; a corrected spelling would not be found.
    CGLElementParamProperty* dims = FindParameter(&list, "Dimention");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(list.GetHead(), dims);
    CPtrList* members = GetGroupMembers(dims);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->GetCount(), 4);
    // The second length is looked up among the group's members, not in the outer list.
    EXPECT_NE(FindParameter(members, "Length_2"), nullptr);
    for (const char* name : {"BarCode", "BarCodeFlag", "Color4", "Color5", "Form2", "Form3", "Arrow", "Legs"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    // The list holds plain pointers to rows made for it, so they have to be deleted explicitly.
    DeleteParameterList(&list);
}

// A crossing takes ownership of a message and lets it go without acting on it. AddBox therefore
// puts no load on a lane, and a query by name answers 0.
TEST_F(CrossSheetTest, DeviceMessagesAreDeletedUnanswered) {
    CGLCrossConveyer* c = AddCross();
    auto message = std::make_unique<CMessage>();
    message->SetCommand("AddBox");
    c->ReceiveMessage(std::move(message));
    EXPECT_EQ(c->CountLaneLoads(), 0);
    CMessageValue value;
    EXPECT_EQ(c->GetValueByName("Speed", value), 0);
}

// ---- Connection points, placement and resizing ----------------------------------------------------

TEST_F(CrossSheetTest, ConnectionPointsOfBothLayouts) {
    struct Case {
        bool headOn;
        // The half length is 1.0 and the half branch 1.2, so around (10, 5) the arm ends are at x
        // = 11 and z = 6.2. The head-on layout swaps which of them is the first exit and which the
        // second entry.
        float exit[3], secondEntry[3];
    } cases[] = {{false, {11.0f, 0.7f, 5.0f}, {10.0f, 0.7f, 6.2f}}, {true, {10.0f, 0.7f, 6.2f}, {11.0f, 0.7f, 5.0f}}};
    for (const Case& k : cases) {
        CGLCrossConveyer* c = k.headOn ? static_cast<CGLCrossConveyer*>(AddCross<CGLCrossConveyer2>(2.0f, 2.4f))
                                       : AddCross(2.0f, 2.4f);
        c->SetPosition(10.0f, 0.0f, 5.0f);
        c->SetModified(1);
        float x, y, z;
        c->GetCenterPosition(&x, &y, &z);
        EXPECT_NEAR(x, 9.0f, 1e-5);
        EXPECT_NEAR(y, 0.7f, 1e-5);
        EXPECT_TRUE(c->GetPositionFor(0, &x, &y, &z));
        EXPECT_NEAR(x, k.exit[0], 1e-5);
        EXPECT_NEAR(z, k.exit[2], 1e-5);
        EXPECT_TRUE(c->GetConnectionPoint(1, &x, &y, &z));
        // Asking for an entry also stores it as the selector, which a later placement uses.
        EXPECT_EQ(c->GetDecisionValue(), 1);
        EXPECT_NEAR(x, k.secondEntry[0], 1e-5);
        EXPECT_NEAR(z, k.secondEntry[2], 1e-5);
        EXPECT_TRUE(c->GetPositionFor(1, &x, &y, &z));  // branch 2 at -z
        EXPECT_NEAR(x, 10.0f, 1e-5);
        EXPECT_NEAR(z, 3.8f, 1e-5);
        // A crossing has no entry 3, and the call reports that instead of giving a point.
        EXPECT_FALSE(c->GetConnectionPoint(3, &x, &y, &z));
        c->ShiftBoundingBox(1.0f, 0.0f, 0.0f);
        // The world position follows the first exit, even though branch 2 was the last one asked
        // for, and it moves along with the box.
        EXPECT_NEAR(c->GetWorldX(), k.exit[0] + 1.0f, 1e-5);
    }
}

// The crossing is centred on (1, 1) and turned so that the load direction through the chosen arm
// becomes 30 degrees. The call gives back where that arm's outer end then lies.
TEST_F(CrossSheetTest, PlacingByAnArmEnd) {
    struct Case {
        bool headOn;
        int port, end;
        // In the first case the second entry's arm is 1.2 long, so its end lies at 1 - 1.2 * cos
        // 30 = -0.039 and 1 + 1.2 * sin 30 = 1.6. That arm runs a quarter turn from the main line,
        // hence 30 - 90 = -60. In the third case the arm lies head-on to the main line, hence 30 -
        // 180 = -150.
        float x, z, rotation;
    } cases[] = {
        {false, 1, 0, -0.0392305f, 1.6f, -60.0f},
        {false, 0, 0, 1.0f - std::cos(0.5235988f) * 1.0f, 1.5f, 30.0f},
        {true, 1, 0, 1.0f - std::cos(0.5235988f) * 1.0f, 1.5f, -150.0f},
        {true, 0, 1, 1.0f + std::cos(0.5235988f) * 1.2f, 0.4f, 120.0f},
    };
    for (const Case& k : cases) {
        CGLCrossConveyer* c = k.headOn ? static_cast<CGLCrossConveyer*>(AddCross<CGLCrossConveyer2>(2.0f, 2.4f))
                                       : AddCross(2.0f, 2.4f);
        // The port has to be chosen before each placement, because placing puts the selector back
        // to 0.
        c->SetDecisionValue2(k.port);
        float x = 0, z = 0;
        EXPECT_EQ(c->ComputeCurve(k.end, 30.0f, &x, &z, 1.0f, 1.0f), 1);
        EXPECT_NEAR(x, k.x, 1e-5) << k.headOn << k.port;
        EXPECT_NEAR(z, k.z, 1e-5) << k.headOn << k.port;
        EXPECT_FLOAT_EQ(c->GetYRotation(), k.rotation) << k.headOn << k.port;
        EXPECT_FLOAT_EQ(c->GetX(), 1.0f);
        EXPECT_EQ(c->GetDecisionValue(), 0);
    }
}

// The width of 0.6 is the lower limit of both lengths, and the length of 3.0 is the upper limit of
// kind 2. Kind 4 gets an upper limit of -1, as it cannot be resized.
TEST_F(CrossSheetTest, ResizeLimits) {
    CGLCrossConveyer* c = AddCross(3.0f, 2.4f, 0.6f);
    const struct {
        int kind;
        float min, max;
    } rows[] = {{1, 0.6f, 50.0f}, {2, 0.1f, 3.0f}, {3, 0.1f, 10.0f}, {9, 0.6f, 50.0f}, {4, 0.0f, -1.0f}};
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(c->GetDimensionForKind(r.kind, 0), r.min) << r.kind;
        EXPECT_FLOAT_EQ(c->GetDimensionForKind(r.kind, 1), r.max) << r.kind;
    }
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(0, 9, 0.0f), 2.4f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(1, 9, 3.5f), 0.0f);
    EXPECT_FLOAT_EQ(c->GetBranchLength(), 3.5f);
    // Only the branch length is set through this call here; the main length is turned down with
    // -1.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(1, 1, 3.5f), -1.0f);
}

TEST_F(CrossSheetTest, ConnectingThroughAStraightConveyor) {
    CGLCrossConveyer* c = AddCross();
    CGLConveyer* target = AddConveyor("TARGET");
    target->SetPosition(6.0f, 0.0f, 0.0f);
    target->SetModified(1);
    // The fixture numbers its devices with its own counter, so the document's running number is
    // brought level before the document has to number a new conveyor.
    m_doc.SetRunningNumber(m_number);
    CGLElement* made = c->ConnectThroughStraightConveyor(target);
    ASSERT_NE(made, nullptr);
    // The new conveyor must be linked from the crossing, to the target and back from the target,
    // or loads would have no way through.
    EXPECT_EQ(c->GetNextDevice(), made);
    EXPECT_EQ(made->GetNextDevice(), target);
    EXPECT_EQ(target->GetPreviousDevice(), made);
    EXPECT_FLOAT_EQ(made->GetLength(), 4.0f);  // from the crossing's exit at 1 to the target's entry at 5
    EXPECT_FLOAT_EQ(made->GetSpeed(), c->GetSpeed());
    EXPECT_TRUE(m_doc.IsInModel(made));
    EXPECT_EQ(made->GetName().Left(18), CString("STRAIGHT_CONVEYER_"));
}
