// The tray conveyor's settings: per-type defaults ("Conveyer2" in the settings file), parameter
// rows, property sheet, context menu and mouse-resize limits.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Connects the tray conveyor's sizes, speed, colours and look flags with the settings file, the
// parameter rows, the property sheet and mouse resizing. Settings, rows and the mouse go through
// the setters, while the sheet is given the addresses of the members themselves. EditProperties
// therefore notes the sizes before an edit, and ApplyProperties compares against them to choose
// between resizing the trays and laying out a new chain. Loading defaults ends in
// OnParametersLoaded, which rebuilds the chain in any case.
const StringTableEntry kSheetStrings[] = {
    {194, "IDS_BLOCK_LENGTH", "货盘长度"},
    {372, nullptr, "Conveyer2 Parameters"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

// The section's keys in their order, read or written.
void SyncConveyer2Keys(const ProfileTarget& t, CGLConveyer2* c) {
    using C = CGLConveyer2;
    // The third field of the target gives the direction, true to write and false to read, so both
    // directions share one list of keys and cannot drift apart.
    ProfileSyncPerMinute(t, "Speed", c, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "Length", c, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", c, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", c, &C::GetWidth, &C::SetWidth);
    // The setter refuses 0 or below, so such a value in the file leaves the present tray length
    // standing.
    ProfileSyncFloat(t, "BlockLength", c, &C::GetBlockLength, &C::SetBlockLength);
    ProfileSyncColor1(t, c);
    ProfileSyncColor2(t, c);
    ProfileSyncOneBased(t, "Form_1", c, &C::GetForm, &C::SetForm);
    ProfileSyncBool(t, "Arrow", c, &C::GetArrow, &C::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Legs", c, &C::GetLegs, &C::SetLegs, TRUE);
}

}  // namespace

// ---- Defaults -------------------------------------------------------------------------------------

void CGLConveyer2::SyncDefaultParameters(int write) {
    // Only the reading branch ends with OnParametersLoaded. ReadDefaultParameters does not call
    // it, so code that reads a section directly has to do so itself.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection2, path); },
        [this](const CString& path) {
            ReadDefaultParameters(kDefaultsSection2, path);
            OnParametersLoaded();
        });
}

void CGLConveyer2::WriteDefaultParameters(const char* section, const char* file) {
    SyncConveyer2Keys({section, file, true}, this);
}

void CGLConveyer2::ReadDefaultParameters(const char* section, const char* file) {
    SyncConveyer2Keys({section, file, false}, this);
}

void CGLConveyer2::OnParametersLoaded() {
    // The width is copied first because the rebuild uses the current tray sizes. With length 10
    // and trays of 0.8 it lays out ceil(12.5) + 1 = 14 trays, from -0.8 to 9.6.
    m_fBlockWidth = m_fWidth;
    RebuildBlocks();
}

// ---- Parameter rows -------------------------------------------------------------------------------

void CGLConveyer2::BuildParameterList(CPtrList* list) {
    CGLConveyer::BuildParameterList(list);
    RemoveColor3Parameters(list);
    // Appended as they stand, also where a row of that name is there already: "Legs", "Speed",
    // "Arrow" and "InputRotation" stand twice, bound to the same members.
    using C = CGLConveyer2;
    list->AddTail(new CGLElementParamintProperty("Form", &C::GetAuxFlag, &C::SetAuxFlag));
    list->AddTail(new CGLElementParamBoolProperty("Legs", &C::GetLegs, &C::SetLegs));
    list->AddTail(new CGLElementParamSpeedProperty("Speed", &CGLElement::GetCurrentSpeed, &CGLElement::ChangeSpeed));
    // This row goes through the setter, so a length of 0 or below is refused here at once; the
    // sheet's value is checked only in ApplyProperties.
    list->AddTail(new CGLElementParamfloatProperty("トレイの長さ", &C::GetBlockLength, &C::SetBlockLength));
    list->AddTail(new CGLElementParamBoolProperty("Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2));
    list->AddTail(new CGLElementParamBoolProperty("InputRotation", &C::GetInputRotation, &C::SetInputRotation));
    list->AddTail(
        new CGLElementParamBoolProperty("LogChildElementCount", &C::GetBoxCountLogFlag, &C::SetBoxCountLogFlag));
}

void CGLConveyer2::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // The common size group goes first, because a group of the same name with the tray length in
    // it takes its place below.
    RemoveParameter(list, "Dimention");
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Color3");
    using C = CGLConveyer2;
    // Without a group the four size rows are left out and the rest of the list is still built.
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = group->GetMembers();
        AddLengthParameter(m, "Length", &CGLElement::GetLength, &CGLElement::SetLength);
        AddLengthParameter(m, "Length_2", &C::GetBlockLength, &C::SetBlockLength);
        AddLengthParameter(m, "Height", &CGLElement::GetHeight, &CGLElement::SetHeight);
        AddLengthParameter(m, "Width", &CGLElement::GetWidth, &CGLElement::SetWidth);
    }
    AddBoolParameter(list, "Arrow", &C::GetArrow, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}

// ---- Property sheet -------------------------------------------------------------------------------

int CGLConveyer2::EditProperties() {
    // Noted even when the sheet is already open, since the sizes may have changed by another route
    // since then. The old width is that of the trays, not of the belt, so a belt width the trays
    // have not followed yet counts as a change on applying.
    m_fOldBlockLength = m_fBlockLength;
    m_fOldWidth = m_fBlockWidth;
    m_fOldLength = m_fLength;
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog(LoadUiString(372));
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPageStatusId(LoadUiString(370), 371, nullptr);
    b.ShowSwitch();
    // These rows write to the members without passing a setter, so checks and follow-up work
    // belong in ApplyProperties.
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(194, "IDS_BLOCK_LENGTH", &m_fBlockLength, kLengthUnit, 0);
    AddBeltFormRows(b, &m_nForm);
    AddConveyorLookChecks(b, &m_bLegs, &m_bVisible, &m_bDisplayFlag2);
    b.SetSelect1With3(&m_nInputRotation, 11623, "IDS_ROTATION_AT_INPUT", 11626, "NO ROTATION", 11624,
                      "90 CLOCK_ROTATION", 11625, "IDS_90 ANTICLOCK_ROTATION");
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    // The sheet is modeless: the method returns while it is still open, and the 1 does not mean
    // that values were applied.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLConveyer2::ApplyProperties() {
    // Indexed by the sheet's rotation choice, so the order must match its three entries: none, 90
    // clockwise (-90), 90 anticlockwise (90). A choice outside 0 to 2 leaves the angle as it was.
    static const float kInputAngles[3] = {0.0f, -90.0f, 90.0f};
    if (m_nInputRotation >= 0 && m_nInputRotation <= 2) m_fInputRotationAngle = kInputAngles[m_nInputRotation];
    // A tray length the sheet cannot lay a chain out with keeps the one before.
    if (!(m_fBlockLength > 0.0f)) m_fBlockLength = m_fOldBlockLength;
    m_fBlockWidth = m_fWidth;
    // The ends and the sections' points follow the new sizes.
    m_bModified = 1;
    // A new width changes neither the number of trays nor their spacing, so the present ones are
    // only resized. A new belt or tray length changes both: going from 0.8 to 1.0 on a belt of 10
    // turns 14 trays into 11.
    if (m_fBlockLength == m_fOldBlockLength && m_fLength == m_fOldLength) {
        if (m_fBlockWidth != m_fOldWidth) {
            SetBlocksWidth();
            m_fOldWidth = m_fBlockWidth;
        }
    } else {
        RebuildBlocks();
        // The noted sizes move along, so applying again without a change does not rebuild the
        // chain.
        m_fOldBlockLength = m_fBlockLength;
        m_fOldWidth = m_fBlockWidth;
        m_fOldLength = m_fLength;
    }
    return 1;
}

// ---- Menu and mouse resizing ----------------------------------------------------------------------

void CGLConveyer2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

// Flag 0 asks for the lower limit and flag 1 for the upper. The tray length's limits follow the
// belt: 1.0 to 2.5 for a length of 10. They bind only the mouse; the default tray of 0.8 lies
// below them.
float CGLConveyer2::GetDimensionForKind(int kind, int flag) {
    if (flag == 0) {
        if (kind >= 1 && kind <= 3) return 0.1f;
        if (kind == kResizeBlockLength) return m_fLength * 0.1f;
    } else if (flag == 1) {
        if (kind == 1 || kind == 2) return 50.0f;
        if (kind == 3) return 10.0f;
        if (kind == kResizeBlockLength) return m_fLength * 0.25f;
    }
    return CGLElement::GetDimensionForKind(kind, flag);
}

// The flag comes before the kind here, the reverse of GetDimensionForKind. Flag 0 reads and flag 1
// sets; setting returns 0 even if the length was refused.
float CGLConveyer2::GetDimensionForKind2(int flag, int kind, float value) {
    if (kind == kResizeBlockLength) {
        if (flag == 0) return GetBlockLength();
        if (flag == 1) {
            SetBlockLength(value);
            return 0.0f;
        }
    }
    return CGLElement::GetDimensionForKind2(flag, kind, value);
}
