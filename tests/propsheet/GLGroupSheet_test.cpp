// The group's sheet "Group Parameters" driven headless: its rows (the Y rows edit z, the Z rows
// edit y), the moving-device check, which keeps the sheet open when it refuses, and the layer tab,
// which reaches every member.
#include <gtest/gtest.h>

#include <vector>

#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogLayerPage.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

class CSheetWorker : public CGLElement {
public:
    BOOL IsWorker() override { return 1; }
};

class GroupSheetTest : public ::testing::Test {
protected:
    GroupSheetTest() {
        RegisterPropertySheetStrings();
        doc.SetUnitCodes(0, 0, 0);  // lengths in mm
        group = new CGLGroup(0, 0, 0, "G", nullptr);
        doc.AddElement(group, TRUE);
        group->SetElementNumberOnly(1);
        box = Member(new CGLElement, "BOX", 2, 1, 0, 0);
    }
    // A member placed in the world and put into the group as the grouping command does.
    template <class T>
    T* Member(T* e, const char* name, int number, float x, float y, float z, CGLGroup* into = nullptr) {
        if (!into) into = group;
        doc.AddElement(e, TRUE);
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, y, z);
        EXPECT_TRUE(into->AcceptLoad(e));
        e->SetGroup(into);
        e->SetGrouped(1);
        return e;
    }

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLGroup* group = nullptr;
    CGLElement* box = nullptr;
};

TEST_F(GroupSheetTest, RowsInOrderWithTheYAndZRowsEditingZAndY) {
    CSheetWorker* worker = Member(new CSheetWorker, "WORKER", 3, 3, 0, 2);
    group->SetScaleX(2);
    group->SetScaleY(3);
    group->SetScaleZ(4);
    group->SetScaleCenter(0.5f, 0.6f, 0.7f);
    group->SetShowAxes(1);
    ASSERT_EQ(group->EditProperties(), 1);
    CGeneralDialog* sheet = group->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Group Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");

    // A member is a worker: the moving-device rows are shown, naming it.
    EXPECT_TRUE(sheet->m_generalPage.m_bCodeShown);
    EXPECT_EQ(sheet->m_generalPage.m_strCodeLabel, "组合移动设备的设定");
    EXPECT_EQ(sheet->m_generalPage.m_strCode, "WORKER");
    EXPECT_TRUE(sheet->m_generalPage.m_bCheck5Shown);
    EXPECT_EQ(sheet->m_generalPage.m_strCheck5Label, "组合移动设备");
    EXPECT_EQ(sheet->m_generalPage.m_bCheck5, 0);

    struct Row {
        const char* label;
        float shown;
        const char* unit;
    };
    const Row rows[] = {
        {"尺度比例 X", 2, ""},         {"尺度比例 Y", 4, ""},           {"尺度比例 Z", 3, ""},
        {"比例中心位置X", 500, "mm"}, {"比例中心位置Y", 700, "mm"}, {"比例中心位置Z", 600, "mm"},
    };
    const CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(dims.m_bDimShown[r]);
        EXPECT_EQ(dims.m_strDimLabel[r], rows[r - 1].label);
        EXPECT_FLOAT_EQ(dims.m_fDimension[r], rows[r - 1].shown);
        EXPECT_EQ(dims.m_strDimUnit[r], rows[r - 1].unit);
    }
    EXPECT_FALSE(dims.m_bDimShown[7]);
    const CGeneralDialogPage3List& checks = sheet->m_colorFormPage;
    EXPECT_EQ(checks.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(checks.m_bFormCheck[2], 1);
    EXPECT_EQ(checks.m_strFormCheckLabel[4], "坐标轴的显示");
    EXPECT_EQ(checks.m_bFormCheck[4], 1);
    EXPECT_FALSE(checks.m_bFormCheckShown[1] || checks.m_bFormCheckShown[3] || checks.m_bFormCheckShown[5]);

    // Typed-in Y values land in z, Z values in y; lengths come back in metres.
    sheet->m_dimensionPage.m_fDimension[2] = 5;
    sheet->m_dimensionPage.m_fDimension[3] = 6;
    sheet->m_dimensionPage.m_fDimension[5] = 1500;
    sheet->m_dimensionPage.m_fDimension[6] = 250;
    sheet->m_colorFormPage.m_bFormCheck[4] = 0;
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(group->GetPropertySheet(), nullptr);
    EXPECT_TRUE(host.MessageBoxes().empty());
    EXPECT_FLOAT_EQ(group->GetScaleX(), 2);
    EXPECT_FLOAT_EQ(group->GetScaleZ(), 5);
    EXPECT_FLOAT_EQ(group->GetScaleY(), 6);
    EXPECT_FLOAT_EQ(group->GetScaleCenterX(), 0.5f);
    EXPECT_FLOAT_EQ(group->GetScaleCenterZ(), 1.5f);
    EXPECT_FLOAT_EQ(group->GetScaleCenterY(), 0.25f);
    EXPECT_EQ(group->GetShowAxes(), 0);
    // The moving device was left off: nothing moved, no name kept.
    EXPECT_FALSE(group->IsMovingDevice(worker));
    EXPECT_EQ(group->GetMovingDeviceName(), CString());
    EXPECT_EQ(group->GetX(), 0);

    // Without a worker among the members the moving-device rows are absent and the device is off.
    auto* plain = new CGLGroup(0, 0, 0, "G2", nullptr);
    doc.AddElement(plain, TRUE);
    plain->SetElementNumberOnly(5);
    Member(new CGLElement, "OTHER", 4, 1, 0, 1, plain);
    plain->SetUseMovingDevice(1);
    ASSERT_EQ(plain->EditProperties(), 1);
    EXPECT_FALSE(plain->GetPropertySheet()->m_generalPage.m_bCodeShown);
    EXPECT_FALSE(plain->GetPropertySheet()->m_generalPage.m_bCheck5Shown);
    EXPECT_EQ(plain->IsUsingMovingDevice(), 0);
    EXPECT_EQ(plain->GetPropertySheet()->OnOKButton(), 1);
}

TEST_F(GroupSheetTest, MovingDeviceCheckRefusesAndKeepsTheSheetOpen) {
    CSheetWorker* worker = Member(new CSheetWorker, "WORKER", 3, 3, 0, 2);
    worker->SetYRotation(90);
    ASSERT_EQ(group->EditProperties(), 1);
    CGeneralDialog* sheet = group->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    // Typed into the general page as a person does: the check ticked, then a name entered.
    CGeneralDialogPage1& general = sheet->m_generalPage;
    ASSERT_TRUE(general.UserClick(CGeneralDialogPage1::IDC_CHECK5));

    struct Case {
        const char* entered;
        const char* message;
    };
    const Case refused[] = {
        {"BOX", "指定的设备不能成为组合移动设备。"},     // a member, but no worker
        {"NOBODY", "组合内不存在指定的组合移动设备。"},  // no member has that name
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.entered);
        const size_t shownBefore = host.MessageBoxes().size();
        ASSERT_TRUE(general.UserSetText(CGeneralDialogPage1::IDC_CODE, c.entered));
        EXPECT_EQ(sheet->OnOKButton(), 0);
        EXPECT_EQ(sheet->OnApplyButton(), 0);
        // Both OK and Apply show the message once and leave the sheet open.
        const auto& boxes = host.MessageBoxes();
        ASSERT_EQ(boxes.size(), shownBefore + 2);
        EXPECT_EQ(boxes[shownBefore].text, c.message);
        EXPECT_EQ(boxes[shownBefore + 1].text, c.message);
        EXPECT_EQ(group->GetPropertySheet(), sheet);  // still open
        EXPECT_FALSE(group->IsMovingDevice(worker));
        EXPECT_EQ(group->GetMembers().GetHead(), box);
        EXPECT_EQ(group->GetX(), 0);
    }

    // The worker is accepted: it heads the members and the group takes its placement.
    ASSERT_TRUE(general.UserSetText(CGeneralDialogPage1::IDC_CODE, "WORKER"));
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(host.MessageBoxes().size(), 4u);
    EXPECT_EQ(group->GetPropertySheet(), nullptr);
    EXPECT_TRUE(group->IsMovingDevice(worker));
    EXPECT_EQ(group->GetMembers().GetHead(), worker);
    EXPECT_FLOAT_EQ(group->GetX(), 3);
    EXPECT_FLOAT_EQ(group->GetZ(), 2);
    EXPECT_FLOAT_EQ(group->GetYRotation(), 90);
    EXPECT_EQ(group->GetMovingDeviceName(), CString("WORKER"));
}

TEST_F(GroupSheetTest, TheLayerTabShowsMixedLayersAndSetsTheMembersLayers) {
    // box is on layer 1; the inner group's member on layers 1 and 2.
    auto* inner = Member(new CGLGroup(0, 0, 0, "G3", nullptr), "G3", 6, 0, 0, 0);
    CGLElement* both = Member(new CGLElement, "BOTH", 7, 2, 0, 0, inner);
    both->SetLayerMask(0x3);
    // The group's own masks are stale until its sheet opens.
    group->SetLayerMask(0x80);
    struct Step {
        const char* what;
        std::vector<int> clicks;  // layer numbers clicked on the tab
        int boxMask, bothMask;
    } steps[] = {
        {"OK untouched", {}, 0x1, 0x3},
        {"layer 1 moved to layer 3", {1, 3}, 0x4, 0x6},
        {"layer 2 cleared for all", {2}, 0x4, 0x4},
        {"layer 2 set for all", {2}, 0x6, 0x6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(group->EditProperties(), 1);
        CGeneralDialog* sheet = group->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        CGeneralDialogLayerPage& layers = sheet->m_layerPage;
        // What the tab shows: layers every member is on, and mixed ones.
        int any = box->GetLayerMask() | both->GetLayerMask();
        int all = box->GetLayerMask() & both->GetLayerMask();
        EXPECT_EQ(layers.GetLayerMask(), any);
        EXPECT_EQ(layers.GetMixedLayerMask(), any ^ all);
        ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&layers)));
        for (int layer : step.clicks)
            ASSERT_TRUE(layers.UserClick(CGeneralDialogLayerPage::IDC_LAYER1 + UINT(layer) - 1));
        EXPECT_EQ(sheet->OnOKButton(), 1);
        EXPECT_EQ(group->GetPropertySheet(), nullptr);
        EXPECT_EQ(box->GetLayerMask(), step.boxMask);
        EXPECT_EQ(both->GetLayerMask(), step.bothMask);
        // The groups' masks follow their members.
        EXPECT_EQ(group->GetLayerMask(), step.boxMask | step.bothMask);
        EXPECT_EQ(group->GetMixedLayers(), step.boxMask ^ step.bothMask);
        EXPECT_EQ(inner->GetLayerMask(), step.bothMask);
    }
    EXPECT_TRUE(host.MessageBoxes().empty());

    // A member's own sheet changes the member, and the top group's masks follow.
    ASSERT_EQ(inner->EditProperties(), 1);
    CGeneralDialog* sheet = inner->GetPropertySheet();
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&sheet->m_layerPage)));
    ASSERT_TRUE(sheet->m_layerPage.UserClick(CGeneralDialogLayerPage::IDC_LAYER1 + 7));
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(both->GetLayerMask(), 0x86);
    EXPECT_EQ(group->GetLayerMask(), 0x86);
    EXPECT_EQ(group->GetMixedLayers(), 0x80);
}

} // namespace
