#include "logic/jobs/GLWorkerSetupManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/GLElementCommands.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/doc/PlacementStagger.h"
#include "core/log/EventLog.h"
#include "fw/ArchiveReads.h"
#include "fw/Path.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/PlateBoxDrawing.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "worker/GLInstructionListMan.h"

KX_IMPLEMENT_SERIAL(CGLWorkerSetupManager, CGLElement, 1)

namespace {

const StringTableEntry kSheetStrings[] = {
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
};
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The batch operator's pop-up holds the setup manager's items among others.
constexpr int kLinkingPopup = 63;
constexpr UINT kPopupCommands[] = {33136, 33000, 32778, 32793, 32794, 32830, 32781, 32777};
constexpr int kLengthUnit = 1;

} // namespace

void WorkerSetupEntry::AssignFields(const CStringArray& fields) {
    CString* targets[] = {&jobArea, &jobType, &jobProcess, &floor, &warehousingType, &employeeCode};
    for (int i = 0; i < 6; ++i) *targets[i] = i < fields.GetSize() ? fields[i] : CString();
}

CGLWorkerSetupManager::~CGLWorkerSetupManager() {
    ClearEntries();
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_bGrouped && m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

// ---- Element operations ------------------------------------------------------------------------

int CGLWorkerSetupManager::Init() {
    m_nFormatVersion = 1;
    m_strSetupFile = kNoFile;
    SetHeight(0.6f);
    SetLength(0.8f);
    SetWidth(1.0f);
    SetColor1(0.3f, 0.3f, 0.8f);
    return 0;
}

void CGLWorkerSetupManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nFormatVersion << m_strSetupFile;
        return;
    }
    m_nFormatVersion = ReadRecordInt(ar);
    m_strSetupFile = ReadRecordText(ar);
}

void CGLWorkerSetupManager::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
}

void CGLWorkerSetupManager::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    MenuItem popup = LoadElementPopup(kLinkingPopup);
    auto& items = popup.items;
    std::erase_if(items, [](const MenuItem& item) {
        return std::find(std::begin(kPopupCommands), std::end(kPopupCommands), item.id) == std::end(kPopupCommands);
    });
    if (const UINT id = TrackElementPopup(popup)) RouteFrameCommand(id);
}

void CGLWorkerSetupManager::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    glLoadName(GLuint(GetElementNumber()));
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RecordViewPosition(this, view);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (GetForm() == 1) {
            // A pallet-like base and the box standing on it.
            DrawBoxOnPlate(this, 0.0f, solid);
        } else {
            DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        }
    }
    glPopMatrix();
}

CGLElement* CGLWorkerSetupManager::CreateInstance() {
    UiMessageBox("CGLWorkerSetupManager::Create() not implemented!", MB_OK);
    return nullptr;
}

int CGLWorkerSetupManager::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Worker Setup Manager", "Worker Setup Manager");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(0, "pallet color");
    // Every opening starts without a chosen file.
    m_strSetupFile = kNoFile;
    b.SetDataFile(&m_strSetupFile);
    b.SetDimension1(0, "height", &m_fHeight, kLengthUnit, 0);
    b.SetDimension2(0, "length", &m_fLength, kLengthUnit, 0);
    b.SetDimension3(0, "width", &m_fWidth, kLengthUnit, 0);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLWorkerSetupManager::ApplyProperties() {
    ApplySetup();
    return 1;
}

// ---- Setup -----------------------------------------------------------------------------------------

int CGLWorkerSetupManager::ApplySetup() {
    ClearEntries();
    // Without a chosen file the linked managers keep their workers.
    if (m_strSetupFile == kNoFile) return 0;
    if (!LoadSetupFile()) return 0;
    const int count = CountControlLinks1("ControlConnect1");
    for (int i = 0; i < count; ++i)
        if (CGLJobManager* manager = GetLinkedJobManager(i)) CreateWorkersForJobManager(manager);
    if (!m_entries.empty()) ReportUnmatchedEntries();
    return 1;
}

int CGLWorkerSetupManager::LoadSetupFile() {
    ClearEntries();
    if (m_strSetupFile == kNoFile) return 1;
    if (!fw::FileExists(ModelFilePath(m_pDocument, m_strSetupFile))) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, m_strSetupFile + " Open Error. ");
        return 0;
    }
    CStringList lines{10};
    if (!ReadCommandFileLines(m_strSetupFile, lines, this)) return 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const CString line = lines.GetNext(pos);
        // Blank lines carry no entry.
        if (CString(line).Trim().IsEmpty()) continue;
        auto entry = std::make_unique<WorkerSetupEntry>();
        ParseSetupLine(*entry, line);
        m_entries.push_back(std::move(entry));
    }
    return 1;
}

void CGLWorkerSetupManager::ParseSetupLine(WorkerSetupEntry& entry, const CString& line) {
    CStringArray fields;
    int start = 0;
    for (int comma = line.Find(',', start); comma >= 0; comma = line.Find(',', start)) {
        fields.Add(line.Mid(start, comma - start));
        start = comma + 1;
    }
    fields.Add(line.Mid(start));
    entry.AssignFields(fields);
}

CGLJobManager* CGLWorkerSetupManager::GetLinkedJobManager(int index) {
    int n = 0;
    for (POSITION pos = FindControlLink1("ControlConnect1"); pos; ++n) {
        CGLElement* linked = GetNextControlLinkElement("ControlConnect1", pos);
        if (n == index) return DynamicDownCast<CGLJobManager>(linked);
    }
    return nullptr;
}

void CGLWorkerSetupManager::CreateWorkersForJobManager(CGLJobManager* manager) {
    manager->Reset();
    manager->UnlinkAllWorkers();
    const CString area = manager->GetLocationName();
    const CString type = manager->GetJobType();
    const CString process = manager->GetJobProcess();
    // The job manager's work code is its warehousing type.
    const CString warehousing = manager->GetJobCode();
    const CString floor = FormatString("%d", manager->GetFloor() + 1);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const WorkerSetupEntry& e = **it;
        if (e.jobArea == area && e.jobType == type && e.floor == floor && e.jobProcess == process &&
            e.warehousingType == warehousing) {
            CreateWorker(manager, e.employeeCode);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

CGLElement* CGLWorkerSetupManager::CreateWorker(CGLJobManager* manager, const CString& employeeCode) {
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName(CGLInstructionListMan::kNamePrefix, name);
    const float offset = TakeStaggerOffset(StaggerOffset::SetupWorker);
    const float x = manager->GetX() + offset, y = manager->GetY(), z = manager->GetZ() + offset;
    auto* worker = new CGLInstructionListMan(x, y, z, name, number, m_pDocument);
    m_pDocument->AddNewElement(worker);
    manager->AddWorkerWithCode(worker, employeeCode);
    worker->SetHomePosition(x, y, z);
    manager->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", manager);
    return worker;
}

void CGLWorkerSetupManager::ReportUnmatchedEntries() {
    for (const auto& e : m_entries) {
        const CString text = "Worker Setup Error.Not Found JobManager. JobArea=" + e->jobArea +
                             " JobType=" + e->jobType + " JobProcess=" + e->jobProcess + " Floor=" + e->floor +
                             " WarehousingType=" + e->warehousingType + " EmployeeCode=" + e->employeeCode;
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, text);
    }
    ClearEntries();
}
