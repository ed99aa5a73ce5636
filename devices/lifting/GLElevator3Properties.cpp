// Elevator 3's parameter lists, sheet, applied properties, stored defaults and drawing.
#include <GL/gl.h>

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/ElevatorColorParameters.h"
#include "devices/lifting/GLElevator3.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// Unit code passed for the three length rows; the floor count, a plain number, passes 0 in its
// place.
constexpr int kLengthUnit = 1;
}  // namespace

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLElevator3::BuildParameterList(CPtrList* list) {
    using C = CGLElevator3;
    // The inherited list has to be filled first: the two removals that follow take entries out of
    // what is already there.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveFormParameter(list);
    AddBaseBoxParameters(list);
    AddElevatorColorParameters<C>(list);
    AddChainParameters(list);
    // The count can be read here but not set: IgnoreFloorCount discards the value written back,
    // because ApplyProperties derives the count from the frame.
    AddIntParameter(list, "NumOfFloors", &C::GetFloorCount, &C::IgnoreFloorCount);
}

void CGLElevator3::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLElevator3;
    AddCommonParameters(list);
    // The common entries go before the elevator's own are added, so that "Dimention" and "Speed"
    // do not appear twice. The names are lookup keys, so their spelling has to match on both
    // sides.
    for (const char* name : {"Dimention", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "CraneHeight", &C::GetCraneHeight, &C::SetCraneHeight);
    // "CraneLength" carries the support space, which DrawBody uses as the z extent of the frame,
    // and "CraneColumnDiameter" the side of a square post.
    AddLengthParameter(dimension, "CraneLength", &C::GetSupportSpace, &C::SetSupportSpace);
    AddLengthParameter(dimension, "CraneColumnDiameter", &C::GetSupportThickness, &C::SetSupportThickness);
    AddLengthParameter(dimension, "HeightPer1Floor", &C::GetMarkSpace, &C::SetMarkSpace);
    // Each later group passes the name of the group before it, so the groups are made in this
    // order and a renamed one must be changed in both places.
    CPtrList* base = InsertGroupParameter(list, "Dimention-CraneBase", "Dimention")->GetMembers();
    AddBaseBoxParameters(base);
    CPtrList* platform = InsertGroupParameter(list, "Dimention-Platform", "Dimention-CraneBase")->GetMembers();
    AddLengthParameter(platform, "Length", &C::GetPlatformLength, &C::SetPlatformLength);
    AddLengthParameter(platform, "Height", &C::GetPlatformHeight, &C::SetPlatformHeight);
    AddLengthParameter(platform, "Width", &C::GetPlatformWidth, &C::SetPlatformWidth);
    AddIntParameter(platform, "Count", &C::GetPlatformCount, &C::SetPlatformCount);
    // The speed is placed by the "Color2" entry when the list has one; otherwise it is appended,
    // so the parameter is present either way.
    if (FindParameter(list, "Color2"))
        InsertSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed, "Color2");
    else
        AddSpeedParameter(list, "Speed", &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    AddBoolParameter(list, "PalletsVisible", &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2);
}

void CGLElevator3::SetPlatformCount(int n) {
    // A value out of range is ignored, not clamped: 0 or 101 leaves the count as it was and does
    // not wake the elevator. A value in range may still be raised: with a load on platform 6, a
    // request for 4 gives 7.
    if (n < 1 || n > kMaxPlatforms) return;
    WakeUp();
    m_nPlatformCount = LimitPlatformCount(n);
}

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLElevator3::EditProperties() {
    CParameterSheetBuilder* sheet = OpenChainSheet(kTypeText);
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    // The number of floors is shown only: it follows from the frame and the mark space.
    m_fSheetFloorCount = float(m_nFloorCount);
    b.SetDimension(8, 382, "IDS_MARK_LEVELS", &m_fSheetFloorCount, 0, 0);
    // This row and the next two point at the live members, so an edit reaches them without passing
    // a setter; ApplyProperties does the follow-up work.
    b.SetDimension(9, 189, "IDS_SUPPORT_SPACE", &m_fSupportSpace, kLengthUnit, 0);
    b.SetDimension(10, 190, "IDS_SUPPORT_THICKNESS", &m_fSupportThickness, kLengthUnit, 0);
    b.SetDimension(12, 192, "IDS_MARK_SPACE", &m_fMarkSpace, kLengthUnit, 0);
    // The sheet edits a copy, so that a new count reaches the elevator through SetPlatformCount
    // with its range check and load limit. The copy is a member because the modeless sheet
    // outlives this call.
    m_nSheetPlatformCount = m_nPlatformCount;
    b.SetParameterInt(1, 193, "IDS_PLATFORM_COUNTER", &m_nSheetPlatformCount);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLElevator3::RemoveSectionsBeyondFloorCount() {
    const int F = m_nFloorCount;
    CKorvexDoc* doc = GetDocument();
    for (int side = 0; side < 2; ++side) {
        int count = 0;
        // Even rows are the rising side and odd rows the falling one, walked from the lowest floor
        // up, so the first F sections found stay. With F = 2 and rising sections in rows 0, 2 and
        // 4, the one in row 4 goes.
        for (int r = side; r < kTransferRows; r += 2)
            for (int c = 0; c < kColumns; ++c) {
                CGLElement* s = m_pSections[r][c];
                if (!s || ++count <= F) continue;
                // A section the table cannot hold leaves the model rather than stand there unseen.
                m_pSections[r][c] = nullptr;
                // The section table is one column wider than the transfer table, so a section in
                // column 10 has no assignment to clear.
                if (c < kTransferColumns) m_nTransferPlatform[r][c] = -1;
                // The place is already empty here, so a RemoveReference call set off by this
                // removal no longer finds the section in the table.
                if (doc && doc->IsInModel(s)) doc->RemoveElement(s, FALSE);
            }
    }
}

int CGLElevator3::ApplyProperties() {
    WakeUp();
    // Each setter is given the member's own value, so that whatever the setter checks or updates
    // also applies to a value written straight into the member.
    SetCraneHeight(m_fCraneHeight);
    SetPlatformLength(m_fPlatformLength);
    SetPlatformWidth(m_fPlatformWidth);
    const float geometry[3] = {m_fCraneHeight, m_fSupportThickness, m_fMarkSpace};
    // Exact float comparison works here because m_fFloorGeometry is copied from these same
    // members: values nobody touched are equal to the last bit.
    const bool changed = geometry[0] != m_fFloorGeometry[0] || geometry[1] != m_fFloorGeometry[1] ||
                         geometry[2] != m_fFloorGeometry[2];
    // A mark space of zero or less would make the division meaningless. The old count then stays,
    // and so does the remembered geometry, so the next apply compares again.
    if (changed && m_fMarkSpace > 0.0f) {
        // Height 4.5, thickness 0.15 and mark space 3 give 4.35 / 3 = 1.45, cut to 1, plus the
        // ground floor: 2 floors. The small addend keeps a quotient that rounding left just under
        // a whole number from losing a floor.
        const int n = int((m_fCraneHeight - m_fSupportThickness) / m_fMarkSpace + 0.00001f) + 1;
        m_nFloorCount = std::max(1, std::min(n, int(kMaxFloors)));
        for (int i = 0; i < 3; ++i) m_fFloorGeometry[i] = geometry[i];
    }
    // Without a sheet the copy may be out of date, and applying it would overwrite the real
    // platform count.
    if (m_pPropertySheet) SetPlatformCount(m_nSheetPlatformCount);
    // The trimming uses the floor count just worked out and comes before the rebuild, so that only
    // sections the sides can hold are filed again.
    RemoveSectionsBeyondFloorCount();
    RebuildSectionTable();
    m_bModified = 1;
    return 1;
}

// ---- Stored defaults -----------------------------------------------------------------------------

void CGLElevator3::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLElevator3;
    // One key list serves both directions, with t.write choosing between them, so a key added here
    // is both written and read unless it is put under the write test below.
    ProfileSyncPerMinute(t, "CraneSpeed", this, &C::GetVerticalSpeed, &C::SetVerticalSpeed);
    ProfileSyncFloat(t, "CraneBaseLength", this, &C::GetBaseLength, &C::SetBaseLength);
    ProfileSyncFloat(t, "CraneBaseHeight", this, &C::GetBaseHeight, &C::SetBaseHeight);
    ProfileSyncFloat(t, "CraneBaseWidth", this, &C::GetBaseWidth, &C::SetBaseWidth);
    ProfileSyncFloat(t, "CraneHeight", this, &C::GetCraneHeight, &C::SetCraneHeight);
    ProfileSyncFloat(t, "CranePlatformLength", this, &C::GetPlatformLength, &C::SetPlatformLength);
    ProfileSyncFloat(t, "CranePlatformHeight", this, &C::GetPlatformHeight, &C::SetPlatformHeight);
    ProfileSyncFloat(t, "CranePlatformWidth", this, &C::GetPlatformWidth, &C::SetPlatformWidth);
    ProfileSyncFloat(t, "CraneLength", this, &C::GetSupportSpace, &C::SetSupportSpace);
    ProfileSyncFloat(t, "CraneColumnDiameter", this, &C::GetSupportThickness, &C::SetSupportThickness);
    // The floor height and the platform count are written for reference only: the floors come from
    // the document and the count from the sheet.
    if (t.write) {
        ProfileSyncFloat(t, "HeightPer1Floor", this, &C::GetMarkSpace, &C::SetMarkSpace);
        // The helper wants a setter as well; an empty one keeps the count from being changed
        // through this key.
        ProfileSyncFloat(t, "PlatformCount", this, &C::GetPlatformCountValue, [](C*, float) {});
    }
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncBool(t, "PalletVisible", this, &C::IsPalletsVisible, &CGLElement::SetDisplayFlag2, TRUE);
}

void CGLElevator3::WriteDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, true}); }

void CGLElevator3::ReadDefaults(const CString& section, const CString& path) { SyncDefaultKeys({section, path, false}); }

void CGLElevator3::SyncDefaultParameters(int write) {
    // The type text serves as the section name, so all elevators of this type share one set of
    // defaults.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLElevator3::DrawBody(int solid) {
    const float t = m_fSupportThickness, S = m_fSupportSpace, H = m_fCraneHeight;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // The two side frames stand just outside the platform: with width 0.9 and thickness 0.15 the
    // centre lies at 0.525 and the inner face at 0.45, the platform's edge.
    const float side = (m_fPlatformWidth + t) / 2.0f;
    for (float x : {-side, side}) {
        glPushMatrix();
        glTranslatef(x, 0.0f, 0.0f);
        DrawFloorBox(m_fBaseWidth, m_fBaseHeight, m_fBaseLength, solid);
        glTranslatef(0.0f, m_fBaseHeight, 0.0f);
        DrawFloorBox(t, t, S, solid);
        for (float z : {-(S - t) / 2.0f, (S - t) / 2.0f}) {
            glPushMatrix();
            glTranslatef(0.0f, t, z);
            // The post fills the gap between the lower and upper beams: with H = 4.5 and t = 0.15
            // it is 4.2 high and reaches from 0.15 to 4.35, where the upper beam begins.
            DrawFloorBox(t, H - 2.0f * t, t, solid);
            glPopMatrix();
        }
        glPushMatrix();
        glTranslatef(0.0f, H - t, 0.0f);
        DrawFloorBox(t, t, S, solid);
        glPopMatrix();
        glPopMatrix();
    }
    // The floor marks at the four posts, as far as the frame reaches.
    SetGLColor(1.0f, 0.0f, 0.0f);
    // Slightly thicker than the post, so the mark stands out 0.01 on each side and its faces do
    // not coincide with the post's.
    const float mark = t + 0.02f;
    for (int e = 0; e < m_nFloorCount; ++e) {
        // The stored floor count can be larger than the frame has room for. With H = 4.5, t = 0.15
        // and mark space 3, floor 1 needs 3.15 and is drawn, while floor 2 would need 6.15 and
        // ends the loop.
        if (float(e) * m_fMarkSpace + t > H + 0.00001f) break;
        const float y = t / 2.0f + m_fBaseHeight + float(e) * m_fMarkSpace - m_fMarkHeight / 2.0f;
        for (float x : {-side, side})
            for (float z : {-(S - t) / 2.0f, (S - t) / 2.0f}) {
                glPushMatrix();
                glTranslatef(x, y, z);
                DrawFloorBox(mark, m_fMarkHeight, mark, solid);
                glPopMatrix();
            }
    }
}

void CGLElevator3::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // The prologue leaves a matrix pushed, so both ways out of this method have to pop it.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    const int F = m_nFloorCount;
    // The sections' saved matrices depend on where the elevator stands, so they are dropped after
    // a change, and on every draw while it is selected and may be dragged. The flag is cleared
    // first and handed on to the sections.
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        for (int r = 0; r < 2 * F; ++r)
            for (int c = 0; c < F; ++c)
                if (CGLElement* s = m_pSections[r][c]) {
                    s->InvalidateSavedMatrix();
                    s->SetModified(1);
                }
    }
    // In selection mode the body and the platforms are picked under this number.
    glLoadName(GLuint(GetElementNumber()));
    if (drawBody) DrawBody(solid);
    const float t = m_fSupportThickness;
    for (int k = 0; k < m_nPlatformCount; ++k) {
        float h = 0.0f, z = 0.0f;
        PlatformPlace(k, &h, &z);
        glPushMatrix();
        // The chain's lowest line runs half a support thickness above the base, and the platform
        // is centred on the chain's height; the floor marks use the same offset.
        glTranslatef(0.0f, t / 2.0f + m_fBaseHeight + h - m_fPlatformHeight / 2.0f, z);
        if (drawBody) {
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
            DrawFloorBox(m_fPlatformWidth, m_fPlatformHeight, m_fPlatformLength, solid);
        }
        if (CGLElement* load = m_pPlatformLoads[size_t(k)]; load && drawChildren) {
            glTranslatef(0.0f, 0.05f, 0.0f);
            glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            load->Draw(view, showAll, solid);
        }
        glPopMatrix();
    }
    if (drawChildren) {
        // This shift is not pushed separately, the last pop undoes it. It has to follow the
        // platform loop, whose platforms add the same offset themselves.
        glTranslatef(0.0f, t / 2.0f + m_fBaseHeight, 0.0f);
        const float shift = (1.3f - m_fSupportSpace) / 2.0f;
        for (int r = 0; r < 2 * F; ++r)
            for (int c = 0; c < F; ++c) {
                CGLElement* s = m_pSections[r][c];
                if (!s) continue;
                glPushMatrix();
                // At a support space of 1.3 the sections are not shifted in z. At 0.9 the shift is
                // 0.2: the rising side at negative z moves by +0.2 and the falling side by -0.2,
                // both towards the middle.
                glTranslatef(0.0f, -s->GetHeight(), r % 2 ? -shift : shift);
                s->Draw(view, showAll, solid);
                glPopMatrix();
            }
    }
    glPopMatrix();
}
