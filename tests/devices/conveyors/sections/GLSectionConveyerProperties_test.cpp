// The section conveyor's property sheet run without a window (the section page, what confirming
// checks and cuts), its context menus, the device-parameter rows, and connection points and
// placement for the editor.
#include <algorithm>

#include "SectionTestSupport.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage9.h"

using S = CGLSectionConveyer;
using P = CGeneralDialogPage9;

// The unit codes are fixed before a sheet opens, because the sheet takes its figures in those
// units: with millimetres a dimension of 300 means 0.3 m on the section.
class SectionSheetTest : public SectionTest {
protected:
    SectionSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
    // Opens the sheet with the section page active.
    P& OpenPage(S* s) {
        EXPECT_EQ(s->EditProperties(), 1);
        CGeneralDialog* sheet = s->GetPropertySheet();
        P* page = FindSheetPage<P>(sheet);
        EXPECT_NE(page, nullptr);
        sheet->SetActivePage(sheet->GetPageIndex(page));
        return *page;
    }
};

TEST_F(SectionSheetTest, ANewSectionShowsStation99TheBarcodeRulesAndItsColourRows) {
    S* s = AddSection();
    P& page = OpenPage(s);
    CGeneralDialog* sheet = s->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Section Conveyer");
    // The three rule groups count from 1, so place 0 of the id arrays is left alone. The station
    // shown is one more than the index stored: 99 on the page stands for index 98, which is also
    // what a station number out of range falls back to.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(page.GetDlgItemText(P::kStationIds[k]), "99") << k;
        EXPECT_EQ(page.GetDlgItemText(P::kBarcodeIds[k]), "barcode001") << k;
        EXPECT_EQ(page.GetDlgItemText(P::kDestinationIds[k]), "") << k;
        EXPECT_EQ(s->GetStationNo(k), 99);
    }
    const CGeneralDialogPage3List& colors = sheet->m_colorFormPage;
    EXPECT_EQ(colors.m_strColorLabel[2], "主线的颜色");
    EXPECT_EQ(colors.m_strColorLabel[4], "支线2的颜色");
    EXPECT_EQ(colors.m_strColorLabel[5], "支线3的颜色");
    EXPECT_TRUE(colors.m_bColorShown[4] && colors.m_bColorShown[5]);
    EXPECT_EQ(sheet->m_dataLogPage.m_strLogLabel, "传送带上的箱数");
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    EXPECT_EQ(s->EditProperties(), 1);
    EXPECT_EQ(s->GetPropertySheet(), sheet);
    s->DestroyProperties();
    EXPECT_EQ(s->GetPropertySheet(), nullptr);
}

TEST_F(SectionSheetTest, ThePageEnablesTheGroupsOfTheMode) {
    // Each row opens a new section in one mode; an id found in neither list is not checked for
    // that mode. Cross 1, for example, enables the end evaluation buttons 1254 to 1256 but not
    // 1257, and a right merge disables 1256.
    struct Case {
        int mode;
        std::vector<UINT> enabled, disabled;
    } cases[] = {
        {S::kCross1, {1805, 1810, 1806, 1233, 1271, 1254, 1256, 1255}, {1807, 1235, 1813, 1815, 1253, 1257, 1272, 1260}},
        {S::kTBranch, {1805, 1806, 1256}, {1807, 1257, 1272}},
        {S::kRightMerge, {1805, 1810, 1228}, {1806, 1233, 1807, 1813, 1253, 1271, 1256, 1272}},
        {S::kTripleMerge, {1805, 1253}, {1806, 1813, 1814, 1815, 1816, 1271, 1272}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        S* s = AddSection(k.mode);
        P& page = OpenPage(s);
        for (UINT id : k.enabled) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
        for (UINT id : k.disabled) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
        s->DestroyProperties();
    }
}

// The buttons store their place in the group: "分流1" (1256) gives 2, flag-clear loads to the
// branch exit; "分流2" (1255) gives 1, flag-clear loads to the first exit.
TEST_F(SectionSheetTest, EachEndEvaluationButtonStoresItsPlaceInTheGroup) {
    // The stored value is the button id minus 1254, so 1256 stores 2. Places 0 and 1 both send the
    // clear load to exit 1 on this section, so those two rows are told apart by the stored value
    // and not by the exit.
    struct Case {
        UINT button;
        int stored;
        int exit;  // of a load whose flags are all clear
    } cases[] = {{1256, 2, 3}, {1255, 1, 1}, {1254, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.button);
        S* s = AddSection(S::kCross1);
        P& page = OpenPage(s);
        ASSERT_TRUE(page.UserClick(k.button));
        ASSERT_TRUE(s->GetPropertySheet()->PressOK());
        EXPECT_EQ(s->GetEndEvaluation(), k.stored);
        EXPECT_EQ(s->ChooseExit(AddBox("CLEAR", 0.4f, "0000")), k.exit);
        // Shown again on the same button.
        P& again = OpenPage(s);
        EXPECT_EQ(again.GetCheckedRadioButton(1254, 1257), k.button);
        s->DestroyProperties();
    }
}

TEST_F(SectionSheetTest, ConfirmingChecksStationsLengthAndRules) {
    // Stations are typed as 1 to 99 and stored as 0 to 98. A number outside that range does not
    // stop the confirmation: 0, 100 and -2 become index 98, while 5 becomes 4 and 1 becomes 0.
    struct Case {
        const char* station;
        int index;
    } cases[] = {{"0", 98}, {"100", 98}, {"-2", 98}, {"5", 4}, {"99", 98}, {"1", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.station);
        S* s = AddSection(S::kCross1);
        P& page = OpenPage(s);
        ASSERT_TRUE(page.UserSetText(P::kStationIds[2], k.station));
        ASSERT_TRUE(page.UserSetText(P::kDestinationIds[1], "D*"));
        ASSERT_TRUE(page.UserClick(P::kDestinationRegexIds[1]));
        // The 300 mm are 0.3 m, less than the section is wide. Confirming raises the length to the
        // width, so 0.4 is read back.
        s->GetPropertySheet()->m_dimensionPage.m_fDimension[1] = 300.0f;  // shorter than the width
        ASSERT_TRUE(s->GetPropertySheet()->PressOK());
        EXPECT_EQ(s->GetStationIndex(2), k.index);
        EXPECT_FLOAT_EQ(s->GetLength(), 0.4f);
        EXPECT_EQ(s->GetDestRule(1), "D*");
        EXPECT_EQ(s->GetDestRegex(1), 1);
    }
}

TEST_F(SectionSheetTest, ChangingTheModeCutsWhatTheNewModeHasNoPlaceFor) {
    // Triple merge to right merge: the feeder of side entry 2 is disconnected.
    S* triple = AddSection(S::kTripleMerge);
    CGLConveyer* side2 = AddConveyor("SIDE2");
    CGLConveyer* side1 = AddConveyor("SIDE1");
    // The third argument picks the exit of the sender (0 the next device, 1 the branch-next
    // device) and the fourth the entry of the receiver (0 main, 1 or 2 a side entry). SIDE2
    // therefore feeds the entry that a right merge lacks.
    ConnectElements(side2, triple, 0, 2, 0);
    ConnectElements(side1, triple, 0, 1, 0);
    ASSERT_EQ(triple->IsFeedingDevice(side2), 2);
    ASSERT_EQ(triple->EditProperties(), 1);
    triple->GetPropertySheet()->m_colorFormPage.m_nForm[1] = S::kRightMerge;
    ASSERT_TRUE(triple->GetPropertySheet()->PressOK());
    EXPECT_EQ(triple->GetMode()->GetNumber(), S::kRightMerge);
    // The cut has to reach both ends: the section drops the feeder from its list, and the feeder
    // loses its next device, or SIDE2 would still point at an entry that is gone. SIDE1 stays
    // linked because a right merge keeps side entry 1.
    EXPECT_TRUE(triple->GetSideFeeders2().IsEmpty());
    EXPECT_EQ(side2->GetNextDevice(), nullptr);
    EXPECT_EQ(side1->GetNextDevice(), triple);

    // Cross 1 to any merge: the branch-next device is disconnected; a load in transit keeps its
    // codes in line with the mode.
    for (int mode : {S::kRightMerge, S::kLeftMerge, S::kLeftRightMerge, S::kTripleMerge}) {
        SCOPED_TRACE(mode);
        S* s = AddSection(S::kCross1);
        ReceivingDevice* branch = AddReceiver();
        ConnectElements(s, branch, 1, 0, 0);
        ASSERT_EQ(s->GetBranchNextDevice(), branch);
        s->SetExit(3);
        ASSERT_EQ(s->EditProperties(), 1);
        s->GetPropertySheet()->m_colorFormPage.m_nForm[1] = mode;
        ASSERT_TRUE(s->GetPropertySheet()->PressOK());
        EXPECT_EQ(s->GetBranchNextDevice(), nullptr);
        // Code 3 is the branch exit, which a merge does not have, so confirming rewrites it: to 2
        // on a left-right merge and to 1 on the other three. The default exit is 1 in all four
        // modes, so it can differ from the current exit.
        EXPECT_EQ(s->GetExit(), mode == S::kLeftRightMerge ? 2 : 1);
        EXPECT_EQ(s->GetDefaultExit(), 1);
    }
    // A load in transit on a left-right merge keeps exit 2.
    S* lr = AddSection(S::kLeftRightMerge);
    lr->SetExit(2);
    ASSERT_EQ(lr->EditProperties(), 1);
    ASSERT_TRUE(lr->GetPropertySheet()->PressOK());
    EXPECT_EQ(lr->GetExit(), 2);
}

TEST_F(SectionSheetTest, ConfirmingForgetsTheRequestsHereAndDownstream) {
    S* a = AddSection(S::kRightMerge);
    S* b = AddSection(S::kRightMerge);
    S* other = AddSection(S::kRightMerge);
    a->SetNextDevice(b);
    CGLBox* box = AddBox("B");
    // Asking for space is what files a request, so GetEntrySpace is called for that effect and its
    // answer is ignored. Every section is asked by a feeder of its own.
    for (S* s : {a, b, other}) s->GetEntrySpace(AddConveyor("F"), box);
    ASSERT_EQ(a->EditProperties(), 1);
    ASSERT_TRUE(a->GetPropertySheet()->PressOK());
    // The clearing follows the next-device link from A to B. The third section is not linked to
    // them, and its remaining request shows that the walk does not empty sections elsewhere.
    EXPECT_TRUE(a->GetEntryRequests().IsEmpty());
    EXPECT_TRUE(b->GetEntryRequests().IsEmpty());
    EXPECT_EQ(other->GetEntryRequests().GetCount(), 1);
}

TEST_F(SectionSheetTest, TheContextMenuFollowsTheMode) {
    CHeadlessContextMenuHost& menus = GetHeadlessContextMenuHost();
    menus.Clear();
    S* s = AddSection(S::kCross1);
    s->GetContextMenu(nullptr, 0, 0);
    ASSERT_EQ(s->EditProperties(), 1);
    s->GetPropertySheet()->m_colorFormPage.m_nForm[1] = S::kLeftMerge;
    ASSERT_TRUE(s->GetPropertySheet()->PressOK());
    s->GetContextMenu(nullptr, 0, 0);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    auto has = [](const auto& shown, UINT id) { return std::find(shown.ids.begin(), shown.ids.end(), id) != shown.ids.end(); };
    EXPECT_TRUE(has(menus.PopupMenus()[0], 32824));   // connect the branch line
    EXPECT_FALSE(has(menus.PopupMenus()[1], 32824));
    EXPECT_FALSE(has(menus.PopupMenus()[1], 33235));
    menus.Clear();

    const MenuItem branch = LoadElementPopup(S::kBranchPopup);
    // The counts are asserted first because the checks below index into the items. Adding or
    // removing an entry shifts the positions, so counts and indexes have to be changed together.
    ASSERT_EQ(branch.items.size(), 18u);
    EXPECT_EQ(branch.items[8].text, "逆时针90度旋转(&R)");
    EXPECT_EQ(branch.items[13].text, "分支分流-Cross(166)");
    ASSERT_EQ(branch.items[13].items.size(), 3u);
    EXPECT_EQ(branch.items[13].items[2].id, 33742u);
    const MenuItem merge = LoadElementPopup(S::kMergePopup);
    ASSERT_EQ(merge.items.size(), 15u);
    EXPECT_EQ(merge.items[12].text, "用鼠标改变尺寸");
    EXPECT_EQ(merge.items.back().id, 32777u);
}

TEST_F(SectionSheetTest, DeviceParameterRows) {
    CPtrList list;
    S* s = AddSection();
    // The rows are built for the caller, who has to free them with DeleteParameterList: a CPtrList
    // holds bare pointers and does not delete what they point to.
    s->BuildGroupedParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "BarCode"), nullptr);
    for (const char* name : {"Color4", "Color5", "Form2", "Form3", "Arrow", "Legs"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
    // A mode set through the parameter file is taken up after loading, or at the next drawing.
    s->SetForm(S::kTBranch);
    s->OnParametersLoaded();
    EXPECT_EQ(s->GetMode()->GetNumber(), S::kTBranch);
}

TEST_F(SectionSheetTest, ConnectionPointsAndPlacementForTheEditor) {
    S* s = AddSection(S::kTBranch);
    s->SetPosition(2.0f, 0.0f, 3.0f);
    s->SetModified(1);
    float x, y, z;
    // The ends of the section lie 0.5 m from its centre at x = 2, z = 3. That puts the first exit
    // at z = 3 - 0.5 = 2.5, the branch exit at 3.5 and the main entry at x = 2 - 0.5 = 1.5.
    ASSERT_TRUE(s->GetPositionFor(0, &x, &y, &z));  // the first exit of a T branch at -z
    EXPECT_NEAR(x, 2.0f, 1e-5);
    EXPECT_NEAR(y, 0.7f, 1e-5);
    EXPECT_NEAR(z, 2.5f, 1e-5);
    ASSERT_TRUE(s->GetPositionFor(1, &x, &y, &z));  // the branch exit at +z
    EXPECT_NEAR(z, 3.5f, 1e-5);
    // The picked part is expected to equal the number of the point queried just before, so no
    // other query should be put between the two.
    EXPECT_EQ(s->GetPickedPart(), 1);
    EXPECT_FALSE(s->GetPositionFor(3, &x, &y, &z));
    ASSERT_TRUE(s->GetConnectionPoint(0, &x, &y, &z));  // the main entry
    EXPECT_NEAR(x, 1.5f, 1e-5);
    s->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(z, 2.5f, 1e-5);
    s->ShiftBoundingBox(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(s->GetWorldX(), 3.0f, 1e-5);

    // Placed by its main entry at (0, 0) heading 0: it stands there turned by the heading.
    S* p = AddSection(S::kCross1);
    float a, b;
    p->SetDecisionValue2(0);
    // The main entry is to lie at (0, 0), so the centre comes out half the section's length
    // further along x, at a = 0.5 and b = 0. With decision value 2 set to 1 the same call leaves
    // the section turned to -90 degrees.
    ASSERT_EQ(p->ComputeCurve(1, 0.0f, &a, &b, 0.0f, 0.0f), 1);
    EXPECT_NEAR(a, 0.5f, 1e-5);
    EXPECT_NEAR(b, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(p->GetYRotation(), 0.0f);
    p->SetDecisionValue2(1);
    p->ComputeCurve(1, 0.0f, &a, &b, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p->GetYRotation(), -90.0f);
    // Resizing keeps the square.
    EXPECT_FLOAT_EQ(p->GetDimensionForKind(1, 0), p->GetWidth());
    EXPECT_FLOAT_EQ(p->GetDimensionForKind(1, 1), 50.0f);
    EXPECT_FLOAT_EQ(p->GetDimensionForKind(2, 1), p->GetLength());
    EXPECT_FLOAT_EQ(p->GetDimensionForKind(7, 1), -1.0f);
}
