/*
 * Keeps the data of a processing machine and the means to look it up, change it, save it and tear
 * it down. Two child lists, the sections and the tools refer to elements of the document; jobs,
 * reports, processes, part pairs and change-over times belong to the machine and are freed with
 * it. Lookups by process name go through the number in the name's last two digits, and change-over
 * times are found by a pair of such numbers. Serialize writes the newest layout and reads older
 * ones by their version number.
 */
#include "custom/ksv/GLKSVMachine.h"

#include <cstdlib>
#include <string>

#include "core/CommonParameters.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/DefKSVMachineProcess.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "fw/Archive.h"
#include "core/ElementUtil.h"
#include "core/GLCube.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "logic/MachineProcess.h"

KX_IMPLEMENT_SERIAL(CGLKSVMachine, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The pair list's archive form: count, then the part name and the section name of each pair.
void SerializePairs(CArchive& ar, PartSectionPairList& pairs) {
    // Reading appends to pairs and clears nothing, so it expects the list to be empty beforehand.
    if (ar.IsStoring()) {
        ar << int32_t(pairs.size());
        for (const auto& pair : pairs) ar << pair->strPart << pair->strSection;
        return;
    }
    int32_t count = 0;
    ar >> count;
    // A negative count is turned into the largest unsigned value, so the check sees it as a huge
    // number and not as a small one.
    ar.CheckCount(uint32_t(count < 0 ? 0xFFFFFFFFu : uint32_t(count)), 2);
    for (int32_t i = 0; i < count; ++i) {
        auto pair = std::make_unique<PartSectionPair>();
        ar >> pair->strPart >> pair->strSection;
        pairs.push_back(std::move(pair));
    }
}

// Command 33698 on the machine's pop-up: an auxiliary part (a tool) for the current machine.
const DocumentDeviceCommand kAddTool(33698, "增加辅助部件", [](CKorvexDoc& doc) {
    // When the current element is missing or of another class the cast gives null, and the command
    // does nothing.
    if (auto* machine = DynamicDownCast<CGLKSVMachine>(doc.GetCurrentElement())) machine->AddNewTool();
});

constexpr float kToolHeight = 0.2f, kToolClearance = 0.5f;

CGLElement* FindByName(CObList& list, const CString& name) {
    for (CObject* o : list) {
        auto* e = static_cast<CGLElement*>(o);
        if (e && e->GetName() == name) return e;
    }
    return nullptr;
}

}  // namespace

CGLKSVMachine::CGLKSVMachine() { CGLKSVMachine::Init(); }

CGLKSVMachine::~CGLKSVMachine() {
    // The process page goes first: the base closes the open sheet after the machine is gone.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CDefKSVMachineProcess), m_pPropertySheet);
    // This stands before the test for a closing document because these objects belong to the
    // machine alone and have to be freed in that case too.
    DeleteOwned();
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    CObList held{10};
    // The elements are gathered in a separate list and the four member lists emptied before the
    // removal starts. RemoveReference takes entries out of those member lists, so they must not be
    // the ones walked while elements are being removed.
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_sections, &m_tools})
        for (CObject* o : *list) held.AddTail(o);
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_sections.RemoveAll();
    m_tools.RemoveAll();
    RemoveListedElements(m_pDocument, held, TRUE);
    if (m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

void CGLKSVMachine::DeleteOwned() {
    while (!m_jobs.IsEmpty()) delete static_cast<CMessage*>(m_jobs.RemoveHead());
    while (!m_reports.IsEmpty()) delete static_cast<CMessage*>(m_reports.RemoveHead());
    while (!m_processes.IsEmpty()) delete static_cast<CMachineProcess*>(m_processes.RemoveHead());
    // The pairs sit in unique_ptr, so clearing the vectors frees them; the lists above hold raw
    // pointers and need an explicit delete.
    m_inputMap.clear();
    m_outputMap.clear();
    m_changeTimes.clear();
}

int CGLKSVMachine::Init() {
    m_nVersion = kVersion;
    m_nBeltKind = 0;
    m_bLegs = 1;
    m_bOutputsMade = 0;
    m_nProcessNo = 0;
    m_nNextProcessNo = 1;
    m_nReserved = 1;
    m_nState = 0;
    m_nStatus = kStatusNone;
    m_fTimer = 0.0f;
    m_fLoadTime = 5.0f;
    m_fUnloadTime = 5.0f;
    m_fSpareTime = 10.0f;
    m_fSetupTime = 0.0f;
    for (auto& color : m_statusColors) color[0] = 0.7f, color[1] = 0.5f, color[2] = 0.3f;
    m_colorBelt[0] = 0.5f, m_colorBelt[1] = 0.5f, m_colorBelt[2] = 0.8f;
    // The height is read once, as it stands when Init runs. A later change of the machine's height
    // does not move this position.
    m_fProcessX = 0.0f, m_fProcessY = m_fHeight, m_fProcessZ = 0.0f;
    m_fCutLength = 0.0f;
    m_nToolAnimation = 0;
    m_fToolOffsetX = m_fToolOffsetY = m_fToolOffsetZ = 0.0f;
    m_nMTBF = 10000;
    m_nRecoveryTime = 1800;
    m_nUsageHours = 0;
    m_fUsageSeconds = 0.0f;
    m_fUsageSlice = 0.0f;
    m_fBreakPeriod = 0.0f;
    m_bUseStatusColor = 0;
    m_bZLoadUnload = 0;
    m_strNextProcessName.Empty();
    m_strLotName.Empty();
    return 0;
}

BOOL CGLKSVMachine::Reset() {
    WakeUp();
    // Only the state goes back to 0; this method leaves jobs, timers and held elements as they
    // are.
    m_nState = 0;
    return 1;
}

CGLElement* CGLKSVMachine::CreateInstance() {
    auto* machine = new CGLKSVMachine;
    NameNewInstance(machine, "CGLKSVMachine", kNamePrefix);
    return machine;
}

// ---- Held elements -------------------------------------------------------------------------------

int CGLKSVMachine::GetLoadCount() {
    int count = m_lstChildren.GetCount() + m_lstChildren2.GetCount();
    for (CObject* o : m_sections)
        if (o) count += static_cast<CGLElement*>(o)->GetLoadCount();
    return count;
}

void CGLKSVMachine::SelectHeldObjects() {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_sections, &m_tools})
        for (CObject* o : *list)
            if (o) SelectElementAndContents(m_pDocument, static_cast<CGLElement*>(o));
}

void CGLKSVMachine::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CGLElement::RemoveReference(element);
}

void CGLKSVMachine::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // The child lists are left to the base call; the sections and tools are added here.
    tracker.DropDeletedFrom(m_sections);
    tracker.DropDeletedFrom(m_tools);
}

// An element may stand in several lists, or more than once in one. Find therefore starts afresh
// after each removal until nothing is left, which also avoids using a position that RemoveAt has
// made invalid. The answer tells whether the element was held at all.
bool CGLKSVMachine::ForgetDevice(CGLElement* element) {
    bool held = false;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2, &m_sections, &m_tools})
        while (POSITION pos = list->Find(element)) {
            list->RemoveAt(pos);
            held = true;
        }
    return held;
}

// Takes over the message: release passes the raw pointer to m_jobs, and DeleteOwned deletes what
// is still waiting there. A null message adds nothing but still wakes the machine.
void CGLKSVMachine::AddJob(std::unique_ptr<CMessage> message) {
    WakeUp();
    if (message) m_jobs.AddTail(message.release());
}

// Answers 0 only for null. An element that is not a CGLIOSection2 gets the machine as its parent
// and nothing else, so it does not appear in m_sections and FindSection will not find it.
int CGLKSVMachine::AddIOSection(CGLElement* section) {
    if (!section) return 0;
    section->SetParent(this);
    auto* io = DynamicDownCast<CGLIOSection2>(section);
    if (!io) return 1;
    io->SetLength(0.1f);
    io->SetHeight(0.1f);
    io->SetWidth(m_fWidth);
    // Direction 0 goes to the -x end and direction 1 to the +x end; the 0.05 is half of the length
    // and height just set. On a machine 2 long and 1 high, direction 0 moves the section by -1.05
    // in x and 0.95 in y. The move is relative to where the section stood, and any other direction
    // leaves it there.
    if (io->GetDirection() == 0) {
        io->MoveBy(-(m_fLength / 2) - 0.05f, m_fHeight - 0.05f, 0.0f);
        io->SetYRotation(io->GetYRotation() + 90.0f);
    } else if (io->GetDirection() == 1) {
        io->MoveBy(m_fLength / 2 + 0.05f, m_fHeight - 0.05f, 0.0f);
        io->SetYRotation(io->GetYRotation() - 90.0f);
    }
    io->SetState(0);
    io->SetSpeed(0.0f);
    io->SetWaitClock(0.0f);
    if (!m_sections.Find(io)) m_sections.AddTail(io);
    return 1;
}

CGLElement* CGLKSVMachine::AddNewTool() {
    if (!m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName(CGLCube::kNamePrefix, name);
    // The machine draws its tools from the table's corner at -x, +z: a box there spans +x, +y, +z.
    const float length = m_fLength / 3.0f, width = m_fWidth / 3.0f;
    // On a table 3 long and 1.5 wide the tool measures 1 by 0.5. It starts at x = 1, so it covers
    // the middle third of the length, and its z of -0.5 puts it along the +z edge. Its y leaves
    // kToolClearance above the table.
    auto* tool = new CGLCube(m_fLength / 3.0f, m_fHeight + kToolClearance, -width, name, "", number, length,
                             kToolHeight, width, 0.6f, 0.6f, 0.6f, this, m_pDocument);
    // The machine draws its tools itself, so the tool's own drawing is switched off; otherwise it
    // would show twice.
    tool->SetDrawable(0);
    m_tools.AddTail(tool);
    m_pDocument->AddNewElement(tool);
    m_pDocument->RecordCreation(tool);
    return tool;
}

// ---- Lookups -------------------------------------------------------------------------------------

CMachineProcess* CGLKSVMachine::AddProcess() {
    auto* process = new CMachineProcess;
    // Numbering starts at the 1 set by Init, because FindCurrentProcess takes 0 as no process. The
    // counter only goes up here, so a number is not given out again after its process is removed.
    process->m_nProcessNumber = m_nNextProcessNo++;
    m_processes.AddTail(process);
    return process;
}

void CGLKSVMachine::AddInputPair(const CString& part, const CString& section) {
    m_inputMap.push_back(std::make_unique<PartSectionPair>(PartSectionPair{part, section}));
}

void CGLKSVMachine::AddOutputPair(const CString& part, const CString& section) {
    m_outputMap.push_back(std::make_unique<PartSectionPair>(PartSectionPair{part, section}));
}

CMachineProcess* CGLKSVMachine::FindCurrentProcess() {
    if (m_nProcessNo <= 0) return nullptr;
    for (CObject* o : m_processes)
        if (static_cast<CMachineProcess*>(o)->m_nProcessNumber == m_nProcessNo) return static_cast<CMachineProcess*>(o);
    return nullptr;
}

// Reads the last two characters, which must both be digits: "Cut07" gives 7 and "Cut123" gives 23,
// while "Cut7" gives 0 because "t7" is not a number. Zero stands for no number, so names can reach
// processes 1 to 99.
int CGLKSVMachine::ProcessNumberOfName(const CString& name) {
    const std::string text(name.c_str());
    if (text.size() < 2) return 0;
    const std::string tail = text.substr(text.size() - 2);
    for (char c : tail)
        if (c < '0' || c > '9') return 0;
    return std::atoi(tail.c_str());
}

// Only the number counts, not the text before it: "Cut03" and "Drill03" lead to the same process.
CMachineProcess* CGLKSVMachine::FindProcessByName(const CString& name) {
    const int number = ProcessNumberOfName(name);
    if (number <= 0) return nullptr;
    for (CObject* o : m_processes)
        if (static_cast<CMachineProcess*>(o)->m_nProcessNumber == number) return static_cast<CMachineProcess*>(o);
    return nullptr;
}

// The first pair with this section wins, so a later pair for the same section has no effect here.
// An empty string means that no pair was found.
CString CGLKSVMachine::MapSectionToPart(const CString& sectionName, bool output) {
    for (const auto& pair : output ? m_outputMap : m_inputMap)
        if (pair->strSection == sectionName) return pair->strPart;
    return CString();
}

// Null has two causes: no pair names the part, or the pair names a section that is not in
// m_sections.
CGLElement* CGLKSVMachine::FindSectionForPart(const CString& partName, bool output) {
    for (const auto& pair : output ? m_outputMap : m_inputMap)
        if (pair->strPart == partName) return FindSection(pair->strSection);
    return nullptr;
}

CGLElement* CGLKSVMachine::FindSection(const CString& name) { return FindByName(m_sections, name); }

// The direction matters, 1 to 2 and 2 to 1 being separate records. A missing pair gives 0 seconds,
// which a caller cannot tell from a stored time of 0.
float CGLKSVMachine::GetChangeTimeByNumbers(int from, int to) {
    for (const ChangeTime& t : m_changeTimes)
        if (t.from == from && t.to == to) return t.seconds;
    return 0.0f;
}

void CGLKSVMachine::SetProcessTime(const CString& processName, float seconds) {
    if (CMachineProcess* process = FindProcessByName(processName)) process->m_fProcessingTime = seconds;
}

float CGLKSVMachine::GetProcessTime(const CString& processName) {
    CMachineProcess* process = FindProcessByName(processName);
    return process ? process->m_fProcessingTime : 0.0f;
}

// Changes existing records only. A pair that the table lacks is not added, and the call then has
// no effect.
void CGLKSVMachine::SetChangeTime(const CString& fromName, const CString& toName, float seconds) {
    const int from = ProcessNumberOfName(fromName), to = ProcessNumberOfName(toName);
    for (ChangeTime& t : m_changeTimes)
        if (t.from == from && t.to == to) t.seconds = seconds;
}

float CGLKSVMachine::GetChangeTime(const CString& fromName, const CString& toName) {
    return GetChangeTimeByNumbers(ProcessNumberOfName(fromName), ProcessNumberOfName(toName));
}

void CGLKSVMachine::FillValuesFor(CGLElement* element, CMessage& message) {
    if (element) FillRequestedValues(element, message);
}

// ---- Values and parameters -----------------------------------------------------------------------

CString CGLKSVMachine::GetWriteValueSchema(int* count) {
    *count = 1;
    return "Power,BOOL";
}

CString CGLKSVMachine::GetReadValueSchema(int* count) {
    *count = 4;
    // The count is of values, not of comma-separated fields: four names with their types make
    // eight fields. The names have to match those tested in GetValueByName.
    return "Power,BOOL,ChildCount,INTEGER,ChildCount1,INTEGER,ChildCount2,INTEGER";
}

// ChildCount covers the two child lists only, so it can be lower than GetLoadCount, which also
// adds what the sections hold. An unknown name answers 0 and leaves value untouched.
int CGLKSVMachine::GetValueByName(CString name, CMessageValue& value) {
    if (name == "Power") value.SetBool(GetPower());
    else if (name == "ChildCount") value.SetInt(m_lstChildren.GetCount() + m_lstChildren2.GetCount());
    else if (name == "ChildCount1") value.SetInt(m_lstChildren.GetCount());
    else if (name == "ChildCount2") value.SetInt(m_lstChildren2.GetCount());
    else return 0;
    return 1;
}

int CGLKSVMachine::SetValueByName(CString name, CMessageValue& value) {
    if (name != "Power") return 0;
    SetPower(value.GetBool() ? 1 : 0);
    return 1;
}

void CGLKSVMachine::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddSpeedParameter(list, "ConveyerSpeed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed);
    AddBoolParameter(list, "Arrow", &CGLKSVMachine::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddFloatParameter(list, "XOutputPosition", &CGLKSVMachine::GetOutputPositionX, &CGLKSVMachine::SetOutputPositionX);
    AddFloatParameter(list, "YOutputPosition", &CGLKSVMachine::GetOutputPositionY, &CGLKSVMachine::SetOutputPositionY);
    AddFloatParameter(list, "ZOutputPosition", &CGLKSVMachine::GetOutputPositionZ, &CGLKSVMachine::SetOutputPositionZ);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLKSVMachine::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The version written is the constant kVersion, since the layout below is always the
        // newest one. The order of these writes is the format itself: the reading half has to take
        // the fields in the same order and with the same widths.
        ar << int32_t(kVersion) << int32_t(m_nReserved) << int32_t(m_nState) << int32_t(m_nStatus);
        ar << m_fTimer << m_fLoadTime << m_fUnloadTime << m_fSpareTime;
        for (const auto& color : m_statusColors) ar << color[0] << color[1] << color[2];
        ar << m_colorBelt[0] << m_colorBelt[1] << m_colorBelt[2];
        ar << int32_t(m_nProcessNo) << int32_t(m_nNextProcessNo);
        SerializeObList(ar, m_sections);
        SerializeObList(ar, m_processes);
        SerializePairs(ar, m_inputMap);
        SerializePairs(ar, m_outputMap);
        ar << m_fProcessX << m_fProcessY << m_fProcessZ;
        ar << int32_t(m_changeTimes.size());
        for (const ChangeTime& t : m_changeTimes) ar << int32_t(t.from) << int32_t(t.to) << t.seconds;
        ar << int32_t(m_nBeltKind) << int32_t(m_bLegs);
        WriteNamedElementMap(ar, m_mapNamed2);
        ar << m_strNextProcessName << m_strLotName << m_fSetupTime;
        ar << int32_t(m_bOutputsMade) << m_fCutLength;
        SerializeObList(ar, m_tools);
        ar << m_fToolOffsetZ;
        ar << int32_t(m_bUseStatusColor);
        ar << int32_t(m_nToolAnimation) << m_fToolOffsetX << m_fToolOffsetY << int32_t(m_bZLoadUnload);
        ar << int32_t(m_nMTBF) << int32_t(m_nRecoveryTime) << int32_t(m_nUsageHours) << m_fUsageSeconds << m_fUsageSlice;
        SerializeMessageList(ar, m_jobs);
        return;
    }
    int32_t version = 0, reserved = 0, state = 0, status = 0;
    ar >> version;
    // A newer record is refused before any field after the version is read, because its layout is
    // unknown here. Older ones pass, and the fields they lack keep the values they had before
    // reading, on a new machine those of Init.
    if (version > kVersion)
        CArchive::Throw(CArchiveException::badSchema,
                        std::string(FormatString("CGLKSVMachine record version %d is newer than this program reads", int(version)).c_str()));
    ar >> reserved >> state >> status;
    m_nReserved = reserved, m_nState = state, m_nStatus = status;
    ar >> m_fTimer >> m_fLoadTime >> m_fUnloadTime >> m_fSpareTime;
    for (auto& color : m_statusColors) ar >> color[0] >> color[1] >> color[2];
    ar >> m_colorBelt[0] >> m_colorBelt[1] >> m_colorBelt[2];
    int32_t processNo = 0, nextNo = 0;
    ar >> processNo >> nextNo;
    m_nProcessNo = processNo, m_nNextProcessNo = nextNo;
    SerializeObList(ar, m_sections);
    // The processes are read as owned objects of a named class: DeleteOwned deletes them, and the
    // lookups cast them to CMachineProcess without a check.
    SerializeOwnedObList(ar, m_processes, RUNTIME_CLASS(CMachineProcess));
    SerializePairs(ar, m_inputMap);
    SerializePairs(ar, m_outputMap);
    if (version >= 2) {
        ar >> m_fProcessX >> m_fProcessY >> m_fProcessZ;
        int32_t count = 0;
        ar >> count;
        // The 12 matches the bytes of one record, four each for from, to and seconds.
        ar.CheckCount(uint32_t(count < 0 ? 0xFFFFFFFFu : uint32_t(count)), 12);
        for (int32_t i = 0; i < count; ++i) {
            int32_t from = 0, to = 0;
            float seconds = 0.0f;
            ar >> from >> to >> seconds;
            m_changeTimes.push_back({from, to, seconds});
        }
    }
    if (version >= 3) {
        int32_t belt = 0, legs = 0;
        ar >> belt >> legs;
        m_nBeltKind = belt, m_bLegs = legs;
        int32_t count = 0;
        ar >> count;
        ar.CheckCount(uint32_t(count < 0 ? 0xFFFFFFFFu : uint32_t(count)), 2);
        for (int32_t i = 0; i < count; ++i) {
            CString name;
            ar >> name;
            CGLElement* linked = ar.ReadObjectOf<CGLElement>();
            m_mapNamed2.SetAt(name, linked);
            // The link is kept on both sides, so the linked element is told of this machine as
            // well. A null link stays in the map under its name.
            if (linked) linked->AddNamedLink2(this);
        }
        ar >> m_strNextProcessName >> m_strLotName >> m_fSetupTime;
    }
    if (version >= 4) {
        int32_t made = 0;
        ar >> made >> m_fCutLength;
        m_bOutputsMade = made;
    }
    if (version >= 5) {
        SerializeObList(ar, m_tools);
        // The z offset joined the record at version 5, x and y only at version 7, which is why the
        // three are not stored together. A version 5 record sets z and leaves x and y as they
        // were.
        ar >> m_fToolOffsetZ;
    }
    if (version >= 6) {
        int32_t useColor = 0;
        ar >> useColor;
        m_bUseStatusColor = useColor;
    }
    if (version >= 7) {
        int32_t animation = 0, zLoad = 0;
        ar >> animation >> m_fToolOffsetX >> m_fToolOffsetY >> zLoad;
        m_nToolAnimation = animation, m_bZLoadUnload = zLoad;
    }
    if (version >= 8) {
        int32_t mtbf = 0, recovery = 0, hours = 0;
        ar >> mtbf >> recovery >> hours >> m_fUsageSeconds >> m_fUsageSlice;
        m_nMTBF = mtbf, m_nRecoveryTime = recovery, m_nUsageHours = hours;
    }
    // The jobs close the record in every version, so this read stands outside the version tests. A
    // new field has to be written before the jobs and read above this line under a test for its
    // own version; behind them it would break the reading of older records.
    SerializeMessageList(ar, m_jobs);
}
