// The sorter controller's drawing, property sheet with its start-conditions page, pop-up,
// parameter lists and the type's defaults in the settings file.
#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/KVTSorterCtrlPage.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The controller's entry of the element context menus.
constexpr int kSorterControllerPopup = 79;

// The numeric ID and symbolic name of an entry are repeated in the rows of EditProperties, so a
// change here has to be made there as well.
const StringTableEntry kSheetStrings[] = {
    {11681, "IDS_WORKING_AREA", "作业区域"},
    {11682, "IDS_WORKING_TYPE", "作业类型"},
    {155, "IDS_BATCH_PROCESS_ID", "批量处理ID"},
    {11805, "IDS_STOPPER_TYPE", "挡板的控制"},
    {11806, "IDS_1_CHUTE", "一个滑梯"},
    {11807, "ALL_CHUTE", "所有滑梯"},
    {304, "IDS_SHOOTER_FULL", "滑梯口满载的处理"},
    {305, "IDS_STOP_JAPANESE", "停止"},
    {306, "IDS_NO_STOP", "不停止"},
    {307, "IDS_STOPPER_UP", "挡板上升"},
    {308, "IDS_HAND_OPERATE", "手动"},
    {309, "IDS_AUTOMATIC", "自动"},
};
// The entry count is worked out from the array's size, so a new row in the table needs no change
// here.
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

}  // namespace

// The rows are bound to the addresses of the members, whereas the start conditions are handed to a
// page of their own and come back only through ApplyProperties.
int CGLKVTSorterController::EditProperties() {
    return OpenElementSheet(this, "Sorter Controller parameters", "Sorter Controller", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetParameter9(11681, "IDS_WORKING_AREA", &m_strWorkingArea);
        b.SetParameter10(11682, "IDS_WORKING_TYPE", &m_strWorkingType);
        b.SetParameter11(155, "IDS_BATCH_PROCESS_ID", &m_strBatchProcessID);
        b.SetSelect1(&m_nStopperType, 11805, "IDS_STOPPER_TYPE", 11806, "IDS_1_CHUTE", 11807, "ALL_CHUTE");
        b.SetSelect2(&m_nChuteFullHandling, 304, "IDS_SHOOTER_FULL", 305, "IDS_STOP_JAPANESE", 306, "IDS_NO_STOP");
        b.SetSelect3(&m_nStopperMode, 307, "IDS_STOPPER_UP", 308, "IDS_HAND_OPERATE", 309, "IDS_AUTOMATIC");
        auto* page = new CKVTSorterCtrlPage;
        // The argument order matters: the first six are all int switches, so two of them swapped
        // would still compile and end up under the wrong condition.
        page->SetValues(m_bBatchWaitStopper, m_bBatchWaitPacked, m_bFeedWaitStopper, m_bFeedWaitPacked, m_bFeedWaitBoxes,
                        m_bFeedDelay, m_fFeedDelayTime);
        m_pPropertySheet->AddPage(page);
    });
}

int CGLKVTSorterController::ApplyProperties() {
    // Without this page in the sheet the start conditions keep their values, but the element is
    // still marked modified and woken.
    if (CKVTSorterCtrlPage* page = FindSheetPage<CKVTSorterCtrlPage>(m_pPropertySheet)) {
        m_bBatchWaitStopper = page->m_bBatchWaitStopper;
        m_bBatchWaitPacked = page->m_bBatchWaitPacked;
        m_bFeedWaitStopper = page->m_bFeedWaitStopper;
        m_bFeedWaitPacked = page->m_bFeedWaitPacked;
        m_bFeedWaitBoxes = page->m_bFeedWaitBoxes;
        m_bFeedDelay = page->m_bFeedDelay;
        m_fFeedDelayTime = page->m_fFeedDelayTime;
    }
    m_bModified = 1;
    // UpdateStep sleeps while no batch waits; waking it lets the changed start conditions be
    // tested again.
    WakeUp();
    return 1;
}

void CGLKVTSorterController::DestroyProperties() {
    // The page is taken out before the base class does its own teardown, while the sheet pointer
    // can still be used; it is null when there is no sheet.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CKVTSorterCtrlPage), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

void CGLKVTSorterController::BuildParameterList(CPtrList* list) {
    using C = CGLKVTSorterController;
    // The base list has to be built first, because the removals below act on entries already in
    // it. Colours 2 and 3 go because Draw uses colour 1 only.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // These pointers name virtual methods, so a subclass that overrides a getter or setter is
    // reached through the list too.
    AddStringParameter(list, "JobArea", &C::GetWorkingArea, &C::SetWorkingArea);
    AddStringParameter(list, "JobType", &C::GetWorkingType, &C::SetWorkingType);
    AddIntParameter(list, "StopperType", &C::GetStopperType, &C::SetStopperType);
}

void CGLKVTSorterController::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Color2", "Color3", "Form"}) RemoveParameter(list, name);
}

void CGLKVTSorterController::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kSorterControllerPopup);
}

void CGLKVTSorterController::Draw(DrawingView* view, int showAll, int solid) {
    // This return comes before the matrix push, so no pop is due here.
    if (!showAll && !IsVisible()) return;
    // The pop stands outside this block and runs in both cases, so the helper must leave one
    // matrix pushed even when it returns 0. A return added inside the block would unbalance the
    // stack.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // In GL selection mode a hit on the boxes reports this element number; in normal rendering
        // the call has no effect.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Must follow the element's own colour, since GL draws with the colour set last.
        ApplySelectionColor();
        // A bar across the middle between two end blocks of a quarter of the length.
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth / 4.0f, solid);
        glTranslatef(-m_fLength / 4.0f, 0.0f, 0.0f);
        DrawFloorBox(m_fLength / 4.0f, m_fHeight, m_fWidth, solid);
        // Moves add up: with length 0.8 the first puts the origin at -0.2, and this one, 0.4 from
        // there, at +0.2.
        glTranslatef(m_fLength / 2.0f, 0.0f, 0.0f);
        DrawFloorBox(m_fLength / 4.0f, m_fHeight, m_fWidth, solid);
    }
    glPopMatrix();
}

// Both callbacks call virtual methods, so a subclass can change what is stored, but the section
// name stays the one of this class.
void CGLKVTSorterController::ExchangeDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLKVTSorterController::WriteDefaults(const CString& section, const CString& file) {
    WriteBoxDefaults(this, section, file);
}

void CGLKVTSorterController::ReadDefaults(const CString& section, const CString& file) {
    ReadBoxDefaults(this, section, file);
}
