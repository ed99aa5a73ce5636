// The data-log page: greyed with its template label until a device binds its log variable, and the
// bound flag copied back when the sheet is applied (the page is not one of the sheet's tabs).
#include <gtest/gtest.h>

#include "common/PropertySheetTestDevice.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialogPage5.h"

namespace {

TEST(GeneralDialogPage5, UnboundTheRowIsGreyedWithItsTemplateLabel) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    CGeneralDialogPage5 page;  // outlives the sheet
    CPropertySheet sheet("log");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(page.GetCaption(), "数据记录");
    EXPECT_FALSE(page.IsControlEnabled(CGeneralDialogPage5::IDC_LOG_VARIABLE));
    EXPECT_FALSE(page.IsControlEnabled(CGeneralDialogPage5::IDC_LOG_LABEL));
    EXPECT_EQ(page.GetDlgItemText(CGeneralDialogPage5::IDC_LOG_LABEL), "log varible 1");
    sheet.DestroyWindow();
}

TEST(GeneralDialogPage5, SetLogVariableBindsTheDevicesFlag) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    CSheetTestDevice device;
    ASSERT_EQ(device.EditProperties(), 1);
    CGeneralDialog& sheet = *device.GetPropertySheet();
    int flag = 1;
    device.GetSheetBuilder()->SetLogVariable(0, "Box count", &flag);
    CGeneralDialogPage5& page = sheet.m_dataLogPage;
    EXPECT_EQ(page.m_strLogLabel, "Box count");
    EXPECT_EQ(page.m_bLogShown, 1);
    EXPECT_EQ(page.m_bLogVariable, 1);
    EXPECT_LT(sheet.GetPageIndex(&page), 0);
    page.m_bLogVariable = 0;
    ASSERT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(flag, 0);
    device.DestroyProperties();
}

} // namespace
