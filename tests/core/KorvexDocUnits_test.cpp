// The document's display units: names and conversions both ways, rounding first.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/doc/UnitSystemDlg.h"
#include "fw/ui/HeadlessUiHost.h"

TEST(DocumentUnits, LengthsInEveryUnit) {
    CKorvexDoc doc;
    const struct {
        int code;
        const char* name;
        double shown;     // 0.1 m shown
        double typed10;   // 10 typed, in metres
    } cases[] = {{0, "mm", 100.0, 0.01}, {1, "cm", 10.0, 0.1}, {2, "m", 0.1, 10.0},
                 {3, "inch", 3.937008, 0.254}, {4, "feet", 0.327869, 3.05}, {7, "", 0.1, 10.0}};
    for (const auto& c : cases) {
        doc.SetUnitCodes(c.code, 0, 0);
        EXPECT_EQ(doc.GetLengthUnitName(), c.name) << c.code;
        EXPECT_NEAR(doc.LengthToDisplayUnit(0.1f), c.shown, 1e-6) << c.code;
        EXPECT_NEAR(doc.LengthFromDisplayUnit(10.0f), c.typed10, 1e-9) << c.code;
    }
    doc.SetUnitCodes(0, 0, 0);
    EXPECT_EQ(FormatString("%g", doc.LengthToDisplayUnit(1.2345678f)), "1234.57");
    // The argument is rounded to six significant digits before any factor.
    doc.SetUnitCodes(2, 0, 0);
    EXPECT_EQ(FormatString("%.17g", doc.LengthFromDisplayUnit(0.1234567891f)), "0.123457");
}

TEST(DocumentUnits, TimesAndSpeeds) {
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 1, 0);
    EXPECT_EQ(doc.GetTimeUnitName(), "分");
    EXPECT_DOUBLE_EQ(doc.TimeToDisplayUnit(90.0f), 1.5);
    doc.SetUnitCodes(0, 2, 0);
    EXPECT_EQ(doc.GetTimeUnitName(), "时间");
    EXPECT_DOUBLE_EQ(doc.TimeFromDisplayUnit(1.5f), 5400.0);
    doc.SetUnitCodes(0, 9, 0);
    EXPECT_EQ(doc.GetTimeUnitName(), " ");
    EXPECT_DOUBLE_EQ(doc.TimeToDisplayUnit(90.0f), 90.0);

    EXPECT_EQ(doc.GetSpeedUnitName(), "m/分");
    EXPECT_DOUBLE_EQ(doc.SpeedToDisplayUnit(1.0f), 60.0);
    // A model holding speed code 1 or 2 keeps the code but shows and takes metres per minute,
    // the unit those codes are labelled with.
    for (int code : {1, 2}) {
        doc.SetUnitCodes(0, 0, code);
        EXPECT_EQ(doc.GetSpeedUnitCode(), code);
        EXPECT_EQ(doc.GetSpeedUnitName(), "m/分");
        EXPECT_DOUBLE_EQ(doc.SpeedToDisplayUnit(1.0f), 60.0);
        EXPECT_DOUBLE_EQ(doc.SpeedFromDisplayUnit(60.0f), 1.0);
    }
}

TEST(DocumentUnits, DialogTakesTheCodesOnOkOnly) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);
    host.ScriptModal([](CDialog& d) {
        d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 2);
        d.UserClose();
    });
    doc.OnUnitSystem();
    EXPECT_EQ(doc.GetLengthUnitCode(), 0);
    host.ScriptModal([](CDialog& d) {
        d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 2);
        d.UserSelect(CUnitSystemDlg::IDC_TIME_UNIT, 1);
        d.UserClick(IDOK);
    });
    doc.OnUnitSystem();
    EXPECT_EQ(doc.GetLengthUnitCode(), 2);
    EXPECT_EQ(doc.GetTimeUnitCode(), 1);
}

TEST(DocumentUnits, ASpeedCodeFromTheModelFileSurvivesTheDialogAndTheNextSave) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    for (int code : {1, 2}) {
        CKorvexDoc written;
        written.SetUnitCodes(0, 0, code);
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(written.SaveToBytes()));
        ASSERT_EQ(doc.GetSpeedUnitCode(), code);
        // OK with only the length changed: the speed list shows its one item and is left alone.
        host.ScriptModal([](CDialog& d) {
            EXPECT_EQ(d.GetControl(CUnitSystemDlg::IDC_SPEED_UNIT)->selection, 0);
            d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 1);
            d.UserClick(IDOK);
        });
        doc.OnUnitSystem();
        EXPECT_EQ(doc.GetLengthUnitCode(), 1);
        EXPECT_EQ(doc.GetSpeedUnitCode(), code);
        CKorvexDoc reread;
        ASSERT_TRUE(reread.LoadFromBytes(doc.SaveToBytes()));
        EXPECT_EQ(reread.GetSpeedUnitCode(), code);
    }
}
