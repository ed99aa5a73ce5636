/*
 * Gives prism and pyramid shapes their shared start values, parameter list, property sheet and
 * stored defaults. The sheet rows are bound to the members by address, while the list and the
 * defaults go through getters and setters. That is why ApplyProperties passes the division through
 * SetDivision once more: a value written straight into the member has not been clamped.
 */
#include "view/RoundShapeElement.h"

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/GeometryUtil.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "view/ShapeSheetStrings.inc"
};
// The row count comes from the array size, so rows added to the included file need no change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));
} // namespace

int CRoundShapeElement::Init() {
    m_fLength = 0.3f;
    m_fHeight = 0.6f;
    SetColor1(0.5f, 0.0f, 0.5f);
    m_nDivision = 24;
    return 0;
}

void CRoundShapeElement::SetDivision(int n) { m_nDivision = ClampDivision(n); }

int CRoundShapeElement::ApplyProperties() {
    CGLElement::ApplyProperties();
    // A 40 entered in the sheet lands in m_nDivision as it is and becomes 24 here; a 2 becomes 3.
    SetDivision(m_nDivision);
    return 1;
}

void CRoundShapeElement::BuildParameterList(CPtrList* list) {
    using R = CRoundShapeElement;
    CGLElement::BuildParameterList(list);
    // The base list must exist first, because the removals work on its entries. The radius added
    // below is the length member under another name.
    RemoveSizeParameters(list);
    AddLengthParameter(list, "Height", &R::GetHeight, &R::SetHeight);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddFloatParameter(list, "Radius", &R::GetLength, &R::SetLength);
    AddFloatParameter(list, "Scale", &R::GetUniformScale, &R::SetUniformScale);
    AddIntParameter(list, "Division", &R::GetDivision, &R::SetDivision);
}

void CRoundShapeElement::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPrismPopup);
}

int CRoundShapeElement::EditProperties() {
    // AddSheetRows is virtual, so a class built on TPlaceableRoundShape gets its own rows through
    // this same call.
    return OpenElementSheet(this, GetSheetCaption(), GetTypeText(),
                            [this](CParameterSheetBuilder& b) { AddSheetRows(b); });
}

void CRoundShapeElement::AddSheetRows(CParameterSheetBuilder& b) {
    b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, 0, 0);
    b.SetDimension2(11800, "IDS_RADIUS", &m_fLength, 1, 0);
    b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetParameter1(11735, "IDS_DIVISION", &m_nDivision);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
}

void CRoundShapeElement::SyncDefaultKeys(const ProfileTarget& t) {
    using R = CRoundShapeElement;
    ProfileSyncFloat(t, "Length", this, &R::GetLength, &R::SetLength);
    ProfileSyncFloat(t, "Height", this, &R::GetHeight, &R::SetHeight);
    ProfileSyncFloat(t, "XScale", this, &R::GetScaleX, &R::SetScaleX);
    ProfileSyncFloat(t, "YScale", this, &R::GetScaleY, &R::SetScaleY);
    ProfileSyncFloat(t, "ZScale", this, &R::GetScaleZ, &R::SetScaleZ);
    ProfileSyncInt(t, "Division", this, &R::GetDivision, &R::SetDivision);
    ProfileSyncColor1(t, this);
}
