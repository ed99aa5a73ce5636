// The double-fork crane's property sheet and what applying it does, its stored defaults (section
// "MultiCrane"), its parameter list, its context menu and its double-fork platform.
#include <GL/gl.h>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/DialogPage4Sub.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// ---- Property sheet -------------------------------------------------------------------------------

int CGLBrelMultiCrane::EditProperties() { return OpenCraneSheet("MultiCrane Parameters"); }

void CGLBrelMultiCrane::AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) {
    CParameterSheetBuilder& b = *builder;
    AddCraneSpeedRows(b);
    // With the double fork the platform is as long as a cell: its row is not shown.
    AddCraneDimensionRows(b, !m_bDoubleFork);
    AddCraneColourAndFormRows(b, sheet);
    AddCraneVisibilityChecks(b);
    AddCraneRackRows(b, sheet);
    b.SetSelect2(&m_bReassignLocation, 0, "再分配位置", 0, "不可", 0, "可");
    b.SetSelect3With5(&m_nStorageOrder, 0, "自动入库逻辑", 0, "列→层→排的顺序", 0, "排→列→层的顺序", 0,
                      "层→列→排的顺序", 0, "排→层→列的顺序", 0, "随机");
    AddCraneMotionAndLevelPages(sheet);
    auto* control = new CDialogPage4Sub;
    control->m_nPriorityMode = m_nPriorityMode;
    control->m_nCraneMoveLimit = m_bRestrictCraneMove;
    control->m_bDoubleDeep = IsDoubleRack();
    control->m_bTwoForks = m_bDoubleFork;
    sheet->AddPage(control);
}

int CGLBrelMultiCrane::ApplyProperties() {
    CGeneralDialog* sheet = m_pPropertySheet;
    if (!sheet) return 1;
    StoreDisabledLocations();
    ApplySheetColours(sheet);
    if (m_nArmMode != m_nAppliedArmMode) ApplyArmModeChange();
    RefreshWarehouseHost();
    if (CAccelMotionDialog* motion = FindAccelMotionPage(sheet)) motion->StoreFieldValues(GetDocument());
    if (auto* control = FindSheetPage<CDialogPage4Sub>(sheet)) {
        m_nPriorityMode = control->m_nPriorityMode;
        m_bRestrictCraneMove = control->m_nCraneMoveLimit;
        SetDoubleRack(control->m_bDoubleDeep);
        m_bDoubleFork = control->m_bTwoForks ? 1 : 0;
    }
    if (!IsDoubleRack()) ClearShelfScan();
    InitRackGeometry();
    RefreshDisabledCells();
    ResizeCellTables();
    ReadLevelPage(sheet);
    m_bModified = 1;
    // The pairing wait starts again with the wait time applied.
    m_CycleTimer.SetLimit(m_fCycleWaitTime);
    m_CycleTimer.Start();
    if (m_bDoubleFork) m_fCranePlatformLength = m_fRackCellLength;
    return 1;
}

void CGLBrelMultiCrane::DestroyProperties() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CDialogPage4Sub), m_pPropertySheet);
    // The marks recorded when the sheet opened are not used once it is gone (the crane's
    // disabled-cell record is emptied by the crane).
    ClearShelfScan();
    CGLCrane::DestroyProperties();
}

// ---- Stored defaults and parameters ---------------------------------------------------------------

void CGLBrelMultiCrane::SyncBrelDefaultKeys(const ProfileTarget& t) {
    using C = CGLBrelMultiCrane;
    SyncDefaultShapeKeys(t);
    // A missing key is written with the present value.
    ProfileSyncBool(t, "DoubleRack", this, &C::IsDoubleRack, &C::SetDoubleRack, IsDoubleRack() ? TRUE : FALSE);
    ProfileSyncBool(t, "PalletVisible", this, &C::GetPalletVisible, &CGLElement::SetDisplayFlag2,
                    GetPalletVisible() ? TRUE : FALSE);
    ProfileSyncBool(t, "DoubleFork", this, &C::IsDoubleFork, &C::SetDoubleFork, IsDoubleFork() ? TRUE : FALSE);
}

void CGLBrelMultiCrane::SyncDefaultParameters(int write) {
    bool read = false;
    SyncDefaultSection(
        write, [this](const CString& path) { SyncBrelDefaultKeys({kDefaultsSection, path, true}); },
        [this, &read](const CString& path) {
            // The marks of the present cells are kept through the rebuild below.
            StoreDisabledLocations();
            SyncBrelDefaultKeys({kDefaultsSection, path, false});
            read = true;
        });
    if (!read) return;
    if (!IsDoubleRack()) ClearShelfScan();
    InitRackGeometry();
    RefreshDisabledCells();
    ResizeCellTables();
    m_bModified = 1;
    UpdateLevelHeights();
    m_AuxTimer.SetLimit(m_fAuxTimerLimit);
    if (m_bDoubleFork) m_fCranePlatformLength = m_fRackCellLength;
}

void CGLBrelMultiCrane::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLBrelMultiCrane;
    CGLCrane::BuildGroupedParameterList(list);
    AddBoolParameter(list, "DoubleFork", &C::IsDoubleFork, &C::SetDoubleFork);
    AddBoolParameter(list, "DoubleRack", &C::IsDoubleRack, &C::SetDoubleRack);
}

void CGLBrelMultiCrane::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(IsDoubleRack() ? kDoubleRackPopup : kSingleRackPopup);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void CGLBrelMultiCrane::DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still) {
    if (m_bDoubleFork) DrawDoubleForkPlatform(view, showAll, solid, moving, still);
    else CGLCrane::DrawCranePlatform(view, showAll, solid, moving, still);
}

void CGLBrelMultiCrane::DrawDoubleForkPlatform(DrawingView* view, int showAll, int solid, int moving, int still) {
    const float PL = m_fCranePlatformLength;
    if (moving) {
        glPushMatrix();
        SetGLColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        ApplySelectionColor();
        glTranslatef(0.0f, m_fCraneBaseHeight - m_fCranePlatformHeight, 0.0f);
        DrawFloorBox(m_fCranePlatformWidth, m_fCranePlatformHeight, 2 * PL, solid);
        glPopMatrix();
    }
    // The fork on the higher-bay side first, then one platform length towards the lower bays.
    glPushMatrix();
    DrawArm(view, showAll, solid, moving, still, m_bFork1HighBay != 0);
    glTranslatef(0.0f, 0.0f, -PL);
    DrawArm(view, showAll, solid, moving, still, m_bFork1HighBay == 0);
    glPopMatrix();
}
