// The crane's property sheet: the rows and pages it shows and what applying the sheet does.
#include <vector>

#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/cranes/CraneIOLogicPage.h"
#include "devices/cranes/GLCrane.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "wms/KWTLocationMasterDlg.h"

namespace {
// Zero is not in the list and marks a row with none of these units; the acceleration rows use it
// and get their unit text set by hand.
enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
}  // namespace

int CGLCrane::EditProperties() { return OpenCraneSheet("Crane Parameters"); }

int CGLCrane::OpenCraneSheet(const char* caption) {
    // Runs before the sheet is asked for, so it takes place even when BeginElementSheet declines
    // and nothing is opened.
    StoreDisabledLocations();
    if (!BeginElementSheet(this, caption, "Stacker Crane")) return 1;
    // A negative value means no arm mode has been recorded yet. The present mode becomes the
    // baseline, so the first apply sees a change only if the mode was changed: from -1 with mode 1
    // it becomes 1, and applying with mode 1 leaves the fork sizes alone.
    if (m_nAppliedArmMode < 0) m_nAppliedArmMode = m_nArmMode;
    AddCranePropertyPage(m_pSheetBuilder, m_pPropertySheet);
    m_pPropertySheet->CreateModeless(nullptr);
    ClearSortDataCache();
    return 1;
}

// Values reach the sheet in two ways. Most rows are handed the address of a member, while colours
// 4 and 5, the group number, the level heights and the logic settings go in as copies. A copied
// value has to be fetched again in ApplyProperties or one of its helpers, so a new one needs code
// in both places.
void CGLCrane::AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    CParameterSheetBuilder& b = *builder;
    AddCraneSpeedRows(b);
    AddCraneDimensionRows(b);
    AddCraneColourAndFormRows(b, sheet);
    AddCraneVisibilityChecks(b);
    AddCraneRackRows(b, sheet);
    AddCraneMotionAndLevelPages(sheet);
    auto* logic = new CCraneIOLogicPage;
    logic->SetValues(m_nStorageLogic, m_nStorageOrder, m_nRetrievalLogic, m_nRetrievalOrder, m_nSelectionLogic,
                     m_bReassignLocation);
    sheet->AddPage(logic);
}

void CGLCrane::AddCraneSpeedRows(CParameterSheetBuilder& b) {
    b.ShowSwitch();
    b.SetSpeed1(0, "垂直方向速度", &m_fCraneVerticalSpeed, kSpeedUnit);
    b.SetSpeed2(0, "水平方向速度", &m_fCraneHorizontalSpeed, kSpeedUnit);
}

void CGLCrane::AddCraneDimensionRows(CParameterSheetBuilder& b, bool withPlatformLength) {
    const struct {
        const char* label;
        float* value;
    } dimensions[] = {
        {"主体长度", &m_fCraneBaseLength},       {"主体高度", &m_fCraneBaseHeight},
        {"主体宽度", &m_fCraneBaseWidth},        {"起重机的高度", &m_fCraneHeight},
        {"升降台的长度", &m_fCranePlatformLength}, {"升降台的高度", &m_fCranePlatformHeight},
        {"升降台的宽度", &m_fCranePlatformWidth},  {"货格长度", &m_fRackCellLength},
        {"货格高度", &m_fRackCellHeight},        {"货格宽度", &m_fRackCellWidth},
        {"货架间隔", &m_fRackSeperation},        {"柱子的直径", &m_fCraneColumnDiameter},
        {"第1层货架的高度", &m_fRack1stLevelHeight}, {"货叉的长度", &m_fCraneArmWidth},
        {"货叉的高度", &m_fCraneArmHeight},      {"货叉的宽度", &m_fCraneArmDepth},
    };
    int row = 1;
    for (const auto& d : dimensions) {
        // The number is taken before the skip, so a left-out row leaves a gap and does not shift
        // the rest. Platform length is row 5; without it, platform height is still row 6. The
        // order of the table therefore fixes the row numbers.
        const int at = row++;
        // Its row stays empty (hidden) where the platform is kept as long as a cell.
        if (d.value == &m_fCranePlatformLength && !withPlatformLength) continue;
        b.SetDimension(at, 0, d.label, d.value, kLengthUnit, 0);
    }
}

void CGLCrane::AddCraneColourAndFormRows(CParameterSheetBuilder& b, CGeneralDialog* sheet) {
    b.SetColor1(0, "起重机基本颜色");
    b.SetColor2(0, "柱子的颜色");
    b.SetColor3(0, "平台的颜色");
    CGeneralDialogPage3List& colours = sheet->m_colorFormPage;
    const float* further[2] = {m_fColor4, m_fColor5};
    const char* furtherLabels[2] = {"货架颜色", "货叉颜色"};
    for (int i = 0; i < 2; ++i) {
        // Slots 4 and 5 of the page are filled by hand with m_fColor4 and m_fColor5.
        // ApplySheetColours reads the same two slots back, so the indexes must agree.
        colours.m_strColorLabel[4 + i] = furtherLabels[i];
        colours.m_bColorShown[4 + i] = 1;
        for (int c = 0; c < 3; ++c) colours.m_fColor[4 + i][c] = further[i][c];
    }
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(0, "简易");
    b.AddForm1Item2(0, "标准");
    b.SetForm2(&m_nForm2);
    b.AddForm2Item1(0, "双立柱");
    b.AddForm2Item2(0, "单立柱");
    b.SetForm3(&m_nForm3);
    b.AddForm3Item1(0, "控制盘");
    b.AddForm3Item2(0, "棱形边");
}

void CGLCrane::AddCraneVisibilityChecks(CParameterSheetBuilder& b) {
    b.SetFormCheck2(0, "显示", &m_bVisible);
    b.SetFormCheck3(0, "显示托盘", &m_bDisplayFlag2);
    b.SetFormCheck4(0, "左侧货架的表示", &m_bRack1Visible);
    b.SetFormCheck5(0, "右侧货架的表示", &m_bRack2Visible);
}

void CGLCrane::AddCraneRackRows(CParameterSheetBuilder& b, CGeneralDialog* sheet) {
    b.SetParameter1(0, "排数", &m_nBankCount);
    b.SetParameter2(0, "列数", &m_nBayCount);
    b.SetParameter3(0, "层数", &m_nLevelCount);
    CGeneralDialogPage1& general = sheet->m_generalPage;
    general.m_bGroupNoShown = 1;
    // The page holds the group number as a float. ApplySheetColours cuts it back to an int, so 3.7
    // on the page becomes group 3.
    general.m_fGroupNo = float(m_nGroupNo);
    general.m_strGroupNoLabel = "小组号码";
    b.SetParameter5(0, "货叉开关速度", &m_fArmMotionSpeed, kSpeedUnit);
    b.SetParameter6(0, "货叉速度", &m_fArmSpeed, kSpeedUnit);
    b.SetParameter7Int(0, "起重机编号", &m_nCraneNo);
    b.SetParameter8Int(0, "排的开始数", &m_nBankStartNumber);
    b.SetParameter9(0, "作业区域", &m_strJobArea);
    b.SetSelect1With3(&m_nArmMode, 0, "起重机货叉样式", 0, "标准", 0, "单只货叉", 0, "两只货叉");
}

void CGLCrane::AddCraneMotionAndLevelPages(CGeneralDialog* sheet) {
    // The acceleration page: six rows of the travel axis, then six of the lift axis.
    auto* motion = new CAccelMotionDialog;
    const CKorvexDoc* doc = GetDocument();
    // Both halves must list their fields in the same order, since label, unit and member are
    // matched by position alone. Entry 8 is the third lift row: label base plus 2, kind 0,
    // m_fVUpAcceleration.
    float* fields[12] = {&m_fHStartSlowLength, &m_fHStartSlowTime, &m_fHUpAcceleration, &m_fHAcceleration,
                         &m_fHSlowLength,      &m_fHSlowTime,      &m_fVStartSlowLength, &m_fVStartSlowTime,
                         &m_fVUpAcceleration,  &m_fVAcceleration,  &m_fVSlowLength,      &m_fVSlowTime};
    const int kinds[6] = {kLengthUnit, kTimeUnit, 0, 0, kLengthUnit, kTimeUnit};
    for (int i = 0; i < 12; ++i) {
        const UINT label = (i < 6 ? CAccelMotionDialog::IDS_H_START_SLOW_LENGTH : CAccelMotionDialog::IDS_V_START_SLOW_LENGTH) +
                           UINT(i % 6);
        motion->GetField(i).Init(doc, fields[i], label, "", kinds[i % 6]);
        if (kinds[i % 6] == 0) motion->GetField(i).SetUnitText("m/sec^2");
    }
    sheet->AddPage(motion);

    // The level page: the level table as heights.
    auto* levels = new CEditLevelDlg;
    levels->m_bEditHeights = m_bLevelHeightsEdited;
    levels->SetLevelHeights(std::vector<float>(m_LevelTable.begin(), m_LevelTable.end()), m_fBeamHeight);
    sheet->AddPage(levels);
}

int CGLCrane::ApplyProperties() {
    CGeneralDialog* sheet = m_pPropertySheet;
    if (!sheet) return 1;
    ApplySheetColours(sheet);
    if (CAccelMotionDialog* motion = FindAccelMotionPage(sheet)) motion->StoreFieldValues(GetDocument());
    // Only a real change of mode resets the fork, so sizes entered by hand survive later applies.
    // Switching to mode 2 sets height 0.4 and depth 0.1, to mode 1 height 0.01 and depth 0.5; mode
    // 0 keeps the sizes and clears the arm state.
    if (m_nArmMode != m_nAppliedArmMode) {
        m_fForkMotion = 0.0f;
        if (m_nArmMode == 0) m_nArmState = 0;
        if (m_nArmMode == 2) m_fCraneArmHeight = 0.4f, m_fCraneArmDepth = 0.1f;
        if (m_nArmMode == 1) m_fCraneArmHeight = 0.01f, m_fCraneArmDepth = 0.5f;
        m_nAppliedArmMode = m_nArmMode;
    }
    RefreshWarehouseHost();
    InitRackGeometry();
    RefreshDisabledCells();
    StoreDisabledLocations();
    ResizeCellTables();
    ReadLevelPage(sheet);
    m_bModified = 1;
    // The members are listed in the same order as for SetValues; both lists have to stay in step.
    if (auto* logic = FindSheetPage<CCraneIOLogicPage>(sheet))
        logic->GetValues(&m_nStorageLogic, &m_nStorageOrder, &m_nRetrievalLogic, &m_nRetrievalOrder,
                         &m_nSelectionLogic, &m_bReassignLocation);
    return 1;
}

void CGLCrane::ApplySheetColours(CGeneralDialog* sheet) {
    m_nGroupNo = int(sheet->m_generalPage.m_fGroupNo);
    for (int c = 0; c < 3; ++c) {
        m_fColor4[c] = sheet->m_colorFormPage.m_fColor[4][c];
        m_fColor5[c] = sheet->m_colorFormPage.m_fColor[5][c];
    }
}

void CGLCrane::RefreshWarehouseHost() {
    // The automated-warehouse host linked on "ControlConnect5" reads the rack sizes again.
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // Only the first link of that name counts. The search ends there even if its element is no
        // warehouse host, in which case nothing is updated.
        if (link->m_strConnectionName != "ControlConnect5") continue;
        if (auto* host = DynamicDownCast<CGLAutoWareHouseSIM>(link->m_pElement)) host->UpdateCraneInfo();
        break;
    }
}

void CGLCrane::ReadLevelPage(CGeneralDialog* sheet) {
    // Without a level page the table is rebuilt with no heights passed in and the edited flag
    // keeps its value. The bay table is rebuilt in both cases.
    if (auto* levels = FindSheetPage<CEditLevelDlg>(sheet)) {
        m_bLevelHeightsEdited = levels->m_bEditHeights;
        CFloatArray heights;
        for (float h : levels->GetLevelHeights()) heights.Add(h);
        RebuildLevelTable(heights);
    } else {
        RebuildLevelTable();
    }
    RebuildBayTable();
}

void CGLCrane::DestroyProperties() {
    // The crane's own pages come off before the base class does its part. The disabled locations
    // are dropped even when there was no sheet.
    if (m_pPropertySheet) {
        RemovePageOfClass(RUNTIME_CLASS(CAccelMotionDialog), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CEditLevelDlg), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CCraneIOLogicPage), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CKWTLocationMasterDlg), m_pPropertySheet);
    }
    m_DisabledLocations.clear();
    CGLElement::DestroyProperties();
}
