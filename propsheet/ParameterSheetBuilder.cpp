#include "propsheet/ParameterSheetBuilder.h"

#include <cstring>

#include "text/DialogSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/ReadCatchUp.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiTypes.h"
#include "propsheet/BmfFileRow.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"

namespace {

constexpr UINT kStrTranslucent = 12245;  // "半透明"
constexpr int kUndoMove = 1;
constexpr int kUndoProperty = 8;
// A layer mask the layer page can never hand back for a real layer set; it is refused.
constexpr int kRefusedLayerMask = 256;

// The parameter page's unit label of number row r (rows 1 to 8) and check row k (units 9 to 11).
constexpr int kCheckRowUnit = 8;

}  // namespace

// ---- bindings ----

int ParameterBinding::ApplyInt() {
    if (!m_bBound || !m_pPageValue || !m_pVariable) return 0;
    std::memcpy(m_pVariable, m_pPageValue, 4);
    return 1;
}

int ParameterBinding::ApplyText() {
    if (!m_bBound || !m_pPageValue || !m_pVariable) return 0;
    *static_cast<CString*>(m_pVariable) = *static_cast<const CString*>(m_pPageValue);
    return 1;
}

// ---- construction ----

CParameterSheetBuilder::CParameterSheetBuilder(CGeneralDialog* sheet, CGLElement* element) : CSheetBuilderBase(element) {
    Init(sheet);
}

CParameterSheetBuilder::CParameterSheetBuilder(CGLElement* element, const char* caption) : CSheetBuilderBase(element) {
    Init(new CGeneralDialog(caption, nullptr, 0));
    m_bOwnsSheet = 1;
}

CParameterSheetBuilder::~CParameterSheetBuilder() {
    if (m_bOwnsSheet) delete m_pSheet;
}

void CParameterSheetBuilder::Init(CGeneralDialog* sheet) {
    m_pSheet = sheet;
    m_pSheet->m_pBuilder = this;
    // The pages' file pickers open in the model's folder (the data folder for a model not saved).
    m_pSheet->m_generalPage.m_strFileFolder = m_pSheet->m_parameterPage.m_strFileFolder = ModelFolder(m_pDocument);
    ResetLabels();
}

void CParameterSheetBuilder::ResetLabels() {
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    for (int k = 4; k <= 6; ++k)
        for (int i = 0; i < 8; ++i) {
            page.m_bFormatItemAvailable[k][i] = 0;
            page.m_bFormatItemChosen[k][i] = 0;
            page.m_strFormatItemName[k][i].Empty();
        }
    m_bJobRequestPageAdded = 0;
    m_bJobManagerPage2Added = 0;
    m_bCommandPage1Used = 0;
    m_bCommandPage2Used = 0;
}

BOOL CParameterSheetBuilder::LoadLabel(CString& label, UINT id, const char* name) {
    return LoadStringOrError(label, id, name) != 0 || id == 0;
}

// ---- units ----

void CParameterSheetBuilder::ConvertToDisplay(int unitKind, float& value, CString* unitLabel, int* unitShown) {
    if (!m_pDocument || unitKind < 1 || unitKind > 3) return;
    switch (unitKind) {
    case 1:
        value = float(m_pDocument->LengthToDisplayUnit(value));
        if (unitLabel) *unitLabel = m_pDocument->GetLengthUnitName();
        break;
    case 2:
        value = float(m_pDocument->SpeedToDisplayUnit(value));
        if (unitLabel) *unitLabel = m_pDocument->GetSpeedUnitName();
        break;
    default:
        value = float(m_pDocument->TimeToDisplayUnit(value));
        if (unitLabel) *unitLabel = m_pDocument->GetTimeUnitName();
        break;
    }
    if (unitShown) *unitShown = 1;
}

void CParameterSheetBuilder::ConvertFromDisplay(int unitKind, float& variable) {
    if (!m_pDocument) return;
    switch (unitKind) {
    case 1: variable = float(m_pDocument->LengthFromDisplayUnit(variable)); break;
    case 2: variable = float(m_pDocument->SpeedFromDisplayUnit(variable)); break;
    case 3: variable = float(m_pDocument->TimeFromDisplayUnit(variable)); break;
    default: break;
    }
}

// ---- general page ----

void CParameterSheetBuilder::SetGeneralPage(const char* classText, const char* statusText) {
    SetGeneralPageTexts(classText, statusText);
}

void CParameterSheetBuilder::SetGeneralPageStatusId(const char* classText, UINT statusId, const char* statusName) {
    CString status;
    LoadLabel(status, statusId, statusName);
    SetGeneralPageTexts(classText, status);
}

void CParameterSheetBuilder::SetGeneralPageClassId(UINT classId, const char* statusText) {
    CString cls;
    LoadUiString(cls, classId);
    SetGeneralPageTexts(cls, statusText);
}

void CParameterSheetBuilder::SetGeneralPageTexts(const char* classText, const char* statusText) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    CGLElement* e = m_pElement;
    m_bGeneralPageSet = 1;
    page.m_strName = e->GetName();
    page.m_strClass = classText ? classText : "";
    page.m_strStatus = statusText ? statusText : "";
    page.m_bLocked = e->IsLocked();
    page.m_fPosX = e->GetX();
    page.m_fPosY = e->GetY();
    page.m_fPosZ = e->GetZ();
    ConvertToDisplay(1, page.m_fPosX, &page.m_strPositionUnit[1], &page.m_bPositionUnitShown[1]);
    ConvertToDisplay(1, page.m_fPosZ, &page.m_strPositionUnit[2], &page.m_bPositionUnitShown[2]);
    ConvertToDisplay(1, page.m_fPosY, &page.m_strPositionUnit[3], &page.m_bPositionUnitShown[3]);
    page.m_fRotX = e->GetXRotation();
    page.m_fRotY = e->GetYRotation();
    page.m_fRotZ = e->GetZRotation();

    CGeneralDialogLayerPage* layers = m_pSheet->GetLayerPage();
    layers->SetDocument(m_pDocument);
    layers->SetLayersEnabled(e->IsDrawable());
    // A group shows the layers its members share as set and those they differ in as mixed.
    CGLGroup* group = e->IsGroup() ? DynamicDownCast<CGLGroup>(e) : nullptr;
    if (group) group->UpdateLayerMask();
    layers->SetLayerMask(e->GetLayerMask());
    if (group) layers->SetMixedLayerMask(group->GetMixedLayers());
    layers->SetFloorIndex(e->GetFloor());

    CGeneralDialogPage3List& colors = m_pSheet->m_colorFormPage;
    colors.m_bAlphaShown[1] = 1;
    CString caption;
    if (LoadStringOrError(caption, kStrTranslucent, "IDS_LABEL_ALPHA1")) colors.m_strAlphaLabel[1] = caption;
    colors.m_bAlpha[1] = (e->GetFlags() & CGLElement::FLAG_TRANSPARENT) ? 1 : 0;
    colors.m_fAlpha[1] = e->GetAlpha();
}

void CParameterSheetBuilder::ShowSwitch() {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    page.m_bSwitch = m_pElement->GetPower();
    page.m_bSwitchShown = 1;
}

void CParameterSheetBuilder::ShowDoubleMode() {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    page.m_bDoubleMode = m_pElement->GetTrackMember();
    page.m_bDoubleModeShown = 1;
}

void CParameterSheetBuilder::SetDoubleModeCheck(UINT id, const char* name, int* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_doubleModeCheck, &page.m_strDoubleModeLabel, id, name, page.m_bDoubleModeCheckShown,
            page.m_bDoubleMode, variable);
}

void CParameterSheetBuilder::SetSpeed(int row, UINT id, const char* name, float* variable, int unitKind) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    bool first = row == 1;
    float& value = first ? page.m_fSpeed1 : page.m_fSpeed2;
    BindRow(m_speed[row], first ? &page.m_strSpeed1Label : &page.m_strSpeed2Label, id, name,
            first ? page.m_bSpeed1Shown : page.m_bSpeed2Shown, value, variable);
    m_speed[row].m_nUnitKind = unitKind;
    ConvertToDisplay(unitKind, value, first ? &page.m_strUnit1 : &page.m_strUnit2,
                     first ? &page.m_bUnit1Shown : &page.m_bUnit2Shown);
}

void CParameterSheetBuilder::SetCodeText(UINT id, const char* name, CString* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_codeText, &page.m_strCodeLabel, id, name, page.m_bCodeShown, page.m_strCode, variable);
}

void CParameterSheetBuilder::BindCheck5(int* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_check5, nullptr, 0, nullptr, page.m_bCheck5Shown, page.m_bCheck5, variable);
}

void CParameterSheetBuilder::SetCheck5(int* variable, UINT id, const char* name) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_check5, &page.m_strCheck5Label, id, name, page.m_bCheck5Shown, page.m_bCheck5, variable);
}

void CParameterSheetBuilder::SetLimitCheck(int* variable, UINT id, const char* name) {
    // Without a name the page's own caption stays.
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_limit, (name && *name) ? &page.m_strLimitLabel : nullptr, id, name, page.m_bLimitShown,
            page.m_bLimit, variable);
}

void CParameterSheetBuilder::SetRandomCheck(int* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_random, nullptr, 0, nullptr, page.m_bRandomShown, page.m_bRandom, variable);
}

void CParameterSheetBuilder::SetOptionCheck(UINT id, const char* name, int* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_option, &page.m_strOptionLabel, id, name, page.m_bOptionShown, page.m_bOption, variable);
}

void CParameterSheetBuilder::SetDataFile(CString* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_dataFile, nullptr, 0, nullptr, page.m_bDataFileShown, page.m_strDataFile, variable);
    page.m_pOwner = m_pElement;
}

void CParameterSheetBuilder::SetDataFile(CString* variable, const char* extension) {
    SetDataFile(variable);
    m_pSheet->m_generalPage.m_strDataFileExt = extension;
}

void CParameterSheetBuilder::SetDataFileN(int n, UINT id, const char* name, CString* variable) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_dataFileN[n], &page.m_strDataFileLabel[n], id, name, page.m_bDataFileNShown[n], page.m_strDataFileN[n],
            variable);
    page.m_pOwner = m_pElement;
}

void CParameterSheetBuilder::SetCommandFile(int n, UINT id, const char* name, CString* variable, CGLElement* owner) {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    BindRow(m_commandFile[n], &page.m_strCommandFileLabel[n], id, name, page.m_bCommandFileShown[n],
            page.m_strCommandFile[n], variable);
    page.m_pOwner = owner;
}

// ---- dimension page ----

void CParameterSheetBuilder::SetDimension(int row, UINT id, const char* name, float* variable, int unitKind,
                                          int readOnly) {
    if (row < 1 || row > CGeneralDialogPage2::kRows) return;
    CGeneralDialogPage2& page = m_pSheet->m_dimensionPage;
    LoadLabel(page.m_strDimLabel[row], id, name);
    page.m_bDimShown[row] = readOnly ? 0 : 1;
    Bind(m_dimension[row], &page.m_fDimension[row], variable, unitKind);
    ConvertToDisplay(unitKind, page.m_fDimension[row], &page.m_strDimUnit[row], &page.m_bDimUnitShown[row]);
}

// ---- colour and form page ----

void CParameterSheetBuilder::SetForm(int n, int* variable) {
    CGeneralDialogPage3List& page = m_pSheet->m_colorFormPage;
    if (n == 2) page.m_formItems.AddTail("FormSub1");
    if (n == 3) page.m_formItems.AddTail("FormSub2");
    Bind(m_form[n], &page.m_nForm[n], variable);
}

void CParameterSheetBuilder::AddFormItem(UINT id, const char* name) {
    CString item;
    LoadLabel(item, id, name);
    m_pSheet->m_colorFormPage.m_formItems.AddTail(item);
}

void CParameterSheetBuilder::SetFormCheck(int k, UINT id, const char* name, int* variable) {
    CGeneralDialogPage3List& page = m_pSheet->m_colorFormPage;
    BindRow(m_formCheck[k], &page.m_strFormCheckLabel[k], id, name, page.m_bFormCheckShown[k], page.m_bFormCheck[k],
            variable);
}

void CParameterSheetBuilder::SetLogVariable(UINT id, const char* name, int* variable) {
    CGeneralDialogPage5& page = m_pSheet->m_dataLogPage;
    BindRow(m_logVariable, &page.m_strLogLabel, id, name, page.m_bLogShown, page.m_bLogVariable, variable);
}

void CParameterSheetBuilder::SetColor(int n, UINT id, const char* name) {
    CGeneralDialogPage3List& page = m_pSheet->m_colorFormPage;
    LoadLabel(page.m_strColorLabel[n], id, name);
    page.m_bColorShown[n] = 1;
    CGLElement* e = m_pElement;
    float rgb[4][3] = {{},
                       {e->GetColor1Red(), e->GetColor1Green(), e->GetColor1Blue()},
                       {e->GetColor2Red(), e->GetColor2Green(), e->GetColor2Blue()},
                       {e->GetColor3Red(), e->GetColor3Green(), e->GetColor3Blue()}};
    for (int c = 0; c < 3; ++c) page.m_fColor[n][c] = rgb[n][c];
}

void CParameterSheetBuilder::SetAlpha(UINT id, const char* name, float* variable) {
    CGeneralDialogPage3List& page = m_pSheet->m_colorFormPage;
    BindRow(m_alpha, &page.m_strAlphaLabel[2], id, name, page.m_bAlphaShown[2], page.m_fAlpha[2], variable);
    page.m_bAlpha[2] = page.m_fAlpha[2] < 1.0f ? 1 : 0;
}

// ---- parameter page ----

NumberBinding* CParameterSheetBuilder::BeginParameterRow(int row, UINT id, const char* name) {
    if (row < 1 || row > 8) return nullptr;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    LoadLabel(page.m_strParamLabel[row], id, name);
    page.m_bParamShown[row] = 1;
    NumberBinding& b = m_param[row];
    b = NumberBinding{};
    b.m_bBound = 1;
    return &b;
}

void CParameterSheetBuilder::SetParameterInt(int row, UINT id, const char* name, int* variable) {
    NumberBinding* bound = BeginParameterRow(row, id, name);
    if (!bound) return;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    NumberBinding& b = *bound;
    b.m_pIntVariable = variable;
    if (row <= 4) {
        if (variable) page.m_nParam[row] = *variable;
        b.m_pPageValue = &page.m_nParam[row];
    } else {
        if (variable) page.m_fParam[row] = float(*variable);
        b.m_pPageValue = &page.m_fParam[row];
    }
}

void CParameterSheetBuilder::SetParameterFloat(int row, UINT id, const char* name, float* variable, int unitKind) {
    NumberBinding* bound = BeginParameterRow(row, id, name);
    if (!bound) return;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    NumberBinding& b = *bound;
    b.m_pFloatVariable = variable;
    if (row <= 4) {
        // Integer rows show the float truncated toward zero.
        if (variable) page.m_nParam[row] = int(*variable);
        b.m_pPageValue = &page.m_nParam[row];
        return;
    }
    if (variable) page.m_fParam[row] = *variable;
    b.m_pPageValue = &page.m_fParam[row];
    b.m_nUnitKind = unitKind;
    ConvertToDisplay(unitKind, page.m_fParam[row], &page.m_strUnit[row], &page.m_bUnitShown[row]);
}

void CParameterSheetBuilder::SetParameterText(int row, UINT id, const char* name, CString* variable) {
    if (row < 9 || row > 18) return;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    BindRow(m_textParam[row], &page.m_strParamLabel[row], id, name, page.m_bParamShown[row], page.m_strParam[row],
            variable);
}

void CParameterSheetBuilder::BindCheckRow(int row, UINT id, const char* name, int* check) {
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    BindRow(m_check[row], &page.m_strCheckLabel[row], id, name, page.m_bCheckShown[row], page.m_bCheck[row], check);
    page.m_bCheckValueShown[row] = 1;
}

void CParameterSheetBuilder::SetCheckParameterFloat(int row, UINT id, const char* name, int* check, float* value,
                                                    int unitKind) {
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    BindCheckRow(row, id, name, check);
    Bind(m_checkValue[row], &page.m_fCheckValue[row], value, unitKind);
    ConvertToDisplay(unitKind, page.m_fCheckValue[row], &page.m_strUnit[kCheckRowUnit + row],
                     &page.m_bUnitShown[kCheckRowUnit + row]);
}

void CParameterSheetBuilder::SetCheckParameter3(UINT id, const char* name, int* check, int* value) {
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    BindCheckRow(3, id, name, check);
    Bind(m_checkValue3, &page.m_nCheckValue3, value);
}

void CParameterSheetBuilder::SetCheckText(int row, UINT id, const char* name, int* check, CString* text) {
    if (row < 4 || row > 6) return;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    BindCheckRow(row, id, name, check);
    Bind(m_checkText[row], &page.m_strCheckText[row], text);
}

void CParameterSheetBuilder::LinkCheckParameter1() { m_pSheet->m_parameterPage.m_bCheckValueHidden[1] = 1; }
void CParameterSheetBuilder::LinkCheckParameter2() { m_pSheet->m_parameterPage.m_bCheckValueHidden[2] = 1; }
void CParameterSheetBuilder::LinkCheckParameter3() { m_pSheet->m_parameterPage.m_bCheckValueHidden[3] = 1; }

void CParameterSheetBuilder::SetSelect(int group, int* selection, Choice title, std::initializer_list<Choice> choices) {
    static const int kFirstChoice[4] = {0, 1, 4, 7};
    static const int kChoiceCount[4] = {0, 3, 3, 5};
    if (group < 1 || group > 3) return;
    CGeneralDialogPage4& page = m_pSheet->m_parameterPage;
    LoadLabel(page.m_strSelectTitle[group], title.id, title.name);
    int index = 0;
    for (const Choice& c : choices) {
        if (index >= kChoiceCount[group]) break;
        bool given = index < 2 || c.id != 0 || (c.name && *c.name);
        if (given) {
            int slot = kFirstChoice[group] + index;
            LoadLabel(page.m_strChoiceLabel[slot], c.id, c.name);
            page.m_bChoiceShown[slot] = 1;
        }
        ++index;
    }
    page.m_bSelectShown[group] = 1;
    Bind(m_select[group], &page.m_nSelect[group], selection);
}

void CParameterSheetBuilder::AddPatternSelectPage(const CString& caption) {
    m_pSheet->m_patternSelectPage.SetCaption(caption);
    if (m_pSheet->GetPageIndex(&m_pSheet->m_patternSelectPage) < 0) m_pSheet->AddPage(&m_pSheet->m_patternSelectPage);
}

void CParameterSheetBuilder::SetPatternCheck(int row, UINT id, const char* name, int* variable) {
    CPatternSelectPage1& page = m_pSheet->m_patternSelectPage;
    BindRow(m_patternCheck[row], &page.m_strCheckLabel[row - 1], id, name, page.m_bCheckEnabled[row - 1],
            page.m_bCheck[row - 1], variable);
}

void CParameterSheetBuilder::SetPatternSelect(int group, int* selection, Choice title,
                                              std::initializer_list<Choice> choices) {
    if (group < 1 || group > 4) return;
    CPatternSelectPage1& page = m_pSheet->m_patternSelectPage;
    const int g = group - 1;
    LoadLabel(page.m_strGroupCaption[g], title.id, title.name);
    int index = 0;
    for (const Choice& c : choices) {
        if (index >= CPatternSelectPage1::kChoiceCount) break;
        if (index < 2 || c.id != 0 || (c.name && *c.name)) {
            LoadLabel(page.m_strChoiceLabel[g][index], c.id, c.name);
            page.m_bChoiceEnabled[g][index] = 1;
        }
        ++index;
    }
    page.m_bGroupEnabled[g] = 1;
    Bind(m_patternSelect[group], &page.m_nSelection[g], selection);
}

// ---- apply ----

int CParameterSheetBuilder::ApplyFloatBinding(ParameterBinding& binding) {
    if (!binding.m_bBound || !binding.m_pPageValue || !binding.m_pVariable) return 0;
    float& variable = *static_cast<float*>(binding.m_pVariable);
    variable = *static_cast<const float*>(binding.m_pPageValue);
    ConvertFromDisplay(binding.m_nUnitKind, variable);
    return 1;
}

int CParameterSheetBuilder::ApplyNumberBinding(NumberBinding& binding) {
    if (!binding.m_bBound || !binding.m_pPageValue) return 0;
    float value = *static_cast<const float*>(binding.m_pPageValue);
    if (binding.m_pFloatVariable) {
        *binding.m_pFloatVariable = value;
        ConvertFromDisplay(binding.m_nUnitKind, *binding.m_pFloatVariable);
    } else if (binding.m_pIntVariable) {
        *binding.m_pIntVariable = int(value);  // toward zero
    } else {
        return 0;
    }
    return 1;
}

int CParameterSheetBuilder::ApplyGeneralPage() {
    CGeneralDialogPage1& page = m_pSheet->m_generalPage;
    CGLElement* e = m_pElement;
    float x = page.m_fPosX, y = page.m_fPosY, z = page.m_fPosZ;
    if (m_pDocument) {
        x = float(m_pDocument->LengthFromDisplayUnit(page.m_fPosX));
        y = float(m_pDocument->LengthFromDisplayUnit(page.m_fPosY));
        z = float(m_pDocument->LengthFromDisplayUnit(page.m_fPosZ));
    }
    bool moved = x != e->GetX() || y != e->GetY() || z != e->GetZ() || page.m_fRotX != e->GetXRotation() ||
                 page.m_fRotY != e->GetYRotation() || page.m_fRotZ != e->GetZRotation();
    if (moved && m_pDocument) m_pDocument->RecordUndo(e, kUndoMove);
    e->CGLElement::SetPosition(x, y, z);
    e->CGLElement::SetRotation(page.m_fRotX, page.m_fRotY, page.m_fRotZ);
    if (e->IsLocked() != page.m_bLocked) {
        if (m_pDocument) m_pDocument->RecordUndo(e, kUndoProperty);
        e->CGLElement::SetLocked(page.m_bLocked);
    }

    CGeneralDialogLayerPage& layers = m_pSheet->m_layerPage;
    // A group hands the layers on to its members; a layer still shown mixed keeps each member's own.
    if (CGLGroup* group = e->IsGroup() ? DynamicDownCast<CGLGroup>(e) : nullptr)
        group->ApplyLayerBits(layers.GetLayerMask(), layers.GetMixedLayerMask());
    else
        e->SetLayerMask(layers.GetLayerMask());
    if (e->IsGrouped())
        if (CGLGroup* owner = DynamicDownCast<CGLGroup>(e->GetGroup())) owner->GetTopGroup()->UpdateLayerMask();

    // No floor chosen in the list keeps the element's floor.
    int floor = layers.GetFloorIndex();
    if (floor < 0) floor = e->GetFloor();
    e->SetFloor(floor);
    if (layers.m_bPutOnFloor && m_pDocument) e->SetY(float(m_pDocument->GetFloorElevation(floor)));

    CGeneralDialogPage3List& colors = m_pSheet->m_colorFormPage;
    if (colors.m_bAlphaShown[1]) {
        if (colors.m_bAlpha[1] && (colors.m_fAlpha[1] != 1.0f || e->IsGroup()))
            e->SetTransparency(colors.m_bAlpha[1], colors.m_fAlpha[1]);
        else
            e->SetTransparency(0, 1.0f);
    }
    return 1;
}

void CParameterSheetBuilder::ApplyColors() {
    CGeneralDialogPage3List& page = m_pSheet->m_colorFormPage;
    const float* c1 = page.m_fColor[1];
    const float* c2 = page.m_fColor[2];
    const float* c3 = page.m_fColor[3];
    if (page.m_bColorShown[1]) m_pElement->SetColor1(c1[0], c1[1], c1[2]);
    if (page.m_bColorShown[2]) m_pElement->SetColor2(c2[0], c2[1], c2[2]);
    if (page.m_bColorShown[3]) m_pElement->SetColor3(c3[0], c3[1], c3[2]);
}

int CParameterSheetBuilder::Apply(int callElementApply) {
    CGeneralDialogPage1& general = m_pSheet->m_generalPage;
    // A device that fell asleep while its sheet was open (or whose carrier did) replays the
    // sub-steps it slept with the values they ran with, before the sheet writes new ones.
    CatchUpForRead(m_pElement);
    if (m_pDocument) m_pDocument->BeginUndo();
    // Everything that can refuse is checked before anything is written, so a refusal changes
    // nothing: the layer mask first, then the name.
    // A sheet without the general set-up never showed the element's name and placement, so it
    // does not write them.
    if (m_bGeneralPageSet && (m_pSheet->m_layerPage.GetLayerMask() == kRefusedLayerMask ||
                              RenameElement(general.m_strName) != 0)) {
        if (m_pDocument) m_pDocument->CancelUndoGroup();
        return 0;
    }
    if (m_bGeneralPageSet) ApplyGeneralPage();
    if (m_pDocument) m_pDocument->EndUndoUnlessRunning();

    ApplyFloatBinding(m_speed[1]);
    ApplyFloatBinding(m_speed[2]);
    if (general.m_bSwitchShown) m_pElement->RequestPower(general.m_bSwitch);
    if (general.m_bDoubleModeShown) m_pElement->SetTrackMember(general.m_bDoubleMode);
    m_codeText.ApplyText();
    m_check5.ApplyInt();
    m_limit.ApplyInt();
    m_random.ApplyInt();
    m_option.ApplyInt();
    m_doubleModeCheck.ApplyInt();
    m_dataFile.ApplyText();
    for (int n = 1; n <= 4; ++n) m_commandFile[n].ApplyText();
    for (int n = 1; n <= 16; ++n) ApplyFloatBinding(m_dimension[n]);
    for (int n = 1; n <= 3; ++n) m_form[n].ApplyInt();
    for (int k = 1; k <= 5; ++k) m_formCheck[k].ApplyInt();
    m_alpha.ApplyInt();
    for (int r = 1; r <= 4; ++r) {
        NumberBinding& b = m_param[r];
        if (!b.m_bBound || !b.m_pPageValue) continue;
        int value = *static_cast<const int*>(b.m_pPageValue);
        if (b.m_pIntVariable) *b.m_pIntVariable = value;
        else if (b.m_pFloatVariable) *b.m_pFloatVariable = float(value);
    }
    for (int r = 5; r <= 8; ++r) ApplyNumberBinding(m_param[r]);
    for (int r = 9; r <= 18; ++r) m_textParam[r].ApplyText();
    for (int k = 1; k <= 6; ++k) m_check[k].ApplyInt();
    ApplyFloatBinding(m_checkValue[1]);
    ApplyFloatBinding(m_checkValue[2]);
    m_checkValue3.ApplyInt();
    for (int k = 4; k <= 6; ++k) m_checkText[k].ApplyText();
    for (int g = 1; g <= 3; ++g) m_select[g].ApplyInt();
    for (int g = 1; g <= 4; ++g) m_patternSelect[g].ApplyInt();
    m_logVariable.ApplyInt();
    ApplyCommandPage2();
    ApplyCommandPage1();
    for (int k = 1; k <= 2; ++k) m_patternCheck[k].ApplyInt();
    ApplyColors();
    Apply3DFile(m_pElement, general);
    ApplyJobRequestPage();
    // The element may refuse what it was given (having shown its message): the sheet stays open.
    m_bApplyRefused = 0;
    if (callElementApply) m_pElement->ApplyProperties();
    if (m_bApplyRefused) {
        m_bApplyRefused = 0;
        return 0;
    }
    return 1;
}

int CParameterSheetBuilder::DoModal() {
    int result = m_pSheet->DoModal();
    while (result == IDOK) {
        if (Apply(0)) return 1;
        result = m_pSheet->DoModal();
    }
    return result;
}

// ---- command parameter pages ----

void CParameterSheetBuilder::AddCommandPage1(const CString& title, const int used[100], const CString names[100],
                                             const CString contents[100], const CString values[100]) {
    m_pSheet->m_commandPage1.SetParameters(title, used, names, contents, values);
    if (!m_pSheet->m_bCommandPage1Added) {
        m_pSheet->AddPage(&m_pSheet->m_commandPage1);
        m_pSheet->m_bCommandPage1Added = 1;
    }
    m_bCommandPage1Used = 1;
}

void CParameterSheetBuilder::AddCommandPage2(const CString& title, const int used[9], const int selections[9],
                                             const CStringList choices[9], const CString explanations[9],
                                             const CString names[9]) {
    m_pSheet->m_commandPage2.SetParameters(title, used, selections, choices, explanations, names);
    if (!m_pSheet->m_bCommandPage2Added) {
        m_pSheet->AddPage(&m_pSheet->m_commandPage2);
        m_pSheet->m_bCommandPage2Added = 1;
    }
    m_bCommandPage2Used = 1;
}

void CParameterSheetBuilder::RemoveCommandPage1() {
    if (!m_bCommandPage1Used) return;
    m_bCommandPage1Used = 0;
    m_pSheet->m_bCommandPage1Added = 0;
    m_pSheet->RemovePage(&m_pSheet->m_commandPage1);
}

void CParameterSheetBuilder::RemoveCommandPage2() {
    if (!m_bCommandPage2Used) return;
    m_bCommandPage2Used = 0;
    m_pSheet->m_bCommandPage2Added = 0;
    m_pSheet->RemovePage(&m_pSheet->m_commandPage2);
}

void CParameterSheetBuilder::ApplyCommandPage1() {
    if (m_bCommandPage1Used) m_pSheet->m_commandPage1.ApplyValuesToJobManager(m_pElement);
}

void CParameterSheetBuilder::ApplyCommandPage2() {
    if (m_bCommandPage2Used) m_pSheet->m_commandPage2.ApplySelectionsToJobManager(m_pElement);
}

void CParameterSheetBuilder::AddJobManagerPage1(const CString& name1, CStringList* list1, const CString& name2,
                                                CStringList* list2, const CString& name3, CStringList* list3,
                                                const CString& name4, CStringList* list4, CStringList* commentLists,
                                                const CString* labels, CString title) {
    m_bJobManagerPage1Added = 1;
    m_pSheet->AddJobManagerPage1(name1, list1, name2, list2, name3, list3, name4, list4, commentLists, labels,
                                 title);
}

CJobManagerEXTPage1* CParameterSheetBuilder::GetJobManagerPage1() const {
    return m_pSheet->HasPage(&m_pSheet->m_jobManagerPage1) ? &m_pSheet->m_jobManagerPage1 : nullptr;
}

void CParameterSheetBuilder::AddJobManagerPage2(const CString& fileName, const CString* names, CStringList* lists,
                                                CStringList* commentList) {
    CJobManagerEXTPage2& page = m_pSheet->m_jobManagerPage2;
    const bool first = !m_bJobManagerPage2Added;
    page.SetSubCommandFile(fileName, names, lists, commentList, first ? m_pElement : page.m_pElement);
    if (first) {
        m_bJobManagerPage2Added = 1;
        if (!m_pSheet->HasPage(&page)) m_pSheet->AddPage(&page);
    }
}

void CParameterSheetBuilder::AddJobRequestPage(const int* enabled, CStringList* selected, const int* picking,
                                               const int* reserveEnabled, const int* reserveTarget,
                                               const int* useSize, const int* useBarcode, const int* bulkReserve,
                                               CStringList* managerNames, CStringList* targetNames) {
    CJobRequestDialogPage& page = m_pSheet->m_jobRequestPage;
    m_bJobRequestPageAdded = 1;
    page.SetJobRequestSettings(enabled, selected, picking, reserveEnabled, reserveTarget, useSize, useBarcode,
                               bulkReserve, managerNames, targetNames);
    if (!m_pSheet->HasPage(&page)) m_pSheet->AddPage(&page);
}

void CParameterSheetBuilder::ApplyJobRequestPage() {
    if (m_bJobRequestPageAdded) m_pSheet->m_jobRequestPage.ApplyToElement(m_pElement);
}
