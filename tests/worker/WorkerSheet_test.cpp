// The worker's property sheet: its rows and units, one sheet per worker, and what applying it
// passes on (the form colours once, the turn speed, moving while turning, the frame flag).
#include <gtest/gtest.h>

#include "WorkerTestSupport.h"
#include "propsheet/GeneralDialog.h"
#include "worker/WorkerFormTable.h"

namespace {

using WorkerSheetTest = WorkerRunFixture;

TEST_F(WorkerSheetTest, TheSheetShowsTheWorkersRowsWithTheirUnits) {
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    auto* w = AddWorker();
    w->SetSpeed(1.0f);
    w->SetForm(3);
    ASSERT_EQ(w->EditProperties(), 1);
    CGeneralDialog* sheet = w->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Instruction List Man Parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("InstructionListMan"));
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, CString("步行速度"));
    EXPECT_EQ(sheet->m_generalPage.m_strUnit1, doc.GetSpeedUnitName());
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 60.0f);  // 1 m/s in m/min
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed2Label, CString("90度旋转时间"));
    EXPECT_EQ(sheet->m_generalPage.m_strUnit2, doc.GetTimeUnitName());
    const struct {
        int row;
        const char* label;
    } dimensions[] = {{2, "叉车高度"}, {3, "ScaleX"}, {6, "货物的相对X坐标"}, {9, "回避障碍物距离"},
                      {11, "位置X(3ds)"}, {16, "Z旋转(3ds)"}};
    for (const auto& d : dimensions) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[d.row], CString(d.label)) << d.row;
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[2], 2000.0f);  // the fork height in mm
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[4], CString("表示器用"));
    EXPECT_TRUE(sheet->m_colorFormPage.m_bColorShown[4]);
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[4][0], 0.9f);
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    EXPECT_EQ(sheet->m_colorFormPage.m_nForm[1], FindChoiceIndex(3, forms));
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), forms.GetSize());
    ClearChoiceTable(forms);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], CString("旋转时的移动"));
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], CString("通路群进出口"));
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found

    // A second edit brings the open sheet forward.
    ASSERT_EQ(w->EditProperties(), 1);
    EXPECT_EQ(w->GetPropertySheet(), sheet);
}

// Form 104 takes its colours when it is chosen; applying again without a change keeps the colours
// the user set in between.
TEST_F(WorkerSheetTest, FormColoursApplyOnceWhenTheFormChanges) {
    auto* w = AddWorker();
    ASSERT_EQ(w->EditProperties(), 1);
    CGeneralDialog* sheet = w->GetPropertySheet();
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    sheet->m_colorFormPage.m_nForm[1] = FindChoiceIndex(104, forms);
    ClearChoiceTable(forms);
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(w->GetForm(), 104);
    EXPECT_FLOAT_EQ(w->GetColor1Red(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(w->GetColor1Green(), 1.0f);
    EXPECT_FLOAT_EQ(w->GetColor1Blue(), 1.0f);
    EXPECT_FLOAT_EQ(w->GetColor2Red(), 160.0f / 255.0f);
    EXPECT_FLOAT_EQ(w->GetColor3Blue(), 80.0f / 255.0f);
    // The open sheet shows the new colours.
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[1][0], 128.0f / 255.0f);

    sheet->m_colorFormPage.m_fColor[1][0] = 0.25f;
    sheet->m_colorFormPage.m_fColor[1][1] = 0.5f;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(w->GetColor1Red(), 0.25f);
    EXPECT_FLOAT_EQ(w->GetColor1Green(), 0.5f);
}

TEST_F(WorkerSheetTest, ApplyingSetsTurnSpeedTurningWhileWalkingAndFrameFlag) {
    doc.SetUnitCodes(0, 0, 0);
    auto* w = AddWorker();
    const struct {
        float rotationTime;
        int runningTurn;
        int withoutFrame;
        float turnSpeed;
        int turningWhileWalking;
    } cases[] = {{2.0f, 0, 1, 0.5f, 1}, {1.0f, 1, 0, 1.0f, 0}, {0.5f, 0, 0, 2.0f, 1}};
    ASSERT_EQ(w->EditProperties(), 1);
    CGeneralDialog* sheet = w->GetPropertySheet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotationTime);
        // Typed into the open general page's field.
        sheet->m_generalPage.m_fSpeed2 = c.rotationTime;
        CString typed;
        typed.Format("%g", c.rotationTime);
        sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED2, typed);
        sheet->m_parameterPage.m_nSelect[1] = c.runningTurn;
        sheet->m_colorFormPage.m_bFormCheck[5] = c.withoutFrame;
        ASSERT_EQ(sheet->OnApplyButton(), 1);
        EXPECT_FLOAT_EQ(w->GetRotationTime(), c.rotationTime);
        EXPECT_FLOAT_EQ(w->GetGotoAction().GetTurnAction().GetSpeed(), c.turnSpeed);
        EXPECT_EQ(w->GetGotoAction().IsTurningWhileWalking(), c.turningWhileWalking);
        EXPECT_EQ((w->GetFlags() & 0x200) != 0, c.withoutFrame != 0);
    }
}

} // namespace
