// The rail shuttle's sheet, parameter lists, stored defaults and drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/vehicles/LinearTrackSheetStrings.inc"
};
// Dividing the array's size by that of one entry gives the row count, which therefore follows the
// included list by itself.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
}  // namespace

// ---- Sheet -----------------------------------------------------------------------------------------

int CGLLinearTrack::EditProperties() {
    // One sheet per shuttle: while one is open it is brought forward, because a second build would
    // overwrite both m_pPropertySheet and m_pSheetBuilder.
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("linear track parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    if (m_nState == kError) b.SetGeneralPageStatusId(kTypeText, 11528, "IDS_ERROR");
    else b.SetGeneralPageStatusId(kTypeText, 11527, "IDS_STATUS_OK");
    b.ShowDoubleMode();
    b.SetSpeed1(11529, "IDS_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetSpeed2(11890, "IDS_HORIZON_ACCEL", &m_fAcceleration, 0);
    // Rows are numbered from 1 in table order, so the eleven entries take rows 1 to 11 and moving
    // an entry moves its row. Each one carries the address of the field it edits.
    const struct {
        UINT id;
        const char* key;
        float* value;
    } dimensions[] = {
        {11600, "IDS_DORY_LENGTH", &m_fShuttleLength},
        {11601, "IDS_DORY_HEIGHT", &m_fShuttleHeight},
        {11602, "IDS_DORY_WIDTH", &m_fShuttleWidth},
        {11494, "IDS_PLATFORM_LENGTH", &m_fPlatformLength},
        {11611, "IDS_DORY_RAIL_LENGTH", &m_fRailLength},
        {11612, "IDS_DORY_RAIL_POSITION", &m_fRailPosition},
        {11615, "IDS_DORY_RAIL_LEVEL_POSITION", &m_fRailLevelPosition},
        {11613, "IDS_DORY_RAIL_BAR_HEIGHT", &m_fRailHeight},
        {11614, "IDS_DORY_RAIL_BAR_WIDTH", &m_fBarDiameter},
        {11616, "IDS_DORY_RAIL_WIDTH", &m_fRailWidth},
        {11498, "IDS_CELL_HEIGHT", &m_fCellHeight},
    };
    int row = 1;
    for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.key, d.value, kLengthUnit, 0);
    b.SetColor1(11586, "IDS_COLOR1");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetColor3(11588, "IDS_COLOR3");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameter5(11609, "IDS_DORY_TAKE_TIME", &m_fTakeTime, kTimeUnit);
    b.SetParameter6(11610, "IDS_DORY_PUT_TIME", &m_fPutTime, kTimeUnit);
    b.SetParameter7(11891, "IDS_HORIZON_SLOW_LENGTH", &m_fSlowLength, kLengthUnit);
    b.SetParameter8(11892, "IDS_HORIZON_SLOW_TIME", &m_fSlowTime, kTimeUnit);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Settles the shuttle after its fields were edited. The motion is recomputed first, then the
// system updates which levels the shuttle covers. In double mode it is passed as the double-deck
// track; otherwise the serving table is rebuilt, which gives up the level above if the shuttle
// covered it before.
int CGLLinearTrack::ApplyProperties() {
    RecomputeMotion();
    if (CGLLinearTrackSystem* system = GetSystem()) {
        if (GetTrackMember()) system->SetDoubleDeckTrack(this);
        else system->RebuildServingTable();
    }
    m_bModified = 1;
    return 1;
}

// ---- Parameter lists -------------------------------------------------------------------------------

void CGLLinearTrack::BuildParameterList(CPtrList* list) {
    using C = CGLLinearTrack;
    CGLElement::BuildParameterList(list);
    RemoveFormParameter(list);
    AddLengthParameter(list, "Length", &C::GetLength, &C::SetLength);
    AddLengthParameter(list, "Height", &C::GetHeight, &C::SetHeight);
    AddLengthParameter(list, "Width", &C::GetWidth, &C::SetWidth);
    AddSpeedParameter(list, "Speed", &C::GetSpeed, &C::SetSpeed);
    AddSpeedParameter(list, "Acceleration", &C::GetAcceleration, &C::SetAcceleration);
    // Double mode is read from the base class's track member, the same value that Draw and
    // PlanStep test.
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &C::SetTrackMember);
    // This list is flat, so the rail values carry the prefix Rail. BuildGroupedParameterList can
    // use plain Length or Height again inside its rail group.
    const struct {
        const char* name;
        float (C::*get)();
        void (C::*set)(float);
    } lengths[] = {
        {"PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength},
        {"RailLength", &C::GetRailLength, &C::SetRailLength},
        {"RailHeight", &C::GetRailHeight, &C::SetRailHeight},
        {"RailWidth", &C::GetRailWidth, &C::SetRailWidth},
        {"RailPosition", &C::GetRailPosition, &C::SetRailPosition},
        {"RailLevelPosition", &C::GetRailLevelPosition, &C::SetRailLevelPosition},
        {"BarDiameter", &C::GetBarDiameter, &C::SetBarDiameter},
        {"CellHeight", &C::GetCellHeight, &C::SetCellHeight},
    };
    for (const auto& l : lengths) AddLengthParameter(list, l.name, l.get, l.set);
    AddTimeParameter(list, "TakeTime", &C::GetTakeTime, &C::SetTakeTime);
    AddTimeParameter(list, "PutTime", &C::GetPutTime, &C::SetPutTime);
    AddLengthParameter(list, "SlowLength", &C::GetSlowLength, &C::SetSlowLength);
    AddTimeParameter(list, "SlowTime", &C::GetSlowTime, &C::SetSlowTime);
}

// The common entries go in first. Those named Dimention and Speed are then removed to make way for
// groups of the same names, while BarCode and Form are not put back. The names act as keys, so
// removal and insertion must use the same spelling.
void CGLLinearTrack::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLLinearTrack;
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Length", &C::GetLength, &C::SetLength);
    AddLengthParameter(dimension, "Height", &C::GetHeight, &C::SetHeight);
    AddLengthParameter(dimension, "Width", &C::GetWidth, &C::SetWidth);
    AddLengthParameter(dimension, "PlatformLength", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(dimension, "BarDiameter", &C::GetBarDiameter, &C::SetBarDiameter);
    AddLengthParameter(dimension, "CellHeight", &C::GetCellHeight, &C::SetCellHeight);
    CPtrList* rail = InsertGroupParameter(list, "Dimention-Rail", "Dimention")->GetMembers();
    AddLengthParameter(rail, "Length", &C::GetRailLength, &C::SetRailLength);
    AddLengthParameter(rail, "Height", &C::GetRailHeight, &C::SetRailHeight);
    AddLengthParameter(rail, "Width", &C::GetRailWidth, &C::SetRailWidth);
    AddLengthParameter(rail, "Position", &C::GetRailPosition, &C::SetRailPosition);
    AddLengthParameter(rail, "LevelPosition", &C::GetRailLevelPosition, &C::SetRailLevelPosition);
    CPtrList* speed = InsertGroupParameter(list, "Speed", "Color3")->GetMembers();
    AddSpeedParameter(speed, "LinearTrack", &C::GetSpeed, &C::SetSpeed);
    AddSpeedParameter(speed, "Acceleration", &C::GetAcceleration, &C::SetAcceleration);
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &C::SetTrackMember);
}

// ---- Stored defaults -------------------------------------------------------------------------------

float CGLLinearTrack::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

// The format prints six decimals, and its minus sign has no effect without a width: 0.25 becomes
// 0.250000, and digits beyond the sixth decimal are lost.
CString CGLLinearTrack::FormatFloat(float value) { return FormatString("%-f", value); }

// A single key list serves both directions, with the write flag travelling in the ProfileTarget
// that each helper receives, so stored and loaded keys cannot drift apart. Only speed,
// acceleration and the three colours are handled here.
void CGLLinearTrack::SyncDefaultKeys(bool write, const CString& section, const CString& path) {
    using C = CGLLinearTrack;
    const ProfileTarget t{section, path, write};
    ProfileSyncPerMinute(t, "LinearTrackSpeed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncPerMinute(t, "Acceleration", this, &C::GetAcceleration, &C::SetAcceleration);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
}

void CGLLinearTrack::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys(true, section, path); }

void CGLLinearTrack::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys(false, section, path); }

// Both callbacks use kTypeText as the section name, so values are read back from where they were
// written. SyncDefaultSection supplies the path.
void CGLLinearTrack::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing ---------------------------------------------------------------------------------------

namespace {
// The position is the box's lowest corner, not its centre. The push and pop keep each offset
// relative to the shuttle's origin; without them the offsets would add up from box to box.
void CornerBoxAt(float x, float y, float z, float sx, float sy, float sz, int solid) {
    glPushMatrix();
    glTranslatef(x, y, z);
    DrawCornerBox(sx, sy, sz, solid);
    glPopMatrix();
}
}  // namespace

// Draws two crossbars that stay over the shuttle and two that slide out by fork, near both ends of
// the platform. nearEnd works out to m_fPosition minus half the platform length: with position 5,
// shuttle length 1.2 and platform length 0.7 it is 5 - 0.9 + 0.175 + 0.375 = 4.65.
void CGLLinearTrack::DrawFork(float fork, float lift, int solid) {
    const float baseTop = m_fRailHeight + m_fRailLevelPosition + m_fBaseThickness;
    const float nearEnd = m_fPosition - m_fShuttleLength * 0.75f + m_fPlatformLength * 0.25f +
                          (m_fShuttleLength - m_fPlatformLength) * 0.75f;
    const float barWidth = m_fShuttleWidth + 0.1f, barHeight = m_fCellHeight / 3.0f;
    const float y = baseTop + 0.05f + lift;
    for (float z : {nearEnd, nearEnd + m_fPlatformLength - 0.08f})
        for (float x : {0.0f, fork}) CornerBoxAt(x - barWidth / 2.0f, y, z, barWidth, barHeight, 0.04f, solid);
}

// The last glPopMatrix runs even when the prologue returns false, so the prologue has to push a
// matrix in both cases.
void CGLLinearTrack::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 0;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren)) {
        // In selection mode the boxes that follow are reported under this element's number.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Each bar is centred half the rail width from the middle: with width 0.9 and bar 0.05 the
        // corners are at -0.475 and 0.425, the centres at -0.45 and 0.45. Along z the rails end at
        // m_fRailPosition and run back by their length.
        const float railX = -m_fRailWidth / 2.0f - m_fBarDiameter / 2.0f;
        for (float x : {railX, railX + m_fRailWidth})
            CornerBoxAt(x, m_fRailLevelPosition, m_fRailPosition - m_fRailLength, m_fBarDiameter, m_fRailHeight,
                        m_fRailLength, solid);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        const float plateY = m_fRailHeight + m_fRailLevelPosition;
        const float start = m_fPosition - m_fShuttleLength * 0.75f + m_fPlatformLength * 0.25f;
        const float x0 = -m_fShuttleWidth / 2.0f;
        CornerBoxAt(x0, plateY, start, m_fShuttleWidth, m_fBaseThickness, m_fShuttleLength, solid);
        const float blockY = plateY + m_fBaseThickness, blockHeight = m_fShuttleHeight - 0.05f;
        // The length outside the platform is split three to one around it: for shuttle length 1.2
        // and platform 0.7 the rest is 0.5, so the blocks are 0.375 and 0.125 long, with a gap of
        // 0.7 centred on m_fPosition.
        const float rest = m_fShuttleLength - m_fPlatformLength;
        CornerBoxAt(x0, blockY, start, m_fShuttleWidth, blockHeight, rest * 0.75f, solid);
        CornerBoxAt(x0, blockY, start + rest * 0.75f + m_fPlatformLength, m_fShuttleWidth, blockHeight, rest * 0.25f,
                    solid);
        SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
        ApplySelectionColor();
        DrawFork(m_fFork1, 0.0f, solid);
        if (GetTrackMember()) DrawFork(m_fFork2, m_fCellHeight, solid);
        const float loadY = plateY + m_fBaseThickness;
        // A load shares its fork's offset, so it slides out with the fork. The second entry
        // depends on m_pLoad2 alone, not on double mode.
        const struct {
            CGLElement* load;
            float fork, lift;
        } loads[] = {{m_pLoad, m_fFork1, 0.0f}, {m_pLoad2, m_fFork2, m_fCellHeight}};
        for (const auto& l : loads) {
            if (!l.load) continue;
            glPushMatrix();
            glTranslatef(l.fork, loadY + l.lift, m_fPosition);
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            l.load->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}
