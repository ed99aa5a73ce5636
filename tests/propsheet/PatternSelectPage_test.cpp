// The pattern select page as a device fills it: a check row and a radio group other than the
// first, shown and applied back through the element sheet.
#include <gtest/gtest.h>

#include "common/PropertySheetTestDevice.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/PatternSelectPage1.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using PP = CPatternSelectPage1;

// Binds one check box and the second radio group of a pattern page to local variables, opens the
// sheet, and checks which controls are live, what they show and what applying writes back. Data
// goes from the locals through the builder's pointers to the page's buttons, and returns to the
// locals in OnApplyButton. Each case builds a new sheet on the same device.
TEST(PatternSelectPage, ACheckAndTheSecondGroupAloneAreEnabledAndChoicesGoBackOnApply) {
    RegisterPropertySheetStrings();
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* device = new CSheetTestDevice;
    doc.AddElement(device, TRUE);
    device->SetDeviceNameEx("D", FALSE);

    struct Case {
        int selection;  // bound before the sheet opens
        int shown;      // the button checked, -1 none
        int applied;    // after the first button is chosen (-1: nothing chosen)
    };
    // With 3 bound, radio 1769 + 3 = 1772 starts checked, and clicking 1769 must bring 0 back.
    // With -1 bound no radio is checked, and applying without a click must leave -1 rather than
    // turn it into 0.
    for (const Case c : {Case{3, 3, 0}, Case{-1, -1, -1}}) {
        // The builder gets the addresses of these two, so they are declared before the sheet and
        // outlive it.
        int check = 1, group = c.selection;
        CGeneralDialog sheet("Pattern");
        CParameterSheetBuilder builder(&sheet, device);
        builder.AddPatternSelectPage("");
        builder.SetPatternCheck1(0, "A", &check);
        builder.SetPatternSelect2(&group, {0, "G"}, {{0, "s1"}, {0, "s2"}, {0, "s3"}, {0, "s4"}});
        sheet.Create();
        const int index = sheet.GetPageIndex(&sheet.m_patternSelectPage);
        ASSERT_TRUE(sheet.SetActivePage(index));
        CPropertyPage& p = *sheet.GetPage(index);
        EXPECT_EQ(p.GetCaption(), "选择样式");

        EXPECT_TRUE(p.IsControlEnabled(1753));
        EXPECT_EQ(p.IsDlgButtonChecked(1753), 1);
        EXPECT_EQ(p.GetDlgItemText(1753), "A");
        // The unbound check boxes stay disabled and keep their default captions, numbered from the
        // id: 1754 reads Check2 and 1761 reads Check9.
        for (UINT id = 1754; id <= 1761; ++id) {
            EXPECT_FALSE(p.IsControlEnabled(id)) << id;
            EXPECT_EQ(p.GetDlgItemText(id), FormatString("Check%u", id - 1752)) << id;
        }
        EXPECT_TRUE(p.IsControlEnabled(1775));
        EXPECT_EQ(p.GetDlgItemText(1775), "G");
        // The group has six buttons but only four choices were given, so 1769 to 1772 are enabled
        // and 1773 and 1774 are not. A shown value of -1 matches no offset, so every button must
        // then be unchecked.
        for (UINT id = 1769; id <= 1774; ++id) {
            EXPECT_EQ(p.IsControlEnabled(id), id <= 1772) << id;
            EXPECT_EQ(p.IsDlgButtonChecked(id), int(id - 1769) == c.shown ? 1 : 0) << id;
        }
        for (int g = 0; g < PP::kGroupCount; ++g) {
            // Index 1 is the group bound above; the others must be disabled, frame and buttons
            // alike.
            if (g == 1) continue;
            EXPECT_FALSE(p.IsControlEnabled(PP::kGroupIds[g])) << g;
            for (int k = 0; k < PP::kChoiceCount; ++k) EXPECT_FALSE(p.IsControlEnabled(PP::kFirstRadioIds[g] + UINT(k)));
        }
        if (c.applied == 0) {
            ASSERT_TRUE(p.UserClick(1769));
        }
        EXPECT_EQ(sheet.OnApplyButton(), 1);
        EXPECT_EQ(group, c.applied);
        EXPECT_EQ(check, 1);
        sheet.DestroyWindow();
    }
    doc.OnCloseDocument();
}

}  // namespace
