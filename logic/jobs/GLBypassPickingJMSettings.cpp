// The picking manager's settings: its property sheet and the application of the sheet (which also
// reads the area table), its two parameter lists and its per-type defaults in the settings file.
#include "core/CommonParameters.h"
#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "fw/RelativeName.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/JobManagerDefaultKeys.h"
#include "logic/jobs/MultiAreaChoice.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/figures/WorkerFormTable.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "logic/jobs/GLBypassPickingJMStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kTimeUnit = 3 };

} // namespace

// ---- Sheet -----------------------------------------------------------------------------------------------

int CGLBypassPickingJM::EditProperties() {
    // OpenElementSheet receives the page layout as a callback. The rows get the addresses of this
    // object's members, so the manager has to stay alive for as long as the sheet uses them.
    return OpenElementSheet(this, "Picking TaskMaster parameters", "Picking TM", [this](CParameterSheetBuilder& b) {
        AddPageJobFiles(b);
        b.SetOptionCheck(11848, "IDS_DIRECT_MODE", &m_bDirectMode);
        AddPageToolSize(b);
        b.SetParameter9(11681, "IDS_WORKING_AREA", &m_strJobArea);
        b.SetParameter10(11682, "IDS_WORKING_TYPE", &m_strJobType);
        b.SetParameter11(11683, "IDS_WORKING_PROCESS", &m_strJobProcess);
        // The display rows carry the visible check.
        AddPageDisplay(b);
        // The form choice takes both the form number and its list position, together with the
        // table of forms behind the list.
        AddChoiceTableToPage(&m_nManForm, &m_nManFormChoice, b, m_arrManFormTable);
        AddPageLoadKinds(b);
        b.SetParameter12(11772, "IDS_BATCH_ID", &m_strBatchID);
        AddJobCommandPage(b);
        // The time-out pairs a switch with a value. ApplyProperties looks at the switch first, so
        // a stored time has no effect while the switch is off.
        b.SetCheckParameter1(11751, "IDS_TIMEOUT", &m_bTimeOut, &m_fTimeOut, kTimeUnit);
        b.SetCheckParameter3(11750, "IDS_MULTIJOB_COUNT", &m_bMultiJob, &m_nMultiJobCount);
        b.SetSelect1(&m_nSortMode, 11752, "IDS_SELECT_PATH", 11753, "IDS_NO_SORT", 11809, "IDS_SORT_BY_LOCATION");
        // The selector works on an int, so the choice is seeded from the flag each time the sheet
        // is built: picking on gives 1, off gives 0. Without this the sheet could open on a choice
        // left from an earlier edit.
        m_nMultiAreaChoice = m_bMultiAreaPicking ? 1 : 0;
        b.SetSelect2(&m_nMultiAreaChoice, 11757, "IDS_MULTI_AREA_PICKING", 11760, "IDS_DISABLE", 11803, "IDS_ENABLE");
        // The area file is offered once multi-area picking is on and its table has not been read.
        if (m_bMultiAreaPicking && !m_bDataFile0Loaded) b.SetDataFile(&m_strAreaFileName);
        UpdateCommandPages(b);
        AddOwnPages(true);
    });
}

// Returns true only after a complete read, and only then sets m_bDataFile0Loaded, which in turn
// removes the file row from the sheet.
bool CGLBypassPickingJM::ReadAreaTable() {
    // A file that cannot be opened leaves the table unread, without a message.
    const CString path = ModelFilePath(m_pDocument, m_strAreaFileName);
    // Existence is tested before Clear, so a missing file leaves the rows already in the reader as
    // they are.
    if (!fw::FileExists(path)) return false;
    m_readerAreaTable.Clear();
    if (!m_readerAreaTable.ReadFile(path, 0)) return false;
    m_bDataFile0Loaded = 1;
    return true;
}

// Turns the values edited in the sheet into working state: the timer limit, the sort flag and the
// multi-area setting. The base class applies its own part first.
int CGLBypassPickingJM::ApplyProperties() {
    CGLJobManager::ApplyProperties();
    if (m_bTimeOut) m_timerTimeOut.SetLimit(m_fTimeOut);
    else m_timerTimeOut.ClearLimit();
    // Sort mode is a selector position and the flag is derived from it: mode 1 gives 1, and any
    // other value gives 0.
    m_bSortByLocation = m_nSortMode == 1 ? 1 : 0;
    // The area table is read through a callback whose result is dropped, so a file that cannot be
    // read does not make the apply fail: the method still returns 1.
    ApplyMultiAreaChoice(m_bMultiAreaPicking, m_nMultiAreaChoice, m_bDataFile0Loaded, m_readerAreaTable,
                         [this] { ReadAreaTable(); });
    return 1;
}

// ---- Parameter lists ---------------------------------------------------------------------------------------

void CGLBypassPickingJM::BuildParameterList(CPtrList* list) {
    using M = CGLJobManager;
    using B = CGLBypassPickingJM;
    // The base list must be built first, because the two removals that follow take entries out of
    // it and the rest is appended behind it.
    CGLJobManager::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddIntParameter(list, "Form", &M::GetManForm, &M::SetManForm);
    AddStringParameter2(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddJobFileParameters(list);
    AddBoolParameter(list, "WithCartMan", &M::GetWithCartMan, &M::SetWithCartMan);
    AddIntParameter(list, "ContinuousJobCount", &M::GetContinuousJobCount, &M::SetContinuousJobCount);
    AddIntParameter(list, "CartForm", &M::GetCartForm, &M::SetCartForm);
    // The batch number has no accessor pair of its own here; it is exchanged through the element's
    // sequence id.
    AddStringParameter2(list, "BatchID", &CGLElement::GetSequenceId, &CGLElement::SetSequenceId);
    AddIntParameter(list, "MultiJobCount", &B::GetMultiJobCount, &B::SetMultiJobCount);
    AddFloatParameter(list, "TimeOut", &B::GetTimeOut, &B::SetTimeOut);
    // Despite its name this parameter carries the sort mode number, not the flag that
    // ApplyProperties derives from it.
    AddIntParameter(list, "SortByLocation", &B::GetSortMode, &B::SetSortMode);
    AddIntParameter(list, "SaveMultiAreaEnable", &B::GetMultiAreaChoice, &B::SetMultiAreaChoice);
    // SetValueByName compares against this exact name. Renaming the parameter here alone would
    // leave the new name outside that check.
    AddStringParameter2(list, "Data1Filename", &B::GetAreaFileName, &B::SetAreaFileName);
}

// Builds the grouped list from the common parameters rather than from the base class list, so
// manager entries that belong in it have to be added here one by one.
void CGLBypassPickingJM::BuildGroupedParameterList(CPtrList* list) {
    using M = CGLJobManager;
    using B = CGLBypassPickingJM;
    AddCommonParameters(list);
    // The common "Form" entry has to go before the manager's own is inserted below, otherwise the
    // list would hold two entries of that name.
    for (const char* name : {"Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    // The three tool sizes are added to the group's member list, not to the outer list, so they
    // appear under the group.
    CPtrList* tool = AddGroupParameter(list, "HansouKigu")->GetMembers();
    AddLengthParameter(tool, "Length", &M::GetToolLength, &M::SetToolLength);
    AddLengthParameter(tool, "Width", &M::GetToolWidth, &M::SetToolWidth);
    AddLengthParameter(tool, "Height", &M::GetToolHeight, &M::SetToolHeight);
    AddStringParameter2(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddBoolParameter(list, "WithCartMan", &M::GetWithCartMan, &M::SetWithCartMan);
    // "Form2" then "Form", both in front of "Visible".
    InsertIntParameter(list, "Form", &M::GetManForm, &M::SetManForm, "Lock");
    // Both inserts use the same anchor, "Lock", and the later one ends up closer to it. Swapping
    // the two calls would swap the order of the entries.
    InsertIntParameter(list, "Form2", &M::GetCartForm, &M::SetCartForm, "Lock");
    AddBoolParameter(list, "DirectBatchMode", &B::GetDirectMode, &B::SetDirectMode);
}

// The check runs before the base class sees the value, so a refused name is never stored. Other
// parameters pass straight through.
int CGLBypassPickingJM::SetValueByName(CString name, CMessageValue& value) {
    // The area table is read from the model's folder: a message may not point elsewhere.
    if (name == "Data1Filename" && !fw::IsRelativeNameInside(value.GetText())) {
        // The log belongs to the document. Without one the refusal is silent, but 0 is still
        // returned.
        if (m_pDocument)
            m_pDocument->LogElementEvent(
                EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, this,
                FormatString("SetValue %s refused: \"%s\" is not a file inside the model's folder.", name.c_str(),
                             value.GetText().c_str()));
        return 0;
    }
    return CGLJobManager::SetValueByName(name, value);
}

// ---- Defaults --------------------------------------------------------------------------------------------------

namespace {

// One routine serves both directions, with t.write choosing between them, so that writing and
// reading use the same key names. A new default added here is covered both ways.
void SyncPickingDefaults(const ProfileTarget& t, CGLBypassPickingJM* m) {
    using B = CGLBypassPickingJM;
    ProfileSyncBool(t, "DirectBatchMode", m, &B::GetDirectMode, &B::SetDirectMode, m->GetDirectMode() ? TRUE : FALSE);
    // The tool's keys are written length, width, height and read length, height, width.
    SyncManagerBodyKeys(t, m, !t.write);
}

} // namespace

void CGLBypassPickingJM::WritePickingDefaultsToIni(CString section, CString file) {
    SyncPickingDefaults(ProfileTarget(section, file, true), this);
}

void CGLBypassPickingJM::ReadPickingDefaultsFromIni(CString section, CString file) {
    SyncPickingDefaults(ProfileTarget(section, file, false), this);
}

void CGLBypassPickingJM::SyncDefaultParameters(int write) {
    SyncPickingDefaultSections(write, kDefaultsSection, kWorkerDefaultsSection);
}

// The section names are parameters, so a caller can run the same exchange on other sections.
// SyncWithWorkerDefaults supplies the file path and the direction to the callback, which picks the
// writer or the reader.
void CGLBypassPickingJM::SyncPickingDefaultSections(int write, const char* section, const char* workerSection) {
    SyncWithWorkerDefaults(write, workerSection, [this, section](const CString& path, bool toFile) {
        if (toFile) WritePickingDefaultsToIni(section, path);
        else ReadPickingDefaultsFromIni(section, path);
    });
}
