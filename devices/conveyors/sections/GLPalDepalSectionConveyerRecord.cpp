// The multi-function station's record (after the section conveyor's), its defaults in the settings
// file (section "PalDepalSectionConveyer"), its device parameters and its property sheet.
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/ConveyorDefaultKeys.h"
#include "devices/conveyors/ExtraColorParameters.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/sections/PalDepalLogicDlg.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/DepalLogicDlg.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"

namespace {
// Keeps the station's settings in three places: the document record, the defaults file and the
// property sheet. The record writes and reads the same fields in the same order, so a change to
// one branch of Serialize needs its match in the other. SyncOwnKeys likewise serves both
// directions of the defaults. On the sheet, the plain rows work directly on members, while the
// rule page and the logic page hold copies that ApplyProperties must fetch back. Rule rows are
// heap objects owned by their list, which is why temporary lists are emptied by hand.
const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/sections/PalDepalSectionConveyerSheetStrings.inc"
};
// The divided sizes give the number of table entries, so strings added to the included list are
// counted without a change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kTimeUnit = 3;
}  // namespace

// ---- Record -----------------------------------------------------------------------------------------

void CGLPalDepalSectionConveyer::ForgetFailedRead() {
    CGLSectionConveyer::ForgetFailedRead();
    m_pLoad = nullptr;
}

void CGLPalDepalSectionConveyer::Serialize(CArchive& ar) {
    // The base part comes first in the record. With another record layout the reading ends after
    // it, and the station's own members keep the values they had.
    CGLSectionConveyer::Serialize(ar);
    if (!UsesCurrentRecordLayout(ar)) return;
    if (ar.IsStoring()) {
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << m_fProcessTime << int32_t(m_nDePalletCount) << int32_t(m_nDoneCount)
           << int32_t(m_nStationFlags);
        SerializeOwnedObList(ar, m_RuleList1, RUNTIME_CLASS(CStringArrayObject));
        SerializeOwnedObList(ar, m_RuleList2, RUNTIME_CLASS(CStringArrayObject));
        ar << int32_t(m_bRule1Enabled) << int32_t(m_bRule2Enabled);
        m_ProcessTimer.Serialize(ar);
        ar << int32_t(m_nInheritFlags) << int32_t(m_nLastMarkMode) << int32_t(m_bCountFromPallet)
           << int32_t(m_nRuleLogic);
        return;
    }
    // Read to move the archive past the field; its value selects nothing below.
    const int version = ReadRecordInt(ar);
    (void)version;
    m_fProcessTime = ReadRecordFloat(ar);
    m_nDePalletCount = ReadRecordInt(ar);
    m_nDoneCount = ReadRecordInt(ar);
    m_nStationFlags = ReadRecordInt(ar);
    // The lists own their rows, so the present ones are deleted before the record's rows are read
    // in.
    DeleteRules(m_RuleList1);
    DeleteRules(m_RuleList2);
    SerializeOwnedObList(ar, m_RuleList1, RUNTIME_CLASS(CStringArrayObject));
    SerializeOwnedObList(ar, m_RuleList2, RUNTIME_CLASS(CStringArrayObject));
    m_bRule1Enabled = ReadRecordInt(ar);
    m_bRule2Enabled = ReadRecordInt(ar);
    m_ProcessTimer.Serialize(ar);
    m_nInheritFlags = ReadRecordInt(ar);
    m_nLastMarkMode = ReadRecordInt(ar);
    m_bCountFromPallet = ReadRecordInt(ar);
    m_nRuleLogic = ReadRecordInt(ar);
    // Whatever version the record carried, the loaded station counts as the current one.
    m_nDataVersion = kDataVersion;
}

// ---- Defaults and parameters ------------------------------------------------------------------------

CString CGLPalDepalSectionConveyer::FormatFloat(float value) {
    CString text;
    // Without a width the minus sign has no effect, so this prints six decimals: 2.0 becomes
    // "2.000000".
    text.Format("%-f", double(value));
    return text;
}

void CGLPalDepalSectionConveyer::SyncDefaultParameters(int write) {
    WakeUp();
    // Both callbacks end in SyncOwnKeys with the same section, so a key added there is written and
    // read alike.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLPalDepalSectionConveyer::WriteDefaults(const char* section, const char* file) { SyncOwnKeys(section, file, true); }

void CGLPalDepalSectionConveyer::ReadDefaults(const char* section, const char* file) { SyncOwnKeys(section, file, false); }

void CGLPalDepalSectionConveyer::SyncOwnKeys(const char* section, const char* file, bool write) {
    using C = CGLPalDepalSectionConveyer;
    // The target carries the direction, so each line below either stores the getter's value or
    // feeds the setter. Process time, station mode and rules are not among these keys.
    const ProfileTarget t{section, file, write};
    ProfileSyncPerMinute(t, "Speed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncInt(t, "DePalletCount", this, &C::GetDePalletCount, &C::SetDePalletCount);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncColors4And5(t, this);
    // The arrow display flag, not the station's arrow element (which its own GetArrow answers).
    ProfileSyncFormAndLook(t, this, &C::GetDrawStyle, &C::SetDrawStyle, &C::GetBeltType, &C::SetBeltType,
                           &CGLSectionConveyer::GetArrow);
}

void CGLPalDepalSectionConveyer::BuildGroupedParameterList(CPtrList* list) { CGLSectionConveyer::BuildGroupedParameterList(list); }

// ---- Property sheet ---------------------------------------------------------------------------------

int CGLPalDepalSectionConveyer::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* sheet =
        OpenConveyorSheet(*this, "MultiFunction Station Parameters", "M-Station", &m_fSpeed);
    // Without a builder no page is created, yet the call still reports 1.
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    AddSectionSheetRows(b);
    // Rows like this one get the addresses of members, so ApplyProperties has no code to copy them
    // back.
    b.SetCheckParameter2(11919, "IDS_TURN_AND_LATE", &m_bDelay, &m_fFloatMember, kTimeUnit);
    b.SetParameter1(342, "IDS_DE_PALLET_COUNT", &m_nDePalletCount);
    b.SetParameter5(11582, "IDS_PROCESS_TIME_LENGTH", &m_fProcessTime, kTimeUnit);
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    auto* rules = new CPalDepalLogicDlg;
    // The page is filled before the sheet is created at the end of this method.
    AddRulePage(rules);
    m_pPropertySheet->AddPage(rules);
    auto* logic = new CDepalLogicDlg;
    // These three values are handed over as copies; ApplyProperties reads them back from the page.
    logic->SetInheritFlags(m_nInheritFlags);
    logic->SetLastMarkMode(m_nLastMarkMode);
    logic->SetCountFromPallet(m_bCountFromPallet);
    m_pPropertySheet->AddPage(logic);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLPalDepalSectionConveyer::ApplyProperties() {
    WakeUp();
    if (!m_pPropertySheet) return 1;
    TakeSheetColors4And5();
    if (CDepalLogicDlg* logic = FindSheetPage<CDepalLogicDlg>(m_pPropertySheet)) {
        m_bCountFromPallet = logic->GetCountFromPallet();
        m_nInheritFlags = logic->GetInheritFlags();
        m_nLastMarkMode = logic->GetLastMarkMode();
    }
    // Runs after the page values are taken and before the mode and the timer limit are derived
    // from the settings.
    ValidateSettings();
    ClearEntryRequestsDownstream(nullptr);
    ApplyMode();
    // The timer holds a limit of its own, and the sheet row changes m_fProcessTime directly, so
    // the new time must be passed on here.
    m_ProcessTimer.SetLimit(m_fProcessTime);
    // m_pLoad is the arrow, which is null in pass-through mode.
    if (m_pLoad) m_pLoad->SetModified(1);
    // A missing page is allowed: the rules then stay, apart from the pruning.
    ReadRulePage(FindSheetPage<CPalDepalLogicDlg>(m_pPropertySheet));
    m_bModified = 1;
    return 1;
}

void CGLPalDepalSectionConveyer::DestroyProperties() {
    if (m_pPropertySheet) {
        // Both extra pages are taken off before the base class destroys the sheet.
        RemovePageOfClass(RUNTIME_CLASS(CPalDepalLogicDlg), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CDepalLogicDlg), m_pPropertySheet);
    }
    CGLElement::DestroyProperties();
}

void CGLPalDepalSectionConveyer::AddRulePage(CPalDepalLogicDlg* page) {
    const CString port = kControlPort;
    for (POSITION pos = FindControlLink1(port); pos;)
        if (CGLElement* e = GetNextControlLinkElement(port, pos)) page->AddDeviceName(e->GetName());
    // Pruning works on copies, so opening the sheet does not cost the station a rule whose device
    // is unlinked at the moment.
    CObList rules1, rules2;
    CopyRules(m_RuleList1, rules1);
    CopyRules(m_RuleList2, rules2);
    PruneRules(rules1);
    PruneRules(rules2);
    // The rows passed here are deleted a few lines below, so the page must not hold on to their
    // pointers.
    page->SetRules(rules1, rules2, m_nRuleLogic);
    page->SetEnableFlags(m_bRule1Enabled, m_bRule2Enabled);
    DeleteRules(rules1);
    DeleteRules(rules2);
}

void CGLPalDepalSectionConveyer::ReadRulePage(const CPalDepalLogicDlg* page) {
    if (page) {
        page->GetRules(m_RuleList1, m_RuleList2);
        page->GetEnableFlags(m_bRule1Enabled, m_bRule2Enabled);
        m_nRuleLogic = page->GetRuleLogic();
    }
    // Done with or without a page, so applying the sheet drops rules for devices that are no
    // longer linked.
    PruneRules(m_RuleList1);
    PruneRules(m_RuleList2);
}
