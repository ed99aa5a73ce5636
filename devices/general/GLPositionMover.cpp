/*
 * Moves or places other elements from two separate sets of links, with control arriving by two
 * routes. Each powered simulation step shifts and turns the elements in the first link list by
 * speed times step time. A reset spreads the elements of the second named-link map evenly along an
 * oval track, for which TrackPlace turns a distance into offsets and an angle. The six speeds feed
 * the record, the parameter list and the property sheet alike, while the loop offset matters only
 * to the reset and is not written by the record code here.
 */
#include "devices/general/GLPositionMover.h"

#include <GL/gl.h>

#include <cmath>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/ParameterList.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPositionMover, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 32960 places a position mover at the clicked point.
static const AddDeviceOperation kAddPositionMover(32960, [](const AddDevicePlacement& p) {
    return PlaceNewDevice(new CGLPositionMover, p);
});

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/general/PositionMoverSheetStrings.inc"
};
// Registration happens during static initialisation. The count comes from the array size, so
// entries added to the included table need no change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The oval track: two straights of 24 m joined by half circles of radius 0.3 m (single-precision
// values, as the layout has always used them).
constexpr float kTrackLength = 49.884956f;
constexpr float kStraight = 24.0f;
// Marks along the track, measured from its start: 24 + 0.9424778 ends the first curve, another 24
// m ends the second straight at 48.94248, and the last half circle closes the loop at 49.884956. A
// change to the straight or the radius has to be carried through all of these constants.
constexpr float kFirstCurveEnd = 24.942478f;
constexpr float kSecondStraightEnd = 48.94248f;
// Pi times the radius of 0.3 m.
constexpr float kHalfCircle = 0.9424778f;
// One divided by the radius, which turns an arc length into an angle in radians.
constexpr float kRadiansPerMetre = 3.3333333f;
constexpr double kRadius = double(0.3f);
// 180 degrees divided by the length of a half circle.
constexpr double kDegreesPerMetre = 190.98592312355473;

// The offsets from the mover and the y rotation at a distance d along the track.
void TrackPlace(float d, double& dx, double& dz, double& ry) {
    if (d <= kStraight) {
        dx = double(d - 12.0f), dz = kRadius, ry = 0.0;
    } else if (d <= kFirstCurveEnd) {
        const float e = d - kStraight;
        const double a = double(e * kRadiansPerMetre);
        dx = 12.0 + kRadius * std::sin(a), dz = kRadius * std::cos(a), ry = double(e) * kDegreesPerMetre;
    } else if (d <= kSecondStraightEnd) {
        dx = double(12.0f - (d - kStraight - kHalfCircle)), dz = -kRadius, ry = 180.0;
    } else {
        // The second curve starts where the second straight ends, so its angle runs on from 180
        // towards 360 degrees.
        const float e = d - 48.9424778f;
        const double a = double(e * kRadiansPerMetre);
        dx = -12.0 - kRadius * std::sin(a), dz = -kRadius * std::cos(a), ry = double(e) * kDegreesPerMetre + 180.0;
    }
}

// r - 360 * trunc(trunc(r) / 360) + delta: whole turns off, then the step's turn.
float TurnedAngle(float r, float delta) { return r - float(360 * (int(r) / 360)) + delta; }

} // namespace

// The qualified call makes plain that this class's own Init runs, whatever a derived class
// overrides.
CGLPositionMover::CGLPositionMover() { CGLPositionMover::Init(); }

CGLPositionMover::~CGLPositionMover() = default;

int CGLPositionMover::Init() {
    // The base values come first, so that the size and colour set below replace them.
    CGLElement::Init();
    SetDimensions(1.0f, 0.1f, 0.1f);
    m_fColor1R = 0.0f, m_fColor1G = 0.6f, m_fColor1B = 1.0f;
    m_fXIncrement = m_fYIncrement = m_fZIncrement = 0.0f;
    m_fXRotIncrement = m_fYRotIncrement = m_fZRotIncrement = 0.0f;
    m_nExtraValue = 0;
    m_fLoopOffset = 0.025f;
    m_nVersion = 1;
    m_bPower = 1;
    return 0;
}

// Returns 0 without moving anything when the base step reports 0 or the mover's power is off. The
// increments are rates: an x increment of 0.5 and a dt of 0.1 move an element by 0.05 in this
// step.
BOOL CGLPositionMover::UpdateStep(float dt, BOOL logFlag, CGLElement* /*source*/) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (!m_bPower) return 0;
    for (CObject* o : m_lstLinks1) {
        auto* e = static_cast<CGLElement*>(o);
        if (!e) continue;
        e->SetX(e->GetX() + dt * m_fXIncrement);
        e->SetY(e->GetY() + dt * m_fYIncrement);
        e->SetZ(e->GetZ() + dt * m_fZIncrement);
        e->SetXRotation(TurnedAngle(e->GetXRotation(), dt * m_fXRotIncrement));
        e->SetYRotation(TurnedAngle(e->GetYRotation(), dt * m_fYRotIncrement));
        e->SetZRotation(TurnedAngle(e->GetZRotation(), dt * m_fZRotIncrement));
    }
    return 1;
}

// Places the elements absolutely, so repeated resets do not add up. Only x, z and the y rotation
// are set; the height of each element stays as it was.
BOOL CGLPositionMover::Reset() {
    DetachNamedLinks2();
    // Drops any offset given by SetLoopOffset or CreateInstance, so each layout starts 0.025 m
    // along the track.
    m_fLoopOffset = 0.025f;
    const int n = m_mapNamed2.GetCount();
    if (n == 0) return 1;
    int i = 0;
    CString name;
    void* linked = nullptr;
    // The counter advances for null entries too, because continue still runs the loop's increment.
    // Such an entry leaves its slot on the track empty. Slots follow the map's iteration order.
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos; ++i) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        auto* e = static_cast<CGLElement*>(linked);
        if (!e) continue;
        // With four entries the spacing is 12.471239 m. Entry 0 lies at 0.025, which is dx =
        // -11.975 on the first straight; entry 2 lies at 24.967478, just past the first curve,
        // which is dx = 11.975 on the second straight with ry = 180.
        float d = float(i) * kTrackLength / float(n) + m_fLoopOffset;
        // One subtraction is enough, since i / n is below 1 and the offset is far shorter than the
        // track.
        if (d >= kTrackLength) d -= kTrackLength;
        double dx = 0, dz = 0, ry = 0;
        TrackPlace(d, dx, dz, ry);
        e->SetYRotation(float(ry));
        e->SetX(float(double(GetX()) + dx));
        e->SetZ(float(double(GetZ()) + dz));
    }
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPositionMover::Serialize(CArchive& ar) {
    // The older layout has no version number between the base record and the motion fields.
    // Loading it starts with Init, so that whatever the record does not hold has its default; Init
    // must come before the reads or it would wipe them.
    if (!UsesCurrentRecordLayout(ar)) {
        if (ar.IsLoading()) Init();
        CGLElement::Serialize(ar);
        SerializeMotionFields(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializeUnusedVersion(ar, m_nVersion);
    SerializeMotionFields(ar);
}

// Shared by both layouts, so a change of order or type here alters how both kinds of record are
// read.
void CGLPositionMover::SerializeMotionFields(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fXIncrement << m_fYIncrement << m_fZIncrement << m_fXRotIncrement << m_fYRotIncrement
           << m_fZRotIncrement << int32_t(m_nExtraValue);
        return;
    }
    // The integer passes through a 32-bit local, which fixes its width in the record.
    int32_t extra = 0;
    ar >> m_fXIncrement >> m_fYIncrement >> m_fZIncrement >> m_fXRotIncrement >> m_fYRotIncrement >>
        m_fZRotIncrement >> extra;
    m_nExtraValue = extra;
}

// ---- Parameters and values -----------------------------------------------------------------------

void CGLPositionMover::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Draw uses only the first colour, so the other two are not offered.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddFloatParameter(list, "XRotincrement", &CGLPositionMover::GetXRotIncrement, &CGLPositionMover::SetXRotIncrement);
    AddFloatParameter(list, "YRotincrement", &CGLPositionMover::GetYRotIncrement, &CGLPositionMover::SetYRotIncrement);
    AddFloatParameter(list, "ZRotincrement", &CGLPositionMover::GetZRotIncrement, &CGLPositionMover::SetZRotIncrement);
    AddSpeedParameter(list, "Xincrement", &CGLPositionMover::GetXIncrement, &CGLPositionMover::SetXIncrement);
    AddSpeedParameter(list, "Yincrement", &CGLPositionMover::GetYIncrement, &CGLPositionMover::SetYIncrement);
    AddSpeedParameter(list, "Zincrement", &CGLPositionMover::GetZIncrement, &CGLPositionMover::SetZIncrement);
}

CString CGLPositionMover::GetReadValueSchema(int* count) {
    *count = 1;
    return "Power,BOOL";
}

CString CGLPositionMover::GetWriteValueSchema(int* count) {
    *count = 1;
    return "Power,BOOL";
}

int CGLPositionMover::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLPositionMover::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLPositionMover::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Form 1 is a base plate of 5% of the height with a box of 95% on top, inset by 5% on each
        // side; a height of 0.1 gives 0.005 and 0.095. The plate is drawn without
        // ApplySelectionColor, which is therefore called again for the box.
        if (GetForm() == 1) {
            SetGLColor(0.4f, 0.2f, m_fColor1B);
            DrawCornerBox(m_fLength, m_fHeight * 0.05f, m_fWidth, solid);
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            glTranslatef(m_fLength * 0.05f, m_fHeight * 0.05f, m_fWidth * 0.05f);
            DrawFloorBox(m_fLength * 0.9f, m_fHeight * 0.95f, m_fWidth * 0.9f, solid);
        } else {
            const float third = m_fLength / 3.0f;
            DrawThreeCornerBoxes(this, m_fLength, m_fHeight, m_fWidth, solid);
            // Each pass moves back by a third of the length, so the boxes are placed relative to
            // where DrawThreeCornerBoxes leaves the matrix.
            for (int i = 0; i < 3; ++i) {
                DrawFloorBox(m_fLength / 6.0f, m_fHeight * 2.0f, m_fWidth * 2.0f, solid);
                glTranslatef(-third, 0.0f, 0.0f);
            }
        }
    }
    // Runs even when nothing was drawn, so the prologue must push the matrix whatever it returns.
    glPopMatrix();
}

CGLElement* CGLPositionMover::CreateInstance() {
    auto* mover = new CGLPositionMover;
    NameNewInstance(mover, "CGLPositionMover", kNamePrefix);
    // Replaces the 0.025 set by Init and holds until the next Reset.
    mover->m_fLoopOffset = 0.2f;
    return mover;
}

void CGLPositionMover::BeginConnectToNext() { RunViewCommand(m_pDocument, kConnectDeviceCommand); }

void CGLPositionMover::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPositionMoverPopup);
}

int CGLPositionMover::EditProperties() {
    return OpenElementSheet(this, "Position Mover", "PositionMover", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        // The turning speeds as whole numbers, the linear ones in speed units.
        b.SetParameter1Float(11554, "IDS_X_ROTATION_SPEED", &m_fXRotIncrement);
        b.SetParameter2Float(11555, "IDS_Y_ROTATION_SPEED", &m_fYRotIncrement);
        b.SetParameter3Float(11556, "IDS_Z_ROTATION_SPEED", &m_fZRotIncrement);
        b.SetParameter5(11557, "IDS_X_SPEED", &m_fXIncrement, 2);
        b.SetParameter6(11558, "IDS_Y_SPEED", &m_fYIncrement, 2);
        b.SetParameter7(11559, "IDS_Z_SPEED", &m_fZIncrement, 2);
    });
}
