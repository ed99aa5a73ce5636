// The straight conveyor's property sheet: the rows it fills, a single sheet per conveyor, and the
// members confirming the sheet derives.
#include <gtest/gtest.h>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Fixture that fixes the display units, so that the expected row values are known, and installs a
// headless host whose recorded message boxes a test can read.
class ConveyorSheetTest : public ConveyorTest {
protected:
    ConveyorSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
    CHeadlessUiHost host;
    // Members are destroyed in reverse order, so the scope ends while the host it was given still
    // exists; keep host declared first.
    ScopedUiHost scope{host};
};

TEST_F(ConveyorSheetTest, TheSheetShowsTheConveyorsRowsAndOpensOnce) {
    CGLConveyer& c = *AddConveyor("CONV_1", 2.0f, 0.8f);
    c.SetChuteNo("C-7");
    ASSERT_EQ(c.EditProperties(), 1);
    CGeneralDialog* sheet = c.GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Straight Conveyer");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "传送带速度");
    // The conveyor's 0.8 m/s is shown as 0.8 x 60 = 48.
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 48.0f);  // m/min
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 2000.0f);
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[10], "C-7");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[10], "滑梯号码");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "在入口处的旋转");
    EXPECT_TRUE(host.MessageBoxes().empty());  // every label was found

    EXPECT_EQ(c.EditProperties(), 1);
    EXPECT_EQ(c.GetPropertySheet(), sheet);  // the open sheet is brought forward, not made again
    c.DestroyProperties();
}

TEST_F(ConveyorSheetTest, ApplyingDerivesTheDependentMembers) {
    // The six integers are set on the conveyor; angle, length, turnPoint and callCounter are what
    // ApplyProperties must leave behind. In call count mode 1 a count of 3 gives a counter of 2,
    // but a count of 1 stays 1; in mode 0 the counter equals the count.
    struct Case {
        int inputRotation, form3, boxCountFlag, boxCountDef, callCountMode, callCount;
        float angle, length, turnPoint;
        int callCounter;
    };
    // In the third row the turn point 1.5 is half the 3.0 length set at first, not half the 0.4
    // that replaces it.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 3, 0.0f, 3.0f, 1.0f /* unchanged */, 3},
        {1, 0, 0, 0, 1, 3, -90.0f, 3.0f, 1.0f, 2},
        {2, 1, 0, 0, 1, 1, 90.0f, 0.4f, 1.5f, 1},   // section type: length becomes the width
        {0, 0, 1, 0, 0, 2, 0.0f, 3.0f, 1.5f, 2},    // one load at a time turns at the middle
        {0, 0, 1, 4, 0, 2, 0.0f, 3.0f, 1.0f, 2},
    };
    int n = 0;
    for (const Case& k : cases) {
        // Taken before n is incremented, so the trace shows the zero-based row, one less than the
        // number in the conveyor's name.
        SCOPED_TRACE(n);
        CGLConveyer& c = *AddConveyor(FormatString("CONV_%d", ++n), 3.0f);
        c.SetDimensions(3.0f, 0.4f, 0.8f);
        c.SetInputRotation(k.inputRotation);
        c.SetForm3(k.form3);
        c.SetBoxCountFlag(k.boxCountFlag);
        c.SetBoxCountDef(k.boxCountDef);
        c.SetCallCountMode(k.callCountMode);
        c.SetCallCount(k.callCount);
        EXPECT_EQ(c.ApplyProperties(), 1);
        EXPECT_FLOAT_EQ(c.GetInputRotationAngle(), k.angle);
        EXPECT_FLOAT_EQ(c.GetLength(), k.length);
        EXPECT_FLOAT_EQ(c.GetTurnPointPosition(), k.turnPoint);
        EXPECT_EQ(c.GetCallCounter(), k.callCounter);
    }
}

TEST_F(ConveyorSheetTest, ApplyingSetsOrClearsTheFullLoadCheck) {
    CGLConveyer& c = *AddConveyor("CONV_1");
    c.SetFullCountCheck(1, 12.0f);
    c.ApplyProperties();
    EXPECT_TRUE(c.GetFullCountTimer().m_bHasLimit);
    EXPECT_FLOAT_EQ(c.GetFullCountTimer().m_fLimit, 12.0f);
    EXPECT_TRUE(c.GetFullCountTimer().m_bRunning);

    // The same 12 s is passed with the flag at 0, which shows that the flag, not the interval,
    // decides whether the timer has a limit.
    c.SetFullCountCheck(0, 12.0f);
    c.ApplyProperties();
    EXPECT_FALSE(c.GetFullCountTimer().m_bHasLimit);  // no full-load request will be made
}

TEST_F(ConveyorSheetTest, ApplyButtonWritesTheRowsBackAndDerives) {
    CGLConveyer& c = *AddConveyor("CONV_1", 2.0f);
    c.SetInputRotation(2);
    c.EditProperties();
    CGeneralDialog& sheet = *c.GetPropertySheet();
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(c.GetInputRotationAngle(), 90.0f);
    // The length goes out to the sheet as 2000 mm and must come back as 2.0 m.
    EXPECT_FLOAT_EQ(c.GetLength(), 2.0f);
    c.DestroyProperties();
}

TEST_F(ConveyorSheetTest, TheSwitchRowTurnsThePowerOffAndOnAgain) {
    CGLConveyer& c = *AddConveyor("CONV_1", 2.0f);
    ASSERT_EQ(c.GetPower(), 1);
    c.EditProperties();
    CGeneralDialog& sheet = *c.GetPropertySheet();
    EXPECT_EQ(sheet.m_generalPage.m_bSwitchShown, 1);
    // The general page is the one shown when the sheet opens: Apply reads its controls.
    ASSERT_TRUE(sheet.SetActivePage(0));
    for (int expected : {0, 1}) {
        // Each round clicks once and applies once; the power starts at 1, so the expected values
        // must run 0, then 1.
        ASSERT_TRUE(sheet.GetPage(0)->UserClick(CGeneralDialogPage1::IDC_SWITCH));
        EXPECT_EQ(sheet.OnApplyButton(), 1);
        EXPECT_EQ(c.GetPower(), expected);
    }
    c.DestroyProperties();
}
