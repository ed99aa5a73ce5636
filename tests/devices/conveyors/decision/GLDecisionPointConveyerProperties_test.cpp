// The decision-point conveyor's per-form defaults in the settings file, its named parameters, the
// checks of confirmed settings and joining it to the next element through a new conveyor.
#include <gtest/gtest.h>

#include "DecisionPointTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/MessageValue.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/BunkiPropertyPage.h"
#include "propsheet/GeneralDialog.h"

// ---- Per-type defaults and parameter lists ------------------------------------------------------

namespace {

using DP = CGLDecisionPointConveyer;

CString Key(const char* section, const char* key) { return fw::ReadProfileString(SettingsFile(), section, key, "<none>"); }

TEST_F(DecisionPointTest, ANewDeviceWithoutSettingsWritesItsFormsSection) {
    // Control must be released before the first device is built. While it is held, a constructor
    // takes the built-in defaults instead of the settings file, and these sections would not be
    // filled.
    m_host.SetKeyHeld(UiKey::Control, false);
    CGLLeftDecisionPointConveyer l;
    const char* L = "L_DecisionPointConveyer";
    const struct {
        const char* key;
        const char* value;
    } written[] = {{"Speed", "48.000000"},     {"Ratio", "FALSE"},        {"StartLength", "1.050000"},
                   {"BranchAngle", "90.000000"}, {"MainLine", "1"},       {"SubLine", "1"},
                   {"Color_1_Blue", "76"},   {"Form_1", "1"},
                   {"Legs", "TRUE"},            {"SubLine2", "<none>"},   {"BranchLength2", "<none>"}};
    for (const auto& w : written) EXPECT_EQ(Key(L, w.key), CString(w.value)) << w.key;
    // Built as an R device first: the file made then holds the R section, with the branch rotation.
    EXPECT_EQ(Key("R_DecisionPointConveyer", "Speed"), CString("48.000000"));
    EXPECT_EQ(Key("R_DecisionPointConveyer", "BranchRotation"), CString("FALSE"));

    CGLDecisionPointConveyer3 c;
    // The keys of the second branch appear only once a cross form has been built, and in that
    // form's own section.
    EXPECT_EQ(Key("Cross_DecisionPointConveyer", "SubLine2"), CString("1"));
    EXPECT_EQ(Key("Cross_DecisionPointConveyer", "BranchLength2"), CString("1.050000"));
}

TEST_F(DecisionPointTest, TheFormsSectionIsReadButNotTheBranchRotation) {
    const char* R = "R_DecisionPointConveyer";
    // The keys go in before the devices are built, because the constructor is what reads them. 30
    // m/min divided by 60 is the 0.5 m/s expected below.
    fw::WriteProfileString(SettingsFile(), R, "Speed", "30.000000");
    fw::WriteProfileString(SettingsFile(), R, "StartLength", "1.5");
    // A value that must have no effect: the device built below still reports a branch rotation of
    // 0.
    fw::WriteProfileString(SettingsFile(), R, "BranchRotation", "TRUE");
    fw::WriteProfileString(SettingsFile(), R, "Form_2", "3");
    fw::WriteProfileString(SettingsFile(), "Cross_DecisionPointConveyer", "SubLine2", "4");
    CGLDecisionPointConveyer held;  // Control held: the built-in defaults
    EXPECT_FLOAT_EQ(held.GetSpeed(), 0.8f);
    m_host.SetKeyHeld(UiKey::Control, false);
    CGLDecisionPointConveyer r;
    EXPECT_FLOAT_EQ(r.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(r.GetStartLength(), 1.5f);
    // The length is not a key of its own here. It follows from the start length just read, 1.5,
    // plus the default end length of 1.05.
    EXPECT_FLOAT_EQ(r.GetLength(), 2.55f);  // S + E
    EXPECT_EQ(r.GetBeltKind(), 2);
    EXPECT_EQ(r.GetBranchRotation(), 0);
    EXPECT_EQ(Key(R, "Width"), CString("0.400000"));  // missing: written from the current value
    // The speed of 0.5 can come only from the R section and the ratio of 4 only from the Cross
    // section, so the two checks together show that both were read.
    CGLDecisionPointConveyer3 c;  // the R section, then the Cross section's keys
    EXPECT_FLOAT_EQ(c.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetSubLine2Ratio(), 4.0f);
    EXPECT_EQ(c.GetBarcodePattern2(), "barcode000");
}

TEST_F(DecisionPointTest, TheNamedParametersReachTheDevice) {
    DP* d = AddDecisionPoint();
    CMessageValue value;
    // Each value is handed over as text, whatever the type of the parameter, so the conversion to
    // float, integer or flag is tested along with the name.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"Kakudo", "60"}, {"BranchLength", "1.5"}, {"StationNumber", "4"}, {"BunkiKan", "1"},
                 {"BranchSetupTime", "2.5"}, {"BranchFlag", "TRUE"}};
    for (const auto& c : cases) {
        // The same value object serves every round, and setting the string replaces what the
        // previous round left in it.
        value.SetString(c.text);
        EXPECT_EQ(d->SetValueByName(c.name, value), 1) << c.name;
    }
    EXPECT_FLOAT_EQ(d->GetBranchAngle(), 60.0f);
    EXPECT_FLOAT_EQ(d->GetBranchLength(), 1.5f);
    EXPECT_EQ(d->GetStationNumber(), 4);
    EXPECT_EQ(d->GetBunkiKan(), 1);
    EXPECT_FLOAT_EQ(d->GetBranchSetupTime(), 2.5f);
    EXPECT_EQ(d->GetBranchFlag(), 1);
    // The form can be read by name as well. The plain device gives 1, the same number that
    // GetDecisionFlags returns for it.
    ASSERT_EQ(d->GetValueByName("Right_Left", value), 1);
    EXPECT_EQ(value.GetInt(), 1);
}

} // namespace

// ---- Confirmed settings and joining through a conveyor --------------------------------------------

namespace {

using DP = CGLDecisionPointConveyer;

TEST_F(DecisionPointTest, TheBranchEndTextGivesTheRangeOrIsReportedAndCleared) {
    DP* d = AddDecisionPoint();
    // The refused texts each break another rule: "9-2" runs backwards, "0-5" starts below 1, "abc"
    // has no numbers and "3" has no second end. A refused text leaves 0 and 0 as the range.
    const struct {
        const char* text;
        int from, to;
        bool reported;
    } cases[] = {{"2-9", 2, 9, false}, {"1-16", 1, 16, false}, {"9-2", 0, 0, true},
                 {"0-5", 0, 0, true},  {"abc", 0, 0, true},   {"3", 0, 0, true}};
    for (const auto& c : cases) {
        // The host keeps its message boxes from round to round, so the number before the call is
        // needed to see whether this round added one.
        const size_t boxes = m_host.MessageBoxes().size();
        // Starting from 5 and 6 shows that a refused text really clears the range. Without it,
        // zeros left by an earlier round would pass as well.
        d->SetBranchEndBits(5, 6);
        d->SetBranchEndBitsText(c.text);
        // Confirming returns 1 even for a refused text, so the result does not tell a caller that
        // the range was cleared.
        EXPECT_EQ(d->ApplyProperties(), 1);
        EXPECT_EQ(d->GetBranchEndBitFrom(), c.from) << c.text;
        EXPECT_EQ(d->GetBranchEndBitTo(), c.to) << c.text;
        // This has to be an ASSERT, because back() in the next check must not be called on an
        // empty list.
        ASSERT_EQ(m_host.MessageBoxes().size(), boxes + (c.reported ? 1 : 0)) << c.text;
        if (c.reported) {
            EXPECT_EQ(m_host.MessageBoxes().back().text, "分流结束判断比特的指定不正确。设定格式为如1-16。");
        }
    }
    d->SetBranchEndBits(5, 6);
    d->SetBranchEndBitsText("");
    d->ApplyProperties();
    EXPECT_EQ(d->GetBranchEndBitFrom(), 5);  // an empty text keeps the range
}

TEST_F(DecisionPointTest, ConfirmingSettlesTheRatiosTurnsAndLengths) {
    DP* r = AddDecisionPoint();
    // A main-line ratio of 0 is raised to 1 on confirming, while a negative ratio for the second
    // branch is lifted only to 0.
    r->SetMainLineRatio(0.0f);
    r->SetSubLineRatio(0.0f);
    r->SetSubLine2Ratio(-2.0f);
    r->SetRatioMode(1);
    r->SetInputRotation(2);
    r->SetBranchRotation(0);
    // Only the start length is changed. Confirming then works the length out again: 0.8 plus the
    // default end length of 1.05 gives 1.85.
    r->SetStartLength(0.8f);
    r->ApplyProperties();
    EXPECT_FLOAT_EQ(r->GetMainLineRatio(), 1.0f);
    EXPECT_FLOAT_EQ(r->GetSubLine2Ratio(), 0.0f);
    EXPECT_EQ(r->GetRatioMode(), 1);
    EXPECT_FLOAT_EQ(r->GetInputRotationAngle(), 90.0f);
    EXPECT_FLOAT_EQ(r->GetLength(), 1.85f);
    // The ratio mode survived the first confirmation because no pattern matching was on. Once the
    // barcode is matched as a regular expression, confirming switches the ratio mode off.
    r->SetBarcodeRegex(1);
    r->ApplyProperties();
    EXPECT_EQ(r->GetRatioMode(), 0);

    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    c->SetRatioMode(1);
    // On the cross form the destination pattern of the second branch is enough to switch the ratio
    // mode off.
    c->SetDestination2Regex(1);
    c->SetSectionForm(1);
    // With this section form, both branch lengths are expected at 0.3 after confirming, which is
    // half of the 0.6 width.
    c->SetWidth(0.6f);
    c->ApplyProperties();
    EXPECT_EQ(c->GetRatioMode(), 0);
    EXPECT_FLOAT_EQ(c->GetBranchLength(), 0.3f);
    EXPECT_FLOAT_EQ(c->GetBranchLength2(), 0.3f);
}

TEST_F(DecisionPointTest, JoiningThroughAConveyorLinksDeviceConveyorAndElementInOneUndoStep) {
    DP* d = AddDecisionPoint();
    // The position is the branching point, and at 90 degrees the line runs towards smaller z. The
    // exit is therefore at 5.0 - 1.5 = 3.5. The target's entry is at -2.55 + 1.05 = -1.5, which
    // leaves a gap of 5.0 for the new conveyor.
    d->SetPosition(10.0f, 0.0f, 5.0f);
    d->SetYRotation(90.0f);
    d->SetStartLength(1.0f);
    d->SetEndLength(1.5f);
    d->SetSpeed(0.6f);
    // Its entry at (10, 0.7, -1.5).
    DP* target = AddDecisionPoint("TARGET");
    target->SetPosition(10.0f, 0.0f, -2.55f);
    target->SetYRotation(90.0f);
    // Counted after both devices are in the model, so that the one extra element can only be the
    // conveyor.
    const int before = m_doc.GetModelList().GetCount();
    d->ConnectWithStraightConveyer(target);
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* conveyor = DynamicDownCast<CGLConveyer>(d->GetNextDevice());
    ASSERT_NE(conveyor, nullptr);
    // The prefix is 18 characters long; whatever follows it in the name is left open.
    EXPECT_EQ(conveyor->GetName().Left(18), "STRAIGHT_CONVEYER_");
    EXPECT_NEAR(conveyor->GetLength(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.6f);
    // The chain is checked in both directions, since the next and previous links are read through
    // separate calls.
    EXPECT_EQ(conveyor->GetNextDevice(), target);
    EXPECT_EQ(conveyor->GetPreviousDevice(), d);
    EXPECT_EQ(target->GetPreviousDevice(), conveyor);
    float x = 0, y = 0, z = 0;
    // The z of 3.5 is the end where the conveyor meets the device, not the middle of its length,
    // which would be at 1.0.
    conveyor->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    EXPECT_NEAR(y, 0.7f, 1e-4);
    EXPECT_NEAR(z, 3.5f, 1e-4);
    ASSERT_TRUE(m_doc.CanUndo());
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before);
    // Nothing is left to undo after one step, so the new element and its links were recorded
    // together, and the setup above recorded no step of its own.
    EXPECT_FALSE(m_doc.CanUndo());
}

} // namespace

// ---- The property sheet -------------------------------------------------------------------------

namespace {

using DP = CGLDecisionPointConveyer;

class DecisionPointSheetTest : public DecisionPointTest {
protected:
    // The units decide the figures in the sheet. With millimetres chosen, a start length of 1.05 m
    // is shown as 1050, and 800 typed in becomes 0.8 m.
    DecisionPointSheetTest() { m_doc.SetUnitCodes(0, 0, 0); }  // mm, s, m/min
};

TEST_F(DecisionPointSheetTest, TheSheetShowsTheFormsRowsAndTheBranchPage) {
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    ASSERT_EQ(c->EditProperties(), 1);
    CGeneralDialog* sheet = c->GetPropertySheet();
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Branch Conveyer");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "到分合点的长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[6], "支线的长度(左)");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[7], "角度");
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 1050.0f);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "分流完成");
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[3], 3);  // "ignore" of the four choices
    auto* page = FindSheetPage<CBunkiPropertyPage>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nRightStation, 99);  // station 98 shown one higher
    // Asking again while the sheet exists succeeds and keeps the same sheet object instead of
    // building a second one.
    EXPECT_EQ(c->EditProperties(), 1);
    EXPECT_EQ(c->GetPropertySheet(), sheet);
    EXPECT_TRUE(m_host.MessageBoxes().empty());  // every label was found
    // The device drops its sheet here, so the sheet and page pointers taken above must not be used
    // afterwards.
    c->DestroyProperties();
    EXPECT_EQ(c->GetPropertySheet(), nullptr);
}

TEST_F(DecisionPointSheetTest, ConfirmingTheSheetWritesTheRowsAndTheBranchPageBack) {
    DP* d = AddDecisionPoint();
    ASSERT_EQ(d->EditProperties(), 1);
    CGeneralDialog* sheet = d->GetPropertySheet();
    // Rows are addressed by their index on the page, so this test depends on the order in which
    // the device fills them.
    sheet->m_parameterPage.m_strParam[9] = "2-9";
    sheet->m_parameterPage.m_nSelect[1] = 2;  // anticlockwise at the entry
    sheet->m_parameterPage.m_bCheck[1] = 1;   // branch rotation
    sheet->m_dimensionPage.m_fDimension[1] = 800.0f;
    auto* page = FindSheetPage<CBunkiPropertyPage>(sheet);
    ASSERT_NE(page, nullptr);
    page->m_nRightStation = 5;
    // The edits above change only the pages. The device is checked after OK, which writes the
    // pages back and settles the derived values as well, such as the length of 0.8 + 1.05 = 1.85.
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(d->GetBranchEndBitFrom(), 2);
    EXPECT_EQ(d->GetBranchEndBitTo(), 9);
    EXPECT_EQ(d->GetInputRotation(), 2);
    EXPECT_FLOAT_EQ(d->GetInputRotationAngle(), 90.0f);
    EXPECT_EQ(d->GetBranchRotation(), 1);
    EXPECT_FLOAT_EQ(d->GetBranchRotationAngle(), 90.0f);
    EXPECT_FLOAT_EQ(d->GetStartLength(), 0.8f);
    EXPECT_FLOAT_EQ(d->GetLength(), 1.85f);
    // The page shows the station one higher than the device stores it, so the 5 entered becomes 4.
    EXPECT_EQ(d->GetStationNumber(), 4);
    d->DestroyProperties();
}

// An angle outside 10 to 90 degrees, given in the sheet, as "Kakudo" or in the settings file, is
// taken at the nearest limit, so the branch end agrees with the drawing.
TEST_F(DecisionPointSheetTest, TheBranchAngleIsKeptWithinTenToNinetyDegrees) {
    const struct {
        float given, kept;
    } cases[] = {{120.0f, 90.0f}, {180.0f, 90.0f}, {5.0f, 10.0f}, {0.0f, 10.0f}, {-30.0f, 10.0f}, {45.0f, 45.0f}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given);
        // The reference gets the limit itself as its angle. Its branch end can be compared with
        // the others only because all three devices have the same position and sizes.
        DP* reference = AddDecisionPoint(FormatString("REF_%d", ++n).c_str());
        reference->SetBranchAngle(c.kept);
        float want[3];
        ASSERT_TRUE(reference->GetBranchEnd(0, &want[0], &want[1], &want[2]));

        DP* bySheet = AddDecisionPoint(FormatString("SHEET_%d", n).c_str());
        ASSERT_EQ(bySheet->EditProperties(), 1);
        // Row 6 is the angle on this form. On the cross form that row holds the length of the left
        // branch, and the angle moves to row 7.
        bySheet->GetPropertySheet()->m_dimensionPage.m_fDimension[6] = c.given;
        ASSERT_TRUE(bySheet->GetPropertySheet()->PressOK());
        bySheet->DestroyProperties();
        DP* byName = AddDecisionPoint(FormatString("NAME_%d", n).c_str());
        CMessageValue value;
        value.SetString(FormatString("%g", double(c.given)).c_str());
        ASSERT_EQ(byName->SetValueByName("Kakudo", value), 1);
        for (DP* d : {bySheet, byName}) {
            // The angle and the branch end are checked separately, because a limited angle alone
            // would not prove that the end point was worked out from it.
            EXPECT_FLOAT_EQ(d->GetBranchAngle(), c.kept) << d->GetName();
            float got[3];
            ASSERT_TRUE(d->GetBranchEnd(0, &got[0], &got[1], &got[2]));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << d->GetName() << " " << k;
        }
    }
    // The third way in, the settings file, is read only with Control released, so this part comes
    // after the devices that rely on the built-in defaults.
    m_host.SetKeyHeld(UiKey::Control, false);
    fw::WriteProfileString(SettingsFile(), "R_DecisionPointConveyer", "BranchAngle", "150.0");
    CGLDecisionPointConveyer fromFile;
    EXPECT_FLOAT_EQ(fromFile.GetBranchAngle(), 90.0f);
}

} // namespace

namespace {

TEST_F(DecisionPointTest, EachFormShowsItsOwnContextMenu) {
    CGLDecisionPointConveyer* r = AddDecisionPoint();
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    CHeadlessContextMenuHost menus;
    // The menu host is global. The previous one is put back before the first ASSERT, because a
    // failing ASSERT leaves the function and the global would then point to a destroyed local
    // object.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    r->GetContextMenu(nullptr, 0, 0);
    c->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32782, 32783, 32824, 33000, 32778, 32793, 32794, 32830, 32781, 33235, 32777}));
    // The cross form has the same entries in the same order, plus 32994 after 32824.
    EXPECT_EQ(menus.PopupMenus()[1].ids, (std::vector<UINT>{32782, 32783, 32824, 32994, 33000, 32778, 32793, 32794,
                                                            32830, 32781, 33235, 32777}));
}

} // namespace

namespace {

TEST_F(DecisionPointTest, TheAddDeviceRowsPlaceEachForm) {
    RecordingHost host;
    m_doc.SetHost(&host);
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    // Each command is paired with the class it must create and the form number that class reports.
    // The numbers are not consecutive: the last row has 5.
    const struct {
        UINT id;
        const CRuntimeClass* cls;
        int form;
    } rows[] = {{32822, RUNTIME_CLASS(CGLDecisionPointConveyer), 1},
                {32831, RUNTIME_CLASS(CGLLeftDecisionPointConveyer), 2},
                {32993, RUNTIME_CLASS(CGLDecisionPointConveyer3), 3},
                {33628, RUNTIME_CLASS(CGLTDecisionPointConveyer), 5}};
    for (const auto& r : rows) {
        EXPECT_TRUE(commands.Update(r.id).m_bEnabled) << r.id;
        const int before = m_doc.GetModelList().GetCount();
        // The command alone does not finish the job; the placement click follows, and only then is
        // the model expected to hold one more element, at its tail.
        commands.Execute(r.id);
        m_doc.OnPlacementClick();
        ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1) << r.id;
        auto* d = static_cast<CGLElement*>(m_doc.GetModelList().GetTail());
        // Runtime classes are compared for identity, so a base or derived class of the expected
        // one would fail.
        EXPECT_EQ(d->GetRuntimeClass(), r.cls) << r.id;
        EXPECT_EQ(d->GetDecisionFlags(), r.form);
        EXPECT_EQ(d->GetName().Left(24), "DECISION_POINT_CONVEYER_") << d->GetName();
        // The prefix has 24 characters, so a length of 29 leaves exactly five for the rest of the
        // name.
        EXPECT_EQ(d->GetName().GetLength(), 29) << d->GetName();
    }
    // Saved and read back, each device keeps its class and with it its kind.
    CKorvexDoc copy;
    ASSERT_TRUE(copy.LoadFromBytes(m_doc.SaveToBytes())) << copy.GetLoadError().c_str();
    int found = 0;
    for (CObject* o : copy.GetModelList()) {
        auto* d = static_cast<CGLElement*>(o);
        if (d->GetRuntimeClass() != RUNTIME_CLASS(CGLTDecisionPointConveyer)) continue;
        EXPECT_EQ(d->GetDecisionFlags(), 5);
        ++found;
    }
    // Without this count the check inside the loop could pass by never being reached.
    EXPECT_EQ(found, 1);
    copy.OnCloseDocument();
    // The recording host is a local object and the document outlives it, so the document must let
    // go of it here.
    m_doc.SetHost(nullptr);
}

} // namespace
