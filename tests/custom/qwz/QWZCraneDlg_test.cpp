// The single-picker crane's parameter page: created by its class name, its defaults, the port
// sides that are never the same, the count taken on leaving the edit and refused on validation.
#include <gtest/gtest.h>

#include <memory>

#include "custom/qwz/QWZCraneDlg.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

using D = CQWZCraneDlg;

// Goes through the runtime class registry, so the test also covers the page's registration under
// that name. An unregistered name gives a null pointer, which the callers' ASSERT_TRUE turns into
// a failure. The static_cast is right only while the name stands for this page class.
std::unique_ptr<D> CreateByName() {
    const CRuntimeClass* rc = CRuntimeClass::FromName("CQWZCraneDlg");
    if (!rc) return nullptr;
    return std::unique_ptr<D>(static_cast<D*>(rc->CreateObject()));
}

TEST(QWZCraneDlgTest, CreatedByNameWithDefaults) {
    std::unique_ptr<D> page = CreateByName();
    ASSERT_TRUE(page);
    // The two arrays are paired by index, and a failure prints that index: 4 is m_fTakeOutTime1,
    // expected 5. A new field has to go into both arrays at the same place, with the loop bound
    // raised.
    const float floats[] = {page->m_fTravelSpeed,         page->m_fTravelAccel,         page->m_fLiftSpeed,
                            page->m_fLiftAccel,           page->m_fTakeOutTime1,        page->m_fDischargeTime1,
                            page->m_fDischargeTime2Upper, page->m_fDischargeTime2Lower, page->m_fSendTime,
                            page->m_fRotationTime};
    const float expected[] = {10.0f, 0.0f, 10.0f, 0.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(floats[i], expected[i]) << i;
    EXPECT_EQ(page->m_nPickerCount, 2);
    EXPECT_EQ(page->m_nInputSide, 0);
    EXPECT_EQ(page->m_nOutputSide, 1);
    EXPECT_EQ(page->m_nLeftRackDisplay, 0);
    EXPECT_EQ(page->m_nRightRackDisplay, 0);
    EXPECT_EQ(page->m_nOverviewDisplay, 1);
    EXPECT_EQ(page->m_nFile30, 0);
}

class QWZCraneDlgShownTest : public ::testing::Test {
protected:
    // Declared before the scope that refers to it, so the scope ends first on teardown, while the
    // host is still there.
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
};

TEST_F(QWZCraneDlgShownTest, PortsOnOppositeSidesAndChoices) {
    std::unique_ptr<D> page = CreateByName();
    ASSERT_TRUE(page);
    // Set at the end of the script below. If DoModal never ran the script, or an ASSERT left the
    // lambda early, the test would otherwise pass without its checks.
    bool ran = false;
    ui.ScriptModal([&](CDialog& shown) {
        auto& d = static_cast<D&>(shown);
        // Side 0 is left and 1 is right. Input starts at 0 and output at 1, so moving the input to
        // 1 has to push the output to 0; the second click does the same from the output's side.
        ASSERT_TRUE(d.UserClick(D::IDC_INPUT_RIGHT));
        EXPECT_EQ(d.m_nInputSide, 1);
        EXPECT_EQ(d.m_nOutputSide, 0);
        EXPECT_TRUE(d.IsDlgButtonChecked(D::IDC_OUTPUT_LEFT));  // the controls follow
        ASSERT_TRUE(d.UserClick(D::IDC_OUTPUT_RIGHT));
        EXPECT_EQ(d.m_nInputSide, 0);
        EXPECT_EQ(d.m_nOutputSide, 1);
        EXPECT_TRUE(d.IsDlgButtonChecked(D::IDC_INPUT_LEFT));
        // Each of these three clicks moves its member away from its default, 0, 1 and 0, so the
        // values checked below can't be left over from construction.
        ASSERT_TRUE(d.UserClick(D::IDC_RIGHT_RACK_NONE));
        ASSERT_TRUE(d.UserClick(D::IDC_OVERVIEW_ALL));
        ASSERT_TRUE(d.UserClick(D::IDC_FILE30_NOT_PERMITTED));
        EXPECT_EQ(d.m_nRightRackDisplay, 2);
        EXPECT_EQ(d.m_nOverviewDisplay, 0);
        EXPECT_EQ(d.m_nFile30, 1);
        ASSERT_TRUE(d.UserSetText(D::IDC_SEND_TIME, "7.5"));
        ASSERT_TRUE(d.UserLeaveControl(D::IDC_SEND_TIME));
        EXPECT_EQ(d.m_fSendTime, 7.5f);
        // A count out of range is taken on leaving the edit but refused by the validation.
        ASSERT_TRUE(d.UserSetText(D::IDC_PICKER_COUNT, "0"));
        ASSERT_TRUE(d.UserLeaveControl(D::IDC_PICKER_COUNT));
        EXPECT_EQ(d.m_nPickerCount, 0);
        EXPECT_FALSE(d.UpdateData(TRUE));
        // The edit isn't left this time: UpdateData itself has to carry 30 into the member and
        // accept it.
        ASSERT_TRUE(d.UserSetText(D::IDC_PICKER_COUNT, "30"));
        EXPECT_TRUE(d.UpdateData(TRUE));
        EXPECT_EQ(d.m_nPickerCount, 30);
        ran = true;
        d.EndDialog(IDCANCEL);
    });
    page->DoModal();
    EXPECT_TRUE(ran);
}

}  // namespace
