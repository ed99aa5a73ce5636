/*
 * Implements a box load that can be carried by another element, show a borrowed drawing and take
 * one of several simple shapes. Drawing refreshes a cached world position, which the position
 * queries fall back on when no carrier answers for the box. While a drawing is borrowed, the box's
 * own pair is kept aside, and storing, failed reads and destruction all take that pair into
 * account.
 */
#include "devices/loads/boxes/GLBox.h"

#include <GL/gl.h>

#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementGeometry.h"
#include "core/CollectionRoutines.h"
#include "core/ElementUtil.h"
#include "devices/loads/LoadSupport.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/RoundPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLBox, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLBox::CGLBox() { CGLBox::Init(); }

CGLBox::CGLBox(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
               float width, float red, float green, float blue, CGLElement* parent) {
    CGLBox::Init();
    PlaceNewLoad(this, x, y, z, name, barcode, number, length, height, width, red, green, blue, parent);
}

CGLBox::~CGLBox() {
    // Only the box's own drawing goes back to the element part, never a borrowed one.
    CGLBox::RestoreTexture();
    ReleaseLoadFromCarrier(this);
}

// Sets the set-aside pair to null without putting it back, so it belongs on a box with nothing
// borrowed; otherwise the box's own drawing would be lost from it.
int CGLBox::Init() {
    m_strBunkiCode = "";
    m_strRouteInfo = "";
    m_mapAttributes.RemoveAll();
    m_nPickState = 0;
    m_nDivisionCount = 20;
    m_nBoxVersion = 5;
    m_pSavedDxfFile = nullptr;
    m_pSavedDxfData = nullptr;
    m_strHeldDestination = "";
    return 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLBox::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    SerializeBoxPart(ar, m_nLoadedVersion);
}

// The fields were added version by version, so the order of reads must stay as it is. A version 3
// record, for example, gives the division count, the pick state and the older form of the
// set-aside pair, but no route texts, which keep their present values. When storing,
// elementVersion plays no part.
void CGLBox::SerializeBoxPart(CArchive& ar, int elementVersion) {
    if (ar.IsStoring()) {
        m_nBoxVersion = 5;
        ar << int32_t(m_nBoxVersion) << int32_t(m_nDivisionCount) << int32_t(m_nPickState);
        ModelPair().SerializeSaved(ar);
        ar << m_strRouteInfo << m_strBunkiCode;
        return;
    }
    // Element records before 16 hold no box part; reading on would consume bytes of whatever
    // follows.
    if (elementVersion < 16) return;
    int32_t version = 0, division = 0;
    ar >> version >> division;
    m_nDivisionCount = division;
    if (version >= 2) {
        int32_t pickState = 0;
        ar >> pickState;
        m_nPickState = pickState;
    }
    if (version >= 4) ModelPair().SerializeSaved(ar);
    else if (version == 3) ModelPair().ReadLegacySaved(ar);
    if (version >= 5) ar >> m_strRouteInfo >> m_strBunkiCode;
    // The version read is not kept: the next store writes the current one.
}

// ---- Element operations --------------------------------------------------------------------------

BOOL CGLBox::Reset() {
    // Only the attributes go; the route texts and the pick state survive a reset.
    m_mapAttributes.RemoveAll();
    return 1;
}

int CGLBox::ApplyProperties() {
    // The count shapes the cylinder forms, and fewer than 3 sides enclose no area.
    if (m_nDivisionCount < 3) m_nDivisionCount = 3;
    return 1;
}

float CGLBox::GetWidth() { return m_footprint.WidthOf(this, m_fLength, m_fWidth); }

float CGLBox::GetLengthFor(int kind) { return GetFootprintLengthAtOf(this, m_fLength, m_fWidth, float(kind)); }

// Answers the box's volume, not a number of products: 2 by 3 by 4 gives 24.
double CGLBox::GetChildProductTotal() { return m_fLength * m_fWidth * m_fHeight; }

int CGLBox::IsBoxValue(int position) { return IsFlagCharSet(m_strBunkiCode, position); }

int CGLBox::SetBoxValue(int position) { return ClearFlagChar(m_strBunkiCode, position); }

int CGLBox::SetBoxText(int from, int to) { return FlagTextRangeIsClear(m_strBunkiCode, from, to); }

void CGLBox::SetLoadRoute(CStringList* route) {
    // A text already in the list is skipped, so several boxes with the same route add it once.
    if (!route || m_strRouteInfo.IsEmpty() || route->Find(m_strRouteInfo)) return;
    route->AddTail(m_strRouteInfo);
}

void CGLBox::GetAttribute(int operation, CString key, CString* value) {
    // Lets a caller that wants no result pass null for value.
    CString scratch;
    AccessStringMap(m_mapAttributes, operation, key, value ? *value : scratch);
}

// A carried box answers through its carrier unless it tracks its own world position.
void CGLBox::GetPosition(float* x, float* y, float* z) {
    const float cached[3] = {m_fViewX, m_fViewY, m_fViewZ};
    if (m_bFlag4) *x = cached[0], *y = cached[1], *z = cached[2];
    else GetCarriedLoadPoint(this, 1, cached, x, y, z);
}

// Unlike GetPosition, this does not look at m_bFlag4: a carried box answers with its carrier's
// exit point even while it tracks its own position.
void CGLBox::GetExitPosition(float* x, float* y, float* z) {
    const float cached[3] = {m_fViewX, m_fViewY, m_fViewZ};
    GetCarriedLoadPoint(this, 2, cached, x, y, z);
}

void CGLBox::GetCenterPosition(float* x, float* y, float* z) {
    const float cached[3] = {m_fViewX, m_fViewY, m_fViewZ};
    GetCarriedLoadPoint(this, 3, cached, x, y, z);
}

// A second call while a drawing is borrowed changes nothing; RestoreTexture has to come first.
void CGLBox::SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) { ModelPair().Borrow(file, data); }

void CGLBox::RestoreTexture() { ModelPair().Restore(); }

BOOL CGLBox::GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) {
    return ModelPair().GetSetAside(file, data);
}

void CGLBox::ForgetFailedRead() {
    // Comes before the base class call, so that the element part finds the box's own pair in place
    // and not a lent one.
    ModelPair().LetGoOnFailedRead(m_pForeignDxfDrawing, m_pForeignDxfData);
    CGLElement::ForgetFailedRead();
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLBox::UpdateWorldPosition(DrawingView* view) {
    // Reads the current modelview matrix, so it gives the box's position only between the
    // placement push and the matching pop in Draw.
    CaptureLoadWorldPosition(m_localMatrix, view, m_fViewX, m_fViewY, m_fViewZ);
}

void CGLBox::Draw(DrawingView* view, int forced, int solid) {
    if (!forced && !IsVisible()) return;
    if (!PushPlacementAndDrawPrologue(this, view, forced, solid)) {
        // The prologue has pushed the matrix even when it answers false, so this path must pop it
        // too.
        glPopMatrix();
        return;
    }
    // In selection mode, hits on what follows are reported under this number; in normal rendering
    // the call has no effect.
    glLoadName(GLuint(m_nNumber));
    // The pending mark is set when the box changes carrier; m_bFlag4 keeps it tracking its position.
    if (TakeModifiedMark(this) || m_bFlag4) UpdateWorldPosition(view);
    if (CGL3DSGraphic* figure = Get3dsModel()) {
        // A box showing a 3D figure leaves the drawing to the figure, picked and tinted as the box.
        CGLElement* owner = figure->GetParent();
        // The figure has its own parent, so it is attached to the box only for this one draw and
        // handed back straight after.
        figure->SetParent(this);
        figure->DrawWithNumber(view, forced, solid, m_nNumber);
        figure->SetParent(owner);
    } else if (m_pDxfData && m_pDxfData->HasDrawing()) {
        DrawImportedModel(view);
    } else {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Both cylinder forms take the length as diameter. Any other form draws nothing, though
        // the world position has already been updated.
        switch (m_nForm) {
        case 0:
            ::DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
            break;
        case 1:
            DrawCylinder(m_fLength * 0.5, m_fHeight, m_nDivisionCount, solid);
            break;
        case 2:
            // Lays the cylinder on its side along the width. The translation acts on the points
            // first, then the rotation: with length 2 and width 6 the axis ends up 1 above the
            // floor, running from -3 to 3, so the radius of 1 just touches the floor.
            glPushMatrix();
            glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
            glTranslatef(0.0f, -m_fWidth * 0.5f, -m_fLength * 0.5f);
            DrawCylinder(m_fLength * 0.5, m_fWidth, m_nDivisionCount, solid);
            glPopMatrix();
            break;
        default:
            break;
        }
    }
    glPopMatrix();
}
