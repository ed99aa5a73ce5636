// The form and colour rows that the load sources' sheets share: their labels, items and bindings.
#include <gtest/gtest.h>

#include <vector>

#include "core/GLElement.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

TEST(OrderLineRows, FormAndColourRowsCarryTheirTextsAndWriteBackTheirValues) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CGLElement element;
    // Three different components, so the later check on m_fColor[2][1] can tell green (0.2) from
    // red and blue.
    element.SetColor2(0.0f, 0.2f, 1.0f);
    CGeneralDialog sheet("Source");
    CParameterSheetBuilder builder(&sheet, &element);
    // Apply writes through the two addresses handed to AddFormRows, so both variables must live
    // until after that call. They start with different values, so each slot of m_nForm shows which
    // variable feeds it.
    int form = 1, carrier = 2;
    CGLPalletOfBaraSource::AddFormRows(builder, &form, &carrier);
    CGLPalletOfBaraSource::AddColorRows(builder);

    std::vector<CString> items;
    for (const CString& item : sheet.m_colorFormPage.m_formItems) items.push_back(item);
    EXPECT_EQ(items, (std::vector<CString>{"标准", "根据情况的自由形状", "FormSub1", "托盘", "笼车(三面)",
                                           "笼车(双面)"}));
    EXPECT_EQ(sheet.m_colorFormPage.m_nForm[1], 1);
    EXPECT_EQ(sheet.m_colorFormPage.m_nForm[2], 2);
    EXPECT_EQ(sheet.m_colorFormPage.m_strColorLabel[1], "托盘颜色");
    EXPECT_EQ(sheet.m_colorFormPage.m_strColorLabel[2], "框架颜色");
    EXPECT_EQ(sheet.m_colorFormPage.m_strColorLabel[3], "颜色");
    EXPECT_FLOAT_EQ(sheet.m_colorFormPage.m_fColor[2][1], 0.2f);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found

    // Each new value differs from what its row showed before. If the rows were crossed, form would
    // end as 1 and carrier as 0, and if nothing were written back they would stay 1 and 2.
    sheet.m_colorFormPage.m_nForm[1] = 0;
    sheet.m_colorFormPage.m_nForm[2] = 1;
    ASSERT_EQ(builder.Apply(0), 1);
    EXPECT_EQ(form, 0);
    EXPECT_EQ(carrier, 1);
}
