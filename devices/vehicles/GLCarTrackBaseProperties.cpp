// The car track's record, parameter lists, type defaults, property sheet and drawing.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/CarTrackParameterList.h"
#include "devices/vehicles/CarTrackSupport.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/SelectionPass.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Gives the straight car track its starting sizes, saved record, parameter lists, settings,
// property sheet and picture. Init sets the fields and lets the settings file override them;
// loading, the lists and the sheet change fields of the same object, and Draw reads the result.
// Display flag 2 shows the body and flag 3 the arrow. UpdateWorldEnds and DrawDirectionArrow take
// their geometry as arguments because the curve tracks call them too, with values from their arc.
const StringTableEntry kSheetStrings[] = {
    {11524, "IDS_TRACK_COLOR", "卡车颜色"},
    {11525, "IDS_TRACK_VISIBLE", "显示卡车"},
    {11526, "IDS_ARROW_VISIBLE", "显示箭头"},
    {11801, "IDS_OBEY_TRACKSPEED", "服从卡车速度"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

}  // namespace

// The built-in sizes go in first so that the type's defaults, read last, can replace them. Holding
// Ctrl skips that read.
int CGLCarTrackBase::Init() {
    m_fLength = 2.0f;
    m_fWidth = 0.05f;
    m_fHeight = 0.05f;
    m_fEntrySpace = 0.05f;
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.1f;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLCarTrackBase::Serialize(CArchive& ar) {
    // The older layout puts the track's own fields before the CGLElement part; the current one
    // puts them after it, behind a version number. Storing and loading must keep the same order
    // within a layout, or later fields are read from the wrong bytes.
    if (!UsesCurrentRecordLayout(ar)) {
        if (ar.IsLoading()) {
            // Runs before the first read so that values from the record win over the defaults. The
            // call is virtual, so a curve also resets its angle and radius here.
            Init();
            ar >> m_fCurrentSpeed;
            m_pInputSection = ar.ReadObjectOf<CGLInputSection>();
            m_pOutputSection = ReadAttachedOutputSection(ar);
        } else {
            ar << m_fCurrentSpeed;
            ar.WriteObject(m_pInputSection);
            ar.WriteObject(m_pOutputSection);
        }
        CGLElement::Serialize(ar);
        if (ar.IsLoading()) SetDocument(RecordDocument(ar));
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nTrackVersion = kTrackVersion;
        ar << int32_t(m_nTrackVersion) << m_fCurrentSpeed;
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(m_nCarCount) << int32_t(GetOccupancyId()) << int32_t(m_nObeyTrackSpeed) << m_fTrackSpeed;
        SerializeStringList(ar, m_lstDestinationQueue);
        return;
    }
    int32_t version = 0;
    ar >> version >> m_fCurrentSpeed;
    m_pInputSection = ar.ReadObjectOf<CGLInputSection>();
    m_pOutputSection = ReadAttachedOutputSection(ar);
    // Newer versions add fields at the end, and each test skips what an older record lacks. A
    // version 3 record, for instance, has the count, occupancy, obey flag and speed, but no
    // destination queue.
    if (version >= 2) {
        int32_t count = 0, state = 0;
        ar >> count >> state;
        m_nCarCount = count;
        SetOccupancyById(state);
    } else {
        // Version 1 has neither count nor occupancy, so both come from the child list: no child
        // gives kEmpty, one gives kOneForward, and three give a count of 3 and kAllForward.
        m_nCarCount = m_lstChildren.GetCount();
        SetOccupancyById(m_nCarCount == 0 ? kEmpty : (m_nCarCount == 1 ? kOneForward : kAllForward));
    }
    if (version >= 3) {
        int32_t obey = 0;
        ar >> obey >> m_fTrackSpeed;
        m_nObeyTrackSpeed = obey;
    }
    if (version >= 4) SerializeStringList(ar, m_lstDestinationQueue);
    // Moves older records to the centre-line position that Draw expects, since Draw shifts the
    // body back by half the width. A width of 0.05 adds 0.025 to z. The next save writes the
    // current version, so the move happens once.
    if (version < 5) m_fPositionZ += m_fWidth / 2.0f;
    m_nTrackVersion = kTrackVersion;
    SetDocument(RecordDocument(ar));
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLCarTrackBase::BuildParameterList(CPtrList* list) { BuildCarTrackParameterList(this, list); }

void CGLCarTrackBase::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
    AddBoolParameter(list, "Track", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag3, &CGLElement::SetDisplayFlag3);
}

// ---- Type defaults -------------------------------------------------------------------------------

float CGLCarTrackBase::ParseFloat(CString text) { return float(std::atof(text)); }

CString CGLCarTrackBase::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLCarTrackBase::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

void CGLCarTrackBase::WriteDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, true});
}

void CGLCarTrackBase::ReadDefaultParameters(const char* section, const char* file) {
    SyncDefaultKeys({section, file, false});
}

// One key list serves both directions: the flag in the target is true when called from
// WriteDefaultParameters and false from ReadDefaultParameters. A key added here is therefore saved
// and read under the same name.
void CGLCarTrackBase::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCarTrackBase;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "Arrow", this, &C::GetDisplayFlag3, &C::SetDisplayFlag3, TRUE);
}

// ---- Property sheet ------------------------------------------------------------------------------

void CGLCarTrackBase::AddTrackSheetRows(CParameterSheetBuilder& b) {
    b.SetColor1(11524, " IDS_TRACK_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck2(11525, "IDS_TRACK_VISIBLE", &m_bDisplayFlag2);
    b.SetFormCheck3(11526, "IDS_ARROW_VISIBLE", &m_bDisplayFlag3);
    b.SetCheckParameter1(11801, "IDS_OBEY_TRACKSPEED", &m_nObeyTrackSpeed, &m_fTrackSpeed, kSpeedUnit);
}

int CGLCarTrackBase::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "Car Parameters", "CarTrackBase", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        AddTrackSheetRows(b);
    });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLCarTrackBase::UpdateWorldEnds(DrawingView* view, float endX, float endZ) {
    m_bModified = 0;
    const CCameraMatrices camera = GetViewCameraMatrices(view);
    // Both ends are in the track's local frame, on the centre line at its top. The entry is the
    // origin; the caller supplies the exit, which is (length, 0) for a straight track.
    ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, 0.0f, m_fHeight, 0.0f, &m_fWorldStart[0],
                    &m_fWorldStart[1], &m_fWorldStart[2]);
    ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, endX, m_fHeight, endZ, &m_fWorldEnd[0],
                    &m_fWorldEnd[1], &m_fWorldEnd[2]);
    if (m_pInputSection) m_pInputSection->SetModified(1);
    if (m_pOutputSection) m_pOutputSection->SetModified(1);
}

void CGLCarTrackBase::DrawDirectionArrow(float z, float length) const {
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.0f, 0.0f);
    glPushMatrix();
    // The lift of 0.01 keeps the arrow out of the plane of the track's top, where the two would
    // flicker through each other.
    glTranslatef(0.0f, m_fHeight + 0.01f, z);
    DrawArrowLine(length, 1.0);
    glPopMatrix();
    glPopAttrib();
}

void CGLCarTrackBase::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // The helper leaves a matrix pushed whatever it answers, so both ways out of this method must
    // pop it.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    // Must come before the shift by half the width below, because the ends are measured from the
    // centre line.
    if (IsSelected() || m_bModified) UpdateWorldEnds(view, m_fLength, 0.0f);
    glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
    if (drawChildren) {
        for (CObject* o : m_lstChildren) {
            auto* car = static_cast<CGLElement*>(o);
            glPushMatrix();
            glTranslatef(-car->GetLength() / 2.0f, 0.0f, -car->GetWidth() / 2.0f);
            car->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    if (drawBody) {
        const bool picking = IsSelectionPass();
        // Loaded after the cars are drawn, so that a name set while drawing a car cannot stay
        // current and claim this body. OpenGL ignores the call outside selection mode.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The body from its corner: along the track from its start, on the floor, across the
        // whole width (the frame is shifted by half the width).
        if (m_bDisplayFlag2 || picking) DrawCornerBox(m_fLength, m_fHeight, m_fWidth, solid);
        // Picking includes hidden parts, so a track with both flags off can still be clicked. The
        // z of half the width cancels the frame shift and centres the arrow; a track 2 long gets
        // an arrow 0.666 long.
        if (m_bDisplayFlag3 || picking) DrawDirectionArrow(m_fWidth / 2.0f, m_fLength * 0.333f);
    }
    if (drawChildren) {
        if (m_pInputSection) m_pInputSection->Draw(view, showAll, solid);
        if (m_pOutputSection) m_pOutputSection->Draw(view, showAll, solid);
    }
    glPopMatrix();
}
