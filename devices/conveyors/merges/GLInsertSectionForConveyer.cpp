// The insert section of a tray conveyor: taking a load for the conveyor, the last product code,
// dragging in the conveyor's frame, the marker's drawing, its sheet, rows and menu.
#include "devices/conveyors/merges/GLInsertSectionForConveyer.h"

#include <GL/gl.h>

#include <cmath>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/LoadSupport.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

// Passes loads from a feeding device on to the tray conveyor that is its parent, and keeps the
// product code of the last one placed. Entry-space questions and loads both go through to the
// parent, which decides on them. The position is held in the conveyor's frame, so drags are turned
// into that frame and the points answered to others are converted back to the world. Those points
// are cached: m_bModified marks them stale, and either a point query or the next drawing renews
// them and clears the mark.
KX_IMPLEMENT_SERIAL(CGLInsertSectionForConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
enum : int { kLengthUnit = 1 };
}  // namespace

CGLInsertSectionForConveyer::CGLInsertSectionForConveyer() = default;

CGLInsertSectionForConveyer::CGLInsertSectionForConveyer(float x, float y, float z, CString name, int number,
                                                         CKorvexDoc* document) {
    SetPosition(x, y, z);
    SetDimensions(0.2f, 0.2f, 0.2f);
    SetColor1(0.7f, 0.6f, 0.5f);
    // MoveBy reads this flag too: at 0 it turns a drag into the conveyor's frame, otherwise it
    // adds the drag unchanged.
    m_bDrawable = 0;  // drawn by its conveyor
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

CGLInsertSectionForConveyer::~CGLInsertSectionForConveyer() {
    CloseOpenPropertySheet();
    // The parent is told to forget the section only while the document lives on; during closing,
    // or without a document, m_pParent is not touched.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (m_pParent) m_pParent->RemoveReference(this);
    }
    // The element base tells the enclosing group.
}

// ---- Taking loads ---------------------------------------------------------------------------------

float CGLInsertSectionForConveyer::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    if (!m_pParent) return 0.0f;
    // The section puts itself in the sender's place, so the conveyor learns at which section the
    // load is waiting.
    return m_pParent->GetEntrySpace(this, load);
}

BOOL CGLInsertSectionForConveyer::AcceptLoad(CGLElement* load) {
    auto* conveyor = DynamicDownCast<CGLConveyer2>(m_pParent);
    if (!conveyor) return 0;
    // Placement comes before recording, so a load the conveyor refuses leaves the last product
    // code as it was.
    if (!conveyor->PlaceLoadOnTargetBlock(this, load)) return 0;
    RecordLastProductCode(load);
    return 1;
}

// A load of any other kind leaves the earlier code standing, and so does a container that yields
// no codes.
void CGLInsertSectionForConveyer::RecordLastProductCode(CGLElement* load) {
    if (IsKindOfClassNamed(load, "CGLBoxOfCarton")) {
        m_strLastProductCode = load->GetLoadText();
    } else if (auto* oricon = DynamicDownCast<CGLOricon>(load)) {
        CStringList codes;
        oricon->CollectProducts(codes);
        if (!codes.IsEmpty()) m_strLastProductCode = codes.GetHead();
    }
}

BOOL CGLInsertSectionForConveyer::Reset() {
    m_strLastProductCode.Empty();
    return 1;
}

// ---- Moving and points ----------------------------------------------------------------------------

int CGLInsertSectionForConveyer::MoveBy(float dx, float dy, float dz) {
    m_bModified = 1;
    if (m_bDrawable) {
        m_fPositionX += dx, m_fPositionY += dy, m_fPositionZ += dz;
        return 0;
    }
    // The user drags along world axes while the position counts in the conveyor's frame, so dx and
    // dz are turned by its y rotation, converted from degrees to radians. At 90 degrees c is 0 and
    // s is 1, so a drag of dx = 1 adds 1 to z and nothing to x. The turn is about the vertical,
    // which leaves dy alone.
    const double a = (m_pParent ? m_pParent->GetYRotation() : 0.0f) * 0.017453292519943295;
    const double c = std::cos(a), s = std::sin(a);
    m_fPositionX += float(c * dx - s * dz);
    m_fPositionY += dy;
    m_fPositionZ += float(c * dz + s * dx);
    return 0;
}

void CGLInsertSectionForConveyer::RefreshPoints() {
    // Code that changes the placement, length or width must leave m_bModified set, or the three
    // getters go on answering the old point.
    if (!m_bModified) return;
    m_bModified = 0;
    CVect3f p(m_fLength / 2.0f, 0.0, m_fWidth / 2.0f);
    PointToWorld(p);
    // Entry, exit and reference point all receive the same corner, so to its neighbours the
    // section is a point without direction.
    for (float* point : {m_aSegment0, m_aSegment0 + 3}) point[0] = float(p.x), point[1] = float(p.y), point[2] = float(p.z);
    m_fRefPointX = float(p.x), m_fRefPointY = float(p.y), m_fRefPointZ = float(p.z);
}

void CGLInsertSectionForConveyer::GetPosition(float* x, float* y, float* z) {
    RefreshPoints();
    *x = m_fRefPointX, *y = m_fRefPointY, *z = m_fRefPointZ;
}

void CGLInsertSectionForConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshPoints();
    *x = m_aSegment0[3], *y = m_aSegment0[4], *z = m_aSegment0[5];
}

void CGLInsertSectionForConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshPoints();
    *x = m_aSegment0[0], *y = m_aSegment0[1], *z = m_aSegment0[2];
}

// ---- Drawing --------------------------------------------------------------------------------------

void CGLInsertSectionForConveyer::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // A selected section is recomputed at each drawing, marked or not.
        if (IsSelected() || m_bModified) {
            m_bModified = 0;
            const CCameraMatrices camera = GetViewCameraMatrices(view);
            float p[3];
            // The result goes into the same fields that RefreshPoints fills through PointToWorld,
            // so the two ways must keep yielding the same corner in the same coordinates.
            ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f,
                            &p[0], &p[1], &p[2]);
            for (int i = 0; i < 3; ++i) m_aSegment0[i] = m_aSegment0[3 + i] = p[i];
            m_fRefPointX = p[0], m_fRefPointY = p[1], m_fRefPointZ = p[2];
        }
        // In OpenGL's selection mode this name identifies the section in the hit records; in
        // normal rendering it has no effect.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawMarker(solid);
    }
    // This runs even when the prologue answers false, so the prologue has to push a matrix in both
    // cases.
    glPopMatrix();
}

// A tetrahedron whose base corners lie one length from its centre, its apex sqrt(2) lengths above.
void CGLInsertSectionForConveyer::DrawMarker(int solid) {
    // Only the length shapes the marker; height and width do not. With 0.2 the base corners lie
    // 0.2 from the centre and the apex 0.283 above it, and all six edges come to 1.732 * 0.2 =
    // 0.346, a regular tetrahedron.
    const float l = m_fLength;
    const float a[3] = {-0.8660254f * l, 0.0f, 0.5f * l}, b[3] = {0.0f, 1.4142135f * l, 0.0f},
                c[3] = {0.8660254f * l, 0.0f, 0.5f * l}, d[3] = {0.0f, 0.0f, -l};
    // The six vertices a, b, c, d, a, b make the four faces as a triangle strip. As a line strip
    // they draw ab, bc, cd and da, with ab twice.
    glBegin(solid ? GL_TRIANGLE_STRIP : GL_LINE_STRIP);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glVertex3fv(a), glVertex3fv(b), glVertex3fv(c);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3fv(d);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3fv(a);
    glNormal3f(0.5f, 0.8660254f, 0.0f);
    glVertex3fv(b);
    glEnd();
    if (solid) return;
    // The line strip leaves out the edges ac and db, which are added here.
    glBegin(GL_LINES);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3fv(a), glVertex3fv(c);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3fv(d), glVertex3fv(b);
    glEnd();
}

// ---- Sheet, rows and menu -------------------------------------------------------------------------

int CGLInsertSectionForConveyer::EditProperties() {
    // Opening the sheet already marks the cached points stale, so the next query or drawing
    // computes them afresh.
    m_bModified = 1;
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Insert Point", "Insert Point");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetColor1(11483, "IDS_COLOR");
    // The call returns while the sheet stays open with pointers to this object's dimensions, which
    // is why the destructor closes an open sheet first.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLInsertSectionForConveyer::BuildParameterList(CPtrList* list) {
    // The base has to fill the list first, as the calls below take rows out of it again.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
}

void CGLInsertSectionForConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}
