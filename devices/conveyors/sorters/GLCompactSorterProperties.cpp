// The compact sorter's record, parameter list, property sheet and drawing.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/GeometryConstants.h"
#include "core/ParameterList.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Saves and loads a piece, offers its values for editing and draws it with OpenGL. Speeds and
// attach side are edited through m_fSheetSpeed, m_fSheetPuttingSpeed and m_nSheetSide, filled by
// OpenSorterSheet and written back by ApplySorterSheet, while the size rows point straight at the
// live fields. Drawing is a bracket: BeginSorterDraw enters the piece's frame, trays come next,
// then BeginTrackDraw and the track and arrow, and EndSorterDraw draws the sections and leaves the
// frame. The curve pieces reuse both sets of steps around their own geometry.
const StringTableEntry kSheetStrings[] = {
    {12171, "IDS_TRAY_SPEED", "转盘移动速度"},
    {12172, "IDS_TRAY_BELT_SPEED", "转盘皮带速度"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

}  // namespace

// ---- Record --------------------------------------------------------------------------------------

void CGLCompactSorter::Serialize(CArchive& ar) {
    // The base part comes first, then the fields, then both section lists. Storing and loading
    // must keep the same order and the same 32-bit widths, or everything after the first
    // difference is misread.
    CGLCarTrackBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nAttachSide) << m_dReserved << m_dPuttingSpeed << int32_t(m_bBlocked) << int32_t(m_bHighlight);
    } else {
        // Read through 32-bit locals because that is the width in the record, whatever types the
        // members have.
        int32_t side = 0, blocked = 0, highlight = 0;
        ar >> side >> m_dReserved >> m_dPuttingSpeed >> blocked >> highlight;
        m_nAttachSide = side, m_bBlocked = blocked, m_bHighlight = highlight;
    }
    m_InputSectionList.Serialize(ar);
    m_OutputSectionList.Serialize(ar);
    if (ar.IsLoading()) {
        // Set after the lists are read. Colour 1 then becomes a 0.7 grey on each load, whatever
        // value it held before.
        SetDocument(RecordDocument(ar));
        m_fColor1R = m_fColor1G = m_fColor1B = 0.7f;
    }
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLCompactSorter::BuildParameterList(CPtrList* list) {
    using C = CGLCompactSorter;
    // Starts from the element's list and takes out the entries a sorter does not offer before
    // adding its own. The attach side is offered as a choice number, not as the -1, 0 or 1 kept in
    // m_nAttachSide.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddBoolParameter(list, "TrackVisible", &C::IsTrackVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "ArrowVisible", &C::IsArrowVisible, &CGLElement::SetDisplayFlag3);
    AddSpeedParameter(list, "ConveyerSpeed", &C::GetCurrentSpeed, &C::ChangeSpeed);
    AddSpeedParameter(list, "PuttingSpeed", &C::GetPuttingSpeedF, &C::SetPuttingSpeedF);
    AddIntParameter(list, "AttachSide", &C::GetAttachSideChoice, &C::SetAttachSideChoice);
}

// ---- Property sheet ------------------------------------------------------------------------------

CParameterSheetBuilder* CGLCompactSorter::OpenSorterSheet() {
    // Returns null when no sheet could be begun, and callers must then stop. Otherwise the caller
    // adds its rows and finishes with ShowSorterSheet.
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "CompactSorter Parameters", "Compact Sorter");
    if (!builder) return nullptr;
    // Working copies for the rows to edit, so that the running speeds and the side change only
    // when ApplySorterSheet passes them to the setters.
    m_fSheetSpeed = m_fCurrentSpeed;
    m_fSheetPuttingSpeed = float(m_dPuttingSpeed);
    m_nSheetSide = GetAttachSideChoice();
    builder->ShowSwitch();
    return builder;
}

void CGLCompactSorter::AddSorterSpeedRows(CParameterSheetBuilder& b) {
    b.SetSpeed1(12171, "IDS_TRAY_SPEED", &m_fSheetSpeed, kSpeedUnit);
    b.SetSpeed2(12172, "IDS_TRAY_BELT_SPEED", &m_fSheetPuttingSpeed, kSpeedUnit);
}

// The rows edit the live size fields directly. Straight pieces pass 0 as lengthFlag; curves pass
// 1, their length being derived from angle and radius.
void CGLCompactSorter::AddSorterSizeRows(CParameterSheetBuilder& b, int lengthFlag) {
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, lengthFlag);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
}

void CGLCompactSorter::AddAttachSideRow(CParameterSheetBuilder& b) {
    // The row stores the index of the chosen entry, so 0, 1 and 2 stand for sides -1, 0 and 1.
    b.SetSelect(1, &m_nSheetSide, {0, "IDS_ATTACH_SIDE"}, {{0, "-1"}, {0, "0"}, {0, "1"}});
}

// Comes last, since it opens the sheet and the rows have to be there by then.
void CGLCompactSorter::ShowSorterSheet(CParameterSheetBuilder& b) {
    b.SetColor1(11524, "IDS_TRACK_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck2(11525, "IDS_TRACK_VISIBLE", &m_bDisplayFlag2);
    b.SetFormCheck3(11526, "IDS_ARROW_VISIBLE", &m_bDisplayFlag3);
    m_pPropertySheet->CreateModeless(nullptr);
}

int CGLCompactSorter::EditProperties() {
    CParameterSheetBuilder* b = OpenSorterSheet();
    if (!b) return 1;
    AddSorterSpeedRows(*b);
    AddSorterSizeRows(*b, 0);
    AddAttachSideRow(*b);
    ShowSorterSheet(*b);
    return 1;
}

void CGLCompactSorter::ApplySorterSheet() {
    // Turns the list index back into a side: index 0 becomes -1, index 2 becomes 1.
    SetAttachSide(m_nSheetSide - 1);
    SetSpeed(m_fSheetSpeed);
    SetPuttingSpeed(m_fSheetPuttingSpeed);
}

int CGLCompactSorter::ApplyProperties() {
    ApplySorterSheet();
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

bool CGLCompactSorter::BeginSorterDraw(DrawingView* view, int showAll, int solid, float lift) {
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY + lift, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return false;
    }
    // Refreshes the stored world points on each draw, so they follow a piece that was moved or
    // resized.
    ComputeEndPoints();
    return true;
}

// Call it after the trays: the quarter-width raise for side-hung trays stays in the matrix and so
// also lifts the arrow and the sections drawn later. A piece 0.6 wide goes up by 0.15. The result
// tells whether parts switched off are to be drawn anyway.
bool CGLCompactSorter::BeginTrackDraw(bool raiseBySide, int showAll) {
    glLoadName(GLuint(m_nNumber));
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    if (raiseBySide && (m_nAttachSide == -1 || m_nAttachSide == 1)) glTranslatef(0.0f, m_fWidth / 4.0f, 0.0f);
    return showAll != 0;
}

void CGLCompactSorter::EndSorterDraw(DrawingView* view, int showAll, int solid) {
    DrawSections(view, showAll, solid);
    // Drawing the sections may have loaded other selection names, so the piece's own number is put
    // back.
    glLoadName(GLuint(m_nNumber));
    glPopMatrix();
}

void CGLCompactSorter::Draw(DrawingView* view, int showAll, int solid) {
    if (!BeginSorterDraw(view, showAll, solid, m_fHeight)) return;
    DrawTrays(view, showAll, solid);
    const bool showHidden = BeginTrackDraw(true, showAll);
    if (m_bDisplayFlag2 || showHidden) DrawTrack(solid);
    if (m_bDisplayFlag3 || showHidden) DrawArrow(GetLength());
    EndSorterDraw(view, showAll, solid);
}

void CGLCompactSorter::DrawTrays(DrawingView* view, int showAll, int solid, float turnZ) {
    for (CObject* o : m_lstChildren) {
        auto* tray = static_cast<CGLElement*>(o);
        const float wt = tray->GetWidth();
        glPushMatrix();
        glTranslatef(-tray->GetLength() / 2.0f, 0.0f, -wt / 2.0f);
        // Sets the tray's inner edge against the side of the track. For a tray 1.0 wide on a 0.6
        // piece the shift is 0.8, so the tray runs from 0.3, the track's edge, to 1.3.
        if (m_nAttachSide == -1) glTranslatef(0.0f, 0.0f, -(wt + m_fWidth) / 2.0f);
        else if (m_nAttachSide == 1) glTranslatef(0.0f, 0.0f, (wt + m_fWidth) / 2.0f);
        if (auto* t = DynamicDownCast<CGLTray>(tray)) {
            t->SetParentRotationX(m_fRotationX);
            t->SetParentRotationY(m_fRotationY);
            // The tray is handed the slope it stands on; turnZ adds any extra turn the caller's
            // track has at that place.
            t->SetParentRotationZ(m_fRotationZ + turnZ);
        }
        tray->Draw(view, showAll, solid);
        glPopMatrix();
    }
}

// Cancels the piece's z rotation and builds the slope into the corner points instead, which keeps
// the end faces vertical. At length 10 and 30 degrees the far end lies at g = 8.66, f = 5.
void CGLCompactSorter::DrawSlantedTrackBar(int solid, float lift) {
    const float L = GetLength(), W = m_fWidth, rz = m_fRotationZ;
    const float g = float(L * std::cos(DegreesToRadians(rz))), f = float(L * std::sin(DegreesToRadians(rz)));
    const float h = W / 2.0f, z = W / 2.0f;
    glPushMatrix();
    glRotatef(-rz, 0.0f, 0.0f, 1.0f);
    glTranslatef(0.0f, lift, 0.0f);
    // A slanted bar: flat top and bottom faces, vertical end faces, and the two sides.
    const float faces[6][4][3] = {
        {{0, 0, -z}, {0, 0, z}, {g, f, z}, {g, f, -z}},                  // top
        {{0, -h, -z}, {g, f - h, -z}, {g, f - h, z}, {0, -h, z}},        // bottom
        {{0, 0, z}, {0, -h, z}, {g, f - h, z}, {g, f, z}},               // side +z
        {{0, 0, -z}, {g, f, -z}, {g, f - h, -z}, {0, -h, -z}},           // side -z
        {{0, 0, -z}, {0, -h, -z}, {0, -h, z}, {0, 0, z}},                // end at x = 0
        {{g, f, -z}, {g, f, z}, {g, f - h, z}, {g, f - h, -z}},          // end at x = g
    };
    const float normals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        // Without solid, each face is drawn as its outline from the same four corners.
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        glNormal3fv(normals[i]);
        for (const auto& v : faces[i]) glVertex3fv(v);
        glEnd();
    }
    glPopMatrix();
}

void CGLCompactSorter::DrawTrack(int solid) {
    const float L = GetLength();
    // A bar W wide and W / 2 thick whose top is the track surface, with plumb end faces.
    DrawSlantedTrackBar(solid, 0.0f);
    if (m_bHighlight) {
        // Lighting, colour and line width change below; the saved attributes keep those changes
        // from reaching whatever is drawn next.
        glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        glDisable(GL_LIGHTING);
        glLineWidth(3.0f);
        glColor3f(m_fColor2R, m_fColor2G, m_fColor2B);
        // Plumb lines from both ends of the track down to the floor, upright on a sloped piece.
        const double rz = DegreesToRadians(m_fRotationZ);
        const float endX = float(L * std::cos(rz)), endY = float(L * std::sin(rz));
        glPushMatrix();
        // With the slope undone, straight down is -y again, which is why the far end is worked out
        // by hand above. Going down by m_fHeight takes back the lift that Draw gave the piece.
        glRotatef(-m_fRotationZ, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(0.0f, -m_fHeight, 0.0f);
        glVertex3f(endX, endY, 0.0f);
        glVertex3f(endX, -m_fHeight, 0.0f);
        glEnd();
        glPopMatrix();
        glPopAttrib();
    }
}

// A shaft over the first third of the length with two short barbs: for length 6 it ends at x = 2
// and the barbs reach back to 1.9. It lies 0.01 above the surface so that it does not share a
// plane with the track's top.
void CGLCompactSorter::DrawArrow(float length) {
    const float a = length / 3.0f;
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(0.0f, 0.01f, 0.0f);
    glVertex3f(a, 0.01f, 0.0f);
    glVertex3f(a, 0.01f, 0.0f);
    glVertex3f(a - 0.1f, 0.01f, 0.1f);
    glVertex3f(a, 0.01f, 0.0f);
    glVertex3f(a - 0.1f, 0.01f, -0.1f);
    glEnd();
    glPopAttrib();
}

void CGLCompactSorter::DrawSections(DrawingView* view, int showAll, int solid) {
    for (CFloatPtrList* list : {&m_InputSectionList, &m_OutputSectionList}) {
        // GetNextCargo continues from the list's own position, so each walk has to be rewound
        // first.
        list->MoveFirst();
        while (CGLElement* e = list->GetNextCargo()) e->Draw(view, showAll, solid);
    }
}
