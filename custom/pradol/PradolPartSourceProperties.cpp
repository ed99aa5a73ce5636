// The product source's parameter lists, property sheet and settings-file defaults (section
// "ProductSource").
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "custom/pradol/PradolPartSource.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
// Passed as the unit argument of the sheet's fields: the interval, a time, takes kNoUnit; the
// three pallet dimensions take kLengthUnit.
enum : int { kNoUnit = 0, kLengthUnit = 1 };
} // namespace

// Starts from the element's own list, takes out the second and third colours, then appends the
// source's entries. The removals must follow the base call, since until then the list does not
// hold what they remove.
void CPradolPartSource::BuildParameterList(CPtrList* list) {
    using S = CPradolPartSource;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "AutoMode", &S::GetAutoMode, &S::SetAutoMode);
    // Read through the element's getter but written through SetDestinationName, a wrapper of this
    // class that hands its CString on to SetDestination.
    AddStringParameter(list, "DestinationElementName", &CGLElement::GetDestination, &S::SetDestinationName);
    AddBoolParameter(list, "MultiPallet", &S::GetMultiPallet, &S::SetMultiPallet);
    AddIntParameter(list, "UsePallet", &S::GetUsePallet, &S::SetUsePallet);
}

void CPradolPartSource::BuildGroupedParameterList(CPtrList* list) {
    using S = CPradolPartSource;
    AddCommonParameters(list);
    // These names must go before the source adds its own: "BarCode" and "Color1" are used again
    // below, so a later removal would hit the new entries. The spelling "Dimention" is a lookup
    // key and has to match the list's entry.
    for (const char* name : {"Dimention", "BarCode", "Color1", "Color2", "Color3", "Speed"}) RemoveParameter(list, name);
    AddStringParameter(list, "BarCode", &CGLElement::GetDestination, &S::SetDestinationName);
    AddTimeParameter(list, "Interval", &CGLPalletSource::GetInterval, &CGLPalletSource::SetInterval);
    AddBoolParameter(list, "AutoMode", &S::GetAutoMode, &S::SetAutoMode);
    AddBoolParameter(list, "MultiPallet", &S::GetMultiPallet, &S::SetMultiPallet);
    CPtrList* pallet = AddGroupParameter(list, "Pallet")->GetMembers();
    AddLengthParameter(pallet, "Length", &CGLPalletSource::GetPalletLength, &CGLPalletSource::SetPalletLength);
    AddLengthParameter(pallet, "Height", &CGLPalletSource::GetPalletHeight, &CGLPalletSource::SetPalletHeight);
    AddLengthParameter(pallet, "Width", &CGLPalletSource::GetPalletWidth, &CGLPalletSource::SetPalletWidth);
    // The load colour goes where the element colour stood: before "Rotate", which follows "Position".
    if (CGLElementParamPropertyGroup* color = InsertGroupParameter(list, "Color1", "Position")) {
        // R, G and B of this "Color1" group edit m_fPalletColor, the colour of the loads, not the
        // colour of the source element. If the group cannot be inserted, the load colour is simply
        // not offered.
        CPtrList* rgb = color->GetMembers();
        AddFloatParameter(rgb, "R", &S::GetLoadColorRed, &S::SetLoadColorRed);
        AddFloatParameter(rgb, "G", &S::GetLoadColorGreen, &S::SetLoadColorGreen);
        AddFloatParameter(rgb, "B", &S::GetLoadColorBlue, &S::SetLoadColorBlue);
    }
}

// Hands the sheet the addresses of the members it edits, so the source must outlive the sheet. The
// sheet is modeless: the call returns while it is still open, and ApplyProperties collects what is
// not bound by address. Without a builder nothing is opened and the result is still 1.
int CPradolPartSource::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "ProductSource Parameters", "Product Source");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetOptionCheck(0, "IDS_AUTOMODE", &m_bAutoMode);
    b.SetSpeed1(11471, "IDS_TIME_INTERVAL", &m_fPartInterval, kNoUnit);
    b.SetCodeText(11479, "IDS_PALLET_DESTINATION", &m_strDestination);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fPalletLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fPalletHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fPalletWidth, kLengthUnit, 0);
    b.SetColor1(11477, "IDS_PALLET_COLOR");
    CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
    // The load colour is copied into row 1 of the page's colours instead of being bound;
    // ApplyProperties reads the same row back, so the two indices must stay equal.
    for (int c = 0; c < 3; ++c) colors.m_fColor[1][c] = m_fPalletColor[c];
    b.SetForm1(&m_nForm);
    b.AddFormItem(11478, "IDS_NORMAL");
    b.AddFormItem(11455, "IDS_SIMPLE");
    b.AddFormItem(0, "IDS_DAIHSA");
    b.AddFormItem(0, "IDS_CONTAINER");
    b.SetFormCheck1(0, "IDS_MULTIPALLET", &m_bMultiPallet);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetAlpha(12246, "IDS_LABEL_ALPHA2", &m_fLabelAlpha);
    b.SetSelect1(&m_nUsePallet, 0, "IDS_USE_PALLET", 0, "IDS_NOT_USE ", 0, "IDS_PALLET_ENGLISH");
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Only the load colour has to be fetched, because EditProperties gave the sheet the other fields
// by address. With no sheet the colour stays as it is.
int CPradolPartSource::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) m_fPalletColor[c] = colors.m_fColor[1][c];
    }
    return 1;
}

// Both directions run through the one key list in SyncProductSourceKeys; the two lambdas differ
// only in the flag of the target. A key added there is therefore saved as well as loaded.
void CPradolPartSource::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { SyncProductSourceKeys({kIniSection, path, true}); },
        [this](const CString& path) { SyncProductSourceKeys({kIniSection, path, false}); });
}

// The keys "BoxLength", "BoxHeight" and "BoxWidth" hold the pallet's dimensions. Key names are the
// settings file's format: renaming one orphans values already saved under it.
void CPradolPartSource::SyncProductSourceKeys(const ProfileTarget& t) {
    using S = CPradolPartSource;
    ProfileSyncFloat(t, "PartInterval", this, &CGLPalletSource::GetInterval, &CGLPalletSource::SetInterval);
    ProfileSyncBool(t, "AutoMode", this, &S::GetAutoMode, &S::SetAutoMode, m_bAutoMode);
    ProfileSyncFloat(t, "BoxLength", this, &CGLPalletSource::GetPalletLength, &CGLPalletSource::SetPalletLength);
    ProfileSyncFloat(t, "BoxHeight", this, &CGLPalletSource::GetPalletHeight, &CGLPalletSource::SetPalletHeight);
    ProfileSyncFloat(t, "BoxWidth", this, &CGLPalletSource::GetPalletWidth, &CGLPalletSource::SetPalletWidth);
    // Written from the load colour; read into the element colour 1 (the load colour follows it).
    ProfileSyncColorComponent(t, "Color_1_Red", this, &S::GetLoadColorRed, &CGLElement::SetColor1Red);
    ProfileSyncColorComponent(t, "Color_1_Green", this, &S::GetLoadColorGreen, &CGLElement::SetColor1Green);
    ProfileSyncColorComponent(t, "Color_1_Blue", this, &S::GetLoadColorBlue, &CGLElement::SetColor1Blue);
    // Colour 2 is taken over when reading only; a write leaves its keys alone, in line with its
    // absence from the parameter list.
    if (!t.write) ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncBool(t, "MultiPallet", this, &S::GetMultiPallet, &S::SetMultiPallet, m_bMultiPallet);
}
