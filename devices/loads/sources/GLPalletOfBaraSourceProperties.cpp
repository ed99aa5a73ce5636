// The pallet-of-loose-goods source's user side: its property sheet, its parameter lists, its
// defaults in the settings file (section "PalletOfBaraSource") and its context menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/PalletOfBaraSourceSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// These go into the unit argument of the sheet rows. They are not consecutive, so the explicit
// values have to stay.
enum : int { kNoUnit = 0, kLengthUnit = 1, kTimeUnit = 3 };
constexpr int kPalletOfBaraSourcePopup = 47;

} // namespace

// ---- Property sheet ------------------------------------------------------------------------------

int CGLPalletOfBaraSource::EditProperties() {
    // The interval row below is bound straight to m_fPartInterval and bypasses SetPartInterval,
    // which would otherwise wake the source before a change.
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Pallet Of Bara Source", "Pallet Of Bara Source");
    // Without a builder there is nothing to fill, and the answer is still 1, the same as after
    // opening a sheet.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    // The rows receive the addresses of members, so an edit runs no setter. Whatever has to follow
    // a change belongs in ApplyProperties.
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kTimeUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    AddFormRows(b, &m_nForm, &m_nForm2);
    b.SetFormCheck3(12147, "IDS_AUTO_COLOR_BY_NAME", &m_bRandomColor);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLoadAlpha);
    AddColorRows(b);
    b.SetFormCheck1(11908, "IDS_DRAW_ORICON_IN_PALLET", &m_bDrawChildOricon);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter5Int(11907, "IDS_MAX_COUNT_BY_PIECE", &m_nMaxCountByPiece);
    b.SetParameter6(11899, "IDS_MAX_VOLUME ", &m_fMaxVolume, kNoUnit);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGrp);
    b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestination);
    // A modeless sheet stays open after this method returns, so only members may be bound to its
    // rows; the address of a local variable would dangle.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Needed because CreateLoad copies the settings into the pallet, so one already waiting would keep
// the old ones. The elapsed time is kept: if the interval had already been reached, the
// replacement is made on the next sub-step that gets that far.
int CGLPalletOfBaraSource::ApplyProperties() {
    WakeUp();
    // The next pallet is made with the new settings.
    DeletePendingLoad();
    // Draw takes this mark to recompute the connection points, which depend on the dimensions.
    m_bModified = 1;
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLPalletOfBaraSource::BuildParameterList(CPtrList* list) {
    using S = CGLPalletOfBaraSource;
    // The base entries have to be in the list before the two removals, which act on what is
    // already there.
    CGLElement::BuildParameterList(list);
    // Colours 2 and 3 affect neither the drawn stack nor the pallets made, which use colour 1
    // alone. The sheet and the stored defaults still carry them.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    // The batch ID is this class's sequence ID: both accessors work on m_strBatchID.
    AddStringParameter(list, "BatchID", &S::GetSequenceId, &S::SetSequenceId);
    AddStringParameter(list, "JobRequestGrp", &S::GetJobRequestGrp, &S::SetJobRequestGrp);
}

void CGLPalletOfBaraSource::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLPalletOfBaraSource;
    AddCommonParameters(list);
    RemoveParameter(list, "Speed");
    // The setter wakes the source before storing the value, so time slept so far is counted first
    // and the next sleep is planned with the new interval.
    AddTimeParameter(list, "Interval", &S::GetPartInterval, &S::SetPartInterval);
    // "Form2" stands before "Form", which follows "Visible" in the common entries.
    InsertIntParameter(list, "Form2", &S::GetForm2, &S::SetForm2, "Visible");
    AddBoolParameter(list, "RandomColor", &S::GetRandomColor, &S::SetRandomColor);
    AddBoolParameter(list, "DrawChildOricon", &S::GetDrawChildOricon, &S::SetDrawChildOricon);
}

// ---- Defaults in the settings file ---------------------------------------------------------------

float CGLPalletOfBaraSource::ParseFloat(const char* text) { return float(ParseProfileNumber(text)); }

CString CGLPalletOfBaraSource::FormatFloat(float value) { return FormatProfileFloat(value); }

// Zero reads, as Init does, and any other value writes. Both go through virtual operations, so a
// derived class can replace the keys; during construction, however, the versions of this class
// run.
void CGLPalletOfBaraSource::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

// One list of keys serves reading and writing, which keeps the two directions in step. A new
// default needs a single entry here, with a getter for writing and a setter for reading.
void CGLPalletOfBaraSource::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CGLPalletOfBaraSource;
    ProfileSyncFloat(t, "PartInterval", this, &S::GetPartInterval, &S::SetPartInterval);
    ProfileSyncFloat(t, "Length", this, &S::GetLength, &S::SetLength);
    ProfileSyncFloat(t, "Height", this, &S::GetHeight, &S::SetHeight);
    ProfileSyncFloat(t, "Width", this, &S::GetWidth, &S::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    // Form codes count from 0 in memory and from 1 in the settings file, so code 0 is stored as 1
    // and code 1 as 2.
    ProfileSyncOneBased(t, "Form_1", this, &S::GetForm, &S::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &S::GetForm2, &S::SetForm2);
    // A missing flag is completed with the current value.
    ProfileSyncBool(t, "DrawChildOricon", this, &S::GetDrawChildOricon, &S::SetDrawChildOricon,
                    BOOL(m_bDrawChildOricon ? TRUE : FALSE));
    ProfileSyncBool(t, "RandomColor", this, &S::GetRandomColor, &S::SetRandomColor,
                    BOOL(m_bRandomColor ? TRUE : FALSE));
}

void CGLPalletOfBaraSource::WriteIniDefaults(CString section, CString iniPath) {
    // The last member picks the direction, and it is the only difference from ReadIniDefaults.
    SyncDefaultKeys({section, iniPath, true});
}

void CGLPalletOfBaraSource::ReadIniDefaults(CString section, CString iniPath) {
    SyncDefaultKeys({section, iniPath, false});
}

// ---- Context menu --------------------------------------------------------------------------------

ElementContextMenu CGLPalletOfBaraSource::BuildContextMenu() {
    // Building is kept apart from showing, so the menu can be obtained without putting it on
    // screen. Only the popup is filled in here, and it does not depend on the state of the source.
    ElementContextMenu menu;
    menu.popup = LoadElementPopup(kPalletOfBaraSourcePopup);
    return menu;
}

void CGLPalletOfBaraSource::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
