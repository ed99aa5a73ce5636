// The loading device's property sheet, parameter lists and per-type defaults: its own size and
// colours, the size and colour of the folding containers and cartons it makes, and the filters a
// batch file must pass.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/sources/GLNizumiDevice.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

// The IDs and keys must match those EditProperties passes for the same rows. The folding container
// and carton rows there draw on these seven entries, apart from the carton colour, which has none
// here.
const StringTableEntry kSheetStrings[] = {
    {11786, "IDS_ORICON_COLOR", "周转箱颜色"},   {11779, "IDS_ORICON_LENGTH", "周转箱长度"},
    {11780, "IDS_ORICON_HEIGHT", "周转箱高度"},  {11778, "IDS_ORICON_WIDTH", "周转箱宽度"},
    {11782, "IDS_BOX_LENGTH", "货箱的长度"},     {11783, "IDS_BOX_HEIGHT", "货箱的高度"},
    {11781, "IDS_BOX_WIDTH", "货箱的宽度"},
};
// Constructed during static initialisation, so the entries are registered without a call from the
// device. The count is computed from the array and follows when an entry is added.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

// The sheet is modeless: the method returns while it is still open, and the rows keep pointers to
// this device's members. The result is 1 even when no builder was obtained.
int CGLNizumiDevice::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "NizumiDevice", "NizumiDevice");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetColor1(11483, "IDS_COLOR");
    // Slot 2 is the colour CreateOricon gives to folding containers and slot 3 the one
    // CreateCarton gives to cartons; slot 1 paints the device itself.
    b.SetColor2(11786, "IDS_ORICON_COLOR");
    b.SetColor3(11785, "IDS_BOX_COLOR");
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    // Rows 4 to 6 size the folding containers and rows 9 to 11 the cartons; 7 and 8 are not used.
    b.SetDimension4(11779, "IDS_ORICON_LENGTH", &m_fOriconLength, 1, 0);
    b.SetDimension5(11780, "IDS_ORICON_HEIGHT", &m_fOriconHeight, 1, 0);
    b.SetDimension6(11778, "IDS_ORICON_WIDTH", &m_fOriconWidth, 1, 0);
    b.SetDimension9(11782, "IDS_BOX_LENGTH", &m_fBoxLength, 1, 0);
    b.SetDimension10(11783, "IDS_BOX_HEIGHT", &m_fBoxHeight, 1, 0);
    b.SetDimension11(11781, "IDS_BOX_WIDTH", &m_fBoxWidth, 1, 0);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetForm1(&m_nForm);
    b.AddForm1Item1(11455, "IDS_SIMPLE");
    // This row and the next two are the filters ParseCommandCode compares with the file name.
    // Clearing one admits any value.
    b.SetParameter9(11681, "IDS_WORKING_AREA", &m_strJobArea);
    b.SetParameter10(154, "IDS_WORK_TYPE", &m_strWorkType);
    b.SetParameter11(155, "IDS_BATCH_PROCESS_ID", &m_strBatchProcessID);
    // Not a filter: this is the ID stamped on containers as they leave, and the next batch to
    // start replaces it.
    b.SetParameter13(11772, "IDS_BATCH_ID", &m_strBatchID);
    // Comes last, when the rows have been set up.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// The vertical offset is half the height, so it is worked out again in case the height was edited:
// 0.6 gives 0.3. Loads already made keep their size.
int CGLNizumiDevice::ApplyProperties() {
    m_bModified = 1;
    m_bAppearanceChanged = 1;
    UpdateOffsetY();
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLNizumiDevice::BuildParameterList(CPtrList* list) {
    using N = CGLNizumiDevice;
    CGLElement::BuildParameterList(list);
    AddLengthParameter(list, "OriconLength", &N::GetOriconLength, &N::SetOriconLength);
    AddLengthParameter(list, "OriconHeight", &N::GetOriconHeight, &N::SetOriconHeight);
    AddLengthParameter(list, "OriconWidth", &N::GetOriconWidth, &N::SetOriconWidth);
    AddLengthParameter(list, "BoxLength", &N::GetBoxLength, &N::SetBoxLength);
    AddLengthParameter(list, "BoxHeight", &N::GetBoxHeight, &N::SetBoxHeight);
    AddLengthParameter(list, "BoxWidth", &N::GetBoxWidth, &N::SetBoxWidth);
    // Read through the base class method, which this device overrides to return the area filter.
    // BatchID below works the same way in both directions, through the sequence ID.
    AddStringParameter(list, "JobArea", &CGLElement::GetLocationName, &N::SetJobArea);
    AddStringParameter(list, "WorkType", &N::GetWorkType, &N::SetWorkType);
    AddStringParameter(list, "BatchID", &CGLElement::GetSequenceId, &CGLElement::SetSequenceId);
}

// Starts from the common parameters, not from BuildParameterList, and leaves out the filters and
// the batch ID. The sizes use the same getters and setters as the flat list, so both change the
// same members.
void CGLNizumiDevice::BuildGroupedParameterList(CPtrList* list) {
    using N = CGLNizumiDevice;
    AddCommonParameters(list);
    // Takes out common entries, so it has to follow AddCommonParameters.
    for (const char* name : {"Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    // Length, Height and Width appear in both groups; the separate member lists keep the two sets
    // apart.
    CPtrList* oricon = AddGroupParameter(list, "Dimention-Case")->GetMembers();
    AddLengthParameter(oricon, "Length", &N::GetOriconLength, &N::SetOriconLength);
    AddLengthParameter(oricon, "Height", &N::GetOriconHeight, &N::SetOriconHeight);
    AddLengthParameter(oricon, "Width", &N::GetOriconWidth, &N::SetOriconWidth);
    CPtrList* box = AddGroupParameter(list, "Dimention-Box")->GetMembers();
    AddLengthParameter(box, "Length", &N::GetBoxLength, &N::SetBoxLength);
    AddLengthParameter(box, "Height", &N::GetBoxHeight, &N::SetBoxHeight);
    AddLengthParameter(box, "Width", &N::GetBoxWidth, &N::SetBoxWidth);
}

// ---- Defaults ------------------------------------------------------------------------------------

double CGLNizumiDevice::ParseNumber(CString text) { return ParseProfileNumber(text); }

CString CGLNizumiDevice::FormatFloat(float value) { return FormatProfileFloat(value); }

// Supplies one action for writing and one for reading, both on the section kIniSection. Init
// passes 0 to read.
void CGLNizumiDevice::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

// One list serves both directions, with the target saying which, so a value is read under the key
// it was written with. Renaming a key leaves values stored under the old name unread. The Case
// keys size the folding containers and the Bara keys the cartons.
void CGLNizumiDevice::SyncDefaultKeys(const ProfileTarget& t) {
    using N = CGLNizumiDevice;
    ProfileSyncFloat(t, "Length", this, &N::GetLength, &N::SetLength);
    ProfileSyncFloat(t, "Height", this, &N::GetHeight, &N::SetHeight);
    ProfileSyncFloat(t, "Width", this, &N::GetWidth, &N::SetWidth);
    ProfileSyncFloat(t, "CaseLength", this, &N::GetOriconLength, &N::SetOriconLength);
    ProfileSyncFloat(t, "CaseHeight", this, &N::GetOriconHeight, &N::SetOriconHeight);
    ProfileSyncFloat(t, "CaseWidth", this, &N::GetOriconWidth, &N::SetOriconWidth);
    ProfileSyncFloat(t, "BaraLength", this, &N::GetBoxLength, &N::SetBoxLength);
    ProfileSyncFloat(t, "BaraHeight", this, &N::GetBoxHeight, &N::SetBoxHeight);
    ProfileSyncFloat(t, "BaraWidth", this, &N::GetBoxWidth, &N::SetBoxWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &N::GetForm, &N::SetForm);
}

// The third value, true, makes the shared key list write; ReadIniDefaults passes false to load the
// same keys.
void CGLNizumiDevice::WriteIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLNizumiDevice::ReadIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }
