// The curve pieces of the compact sorter: left, right, up and down.
#include "devices/conveyors/sorters/GLCurveCompactSorter.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sorters/GLDownCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLLeftCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLRightCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLUpCurveCompactSorter.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Bends the sorter along a circular arc. CCurveCompactSorter holds the whole behaviour and
// switches on m_eBend, while the four concrete classes do little more than choose the bend. Arc
// angle and radius are the source values: the length is always derived from them, and a tray's x,
// its distance along the arc, becomes a turn about the arc's centre. End points, trays and track
// all start at the piece's origin heading along +x, so a change to one bend must be made in
// GetArcEnd, DrawCurveTrays and the track drawing together.
KX_IMPLEMENT_SERIAL(CGLLeftCurveCompactSorter, CGLCompactSorter, VERSIONABLE_SCHEMA | 1)
KX_IMPLEMENT_SERIAL(CGLRightCurveCompactSorter, CGLCompactSorter, VERSIONABLE_SCHEMA | 1)
KX_IMPLEMENT_SERIAL(CGLDownCurveCompactSorter, CGLCompactSorter, VERSIONABLE_SCHEMA | 1)
KX_IMPLEMENT_SERIAL(CGLUpCurveCompactSorter, CGLCompactSorter, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr double kDegToRad = 3.141592653589793 / 180.0;
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };

template <class Piece>
CGLElement* MakeCurvePiece(const AddDevicePlacement& p) {
    auto* piece = new Piece;
    piece->Init();
    // The 0 is ignored: a curve's SetLength recomputes the length from the arc, replacing whatever
    // Init left.
    piece->SetLength(0.0f);
    return PlaceNewDevice(piece, p);
}
// Rows 33230 to 33233: a curve piece at the click.
const AddDeviceOperation kAddLeftPiece(33230, &MakeCurvePiece<CGLLeftCurveCompactSorter>);
const AddDeviceOperation kAddRightPiece(33231, &MakeCurvePiece<CGLRightCurveCompactSorter>);
const AddDeviceOperation kAddUpPiece(33232, &MakeCurvePiece<CGLUpCurveCompactSorter>);
const AddDeviceOperation kAddDownPiece(33233, &MakeCurvePiece<CGLDownCurveCompactSorter>);
}  // namespace

// ---- The four classes ----------------------------------------------------------------------------

CGLLeftCurveCompactSorter::CGLLeftCurveCompactSorter() : CCurveCompactSorter(kLeft) {}
CGLRightCurveCompactSorter::CGLRightCurveCompactSorter() : CCurveCompactSorter(kRight) {}
CGLDownCurveCompactSorter::CGLDownCurveCompactSorter() : CCurveCompactSorter(kDown) {}
CGLUpCurveCompactSorter::CGLUpCurveCompactSorter() : CCurveCompactSorter(kUp) {}

// Fills in the piece's place, name, number and document pointer; its body does not add the piece
// to that document.
CGLUpCurveCompactSorter::CGLUpCurveCompactSorter(float x, float y, float z, CString name, int number,
                                                 CKorvexDoc* document)
    : CCurveCompactSorter(kUp) {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

namespace {
// A new piece named under the compact sorter's prefix by the naming given.
template <class Piece>
CGLElement* NewNamedPiece(int (*name)(CGLElement*, const char*)) {
    // Curves take the same prefix as straight pieces, so the names do not tell the bends apart.
    // The caller receives the new piece.
    auto* piece = new Piece;
    name(piece, CGLCompactSorter::kNamePrefix);
    return piece;
}
}  // namespace

CGLElement* CGLLeftCurveCompactSorter::CreateInstance() {
    return NewNamedPiece<CGLLeftCurveCompactSorter>(&NameNewElementInstance);
}
CGLElement* CGLRightCurveCompactSorter::CreateInstance() {
    return NewNamedPiece<CGLRightCurveCompactSorter>(&NameNewElementInstance);
}
CGLElement* CGLDownCurveCompactSorter::CreateInstance() {
    return NewNamedPiece<CGLDownCurveCompactSorter>(&NameNewElementInstance);
}
CGLElement* CGLUpCurveCompactSorter::CreateInstance() {
    // The up curve is named through a different function from the other three, which is why the
    // naming is a parameter.
    return NewNamedPiece<CGLUpCurveCompactSorter>(&NameNewElementInstanceOneOn);
}

// ---- Shared --------------------------------------------------------------------------------------

CCurveCompactSorter::CCurveCompactSorter(Bend bend) : m_eBend(bend) {
    // Up and down curves start with a tighter radius, 0.75 against 2.0, and leave the entry space
    // as the base set it.
    const bool vertical = bend == kDown || bend == kUp;
    m_fArcRadius = vertical ? 0.75f : 2.0f;
    // Has to follow the radius, from which it is derived.
    m_fLength = ArcLength(m_fArcAngle, m_fArcRadius);
    if (!vertical) m_fEntrySpace = m_fWidth;
}

// The small factor is 1/180, so this is angle / 180 * pi * radius. A 90 degree arc of radius 2 is
// 3.14 long.
float CCurveCompactSorter::ArcLength(float angleDegrees, float radius) {
    return angleDegrees * 0.0055555557f * 3.141592654f * radius;
}

// Drops the sign and rounds up to a multiple of 5, kept within 5 to 180. So 42 gives 45, -30 gives
// 30, 0 gives 5 and 200 gives 180.
float CCurveCompactSorter::RoundAngle(float a) {
    float r = std::ceil(std::fabs(a) * 0.2f) * 5.0f;
    if (r == 0.0f) r = 5.0f;
    return r > 180.0f ? 180.0f : r;
}

// Keeps the rule that length follows the arc: a caller cannot stretch a curve this way, only have
// its length worked out again.
void CCurveCompactSorter::SetLength(float /*v*/) { m_fLength = ArcLength(m_fArcAngle, m_fArcRadius); }

// Gives the arc's far end in the piece's frame. The centre lies at z = -R for left, z = R for
// right, y = R for up and y = -R for down. With 90 degrees and R = 2 the results are (2, 0, -2),
// (2, 0, 2), (2, 2, 0) and (2, -2, 0).
void CCurveCompactSorter::GetArcEnd(float out[3]) const {
    const double A = m_fArcAngle, R = m_fArcRadius;
    switch (m_eBend) {
    case kLeft:
        out[0] = float(R * std::sin((180.0 - A) * kDegToRad));
        out[1] = 0.0f;
        out[2] = float(-R - R * std::cos((180.0 - A) * kDegToRad));
        break;
    case kRight:
        out[0] = float(R * std::sin((180.0 - A) * kDegToRad));
        out[1] = 0.0f;
        out[2] = float(R * (std::cos((180.0 - A) * kDegToRad) + 1.0));
        break;
    case kUp:
        out[0] = float(R * std::sin((180.0 - A) * kDegToRad));
        out[1] = float(R + R * std::cos((180.0 - A) * kDegToRad));
        out[2] = 0.0f;
        break;
    case kDown:
        // Written with another angle than the cases above, yet it equals R * sin(A) as they do, so
        // x agrees for all four bends.
        out[0] = float(R * std::sin(-(A + 180.0) * kDegToRad));
        out[1] = float(-R - R * std::cos((A + 180.0) * kDegToRad));
        out[2] = 0.0f;
        break;
    }
}

// The start is the piece's own origin. Both points go through PieceToWorld, so they follow the
// piece's position and rotation.
void CCurveCompactSorter::ComputeEndPoints() {
    const float start[3] = {0.0f, 0.0f, 0.0f};
    float end[3];
    GetArcEnd(end);
    PieceToWorld(start, m_fStartPoint);
    PieceToWorld(end, m_fEndPoint);
}

// Share of the arc covered at distance x: on a 90 degree curve 3.14 long, x = 1.57 gives 45
// degrees. A curve without length gives 0 instead of dividing by zero.
float CCurveCompactSorter::GetTrayTurn(float x) {
    const float S = GetLength();
    return S > 0.0f ? x * m_fArcAngle / S : 0.0f;
}

void CCurveCompactSorter::Copy(CGLElement* target) {
    // The up-curve copies the sorter's speeds and car side too; the others the element alone.
    if (m_eBend == kUp) CGLCompactSorter::Copy(target);
    else CGLElement::Copy(target);
    // A C++ cast, because the runtime class entries name CGLCompactSorter as the direct base and
    // so pass over CCurveCompactSorter. A target that is no curve gets just the base copy.
    if (auto* t = dynamic_cast<CCurveCompactSorter*>(target)) t->SetArcAngle(m_fArcAngle);
}

// ---- Record --------------------------------------------------------------------------------------

void CCurveCompactSorter::Serialize(CArchive& ar) {
    // The sorter's record comes first, then the curve's three values in the same order both ways.
    CGLCompactSorter::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nCurveFormat) << m_fArcAngle << m_fArcRadius;
    } else {
        int32_t format = 0;
        // The format number is read to step past it; m_nCurveFormat keeps its present value.
        ar >> format >> m_fArcAngle >> m_fArcRadius;
        SetDocument(RecordDocument(ar));
    }
}

// ---- Parameters ----------------------------------------------------------------------------------

void CCurveCompactSorter::BuildParameterList(CPtrList* list) {
    using C = CCurveCompactSorter;
    CGLCompactSorter::BuildParameterList(list);
    // The up curve needs just angle and radius on top of the sorter's list and stops here.
    if (m_eBend == kUp) {
        list->AddTail(new CGLElementParamfloatProperty("Angle", &C::GetCurveAngle, &C::SetCurveAngle));
        list->AddTail(new CGLElementParamLengthProperty("Radius", &C::GetArcRadius, &C::SetArcRadius));
        return;
    }
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // Appended: the speed and the two flags are second entries of names the list already has.
    list->AddTail(new CGLElementParamfloatProperty("Angle", &C::GetCurveAngle, &C::SetCurveAngle));
    list->AddTail(new CGLElementParamLengthProperty("Radius", &C::GetArcRadius, &C::SetArcRadius));
    list->AddTail(new CGLElementParamSpeedProperty("ConveyerSpeed", &C::GetCurrentSpeed, &C::ChangeSpeed));
    list->AddTail(new CGLElementParamBoolProperty("Track", &C::IsTrackVisible, &CGLElement::SetDisplayFlag2));
    list->AddTail(new CGLElementParamBoolProperty("Arrow", &C::IsArrowVisible, &CGLElement::SetDisplayFlag3));
}

// ---- Property sheet ------------------------------------------------------------------------------

int CCurveCompactSorter::EditProperties() {
    CParameterSheetBuilder* sheet = OpenSorterSheet();
    if (!sheet) return 1;
    CParameterSheetBuilder& b = *sheet;
    // The left curve has its own set of rows, with neither putting speed nor attach side, which
    // matches ApplyProperties leaving both alone for this bend.
    if (m_eBend == kLeft) {
        b.SetDimension1(0, "Conveyer Speed", &m_fSheetSpeed, kSpeedUnit, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 1);
        b.SetDimension3(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension4(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        // Bound to the live field, so a typed value lands there unchecked; ApplyProperties brings
        // it into range afterwards.
        b.SetDimension5(11470, "IDS_ANGLE", &m_fArcAngle, kNoUnit, 0);
        b.SetDimension6(11800, "IDS_RADIUS", &m_fArcRadius, kLengthUnit, 0);
    } else {
        AddSorterSpeedRows(b);
        AddSorterSizeRows(b, 1);
        const bool up = m_eBend == kUp;
        // Positions 4 and 5, because the shared size rows already take 1 to 3.
        b.SetDimension4(0, up ? "Angle" : "angle", &m_fArcAngle, kNoUnit, 0);
        b.SetDimension5(0, up ? "Radius" : "radius", &m_fArcRadius, kLengthUnit, 0);
        AddAttachSideRow(b);
    }
    ShowSorterSheet(b);
    return 1;
}

int CCurveCompactSorter::ApplyProperties() {
    if (m_eBend == kLeft) {
        // Clamped; the putting speed and the attach side stay as they are.
        if (!(m_fArcAngle > 0.0f)) m_fArcAngle = 5.0f;
        if (m_fArcAngle > 180.0f) m_fArcAngle = 180.0f;
        // Written as "not greater" so that a value that is not a number also ends up at 0.1.
        if (!(m_fArcRadius > 0.1f)) m_fArcRadius = 0.1f;
        m_fLength = ArcLength(m_fArcAngle, m_fArcRadius);
        SetSpeed(m_fSheetSpeed);
        return 1;
    }
    // Unlike the left curve, which keeps 42 degrees as typed, the other bends round it to 45. The
    // length has to be worked out after that: with radius 0.75 it becomes 0.589.
    m_fArcAngle = RoundAngle(m_fArcAngle);
    m_fLength = ArcLength(m_fArcAngle, m_fArcRadius);
    ApplySorterSheet();
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CCurveCompactSorter::Draw(DrawingView* view, int showAll, int solid) {
    // A false result means the matrix is already popped, so nothing may follow it here.
    if (!BeginSorterDraw(view, showAll, solid, m_fHeight)) return;
    DrawCurveTrays(view, showAll, solid);
    const bool showHidden = BeginTrackDraw(true, showAll);
    // The arrow stays straight on a curve: it follows the entry direction for a third of the arc
    // length.
    if (m_bDisplayFlag3 || showHidden) DrawArrow(GetLength());
    if (m_bDisplayFlag2 || showHidden) {
        if (m_eBend == kUp) DrawRisingTrack(solid);
        else DrawArcTrack(solid);
    }
    EndSorterDraw(view, showAll, solid);
}

// Carries each tray round by moving to the arc's centre, turning and moving back. Turn directions
// match GetArcEnd, so a tray at the full length arrives at the end point.
void CCurveCompactSorter::DrawCurveTrays(DrawingView* view, int showAll, int solid) {
    const float R = m_fArcRadius;
    for (CObject* o : m_lstChildren) {
        auto* tray = static_cast<CGLElement*>(o);
        const float x = tray->GetX(), wt = tray->GetWidth(), a = GetTrayTurn(x);
        glPushMatrix();
        switch (m_eBend) {
        case kLeft:
            glTranslatef(0.0f, 0.0f, -R);
            glRotatef(a, 0.0f, 1.0f, 0.0f);
            glTranslatef(0.0f, 0.0f, R);
            break;
        case kRight:
            glTranslatef(0.0f, 0.0f, R);
            glRotatef(-a, 0.0f, 1.0f, 0.0f);
            glTranslatef(0.0f, 0.0f, -R);
            break;
        case kUp:
            glTranslatef(0.0f, R, 0.0f);
            glRotatef(a, 0.0f, 0.0f, 1.0f);
            glTranslatef(0.0f, -R, 0.0f);
            break;
        case kDown:
            glTranslatef(0.0f, -R, 0.0f);
            glRotatef(-a, 0.0f, 0.0f, 1.0f);
            glTranslatef(0.0f, R, 0.0f);
            break;
        }
        // Takes off the tray's own x, which the turn has already accounted for; otherwise the tray
        // would move along the arc and then again along the tangent. The side shift that follows
        // is in the turned frame, so it stays square to the track.
        glTranslatef(-tray->GetLength() / 2.0f - x, 0.0f, -wt / 2.0f);
        if (m_nAttachSide == -1) glTranslatef(0.0f, 0.0f, -(wt + m_fWidth) / 2.0f);
        else if (m_nAttachSide == 1) glTranslatef(0.0f, 0.0f, (wt + m_fWidth) / 2.0f);
        if (auto* t = DynamicDownCast<CGLTray>(tray)) {
            t->SetParentRotationX(m_fRotationX);
            t->SetParentRotationY(m_fRotationY);
            // Only the vertical bends change the slope under a tray, so left and right add
            // nothing.
            t->SetParentRotationZ(m_fRotationZ + (m_eBend == kDown ? -a : m_eBend == kUp ? a : 0.0f));
        }
        tray->Draw(view, showAll, solid);
        glPopMatrix();
    }
}

void CCurveCompactSorter::DrawArcTrack(int solid) {
    // A piece every 5 degrees, for ten whole turns at most (an angle from a damaged record is no
    // count of pieces to draw).
    const float pieces = m_fArcAngle * 0.2f;
    // Draws nothing below 5 degrees; the negated test also stops an angle that is not a number.
    if (!(pieces >= 1.0f)) return;
    // Compared as a float before the conversion, since converting a value too large for int is
    // undefined. At 92 degrees, 18.4 becomes 18 pieces of about 5.11 degrees each.
    const int n = pieces < 720.0f ? int(pieces) : 720;
    const float step = GetLength() / float(n), turn = m_fArcAngle / float(n), W = m_fWidth;
    glPushMatrix();
    for (int i = 0; i < n; ++i) {
        glPushMatrix();
        glTranslatef(step / 2.0f, -W / 4.0f, 0.0f);  // the box is centred on the origin
        DrawBox(step, W / 2.0f, W, solid);
        glPopMatrix();
        // This move and the turn after it are not popped within the loop, so each box starts where
        // the last one ended.
        glTranslatef(step, 0.0f, 0.0f);
        if (m_eBend == kLeft) glRotatef(turn, 0.0f, 1.0f, 0.0f);
        else if (m_eBend == kRight) glRotatef(-turn, 0.0f, 1.0f, 0.0f);
        else glRotatef(-turn, 0.0f, 0.0f, 1.0f);
    }
    glPopMatrix();
}

// Splits the arc into a half piece, n - 1 whole ones and another half, so the first and last lie
// along the arc's end directions. For 20 degrees and length 0.4, n is 4 and the pieces are 0.05,
// 0.1, 0.1, 0.1, 0.05. Under 5 degrees the result is empty.
std::vector<float> CCurveCompactSorter::RisingTrackPieces(float angle, float arcLength) {
    const int n = int(angle * 0.2f);
    std::vector<float> pieces;
    if (n <= 0) return pieces;
    const float whole = arcLength / float(n), half = whole / 2.0f;
    pieces.push_back(half);
    for (int i = 1; i < n; ++i) pieces.push_back(whole);
    pieces.push_back(half);
    return pieces;
}

void CCurveCompactSorter::DrawRisingTrack(int solid) {
    const std::vector<float> pieces = RisingTrackPieces(m_fArcAngle, GetLength());
    if (pieces.empty()) return;
    // One fewer than the pieces: the number of joints, which share the whole angle equally.
    const int n = int(pieces.size()) - 1;
    const float W = m_fWidth, turn = m_fArcAngle / float(n);
    // Every piece but the last reaches a little further so that the joints close.
    const float overlap = float(W * std::sin(180.0 / double(n) * kDegToRad) / 2.0);
    glPushMatrix();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        glPushMatrix();
        glTranslatef(0.0f, -W / 4.0f, -W / 2.0f);
        DrawCornerBox(pieces[i] + (last ? 0.0f : overlap), W / 2.0f, W, solid);
        glPopMatrix();
        if (last) break;
        // Moves on by the piece's true length without the overlap, so closing the joints does not
        // lengthen the track.
        glTranslatef(pieces[i], 0.0f, 0.0f);
        glRotatef(turn, 0.0f, 0.0f, 1.0f);
    }
    glPopMatrix();
}
