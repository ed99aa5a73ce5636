// The folding-container source's user side: its property sheet, its parameter lists and its
// defaults in the settings file (section "OriconSource"). The context menu is the base's.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/OriconSourceSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1, kTimeUnit = 3 };

} // namespace

// ---- Property sheet ------------------------------------------------------------------------------

int CGLOriconSource::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Oricon Source Parameters", "Oricon Source");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kTimeUnit);
    b.SetOptionCheck(11808, "IDS_BATCH_OPERATION", &m_bBatchOperation);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    CGLOricon::AddContainerFormRows(b, &m_nForm);
    b.AddForm1Item6(11767, "IDS_PICKING_CART");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fOriconAlpha);
    b.SetFormCheck1(11906, "IDS_DRAW_ORION_IN_ORICON", &m_bDrawChildOricon);
    b.SetParameter4(12145, "IDS_COLUMN_DIVISION", &m_nColumnDivision);
    b.SetParameter5Int(11907, "IDS_MAX_COUNT_BY_PIECE", &m_nMaxCountByPiece);
    b.SetParameter6(11899, "IDS_MAX_VOLUME", &m_fMaxVolume, kNoUnit);
    b.SetParameter9(11743, "IDS_AREA", &m_strArea);
    b.SetParameter10(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGrp);
    b.SetParameter11(11487, "IDS_DESTINATION", &m_strDestination);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLOriconSource::ApplyProperties() {
    WakeUp();
    m_bModified = 1;
    // The next container is made with the new settings.
    DeletePendingOricon();
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLOriconSource::BuildParameterList(CPtrList* list) {
    using S = CGLOriconSource;
    CGLPalletOfBaraSource::BuildParameterList(list);
    AddTimeParameter(list, "Interval", &S::GetPartInterval, &S::SetPartInterval);
    AddBoolParameter(list, "BatchOperation", &S::GetBatchOperation, &S::SetBatchOperation);
    AddBoolParameter(list, "DoubleSide", &S::GetDoubleSide, &S::SetDoubleSide);
    AddStringParameter(list, "Area", &S::GetLocationText, &S::SetArea);
    AddSpeedParameter(list, "PartInterval", &S::GetPartInterval, &S::SetPartInterval);
    AddBoolParameter(list, "BatchOperation", &S::GetBatchOperation, &S::SetBatchOperation);
    AddStringParameter(list, "JobRequestGrp", &S::GetJobRequestGrp, &S::SetJobRequestGrp);
}

void CGLOriconSource::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLOriconSource;
    AddCommonParameters(list);
    RemoveParameter(list, "Color3");
    RemoveParameter(list, "Speed");
    AddTimeParameter(list, "Interval", &S::GetPartInterval, &S::SetPartInterval);
    AddBoolParameter(list, "BatchOperation", &S::GetBatchOperation, &S::SetBatchOperation);
    AddBoolParameter(list, "DrawChildOricon", &S::GetDrawChildOricon, &S::SetDrawChildOricon);
}

// ---- Defaults in the settings file ---------------------------------------------------------------

void CGLOriconSource::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

void CGLOriconSource::SyncOriconDefaultKeys(const ProfileTarget& t) {
    using S = CGLOriconSource;
    ProfileSyncFloat(t, "PartInterval", this, &S::GetPartInterval, &S::SetPartInterval);
    ProfileSyncBool(t, "BatchOperation", this, &S::GetBatchOperation, &S::SetBatchOperation,
                    BOOL(m_bBatchOperation ? TRUE : FALSE));
    ProfileSyncFloat(t, "Length", this, &S::GetLength, &S::SetLength);
    ProfileSyncFloat(t, "Height", this, &S::GetHeight, &S::SetHeight);
    ProfileSyncFloat(t, "Width", this, &S::GetWidth, &S::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &S::GetForm, &S::SetForm);
    ProfileSyncBool(t, "DrawChildOricon", this, &S::GetDrawChildOricon, &S::SetDrawChildOricon,
                    BOOL(m_bDrawChildOricon ? TRUE : FALSE));
}

void CGLOriconSource::WriteIniDefaults(CString section, CString iniPath) {
    SyncOriconDefaultKeys({section, iniPath, true});
}

void CGLOriconSource::ReadIniDefaults(CString section, CString iniPath) {
    SyncOriconDefaultKeys({section, iniPath, false});
}
