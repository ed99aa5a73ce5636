/*
 * Keeps the picking worker's plan tables, stores them in the model record and fills them from the
 * data file. ReadDataFile sends lines that start with "/" to the plan parser and turns the others
 * into queued commands, then checks the tables. The elements named in the plan are held as plain
 * pointers beside their names, so ForgetDevice has to clear a pointer when its element goes, while
 * the name stays for the error message. Init sets the start state, Reset lifts a plan stop, and
 * OnLoadStacked turns a change of barcode into a wait.
 */
#include "custom/pradol/PradolMan2.h"

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolMan2, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// SerializePlan reads each group of fields from a certain version on. A new field needs a higher
// number here and its own test there, or older records are read out of step.
constexpr int kRecordVersion = 10;
constexpr int kLongestDataLine = 1020;
enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

// One function serves both directions, so a reference takes the same place in the record whether
// it is stored or loaded.
void RecordReference(CArchive& ar, CGLElement*& element) {
    if (ar.IsStoring())
        ar.WriteObject(element);
    else
        element = ar.ReadObjectOf<CGLElement>();
}

}  // namespace

CPradolMan2::CPradolMan2() { CPradolMan2::Init(); }

// The base runs first so that the colour and version set here are the ones that remain.
int CPradolMan2::Init() {
    CPradolMan::Init();
    SetColor1(0.97f, 0.0f, 0.0f);
    m_nVersion = kRecordVersion;
    m_strSourceName = m_strControllerName = "";
    m_nChuteCount = 0;
    for (int i = 0; i < kMaxChutes; ++i) {
        m_astrChuteName[i] = m_astrCageName[i] = m_astrDestinationName[i] = "";
        m_apChute[i] = m_apCage[i] = m_apDestination[i] = nullptr;
        m_anChuteCapacity[i] = m_anCageCapacity[i] = m_anChuteCount[i] = m_anCageCount[i] = 0;
    }
    m_pSource = m_pController = nullptr;
    m_bSourceSet = m_bControllerSet = m_bChutesSet = m_bCagesSet = m_bDestinationsSet = 0;
    // With no mode set, ParsePlanLine takes the next "/" line as a mode line instead of a
    // directive.
    m_nPlanMode = kNoPlan;
    m_nChangeoverTime = 0;
    m_strLastBarcode = m_strPreviousBarcode = "";
    m_nSupplyEntry = m_nSupplyPhase = 0;
    m_bPlanStopped = 0;
    return 0;
}

// ---- Record -------------------------------------------------------------------------------------

void CPradolMan2::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    int version = kRecordVersion;
    SerializeWorkerHead(ar, version);
    SerializePlan(ar, version);
    m_nVersion = kRecordVersion;
    SerializeWorkerTail(ar);
}

void CPradolMan2::SerializePlan(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_strSourceName << int32_t(m_nChuteCount);
        for (int i = 0; i < m_nChuteCount; ++i) {
            ar << m_astrChuteName[i] << m_astrCageName[i] << m_astrDestinationName[i];
            RecordReference(ar, m_apChute[i]);
            RecordReference(ar, m_apCage[i]);
            RecordReference(ar, m_apDestination[i]);
            ar << int32_t(m_anChuteCapacity[i]) << int32_t(m_anCageCapacity[i]) << int32_t(m_anChuteCount[i])
               << int32_t(m_anCageCount[i]);
        }
        ar << int32_t(m_nPlanMode) << int32_t(m_nChangeoverTime) << m_strLastBarcode << m_strPreviousBarcode;
        ar << m_strControllerName << int32_t(m_bSourceSet) << int32_t(m_bControllerSet) << int32_t(m_bChutesSet)
           << int32_t(m_bCagesSet) << int32_t(m_bDestinationsSet);
        RecordReference(ar, m_pSource);
        RecordReference(ar, m_pController);
        return;
    }
    // Records below version 7 hold no mode and are taken as picking plans; from version 7 on the
    // stored mode replaces this.
    m_nPlanMode = kPick;
    if (version >= 5) {
        int32_t count = 0;
        ar >> m_strSourceName >> count;
        // A negative count is made 0 before the cast, since -1 would otherwise become 4294967295.
        ar.CheckCount(uint32_t(count < 0 ? 0 : count), 3);
        m_nChuteCount = std::clamp(int(count), 0, kMaxChutes);
        // Entries beyond the table (a damaged record) are read and dropped.
        for (int i = 0; i < count; ++i) {
            CString chute, cage, destination;
            CGLElement *chuteElement = nullptr, *cageElement = nullptr, *destinationElement = nullptr;
            int32_t chuteCapacity = 0, cageCapacity = 0, chuteCount = 0, cageCount = 0;
            ar >> chute >> cage >> destination;
            if (version >= 10) {
                RecordReference(ar, chuteElement);
                RecordReference(ar, cageElement);
                RecordReference(ar, destinationElement);
            }
            if (version >= 6) ar >> chuteCapacity >> cageCapacity >> chuteCount >> cageCount;
            // The entry has been read in full before it is skipped, so with a count of 200 the
            // last 72 still move the archive on to the mode that follows the table.
            if (i >= kMaxChutes) continue;
            m_astrChuteName[i] = chute, m_astrCageName[i] = cage, m_astrDestinationName[i] = destination;
            m_apChute[i] = chuteElement, m_apCage[i] = cageElement, m_apDestination[i] = destinationElement;
            m_anChuteCapacity[i] = chuteCapacity, m_anCageCapacity[i] = cageCapacity;
            m_anChuteCount[i] = chuteCount, m_anCageCount[i] = cageCount;
        }
    }
    if (version >= 7) {
        int32_t mode = 0;
        ar >> mode;
        m_nPlanMode = mode;
    }
    if (version >= 8) {
        int32_t changeover = 0;
        ar >> changeover >> m_strLastBarcode >> m_strPreviousBarcode;
        m_nChangeoverTime = changeover;
    }
    if (version >= 9) {
        int32_t source = 0, controller = 0, chutes = 0, cages = 0, destinations = 0;
        ar >> m_strControllerName >> source >> controller >> chutes >> cages >> destinations;
        m_bSourceSet = source, m_bControllerSet = controller, m_bChutesSet = chutes;
        m_bCagesSet = cages, m_bDestinationsSet = destinations;
    }
    if (version >= 10) {
        RecordReference(ar, m_pSource);
        RecordReference(ar, m_pController);
    }
}

// ---- Parameters and sheet -----------------------------------------------------------------------

void CPradolMan2::BuildParameterList(CPtrList* list) { BuildWorkerParameters(list); }

int CPradolMan2::EditProperties() {
    CParameterSheetBuilder* builder = OpenWorkerSheet("Picking Man 2");
    if (!builder) return 1;
    // The second worker's fork rows carry their labels as they stand.
    builder->SetDimension3(0, "ﾌｫｰｸの高さ", &m_fForkHeight, kLengthUnit, 0);
    builder->SetParameterFloat(7, 0, "ﾌｫｰｸ速度", &m_fForkSpeed, kSpeedUnit);
    builder->SetParameterFloat(8, 0, "ﾊﾟﾚｯﾄ移動速度", &m_fForkTransferSpeed, kSpeedUnit);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// ---- Element slots ------------------------------------------------------------------------------

BOOL CPradolMan2::Reset() {
    // CGLElement::Reset is called directly, past CPradolMan. The plan tables and m_bScriptLoaded
    // are not touched in this method.
    CGLElement::Reset();
    FinishCommand();
    DeleteQueue(m_CommandQueue);
    m_bPlanStopped = 0;
    return 1;
}

int CPradolMan2::ApplyProperties() {
    CGLElement::ApplyProperties();
    UpdateArmSpeeds();
    return 1;
}

CGLElement* CPradolMan2::CreateInstance() {
    UiMessageBox("CPradolMan2::Create() not implemented!");
    return nullptr;
}

void CPradolMan2::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolMan2::Copy() not implemented!"); }

void CPradolMan2::RemoveReference(CGLElement* element) {
    CPradolMan::RemoveReference(element);
    ForgetDevice(element);
}

bool CPradolMan2::ForgetDevice(CGLElement* element) {
    bool forgot = CPradolMan::ForgetDevice(element);
    // Without this test a null argument would match the empty slots and report something as
    // forgotten.
    if (!element) return forgot;
    auto forget = [&](CGLElement*& field) {
        if (field != element) return;
        field = nullptr;
        forgot = true;
    };
    forget(m_pSource);
    forget(m_pController);
    // The whole table is searched, not just the first m_nChuteCount entries, because a place plan
    // keeps its destination in slot 0 without any chute count.
    for (int i = 0; i < kMaxChutes; ++i) {
        forget(m_apChute[i]);
        forget(m_apCage[i]);
        forget(m_apDestination[i]);
    }
    return forgot;
}

bool CPradolMan2::MayHoldAnyOf(const CRemovalRound& round) const {
    if (CPradolMan::MayHoldAnyOf(round) || round.Contains(m_pSource) || round.Contains(m_pController)) return true;
    for (int i = 0; i < m_nChuteCount; ++i)
        if (round.Contains(m_apChute[i]) || round.Contains(m_apCage[i]) || round.Contains(m_apDestination[i]))
            return true;
    return false;
}

CGLElement* CPradolMan2::FindByName(const CString& name) {
    return name.IsEmpty() || !m_pDocument ? nullptr : m_pDocument->FindElementByName(name);
}

// AcceptLoad calls this as a box goes on the worker's own stack. With a changeover time of 30,
// boxes with barcodes A, A and B give waits of 30, 0 and 30, the first because no earlier barcode
// is known. Two boxes without a barcode count as different.
void CPradolMan2::OnLoadStacked(CGLElement* load) {
    m_strPreviousBarcode = m_strLastBarcode;
    m_strLastBarcode = load->GetBarcode();
    const bool same = m_strLastBarcode == m_strPreviousBarcode && !m_strPreviousBarcode.IsEmpty();
    m_fWaitTime = same ? 0.0f : float(m_nChangeoverTime);
    m_fChangeoverWait = m_fWaitTime;
}

void CPradolMan2::ReadDataFile() {
    // Set before the file is opened, so a file that cannot be read is reported once and not again
    // in each pass.
    m_bScriptLoaded = 1;
    std::vector<CString> lines;
    bool readError = false;
    // A name without a folder is the model's.
    if (!ReadTextLines(ModelFilePath(m_pDocument, m_strDataFileName), lines, readError)) {
        LogEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, LogTextIsNotSpecified(m_strDataFileName));
    } else {
        for (CString line : lines) {
            if (line.GetLength() > kLongestDataLine) line = line.Left(kLongestDataLine);
            // Lines are handled in file order, which matters for the plan: the mode must come
            // first and the chute count before the name tables.
            if (line.Left(1) == "/")
                ParsePlanLine(line);
            else if (std::unique_ptr<CMessage> message = CreateMessageFromCommandLine(this, line))
                AddJob(std::move(message));
        }
    }
    // Chutes and cages come from separate lines, so they can be checked only after the last one.
    // The check also covers tables that came from the model record.
    CheckPlanTables();
}
