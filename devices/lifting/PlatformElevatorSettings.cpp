// The platform elevators' settings and drawing: the sheet's platform rows, the parameter lists, the
// stored defaults they share and the columns with the platform.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/lifting/ElevatorColorParameters.h"
#include "devices/lifting/PlatformElevator.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Each entry ties a number and a symbolic name to a label. AddPlatformSheetRows passes the same
// number and name for its rows, so a change to either must be made in both places.
const StringTableEntry kSheetStrings[] = {
    {186, "IDS_UPWARD_SPEED", "上升速度"},
    {187, "IDS_DOWNWARD_SPEED", "下降速度"},
    {188, "IDS_RETURN_INPUT", "返回输入部件"},
    {11449, "IDS_HEIGHT", "高度"},
    {11494, "IDS_PLATFORM_LENGTH", "升降台的长度"},
    {11495, "IDS_PLATFORM_HEIGHT", "升降台的高度"},
    {11496, "IDS_PLATFORM_WIDTH", "升降台的宽度"},
    {11515, "IDS_CRANE_PLATFORM", "平台的颜色"},
    {11520, "IDS_VERTICALAL_SPEED", "垂直方向速度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11514, "IDS_PALLETS_VISIBLE", "显示托盘"},
};
// The entry count comes from the array's size, so a new row in the table needs no change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kLengthUnit = 1;

// A group inserted after the anchor; appended when the list has no entry of that name.
CGLElementParamPropertyGroup* InsertOrAddGroup(CPtrList* list, const CString& name, const CString& anchor) {
    if (FindParameter(list, anchor)) return InsertGroupParameter(list, name, anchor);
    return AddGroupParameter(list, name);
}
}  // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

void CPlatformElevator::AddPlatformSheetRows(CParameterSheetBuilder& b) {
    // Row 1 edits the element height, the one the columns are drawn with. m_fCraneHeight is a
    // separate value, reached through the parameter lists and the stored key "Height".
    b.SetDimension(1, 11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension(2, 11494, "IDS_PLATFORM_LENGTH", &m_fPlatformLength, kLengthUnit, 0);
    b.SetDimension(3, 11495, "IDS_PLATFORM_HEIGHT", &m_fPlatformHeight, kLengthUnit, 0);
    b.SetDimension(4, 11496, "IDS_PLATFORM_WIDTH", &m_fPlatformWidth, kLengthUnit, 0);
    b.SetColor1(11515, "IDS_CRANE_PLATFORM");
    CGeneralDialogPage3List& colors = b.GetSheet()->m_colorFormPage;
    // The colour is copied into the page, not bound by address like the dimensions above, so an
    // edit reaches the element only when ApplyProperties copies slot 1 back.
    for (int c = 0; c < 3; ++c) colors.m_fColor[1][c] = m_fPlatformColor[c];
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
}

// The callback fills the sheet in a fixed order: the switch, the speed rows that the concrete
// elevator supplies through AddSpeedRows, then the platform rows common to both.
int CPlatformElevator::EditProperties() {
    return OpenElementSheet(this, "Elevator parameters", TypeText(), [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddSpeedRows(b);
        AddPlatformSheetRows(b);
    });
}

int CPlatformElevator::ApplyProperties() {
    // An idle elevator may be asleep, so it is woken to step again with the changed settings.
    WakeUp();
    // Without a sheet there is nothing to copy: both colours keep their values and the call still
    // answers 1.
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        for (int c = 0; c < 3; ++c) {
            m_fPlatformColor[c] = colors.m_fColor[1][c];
            m_fSecondColor[c] = colors.m_fColor[2][c];
        }
    }
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CPlatformElevator::AddColorParameters(CPtrList* list) { AddElevatorColorParameters<CPlatformElevator>(list); }

// The crane height's entry name comes from the caller, while the other names are fixed. Each entry
// works through a getter and setter pair, so a new platform size shows at the next drawing.
void CPlatformElevator::AddPlatformParameters(CPtrList* list, const char* craneHeightName) {
    using C = CPlatformElevator;
    AddLengthParameter(list, "PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(list, "PlatformHeight", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(list, "PlatformWidth", &C::GetPlatformWidth, &C::SetPlatformWidth);
    AddLengthParameter(list, craneHeightName, &C::GetCraneHeight, &C::SetCraneHeight);
    AddLengthParameter(list, "CraneColumnDiameter", &C::GetColumnDiameter, &C::SetColumnDiameter);
}

void CPlatformElevator::AddGroupedPlatformParameters(CPtrList* list, const char* craneHeightName,
                                                     const char* const platformNames[3]) {
    using C = CPlatformElevator;
    AddCommonParameters(list);
    // "Dimention" and "Color1" are removed although they come back below: they are rebuilt with
    // this elevator's own members, and leaving the common groups in would give two of the same
    // name. The other groups named here are not added again.
    for (const char* name : {"Dimention", "Color1", "Color2", "Color3", "Speed", "BarCode", "Form"})
        RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, craneHeightName, &C::GetCraneHeight, &C::SetCraneHeight);
    // The platform group follows the crane base where a list has one, else the dimensions.
    const bool base = FindParameter(list, "Dimention-CraneBase") != nullptr;
    // "Dimention" was inserted just above, so an anchor exists even when the list has no crane
    // base.
    CPtrList* platform =
        InsertOrAddGroup(list, "Dimention-CranePlatform", base ? "Dimention-CraneBase" : "Dimention")->GetMembers();
    // platformNames must hold three names in the order length, height, width; another order would
    // put a name on the wrong size.
    AddLengthParameter(platform, platformNames[0], &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(platform, platformNames[1], &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(platform, platformNames[2], &C::GetPlatformWidth, &C::SetPlatformWidth);
    // The group goes behind "Rotate" when the list has that entry, else to the end. Its three
    // components are those of the platform colour.
    CPtrList* color = InsertOrAddGroup(list, "Color1", "Rotate")->GetMembers();
    AddFloatParameter(color, "R", &C::GetColor1R, &C::SetColor1R);
    AddFloatParameter(color, "G", &C::GetColor1G, &C::SetColor1G);
    AddFloatParameter(color, "B", &C::GetColor1B, &C::SetColor1B);
}

// ---- Stored defaults -----------------------------------------------------------------------------

float CPlatformElevator::TextToFloat(const CString& text) { return float(std::atof(text.c_str())); }

CString CPlatformElevator::FloatToText(float value) { return FormatProfileFloat(value); }

// One list of keys serves both directions: the target says whether values are written or read, so
// a key added here is saved and loaded under the same name.
void CPlatformElevator::SyncPlatformKeys(const ProfileTarget& t) {
    using C = CPlatformElevator;
    ProfileSyncFloat(t, "Height", this, &C::GetCraneHeight, &C::SetCraneHeight);
    ProfileSyncFloat(t, "PlatformLength", this, &C::GetPlatformLength, &C::SetPlatformLength);
    ProfileSyncFloat(t, "PlatformHeight", this, &C::GetPlatformHeight, &C::SetPlatformHeight);
    ProfileSyncFloat(t, "PlatformWidth", this, &C::GetPlatformWidth, &C::SetPlatformWidth);
    // The colour written is the platform's, and so is the colour read.
    ProfileSyncColorComponent(t, "Color_1_Red", this, &C::GetColor1R, &C::SetColor1R);
    ProfileSyncColorComponent(t, "Color_1_Green", this, &C::GetColor1G, &C::SetColor1G);
    ProfileSyncColorComponent(t, "Color_1_Blue", this, &C::GetColor1B, &C::SetColor1B);
    // This is the same flag that the sheet's pallets-visible check edits; its setter is the
    // element's own, hence the different class in the member pointer.
    ProfileSyncBool(t, "PalletVisible", this, &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2, TRUE);
}

// The last field of the target selects the direction, true to write and false to read;
// ReadDefaults differs in nothing else.
void CPlatformElevator::WriteDefaults(const CString& section, const CString& path) {
    SyncDefaultKeys({section, path, true});
}

void CPlatformElevator::ReadDefaults(const CString& section, const CString& path) {
    SyncDefaultKeys({section, path, false});
}

void CPlatformElevator::SyncDefaultParameters(int write) {
    // The class text doubles as the section name, which keeps the defaults of the two elevators
    // apart. Rewording it would leave values stored under the old text unread.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(TypeText(), path); },
        [this](const CString& path) { ReadDefaults(TypeText(), path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CPlatformElevator::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    // The prologue has already pushed a matrix, so this early return must pop it just as the
    // normal end does.
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    // This has to come before the sections are drawn, or they would appear once more with their
    // old frames. A selected elevator does it at every drawing, whatever the flag says.
    if (IsSelected() || m_bModified) {
        // The sections work out their frames and reference points again (the elevator moved or changed).
        m_bModified = 0;
        for (int kind = 0; kind < m_nSectionKinds; ++kind)
            for (CGLElement* section : m_Sections[kind])
                if (section) {
                    section->InvalidateSavedMatrix();
                    section->SetModified(1);
                }
    }
    // Sections are drawn before the shift by 0.8 below because AttachSection already gave them
    // that offset; after it they would be moved twice.
    if (drawChildren)
        for (int kind = 0; kind < m_nSectionKinds; ++kind)
            for (CGLElement* section : m_Sections[kind])
                if (section) section->Draw(view, showAll, solid);
    // The sections may have loaded names of their own while drawing, so the elevator's number is
    // loaded again for picking the columns and the platform.
    glLoadName(GLuint(GetElementNumber()));
    glTranslatef(0.0f, 0.0f, 0.8f);
    if (drawBody) {
        // Four columns at the platform's corners.
        SetGLColor(m_fPlatformColor[0], m_fPlatformColor[1], m_fPlatformColor[2]);
        // Comes after the platform colour because the colour set last is the one drawn with.
        ApplySelectionColor();
        glPushMatrix();
        // Moves the origin to one corner of the platform. With the default 1.2 by 1.1 that is
        // (-0.6, -0.55), and the opposite corner of the table lands on (0.6, 0.55).
        glTranslatef(-m_fPlatformLength / 2.0f, 0.0f, -m_fPlatformWidth / 2.0f);
        const float corners[4][2] = {
            {0.0f, 0.0f}, {m_fPlatformLength, 0.0f}, {m_fPlatformLength, m_fPlatformWidth}, {0.0f, m_fPlatformWidth}};
        for (const auto& c : corners) {
            glPushMatrix();
            glTranslatef(c[0], 0.0f, c[1]);
            DrawFloorBox(m_fColumnDiameter, GetHeight(), m_fColumnDiameter, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    // Not enclosed in its own push and pop: the platform and both loads below ride at this level,
    // and the final pop ends it.
    glTranslatef(0.0f, m_fPlatformLevel, 0.0f);
    if (drawBody) DrawFloorBox(m_fPlatformLength, m_fPlatformHeight, m_fPlatformWidth, solid);
    if (drawChildren) {
        if (CGLElement* held = GetLoad()) {
            glPushMatrix();
            // Stands the load on top of the platform, 0.1 in from the edge at positive z. With
            // width 1.1 and a load 0.4 long, z is 0.55 - 0.4 - 0.1 = 0.05, so the load spans 0.05
            // to 0.45.
            glTranslatef(-held->GetWidth() / 2.0f, m_fPlatformHeight, m_fPlatformWidth / 2.0f - held->GetLength() - 0.1f);
            held->Draw(view, showAll, solid);
            glPopMatrix();
        }
        if (CGLElement* load = GetLoad2()) {
            glPushMatrix();
            // With a track member the carried load starts 0.1 in from the opposite edge, at z =
            // 0.1 - 0.55 = -0.45 for the default width; otherwise its origin is put at the
            // platform's middle.
            if (GetTrackMember()) glTranslatef(-load->GetWidth() / 2.0f, m_fPlatformHeight, 0.1f - m_fPlatformWidth / 2.0f);
            else glTranslatef(0.0f, m_fPlatformHeight, 0.0f);
            load->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}
