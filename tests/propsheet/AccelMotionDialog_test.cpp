// The motion profile page and its unit-converting value fields, driven headless: a device binds
// block one as a stacker crane does, the sheet shows the values in the document's units, and what
// is typed comes back into the device's parameters and its profile.
#include <gtest/gtest.h>

#include <memory>

#include "common/MotionPageTestDevice.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Object.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using Page = CAccelMotionDialog;

// The host is declared before the scope that refers to it, and the document last, so the document
// is destroyed while the host is still in place.
class MotionPageTest : public ::testing::Test {
protected:
    // The unit codes are set before any field is bound, because Init converts the stored value at
    // once with the units of the document it is given.
    MotionPageTest() {
        RegisterPropertySheetStrings();
        doc.SetUnitCodes(0, 1, 0);  // mm, minutes, m/min
    }
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
};

// Covers the whole round trip: Init converts the stored value for display, the dialog's data
// exchange takes the typed text into the fields, and StoreFieldValues converts it back and writes
// it through the bound pointers.
TEST_F(MotionPageTest, FieldsConvertByKindBothWaysWithTheUnitNameAsLabel) {
    // Fields keep the addresses of these variables, so they must live until StoreFieldValues has
    // run. They hold metres, metres per second, seconds and a plain number.
    float length = 1.25f, speed = 0.5f, time = 90.0f, raw = 0.3f;
    Page page;
    // The last argument chooses the conversion: 1 for length, 2 for speed, 3 for time, 0 for none.
    page.GetField(0).Init(&doc, &length, 0, "Length", 1);
    page.GetField(1).Init(&doc, &speed, 0, "Speed", 2);
    page.GetField(2).Init(&doc, &time, 0, "Time", 3);
    page.GetField(3).Init(&doc, &raw, 0, "Raw", 0);
    struct Expected {
        float value;
        const char* unit;
        int unitEnabled;
    };
    // 1.25 m is 1250 mm, 0.5 m/s times 60 is 30 m/min, and 90 s divided by 60 is 1.5 min. Kind 0
    // keeps its value and has an empty, disabled unit.
    const Expected expected[] = {{1250.0f, "mm", 1}, {30.0f, "m/分", 1}, {1.5f, "分", 1}, {0.3f, "", 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(page.GetField(i).m_fValue, expected[i].value) << i;
        EXPECT_EQ(page.GetField(i).m_strUnit, expected[i].unit) << i;
        EXPECT_EQ(page.GetField(i).m_bUnitEnabled, expected[i].unitEnabled) << i;
    }
    host.ScriptModal([&](CDialog& d) {
        const Page::FieldIds* ids = Page::kFieldIds;
        EXPECT_EQ(d.GetDlgItemText(ids[0].edit), "1250");
        EXPECT_EQ(d.GetDlgItemText(ids[0].unit), "mm");
        EXPECT_TRUE(d.IsControlEnabled(ids[0].unit));
        EXPECT_EQ(d.GetDlgItemText(ids[0].label), "Length");
        EXPECT_EQ(d.GetDlgItemText(ids[1].edit), "30");
        EXPECT_EQ(d.GetDlgItemText(ids[2].edit), "1.5");
        EXPECT_EQ(d.GetDlgItemText(ids[3].edit), "0.3");
        EXPECT_EQ(d.GetDlgItemText(ids[3].unit), "");
        EXPECT_FALSE(d.IsControlEnabled(ids[3].unit));
        EXPECT_TRUE(d.IsControlEnabled(ids[3].edit));
        ASSERT_TRUE(d.UserSetText(ids[0].edit, "500"));
        ASSERT_TRUE(d.UserSetText(ids[1].edit, "6"));
        ASSERT_TRUE(d.UserSetText(ids[2].edit, "2"));
        ASSERT_TRUE(d.UserSetText(ids[3].edit, "0.45"));
        // EndDialog only closes the dialog, so the typed text has to be moved into the fields here
        // first.
        ASSERT_TRUE(d.UpdateData(TRUE));
        d.EndDialog(IDOK);
    });
    page.DoModal();
    // Converts back: 500 mm to 0.5 m, 6 m/min to 0.1 m/s, 2 min to 120 s, and 0.45 unchanged.
    page.StoreFieldValues(&doc);
    EXPECT_FLOAT_EQ(length, 0.5f);
    EXPECT_FLOAT_EQ(speed, 0.1f);
    EXPECT_FLOAT_EQ(time, 120.0f);
    EXPECT_FLOAT_EQ(raw, 0.45f);

    // Apply on a field never bound writes nothing; the unbound value is 0.
    EXPECT_EQ(page.GetField(11).Apply(&doc), 0);
    EXPECT_EQ(page.GetField(11).m_bBound, 0);
    EXPECT_FLOAT_EQ(page.GetField(11).m_fValue, 0.0f);
}

// Goes through the device's real sheet: binding when it opens, display in document units, then OK,
// which writes the parameters and also the profile computed from them.
TEST_F(MotionPageTest, CraneBindsBlockOneAndTypedValuesReachItsProfile) {
    auto* device = new CMotionPageTestDevice;
    doc.AddElement(device, TRUE);
    device->SetDeviceNameEx("CRANE_1", FALSE);
    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    Page* page = FindAccelMotionPage(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet->GetPageIndex(page), device->m_nMotionPageIndex);
    EXPECT_EQ(page->GetCaption(), "加速设置");

    // Length and time for the slow start, two unconverted accelerations, then length and time for
    // the slow finish.
    const int kinds[6] = {1, 3, 0, 0, 1, 3};
    const char* labels[6] = {"H初期加速距离", "H初期加速时间", "H加速度", "H减速度", "H后期减速距离", "H后期减速时间"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(page->GetField(i).m_nUnitKind, kinds[i]) << i;
        EXPECT_EQ(page->GetField(i).m_strLabel, labels[i]) << i;
    }
    // Opening the sheet and binding the fields must not raise any message.
    EXPECT_TRUE(host.MessageBoxes().empty());

    ASSERT_TRUE(sheet->SetActivePage(device->m_nMotionPageIndex));
    const Page::FieldIds* ids = Page::kFieldIds;
    EXPECT_EQ(page->GetDlgItemText(ids[4].edit), "50");  // finish slow length 0.05 m
    EXPECT_EQ(page->GetDlgItemText(ids[4].unit), "mm");
    EXPECT_EQ(page->GetDlgItemText(ids[1].edit), "0.5");  // start slow time 30 s
    EXPECT_EQ(page->GetDlgItemText(ids[1].unit), "分");
    EXPECT_EQ(page->GetDlgItemText(ids[2].edit), "0.3");  // acceleration, not converted
    // Kind 0 by itself leaves the unit empty and disabled, as the test above shows, so the
    // accelerations need their unit text and its enabling set separately.
    EXPECT_EQ(page->GetDlgItemText(ids[2].unit), "m/sec^2");
    EXPECT_EQ(page->GetDlgItemText(ids[3].unit), "m/sec^2");
    EXPECT_TRUE(page->IsControlEnabled(ids[2].unit));
    EXPECT_EQ(page->GetDlgItemText(ids[0].label), "H初期加速距离");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(page->IsControlEnabled(ids[i].edit)) << i;
        EXPECT_TRUE(page->IsControlEnabled(ids[i].label)) << i;
    }
    // Block two is not used: disabled, and the template's texts are gone.
    for (int i = 6; i < 12; ++i) {
        EXPECT_FALSE(page->IsControlEnabled(ids[i].edit)) << i;
        EXPECT_FALSE(page->IsControlEnabled(ids[i].label)) << i;
        EXPECT_FALSE(page->IsControlEnabled(ids[i].unit)) << i;
        EXPECT_EQ(page->GetDlgItemText(ids[i].label), "") << i;
        EXPECT_EQ(page->GetDlgItemText(ids[i].unit), "") << i;
        EXPECT_EQ(page->GetDlgItemText(ids[i].edit), "0") << i;
        // A disabled control refuses user input, so UserSetText reports false.
        EXPECT_FALSE(page->UserSetText(ids[i].edit, "5")) << i;
    }

    // Only two fields are edited. OK stores the untouched ones as well, so their conversion must
    // return the original value, as 0.5 min returns to 30 s.
    ASSERT_TRUE(page->UserSetText(ids[4].edit, "80"));
    ASSERT_TRUE(page->UserSetText(ids[2].edit, "0.25"));
    EXPECT_TRUE(sheet->PressOK());
    EXPECT_EQ(device->GetPropertySheet(), nullptr);  // the sheet ended
    EXPECT_FLOAT_EQ(device->m_fFinishSlowLength, 0.08f);
    EXPECT_FLOAT_EQ(device->m_fAcceleration, 0.25f);
    EXPECT_FLOAT_EQ(device->m_fStartSlowTime, 30.0f);  // shown 0.5 min, stored back as 30 s
    EXPECT_FLOAT_EQ(device->m_fFinishSlowLength, 0.08f);
    // The device is still readable after the sheet has ended because it belongs to the document.
    // Block one is element 0 of each profile array.
    const CAccelMotionValues& values = device->m_motion.m_values;
    // The parameter is a float widened to double, and double(0.08f) differs from 0.08 by more than
    // EXPECT_DOUBLE_EQ tolerates, so the expected value is widened the same way.
    EXPECT_DOUBLE_EQ(values.m_aFinishSlowLength[0], double(0.08f));
    EXPECT_DOUBLE_EQ(values.m_aUpAccel[0], double(0.25f));
    EXPECT_DOUBLE_EQ(values.m_aDownAccel[0], double(0.4f));
}

// The page is made from its class name alone, without a sheet, document or bound fields, so the
// texts and enabled states seen here are the template's own.
TEST_F(MotionPageTest, PageIsCreatedByItsRuntimeClassName) {
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CAccelMotionDialog"));
    auto* page = DynamicDownCast<Page>(object.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 261u);
    // Twelve fields with an edit, a label and a unit each.
    EXPECT_EQ(page->Controls().size(), 36u);
    EXPECT_EQ(page->GetDlgItemText(1464), "parameter 1");
    EXPECT_EQ(page->GetDlgItemText(1499), "UNIT6");
    EXPECT_FALSE(page->IsControlEnabled(1487));
    EXPECT_TRUE(page->IsControlEnabled(1499));
    // A null sheet is accepted and simply finds no page.
    EXPECT_EQ(FindAccelMotionPage(nullptr), nullptr);
}

}  // namespace
