// The document's command table: what a menu item of the main frame reaches while one of the
// document's windows is active.
#include "core/doc/KorvexDoc.h"
#include "core/ParameterExport.h"
#include "core/doc/LocationMasterExport.h"
#include "core/doc/MasterDataExport.h"
#include "core/doc/SimulationDefinition.h"
#include "core/doc/StartTimeDialog.h"
#include "core/doc/SorterDialogLauncher.h"
#include "core/doc/TimeStepDialog.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {
// Text for the message box in OnGenerateOutputs, which passes only the id and leaves the lookup to
// the string table.
const StringTableEntry kSorterCommandStrings[] = {
    {CKorvexDoc::IDS_STRAIGHT_SORTER_ONLY, nullptr, "此功能只支持直线(垂直以外)的合成分选。"},
};
// Registration happens in this object's constructor, during static initialisation. The 1 is the
// number of rows in the table above and has to grow with it.
const StringTableRegistrar kRegisterSorterCommandStrings(kSorterCommandStrings, 1);
}  // namespace

// The handlers capture this, so the table must not be used after the document is gone. Entries
// with a second lambda also carry an update handler, which sets the item's state from the
// document.
void CKorvexDoc::AddDocumentCommands(CCommandTable& table) {
    AddEditCommands(table);
    AddAddDeviceCommands(table);
    AddDeviceCommands(table);
    AddLocationMasterCommands(*this, table);
    AddDeviceMasterCommand(*this, table);
    AddSimulationDefinitionCommand(*this, table);
    // Add returns the new entry, so the tooltip is set on it in the same statement.
    table.Add(ID_PASTE_SETTINGS, "对粘贴的设定&O)", [this] { OnPasteSettings(); }).toolTip = "选择粘贴选项设置";
    table.Add(ID_LIBRARY_PASTE_SETTINGS, "设备库的粘贴设定(&M)...", [this] { OnLibraryPasteSettings(); });
    table.Add(ID_UNDO_SETTINGS, "对还原的设定(&S)", [this] { OnUndoSettings(); });

    // The run and the simulated time.
    table.Add(ID_START_STOP, "开始", [this] { OnStartStop(); }, [this](CCmdUI& ui) { OnUpdateStartStop(ui); });
    table.Add(ID_REAL_TIME, "现实时间", [this] { OnRealTime(); }, [this](CCmdUI& ui) { OnUpdateRealTime(ui); });
    table.Add(ID_FIXED_INTERVAL, "固定时间间隔", [this] { OnFixedInterval(); },
              [this](CCmdUI& ui) { OnUpdateFixedInterval(ui); });
    // The edit box has an empty command handler and takes part only through its update handler;
    // the value is applied by ID_APPLY_FIXED_STEP.
    table.Add(IDC_FIXED_STEP_EDIT, "", {}, [this](CCmdUI& ui) { OnUpdateFixedStepEdit(ui); });
    table.Add(ID_APPLY_FIXED_STEP, "设定", [this] { OnApplyFixedStep(); });
    table.Add(ID_APPLY_RUN_LENGTH, "设定", [this] { OnApplyRunLength(); });
    table.Add(ID_ANIMATION, "动画(&A)", [this] { OnAnimation(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bAnimation ? 1 : 0); });
    table.Add(ID_REDRAW_INTERVAL, "按间隔重绘(&I)", [this] { OnRedrawInterval(); },
              [this](CCmdUI& ui) { ui.SetCheck(m_bRedrawInterval ? 1 : 0); });
    table.Add(ID_CHANGE_MAXIMUM_STEP, "更改最大时间间隔(&M)", [this] { OnChangeMaximumStep(); });
    table.Add(ID_SET_START_TIME, "设定初始值", [this] { OnSetStartTime(); });
    table.Add(ID_EXPORT_PARAMETERS, "保存设备的参数(&P)...", [this] { OnExportParameters(); }).toolTip =
        "保存设备的参数";
    table.Add(ID_UNITS, "单位指定(&U)", [this] { OnUnitSystem(); }).toolTip = "设置单位";
    table.Add(ID_ENVIRONMENT_SETTINGS, "环境的设定(&O)", [this] { OnEnvironmentSettings(); });
    table.Add(ID_LOCATION_SETUP, "Setup", [this] { OnLocationSetup(); });
    table.Add(ID_GENERATE_TRAYS, "自动生成货盘(&E)", [this] { OnGenerateTrays(); });
    table.Add(ID_GENERATE_OUTPUTS, "自动生成输出部件(&U)", [this] { OnGenerateOutputs(); });
    // The router hands id, code and update object to the document's own OnCmdMsg.
    table.SetRouter([this](UINT id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); });
}

// The dialog works on its own copy of the step, so a cancel leaves m_dMaxStep as it was.
void CKorvexDoc::OnChangeMaximumStep() {
    CTimeStepDialog dlg;
    dlg.m_dMaxStep = m_dMaxStep;
    if (dlg.DoModal() == IDOK) m_dMaxStep = dlg.m_dMaxStep;
}

// The new start is stored before ResetClock runs, so the reset already finds it. A cancel returns
// earlier and leaves the clock alone.
void CKorvexDoc::OnSetStartTime() {
    CStartTimeDialog dlg;
    dlg.m_dtStart = m_dtStart;
    if (dlg.DoModal() != IDOK) return;
    SetStartDateTime(dlg.m_dtStart);
    ResetClock();
}

// Takes the whole model list, not the selection.
void CKorvexDoc::OnExportParameters() { ExportElementParameters(m_strPathName, m_lstModel); }

namespace {
// The one selected element when it is a compact sorter piece, else null.
CGLElement* SoleSelectedSorter(const CObList& selection) {
    // The count test also protects GetHead, which needs a non-empty list.
    if (selection.GetCount() != 1) return nullptr;
    auto* e = static_cast<CGLElement*>(selection.GetHead());
    return IsKindOfClassNamed(e, "CGLCompactSorter") ? e : nullptr;
}
}  // namespace

// With no launcher, or with a selection of none, two or another kind of element, the command
// silently does nothing.
void CKorvexDoc::OnGenerateTrays() {
    const SorterDialogLauncher* launcher = GetSorterDialogLauncher();
    if (CGLElement* sorter = SoleSelectedSorter(m_lstSelection); sorter && launcher) launcher->runTrayDialog(sorter);
}

void CKorvexDoc::OnGenerateOutputs() {
    const SorterDialogLauncher* launcher = GetSorterDialogLauncher();
    CGLElement* sorter = SoleSelectedSorter(m_lstSelection);
    if (!sorter || !launcher) return;
    // Curved and vertical pieces are turned away with a message before the dialog opens.
    // OnGenerateTrays has no such test.
    if (launcher->isCurvedOrVertical(sorter)) {
        UiMessageBox(IDS_STRAIGHT_SORTER_ONLY);
        return;
    }
    launcher->runOutputDialog(sorter);
}
