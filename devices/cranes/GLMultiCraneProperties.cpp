// The two-arm crane's property sheet: the crane's rows with retrieval priority, double rack mode,
// cycle mode, location reassignment and storing order in place of the rack-side checks and the
// logic page, and what confirming it does.
#include "devices/cranes/GLMultiCrane.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// The property rows are bound by pointer to the crane's own members, and ApplyProperties then
// rebuilds what depends on them: arm measures, rack geometry, cell tables and cycle timer.
// AddCranePropertyPage fills the sheet group by group.
enum : int { kTimeUnit = 3 };
}  // namespace

int CGLMultiCrane::EditProperties() { return OpenCraneSheet("MultiCrane Parameters"); }

void CGLMultiCrane::AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    AddSpeedParameters(builder, sheet);
    AddDimensionParameters(builder, sheet);
    AddDisplayParameters(builder, sheet);
    AddRackParameters(builder, sheet);
    AddCraneMotionAndLevelPages(sheet);
}

void CGLMultiCrane::AddSpeedParameters(CParameterSheetBuilder* builder, CGeneralDialog* /*sheet*/) {
    AddCraneSpeedRows(*builder);
    builder->SetOptionCheck(0, "出库优先", &m_bPriorityOut);
}

void CGLMultiCrane::AddDimensionParameters(CParameterSheetBuilder* builder, CGeneralDialog* /*sheet*/) {
    AddCraneDimensionRows(*builder);
}

void CGLMultiCrane::AddDisplayParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    AddCraneColourAndFormRows(*builder, sheet);
    builder->SetFormCheck1(0, "双货架模式", &m_bDoubleRackMode);
    builder->SetFormCheck2(0, "显示", &m_bVisible);
    builder->SetFormCheck3(0, "显示托盘", &m_bDisplayFlag2);
}

void CGLMultiCrane::AddRackParameters(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    CParameterSheetBuilder& b = *builder;
    AddCraneRackRows(b, sheet);
    b.SetCheckParameter1(0, "整合 Circle Time Out", &m_bCycleMode, &m_fCycleWaitTime, kTimeUnit);
    b.SetSelect2(&m_bReassignLocation, 0, "再分配位置", 0, "不可", 0, "可");
    b.SetSelect3With5(&m_nStorageOrder, 0, "自动入库逻辑", 0, "列→层→排的顺序", 0, "排→列→层的顺序", 0,
                      "层→列→排的顺序", 0, "排→层→列的顺序", 0, "随机");
}

// Sets both forks to zero and gives the arm the standard size of its new mode. m_nAppliedArmMode
// remembers the mode, so confirming the sheet again without a change does not overwrite arm sizes
// entered by hand.
void CGLMultiCrane::ApplyArmModeChange() {
    m_fForkMotion = 0.0f;
    SetSecondForkMotion(0.0f);
    if (m_nArmMode == 0) m_nArmState = 0, SetArmState2(0);
    if (m_nArmMode == 2) m_fCraneArmHeight = 0.4f, m_fCraneArmDepth = 0.1f;
    if (m_nArmMode == 1) m_fCraneArmHeight = 0.01f, m_fCraneArmDepth = 0.5f;
    // Two platform lengths need two bays at least.
    if (m_nBayCount < 2) m_nBayCount = 2;
    m_nAppliedArmMode = m_nArmMode;
}

int CGLMultiCrane::ApplyProperties() {
    CGeneralDialog* sheet = m_pPropertySheet;
    if (!sheet) return 1;
    ApplySheetColours(sheet);
    // Must come before InitRackGeometry, as it can raise the bay count.
    if (m_nArmMode != m_nAppliedArmMode) ApplyArmModeChange();
    RefreshWarehouseHost();
    if (CAccelMotionDialog* motion = FindAccelMotionPage(sheet)) motion->StoreFieldValues(GetDocument());
    // The order matters: the geometry fixes the bank count, and ResizeCellTables sizes its table
    // by that count.
    InitRackGeometry();
    RefreshDisabledCells();
    ResizeCellTables();
    ReadLevelPage(sheet);
    // Done after the geometry is set, because bank 3 has cells only once the bank count is 4. Bays
    // 1 and 2 of the lowest level are flagged in banks 1 and 3.
    if (m_bDoubleRackMode)
        for (const auto& cell : {std::array<int, 3>{1, 1, 1}, {1, 2, 1}, {3, 1, 1}, {3, 2, 1}})
            SetCellFlag8(cell[0], cell[1], cell[2], true);
    m_bModified = 1;
    // Brings a changed waiting time to a round that is already being collected; otherwise
    // CollectCycleJobs sets the limit only when it starts the timer.
    m_CycleTimer.SetLimit(m_fCycleWaitTime);
    return 1;
}
