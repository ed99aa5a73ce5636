// The worker's property sheet: its rows and units, one sheet per worker, and what applying it
// passes on (the form colours once, the turn speed, moving while turning, the frame flag).
#include <gtest/gtest.h>

#include <algorithm>

#include "WorkerTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/WorkerDecals.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/WorkerFormTable.h"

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

// Applying the sheet of a worker that job managers take as their template worker gives each of them
// the worker's settings as the defaults of the workers they generate; other managers keep theirs.
TEST_F(WorkerSheetTest, ApplyingPassesTheSettingsToEveryManagerOfWhichTheWorkerIsTheTemplate) {
    doc.SetUnitCodes(0, 0, 0);
    auto* w = AddWorker("TEMPLATE");
    w->SetScaleX(1.0f);
    w->SetScaleY(2.0f);
    w->SetScaleZ(3.0f);
    const char* templates[] = {"TEMPLATE", "OTHER", "TEMPLATE", ""};
    std::vector<CGLJobManager*> managers;
    for (const char* name : templates) {
        auto* m = new CGLJobManager;
        m->SetDeviceNameEx(FormatString("JM%d", int(managers.size()) + 1), FALSE);
        m->SetReferenceWorkerName(name);
        doc.AddElement(m, TRUE);
        managers.push_back(m);
    }
    const float otherTurnTime = managers[1]->m_fWorkerTurnTime;
    const int otherForm = managers[1]->m_nManForm;

    ASSERT_EQ(w->EditProperties(), 1);
    CGeneralDialog* sheet = w->GetPropertySheet();
    sheet->m_generalPage.m_fSpeed2 = 2.0f;
    sheet->m_generalPage.SetDlgItemText(CGeneralDialogPage1::IDC_SPEED2, "2");
    sheet->m_parameterPage.m_nSelect[1] = 1;  // no moving while turning
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    sheet->m_colorFormPage.m_nForm[1] = FindChoiceIndex(104, forms);
    ClearChoiceTable(forms);
    ASSERT_EQ(sheet->OnApplyButton(), 1);

    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const CGLJobManager& m = *managers[size_t(i)];
        EXPECT_FLOAT_EQ(m.m_fWorkerTurnTime, 2.0f);
        EXPECT_EQ(m.m_bWorkerMoveWhileTurning, 0);
        EXPECT_EQ(m.m_nManForm, 104);
        EXPECT_FLOAT_EQ(m.m_fWorkerColor[0][0], 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(m.m_fWorkerColor[1][0], 160.0f / 255.0f);
        EXPECT_FLOAT_EQ(m.m_fWorkerColor[3][0], 0.9f);  // the indicator colour
        EXPECT_FLOAT_EQ(m.m_fWorkerWalkSpeed, w->GetSpeed());
        EXPECT_FLOAT_EQ(m.m_fWorkerAvoidDistance, w->GetAvoidanceLength());
        EXPECT_FLOAT_EQ(m.m_fWorkerScaleY, 2.0f);
        EXPECT_FLOAT_EQ(m.m_fWorkerScaleZ, 3.0f);
    }
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(managers[size_t(i)]->m_fWorkerTurnTime, otherTurnTime);
        EXPECT_EQ(managers[size_t(i)]->m_nManForm, otherForm);
    }
}

// The maker forms draw with their decal pictures; any other form has none. The first picture's
// palette gives the colour ramps.
TEST_F(WorkerSheetTest, MakerFormsLoadTheirDecalPictures) {
    auto* w = AddWorker();
    const struct {
        int form;
        int first, second;  // decal resource numbers, 0: no picture
    } cases[] = {{101, 358, 360}, {102, 359, 360},
                 {100, 357, 360},  // the second picture stays as it was
                 {103, 356, 360}, {104, 356, 357}, {3, 0, 0}, {100, 357, 0}};
    // Whether the bitmap is the decal of that number (none for 0).
    auto isDecal = [](const CDib* bitmap, int id) {
        if (!id) return bitmap == nullptr;
        CDib decal;
        if (!bitmap || !LoadWorkerDecal(id, &decal)) return false;
        return bitmap->GetWidth() == decal.GetWidth() && bitmap->GetHeight() == decal.GetHeight() &&
               std::equal(bitmap->m_pBits, bitmap->m_pBits + bitmap->GetImageSize(), decal.m_pBits);
    };
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        w->SetForm(c.form);
        EXPECT_EQ(w->GetFormChoice(), FindChoiceIndex(c.form, forms));
        const CDib* first = w->m_pFormBitmap1.get();
        EXPECT_TRUE(isDecal(first, c.first));
        EXPECT_TRUE(isDecal(w->m_pFormBitmap2.get(), c.second));
        if (!first) {
            EXPECT_TRUE(w->m_paletteRed.empty());
            continue;
        }
        ASSERT_EQ(w->m_paletteRed.size(), 256u);
        ASSERT_EQ(first->GetBitCount(), 8);
        for (int i = 0; i < first->GetColorCount(); ++i) {
            EXPECT_FLOAT_EQ(w->m_paletteRed[size_t(i)], first->m_pPalette[i].rgbRed / 255.0f);
            EXPECT_FLOAT_EQ(w->m_paletteGreen[size_t(i)], first->m_pPalette[i].rgbGreen / 255.0f);
            EXPECT_FLOAT_EQ(w->m_paletteBlue[size_t(i)], first->m_pPalette[i].rgbBlue / 255.0f);
        }
    }
    ClearChoiceTable(forms);
}

} // namespace
