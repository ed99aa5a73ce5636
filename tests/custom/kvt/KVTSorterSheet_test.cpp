// The sorter controller as a planner meets it: placed from the add-device menu with the type's
// defaults in the settings file, its sheet with the start-conditions page, its parameter lists,
// its pop-up and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/TopDownGlView.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/PlacementStagger.h"
#include "custom/kvt/KVTSorterCtrlPage.h"
#include "KVTSorterTestSupport.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"

namespace {

using SorterSheetTest = KVTSorterFixture;
using P = CKVTSorterCtrlPage;

bool Has(const std::vector<std::string>& names, const char* name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

TEST_F(SorterSheetTest, TheMenuRowPlacesAControllerThatWritesItsDefaultsIntoANewSettingsFile) {
    const std::string ini = scratch.file("Vemo.ini");
    // The file must not exist yet; otherwise the values checked below could have been there before
    // the placement.
    ASSERT_FALSE(std::filesystem::exists(ini));
    CGLElement* placed = PlaceWithSettingsFile(doc, ui, host, ini, 33279);
    ASSERT_NE(placed, nullptr);
    EXPECT_STREQ(placed->GetRuntimeClass()->m_lpszClassName, "CGLKVTSorterController");
    // The element number is padded to five digits, so number 12 would end in _00012.
    EXPECT_EQ(placed->GetName(), FormatString("KVT_SORTER_CONTROLLER_%05d", placed->GetElementNumber()));
    // The first entry is the section's header and also the name it is looked up by. The length of
    // the list, header included, sets how many lines are asked for.
    const std::vector<std::string> section = {"[Sorter Controller]", "Length=0.800000", "Height=0.600000",
                                              "Width=0.800000",      "Color_1_Red=127", "Color_1_Green=51",
                                              "Color_1_Blue=127"};
    EXPECT_EQ(SectionLines(ini, section[0], section.size()), section);
}

TEST_F(SorterSheetTest, TheStartConditionsPageEditsTheSevenValuesAndOkCopiesThemBack) {
    // Set before the sheet is opened, so that the page has values other than zero to show: two
    // boxes ticked and a delay whose edit is enabled.
    ctrl->m_bFeedDelay = 1;
    ctrl->m_fFeedDelayTime = 2.5f;
    ctrl->m_bBatchWaitPacked = 1;
    ASSERT_EQ(ctrl->EditProperties(), 1);
    CGeneralDialog* sheet = ctrl->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Sorter Controller parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Sorter Controller");
    EXPECT_EQ(ctrl->EditProperties(), 1);  // open: brought forward, not made again
    EXPECT_EQ(ctrl->GetPropertySheet(), sheet);
    // Entry 9 of the parameter page is the working area: empty here, set to B3 below and read back
    // with GetWorkingArea after OK.
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[9], "");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "挡板的控制");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "挡板上升");
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label is in the string table
    P* page = FindSheetPage<P>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 302u);
    // The page is made active before its controls are read or set.
    sheet->SetActivePage(sheet->GetPageIndex(page));
    EXPECT_EQ(page->IsDlgButtonChecked(P::IDC_BATCH_WAIT_PACKED), 1);
    EXPECT_EQ(page->IsDlgButtonChecked(P::IDC_FEED_DELAY), 1);
    EXPECT_TRUE(page->IsControlEnabled(P::IDC_FEED_DELAY_TIME));

    // Unchecking the delay disables its edit at once and keeps the time typed.
    page->SetDlgItemText(P::IDC_FEED_DELAY_TIME, "7.5");
    page->CheckDlgButton(P::IDC_FEED_DELAY, 0);
    // CheckDlgButton only changes the state of the box, so the click is sent by hand. Its handler
    // is what switches the edit on and off.
    page->OnCommand(P::IDC_FEED_DELAY);
    EXPECT_FALSE(page->IsControlEnabled(P::IDC_FEED_DELAY_TIME));
    // The typed 7.5 is in the page's member before OK, because handling the click also takes over
    // the contents of the controls.
    EXPECT_FLOAT_EQ(page->m_fFeedDelayTime, 7.5f);
    page->CheckDlgButton(P::IDC_FEED_DELAY, 1);
    page->OnCommand(P::IDC_FEED_DELAY);
    EXPECT_TRUE(page->IsControlEnabled(P::IDC_FEED_DELAY_TIME));
    page->CheckDlgButton(P::IDC_FEED_WAIT_BOXES, 1);
    page->OnCommand(P::IDC_FEED_WAIT_BOXES);
    // No OnCommand follows for this box, so its value has to be picked up when the page is left or
    // OK is pressed.
    page->CheckDlgButton(P::IDC_BATCH_WAIT_STOPPER, 1);

    // Only the general page changes last; OK still copies the start conditions.
    sheet->SetActivePage(0);
    sheet->m_parameterPage.m_strParam[9] = "B3";
    EXPECT_TRUE(sheet->PressOK());
    // The controller has let go of the sheet after OK, so sheet and page are not used from here
    // on.
    EXPECT_EQ(ctrl->GetPropertySheet(), nullptr);
    EXPECT_EQ(ctrl->GetWorkingArea(), "B3");
    EXPECT_EQ(ctrl->m_bBatchWaitStopper, 1);
    // Ticked before the sheet was opened and not touched on the page: OK must write it back as it
    // was, not clear it.
    EXPECT_EQ(ctrl->m_bBatchWaitPacked, 1);
    EXPECT_EQ(ctrl->m_bFeedWaitBoxes, 1);
    EXPECT_EQ(ctrl->m_bFeedDelay, 1);
    // The typed 7.5 has replaced the 2.5 the controller started with.
    EXPECT_FLOAT_EQ(ctrl->m_fFeedDelayTime, 7.5f);
}

TEST_F(SorterSheetTest, CancellingTheSheetLeavesTheStartConditions) {
    ASSERT_EQ(ctrl->EditProperties(), 1);
    CGeneralDialog* sheet = ctrl->GetPropertySheet();
    P* page = FindSheetPage<P>(sheet);
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(page));
    // Ticking and clicking all six boxes brings the new values into the page, so a copy made by
    // mistake on Cancel would show as a 1 in the controller.
    for (UINT id : {P::IDC_BATCH_WAIT_STOPPER, P::IDC_BATCH_WAIT_PACKED, P::IDC_FEED_WAIT_STOPPER,
                    P::IDC_FEED_WAIT_PACKED, P::IDC_FEED_WAIT_BOXES, P::IDC_FEED_DELAY}) {
        page->CheckDlgButton(id, 1);
        page->OnCommand(id);
    }
    page->SetDlgItemText(P::IDC_FEED_DELAY_TIME, "3");
    sheet->PressCancel();
    EXPECT_EQ(ctrl->GetPropertySheet(), nullptr);
    // The values are copied into this list after PressCancel, so the loop sees the controller as
    // the cancelled sheet left it.
    for (int value : {ctrl->m_bBatchWaitStopper, ctrl->m_bBatchWaitPacked, ctrl->m_bFeedWaitStopper,
                      ctrl->m_bFeedWaitPacked, ctrl->m_bFeedWaitBoxes, ctrl->m_bFeedDelay})
        EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(ctrl->m_fFeedDelayTime, 0.0f);
}

TEST_F(SorterSheetTest, TheParameterListsAddTheFiltersAndDropWhatDoesNotApply) {
    CPtrList list;
    // The same list object serves both builds. ParameterNames returns the names as strings of
    // their own, so the entries can be deleted before the checks, and the list has to be cleared
    // before it is filled again.
    ctrl->BuildParameterList(&list);
    const std::vector<std::string> flat = ParameterNames(&list);
    DeleteParameterList(&list);
    for (const char* name : {"JobArea", "JobType", "StopperType", "PositionX", "Color1R"}) EXPECT_TRUE(Has(flat, name)) << name;
    // Only the first colour applies to this controller. The flat list is checked by single
    // component, such as Color2R, the grouped one by the colour as a whole, such as Color2.
    for (const char* name : {"Color2R", "Color3B", "Form"}) EXPECT_FALSE(Has(flat, name)) << name;
    ctrl->BuildGroupedParameterList(&list);
    const std::vector<std::string> tree = ParameterNames(&list);
    DeleteParameterList(&list);
    for (const char* name : {"Dimention", "Color1", "Power", "Visible"}) EXPECT_TRUE(Has(tree, name)) << name;
    for (const char* name : {"Speed", "BarCode", "Color2", "Color3", "Form"}) EXPECT_FALSE(Has(tree, name)) << name;
}

TEST_F(SorterSheetTest, ThePopUpConnectsEveryPartnerPort) {
    const MenuItem popup = LoadElementPopup(79);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // Compared as a sequence: a command that is moved, added or dropped fails the test, and so
    // does a change in the entries with ID 0.
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33136, 33137, 33159, 33160, 33161, 33162, 33646, 33000, 0, 32778, 0,
                                      32793, 32794, 32830, 32781, 0, 32837, 32777}));
}

TEST_F(SorterSheetTest, SeenFromAboveTheEndBlocksStandInColourOneAndTheMiddleIsOpen) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no display";
    // The sample points are fixed coordinates around the origin, so the controller has to stand
    // there.
    ctrl->SetPosition(0.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    // Taken before drawing and at the very point read again as open, so the two can be compared
    // exactly.
    const auto background = top_down_gl::ColourAt(0.0f, 0.3f);
    ctrl->Draw(nullptr, 1, 1);
    const auto block = top_down_gl::ColourAt(0.2f, 0.3f);
    const auto open = top_down_gl::ColourAt(0.0f, 0.3f);
    const auto bar = top_down_gl::ColourAt(0.0f, 0.0f);
    top_down_gl::End();
    // The colour is the default 127, 51, 127 that the placement test finds in the settings file;
    // the tolerance of 2 allows for rounding in the colour buffer.
    EXPECT_NEAR(block[0], 127, 2);
    EXPECT_NEAR(block[1], 51, 2);
    EXPECT_NEAR(block[2], 127, 2);
    EXPECT_EQ(open, background);
    // The bar at the centre has the colour of the blocks, so the gap at 0.3 is a real opening and
    // not an undrawn middle.
    EXPECT_EQ(bar, block);
}

}  // namespace
