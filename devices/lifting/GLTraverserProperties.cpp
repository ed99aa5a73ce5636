// The traverser's property sheet with its acceleration page, its parameter entries and its pop-up
// of the element context menus.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "devices/lifting/GLTraverser.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/lifting/TraverserSheetStrings.inc"
};
// The count comes from the array itself, so lines added to the included table are registered
// without a change here. Registration happens during static initialization.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
}  // namespace

void CGLTraverser::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTraverserPopup);
}

// ---- Property sheet -----------------------------------------------------------------------------

int CGLTraverser::EditProperties() {
    // When BeginSheet yields no builder nothing is opened, and the result is 1 all the same. Rows
    // and page are added before CreateModeless creates the sheet.
    if (CParameterSheetBuilder* b = BeginSheet()) {
        b->ShowDoubleMode();
        AddTraverserRows(*b);
        b->SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        AddAccelerationPage(m_pPropertySheet);
        m_pPropertySheet->CreateModeless(nullptr);
    }
    return 1;
}

CParameterSheetBuilder* CGLTraverser::BeginSheet() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Traverser", "Traverser");
    if (!builder) return nullptr;
    builder->ShowSwitch();
    return builder;
}

void CGLTraverser::AddTraverserRows(CParameterSheetBuilder& b) {
    b.SetSpeed1(11529, "IDS_SPEED", &m_fTraverserSpeed, kSpeedUnit);
    const struct {
        UINT id;
        const char* key;
        float* value;
    } dimensions[] = {
        {11490, "IDS_BASE_LENGTH", &m_fBaseLength},
        {11491, "IDS_BASE_HEIGHT", &m_fBaseHeight},
        {11492, "IDS_BASE_WIDTH", &m_fBaseWidth},
        {11530, "IDS_TRAVERSER_LENGTH", &m_fBodyLength},
        {11531, "IDS_TRAVERSER_HEIGHT", &m_fBodyHeight},
        {11532, "IDS_TRAVERSER_WIDTH", &m_fBodyWidth},
        {11533, "IDS_TRAVERSER_BAR_DIAMETER", &m_fRailWidth},
    };
    // Table order sets the row numbers: base length gets row 1, rail width row 7. Moving an entry
    // moves its row but leaves its control id.
    int row = 1;
    for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.key, d.value, kLengthUnit, 0);
    b.SetColor1(11534, "IDS_TRAVERSER_BASE_COLOR");
    b.SetColor2(11535, "IDS_TRAVERSER_BODY_COLOR");
}

void CGLTraverser::AddAccelerationPage(CGeneralDialog* sheet) {
    auto* page = new CAccelMotionDialog;
    const CKorvexDoc* doc = GetDocument();
    // The order is tied to the page: entry i fills its field i and takes the string id
    // IDS_H_START_SLOW_LENGTH + i, so m_fHAcceleration at index 3 gets that id plus 3.
    const struct {
        float* value;
        int unitKind;
    } fields[6] = {
        {&m_fStartSlowLength, kLengthUnit}, {&m_fStartSlowTime, kTimeUnit}, {&m_fStartAcceleration, 0},
        {&m_fHAcceleration, 0},             {&m_fHSlowLength, kLengthUnit}, {&m_fHSlowTime, kTimeUnit},
    };
    for (int i = 0; i < 6; ++i) {
        CUnitValueField& field = page->GetField(i);
        field.Init(doc, fields[i].value, CAccelMotionDialog::IDS_H_START_SLOW_LENGTH + UINT(i), "", fields[i].unitKind);
        // Accelerations have no unit kind here; they carry kind 0 and get their unit as fixed
        // text, set after Init.
        if (fields[i].unitKind == 0) field.SetUnitText("m/sec^2");
    }
    sheet->AddPage(page);
}

void CGLTraverser::ApplyAccelerationPage() {
    // The fields must be stored first so that UpdateMotionProfile works with the new values; it
    // runs even when the page is not found.
    if (CAccelMotionDialog* page = FindAccelMotionPage(m_pPropertySheet)) page->StoreFieldValues(GetDocument());
    UpdateMotionProfile();
}

int CGLTraverser::ApplyProperties() {
    WakeUp();
    ApplyAccelerationPage();
    m_bModified = 1;
    return 1;
}

void CGLTraverser::DestroyProperties() {
    // The page added by AddAccelerationPage is taken out while m_pPropertySheet still points to
    // the sheet, before the base class does its own clearing up.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CAccelMotionDialog), m_pPropertySheet);
    CGLElement::DestroyProperties();
}

// ---- Parameter entries --------------------------------------------------------------------------

void CGLTraverser::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The base class has to fill the list first, or there would be no third colour entries to
    // remove.
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
    AddTraverserParameters(list);
}

void CGLTraverser::AddTraverserParameters(CPtrList* list) {
    using T = CGLTraverser;
    AddSpeedParameter(list, "Speed", &T::GetTraverserSpeed, &T::SetTraverserSpeed);
    // The entry names differ from the member names: those with Platform lead to the base
    // dimensions, TraverserHeight, TraverserLength and TraverserWidth to the body, and
    // TraverserBarDiameter to the rail width. The accessors are member pointers, so a value
    // changed through an entry goes through the setter.
    const struct {
        const char* name;
        float (T::*get)();
        void (T::*set)(float);
    } floats[] = {
        {"TraverserPlatformHeight", &T::GetBaseHeight, &T::SetBaseHeight},
        {"TraverserPlatformLength", &T::GetBaseLength, &T::SetBaseLength},
        {"TraverserPlatformWidth", &T::GetBaseWidth, &T::SetBaseWidth},
        {"TraverserHeight", &T::GetBodyHeight, &T::SetBodyHeight},
        {"TraverserLength", &T::GetBodyLength, &T::SetBodyLength},
        {"TraverserWidth", &T::GetBodyWidth, &T::SetBodyWidth},
        {"TraverserBarDiameter", &T::GetRailWidth, &T::SetRailWidth},
        {"HAcceleration", &T::GetHAcceleration, &T::SetHAcceleration},
        {"HSlowTime", &T::GetHSlowTime, &T::SetHSlowTime},
        {"HSlowLength", &T::GetHSlowLength, &T::SetHSlowLength},
    };
    for (const auto& f : floats) AddFloatParameter(list, f.name, f.get, f.set);
}
